// Content: XMLTV reading and channel matching, listing searches, codes and lines, horoscopes, menus.
#include <gtest/gtest.h>

#include <set>

#include "zlvhost/faces.h"

#include <cstdio>

#include "zlvhost/content.h"

namespace zlvhost {
namespace {

// The tests feed small XMLTV texts through Listings (options, then load, then search) and compare
// the formatted lines, records and load reports with exact strings. Later tests cover horoscopes,
// the service menu and generated faces. Dates are given outright and not read from the clock,
// because a load may move a file's days to suit the day it is told is today. Options therefore
// have to be set before LoadXmltv, and a search gets its own starting day.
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

// The channel elements in kXmltv come after the programmes that name them, so this load also shows
// that the order of the two does not matter.
Listings Loaded() {
    Listings l;
    ListingsOptions options;
    options.today = DaysFromDate({2026, 12, 24});
    l.SetOptions(options);
    std::string error;
    // This is EXPECT and not ASSERT because the ASSERT macros return without a value, which does
    // not compile in a function that returns Listings.
    EXPECT_TRUE(l.LoadXmltv(kXmltv, error)) << error;
    return l;
}

TEST(Listings, ChannelsArePlacedByNameTagOrFreeRow) {
    // Size counts a programme once for every area it is placed in. Five programmes load and give
    // nine entries: HBO's one in three areas, the two New York ones and the Chicago one in one
    // area each, and XYZ's in three.
    Listings l = Loaded();
    // HBO is in all three tables; "2" names the first row in New York and in Chicago, and each tagged
    // id keeps to its own area; XYZ matches nothing and takes the first free row of every area; a
    // bad start time is skipped. HBO's 8 PM Eastern is 7 PM in Chicago.
    EXPECT_EQ(l.Size(), 3u + 1u + 1u + 1u + 3u);
    ListingQuery q;
    q.area = 2;
    // The day is a day of the month, which Search resolves against the starting day passed to it.
    q.day = 24;
    std::vector<std::string> lines;
    // The area passed to ListingLine must be the one searched, since it supplies the clock and the
    // channel name. A start without a zone is 8 PM in whichever area shows it, while HBO's -0500
    // start becomes 7 PM here.
    for (const auto& h : l.Search(q, kDec24)) lines.push_back(ListingLine(Areas()[2], h));
    EXPECT_EQ(lines, (std::vector<std::string>{"THU DEC 24  7:00 PM~K HBO ~L The Long Journey",
                                               "THU DEC 24  8:00 PM~K 2 ~L Chicago Tonight",
                                               "THU DEC 24  8:00 PM~K 5 ~L Lost"}));
    ASSERT_EQ(l.Reports().size(), 1u);
    const std::string report = FormatLoadReport(l.Reports()[0]);
    EXPECT_NE(report.find("nowhere = newyork/4 philadelphia/3 chicago/5    # \"XYZ\", free row, 1 programme\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("5 of 6 programmes loaded, 1 without a valid start time"), std::string::npos) << report;
}

TEST(Listings, SearchFilters) {
    Listings l = Loaded();
    struct Row {
        const char* name;
        ListingQuery q;
        std::vector<std::string> titles;
    };
    // Builds a New York query and lets the row set just the filter it is about; the other fields
    // keep their defaults.
    auto q = [](auto f) {
        ListingQuery x;
        x.area = 0;
        f(x);
        return x;
    };
    // Titles are compared in order, so the rows check sorting too: the fortnight search puts the
    // 25th after the 24th. In a title an underscore matches a space, and case is ignored. The time
    // window is in minutes after midnight: 360 to 720 is 6 AM to noon, which takes in 6:30 (390)
    // and leaves out 8 PM (1200).
    const Row rows[] = {
        {"Day", q([](auto& x) { x.day = 24; }), {"Evening & News", "Lost", "The Long Journey"}},
        {"NextDay", q([](auto& x) { x.day = 25; }), {"Morning Show"}},
        {"Fortnight", q([](auto&) {}), {"Evening & News", "Lost", "The Long Journey", "Morning Show"}},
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
    // 28 days after December 24 is January 21, so the query asks for day 21, with the search
    // starting on that same date.
    q.day = DateFromDays(later).day;
    const auto hits = l.Search(q, later);
    ASSERT_FALSE(hits.empty());
    // Start times are minutes counted from day zero, so dividing by 1440 gives the day number. The
    // hit carries the date it is shown on, while its programme keeps the sample week's date; that
    // is why the loop below compares weekdays and not days.
    EXPECT_EQ(hits.front().start_min / 1440, later);
    for (const auto& h : hits) EXPECT_EQ(Weekday(h.programme->start_min / 1440), Weekday(later));
}

// --- Real listings files: what grabbers write -----------------------------------------------------

// Loads `xml` with today fixed, and returns the record lines of the first New York hit of the day.
struct Loaded1 {
    Listings listings;
    bool ok = false;
    std::string error;
    std::vector<ListingHit> hits;
    // Stays empty when the search finds nothing, so a test has to check it before reading the
    // first line.
    std::vector<std::string> record;
};
Loaded1 LoadOne(const std::string& xml, int area = 0, std::int64_t today = DaysFromDate({2026, 12, 24})) {
    Loaded1 r;
    ListingsOptions options;
    options.today = today;
    r.listings.SetOptions(options);
    r.ok = r.listings.LoadXmltv(xml, r.error);
    ListingQuery q;
    q.area = area;
    // The search starts a day early because a file moved by whole weeks can begin on the day
    // before today. The summer row below lands on December 23 and would be missed otherwise.
    r.hits = r.listings.Search(q, today - 1);
    if (!r.hits.empty()) r.record = ListingRecord(Areas()[static_cast<std::size_t>(area)], r.hits.front());
    return r;
}

// The head can be replaced so that a row can declare another encoding; the programme text is then
// raw bytes in that encoding. HBO has a row in every area, so the same channel serves whichever
// area a row asks for.
std::string Tv(const std::string& programmes, const std::string& head = R"(<?xml version="1.0" encoding="UTF-8"?>)") {
    return head + "<tv><channel id=\"c1\"><display-name>HBO</display-name></channel>" + programmes + "</tv>";
}

// True when the record holds `text` (lines wrapped at the page's width are joined again).
bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
    // Every line gets a trailing space and the text is searched for with one, so a match has to
    // end at the end of a word. Its start is not anchored.
    std::string joined;
    for (const auto& l : lines) joined += l + " ";
    return joined.find(text + " ") != std::string::npos;
}

TEST(Listings, RealFileStructures) {
    struct Row {
        const char* name;
        // A title in the wanted language wins over an earlier one, but a text that exists in one
        // language alone is still used, as with the German description beside the English title.
        std::string xml;
        int area;
        // Left empty when the row is about the other lines; the heading is then not compared.
        std::string heading; // the record's first line
        // Examples of the lengths: 1500 seconds are 25 minutes; a stop at 20:45 beats a stated 60
        // minutes; without either, the next programme at 20:15 gives 15. Stop and start are
        // compared in absolute time, so 20:00 +0100 to 20:00 +0000 is 60 minutes. The xmltv_ns
        // episode numbers count from zero, so "2/5 . 9 . 0/2" reads as season 3 of 5, episode 10,
        // part 1 of 2.
        std::vector<std::string> lines; // lines the record holds
    };
    // Zone examples: 18:00 +0000 is 1 PM Eastern in winter, and 20:00 BST is 19:00 UTC, so 1 PM
    // Central. The July row shows that the offset comes from the file's own date: noon UTC is 8 AM
    // in summer time, and the programme then moves 25 weeks, from Wednesday July 1 to Wednesday
    // December 23, without changing its hour.
    const Row rows[] = {
        {"numeric zone to Eastern", Tv(R"(<programme channel="c1" start="20261224180000 +0000"><title>A</title></programme>)"), 0,
         "~A THU DEC 24  1:00 PM ~K HBO ~L A", {}},
        {"named zone to Central", Tv(R"(<programme channel="c1" start="20261224200000 BST"><title>A</title></programme>)"), 2,
         "~A THU DEC 24  1:00 PM ~K HBO ~L A", {}},
        {"daylight saving time in summer", Tv(R"(<programme channel="c1" start="20260701120000 +0000"><title>A</title></programme>)"), 0,
         "~A WED DEC 23  8:00 AM ~K HBO ~L A", {}},
        {"no zone is the area's clock", Tv(R"(<programme channel="c1" start="202612242000"><title>A</title></programme>)"), 2,
         "~A THU DEC 24  8:00 PM ~K HBO ~L A", {}},
        {"length without stop", Tv(R"(<programme channel="c1" start="20261224200000"><title>A</title><length units="hours">2</length></programme>)"), 0,
         "", {"Length: 120 minutes"}},
        {"length in seconds", Tv(R"(<programme channel="c1" start="20261224200000"><title>A</title><length units="seconds">1500</length></programme>)"), 0,
         "", {"Length: 25 minutes"}},
        {"stop before length", Tv(R"(<programme channel="c1" start="20261224200000" stop="20261224204500"><title>A</title><length units="minutes">60</length></programme>)"), 0,
         "", {"Length: 45 minutes"}},
        {"length up to the next programme", Tv(R"(<programme channel="c1" start="20261224200000"><title>A</title></programme><programme channel="c1" start="20261224201500"><title>B</title></programme>)"), 0,
         "", {"Length: 15 minutes"}},
        {"zoned stop across zones", Tv(R"(<programme channel="c1" start="20261224200000 +0100" stop="20261224200000 +0000"><title>A</title></programme>)"), 0,
         "", {"Length: 60 minutes"}},
        {"white space collapsed", Tv("<programme channel=\"c1\" start=\"20261224200000\"><title>  The\n  Show </title><desc>\n   Two\tlines\n   of text.  </desc></programme>"), 0,
         "~A THU DEC 24  8:00 PM ~K HBO ~L The Show", {"Two lines of text."}},
        {"nested cast keeps its text", Tv(R"(<programme channel="c1" start="20261224200000"><title>A</title><credits><director>Di Rector</director><actor role="x">Ann
           <image type="person">https://example.com/a.jpg</image><url>https://example.com/a</url></actor><actor>Bob</actor></credits></programme>)"), 0,
         "", {"Director: Di Rector ~~", "Starring: ~~ ~U Ann ~~ ~U Bob"}},
        {"title in the preferred language", Tv(R"(<programme channel="c1" start="20261224200000"><title lang="de">Der Film</title><title lang="en-GB">The Film</title><desc lang="de">Deutsch</desc></programme>)"), 0,
         "~A THU DEC 24  8:00 PM ~K HBO ~L The Film", {"Deutsch"}},
        {"first title when none is in the language", Tv(R"(<programme channel="c1" start="20261224200000"><title lang="fr">Le Film</title><title lang="de">Der Film</title></programme>)"), 0,
         "~A THU DEC 24  8:00 PM ~K HBO ~L Le Film", {}},
        {"episode, rating, stars", Tv(R"(<programme channel="c1" start="20261224200000"><title>A</title><episode-num system="xmltv_ns">2/5 . 9 . 0/2</episode-num><episode-num system="onscreen">S03E10</episode-num><rating system="MPAA"><value>PG</value></rating><rating><value>12</value></rating><star-rating><value>3/5</value></star-rating></programme>)"), 0,
         "", {"Episode: Season 3 of 5, Episode 10, Part 1 of 2 (S03E10)", "Rating: PG (MPAA), 12   Stars: 3/5"}},
        {"channel named by its id", R"(<tv><channel id="WXYZ"/><programme channel="WXYZ" start="20261224200000"><title>A</title></programme></tv>)", 0,
         "~A THU DEC 24  8:00 PM ~K 2 ~L A", {}},
        {"transliterated UTF-8", Tv("<programme channel=\"c1\" start=\"20261224200000\"><title>Am\xc3\xa9lie \xe2\x80\x93 \xc2\xa3" "5 \xe2\x82\xac \xce\xa9</title></programme>"), 0,
         "~A THU DEC 24  8:00 PM ~K HBO ~L Amelie - GBP5 EUR ?", {}},
        {"ISO-8859-1", Tv("<programme channel=\"c1\" start=\"20261224200000\"><title>M\xe4" "dchen \xa3</title></programme>", R"(<?xml version="1.0" encoding="ISO-8859-1"?>)"), 0,
         "~A THU DEC 24  8:00 PM ~K HBO ~L Madchen GBP", {}},
        {"windows-1252", Tv("<programme channel=\"c1\" start=\"20261224200000\"><title>\x93" "Caf\xe9\x94 \x80" "9 \x85</title></programme>", R"(<?xml version="1.0" encoding="windows-1252"?>)"), 0,
         "~A THU DEC 24  8:00 PM ~K HBO ~L \"Cafe\" EUR9 ...", {}},
    };
    for (const Row& row : rows) {
        const Loaded1 r = LoadOne(row.xml, row.area);
        // These two checks end the whole test at the first row that fails, since the lines after
        // them read the record's first line.
        ASSERT_TRUE(r.ok) << row.name << ": " << r.error;
        ASSERT_FALSE(r.record.empty()) << row.name;
        if (!row.heading.empty()) {
            EXPECT_EQ(r.record[0], row.heading) << row.name;
        }
        for (const auto& line : row.lines) EXPECT_TRUE(HasLine(r.record, line)) << row.name << ": no line \"" << line << "\"";
    }
}

TEST(Listings, FilesThatDoNotCoverTodayMoveByWholeWeeks) {
    // Ten days of 2001 from Wednesday 29 August; today is Thursday 24 December 2026.
    std::string programmes;
    // The days run from August 29 to September 7, so each date is worked out from a day number to
    // get across the end of the month.
    for (int d = 0; d < 10; ++d) {
        const Date date = DateFromDays(DaysFromDate({2001, 8, 29}) + d);
        char start[32];
        std::snprintf(start, sizeof start, "%04d%02d%02d200000", date.year, date.month, date.day);
        programmes += std::string("<programme channel=\"c1\" start=\"") + start + "\"><title>Day " + std::to_string(d) +
                      "</title></programme>";
    }
    // The move is 1321 weeks, or 9247 days, which takes August 29, 2001 to December 23, 2026.
    // Whole weeks keep every programme on its weekday, so "Day 1", a Thursday, is what today's
    // search finds.
    const Loaded1 r = LoadOne(Tv(programmes));
    ASSERT_TRUE(r.ok) << r.error;
    const ListingsLoadReport& report = r.listings.Reports().at(0);
    EXPECT_EQ(report.firstDay, DaysFromDate({2026, 12, 23})); // a Wednesday, as the file's first day
    EXPECT_EQ(report.lastDay, DaysFromDate({2027, 1, 1}));
    EXPECT_EQ(report.programmesLoaded, 10);
    ListingQuery q;
    q.area = 0;
    q.day = 24;
    const auto today = r.listings.Search(q, DaysFromDate({2026, 12, 24}));
    ASSERT_EQ(today.size(), 1u);
    EXPECT_EQ(today[0].programme->title, "Day 1");

    // A file that covers today stays where it is.
    const Loaded1 current = LoadOne(Tv(R"(<programme channel="c1" start="20261224200000"><title>A</title></programme>)"));
    EXPECT_EQ(current.listings.Reports().at(0).shiftedWeeks, 0);
}

TEST(Listings, NoProgrammeAtAllIsAnError) {
    struct Row {
        const char* name;
        std::string xml;
        std::string words;
    };
    // Each row loses its programmes at a different stage: none present, a start that cannot be
    // read, a missing title. The error must hold the common sentence and also the count that tells
    // the operator which stage it was.
    const Row rows[] = {
        {"channels only", R"(<tv><channel id="c1"><display-name>HBO</display-name></channel></tv>)", "0 programmes read"},
        {"no valid start", Tv(R"(<programme channel="c1" start="soon"><title>A</title></programme>)"), "1 without a valid start time"},
        {"no title", Tv(R"(<programme channel="c1" start="20261224200000"></programme>)"), "1 without a title"},
    };
    for (const Row& row : rows) {
        const Loaded1 r = LoadOne(row.xml);
        EXPECT_FALSE(r.ok) << row.name;
        EXPECT_NE(r.error.find("no programme could be loaded"), std::string::npos) << row.name << ": " << r.error;
        EXPECT_NE(r.error.find(row.words), std::string::npos) << row.name << ": " << r.error;
    }
}

TEST(Listings, OperatorsChannelMap) {
    std::vector<ChannelMapEntry> map;
    std::string error;
    // The left side is the channel's id in the file, the right side the rows it goes to. A row may
    // be limited to one area by a prefix, a lone "-" leaves the channel out, and text after "#" is
    // ignored.
    ASSERT_TRUE(ParseChannelMap("# the operator's placement\n"
                                "c1 = chicago/WOR  newyork/A&E\n"
                                "c2 = -   # not wanted\n"
                                "\n"
                                "c3 = CNN\n",
                                map, error))
        << error;
    Listings l;
    ListingsOptions options;
    options.today = kDec24;
    options.channelMap = map;
    l.SetOptions(options);
    // The display names are chosen to clash with the map: c1 is called HBO and c2 CNN, yet the map
    // decides. So c1 goes to WOR and A&E, c2 is dropped and c3 takes the CNN row.
    ASSERT_TRUE(l.LoadXmltv(R"(<tv><channel id="c1"><display-name>HBO</display-name></channel>
        <channel id="c2"><display-name>CNN</display-name></channel><channel id="c3"><display-name>Other</display-name></channel>
        <programme channel="c1" start="20261224200000"><title>One</title></programme>
        <programme channel="c2" start="20261224200000"><title>Two</title></programme>
        <programme channel="c3" start="20261224200000"><title>Three</title></programme></tv>)",
                            error))
        << error;
    const std::string report = FormatLoadReport(l.Reports().at(0));
    EXPECT_NE(report.find("c1 = chicago/WOR newyork/A&E    # \"HBO\", map, 1 programme\n"), std::string::npos) << report;
    EXPECT_NE(report.find("c2 = -    # \"CNN\", left out, 1 programme\n"), std::string::npos) << report;
    EXPECT_NE(report.find("c3 = CNN    # \"Other\", map, 1 programme\n"), std::string::npos) << report;
    EXPECT_NE(report.find("2 of 3 programmes loaded, 1 on channels left out"), std::string::npos) << report;
    // What the host printed reads back as the same map.
    std::vector<ChannelMapEntry> again;
    // The whole report is parsed, summary included, and must give exactly three entries. Any
    // wording added to the report therefore has to stay something the parser skips. The channel
    // left out counts as an entry, and the rows keep the order they were written in.
    ASSERT_TRUE(ParseChannelMap(report, again, error)) << error;
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[0].rows, (std::vector<std::pair<int, std::string>>{{2, "WOR"}, {0, "A&E"}}));

    struct Bad {
        const char* text;
        const char* words;
    };
    for (const Bad& bad : {Bad{"c1 HBO\n", "line 1: expected"}, Bad{"\nc1 =\n", "line 2: no row for c1"},
                           Bad{"c1 = boston/HBO\n", "no listing area \"boston\""}}) {
        std::vector<ChannelMapEntry> m;
        EXPECT_FALSE(ParseChannelMap(bad.text, m, error)) << bad.text;
        EXPECT_NE(error.find(bad.words), std::string::npos) << error;
    }
    // The map is built by hand here, with -1 where an area index would stand, to show that the
    // load itself turns down a channel name it does not know.
    options.channelMap = {{"c1", {{-1, "NOPE"}}}};
    Listings unknown;
    unknown.SetOptions(options);
    EXPECT_FALSE(unknown.LoadXmltv(Tv(R"(<programme channel="c1" start="20261224200000"><title>A</title></programme>)"), error));
    EXPECT_NE(error.find("no channel \"NOPE\""), std::string::npos) << error;
}

TEST(Listings, CodesLinesAndRecords) {
    // The indexes sit at the edges of base-36 digits: 35 and 36 are the last with one digit and
    // the first with two, 1295 is 36 squared less one, and 1679615 is 36 to the fourth less one,
    // the most four digits can hold.
    for (int i : {0, 1, 35, 36, 1295, 1679615}) EXPECT_EQ(HitIndexFromCode(HitCode(i)), i);
    EXPECT_EQ(HitIndexFromCode(" P000A  "), 10);
    // A code without the P, with another letter, with a sign among its digits or with no text at
    // all gives -1, which cannot be mistaken for an index.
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
    // Guards the fixed positions read below. The length line is searched for instead, its 90
    // minutes coming from 20:00 to 21:30 and its year from the date element.
    ASSERT_GE(rec.size(), 4u);
    EXPECT_EQ(rec[0], "~A THU DEC 24  8:00 PM ~K HBO ~L The Long Journey");
    // The heading, then each field on a line of its own in the viewer's markup.
    EXPECT_EQ(rec[1], "~B ~~");
    EXPECT_NE(std::find(rec.begin(), rec.end(), "Length: 90 minutes   Year: 1994 ~~"), rec.end());
}

TEST(Content, AreaTablesHaveTheClientsSizes) {
    ASSERT_EQ(Areas().size(), 3u);
    EXPECT_EQ(Areas()[0].channels.size(), 58u);
    EXPECT_EQ(Areas()[1].channels.size(), 60u);
    EXPECT_EQ(Areas()[2].channels.size(), 57u);
    // Pins one entry by position, so a table that keeps its size but loses its order in that place
    // is noticed too.
    EXPECT_EQ(Areas()[0].channels[42].longName, "Request Television");
    EXPECT_EQ(Areas()[1].name, "Philadelphia");
}

TEST(Content, HoroscopesForEverySignAndLongerThanOneRecordPage) {
    // The list is the twelve signs and a birthday entry, which sits among them at index 6 and not
    // at the end. Names are looked up in any case, and an unknown one gives -1.
    ASSERT_EQ(HoroscopeSigns().size(), 13u);
    EXPECT_EQ(HoroscopeSign("birthday"), 6);
    EXPECT_EQ(HoroscopeSign("Nope"), -1);
    for (int s = 0; s < 13; ++s) {
        const auto lines = pages::WrapText(HoroscopeText(s, kDec24));
        // The text has to wrap to more lines than one page holds, so every sign's horoscope needs
        // at least a second page.
        EXPECT_GT(lines.size(), static_cast<std::size_t>(pages::kRecordPageLines)) << s;
        EXPECT_EQ(HoroscopeText(s, kDec24), HoroscopeText(s, kDec24));
    }
}

// Each sign's text changes every day of the week, and no two signs read alike on a day.
TEST(Content, HoroscopesChangeEveryDayOfTheWeek) {
    for (int s = 0; s < 13; ++s) {
        std::set<std::string> week;
        for (int d = 0; d < 7; ++d) week.insert(HoroscopeText(s, kDec24 + d));
        EXPECT_EQ(week.size(), 7u) << HoroscopeSigns()[static_cast<std::size_t>(s)];
    }
    for (int d = 0; d < 7; ++d) {
        std::set<std::string> day;
        for (int s = 0; s < 13; ++s) {
            const std::string t = HoroscopeText(s, kDec24 + d);
            // Comparing from "Today: " onward keeps a different heading from hiding two equal
            // texts. If the marker were missing, substr would throw and fail the test.
            day.insert(t.substr(t.find("Today: ")));
        }
        EXPECT_EQ(day.size(), 13u) << d;
    }
}

TEST(Content, ServiceMenuFitsTheBlocks) {
    const auto m = ServiceMenu();
    ASSERT_EQ(m.frames.size(), 1u);
    ASSERT_EQ(m.submenus.size(), 4u);
    for (const auto& s : m.submenus) {
        // These are upper limits for whoever edits the menu: at most 16 entries in a submenu, in
        // slots 0 to 15, with commands of at most 15 characters.
        EXPECT_LE(s.frame.entries.size(), 16u);
        for (const auto& e : s.frame.entries) {
            EXPECT_LE(e.command.size(), 15u);
            EXPECT_GE(e.slot, 0);
            EXPECT_LE(e.slot, 15);
        }
    }
    // The top frame is tighter than the submenus: its slots stop at 3.
    for (const auto& e : m.frames[0].entries) EXPECT_LE(e.slot, 3);
}

} // namespace
} // namespace zlvhost

namespace zlvhost {
namespace {

// A generated face: the same for a name in any case and on every run (a member's face must not
// change between calls: the value is pinned), a composed vector of twelve parts within the face
// library's tables, and different for different names.
TEST(GeneratedFaces, StableWithinTheTablesAndDistinct) {
    EXPECT_EQ(GeneratedFace("Viewer7"), GeneratedFace("viewer7"));
    EXPECT_EQ(GeneratedFace("tester"), "0,11,4,49,12,21,23,5,16,0,0,0,0,");
    // The number of pictures for each of the twelve parts, in the order of the vector. They are
    // exclusive limits, so a part with 25 pictures may be at most 24.
    const int pictures[12] = {25, 15, 64, 31, 51, 38, 9, 21, 12, 13, 12, 6};
    std::set<std::string> faces;
    for (int i = 0; i < 300; ++i) {
        const std::string face = GeneratedFace("member" + std::to_string(i));
        faces.insert(face);
        std::vector<int> numbers;
        // Every number is ended by a comma, the last one included, so the loop stops once no comma
        // is left. A final number without its comma would go uncounted and fail the size check.
        for (std::size_t p = 0, q; (q = face.find(',', p)) != std::string::npos; p = q + 1) numbers.push_back(std::stoi(face.substr(p, q - p)));
        ASSERT_EQ(numbers.size(), 13u) << face;
        for (int part = 0; part < 12; ++part) {
            // The vector holds thirteen numbers, and the first is not a part, hence the index of
            // part + 1.
            EXPECT_LT(numbers[static_cast<std::size_t>(part + 1)], pictures[part]) << face;
            // The first eight parts must have a picture, from 1 up; the last four may be 0, as in
            // the pinned face, which ends in four zeros.
            if (part < 8) {
                EXPECT_GE(numbers[static_cast<std::size_t>(part + 1)], 1) << face;
            }
        }
    }
    // Allows a single pair of equal faces among the 300 names, since different names are not
    // guaranteed different faces.
    EXPECT_GE(faces.size(), 299u);
}

} // namespace
} // namespace zlvhost
