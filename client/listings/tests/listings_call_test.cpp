// A whole listings search against the in-process demo host, offscreen: the custom listings search
// starts with today's listings, the hit list is paged with More over several pages, and a line's
// record is requested and streamed into a viewer.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>

#include "app/frame.h"
#include "app/services.h"
#include "guide/guide_lists.h"
#include "guide/guide_store.h"
#include "listings/grid_dialog.h"
#include "listings/grid_window.h"
#include "listings/hit_lists.h"
#include "listings_fixture.h"
#include "pages/area_keyword.h"
#include "routing/callbacks.h"
#include "routing/window_routing.h"
#include "session/signon.h"
#include "testing/call_fixture.h"
#include "ui/command_ids.h"
#include "ui/message_box.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "vidparse.h"
#include "zlv/profile.h"

using namespace zlvo;
using namespace zlvo::listingstest;

namespace {

// Stands in for the record viewer of another area: keeps the record text it is given.
class RecordSink final : public QWidget, public CommandTarget {
public:
    explicit RecordSink(QWidget* parent) : QWidget(parent) {}
    std::intptr_t OnCommand(int id, const CmdArg& arg) override {
        if (id == cmd::ViewerRecordText && arg.text)
            text += arg.text;
        if (id == cmd::ViewerRecordComplete)
            complete = true;
        return 0;
    }
    std::string text;
    bool complete = false;
};

class ListingsCallTest : public test::CallFixture {
protected:
    ListingsCallTest() { m_userId = "lister1"; }
    void SetUp() override {
        routing::SetSelectionCode(0);
        if (!IsWindowClassRegistered(QStringLiteral("vexaViewerClass")))
            RegisterWindowClass({QStringLiteral("vexaViewerClass"), ClassBackground::White,
                                 [](QWidget* p, const CmdArg&) -> QWidget* { return new RecordSink(p); }});
        CallFixture::SetUp();
        LogRequests();
    }
    static bool Idle() { return !IsBusyCursor(); }
    static listings::HitList* Hits() {
        return dynamic_cast<listings::HitList*>(routing::Routing().windows.hwndHitList.data());
    }
    static int Count(int id) {
        auto* list = Hits() ? FindControlAs<QListWidget>(Hits(), id) : nullptr;
        return list ? list->count() : -1;
    }
};

TEST_F(ListingsCallTest, SearchPagesAndARecord) {
    ASSERT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
    SendCommand(m_frame->SignOn(), SignOnButton::Connect);
    ASSERT_TRUE(RunUntil([] { return routing::Routing().windows.hwndCover != nullptr && Idle(); }));
    SendCommand(m_frame, cmd::ShowCover);
    ASSERT_TRUE(RunUntil([] { return Idle(); }));

    // The listings keyword: the host's search page opens the custom listings search, which asks at
    // once for today's listings; the host answers with the first page of a listings hit list.
    Requests().clear();
    pages::SendServiceCommand("zlv_lst");
    ASSERT_TRUE(RunUntil([] { return Idle() && Count(ctl::MainList) > 0; })) << "no hit list";
    ASSERT_NE(routing::Routing().windows.hwndListingsSearch, nullptr);
    ASSERT_GE(Requests().size(), 7u);
    EXPECT_EQ(Requests()[0], (Request{ReqGotoService, KeywordServiceCommand, "zlv_lst0"}));
    EXPECT_EQ(Requests()[6].type, ReqSubmitForm);
    EXPECT_EQ(Requests()[4].type, ReqSetFormField);
    EXPECT_EQ(Requests()[4].text.size(), 2u); // today's day of month
    EXPECT_TRUE(m_messages.empty());
    Screenshot(routing::PageDocument(routing::Routing().windows.hwndPage), QStringLiteral("call-first-page"));

    // More, twice: the parser keeps one list across the pages (it never empties the visible list),
    // so both lists grow by a page each time.
    for (int page = 2; page <= 3; ++page) {
        auto* more = FindControlAs<QAbstractButton>(Hits(), ctl::Button1);
        ASSERT_TRUE(more && more->isVisibleTo(Hits())) << "the host's list ended before page " << page;
        const int before = Count(ctl::HiddenList);
        more->click();
        ASSERT_TRUE(RunUntil([before] { return Idle() && Count(ctl::HiddenList) > before; }))
            << "page " << page;
        EXPECT_EQ(Count(ctl::MainList), Count(ctl::HiddenList));
    }

    // The last listing line (not a group heading) of the last page opens its record in a viewer.
    QListWidget* list = FindControlAs<QListWidget>(Hits(), ctl::MainList);
    int row = list->count() - 1;
    while (row >= 0 && !Hits()->LineText(row).startsWith(QLatin1Char('~'))) --row;
    ASSERT_GE(row, 0);
    const QString line = Hits()->LineText(row);
    list->setCurrentRow(row);
    SendCommand(Hits(), ctl::MainList, 2);
    ASSERT_TRUE(RunUntil([] {
        auto* viewer = dynamic_cast<RecordSink*>(routing::Routing().windows.hwndHostViewer.data());
        return Idle() && viewer && viewer->complete;
    })) << "no record for " << line.toStdString();
    auto* viewer = dynamic_cast<RecordSink*>(routing::Routing().windows.hwndHostViewer.data());
    // The record names the listing's title (the text after the channel badge).
    const std::string title = line.mid(line.lastIndexOf(QStringLiteral("~L ")) + 3).toLatin1().toStdString();
    EXPECT_NE(viewer->text.find(title.substr(0, 12)), std::string::npos) << viewer->text;
}

// Six channels chosen off line in My Grid, then the grid from the demo host: rows line up with the
// channel column, a box opens its record, and logoff leaves nothing of the grid behind.
TEST_F(ListingsCallTest, GridOfSavedChannels) {
    ASSERT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
    // Off line, Settings > My Grid: six channels chosen and kept.
    SetModalHook([](QDialog* d) {
        auto* dialog = dynamic_cast<listings::MyGridDialog*>(d);
        if (!dialog) return static_cast<int>(QDialog::Accepted);
        dialog->List()->clearSelection();
        for (int row : {0, 20, 29, 33, 39, 53}) dialog->List()->item(row)->setSelected(true);
        dialog->Done();
        return dialog->result();
    });
    SendCommand(m_frame, cmd::MyGridDialog);
    SetModalHook([](QDialog*) { return static_cast<int>(QDialog::Accepted); });
    EXPECT_EQ(guide::StoredSelection(guide::ReadGuideProfile(guide::CurrentGuidePaths()), 5).size(), 6u);
    SendCommand(m_frame->SignOn(), SignOnButton::Connect);
    ASSERT_TRUE(RunUntil([] { return routing::Routing().windows.hwndCover != nullptr && Idle(); }));
    SendCommand(m_frame, cmd::ShowCover);
    ASSERT_TRUE(RunUntil([] { return Idle(); }));

    // "My Grid" on the Listings menu: the grid page searches the saved channels at once.
    pages::SendServiceCommand("zlv_gtv");
    auto grid = [] { return dynamic_cast<listings::ListingsGrid*>(routing::Routing().windows.hwndGrid.data()); };
    ASSERT_TRUE(RunUntil([&grid] {
        return Idle() && grid() && grid()->CellArea() && grid()->CellArea()->isVisibleTo(grid());
    })) << "no timetable";
    EXPECT_TRUE(m_messages.empty()) << m_messages.front();
    EXPECT_EQ(grid()->GridChannels(), (std::vector<std::string>{"2", "CNN", "ESPN", "HBO", "NICK", "TNT"}));
    listings::GridControl* cells = grid()->CellArea();
    const int columns = grid()->Shape().columns;
    std::vector<int> units(6, 0);
    for (const listings::CellPlace& place : cells->Cells()) {
        ASSERT_LT(place.row, 6);
        auto* label =
            FindControlAs<QLabel>(grid()->ChannelColumn(), listings::GridLabel::FirstChannel + place.row);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(place.y, label->y()) << place.row;
        units[static_cast<std::size_t>(place.row)] += place.span;
    }
    for (int row = 0; row < 6; ++row) EXPECT_EQ(units[static_cast<std::size_t>(row)], columns) << row;
    // Opened at the current half hour, which the host's window always holds.
    ASSERT_TRUE(cells->NowMinute().has_value());
    EXPECT_EQ(cells->HorizontalPosition(), std::min(*cells->NowMinute() / 30 * 120, cells->HorizontalRange()));
    Screenshot(routing::PageDocument(routing::Routing().windows.hwndPage), QStringLiteral("call-grid"));

    // Enter on a box opens its description in a viewer; the grid stays as it was.
    const int count = cells->CellCount();
    cells->CellButton(1)->setFocus();
    QTest::keyClick(cells->CellButton(1), Qt::Key_Return);
    ASSERT_TRUE(RunUntil([] {
        auto* viewer = dynamic_cast<RecordSink*>(routing::Routing().windows.hwndHostViewer.data());
        return Idle() && viewer && viewer->complete;
    })) << "no record";
    auto* viewer = dynamic_cast<RecordSink*>(routing::Routing().windows.hwndHostViewer.data());
    EXPECT_FALSE(viewer->text.empty());
    ASSERT_TRUE(RunUntil([] { return Idle(); }));
    EXPECT_EQ(grid()->CellArea(), cells);
    EXPECT_EQ(cells->CellCount(), count);

    // Logoff: the grid and its controls are gone.
    SendCommand(m_frame, cmd::DropCall);
    ASSERT_TRUE(RunUntil([this] { return m_frame->Phase() == 0; }));
    Pump();
    EXPECT_EQ(routing::Routing().windows.hwndGrid, nullptr);
    for (QWidget* w : QApplication::allWidgets()) {
        EXPECT_EQ(qobject_cast<listings::GridControl*>(w), nullptr);
        EXPECT_EQ(qobject_cast<listings::ListingsGrid*>(w), nullptr);
    }
}

} // namespace
