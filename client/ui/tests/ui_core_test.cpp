// Tests of the windows' Qt-free helpers: letters and digits, extensions and line breaks, badge
// lines, file copies, pressed bitmaps and colour tables, the zoom steps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ui/dib_util.h"
#include "ui/text_util.h"
#include "ui/zoom_rules.h"
#include "zlv/atomic_file.h"

using namespace zlvo;

// --- Text and file helpers -----------------------------------------------------------------------

TEST(TextHelpers, LettersAndDigits) {
    // The empty string passes, since nothing in it breaks the rule. The byte 0xe9 is an accented
    // letter in Latin-1 and must fail: only unaccented letters count.
    const std::pair<const char*, bool> rows[] = {{"", true},       {"abc123", true}, {"ABCxyz09", true},
                                                 {"a b", false},   {"a-b", false},   {"\xe9t\xe9", false},
                                                 {"a.fce", false}, {"../", false}};
    for (const auto& [text, ok] : rows) EXPECT_EQ(IsLettersAndDigits(text), ok) << text;
}

TEST(TextHelpers, ExtensionsAndLineBreaks) {
    EXPECT_TRUE(HasExtension("show.vur", "VUR"));
    EXPECT_TRUE(HasExtension("SHOW.Ptv", "PTV"));
    EXPECT_FALSE(HasExtension("show.wav", "VUR"));
    // The name is shorter than the extension, so the comparison must not reach back before its
    // start.
    EXPECT_FALSE(HasExtension("ur", "VUR"));
    // Just the pair CR LF becomes "~~"; the lone line feed after "b" stays as it is.
    EXPECT_EQ(LineBreaksToTildes("a\r\nb\nc\r\n"), "a~~b\nc~~");
    // Tildes pair up from the left: the single one after "b" stays, and of the last three the
    // first two make a line break and the third is left over.
    EXPECT_EQ(TildesToLineBreaks("a~~b~c~~~"), "a\r\nb~c\r\n~");
    // A code runs from its tilde through the next white space: "~b1 ", "~~ " and "~x" with its
    // line feed go, as does the tilde at the end. The two expected literals join to "bold
    // textend".
    EXPECT_EQ(StripTildeCodes("~b1 bold ~~ text~x\nend~"), "bold text" "end");
}

TEST(TextHelpers, BadgeLines) {
    struct Row {
        const char* line;
        const char* head;
        bool badge;
        const char* badgeText;
        const char* rest;
    };
    // In the third row the two characters after the first "~" are dropped, and so is the last one
    // before the second "~", which turns "xyNEW!" into "NEW"; the rest loses its final full stop.
    // The fourth row has an empty head, and its rest also loses the code "~b1 ".
    const Row rows[] = {
        {"Plain line", "Plain line", false, "", ""},
        {"Head~xyonly", "Head", false, "", ""},        // one "~": no badge and no rest
        {"Head~xyNEW!~Rest of it.", "Head", true, "NEW", "Rest of it"},
        {"~abHOT ~~b1 Bold part!", "", true, "HOT", "Bold part"},
    };
    for (const Row& row : rows) {
        const BadgeLine line = SplitBadgeLine(row.line);
        EXPECT_EQ(line.head, row.head) << row.line;
        EXPECT_EQ(line.hasBadge, row.badge) << row.line;
        EXPECT_EQ(line.badge, row.badgeText) << row.line;
        EXPECT_EQ(line.rest, row.rest) << row.line;
    }
}

TEST(FileCopies, CopyFileBlocks) {
    char name[] = "/tmp/zlvo-ui-XXXXXX";
    // mkdtemp writes the real name over the X's, so the name has to be a writable array and not a
    // string literal.
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string dir = name;
    std::string big(70000, 'q');
    // A different last byte makes a lost or repeated tail show up in the comparison.
    big[69999] = 'z';
    ASSERT_TRUE(zlv::WriteFileAtomic(dir + "/source.bin", big));
    EXPECT_EQ(CopyFileBlocks(dir + "/source.bin", dir + "/target.bin"), 0);
    std::string copied;
    zlv::ReadWholeFile(dir + "/target.bin", copied);
    EXPECT_EQ(copied, big);
    // The result tells which side failed: 1 when the source cannot be opened, 2 when the target
    // cannot be created.
    EXPECT_EQ(CopyFileBlocks(dir + "/missing.bin", dir + "/t2.bin"), 1);
    EXPECT_EQ(CopyFileBlocks(dir + "/source.bin", dir + "/no/such/dir/t.bin"), 2);
    std::filesystem::remove_all(dir);
}

// --- Bitmaps -------------------------------------------------------------------------------------

