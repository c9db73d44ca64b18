// Tests of the personal guide store: channel tables against the demo host's, listing keys, the
// profile file, the guide document, picks, the merged guide and the removal of past picks.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "guide/guide_store.h"
#include "guide_test_dir.h"
#include "testing/local_noon.h"
#include "zlvhost/content.h"
#include "zlv/atomic_file.h"

namespace zlvo::guide {
namespace {

using test::LocalNoon;
using testing::TempDir;

const std::time_t kChristmasEve = LocalNoon(2026, 12, 24); // a Thursday

// --- Channel tables ---------------------------------------------------------------------------

TEST(GuideChannels, TablesAgreeWithTheDemoHost) {
    ASSERT_EQ(zlvhost::Areas().size(), 3u);
    // One row count per area, in the order of the area numbers. Checking the sizes first keeps the
    // row loop inside both tables.
    const std::size_t sizes[3] = {58, 60, 57};
    for (int area = 0; area < 3; ++area) {
        const auto& ours = ChannelTable(area);
        const auto& host = zlvhost::Areas()[static_cast<std::size_t>(area)].channels;
        ASSERT_EQ(ours.size(), sizes[area]) << "area " << area;
        ASSERT_EQ(ours.size(), host.size()) << "area " << area;
        for (std::size_t r = 0; r < ours.size(); ++r) {
            EXPECT_EQ(ours[r].shortName, host[r].shortName) << "area " << area << " row " << r;
            // The markup must be the two host names joined in this exact form, with the leading
            // space included.
            EXPECT_EQ(ours[r].markup, " ~K " + host[r].shortName + " ~L " + host[r].longName)
                << "area " << area << " row " << r;
        }
    }
}

TEST(GuideChannels, AreaValuesAndRows) {
    struct Row {
        int area;
        std::size_t row;
        const char* markup;
        const char* identifier;
        const char* shortName;
    };
    // The identifier does not always repeat the short name: in area 1, channel 3 has CHAN2, 17 has
    // CHAN13 and 61 has CHAN55. Deriving one from the other would break these rows.
    const Row rows[] = {
        {0, 0, " ~K 2 ~L 2", "CHAN2", "2"},
        {0, 33, " ~K HBO ~L Home Box Office", "CHANHBO", "HBO"},
        {0, 42, " ~K REQ1 ~L Request Television", "CHANREQ1", "REQ1"},
        {1, 0, " ~K 3 ~L 3", "CHAN2", "3"},
        {1, 4, " ~K 17 ~L 17", "CHAN13", "17"},
        {1, 12, " ~K 61 ~L 61", "CHAN55", "61"},
        {1, 13, " ~K A&E ~L Arts & Entertainment Network", "CHANA&E", "A&E"},
        {1, 43, " ~K REQ1 ~L Request 1", "CHANREQ1", "REQ1"},
        {2, 0, " ~K 2 ~L 2", "CHAN2", "2"},
        {2, 37, " ~K MAX2 ~L Cinema 2", "CHANMAX2", "MAX2"},
        {7, 56, " ~K WOR ~L WOR", "CHANWOR", "WOR"},   // any other area value: the third table
        {-1, 25, " ~K E! ~L E! Entertainment Television", "CHANE!", "E!"},
    };
    for (const Row& r : rows) {
        const auto& table = ChannelTable(r.area);
        ASSERT_LT(r.row, table.size()) << r.area;
        EXPECT_EQ(table[r.row].markup, r.markup) << r.area << "/" << r.row;
        EXPECT_EQ(table[r.row].identifier, r.identifier) << r.area << "/" << r.row;
        EXPECT_EQ(table[r.row].shortName, r.shortName) << r.area << "/" << r.row;
    }
    // The same short name can sit in one area and be absent from another. A missing name gives -1,
    // so callers must test the result before using it as a row.
    EXPECT_EQ(ChannelRowOf(1, "HBO3"), 33);
    EXPECT_EQ(ChannelRowOf(0, "HBO3"), -1);
}

// --- Listing keys -----------------------------------------------------------------------------

TEST(GuideKeys, ParseListingTime) {
    struct Row {
        const char* text;
        bool valid;
        int month, day, minute;
    };
    // Months count from 0, so DEC is 11, and minutes count from midnight: 8:00 PM is 20 * 60 =
    // 1200. Twelve is the special hour, 12:30 AM being 30 and 12:30 PM being 750. The space before
    // AM or PM may be missing, and a 24-hour time without either is accepted.
    const Row rows[] = {
        {"THU DEC 24  8:00 PM~K HBO ~L Title", true, 11, 24, 1200},
        {"THU DEC 24  8:00PM", true, 11, 24, 1200},
        {"THU DEC 24  9:15 AM", true, 11, 24, 555},
        {"THU DEC 24 12:30 AM", true, 11, 24, 30},   // just after midnight
        {"THU DEC 24 12:30 PM", true, 11, 24, 750},  // just after noon
        {"THU DEC 24 12:30PM", true, 11, 24, 750},
        {"THU DEC 24 20:00", true, 11, 24, 1200},
        {"SAT JAN 2 10:00 AM", true, 0, 2, 600},
        {"THU XYZ 24  8:00 PM", false, 0, 0, 0},
        {"THU DEC    8:00 PM", false, 0, 0, 0},
        {"THU DEC 24 tonight", false, 0, 0, 0},
        {"THU", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Row& r : rows) {
        const auto key = ParseListingTime(r.text);
        // Stops at a wrong verdict, so the fields below are read just from rows that should parse
        // and did.
        ASSERT_EQ(key.has_value(), r.valid) << r.text;
        if (!key) continue;
        EXPECT_EQ(key->month, r.month) << r.text;
        EXPECT_EQ(key->day, r.day) << r.text;
        EXPECT_EQ(key->minuteOfDay, r.minute) << r.text;
    }
}

TEST(GuideKeys, EveryHalfHourOfTheHostsListingTimes) {
    const std::int64_t day = zlvhost::DaysFromDate({2026, 12, 24});
    // Walks the 48 half hours of one day through the host's own formatter, so a change of the text
    // form on either side shows up here. The host counts minutes from its day number, hence day *
    // 1440 + minute.
    for (int minute = 0; minute < 1440; minute += 30) {
        const std::string text = zlvhost::ListingTime(day * 1440 + minute);
        const auto key = ParseListingTime(text);
        ASSERT_TRUE(key) << text;
        EXPECT_EQ(key->minuteOfDay, minute) << text;
        EXPECT_EQ(key->day, 24) << text;
    }
}

TEST(GuideKeys, Order) {
    struct Row {
        const char* a;
        const char* b;
        int sign;
    };
    // Keys hold no year, so the order has to be inferred from the months. November comes before
    // December as usual, but 2 January counts as later than 31 December, in both directions of the
    // comparison.
    const Row rows[] = {
        {"THU DEC 24  9:00 AM", "THU DEC 24  8:00 PM", -1},
        {"THU DEC 24  8:00 PM", "THU DEC 24  8:00PM", 0},
        {"FRI DEC 25  6:00 AM", "THU DEC 24 11:30 PM", 1},
        {"THU NOV 26  6:00 AM", "THU DEC 24 11:30 PM", -1},
        {"SAT JAN 02  6:00 AM", "THU DEC 31 11:30 PM", 1}, // across the new year
        {"THU DEC 31 11:30 PM", "SAT JAN 02  6:00 AM", -1},
    };
    for (const Row& r : rows) {
        const int c = CompareListingKeys(*ParseListingTime(r.a), *ParseListingTime(r.b));
        // Reduces the result to -1, 0 or 1, since just its sign matters.
        EXPECT_EQ((c > 0) - (c < 0), r.sign) << r.a << " vs " << r.b;
    }
}

// --- Positions ----------------------------------------------------------------------------------

const std::string kPicks = "~~ ~A THU DEC 24  8:00 PM ~K HBO ~L First\r\n"
                           "~~ ~A THU DEC 24  9:00 PM ~K CNN ~L Second\r\n";

TEST(GuidePositions, PicksFile) {
    const std::size_t second = kPicks.find("~~ ~A THU DEC 24  9");
    struct Row {
        const char* key;
        bool found;
        std::size_t offset;
        bool equal;
    };
    // The offset is where a pick with this key belongs: the start of the first line that is not
    // earlier. 8:30 PM therefore gives the 9:00 line, and 10:00 PM the end of the text. For an
    // equal time it is the start of the equal line, with equalKey set.
    const Row rows[] = {
        {"THU DEC 24  7:00 PM", true, 0, false},
        {"THU DEC 24  8:00 PM", true, 0, true},
        {"THU DEC 24  8:30 PM", true, second, false},
        {"THU DEC 24  9:00 PM", true, second, true},
        {"THU DEC 24 10:00 PM", true, kPicks.size(), false},
        {"no key here", false, 0, false},
    };
    for (const Row& r : rows) {
        const auto pos = FindListingPosition(r.key, kPicks, SearchKind::Picks);
        ASSERT_EQ(pos.has_value(), r.found) << r.key;
        if (!pos) continue;
        EXPECT_EQ(pos->offset, r.offset) << r.key;
        EXPECT_EQ(pos->equalKey, r.equal) << r.key;
    }
    // One unreadable line on the way makes the whole search fail. Skipping it could put a pick in
    // the wrong place.
    EXPECT_FALSE(FindListingPosition("THU DEC 24 10:00 PM", "~~ ~A broken line\r\n" + kPicks, SearchKind::Picks));
}

// The first line has no time and becomes a plain heading, so tests of this guide also cover text
// before the first timed entry.
std::string SampleGuide() {
    return GuideDocumentText("bob",
                             {"~K Tonight's picks", "THU DEC 24  8:00 PM~K HBO ~L First", "THU DEC 24  9:00 PM~K CNN ~L Second"},
                             kChristmasEve);
}

TEST(GuidePositions, GuideDocument) {
    const std::string guide = SampleGuide();
    // Timed entries begin with these two codes, while the heading has ~A alone, so the first match
    // is the 8:00 entry.
    const std::size_t first = guide.find("~A ~M");
    const std::size_t second = guide.find("~A ~M", first + 1);
    const std::size_t trailer = guide.rfind("~I");
    struct Row {
        const char* key;
        std::size_t offset;
        bool equal;
    };
    // Unlike in a picks file, an equal time gives the position after the matching entry: 8:00 PM
    // leads to the 9:00 entry, and 9:00 PM to the trailer.
    const Row rows[] = {
        {"THU DEC 24  7:00 PM", first, false},
        {"THU DEC 24  8:00 PM", second, true},
        {"THU DEC 24  8:30 PM", second, false},
        {"THU DEC 24  9:00 PM", trailer, true}, // same time as the last entry
        {"THU DEC 24 10:00 PM", trailer, false},
    };
    for (const Row& r : rows) {
        const auto pos = FindListingPosition(r.key, guide, SearchKind::Guide);
        ASSERT_TRUE(pos) << r.key;
        EXPECT_EQ(pos->offset, r.offset) << r.key;
        EXPECT_EQ(pos->equalKey, r.equal) << r.key;
    }
    // Fails because the entry has no readable time to compare with.
    EXPECT_FALSE(FindListingPosition("THU DEC 24 10:00 PM", "~A ~C x ~B ~D ~~ ~~ ~A ~M ~(0,0,255) garbage ~N ~B ~~ ~I d ~J",
                                     SearchKind::Guide));
    // Fails too, as this document has neither a timed entry nor a trailer to serve as a position.
    EXPECT_FALSE(FindListingPosition("THU DEC 24 10:00 PM", "~A ~C x ~B ~D ", SearchKind::Guide));
}

// --- Guide lists --------------------------------------------------------------------------------

TEST(GuideLists, GeneratedLists) {
    const auto dates = DateItems(kChristmasEve);
    ASSERT_EQ(dates.size(), 14u);
    EXPECT_EQ(dates[0], "THU 24");
    // The list must cross the month and year: 24 December plus 8 days is 1 January, and the last
    // of the 14 items is 6 January.
    EXPECT_EQ(dates[8], "FRI 01");
    EXPECT_EQ(dates[13], "WED 06");
    const auto times = TimeItems();
    ASSERT_EQ(times.size(), 24u);
    // Items are half an hour apart from 6:00 am, so item 11 is 6:00 plus 5 hours 30, and item 23
    // is 5:30 pm. Noon has to read 12:00 pm.
    EXPECT_EQ(times[0], "6:00 am");
    EXPECT_EQ(times[11], "11:30 am");
    EXPECT_EQ(times[12], "12:00 pm");
    EXPECT_EQ(times[13], "12:30 pm");
    EXPECT_EQ(times[23], "5:30 pm");
    EXPECT_STREQ(GuideListName(3), "Actor Name");
    // A number outside the lists gives an empty string rather than null, so the result can be used
    // as text directly.
    EXPECT_STREQ(GuideListName(6), "");
    GuideProfile none;
    // Network items come from the channel table of area 1, with its 60 rows, even when the profile
    // is empty.
    EXPECT_EQ(GuideListItems(none, kListNetwork, 1, kChristmasEve).size(), 60u);
}

TEST(GuideLists, SelectionLines) {
    struct Row {
        const char* line;
        std::vector<int> selected;
    };
    // Stored numbers count from 1 and rows from 0, so 1|4|7 becomes 0, 3, 6. Zero and non-numeric
    // parts are dropped without losing their neighbours: 0|2 still gives row 1.
    const Row rows[] = {
        {"1|4|7", {0, 3, 6}}, {" ", {}}, {"", {}}, {"0|2", {1}}, {"x|3|", {2}}, {"12", {11}},
    };
    for (const Row& r : rows) {
        GuideProfile p;
        p.selectionLines[kListShow] = r.line;
        EXPECT_EQ(StoredSelection(p, kListShow), r.selected) << r.line;
    }
    // Rows are sorted and written once each, whatever order they come in.
    EXPECT_EQ(SelectionLine({6, 0, 3}), "1|4|7");
    // No selection is written as a single space, not as an empty line.
    EXPECT_EQ(SelectionLine({}), " ");
    EXPECT_EQ(SelectionLine({2, 2}), "3");
}

TEST(GuideLists, ProfileText) {
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> shows;
        std::string showSelection;
        std::size_t tail;
    };
    // Longer than a profile line may be; the row below expects 255 characters to remain.
    const std::string longItem(300, 'x');
    // Damaged files still yield a profile. A count of 5 with one line left gives the one show,
    // missing selection lines read as a space, and lines beyond the known ones are kept in tail so
    // that saving does not lose them.
    const Row rows[] = {
        {"whole", "1\r\nDrama\r\n0\r\n2\r\nA\r\nB\r\n \r\n \r\n \r\n \r\n1|2\r\n3\r\n", {"A", "B"}, "1|2", 0},
        {"empty", "", {}, " ", 0},
        {"count beyond the end", "0\r\n0\r\n5\r\nA\r\n", {"A"}, " ", 0},
        {"lines with LF only", "0\n0\n1\nA\n \n \n \n \n2\n \n", {"A"}, "2", 0},
        {"long line cut", "0\r\n0\r\n1\r\n" + longItem + "\r\n", {std::string(255, 'x')}, " ", 0},
        {"extra lines kept", "0\r\n0\r\n0\r\n \r\n \r\n \r\n \r\n \r\n \r\nmore\r\n", {}, " ", 1},
    };
    for (const Row& r : rows) {
        const GuideProfile p = ParseGuideProfile(r.text);
        EXPECT_EQ(p.sections[2], r.shows) << r.name;
        EXPECT_EQ(p.selectionLines[kListShow], r.showSelection) << r.name;
        EXPECT_EQ(p.tail.size(), r.tail) << r.name;
        // Writing and reading again gives the same profile.
        const GuideProfile again = ParseGuideProfile(FormatGuideProfile(p));
        EXPECT_EQ(again.sections, p.sections) << r.name;
        EXPECT_EQ(again.selectionLines, p.selectionLines) << r.name;
        EXPECT_EQ(again.tail, p.tail) << r.name;
    }
    // Well-formed text must come back byte for byte. The other rows are brought into the standard
    // form, so for them just the parsed content is compared above.
    EXPECT_EQ(FormatGuideProfile(ParseGuideProfile(rows[0].text)), rows[0].text);
}

TEST(GuideLists, ShippedTemplateIsAProfile) {
    TempDir dir;
    std::string text;
    // GUIDE_DATA_DIR is supplied by the build and names the folder with the shipped template.
    ASSERT_TRUE(zlv::ReadWholeFile(std::string(GUIDE_DATA_DIR) + "/pzlvo.dat", text));
    const GuideProfile p = ParseGuideProfile(text);
    for (const auto& section : p.sections) EXPECT_FALSE(section.empty());
    EXPECT_TRUE(p.tail.empty());
    // The template must already be in the form the formatter writes, so that a user's first save
    // changes nothing but the edited list.
    EXPECT_EQ(FormatGuideProfile(p), text);
}

TEST(GuideLists, SavingListsAndSelections) {
    TempDir dir;
    const GuidePaths paths{dir.Path(), "bob"};
    // Just the template exists at first. After the three sections come six selection lines, one
    // per list, some of them blank.
    dir.Write("pzlvo.dat", "1\r\nDrama\r\n0\r\n2\r\nA\r\nB\r\n1\r\n \r\n1\r\n \r\n2\r\n3|5\r\n");

    // The first read copies the template.
    EXPECT_EQ(ReadGuideProfile(paths).sections[2], (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(dir.Exists("bob.dat"));

    // Replaces one section. The old selection line must go with it, because its numbers refer to
    // rows of the old list and could point at other shows.
    ASSERT_TRUE(SaveGuideList(paths, kListShow, {"A", "B", "C"}));
    GuideProfile p = ReadGuideProfile(paths);
    EXPECT_EQ(p.sections[2], (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(p.selectionLines[kListShow], " ");  // cleared until the selection is saved
    // The other sections and selections must survive, since saving one list rewrites the entire
    // profile file.
    EXPECT_EQ(p.sections[0], (std::vector<std::string>{"Drama"}));
    EXPECT_EQ(p.selectionLines[kListDate], "1");

    // The rows come in as 2, 0 and are stored in ascending order, counted from 1.
    ASSERT_TRUE(SaveGuideSelection(paths, kListShow, {2, 0}));
    EXPECT_EQ(ReadGuideProfile(paths).selectionLines[kListShow], "1|3");

    // The network list is generated: saving it only clears its selection line.
    ASSERT_TRUE(SaveGuideList(paths, kListNetwork, {"ignored"}));
    p = ReadGuideProfile(paths);
    EXPECT_EQ(p.selectionLines[kListNetwork], " ");
    EXPECT_EQ(p.selectionLines[kListShow], "1|3");
    EXPECT_EQ(dir.Read("pzlvo.dat").substr(0, 10), "1\r\nDrama\r\n"); // the template is untouched
}

TEST(GuideLists, WithoutProfileAndTemplate) {
    TempDir dir;
    const GuidePaths paths{dir.Path(), "bob"};
    const GuideProfile p = ReadGuideProfile(paths);
    for (const auto& section : p.sections) EXPECT_TRUE(section.empty());
    EXPECT_TRUE(StoredSelection(p, kListShow).empty());
    // Saving must work without an earlier profile or template and create the file.
    ASSERT_TRUE(SaveGuideSelection(paths, kListNetwork, {0, 1}));
    EXPECT_EQ(ReadGuideProfile(paths).selectionLines[kListNetwork], "1|2");
    // No identifier, no files.
    EXPECT_FALSE(SaveGuideSelection(GuidePaths{dir.Path(), ""}, kListShow, {0}));
    // The identifier becomes part of a file name, so one that would lead out of the folder is
    // refused.
    EXPECT_FALSE(SaveGuideSelection(GuidePaths{dir.Path(), "../x"}, kListShow, {0}));
}

TEST(GuideLists, ShowSearch) {
    std::vector<std::string> shows;
    std::vector<int> all;
    for (int i = 0; i < 25; ++i) {
        shows.push_back(std::string(1, static_cast<char>('a' + i)) + " show");
        // The selection is given from the last row to the first, so the test shows that the search
        // follows list order and not selection order.
        all.push_back(24 - i);
    }
    // A long name is shortened, and spaces turn into underscores: this one comes out as the 16
    // characters A_very_long_show.
    shows[0] = "A very long show name here";
    const auto fields = BuildShowSearch(shows, all);
    std::string expected = "A_very_long_show";
    // Stops at row 19, as 20 of the 25 selected shows are expected in the search, joined by
    // carets.
    for (int i = 1; i < 20; ++i) expected += "^" + shows[static_cast<std::size_t>(i)].substr(0, 1) + "_show";
    EXPECT_EQ(fields[4], expected);
    // The show names go into field 4 alone. The other fields must stay empty.
    for (int f : {0, 1, 2, 3, 5}) EXPECT_EQ(fields[static_cast<std::size_t>(f)], "") << f;
    EXPECT_EQ(BuildShowSearch(shows, {})[4], "");
    // Row 99 does not exist in the list and is left out, while row 3 is still used.
    EXPECT_EQ(BuildShowSearch(shows, {3, 99})[4], "d_show");
}

// --- Guide document -----------------------------------------------------------------------------

TEST(GuideDocument, TextAndFile) {
    // The heading gets ~A alone, the timed lines the full entry codes. The trailer spells out the
    // date with its year, which the listing lines do not have.
    EXPECT_EQ(SampleGuide(), "~A ~C bob's Personal Zelvo ~B ~D "
                             "~~ ~A ~K Tonight's picks "
                             "~~ ~~ ~A ~M ~(0,0,255) THU DEC 24  8:00 PM~K HBO ~L First ~N ~B "
                             "~~ ~~ ~A ~M ~(0,0,255) THU DEC 24  9:00 PM~K CNN ~L Second ~N ~B "
                             "~~ ~I Thursday December 24, 2026 ~J");
    TempDir dir;
    const GuidePaths paths{dir.Path(), "bob"};
    dir.Write("bob.ptv", "old guide");
    // An existing guide is replaced as a whole, so none of the old text may remain at the start.
    ASSERT_TRUE(WriteGuideDocument(paths, {"THU DEC 24  8:00 PM~K HBO ~L First"}, kChristmasEve));
    EXPECT_EQ(dir.Read("bob.ptv").substr(0, 6), "~A ~C ");
    // A write that cannot happen leaves nothing half-done.
    EXPECT_FALSE(WriteGuideDocument(GuidePaths{dir.File("missing"), "bob"}, {}, kChristmasEve));
}

// --- Picks --------------------------------------------------------------------------------------

TEST(GuidePicks, InsertPick) {
    const std::string eight = "~A THU DEC 24  8:00 PM ~K HBO ~L First";
    const std::string nine = "~A THU DEC 24  9:00 PM ~K CNN ~L Second";
    struct Row {
        const char* name;
        std::string picks;
        std::string record;
        std::optional<std::string> expected;
    };
    // A new time gets its own line in time order. An equal time joins the existing line, and the
    // newcomer's time is dropped because the line already has it. Each CR and LF inside a record
    // becomes a space, hence the two spaces before more. A damaged file gives no result at all.
    const Row rows[] = {
        {"first pick", "", eight, "~~ " + eight + "\r\n"},
        {"before", "~~ " + nine + "\r\n", eight, "~~ " + eight + "\r\n~~ " + nine + "\r\n"},
        {"after", "~~ " + eight + "\r\n", nine, "~~ " + eight + "\r\n~~ " + nine + "\r\n"},
        {"same time joins the line", kPicks, "~A THU DEC 24  8:00PM ~K TNT ~L Third",
         "~~ ~A THU DEC 24  8:00 PM ~K HBO ~L First ~~ ~A ~K TNT ~L Third\r\n"
         "~~ ~A THU DEC 24  9:00 PM ~K CNN ~L Second\r\n"},
        {"line breaks inside stay on one line", "", "~A THU DEC 24  8:00 PM ~K HBO ~L A\r\nmore",
         "~~ ~A THU DEC 24  8:00 PM ~K HBO ~L A  more\r\n"},
        {"new year after december", "~~ ~A THU DEC 31  8:00 PM ~K HBO ~L Old\r\n", "~A SAT JAN 02  8:00 PM ~K HBO ~L New",
         "~~ ~A THU DEC 31  8:00 PM ~K HBO ~L Old\r\n~~ ~A SAT JAN 02  8:00 PM ~K HBO ~L New\r\n"},
        {"damaged file", "~~ ~A nothing\r\n", eight, std::nullopt},
    };
    for (const Row& r : rows) EXPECT_EQ(InsertPick(r.picks, r.record), r.expected) << r.name;
}

TEST(GuidePicks, AddPickToTheFile) {
    TempDir dir;
    const GuidePaths paths{dir.Path(), "bob"};
    EXPECT_EQ(AddPick(paths, "~A no listing here"), PickResult::NotListing);
    // A record this long is refused in the same way as text that is no listing. Neither refusal
    // may create a picks file.
    EXPECT_EQ(AddPick(paths, "~A THU DEC 24  8:00 PM ~K HBO ~L " + std::string(1000, 'x')), PickResult::NotListing);
    EXPECT_FALSE(dir.Exists("bob.pck"));

    // The later show is added first on purpose: the file has to be ordered by time, not by the
    // order of the calls.
    EXPECT_EQ(AddPick(paths, "~A THU DEC 24  9:00 PM ~K CNN ~L Second"), PickResult::Added);
    EXPECT_EQ(AddPick(paths, "~A THU DEC 24  8:00 PM ~K HBO ~L First"), PickResult::Added);
    EXPECT_EQ(AddPick(paths, "~A THU DEC 24  8:00 PM ~K TNT ~L Third"), PickResult::Added);
    EXPECT_EQ(dir.Read("bob.pck"), "~~ ~A THU DEC 24  8:00 PM ~K HBO ~L First ~~ ~A ~K TNT ~L Third\r\n"
                                   "~~ ~A THU DEC 24  9:00 PM ~K CNN ~L Second\r\n");

    dir.Write("bob.pck", "~~ ~A damaged\r\n");
    // The user's damaged file must stay as it was, which is why it is read back below.
    EXPECT_EQ(AddPick(paths, "~A THU DEC 24  8:00 PM ~K HBO ~L First"), PickResult::Damaged);
    EXPECT_EQ(dir.Read("bob.pck"), "~~ ~A damaged\r\n");
}

// --- Merged guide -------------------------------------------------------------------------------

TEST(GuideMerge, PicksInTheGuide) {
    const std::string guide = SampleGuide();
    const std::size_t second = guide.find("~A ~M ~(0,0,255) THU DEC 24  9");
    // Points at the ~~ before the trailer. Adding 3 skips that code and its space, so the row
    // below inserts directly before ~I.
    const std::size_t trailer = guide.rfind("~~ ~I");
    struct Row {
        const char* name;
        std::string picks;
        std::size_t at;
        std::string inserted;
    };
    // A pick with its own time brings a full entry line with that time. One that shares a time
    // with an entry is added behind it with just ~A, as the time is already shown. Two picks
    // before the same entry keep their order.
    const Row rows[] = {
        {"own time", "~~ ~A THU DEC 24  8:30 PM ~K NBC ~L Pick\r\n", second,
         "~A ~M ~(0,0,255) THU DEC 24  8:30 PM ~N ~~ ~K NBC ~L Pick ~~ "},
        {"same time as an entry", "~~ ~A THU DEC 24  8:00 PM ~K NBC ~L Pick \r\n", second, "~A ~K NBC ~L Pick ~~ "},
        {"later than every entry", "~~ ~A THU DEC 24 11:00 PM ~K NBC ~L Pick\r\n", trailer + 3,
         "~A ~M ~(0,0,255) THU DEC 24 11:00 PM ~N ~~ ~K NBC ~L Pick ~~ "},
        {"two picks", "~~ ~A THU DEC 24  8:30 PM ~K NBC ~L P1\r\n~~ ~A THU DEC 24  8:45 PM ~K TNT ~L P2\r\n", second,
         "~A ~M ~(0,0,255) THU DEC 24  8:30 PM ~N ~~ ~K NBC ~L P1 ~~ ~A ~M ~(0,0,255) THU DEC 24  8:45 PM ~N ~~ ~K TNT ~L P2 ~~ "},
        {"no picks", "", 0, ""},
    };
    for (const Row& r : rows) {
        const auto merged = MergeGuideText(guide, r.picks);
        ASSERT_TRUE(merged) << r.name;
        // The expected text is the original guide with one insertion, so the comparison also
        // proves that nothing else was changed.
        std::string expected = guide;
        expected.insert(r.at, r.inserted);
        EXPECT_EQ(*merged, expected) << r.name;
    }
    EXPECT_FALSE(MergeGuideText(guide, "~~ ~A broken\r\n"));
    // A zero byte makes the guide unusable even when there are no picks to place.
    EXPECT_FALSE(MergeGuideText(guide + std::string(1, '\0'), ""));
    // The times in the guide are checked even without picks, so a damaged guide is not passed on
    // as ready.
    EXPECT_FALSE(MergeGuideText("~A ~C x ~B ~D ~~ ~~ ~A ~M ~(0,0,255) no time ~N ~B ~~ ~I d ~J", ""));
}

TEST(GuideMerge, Files) {
    TempDir dir;
    const GuidePaths paths{dir.Path(), "bob"};
    // A missing guide has its own result, so callers can tell it from a damaged one.
    EXPECT_EQ(MergeGuide(paths), MergeResult::NoGuide);

    dir.Write("bob.ptv", SampleGuide());
    ASSERT_EQ(MergeGuide(paths), MergeResult::Ready);
    // Without a picks file the merged file is an exact copy of the guide.
    EXPECT_EQ(dir.Read("final.tmp"), SampleGuide());

    dir.Write("bob.pck", "~~ ~A THU DEC 24  8:30 PM ~K NBC ~L Pick\r\n");
    ASSERT_EQ(MergeGuide(paths), MergeResult::Ready);
    EXPECT_NE(dir.Read("final.tmp").find("~K NBC ~L Pick ~~ "), std::string::npos);

    // A pick that cannot be placed: the guide goes, the picks stay.
    dir.Write("bob.pck", "~~ ~A broken\r\n");
    EXPECT_EQ(MergeGuide(paths), MergeResult::FormatError);
    EXPECT_FALSE(dir.Exists("bob.ptv"));
    EXPECT_TRUE(dir.Exists("bob.pck"));
}

// --- Removing past picks ------------------------------------------------------------------------

TEST(GuidePurge, PurgedText) {
    // The key is the last minute of the day before, so a pick counts as past from midnight on. On
    // 1 January it has to step back to 31 December. The weekday is a filler, as keys are ordered
    // by month, day and minute.
    EXPECT_EQ(PurgeKeyText(kChristmasEve), "xxx DEC 23 11:59 PM");
    EXPECT_EQ(PurgeKeyText(LocalNoon(2027, 1, 1)), "xxx DEC 31 11:59 PM");
    const std::string key = "xxx DEC 23 11:59 PM";
    const std::string old = "~~ ~A WED DEC 23  8:00 PM ~K HBO ~L Old\r\n~~ ~A WED DEC 23 11:30 PM ~K HBO ~L Late\r\n";
    // Thirty minutes after midnight is the earliest kind of pick that must stay, as it lies just
    // behind the key.
    const std::string today = "~~ ~A THU DEC 24 12:30 AM ~K HBO ~L Today\r\n";
    struct Row {
        const char* name;
        std::string picks;
        std::optional<std::string> kept;
        int error;
    };
    // Purging cuts the text at the first pick later than the key. The errors tell the failures
    // apart: 1 for a zero byte, 2 when no cutting position is found, 3 for a bad line in the part
    // that would be kept. With an error there is no text, so a caller has nothing partial to
    // write.
    const Row rows[] = {
        {"only old picks", old, "", 0},
        {"old and new", old + today, today, 0},
        {"only new", today, today, 0},
        {"zero byte", old + std::string(1, '\0'), std::nullopt, 1},
        {"no position", "~~ ~A damaged\r\n" + today, std::nullopt, 2},
        {"bad line later on", old + today + "~~ ~A damaged\r\n", std::nullopt, 3},
    };
    for (const Row& r : rows) {
        // Starts at a value no row expects, which shows that success sets the error to 0 as well.
        int error = -1;
        EXPECT_EQ(PurgedPicksText(r.picks, key, &error), r.kept) << r.name;
        EXPECT_EQ(error, r.error) << r.name;
    }
}

TEST(GuidePurge, EveryPicksFileOfTheFolder) {
    TempDir dir;
    dir.Write("ann.pck", "~~ ~A WED DEC 23  8:00 PM ~K HBO ~L Old\r\n~~ ~A FRI DEC 25  8:00 PM ~K HBO ~L New\r\n");
    // An empty picks file is not a problem and is not deleted.
    dir.Write("bob.pck", "");
    dir.Write("cat.pck", "~~ ~A damaged\r\n");
    // Holds an old pick but has another extension, so it must be left alone.
    dir.Write("dan.txt", "~~ ~A WED DEC 23  8:00 PM ~K HBO ~L Old\r\n");
    // A damaged file is reported with its name and error, and the remaining files are still
    // handled.
    const auto problems = PurgeOldPicks(dir.Path(), kChristmasEve);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "cat.pck");
    EXPECT_EQ(problems[0].error, 2);
    EXPECT_EQ(dir.Read("ann.pck"), "~~ ~A FRI DEC 25  8:00 PM ~K HBO ~L New\r\n");
    EXPECT_TRUE(dir.Exists("bob.pck"));
    // The damaged file is set aside under a new name with its content intact, so it is out of the
    // way of later picks but not lost.
    EXPECT_FALSE(dir.Exists("cat.pck"));
    EXPECT_EQ(dir.Read("cat.pck.bad"), "~~ ~A damaged\r\n");
    EXPECT_EQ(dir.Read("dan.txt"), "~~ ~A WED DEC 23  8:00 PM ~K HBO ~L Old\r\n");
}

} // namespace
} // namespace zlvo::guide
