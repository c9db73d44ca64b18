// The listings grid offscreen, opened and filled through the frame's routing as the parser's
// callbacks drive it: the channel choice and its hint, the channel search, the timetable's three
// controls, boxes, scrolling, the current time, the keyboard, and the My Primetime Grid dialog.
#include <QAbstractButton>
#include <QApplication>
#include <cstdio>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTextDocument>

#include "guide/guide_lists.h"
#include "guide/guide_store.h"
#include "listings/grid_dialog.h"
#include "listings/grid_window.h"
#include "listings_fixture.h"
#include "routing/window_routing.h"
#include "ui/command_ids.h"
#include "ui/message_box.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "vidparse.h"

using namespace zlvo;
using namespace zlvo::listingstest;

namespace {

using Requests = std::vector<Request>;

class GridWindowTest : public ListingsTest {
protected:
    void SetUp() override {
        ListingsTest::SetUp();
        settings::Set("UserID", "grider");
        std::remove("grider.dat");
        SetMessageHook([this](const ShownMessage& m) {
            m_messages.push_back(m.text.toStdString());
            return static_cast<int>(kIdOk);
        });
    }
    void TearDown() override {
        SetModalHook({});
        ListingsTest::TearDown();
        std::remove("grider.dat");
    }
    // Saves a channel selection as the personal guide keeps it (0-based rows of the table).
    static void SaveChannels(const std::vector<int>& rows) {
        ASSERT_TRUE(guide::SaveGuideSelection(guide::CurrentGuidePaths(), 5, rows));
    }
    listings::ListingsGrid* Open() {
        Route(cmd::OpenGrid);
        auto* grid = dynamic_cast<listings::ListingsGrid*>(routing::Routing().windows.hwndGrid.data());
        EXPECT_NE(grid, nullptr);
        return grid;
    }
    static QString Hint(listings::ListingsGrid* grid) { return FindControlAs<QLabel>(grid, listings::GridWindowControl::Hint)->text(); }
    static bool DoneEnabled(listings::ListingsGrid* grid) { return FindControl(grid, ctl::Button1)->isEnabled(); }
    // The timetable as the parser delivers it: the controls, the cells, the end.
    void Timetable(const std::vector<std::pair<int, const char*>>& cells) {
        Route(cmd::GridHits);
        for (const auto& [span, text] : cells) Route(cmd::GridEntry, span, text);
        Route(cmd::GridListEnd);
    }
    std::vector<std::string> m_messages;
};

TEST_F(GridWindowTest, HintFollowsTheSelectionAndDoneStopsPastTwenty) {
    listings::ListingsGrid* grid = Open();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->geometry(), QRect(28, 8, 578, 432));
    QListWidget* list = grid->ChannelList();
    ASSERT_EQ(list->count(), 58);
    EXPECT_TRUE(FindControlAs<QListWidget>(grid, ctl::HiddenList)->item(20)->text().startsWith(QStringLiteral(" ~K CNN ~L ")));
    const struct {
        int selected;
        const char* hint;
        bool done;
    } cases[] = {
        {0, "Choose up to 20 channels and hit \"Done\". Click once to select, again to deselect.", true},
        {19, "Choose up to 1 channels and hit \"Done\". Click once to select, again to deselect.", true},
        {20, "Hit \"Done\" to receive your selections", true},
        {21, "You have selected 1 too many channels", false},
    };
    for (const auto& c : cases) {
        list->clearSelection();
        for (int i = 0; i < c.selected; ++i) list->item(i)->setSelected(true);
        EXPECT_EQ(Hint(grid).toStdString(), c.hint) << c.selected;
        EXPECT_EQ(DoneEnabled(grid), c.done) << c.selected;
    }
    // Clicking a selected channel again takes it back.
    list->clearSelection();
    const QRect row = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_FALSE(list->item(1)->isSelected());
}