TEST(BitmapHelpers, PressedBitmap) {
    // The pressed picture is not always the next number: 1292 goes to 1329. An id without a
    // pressed form, or one that is already pressed such as 1206, comes back unchanged.
    const std::pair<int, int> rows[] = {{1205, 1206}, {1207, 1208}, {1223, 1224}, {1206, 1206}, {1225, 1225},
                                        {1292, 1329}, {1449, 1450}, {1472, 1473}, {1478, 1479}, {1485, 1486},
                                        {1516, 1516}, {1203, 1203}};
    for (const auto& [id, pressed] : rows) EXPECT_EQ(PressedBitmap(id), pressed) << id;
}

TEST(BitmapHelpers, ColourTable) {
    // A 40-byte header, 4 bits per pixel, 2 colours used.
    std::vector<std::uint8_t> dib(40 + 8, 0);
    // The header fields are little-endian and the rest is zero, so setting the low byte is enough:
    // size at 0, bits per pixel at 14, colours used at 32.
    dib[0] = 40;
    dib[14] = 4;
    dib[32] = 2;
    const std::uint8_t table[] = {0x10, 0x20, 0x30, 0, 0xff, 0x00, 0x80, 0};
    std::copy(std::begin(table), std::end(table), dib.begin() + 40);
    // Entries are stored blue, green, red, reserved, so the bytes 10 20 30 00 read as 0x302010,
    // with red in the high byte.
    EXPECT_EQ(DibColourTable(dib.data(), dib.size()), (std::vector<std::uint32_t>{0x302010, 0x8000ff}));
    // biClrUsed 0 at 1 bit: two entries; the table does not fit → empty.
    dib[14] = 1;
    dib[32] = 0;
    // Two entries of 4 bytes fill the 8 bytes after the header exactly.
    EXPECT_EQ(DibColourTable(dib.data(), dib.size()).size(), 2u);
    dib[14] = 8;
    // 8 bits mean 256 entries, or 1024 bytes, and just 8 follow the header.
    EXPECT_TRUE(DibColourTable(dib.data(), dib.size()).empty());
    dib[14] = 24;
    EXPECT_TRUE(DibColourTable(dib.data(), dib.size()).empty()); // no palette above 8 bits
    // The old 12-byte header: 3-byte entries.
    std::vector<std::uint8_t> old(12 + 6, 0);
    old[0] = 12;
    old[10] = 1;
    old[12] = 1; old[13] = 2; old[14] = 3;
    // One bit again means two entries, here 6 bytes; the second was left zero and gives 0.
    EXPECT_EQ(DibColourTable(old.data(), old.size()), (std::vector<std::uint32_t>{0x030201, 0}));
}

// --- Zoom --------------------------------------------------------------------------------------

TEST(Zoom, FitFollowsTheScreen) {
    // Both sides have to fit: 3840 x 1080 stays at 100 because of its height, though 3840 x 2160
    // gives 200. Above 5120 x 2880 the result stays at 300, the largest step.
    const struct {
        int width, height, percent;
    } rows[] = {{800, 600, 100},   {1366, 768, 100},  {1920, 1080, 100}, {2560, 1440, 150},
                {3840, 2160, 200}, {5120, 2880, 300}, {7680, 4320, 300}, {3840, 1080, 100}};
    for (const auto& r : rows)
        EXPECT_EQ(zlvo::zoom::FitPercent(r.width, r.height), r.percent) << r.width << "x" << r.height;
}

TEST(Zoom, SettingsAndSteps) {
    using namespace zlvo::zoom;
    // Spaces around the number and a percent sign are accepted, but the number must be one of the
    // steps: 125 is not rounded to a neighbour and falls back to Fit, like empty or unreadable
    // text.
    const struct {
        const char* text;
        int parsed;
    } settings[] = {{"100", 100}, {"150", 150}, {" 200 ", 200}, {"300%", 300}, {"Fit", kFit},
                    {"fit", kFit}, {"", kFit},   {"125", kFit},  {"2", kFit},   {"abc", kFit}};
    for (const auto& s : settings) EXPECT_EQ(ParseSetting(s.text), s.parsed) << '"' << s.text << '"';
    // What SettingText writes must read back as the same value, Fit included, or a saved zoom
    // would change at the next start.
    for (int percent : {100, 150, 200, 300, kFit}) EXPECT_EQ(ParseSetting(SettingText(percent)), percent);
    // At either end the step stays where it is: 300 has no larger one and 100 no smaller one.
    const struct {
        int from, up, down;
    } steps[] = {{100, 150, 100}, {150, 200, 100}, {200, 300, 150}, {300, 300, 200}};
    for (const auto& s : steps) {
        EXPECT_EQ(StepUp(s.from), s.up) << s.from;
        EXPECT_EQ(StepDown(s.from), s.down) << s.from;
    }
}
