// The primetime grid end to end with the real page-stream parser: the grid page's shape and title,
// the channel search answered by the timetable's cells, a box's record and Guide back to the grid.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "signed_on_call.h"
#include "zlvhost/grid.h"
#include "zlvhost/host.h"

namespace zlvhost {
namespace {

using testing::Event;

const std::int64_t kToday = DaysFromDate({2026, 12, 24});

class GridEndToEnd : public testing::SignedOnCall {
protected:
    void SetUp() override {
        HostOptions o = Options();
        const std::string xml = testing::WriteSampleWeek(m_dir, kToday - 4);
        ASSERT_FALSE(xml.empty());
        o.xmltvFiles = {xml};
        OpenHost(o);
        if (HasFatalFailure()) return;
        m_host.SharedServices().today = [] { return kToday; };
        // 8:10 pm local time: the primetime window from 7 pm, ten half hours.
        std::tm tm{};
        tm.tm_year = 126, tm.tm_mon = 11, tm.tm_mday = 24, tm.tm_hour = 20, tm.tm_min = 10, tm.tm_isdst = -1;
        const std::int64_t now = std::mktime(&tm);
        m_host.SharedServices().now = [now] { return now; };
        SignOn();
    }
    // The channel search as the grid window sends it.
    void Search(const std::string& channels) {
        const std::vector<std::string> fields{"", "", "", "24", channels};
        for (std::size_t i = 0; i < fields.size(); ++i)
            m_client->Request(ReqSetFormField, static_cast<std::int16_t>(i), fields[i].c_str());
        m_client->Request(ReqSubmitForm, 0, "");
    }
    std::vector<Event> Cells() const {
        std::vector<Event> cells;
        for (const auto& e : m_client->events)
            if (e.kind == 'T' && e.id == 1055) cells.push_back(e);
        return cells;
    }
};

TEST_F(GridEndToEnd, ChannelSearchGivesAlignedRowsAndABoxOpensItsRecord) {
    // From a listings search page, as from the department page.
    m_client->Request(ReqGotoService, KeywordServiceCommand, "zlv_lst0");
    m_client->ClearLog();
    m_client->Request(ReqGotoService, KeywordServiceCommand, "zlv_gtv0");
    EXPECT_TRUE(m_client->Saw('P', 1033));
    // The shape: the first hour in the high half, the column count in the low half.
    EXPECT_EQ(m_client->DataTexts(1058), std::vector<std::string>{std::to_string((19u << 16) | 10u)});
    const auto titles = m_client->DataTexts(1056);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "My Primetime Grid - New York");
    ASSERT_EQ(m_session->CurrentPage(), Session::Page::GridForm);

    m_client->ClearLog();
    Search("HBO^CNN^2^ESPN^NICK^TNT");
    ASSERT_EQ(m_session->CurrentPage(), Session::Page::GridList);
    EXPECT_TRUE(m_client->Saw('P', 1032));
    EXPECT_TRUE(m_client->Saw('S', 1056)); // the whole timetable arrived
    const std::vector<GridCell> expected =
        BuildGrid(&m_host.TvListings(), 0, "HBO^CNN^2^ESPN^NICK^TNT", 24, {19, 10}, kToday);
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), expected.size());
    ASSERT_GT(cells.size(), 21u);
    // In reading order each row's spans add up to the ten columns, so the rows stay aligned.
    int units = 0, rows = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].index, expected[i].span) << i;
        EXPECT_EQ(cells[i].text, expected[i].text) << i;
        units += cells[i].index;
        if (units == 10) ++rows, units = 0;
        ASSERT_LT(units, 10) << i;
    }
    EXPECT_EQ(rows, 6);

    // A box: its record opens; then the parser takes the host back to the grid, adding no cells.
    int box = 0;
    while (!expected[static_cast<std::size_t>(box)].hit) ++box;
    m_client->ClearLog();
    m_client->Request(ReqSelectItem, static_cast<std::int16_t>(box), "None");
    EXPECT_TRUE(m_client->Saw('S', 1010));
    EXPECT_TRUE(m_client->Saw('S', 1012));
    const auto record = m_client->DataTexts(1005);
    ASSERT_FALSE(record.empty());
    EXPECT_NE(record[0].find(expected[static_cast<std::size_t>(box)].hit->programme->title), std::string::npos);
    EXPECT_TRUE(m_client->Saw('S', 1014));
    EXPECT_TRUE(Cells().empty());
    EXPECT_EQ(m_session->CurrentPage(), Session::Page::GridList);
    // No hold is left: the next box is asked for at once, a gap as well as a programme.
    int gap = 0;
    while (expected[static_cast<std::size_t>(gap)].hit) ++gap;
    m_client->ClearLog();
    m_client->Request(ReqSelectItem, static_cast<std::int16_t>(gap), "None");
    EXPECT_FALSE(m_client->sentToHost.empty());
    EXPECT_TRUE(m_client->Saw('S', 1012));

    // Done again: the controls go (status 1058) and a new timetable comes.
    m_client->ClearLog();
    Search("CNN");
    EXPECT_TRUE(m_client->Saw('S', 1058));
    EXPECT_TRUE(m_client->Saw('S', 1056));
    EXPECT_EQ(Cells().size(), BuildGrid(&m_host.TvListings(), 0, "CNN", 24, {19, 10}, kToday).size());
}

} // namespace
} // namespace zlvhost
