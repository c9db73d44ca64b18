// The grid's rules as tables: time labels, the timetable's shape, cell cuts, placement, two-line
// split and badge, the channel hints and search text, the current time and moving between boxes.
#include <gtest/gtest.h>

#include <ctime>

#include "listings/grid_rules.h"
#include "testing/local_noon.h"

using namespace zlvo::listings;
using Strings = std::vector<std::string>;

TEST(GridRules, HeaderLabels) {
    const struct {
        int firstHour, columns;
        Strings labels;
    } cases[] = {
        {19, 4, {"7:00 pm", "7:30 pm", "8:00 pm", "8:30 pm"}},
        {12, 2, {"12:00 pm", "12:30 pm"}},
        {0, 2, {"0:00 am", "0:30 am"}},
        {11, 3, {"11:00 am", "11:30 am", "12:00 pm"}},
        // Past midnight the hours go round instead of reading "12:00 pm", "13:00 pm".
        {22, 8, {"10:00 pm", "10:30 pm", "11:00 pm", "11:30 pm", "0:00 am", "0:30 am", "1:00 am", "1:30 am"}},
    };
    for (const auto& c : cases) EXPECT_EQ(HeaderLabels(c.firstHour, c.columns), c.labels) << c.firstHour;
}

TEST(GridRules, ShapeFromSetData) {
    const struct {
        std::uint32_t value;
        int firstHour, columns;
    } cases[] = {
        {(19u << 16) | 4u, 19, 4},
        {(20u << 16) | 10u, 20, 10},
        {(21u << 16) | 0u, 21, 1},  // no columns: one, not a row per cell
        {(25u << 16) | 6u, 19, 6},  // an hour past 23 keeps the previous first hour
        {(0u << 16) | 2u, 0, 2},
    };
    for (const auto& c : cases) {
        const GridShape shape = ApplyGridValue(GridShape{}, c.value);
        EXPECT_EQ(shape.firstHour, c.firstHour) << c.value;
        EXPECT_EQ(shape.columns, c.columns) << c.value;
    }
}

TEST(GridRules, CellCut) {
    const struct {
        std::string text, kept;
    } cases[] = {
        {"8:00 ~K CNN ~L Title", "8:00 Title"},           // time and title stay
        {"Newsxx1 and more", "News"},                      // cut where "xx1" begins
        {"8:00 ~K CNN", "8:00 ~K CNN"},                    // one tilde: unchanged
        {std::string(70, 'a'), std::string(64, 'a')},      // at most 64 characters
        {"8:00 ~K CNN ~", "8:00 "},                        // a second tilde at the very end
        {"8:00 ~K CNN ~L", "8:00 "},
        {std::string(60, 'b') + "xx1", std::string(60, 'b')},
        {"No listing", "No listing"},
    };
    for (const auto& c : cases) EXPECT_EQ(CutCellText(c.text), c.kept) << c.text;
}

TEST(GridRules, Placement) {
    struct Cell {
        int x, y, row;
    };
    const struct {
        const char* name;
        int columns;
        std::vector<int> spans;
        std::vector<Cell> places;
        int rows, widest;
    } cases[] = {
        {"a span of 3 after 2 of 4 units starts a new row", 4, {2, 3}, {{0, 0, 0}, {0, 40, 1}}, 2, 3},
        {"a row exactly full", 4, {1, 3, 4}, {{0, 0, 0}, {120, 0, 0}, {0, 40, 1}}, 2, 4},
        {"a row left short", 4, {1, 1, 4}, {{0, 0, 0}, {120, 0, 0}, {0, 40, 1}}, 2, 4},
        {"a span wider than the timetable takes one whole row", 4, {6, 1}, {{0, 0, 0}, {0, 40, 1}}, 2, 4},
        {"a span of 0 counts as one", 2, {0, 1, 1}, {{0, 0, 0}, {120, 0, 0}, {0, 40, 1}}, 2, 2},
    };
    for (const auto& c : cases) {
        GridPlacement placement(c.columns, 120, 40);
        for (std::size_t i = 0; i < c.spans.size(); ++i) {
            const auto place = placement.Add(c.spans[i]);
            ASSERT_TRUE(place) << c.name;
            EXPECT_EQ(place->x, c.places[i].x) << c.name << " cell " << i;
            EXPECT_EQ(place->y, c.places[i].y) << c.name << " cell " << i;
            EXPECT_EQ(place->row, c.places[i].row) << c.name << " cell " << i;
        }
        EXPECT_EQ(placement.RowsUsed(), c.rows) << c.name;
        EXPECT_EQ(placement.WidestRow(), c.widest) << c.name;
    }
    // The 202nd cell is ignored.
    GridPlacement full(4, 120, 40);
    for (int i = 0; i < kGridMaxCells; ++i) ASSERT_TRUE(full.Add(1)) << i;
    EXPECT_FALSE(full.Add(1));
    EXPECT_EQ(full.CellCount(), 201);
    EXPECT_EQ(full.RowsUsed(), 51);
}

// The sizes and ranges of the Part's geometry with 16-pixel scroll bars and 1-pixel borders.
TEST(GridRules, SizesAndScrollRanges) {
    const GridSize size = CellAreaSize(GridGeometry{}, 16, 16, 1);
    EXPECT_EQ(size.width, 420 + 16 + 2);
    EXPECT_EQ(size.height, 16 + 200 + 1);
    EXPECT_EQ(HorizontalScrollRange(4, 120, 16, 1, size.width), 60);
    EXPECT_EQ(HorizontalScrollRange(3, 120, 16, 1, size.width), -60); // nothing to scroll: hidden
    EXPECT_EQ(VerticalScrollRange(40, 6, 16, 1, size.height), 41);
    EXPECT_LE(VerticalScrollRange(40, 4, 16, 1, size.height), 0);
}