TEST_F(GridWindowTest, StoredChannelsAreSelectedAndSearchedInListOrder) {
    // Row 70 was stored in another area's longer table: it is ignored here (57 rows).
    settings::Set("MyListingArea", "2");
    SaveChannels({33, 19, 0, 70});
    listings::ListingsGrid* grid = Open();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->ChannelList()->count(), 57);
    EXPECT_EQ(Hint(grid).toStdString(), "Choose up to 17 channels and hit \"Done\". Click once to select, again to deselect.");
    TakeRequests();
    Route(cmd::GridTitle, 0, "My Primetime Grid - Chicago");
    EXPECT_EQ(FindControlAs<QLabel>(grid, ctl::Title)->text(), QStringLiteral("My Primetime Grid - Chicago"));
    Pump(); // the posted ready command runs the channel search
    EXPECT_EQ(TakeRequests(), (Requests{{ReqSetFormField, 0, ""}, {ReqSetFormField, 1, ""}, {ReqSetFormField, 2, ""}, {ReqSetFormField, 3, "10"},
                                        {ReqSetFormField, 4, "2^CNN^HBO3"}, {ReqSubmitForm, 0, ""}}));
    EXPECT_TRUE(m_messages.empty());

    // Done saves the selection, then searches again with it.
    grid->ChannelList()->item(0)->setSelected(false);
    FindControlAs<QAbstractButton>(grid, ctl::Button1)->click();
    const guide::GuideProfile profile = guide::ReadGuideProfile(guide::CurrentGuidePaths());
    EXPECT_EQ(guide::StoredSelection(profile, 5), (std::vector<int>{19, 33}));
    const Requests sent = TakeRequests();
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[4], (Request{ReqSetFormField, 4, "CNN^HBO3"}));
    FindControlAs<QAbstractButton>(grid, ctl::Button2)->click();
    EXPECT_EQ(TakeRequests(), (Requests{{ReqStarIndex, 0, ""}}));
}

TEST_F(GridWindowTest, SearchWithNoChannelShowsTheMessageAndSendsNothing) {
    listings::ListingsGrid* grid = Open();
    ASSERT_NE(grid, nullptr);
    TakeRequests();
    Route(cmd::GridTitle, 0, "My Primetime Grid");
    Pump();
    EXPECT_TRUE(TakeRequests().empty());
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "You have not chosen any channels yet. Please choose up to 20 and hit \"Done\"..");
}

TEST_F(GridWindowTest, TimetableRowsLineUpWithTheChannelColumn) {
    SaveChannels({20, 33}); // CNN, HBO
    SetToday(Wednesday() + (8 * 60 + 10) * 60); // 8:10 pm
    listings::ListingsGrid* grid = Open();
    ASSERT_NE(grid, nullptr);
    // The grid page's shape comes before its title, whose ready command searches.
    Route(cmd::GridValue, (19 << 16) | 6);
    Route(cmd::GridTitle, 0, "My Primetime Grid");
    Pump();
    TakeRequests();
    Timetable({{2, "7:00 ~K CNN ~L News Hour"}, {4, "8:00 ~K CNN ~L Big Film"},
                                 {1, "7:00 ~K HBO ~L Short"}, {3, "7:30 ~K HBO ~L Long One"}, {2, "<b>Late</b>"}});
    listings::GridControl* cells = grid->CellArea();
    ASSERT_NE(cells, nullptr);
    EXPECT_TRUE(cells->isVisibleTo(grid));
    EXPECT_TRUE(FindControl(grid, listings::GridWindowControl::BoxesHint)->isVisibleTo(grid));
    // The three controls where the geometry puts them.
    const int sb = listings::GridScrollBarExtent(cells);
    EXPECT_EQ(cells->geometry(), QRect(75, 210, 420 + sb + 2, sb + 200 + 1));
    EXPECT_EQ(grid->TimeHeader()->geometry(), QRect(75, 180, 420 + 2, 30));
    EXPECT_EQ(grid->ChannelColumn()->geometry(), QRect(35, 210, 40, 201));
    // The header names the half hours; the channel column the channels in list order.
    auto text = [](QWidget* control, int id) {
        auto* label = FindControlAs<QLabel>(control, id);
        return label ? label->text() : QStringLiteral("<none>");
    };
    EXPECT_EQ(text(grid->TimeHeader(), listings::GridLabel::FirstTime), QStringLiteral("7:00 pm"));
    EXPECT_EQ(text(grid->TimeHeader(), listings::GridLabel::FirstTime + 5), QStringLiteral("9:30 pm"));
    EXPECT_EQ(text(grid->TimeHeader(), listings::GridLabel::FirstTime + 6), QStringLiteral("<none>"));
    EXPECT_EQ(text(grid->ChannelColumn(), listings::GridLabel::FirstChannel + 1), QStringLiteral("HBO"));
    // Each box sits on its channel's row, and keeps its cut text.
    ASSERT_EQ(cells->CellCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const listings::CellPlace& place = cells->Cells()[static_cast<std::size_t>(i)];
        auto* label = FindControlAs<QLabel>(grid->ChannelColumn(), listings::GridLabel::FirstChannel + place.row);
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(cells->CellButton(i)->y(), label->y()) << i;
    }
    EXPECT_EQ(cells->CellText(1), QStringLiteral("8:00 Big Film"));
    // A host text that looks like markup stays text, in the tool tip too.
    QTextDocument tip;
    tip.setHtml(cells->CellButton(4)->toolTip());
    EXPECT_EQ(tip.toPlainText(), QStringLiteral("<b>Late</b>"));
    EXPECT_EQ(cells->CellButton(3)->geometry(), QRect(120, 40, 360, 40));
    // Now is 8:10 pm: the boxes under it are marked, the grid opens at the 8:00 column.
    EXPECT_EQ(cells->NowMinute(), 70);
    EXPECT_TRUE(cells->CellButton(1)->IsNow());
    EXPECT_TRUE(cells->CellButton(3)->IsNow());
    EXPECT_FALSE(cells->CellButton(0)->IsNow());
    EXPECT_EQ(cells->HorizontalPosition(), std::min(240, cells->HorizontalRange()));
    EXPECT_EQ(grid->TimeHeader()->HorizontalPosition(), cells->HorizontalPosition());

    // A click asks the host for the box's programme.
    cells->CellButton(3)->click();
    EXPECT_EQ(TakeRequests(), (Requests{{ReqSelectItem, 3, "None"}}));
    // StatusGridPage: the three controls go; the window stays.
    Route(cmd::GridPage);
    EXPECT_EQ(grid->CellArea(), nullptr);
    EXPECT_EQ(grid->TimeHeader(), nullptr);
    EXPECT_EQ(grid->ChannelColumn(), nullptr);
    EXPECT_FALSE(FindControl(grid, listings::GridWindowControl::BoxesHint)->isVisibleTo(grid));
    Pump();
    EXPECT_TRUE(grid->findChildren<listings::GridControl*>().isEmpty());
    // End of the call: nothing of the grid is left.
    Timetable({{4, "x"}});
    QPointer<QWidget> window = grid;
    routing::EndOfCall();
    Pump();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(routing::Routing().windows.hwndGrid, nullptr);
}

