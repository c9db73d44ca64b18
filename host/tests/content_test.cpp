// Content: XMLTV reading and channel matching, listing searches, codes and lines, horoscopes, menus.
#include <gtest/gtest.h>

#include "zlvhost/content.h"

namespace zlvhost {
namespace {

const char* kXmltv = R"(<?xml version="1.0" encoding="UTF-8"?>
<tv>
  <programme start="20261224200000 -0500" stop="20261224213000 -0500" channel="hbo">
    <title>The Long Journey</title><desc>Two brothers cross the desert.</desc>
    <category>Movie</category><category>Adventure</category>
    <credits><actor>Jane Carter</actor></credits><date>1994</date>
  </programme>
  <programme start="20261224200000" channel="ch2.newyork"><title>Evening &amp; News</title><category>News</category></programme>
  <programme start="20261225063000" channel="ch2.newyork"><title>Morning Show</title></programme>
  <programme start="20261224200000" channel="ch2chi.chicago"><title>Chicago Tonight</title></programme>
  <programme start="20261224200000" channel="nowhere"><title>Lost</title></programme>
  <programme start="bad" channel="hbo"><title>Broken time</title></programme>
  <channel id="hbo"><display-name>HBO</display-name></channel>
  <channel id="ch2.newyork"><display-name>WCBS</display-name><display-name>2</display-name></channel>
  <channel id="ch2chi.chicago"><display-name>2</display-name></channel>
  <channel id="nowhere"><display-name>XYZ</display-name></channel>
</tv>)";

const std::int64_t kDec24 = DaysFromDate({2026, 12, 24});

Listings Loaded() {
    Listings l;
    std::string error;
    EXPECT_TRUE(l.LoadXmltv(kXmltv, error)) << error;
    return l;
}

TEST(Listings, ChannelsAreMatchedToAreasByNameAndTag) {
    Listings l = Loaded();
    // HBO is in all three tables; "2" names the first row in New York and in Chicago, and each tagged
    // id keeps to its own area; unknown channels and bad times are skipped.
    EXPECT_EQ(l.Size(), 3u + 1u + 1u + 1u);
    ListingQuery q;
    q.area = 2;
    q.day = 24;
    std::vector<std::string> titles;
    for (const auto& h : l.Search(q, kDec24)) titles.push_back(h.programme->title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Chicago Tonight", "The Long Journey"}));
}

TEST(Listings, SearchFilters) {
    Listings l = Loaded();
    struct Row {
        const char* name;
        ListingQuery q;
        std::vector<std::string> titles;
    };
    auto q = [](auto f) {
        ListingQuery x;
        x.area = 0;
        f(x);
        return x;
    };
    const Row rows[] = {
        {"Day", q([](auto& x) { x.day = 24; }), {"Evening & News", "The Long Journey"}},
        {"NextDay", q([](auto& x) { x.day = 25; }), {"Morning Show"}},
        {"Fortnight", q([](auto&) {}), {"Evening & News", "The Long Journey", "Morning Show"}},
        {"TitleWordsWithUnderscore", q([](auto& x) { x.title = "long_journey"; }), {"The Long Journey"}},
        {"AnyWordInCast", q([](auto& x) { x.word = "carter"; }), {"The Long Journey"}},
        {"Category", q([](auto& x) { x.category = "adventure"; }), {"The Long Journey"}},
        {"Network", q([](auto& x) { x.network = "2"; }), {"Evening & News", "Morning Show"}},
        {"TimeWindow", q([](auto& x) { x.from_min = 360; x.to_min = 720; }), {"Morning Show"}},
        {"Nothing", q([](auto& x) { x.word = "zzz"; }), {}},
    };
    for (const auto& r : rows) {
        std::vector<std::string> titles;
        for (const auto& h : l.Search(r.q, kDec24)) titles.push_back(h.programme->title);
        EXPECT_EQ(titles, r.titles) << r.name;
    }
}

TEST(Listings, MalformedXmlIsReported) {
    Listings l;
    std::string error;
    EXPECT_FALSE(l.LoadXmltv("<tv><programme>", error));
    EXPECT_NE(error.find("XMLTV"), std::string::npos);
}

TEST(Listings, SampleWeekRepeatsOnDaysItDoesNotCover) {
    Listings l;
    std::string error;
    ASSERT_TRUE(l.LoadXmltv(SampleWeekXmltv(kDec24), error)) << error;
    EXPECT_GT(l.Size(), 1000u);
    ListingQuery q;
    q.area = 1;
    // Thursday a month later shows the sample Thursday's programmes on that date.
    const std::int64_t later = kDec24 + 28;
    q.day = DateFromDays(later).day;
    const auto hits = l.Search(q, later);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().start_min / 1440, later);
    for (const auto& h : hits) EXPECT_EQ(Weekday(h.programme->start_min / 1440), Weekday(later));
}

TEST(Listings, CodesLinesAndRecords) {
    for (int i : {0, 1, 35, 36, 1295, 1679615}) EXPECT_EQ(HitIndexFromCode(HitCode(i)), i);
    EXPECT_EQ(HitIndexFromCode(" P000A  "), 10);
    for (const char* bad : {"12", "X0001", "P00-1", ""}) EXPECT_EQ(HitIndexFromCode(bad), -1) << bad;

    Listings l = Loaded();
    ListingQuery q;
    q.area = 0;
    q.title = "journey";
    const auto hits = l.Search(q, kDec24);
    ASSERT_EQ(hits.size(), 1u);
    const Area& ny = Areas()[0];
    EXPECT_EQ(ListingLine(ny, hits[0]), "THU DEC 24  8:00 PM~K HBO ~L The Long Journey");
    const auto rec = ListingRecord(ny, hits[0]);
    ASSERT_GE(rec.size(), 4u);
    EXPECT_EQ(rec[0], "~A THU DEC 24  8:00 PM ~K HBO ~L The Long Journey");
    EXPECT_NE(std::find(rec.begin(), rec.end(), "Length: 90 minutes   Year: 1994"), rec.end());
}

TEST(Content, AreaTablesHaveTheClientsSizes) {
    ASSERT_EQ(Areas().size(), 3u);
    EXPECT_EQ(Areas()[0].channels.size(), 58u);
    EXPECT_EQ(Areas()[1].channels.size(), 60u);
    EXPECT_EQ(Areas()[2].channels.size(), 57u);
    EXPECT_EQ(Areas()[0].channels[42].longName, "Request Television");
    EXPECT_EQ(Areas()[1].name, "Philadelphia");
}

TEST(Content, HoroscopesForEverySignAndLongerThanOneRecordPage) {
    ASSERT_EQ(HoroscopeSigns().size(), 13u);
    EXPECT_EQ(HoroscopeSign("birthday"), 6);
    EXPECT_EQ(HoroscopeSign("Nope"), -1);
    for (int s = 0; s < 13; ++s) {
        const auto lines = pages::WrapText(HoroscopeText(s, kDec24));
        EXPECT_GT(lines.size(), static_cast<std::size_t>(pages::kRecordPageLines)) << s;
        EXPECT_EQ(HoroscopeText(s, kDec24), HoroscopeText(s, kDec24));
    }
}

TEST(Content, ServiceMenuFitsTheBlocks) {
    const auto m = ServiceMenu();
    ASSERT_EQ(m.frames.size(), 1u);
    ASSERT_EQ(m.submenus.size(), 4u);
    for (const auto& s : m.submenus) {
        EXPECT_LE(s.frame.entries.size(), 16u);
        for (const auto& e : s.frame.entries) {
            EXPECT_LE(e.command.size(), 15u);
            EXPECT_GE(e.slot, 0);
            EXPECT_LE(e.slot, 15);
        }
    }
    for (const auto& e : m.frames[0].entries) EXPECT_LE(e.slot, 3);
}

} // namespace
} // namespace zlvhost
