// Tests of Export My Guide: a small merged guide read back into airings, its iCalendar parsed back
// with libical into the same events, and its XMLTV checked by the XMLTV validator.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "guide/guide_export.h"
#include "guide/guide_store.h"
#include "guide_test_dir.h"
#include "testing/local_noon.h"

namespace zlvo::guide {
namespace {

using test::LocalNoon;

// Tonight's guide of Thursday 31 December 2026 with a show after midnight (New Year's Day), and
// a pick with the record's further lines, placed at its own time.
std::string SmallMergedGuide() {
    // A line holding just a time applies to the channel lines after it, so HBO and CNN are both
    // expected at 8:00 PM (minute 1200). The last time line falls on the next day.
    const std::vector<std::string> lines = {
        "THU DEC 31  8:00 PM", "~K HBO ~L First Show", "~K CNN ~L Second & Co", "FRI JAN 01 12:30 AM",
        "~K 2 ~L Late One",
    };
    // The listing lines carry no year. It comes from this date, and FRI JAN 01 must then read back
    // as 2027, not 2026.
    const std::string guide = GuideDocumentText("bob", lines, LocalNoon(2026, 12, 31));
    // The record spans three lines. Its line breaks must not reach the picks text, where each line
    // is one time slot, so InsertPick joins them. The last line gives the 90 minutes that
    // kExpected wants as the length.
    const auto picks = InsertPick("", "~A THU DEC 31  9:00 PM ~K A&E ~L Picked Film\r\nA film about a pick.\r\n"
                                      "Length: 90 minutes");
    const auto merged = MergeGuideText(guide, *picks);
    // A failed merge becomes an empty string, which the first test asserts against before it looks
    // at airings.
    return merged ? *merged : std::string();
}

// Months count from 1 here, unlike the listing keys of the store, where December is 11. The field
// minute counts from midnight and length is in minutes.
struct Expected {
    int year, month, day, minute, length;
    const char* channel;
    const char* title;
    const char* text;
};
// Rows stand in the order of the merged guide, with the 9:00 PM pick between the evening shows and
// the one after midnight. Entries that state no length are expected to last 30 minutes.
const Expected kExpected[] = {
    {2026, 12, 31, 20 * 60, 30, "HBO", "First Show", ""},
    {2026, 12, 31, 20 * 60, 30, "CNN", "Second & Co", ""},
    {2026, 12, 31, 21 * 60, 90, "A&E", "Picked Film", "A film about a pick. Length: 90 minutes"},
    {2027, 1, 1, 30, 30, "2", "Late One", ""},
};

TEST(GuideExport, AiringsOfAMergedGuide) {
    const std::string merged = SmallMergedGuide();
    ASSERT_FALSE(merged.empty());
    const auto airings = ParseGuideAirings(merged);
    // Stops the test on a different count, since the loop below indexes kExpected by airing
    // number.
    ASSERT_EQ(airings.size(), std::size(kExpected)) << merged;
    for (std::size_t i = 0; i < airings.size(); ++i) {
        const GuideAiring& a = airings[i];
        const Expected& e = kExpected[i];
        EXPECT_EQ(a.year, e.year) << i;
        EXPECT_EQ(a.month, e.month) << i;
        EXPECT_EQ(a.day, e.day) << i;
        EXPECT_EQ(a.minuteOfDay, e.minute) << i;
        EXPECT_EQ(a.lengthMinutes, e.length) << i;
        EXPECT_EQ(a.channel, e.channel) << i;
        EXPECT_EQ(a.title, e.title) << i;
        EXPECT_EQ(a.text, e.text) << i;
    }
}

TEST(GuideExport, ICalendarParsesBackIntoTheSameEvents) {
    const auto airings = ParseGuideAirings(SmallMergedGuide());
    const std::string ics = GuideToICalendar(airings, 0, LocalNoon(2026, 12, 31));
    icalcomponent* calendar = icalparser_parse_string(ics.c_str());
    ASSERT_NE(calendar, nullptr) << ics;
    // libical can return a component even for faulty text and records the faults inside it, so a
    // non-null result alone proves little.
    EXPECT_EQ(icalcomponent_count_errors(calendar), 0) << ics;
    const std::string zone = LocalZoneName();
    // A VTIMEZONE is expected exactly when the machine's zone name is known and libical has data
    // for it. Elsewhere the calendar must come without one, so the test fits both kinds of
    // machine.
    const bool zoned = !zone.empty() && icaltimezone_get_builtin_timezone(zone.c_str()) != nullptr;
    EXPECT_EQ(icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT) != nullptr, zoned);
    std::size_t i = 0;
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT), ++i) {
        ASSERT_LT(i, std::size(kExpected));
        const Expected& e = kExpected[i];
        const icaltimetype start = icalcomponent_get_dtstart(event);
        const icaltimetype end = icalcomponent_get_dtend(event);
        // Compares wall-clock fields, so the result does not depend on the machine's zone. A start
        // at 0:30 gives 0 * 60 + 30 = 30.
        EXPECT_EQ((std::vector<int>{start.year, start.month, start.day, start.hour * 60 + start.minute}),
                  (std::vector<int>{e.year, e.month, e.day, e.minute}))
            << i;
        // Each end is converted with its own zone and the difference is in seconds: the 90-minute
        // film must give 5400.
        EXPECT_EQ(icaltime_as_timet_with_zone(end, end.zone) - icaltime_as_timet_with_zone(start, start.zone),
                  e.length * 60)
            << i;
        EXPECT_STREQ(icalcomponent_get_summary(event), e.title) << i;
        // Searching backwards from position 0 can match just at the start, so this checks that the
        // location begins with the short channel name and a dash.
        EXPECT_EQ(std::string(icalcomponent_get_location(event)).rfind(std::string(e.channel) + " - ", 0), 0u) << i;
        if (zoned) {
            icalproperty* dtstart = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
            icalparameter* tzid = icalproperty_get_first_parameter(dtstart, ICAL_TZID_PARAMETER);
            ASSERT_NE(tzid, nullptr);
            // Looks for the zone name inside the TZID because libical may put a prefix before it.
            EXPECT_NE(std::string(icalparameter_get_tzid(tzid)).find(zone), std::string::npos) << i;
        }
        EXPECT_NE(icalcomponent_get_uid(event), nullptr);
    }
    // Catches a calendar with too few events, which the check inside the loop cannot see.
    EXPECT_EQ(i, std::size(kExpected));
    icalcomponent_free(calendar);
    EXPECT_NE(ics.find("LOCATION:A&E - Arts & Entertainment Network"), std::string::npos);
}

TEST(GuideExport, XmltvValidates) {
    const std::string validator = "/usr/bin/tv_validate_file";
    if (!std::ifstream(validator)) GTEST_SKIP() << "tv_validate_file (package xmltv-util) is not installed";
    const std::string xml = GuideToXmltv(ParseGuideAirings(SmallMergedGuide()), 0);
    // The ampersand in the title must be escaped, or the XML would not be well formed.
    EXPECT_NE(xml.find("<title>Second &amp; Co</title>"), std::string::npos) << xml;
    testing::TempDir dir;
    dir.Write("guide.xml", xml);
    // The package's own copy of the DTD, so that the validator does not fetch it from the web.
    const std::string dtd = "/usr/share/xmltv/xmltv.dtd";
    // The validator's output goes to a file in the temporary folder so that the check below can
    // show it on failure.
    const std::string command = validator + (std::ifstream(dtd) ? " --dtd-file " + dtd : std::string()) + " '" +
                                dir.File("guide.xml") + "' > '" + dir.File("report.txt") + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << dir.Read("report.txt") << xml;
}

} // namespace
} // namespace zlvo::guide
