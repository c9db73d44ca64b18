// Tests of MODEM.DAT loading and of the composed modem initialisation string and dial prefix.
#include <gtest/gtest.h>

#include "modem_db.h"
#include "temp_dir.h"

namespace zlvo::setup {
namespace {

using testing::TempDir;

// Drops the captions, so that a whole list of notices can be compared with plain strings, order
// and count included.
std::vector<std::string> Texts(const Notices& notices) {
    std::vector<std::string> out;
    for (const Notice& n : notices) out.push_back(n.text);
    return out;
}

// A missing file is not a failure: the loader writes the default file, reports it once, and
// returns the table in the same call.
TEST(ModemTable, MissingFileIsBuiltWithTheTwoDefaultModems) {
    TempDir dir;
    Notices notices;
    const auto table = LoadModemTable(dir.File("MODEM.DAT"), notices);
    ASSERT_TRUE(table);
    EXPECT_EQ(Texts(notices), std::vector<std::string>{"The file MODEM.DAT is missing. Default file being built."});
    EXPECT_EQ(notices[0].caption, "Information");
    // The exact bytes fix the format: a count line, then one "name|init|reset" line per modem,
    // with each line ended by a line feed.
    EXPECT_EQ(dir.Read("MODEM.DAT"),
              "2\n1200/2400 Hayes Compatible Modem|AT&S1E1Q0V1&D2X4&C1|AT&F\n"
              "9600(V.32/V.42) Hayes Compatible Modem|AT&S1E1Q0V1&D2X4&C1&Q6|AT&F\n");
    ASSERT_EQ(table->size(), 2u);
    EXPECT_EQ((*table)[1].name, "9600(V.32/V.42) Hayes Compatible Modem");
    EXPECT_EQ((*table)[1].init, "AT&S1E1Q0V1&D2X4&C1&Q6");
    EXPECT_EQ((*table)[1].reset, "AT&F");
}

TEST(ModemTable, ShippedFileLoadsWithoutNoticesAndHoldsTheDefaultModems) {
    Notices notices;
    const auto shipped = LoadModemTable(SETUP_DATA_DIR "/MODEM.DAT", notices);
    ASSERT_TRUE(shipped);
    // The streamed front() is evaluated only when the check fails, that is when the list has at
    // least one notice.
    EXPECT_TRUE(notices.empty()) << notices.front().text;
    const auto defaults = ParseModemTable(DefaultModemFile(), notices);
    ASSERT_TRUE(defaults);
    // Must stop the test on a mismatch, because the loop below indexes both tables with one
    // counter.
    ASSERT_EQ(shipped->size(), defaults->size());
    for (std::size_t i = 0; i < shipped->size(); ++i) {
        EXPECT_EQ((*shipped)[i].name, (*defaults)[i].name);
        EXPECT_EQ((*shipped)[i].init, (*defaults)[i].init);
        EXPECT_EQ((*shipped)[i].reset, (*defaults)[i].reset);
    }
}

TEST(ModemTable, FileContents) {
    // Names of 41 and 40 characters stand on either side of the longest text a modem field may
    // hold.
    const std::string name41(41, 'n');
    const std::string name40(40, 'n');
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> notices;
        std::size_t modems; // 0: loading fails
    };
    // An unusable line is dropped and the rest kept; loading fails when the count is refused or no
    // valid line remains. With count 3, two good lines give the missing-entries notice, but a bad
    // line with a good one gives only the invalid-entry notice.
    const Case cases[] = {
        {"count 3, two lines", "3\nA|AT1|ATZ\nB|AT2|ATZ\n", {"There are entries missing from MODEM.DAT"}, 2},
        {"only line with a 41-character name", "1\n" + name41 + "|AT|ATZ\n",
         {"Invalid entry in MODEM.DAT. Ignored", "No valid entries in MODEM.DAT"}, 0},
        {"40-character name", "1\n" + name40 + "|AT|ATZ\n", {}, 1},
        {"41-character reset string", "1\nA|AT|" + std::string(41, 'R') + "\n", {"Invalid entry in MODEM.DAT. Ignored", "No valid entries in MODEM.DAT"}, 0},
        {"count 0", "0\nA|AT|ATZ\n", {"Invalid modem count in MODEM.DAT"}, 0},
        {"count 101", "101\nA|AT|ATZ\n", {"Invalid modem count in MODEM.DAT"}, 0},
        {"no count", "modems\nA|AT|ATZ\n", {"Invalid modem count in MODEM.DAT"}, 0},
        {"empty file", "", {"Invalid modem count in MODEM.DAT"}, 0},
        {"last line without line feed", "2\nA|AT1|ATZ\nB|AT2|ATZ", {}, 2},
        {"CR LF lines", "2\r\nA|AT1|ATZ\r\nB|AT2|ATZ\r\n", {}, 2},
        {"one bar only", "2\nA|AT1\nB|AT2|ATZ\n", {"Invalid entry in MODEM.DAT. Ignored"}, 1},
        {"invalid entry, then too few lines: no missing-entries message", "3\nA|AT1\nB|AT2|ATZ\n",
         {"Invalid entry in MODEM.DAT. Ignored"}, 1},
    };
    for (const Case& c : cases) {
        // A directory of its own for each case, so no file is left over from the case before.
        TempDir dir;
        dir.Write("MODEM.DAT", c.file);
        Notices notices;
        const auto table = LoadModemTable(dir.File("MODEM.DAT"), notices);
        EXPECT_EQ(Texts(notices), c.notices) << c.what;
        // A failed load and an empty table both count as 0 here.
        EXPECT_EQ(table ? table->size() : 0u, c.modems) << c.what;
    }
}

TEST(ModemTable, FieldsAreSplitAtTheBars) {
    TempDir dir;
    // The "&" signs belong to the init string; only the bars separate fields.
    dir.Write("MODEM.DAT", "1\nFast Modem|AT&F&C1|ATZ\n");
    Notices notices;
    const auto table = LoadModemTable(dir.File("MODEM.DAT"), notices);
    ASSERT_TRUE(table);
    EXPECT_EQ((*table)[0].name, "Fast Modem");
    EXPECT_EQ((*table)[0].init, "AT&F&C1");
    EXPECT_EQ((*table)[0].reset, "ATZ");
}

TEST(ComposeModemInit, SettingsAreReplacedAndAppended) {
    struct Case {
        std::string init, escape;
        int comma, wait;
        std::string expected;
    };
    // Existing S2, S7 and S8 settings are taken out and the record's values appended in the order
    // S2, S8, S7. "ATS2=43X4S8=5" with 3 and 60 becomes "ATX4", then "S8=3S7=60"; both S7 settings
    // of "ATS7=1S7=2" go before "S7=9" is added.
    const Case cases[] = {
        {"AT&F", "+", 2, 30, "AT&FS8=2S7=30"},
        {"AT&F", "#", 2, 30, "AT&FS2=35S8=2S7=30"},
        {"AT&FS7=45", "+", 2, 30, "AT&FS8=2S7=30"},
        {"ATS2=43X4S8=5", "+", 3, 60, "ATX4S8=3S7=60"},
        {"ATS12=50", "+", 2, 30, "ATS12=50S8=2S7=30"},  // S12 is not S2
        {"ATs7=45", "+", 0, 0, "ATs7=45"},               // case-sensitive; zero values add nothing
        {"ATS7=1S7=2", "+", 0, 9, "ATS7=9"},
    };
    for (const Case& c : cases) {
        // A fresh record per case, so no value carries over.
        SetupRecord r;
        r.szModemInit = c.init;
        r.szEscape = c.escape;
        r.nCommaSeconds = c.comma;
        r.nConnectWait = c.wait;
        std::string out;
        EXPECT_TRUE(ComposeModemInit(r, out)) << c.init;
        EXPECT_EQ(out, c.expected) << c.init;
    }
}

TEST(ComposeModemInit, ResultLongerThanTheFieldIsRefused) {
    SetupRecord r;
    r.szModemInit = "AT" + std::string(30, 'X');  // 32 characters
    // Adds "S2=35S8=2S7=30", 14 characters, to the 32 for a total of 46.
    r.szEscape = "#";
    r.nCommaSeconds = 2;
    r.nConnectWait = 30;
    // Filled beforehand to show that a refusal empties the output instead of leaving the old text
    // or a cut string.
    std::string out = "x";
    EXPECT_FALSE(ComposeModemInit(r, out));
    EXPECT_TRUE(out.empty());
    r.szEscape = "+";  // 32 + "S8=2S7=30" = 41 still too long
    EXPECT_FALSE(ComposeModemInit(r, out));
    // "S8=2S7=9" is 8 characters, so 32 + 8 gives the longest string allowed.
    r.nConnectWait = 9;  // 40 fits exactly
    EXPECT_TRUE(ComposeModemInit(r, out));
    EXPECT_EQ(out.size(), 40u);
}

TEST(ComposeDialPrefix, ModeCallWaitingAndUserPrefix) {
    struct Case {
        int mode, off;
        std::string code, prefix, expected;
    };
    // Mode 1 gives "ATDT" and mode 0 "ATDP". The code is added only when call waiting is to be
    // turned off, the user's prefix only when it is not empty, and each is followed by a comma.
    // The longest case is 4 + 10 + 1 + 4 + 1 = 20 characters.
    const Case cases[] = {
        {1, 1, "*70", "9", "ATDT*70,9,"}, {0, 1, "1170", "", "ATDP1170,"}, {1, 0, "*70", "", "ATDT"},
        {0, 0, "1170", "9", "ATDP9,"},    {1, 1, "1234567890", "1234", "ATDT1234567890,1234,"},
    };
    for (const Case& c : cases) {
        SetupRecord r;
        r.nDialMode = c.mode;
        r.fCallWaitingOff = c.off;
        r.szCallWaiting = c.code;
        r.szUserPrefix = c.prefix;
        EXPECT_EQ(ComposeDialPrefix(r), c.expected);
    }
}

} // namespace
} // namespace zlvo::setup