TEST(GridRules, TwoLines) {
    const struct {
        std::string text;
        int width;
        std::string first, second;
    } cases[] = {
        {"8:00 News", 120, "8:00 News", ""},                              // fits on one line
        {"8:00 The Late Show", 120, "8:00 The", "Late Show"},                // back to the last space
        {"Supercalifragilistic", 120, "Supercalifra", "gilistic"},          // no space: cut at 12
        {"8:00 Averyveryverylongword", 60, "8:00", "Averyv"},              // a rest still too wide
        {"~K CNN ~L a long cell title", 120, "~K CNN", "~L a lon"},         // 4 fewer after a tilde
    };
    for (const auto& c : cases) {
        const CellLines lines = SplitCellText(c.text, c.width, 10);
        EXPECT_EQ(lines.first, c.first) << c.text;
        EXPECT_EQ(lines.second, c.second) << c.text;
    }
}

TEST(GridRules, CellLineBadge) {
    const struct {
        std::string line, head;
        bool badge;
        std::string badgeText, rest;
    } cases[] = {
        {"8:00 Title", "8:00 Title", false, "", ""},
        {"8:00 ~K CNN ~L Title", "8:00 ", true, "CNN", "Title"},
        {"~K HBO ", "", true, "HBO", ""},  // no second tilde: the badge runs to the end
        {"x~", "x", true, "", ""},         // a tilde at the very end stays inside the text
        {"x~K", "x", true, "", ""},
    };
    for (const auto& c : cases) {
        const CellLineParts parts = SplitCellLine(c.line);
        EXPECT_EQ(parts.head, c.head) << c.line;
        EXPECT_EQ(parts.hasBadge, c.badge) << c.line;
        EXPECT_EQ(parts.badge, c.badgeText) << c.line;
        EXPECT_EQ(parts.rest, c.rest) << c.line;
    }
}

TEST(GridRules, ChannelHints) {
    const struct {
        int selected;
        bool onCreation;
        const char* text;
        bool done;
    } cases[] = {
        {0, false, "Choose up to 20 channels and hit \"Done\". Click once to select, again to deselect.", true},
        {19, false, "Choose up to 1 channels and hit \"Done\". Click once to select, again to deselect.", true},
        {20, false, "Hit \"Done\" to receive your selections", true},
        {20, true, "Choose up to 0 channels and hit \"Done\". Click once to select, again to deselect.", true},
        {21, false, "You have selected 1 too many channels", false},
    };
    for (const auto& c : cases) {
        const ChannelHint hint = GridChannelHint(c.selected, c.onCreation);
        EXPECT_EQ(hint.text, c.text) << c.selected;
        EXPECT_EQ(hint.doneEnabled, c.done) << c.selected;
    }
    EXPECT_EQ(ChannelCountText(6), "Select up to 14 channels");
    EXPECT_EQ(ChannelCountText(23), "You have selected 3 too many");
}

TEST(GridRules, ChannelSearchText) {
    std::size_t taken = 0;
    EXPECT_EQ(ChannelSearchText({"2", "A&E", "CNN", "VH-1"}, &taken), "2^A&E^CNN^VH-1");
    EXPECT_EQ(taken, 4u);
    // Names that would overflow a form field are left out whole.
    const Strings many(100, "ESPN");
    const std::string text = ChannelSearchText(many, &taken);
    EXPECT_LE(text.size(), kGridChannelTextLimit);
    EXPECT_EQ(taken, 72u);
    EXPECT_EQ(text.back(), 'N');

    EXPECT_EQ(GridSearchFields("HBO^CNN", zlvo::test::LocalNoon(2026, 6, 7)), (Strings{"", "", "", "07", "HBO^CNN"}));
}

TEST(GridRules, NowAndKeyboard) {
    EXPECT_EQ(MinutesIntoGrid(19, 4, 19 * 60 + 45), 45);
    EXPECT_EQ(MinutesIntoGrid(19, 4, 21 * 60), std::nullopt);
    EXPECT_EQ(MinutesIntoGrid(19, 4, 18 * 60 + 59), std::nullopt);
    EXPECT_EQ(MinutesIntoGrid(22, 8, 30), 150); // past midnight: the next day's early hours

    // Two rows of four columns: [2][1][1] over [1][3].
    GridPlacement placement(4, 120, 40);
    std::vector<CellPlace> cells;
    for (int span : {2, 1, 1, 1, 3}) cells.push_back(*placement.Add(span));
    EXPECT_EQ(CellAtMinute(cells, 0, 45), 0);
    EXPECT_EQ(CellAtMinute(cells, 1, 45), 4);
    EXPECT_EQ(CellAtMinute(cells, 2, 45), -1);
    const struct {
        int from;
        GridMove move;
        int to;
    } moves[] = {
        {0, GridMove::Right, 1}, {2, GridMove::Right, 2}, {3, GridMove::Left, 3}, {1, GridMove::Left, 0},
        {0, GridMove::Down, 4},  {1, GridMove::Down, 4},  {4, GridMove::Up, 1},   {0, GridMove::Up, 0},
        {3, GridMove::Down, 3},  {1, GridMove::RowEnd, 2}, {2, GridMove::RowStart, 0},
    };
    for (const auto& m : moves)
        EXPECT_EQ(NeighbourCell(cells, m.from, m.move), m.to) << m.from << " " << static_cast<int>(m.move);
}
