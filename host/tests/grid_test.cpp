// The primetime grid's cells: rows in the channel text's order whose spans fill the window,
// programmes clipped, gaps and unknown channels as "No listing", whole rows within 201 cells.
#include <gtest/gtest.h>

#include <map>

#include "zlvhost/grid.h"

namespace zlvhost {
namespace {

constexpr std::int64_t kToday = 20811; // 2026-12-24

// A day on one channel of the first area: 18:30-20:00, 20:00-20:15, 20:15-21:00, 22:00-23:30.
std::string Xmltv() {
    return R"(<?xml version="1.0"?><tv>
<channel id="CNN.newyork"><display-name>CNN</display-name></channel>
<programme start="20261224183000" stop="20261224200000" channel="CNN.newyork"><title>Early Show</title></programme>
<programme start="20261224200000" stop="20261224201500" channel="CNN.newyork"><title>Short News</title></programme>
<programme start="20261224201500" stop="20261224210000" channel="CNN.newyork"><title>Quarter Past</title></programme>
<programme start="20261224220000" stop="20261224233000" channel="CNN.newyork"><title>Late Film</title></programme>
</tv>)";
}

class GridCells : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_listings.LoadXmltv(Xmltv(), error)) << error;
    }
    std::map<int, int> RowSpans(const std::vector<GridCell>& cells) {
        std::map<int, int> spans;
        for (const GridCell& c : cells) spans[c.row] += c.span;
        return spans;
    }
    Listings m_listings;
};

TEST_F(GridCells, ProgrammesAreClippedAndGapsFilled) {
    const std::vector<GridCell> cells = BuildGrid(&m_listings, 0, "CNN", 24, {19, 10}, kToday);
    const struct {
        int span;
        const char* text;
    } expected[] = {
        {2, "6:30 ~K CNN ~L Early Show"},   // began before the window: clipped to 7:00
        {1, "8:00 ~K CNN ~L Short News"},   // a quarter hour still takes its half hour
        {1, "8:15 ~K CNN ~L Quarter Past"}, // the rest of its time
        {2, "No listing"},
        {3, "10:00 ~K CNN ~L Late Film"},
        {1, "No listing"},
    };
    ASSERT_EQ(cells.size(), std::size(expected));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].span, expected[i].span) << i;
        EXPECT_EQ(cells[i].text, expected[i].text) << i;
        EXPECT_EQ(cells[i].hit.has_value(), cells[i].text != std::string("No listing")) << i;
    }
    EXPECT_EQ(GridCellTitle(cells[4]), "Late Film");
    EXPECT_EQ(GridCellRecord(0, cells[3])[0].rfind("There is no listing for", 0), 0u);
}

TEST_F(GridCells, RowsFollowTheChannelTextAndFillTheColumns) {
    // An unknown name and a channel without programmes get a row of one gap each.
    const std::vector<GridCell> cells = BuildGrid(&m_listings, 0, "HBO^ NOSUCH ^^CNN", 24, {19, 10}, kToday);
    const auto spans = RowSpans(cells);
    ASSERT_EQ(spans.size(), 3u);
    for (const auto& [row, total] : spans) EXPECT_EQ(total, 10) << row;
    EXPECT_EQ(cells[0].channel, "HBO");
    EXPECT_EQ(cells[1].text, "No listing");
    EXPECT_EQ(cells[1].span, 10);
    EXPECT_EQ(cells[2].channel, "CNN");
    EXPECT_TRUE(BuildGrid(&m_listings, 0, "", 24, {19, 10}, kToday).empty());
}

TEST_F(GridCells, OnlyWholeRowsWithinTheClientsCells) {
    // Rows of six cells: 33 rows make 198 cells; the 34th would pass 201 and is left out.
    std::string channels;
    for (int i = 0; i < 40; ++i) channels += (i ? "^" : "") + std::string("CNN");
    const std::vector<GridCell> cells = BuildGrid(&m_listings, 0, channels, 24, {19, 10}, kToday);
    EXPECT_EQ(cells.size(), 198u);
    EXPECT_EQ(RowSpans(cells).size(), 33u);
}

TEST(GridWindowRule, NowIsAlwaysInTheWindow) {
    const struct {
        int minuteOfDay, firstHour, columns;
    } cases[] = {{20 * 60 + 10, 19, 10}, {23 * 60 + 59, 19, 10}, {9 * 60 + 45, 9, 8}, {0, 0, 8}, {18 * 60 + 59, 18, 8}};
    for (const auto& c : cases) {
        const GridWindow w = GridWindowAt(c.minuteOfDay);
        EXPECT_EQ(w.firstHour, c.firstHour) << c.minuteOfDay;
        EXPECT_EQ(w.columns, c.columns) << c.minuteOfDay;
        EXPECT_LT(c.minuteOfDay - w.firstHour * 60, w.columns * 30) << c.minuteOfDay;
    }
    EXPECT_EQ(GridShapeText({19, 10}), "19 10");
    EXPECT_EQ(GridShapeText({7, 8}), "07 08");
}

} // namespace
} // namespace zlvhost