TEST_F(GridWindowTest, ScrollingMovesTheHeaderAndChannelsAlong) {
    SaveChannels({0, 1, 2, 3, 4, 5, 6});
    listings::ListingsGrid* grid = Open();
    ASSERT_NE(grid, nullptr);
    std::vector<std::pair<int, const char*>> cells;
    for (int row = 0; row < 7; ++row)
        for (int c = 0; c < 5; ++c) cells.push_back({2, "7:00 ~K 2 ~L Show"});
    Route(cmd::GridValue, (19 << 16) | 10);
    Timetable(cells);
    listings::GridControl* area = grid->CellArea();
    ASSERT_NE(area, nullptr);
    const int sb = listings::GridScrollBarExtent(area);
    // The ranges as the geometry gives them: 10 columns of 120 in 420, 7 rows of 40 in 199.
    EXPECT_EQ(area->HorizontalRange(), 10 * 120 + sb + 2 - area->width());
    EXPECT_EQ(area->HorizontalRange(), 780);
    EXPECT_EQ(area->VerticalRange(), 7 * 40 + sb + 2 - area->height());
    EXPECT_TRUE(area->HorizontalBar()->isVisibleTo(area));
    EXPECT_TRUE(area->VerticalBar()->isVisibleTo(area));
    area->ScrollTo(0, 0);
    // A line step right moves one column; down one row; past the end they clamp.
    area->HorizontalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    area->VerticalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(area->HorizontalPosition(), 120);
    EXPECT_EQ(area->VerticalPosition(), 40);
    EXPECT_EQ(grid->TimeHeader()->HorizontalPosition(), 120);
    EXPECT_EQ(grid->ChannelColumn()->VerticalPosition(), 40);
    area->VerticalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    area->VerticalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(area->VerticalPosition(), area->VerticalRange());
    EXPECT_EQ(grid->ChannelColumn()->VerticalPosition(), area->VerticalRange());

    // The keyboard: arrows move from box to box and keep it in view; Enter opens it.
    area->ScrollTo(0, 0);
    area->CellButton(0)->setFocus();
    TakeRequests();
    auto focused = [this] { return qobject_cast<listings::GridCell*>(m_frame->focusWidget()); };
    for (int i = 0; i < 4; ++i) QTest::keyClick(focused(), Qt::Key_Right);
    for (int i = 0; i < 6; ++i) QTest::keyClick(focused(), Qt::Key_Down);
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->Cell(), 34); // last row, last box
    EXPECT_EQ(area->HorizontalPosition(), 780);
    EXPECT_EQ(area->VerticalPosition(), area->VerticalRange());
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(TakeRequests(), (Requests{{ReqSelectItem, 34, "None"}}));
}

