// Table tests of the tilde markup engine: markup text in, the log of runs and shapes drawn out.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "viewer/markup.h"

namespace zlvo::viewer {
namespace {

// Fixed metrics: body characters are |height| / 2 wide, fixed-pitch ones 8 at height 14 (in
// proportion at other heights), and every font is |height| * 8 / 7 high (16 for the screen body).
// The log has one line per drawn run or shape, with the style where it is not the base (weight
// 400, upright, no underline, black, transparent).
class FakeSurface final : public MarkupSurface {
public:
    // Remembered so that measuring and logging both use the font selected at that moment; a run
    // drawn before its font is selected shows up in the log.
    void SelectFont(const MarkupFont& font) override { m_font = font; }
    TextSize MeasureText(std::string_view text) override {
        // The sign is dropped, so character and cell heights measure alike here. Integer division
        // sets the numbers the tests expect: body type at -14 is 7 wide and 16 high, at -20 it is
        // 10 by 22, at -42 it is 21 by 48 and at -60 it is 30 by 68.
        const int h = m_font.nHeight < 0 ? -m_font.nHeight : m_font.nHeight;
        const int w = m_font.face == FontFace::Body ? h / 2 : h * 8 / 14;
        return TextSize{static_cast<int>(text.size()) * w, h * 8 / 7};
    }
    void DrawText(int x, int y, std::string_view text, const TextStyle& style) override {
        // The quotes make leading and trailing spaces visible, which matters because many rows
        // check which side of a code keeps its space.
        std::string line = Pos(x, y) + " \"" + std::string(text) + "\"";
        if (m_font.face == FontFace::Fixed) line += " fixed";
        if (m_font.face == FontFace::SystemFixed) line += " sysfixed";
        // Only body type away from -14 shows its height, so screen rows stay short while paper
        // runs carry "h-42" or "h-60".
        if (m_font.face == FontFace::Body && m_font.nHeight != -14) line += " h" + std::to_string(m_font.nHeight);
        if (m_font.nWeight != 400) line += " w" + std::to_string(m_font.nWeight);
        if (m_font.bItalic) line += " i";
        if (m_font.bUnderline) line += " u";
        // Black text is left out of the log, so a run without a colour in an expected row asserts
        // black.
        if (!(style.colour == Rgb{})) line += " " + Hex(style.colour);
        if (style.bOpaque) line += " on " + Hex(style.background);
        log.push_back(line);
    }
    void FillRect(int l, int t, int r, int b, Rgb c) override {
        log.push_back("fill " + Pos(l, t) + "-" + Pos(r, b) + " " + Hex(c));
    }
    void RoundRect(int l, int t, int r, int b, int ew, int eh, Rgb fill) override {
        log.push_back("box " + Pos(l, t) + "-" + Pos(r, b) + " corner " + Pos(ew, eh) + " " + Hex(fill));
    }
    void SetCaption(std::string_view title) override { log.push_back("caption \"" + std::string(title) + "\""); }
    // Logged among the runs, so a test can check between which two runs the page ended.
    void NewPage() override { log.push_back("page"); }
    // Kept in drawing order; a fill that must lie under its text has to come before it.
    std::vector<std::string> log;

private:
    static std::string Pos(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    static std::string Hex(Rgb c) {
        // Room for "#", six hex digits and the closing null.
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
        return buf;
    }
    MarkupFont m_font;
};

// A record with every paper measure: big type, indent, tab column, bullet box, line spacing.
const char* const kPaperRecord = "~C Big~D ~~ ~U in ~~ ~T (01) t ~~ ~K AB ~L zz";

struct Row {
    const char* name;
    const char* text;
    int width; // of the rectangle; the text area is 10 units in from each side
    std::vector<std::string> log;
    // Rows that leave this at -1 check the log alone; 0 is a real expectation, that no line was
    // broken.
    int lines = -1; // the counted line breaks, when the row checks them
};

// GoogleTest finds this overload by the argument's type and prints the row's name when a case
// fails, instead of the bytes of the struct.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class ScreenMarkup : public ::testing::TestWithParam<Row> {};

// Positions in the rows follow from the fake metrics. In "~A Bold~B plain" the word takes 4 * 7 =
// 28 units, so the next run starts at 38. In the long-form row " big " takes 5 * 10 = 50 units,
// which moves the following run from 80 to 130.
TEST_P(ScreenMarkup, DrawsTheRuns) {
    const Row& row = GetParam();
    FakeSurface surface;
    // The height of 1000 keeps the bottom edge out of play, so the width alone decides where these
    // rows break. The two flags select screen measures and counting of line breaks.
    const RenderResult result =
        RenderMarkup(surface, row.text, Rect{0, 0, row.width, 1000}, false, true, ScreenBaseFont());
    // The whole log is compared, so an extra run, a missing one or a changed order fails the row
    // as well as a wrong position.
    EXPECT_EQ(surface.log, row.log);
    if (row.lines >= 0) {
        EXPECT_EQ(result.nLineCount, row.lines);
    }
}

// Body text: 7 units a character, 16 a line, starting at (10, 10).
INSTANTIATE_TEST_SUITE_P(
    Rows, ScreenMarkup,
    ::testing::Values(
        Row{"PlainText", "Hello world", 300, {"10,10 \"Hello world\""}, 0},
        Row{"BoldWordThenPlainWord", "~A Bold~B plain", 300, {"10,10 \"Bold\" w900", "38,10 \" plain\""}},
        Row{"LongFormsOfStyleCodes", "~SBOLD a ~EBOLD ~SITAL it ~EITAL ~SUNDL un ~EUNDL ~SBIG big ~EBIG end", 600,
            {"10,10 \"a \" w900", "24,10 \" it \" i", "52,10 \" un \" u", "80,10 \" big \" h-20", "130,10 \" end\""}},
        Row{"ShortFormsOfStyleCodes", "~G x ~H ~E y ~F ~C z ~D", 300,
            {"10,10 \"x \" i", "24,10 \" y \" u", "45,10 \" z \" h-20"}},
        Row{"CodeAtLineStartSwallowsItsSpaceMidLineKeepsIt", "~~ one~A two", 300,
            {"10,26 \"one\"", "31,26 \" two\" w900"}, 1},
        // 60 units of line: "aaa bbb " fits; "ccc" no longer does and starts the next line;
        // "ddd eee" is split before "eee".
        Row{"ParagraphWrapsAtWords", "aaa bbb ccc ddd eee", 80,
            {"10,10 \"aaa bbb \"", "10,26 \"ccc \"", "38,26 \"ddd \"", "10,42 \"eee\""}, 2},
        Row{"TwoWordRunSplitsItsLastWord", "aaaa bbbbbb", 80, {"10,10 \"aaaa \"", "10,26 \"bbbbbb\""}, 1},
        Row{"WordWiderThanTheLineStandsAlone", "ab cdefghijklmnop qr", 80,
            {"10,10 \"ab \"", "10,42 \"cdefghijklmnop \"", "10,58 \"qr\""}, 3},
        Row{"OneCharacterRunIsNotDrawn", "~A x~B ~A y~B", 300, {}},
        Row{"LoneSpaceBetweenCodesIsNotDrawn", "ab ~A ~B cd", 300, {"10,10 \"ab \"", "31,10 \" cd\""}},
        Row{"LineBreakUsesTheLastMeasuredHeight", "~C big ~~ ~D small", 300, {"10,10 \"big \" h-20", "10,32 \"small\""}},
        Row{"ThreeTildesAreALineBreak", "ab~~~ cd", 300, {"10,10 \"ab\"", "10,26 \"cd\""}, 1},
        Row{"CodeAtTheEndWithoutSpaceIsNotRecognised", "~A bold ~EBOLD", 300, {"10,10 \"bold \" w900"}},
        Row{"UnknownCodesAreSkipped", "~J one ~Q two", 300, {"10,10 \"one \"", "38,10 \" two\""}},
        Row{"ColourThenSameColourGivesBlack", "~M (255,0,0) red ~M (255,0,0) black ~N back", 400,
            {"10,10 \"red \" #ff0000", "38,10 \" black \"", "87,10 \" back\" #ff0000"}},
        Row{"ColourMissingNumbersAreZero", "~SCOLOR (0,128) green~ECOLOR plain", 400,
            {"10,10 \"green\" #008000", "45,10 \" plain\""}},
        Row{"ColourWithoutClosingParenthesisHasNoEffect", "~M (1,2,3 text", 400, {"10,10 \"(1,2,3 text\""}},
        Row{"EndColourWithNothingSavedIsBlack", "~M (0,0,255) a ~N b ~N c", 400,
            {"10,10 \"a \" #0000ff", "24,10 \" b \"", "45,10 \" c\""}},
        Row{"EndColourRestoresWhatTheTimeBoxSaved", "~M (255,0,0) r ~STIME 8 ~J ~N after", 300,
            {"10,10 \"r \" #ff0000", "fill 24,10-51,26 #000000", "24,10 \" 8 \" w900 #00ff00",
             "45,10 \" after\" #ff0000"}},
        Row{"ReverseVideo", "~SREV on~EREV off", 300,
            {"10,10 \"on\" #c0c0c0 on #000000", "24,10 \" off\""}},
        Row{"CaptionTakesTheTextUpToTheNextCode", "~~ ~I  My Guide  ~J rest", 300,
            {"caption \"  My Guide  \"", "10,26 \"rest\""}},
        Row{"CaptionLongFormAtTheEnd", "x ~SCAPTION Title", 300, {"10,10 \"x \"", "caption \" Title\""}},
        Row{"TimeBox", "~STIME 8:00 ~J Show", 300,
            {"fill 10,10-58,26 #000000", "10,10 \" 8:00 \" w900 #00ff00", "52,10 \"Show\""}},
        Row{"Bullet", " ~K CNN ~L Cable News", 300,
            {"box 10,10-49,26 corner 11,16 #ff0000", "17,10 \"CNN\" sysfixed #ffffff", "56,10 \"Cable News\""}},
        Row{"OneLetterBulletLabelIsDrawn", "~SBLT A ~L x", 300,
            {"box 10,10-49,26 corner 11,16 #ff0000", "25,10 \"A\" sysfixed #ffffff"}},
        Row{"BulletThatWouldCrossTheEdgeStartsALine", "abcdefgh ~K X ~L", 100,
            {"10,10 \"abcdefgh \"", "box 10,26-49,42 corner 11,16 #ff0000", "25,26 \"X\" sysfixed #ffffff"}, 1},
        Row{"Indent", "~U indented", 300, {"96,10 \" indented\""}},
        Row{"TabColumnFromTheFourthCharacter", "~T (05) col ~T ((9) b", 400, {"110,10 \" col \"", "190,10 \" b\""}},
        Row{"TabWithoutParenthesisIsColumnOneAndText", "~T abcdefg", 300, {"30,10 \" abcdefg\""}},
        Row{"FixedBlockKeepsItsLinesAndIsNeverSplit", "~Z one two three ~~ next line ~Y after", 60,
            {"10,10 \"one two three \" fixed", "10,26 \"next line \" fixed", "10,42 \"after\""}, 2},
        Row{"StyleCodeInAFixedBlockUsesTheBodyFace", "~Z mono ~A bold ~Y ~B x", 300,
            {"10,10 \"mono \" fixed", "50,10 \" bold \" w900", "92,10 \" x\""}},
        Row{"EndOfFixedBlockWithoutStartChangesNothing", "~Y text", 300, {"10,10 \"text\""}}));

// The same five lines are rendered twice into a rectangle too short for them, and the counting
// flag is the one argument that differs.
TEST(ScreenMarkupStop, DrawingStopsBelowTheBottomUnlessCounting) {
    const char* text = "a1 ~~ a2 ~~ a3 ~~ a4 ~~ a5";
    FakeSurface drawn;
    // The text area ends at 68 - 10 = 58. Lines start at 10, 26 and 42; the fourth would start at
    // 58, where drawing stops.
    const RenderResult partial = RenderMarkup(drawn, text, Rect{0, 0, 300, 68}, false, false, ScreenBaseFont());
    EXPECT_EQ(drawn.log, (std::vector<std::string>{"10,10 \"a1 \"", "10,26 \"a2 \"", "10,42 \"a3 \""}));
    // The end position is the top of the first line that was not drawn, not the bottom of the
    // rectangle.
    EXPECT_EQ(partial.nEndY, 58);
    FakeSurface counted;
    // Counting must go through the whole record, so all four breaks are found although the last
    // two lines lie below the bottom.
    EXPECT_EQ(RenderMarkup(counted, text, Rect{0, 0, 300, 68}, false, true, ScreenBaseFont()).nLineCount, 4);
    // The runs past the bottom still reach the surface while counting.
    EXPECT_EQ(counted.log.size(), 5u);
}

TEST(PaperMarkup, PaperSizesAndPageBreaks) {
    // Paper: big type -60, indent 258, tab 100 a column, bullet label in the paper font on grey,
    // and line breaks 4 units deeper with a new page, begun at the top edge, when less than a
    // line is left.
    FakeSurface paper;
    // Text starts at the top edge, 0, but 10 in from the left. The line height is 48, so a break
    // moves 48 + 4 = 52 down. The usable bottom is 140 - 10 = 130: the line at 52 fits, but the
    // next at 104 would end at 152, so it goes to a new page. The indent puts a run at 10 + 258 =
    // 268 and tab column 1 puts one at 10 + 100 = 110.
    RenderMarkup(paper, kPaperRecord, Rect{0, 0, 2000, 140}, true, true, PrinterBaseFont());
    EXPECT_EQ(paper.log, (std::vector<std::string>{
                             "10,0 \"Big\" h-60",
                             "268,52 \" in \" h-42",
                             "page",
                             "110,0 \" t \" h-42",
                             "box 10,52-135,104 corner 54,34 #c0c0c0",
                             "46,52 \"AB\" fixed w700",
                             "156,52 \"zz\" h-42",
                         }));
}

TEST(PaperMarkup, TallerTypeNearTheBottomStartsANewPage) {
    // The line break left room for a 48-unit line at y 52; the big type (68) would cross the
    // bottom (115).
    FakeSurface paper;
    // At y 52 the body line ends at 100 and passes the check made by the line break. The big run
    // would end at 52 + 68 = 120, past 115, so the page has to end when that run is placed, after
    // the break was already accepted.
    RenderMarkup(paper, "one ~~ ~C big~D", Rect{0, 0, 2000, 125}, true, true, PrinterBaseFont());
    EXPECT_EQ(paper.log, (std::vector<std::string>{"10,0 \"one \" h-42", "page", "10,0 \"big\" h-60"}));
}

TEST(PaperMarkup, PaperMeasuresScaleWithTheResolution) {
    // The same record on a page of twice the resolution: every position and size doubles (give or
    // take the rounding of a halved width), and the pages break at the same places.
    const auto numbers = [](const std::string& line) {
        // Collects the numbers of a log line in order, so two lines can be compared measure by
        // measure whatever text stands between them.
        std::vector<int> out;
        for (std::size_t i = 0; i < line.size();) {
            // Skips to the next space, so "w700" and "#c0c0c0" give no numbers; they must stay the
            // same at both resolutions, not double. The paper record has no "w" in its text, which
            // would be skipped in the same way.
            if (line[i] == 'w' || line[i] == '#') { // a weight or a colour: not a measure
                while (i < line.size() && line[i] != ' ') ++i;
            } else if (line[i] == '-' || (line[i] >= '0' && line[i] <= '9')) {
                std::size_t used = 0;
                // stoi reports how many characters it used, and the scan goes on right behind the
                // number.
                out.push_back(std::stoi(line.substr(i), &used));
                i += used;
            } else {
                ++i;
            }
        }
        return out;
    };
    FakeSurface at300, at600;
    RenderMarkup(at300, kPaperRecord, Rect{0, 0, 2000, 140}, true, true, PrinterBaseFont(), 300);
    MarkupFont base600 = PrinterBaseFont();
    // Twice the -42 of the base font. The caller scales the base font and the rectangle, while the
    // resolution argument scales the measures the renderer adds itself, such as the indent, the
    // tab columns and the big type.
    base600.nHeight = -84;
    RenderMarkup(at600, kPaperRecord, Rect{0, 0, 4000, 280}, true, true, base600, 600);
    // Stops the test on a difference, because the loop reads both logs by the same index. A page
    // break at one resolution alone would already show up here.
    ASSERT_EQ(at600.log.size(), at300.log.size());
    for (std::size_t k = 0; k < at300.log.size(); ++k) {
        const std::vector<int> low = numbers(at300.log[k]), high = numbers(at600.log[k]);
        // Also has to stop the test, since the inner loop indexes both lists by the size of the
        // first.
        ASSERT_EQ(high.size(), low.size()) << at600.log[k];
        for (std::size_t i = 0; i < low.size(); ++i)
            EXPECT_LE(std::abs(high[i] - 2 * low[i]), 1) << at300.log[k] << " | " << at600.log[k];
    }
}

TEST(PaperMarkup, SurfaceStopsTheRenderBetweenLines) {
    // A cancelled print job: after the surface says stop, nothing more is drawn.
    class Stopping final : public MarkupSurface {
    public:
        void SelectFont(const MarkupFont&) override {}
        TextSize MeasureText(std::string_view text) override { return {static_cast<int>(text.size()) * 10, 20}; }
        void DrawText(int, int, std::string_view text, const TextStyle&) override { drawn.emplace_back(text); }
        // Shapes leave a word in the same list as the text, so a box drawn after the stop would be
        // caught too.
        void FillRect(int, int, int, int, Rgb) override { drawn.emplace_back("fill"); }
        void RoundRect(int, int, int, int, int, int, Rgb) override { drawn.emplace_back("box"); }
        void SetCaption(std::string_view) override {}
        // Answers yes to the first question and no to the second, which lets exactly one more line
        // through after the first break.
        bool KeepGoing() override { return ++asked < 2; }
        std::vector<std::string> drawn;
        int asked = 0;
    } surface;
    // Behind the second break the record still holds plain text, a time box and a bullet, so each
    // kind of drawing call gets the chance to break the rule.
    RenderMarkup(surface, "one ~~ two ~~ three ~STIME 8 ~J ~K AB ~L four", Rect{0, 0, 2000, 2000}, true, true,
                 PrinterBaseFont());
    EXPECT_EQ(surface.drawn, (std::vector<std::string>{"one ", "two "}));
    // The count shows that a refusal is final: the renderer does not ask again for the rest of the
    // record.
    EXPECT_EQ(surface.asked, 2);
}

// One row type serves the three text functions below: markup in, expected text out.
struct TextRow {
    const char* name;
    const char* in;
    const char* out;
};
// A second overload is needed because the one for Row does not accept this type.
void PrintTo(const TextRow& row, std::ostream* os) { *os << row.name; }

class JoinLines : public ::testing::TestWithParam<TextRow> {};
// A CR LF pair becomes one space in running text, but " ~~ " between ~Z and ~Y, where the lines
// must survive: "x\r\ny" comes out as "x ~~ y". A CR or LF standing alone is passed through.
TEST_P(JoinLines, Reformats) { EXPECT_EQ(JoinRecordLines(GetParam().in), GetParam().out); }
INSTANTIATE_TEST_SUITE_P(
    Rows, JoinLines,
    ::testing::Values(TextRow{"LineEndsBecomeSpaces", "one\r\ntwo\r\n", "one two "},
                      TextRow{"FixedBlockLinesBecomeBreaks", "a\r\n~Z x\r\ny\r\n~Y b\r\nc", "a ~Z x ~~ y ~~ ~Y b c"},
                      TextRow{"LoneCrOrLfStay", "a\rb\nc", "a\rb\nc"},
                      TextRow{"TildeAtTheEnd", "a\r\n~", "a ~"}));

class Strip : public ::testing::TestWithParam<TextRow> {};
// A code goes together with the one character that ends it, space or line feed, and a line break
// code leaves nothing behind: "line~~\nnext" joins to "linenext". Line ends elsewhere in the text
// stay.
TEST_P(Strip, RemovesCodes) { EXPECT_EQ(StripMarkup(GetParam().in), GetParam().out); }
INSTANTIATE_TEST_SUITE_P(Rows, Strip,
                         ::testing::Values(TextRow{"CodeWithItsSpace", "~A bold ~B plain", "bold plain"},
                                           TextRow{"CodeEndedByLineFeed", "line~~\nnext", "linenext"},
                                           TextRow{"TildeRightAfterACode", "~A ~B x", "x"},
                                           TextRow{"CodeAtTheEnd", "text ~B", "text "},
                                           TextRow{"NoCodes", "a b\r\nc", "a b\r\nc"}));

class Export : public ::testing::TestWithParam<TextRow> {};
// Unlike StripMarkup, this turns a line break code into a line feed and takes the space after it,
// while the space before it stays: "Leo ~~ Lucky" gives "Leo \nLucky". The numbers of a colour
// code are kept as text. RecordTitleFromText splits its lines at these line feeds, so a change
// here also changes the titles it finds.
TEST_P(Export, GivesPlainText) { EXPECT_EQ(ClipboardText(GetParam().in), GetParam().out); }
INSTANTIATE_TEST_SUITE_P(
    Rows, Export,
    ::testing::Values(TextRow{"LineBreakCodesBecomeLineFeeds", "Leo ~~ Lucky day ~~ ~~ Thursday",
                              "Leo \nLucky day \n\nThursday"},
                      TextRow{"ThreeTildesAreOneLineFeed", "a ~~~ b", "a \nb"},
                      TextRow{"CodesGoWithTheirSpace", "~SCAPTION Leo ~J ~A bold ~B plain", "Leo bold plain"},
                      TextRow{"SeveralCodesInARow", "x ~A ~SITAL ~M (1,2,3) y", "x (1,2,3) y"},
                      TextRow{"CodeAtTheEndWithoutSpace", "end ~EBOLD", "end "},
                      TextRow{"LineBreakAtTheEndWithoutSpace", "end~~", "end\n"},
                      TextRow{"NoCarriageReturnsAdded", "one ~~ two", "one \ntwo"},
                      TextRow{"LoneTildeAtTheEnd", "a~", "a"}));

} // namespace
} // namespace zlvo::viewer
