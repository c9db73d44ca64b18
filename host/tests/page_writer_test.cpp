// Page writers: the exact sequences the client's parser keys on, and cleaning of outside text.
#include <gtest/gtest.h>

#include "zlvhost/page_writer.h"

namespace zlvhost {
namespace {

using namespace std::string_literals;

// The tests run the page writers on small inputs and compare the resulting bytes, either whole or
// by the sequences that must appear, appear a set number of times or be absent. Count serves the
// second kind; it moves on one byte after each match, so overlapping matches count too. Cursor
// moves ("\x1f" and two characters), attributes and line ends are counted because a stray one
// would change how the client splits a page. The last tests cover the cleaning and wrapping of
// text.
std::size_t Count(const std::string& hay, const std::string& needle) {
    std::size_t n = 0;
    for (auto p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
    return n;
}

// A code is written with two digits, so 5 becomes "05". Without a code, text ending in digits gets
// a full stop, so that the 12 of "text 12" can't pass for one. Literals such as "\x07" "abc" are
// split because the hex escape would otherwise take in the letters a to f.
TEST(PageWriter, CommandsCarryTheirCodeAndEndWithLineFeed) {
    struct Row {
        std::string text;
        int code;
        std::string bytes;
    };
    const Row rows[] = {
        {"abc", 5, "\x1f@A\x18\x07" "abc 05\n"},
        {"Screen name already online", 38, "\x1f@A\x18\x07Screen name already online 38\n"},
        {"bad\x1b\x0e\x7fthings~", 5, "\x1f@A\x18\x07" "badthings 05\n"},
        {"text 12", pages::kNoCode, "\x1f@A\x18\x07text 12.\n"},
        {"PLEASE SEND", pages::kNoCode, "\x1f@A\x18\x07PLEASE SEND \n"},
    };
    for (const auto& r : rows) EXPECT_EQ(pages::CommandBytes(r.text, r.code), r.bytes) << r.text;
    // Five bytes of prefix, at most 50 of text and code together, and the line feed.
    EXPECT_LE(pages::CommandBytes(std::string(200, 'x'), 5).size(), 5u + 50u + 1u);
}

// The two forms differ only in the space after "\x18". An ordinary message has it, so even one
// starting with "No" can't look like the no-match answer.
TEST(PageWriter, StatusRowMessagesNeverReadAsNoMatchUnlessMeantTo) {
    vtx::PageWriter a;
    pages::WriteStatusRow(a, "Next page");
    EXPECT_EQ(a.Bytes(), "\x1f@A\x18 Next page\n");
    vtx::PageWriter b;
    pages::WriteNoMatch(b, "No listings match");
    EXPECT_EQ(b.Bytes(), "\x1f@A\x18No listings match\n");
}

// The number after FRAMES is the count of frames. Every field ends with "|", the last one
// included, so an empty field still keeps its place.
TEST(PageWriter, FramesRecordMatchesTheItemLayout) {
    pages::FramesMenu m;
    m.heading = "heading";
    m.title = "title";
    m.value = 7;
    m.main = {0, 1, "Main", "Main entry", "main"};
    m.frames = {{"Cover", {{0, 12, "News", "Today's news", "news"}}}};
    EXPECT_EQ(pages::FramesRecordText(m),
              "heading|FRAMES|1|title|7|SUBMENUS|0|0|1|Main|Main entry|main|FRAME|1|Cover|0|12|News|Today's news|news|");
}

// Each "|" or "~" inside a field becomes one space, so "b~~c" keeps two; a raw "|" would shift all
// the fields after it. Descriptions are cut to 255 characters and commands to 15.
TEST(PageWriter, FramesRecordCleansAndCutsFields) {
    pages::FramesMenu m;
    m.frames = {{"Cov|er", {{0, 1, "a|b~~c", std::string(300, 'd'), "averyveryverylongcommand"}}}};
    // This adds two empty frames, and the count in the record must be 2, the number written,
    // rather than 3.
    m.frames.resize(3); // only two frames fit
    const std::string t = pages::FramesRecordText(m);
    EXPECT_NE(t.find("|FRAMES|2|"), std::string::npos);
    EXPECT_NE(t.find("|Cov er|"), std::string::npos);
    EXPECT_NE(t.find("|a b  c|"), std::string::npos);
    EXPECT_NE(t.find("|" + std::string(255, 'd') + "|"), std::string::npos);
    EXPECT_NE(t.find("|averyveryverylo|"), std::string::npos);
}

// The row letter counts up from "@", so "J" is row 10. The record runs from there to the next
// "\x1f", so there must be only one such start and no cursor move inside the record.
TEST(PageWriter, FramesPageStartsTheRecordAtRowTenAndEndsItAtACursorMove) {
    vtx::PageWriter w;
    pages::WriteFramesPage(w, {}, false, "Password: ");
    const std::string& b = w.Bytes();
    const auto marker = b.find("\x0e?\x0e#");
    const auto start = b.find("\x1fJA");
    ASSERT_NE(marker, std::string::npos);
    ASSERT_NE(start, std::string::npos);
    EXPECT_LT(marker, start);
    EXPECT_EQ(Count(b, "\x1fJA"), 1u);
    const auto end = b.find('\x1f', start + 3);
    EXPECT_EQ(b.substr(start + 3, end - start - 3), pages::FramesRecordText({}));
    vtx::PageWriter n;
    pages::WriteFramesPage(n, {}, true, "");
    EXPECT_NE(n.Bytes().find("\x0e/\x0e'"), std::string::npos);
}

TEST(PageWriter, RecordPagesHoldFourteenLinesAndTheEndMark) {
    struct Row {
        std::size_t lines;
        int pages;
    };
    // The page count is lines / 14 + 1. With 14 lines the first page is full and the end mark
    // needs a second page of its own; 30 lines give 14, 14 and 2.
    for (const Row r : {Row{0, 1}, Row{5, 1}, Row{14, 2}, Row{15, 2}, Row{28, 3}, Row{30, 3}}) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < r.lines; ++i) lines.push_back("line " + std::to_string(i));
        ASSERT_EQ(pages::RecordPageCount(lines.size()), r.pages) << r.lines;
        std::size_t crs = 0;
        for (int p = 0; p < r.pages; ++p) {
            vtx::PageWriter w;
            pages::WriteRecordPage(w, "Title", lines, p);
            const std::string& b = w.Bytes();
            crs += Count(b, "\r");
            EXPECT_EQ(Count(b, "\x1f"), 0u) << "no cursor move on a text page";
            // The first page counts one white attribute, the later ones two.
            EXPECT_EQ(Count(b, "\x1bG"), p == 0 ? 1u : 2u);
            EXPECT_LE(Count(b, "\r"), 14u);
            EXPECT_EQ(Count(b, "END_RECORD#"), p == r.pages - 1 ? 1u : 0u);
            if (p < r.pages - 1) {
                EXPECT_EQ(Count(b, "\r"), 14u);
            }
        }
        // Each line ends in one "\r", so the sum over the pages shows that no line was lost or
        // written twice.
        EXPECT_EQ(crs, r.lines);
    }
}

// The search for the attribute begins at the marker, so cursor moves before it don't count. There
// is no "\r" because that would read as a record line.
TEST(PageWriter, RecordStartHasOneCursorMoveAfterItsAttribute) {
    vtx::PageWriter w;
    pages::WriteRecordStart(w, "Horoscopes - Leo");
    const std::string& b = w.Bytes();
    const auto marker = b.find("\x0e_\x0e?");
    ASSERT_NE(marker, std::string::npos);
    const auto attr = b.find("\x1bG", marker);
    ASSERT_NE(attr, std::string::npos);
    EXPECT_EQ(Count(b.substr(attr), "\x1f"), 1u);
    EXPECT_EQ(Count(b, "\r"), 0u);
}

// The total is 20 while the page holds 8 entries, so the count line must come from the total.
// Entries begin in column A from row F on, and their "~K" and "~L" marks must survive, unlike in a
// cleaned field.
TEST(PageWriter, HitListPageLayout) {
    pages::HitListPage p;
    p.kind = pages::HitListKind::Listings;
    p.title = "Listings - New York";
    p.description = "two shows";
    p.total = 20;
    p.page = 0;
    for (int i = 0; i < 8; ++i) p.entries.push_back({"P000" + std::to_string(i), "THU DEC 24  8:00 PM~K HBO ~L Show"});
    vtx::PageWriter w;
    pages::WriteHitListPage(w, p);
    const std::string& b = w.Bytes();
    EXPECT_EQ(b.find("\x0c\x0e~\x0e/\x0f\x0e?\x0e_Listings - New York\x1f"), 0u);
    EXPECT_NE(b.find("\x1f" "EAtwo shows\x1f"), std::string::npos);
    EXPECT_EQ(Count(b, "A\x1bG"), 8u);
    EXPECT_NE(b.find("\x1f" "FA\x1bGP0000   THU DEC 24  8:00 PM~K HBO ~L Show\x1f"), std::string::npos);
    // The rule repeated once, right before the count line.
    EXPECT_NE(b.find("-\x12" "A\x1fUK\x1bG20\x1f"), std::string::npos);
    EXPECT_EQ(Count(b, "UK\x1bG"), 1u);
    EXPECT_EQ(b.find("\x12g"), std::string::npos);
}

// Fields 0 to 4 sit on rows H to L, all in column N. The s suffix makes the literal a std::string;
// without it, adding a char would move a pointer.
TEST(PageWriter, FieldPromptIsTheFormFillersCue) {
    for (int i = 0; i < 5; ++i) {
        vtx::PageWriter w;
        pages::WriteFieldPrompt(w, i);
        EXPECT_EQ(w.Bytes(), "\x1bS\x1f"s + static_cast<char>('H' + i) + "N\x11");
    }
}

// Only the control byte goes, and printable characters after it stay, so "\x1f@A" leaves "@A".
// Accented letters and curly quotes become plain ones, while encoded control characters and broken
// UTF-8 vanish. CleanField also turns "|" and "~" into spaces.
TEST(PageWriter, CleanTextDropsControlsAndKeepsLetters) {
    EXPECT_EQ(vtx::CleanText("a\x0e_\x0e_b\x1b" "c\x7f\x1f@A\x18\x07" "d"), "a__bc@Ad");
    EXPECT_EQ(vtx::CleanText("Caf\xc3\xa9 \xe2\x80\x9cquoted\xe2\x80\x9d"), "Cafe \"quoted\"");
    EXPECT_EQ(vtx::CleanText("\xc2\x85\xc2\x9b\xff\xc3"), "");
    EXPECT_EQ(vtx::CleanField("a|b~c"), "a b c");
}

// With a width of 10, "one two three" breaks before "three" because the line would reach 13. The
// empty paragraph stays as an empty line, and 45 letters without a space give four full lines and
// one of 5.
TEST(PageWriter, WrapTextKeepsParagraphsAndSplitsLongWords) {
    const auto lines = pages::WrapText("one two three\n\n" + std::string(45, 'x'), 10);
    const std::vector<std::string> want = {"one two", "three", "", "xxxxxxxxxx", "xxxxxxxxxx", "xxxxxxxxxx", "xxxxxxxxxx", "xxxxx"};
    EXPECT_EQ(lines, want);
}

} // namespace
} // namespace zlvhost