TEST_F(GridWindowTest, MyPrimetimeGridDialogKeepsTheChoice) {
    SaveChannels({20});
    QString count;
    SetModalHook([&count](QDialog* d) {
        auto* dialog = dynamic_cast<listings::MyGridDialog*>(d);
        if (!dialog) return static_cast<int>(QDialog::Rejected);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("My Primetime Grid"));
        EXPECT_TRUE(dialog->List()->item(20)->isSelected());
        EXPECT_EQ(dialog->CountText()->text(), QStringLiteral("Select up to 19 channels"));
        for (int i = 0; i < 22; ++i) dialog->List()->item(i)->setSelected(true);
        count = dialog->CountText()->text();
        QTest::keyClick(dialog, Qt::Key_Return); // Done, even over 20
        return dialog->result();
    });
    EXPECT_EQ(listings::RunMyGridDialog(nullptr), 1);
    EXPECT_EQ(count, QStringLiteral("You have selected 2 too many"));
    EXPECT_EQ(guide::StoredSelection(guide::ReadGuideProfile(guide::CurrentGuidePaths()), 5).size(), 22u);

    // Cancel keeps what was stored.
    SetModalHook([](QDialog* d) {
        auto* dialog = dynamic_cast<listings::MyGridDialog*>(d);
        dialog->List()->clearSelection();
        QTest::keyClick(dialog, Qt::Key_Escape);
        return dialog->result();
    });
    EXPECT_EQ(listings::RunMyGridDialog(nullptr), 0);
    EXPECT_EQ(guide::StoredSelection(guide::ReadGuideProfile(guide::CurrentGuidePaths()), 5).size(), 22u);
}

} // namespace

namespace {

// Pictures of the channel chooser and of a filled grid at 8:10 pm, for review.
TEST_F(GridWindowTest, Screenshots) {
    if (qgetenv("ZELVO_SCREENSHOT_DIR").isEmpty()) GTEST_SKIP() << "no screenshot directory";
    SaveChannels({0, 20, 29, 33, 39, 53}); // 2, CNN, ESPN, HBO, NICK, TNT
    SetModalHook([](QDialog* d) {
        d->show();
        Pump();
        Screenshot(d, QStringLiteral("grid-chooser"));
        return static_cast<int>(QDialog::Rejected);
    });
    listings::RunMyGridDialog(nullptr);

    SetToday(Wednesday() + (8 * 60 + 10) * 60);
    listings::ListingsGrid* grid = Open();
    ASSERT_NE(grid, nullptr);
    Route(cmd::GridValue, (19 << 16) | 10);
    Route(cmd::GridTitle, 0, "My Primetime Grid - New York");
    Pump();
    Route(cmd::GridHits);
    const std::vector<std::pair<int, const char*>> cells = {
        {2, "7:00 ~K 2 ~L Evening News"}, {2, "8:00 ~K 2 ~L Quiz Night"}, {2, "9:00 ~K 2 ~L Precinct Nine"},
        {4, "10:00 ~K 2 ~L Late Edition With a Very Long Title"},
        {1, "7:00 ~K CNN ~L World Report"}, {1, "7:30 ~K CNN ~L Moneyline"}, {4, "8:00 ~K CNN ~L Larry Live"},
        {2, "10:00 ~K CNN ~L Headline News"}, {2, "No listing"},
        {3, "6:30 ~K ESPN ~L College Basketball"}, {1, "8:30 ~K ESPN ~L SportsCenter"}, {6, "9:00 ~K ESPN ~L NHL Hockey"},
        {4, "7:00 ~K HBO ~L Movie: The Long Goodbye"}, {2, "9:00 ~K HBO ~L Comedy Hour"}, {4, "10:00 ~K HBO ~L Boxing"},
        {1, "7:00 ~K NICK ~L Cartoons"}, {1, "7:30 ~K NICK ~L Kids Quiz"}, {2, "8:00 ~K NICK ~L Family Film"},
        {6, "9:00 ~K NICK ~L Classic TV"},
        {2, "7:00 ~K TNT ~L Wrestling"}, {3, "8:00 ~K TNT ~L Western Double Bill"}, {5, "9:30 ~K TNT ~L Late Movie"},
    };
    for (const auto& [span, text] : cells) Route(cmd::GridEntry, span, text);
    Route(cmd::GridListEnd);
    Pump();
    Screenshot(routing::PageDocument(routing::Routing().windows.hwndPage), QStringLiteral("grid-filled"));
}

} // namespace
