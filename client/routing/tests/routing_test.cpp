// The window routing: the factories' classes, borders and visibility, the exclusive-pane rule, the
// slots, and the routing of host commands to pages and panes (panes of later areas are stand-ins).
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <algorithm>
#include <cstring>

#include "pages/pages.h"
#include "routing/callbacks.h"
#include "testing/pages_fixture.h"
#include "routing/route_table.h"
#include "routing/window_routing.h"
#include "ui/frame_access.h"
#include "ui/pane_placement.h"
#include "ui/requests.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "vidparse.h"
#include "zlv/global_memory.h"

using namespace zlvo;
using namespace zlvo::pagetest;

namespace {

routing::WindowSlots& Slots() { return routing::Routing().windows; }
// Gives a marker text when the control is missing, so the comparison fails with a readable value
// instead of reading through null.
QString Label(QWidget* pane, int id) {
    auto* l = FindControlAs<QLabel>(pane, id);
    return l ? l->text() : QStringLiteral("<none>");
}

class RoutingTest : public PagesTest {
protected:
    void Route(int id, const char* text = nullptr, std::intptr_t value = 0) {
        SendCommandText(m_frame, id, text, value);
    }
    StandInPane* PaneOf(QPointer<QWidget>& slot) { return dynamic_cast<StandInPane*>(slot.data()); }
    // Counts the panes that are direct children of the page; controls inside a pane are left out,
    // and without a page the count is 0.
    int PanesOnPage() const {
        int n = 0;
        if (QWidget* page = Slots().hwndPage)
            for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                n += dynamic_cast<StandInPane*>(w) != nullptr;
        return n;
    }
};

// Creates one pane per row on the same page and checks it right after its creation, because a
// later pane may hide an earlier one (see the exclusive rule below).
TEST_F(RoutingTest, PaneFactoryBordersAndVisibility) {
    QWidget* page = routing::CreatePage(page::Blank, CmdArg{0, nullptr});
    // Columns: the pane kind, its window class, whether it has a border and whether it starts
    // visible. Search and Search4 share a class, so those two can be told apart by the control id
    // but not by the class; Mail is the row that starts hidden.
    const struct {
        int kind;
        const char* cls;
        bool border, shown;
    } rows[] = {{pane::Horoscope, "vexaHoroScope", true, true},
                {pane::MultiCombo, "vexaMultiComboSearch", false, true},
                {pane::ChatRooms, "vexaGroupChatRoomsClass", false, true},
                {pane::Search, "vexaSearchClass", false, true},
                {pane::Search4, "vexaSearchClass", false, true},
                {pane::Mail, "vexaMailClass", true, false},
                {pane::PrimetimeSearch, "vexaCalSearch", true, true},
                {pane::MailHitList, "vexaTVHitlistClass", true, true}};
    for (const auto& r : rows) {
        EXPECT_EQ(routing::PaneClass(r.kind).toStdString(), r.cls);
        QWidget* pane = routing::CreatePane(page, r.kind);
        ASSERT_NE(pane, nullptr) << r.kind;
        EXPECT_EQ(WindowClassName(pane).toStdString(), r.cls);
        EXPECT_EQ(ControlId(pane), r.kind);
        EXPECT_EQ(pane->property("zlvoBorder").toBool(), r.border) << r.kind;
        EXPECT_EQ(pane->isVisibleTo(page), r.shown) << r.kind;
    }
    EXPECT_EQ(routing::PageClass(page::Viewer), QStringLiteral("vexaViewerClass"));
    EXPECT_TRUE(routing::PaneClass(0).isEmpty());
}

// Creating an exclusive pane hides one visible pane of the exclusive set, the first in a fixed
// order, and not all of them. The test makes two visible at once to show the difference.
TEST_F(RoutingTest, ExclusivePaneHidesTheFirstInOrder) {
    QWidget* page = routing::CreatePage(page::Tv, {});
    QWidget* chat = routing::CreatePane(page, pane::ChatEdit);
    QWidget* hits = routing::CreatePane(page, pane::ListingsHitList);
    EXPECT_FALSE(chat->isVisibleTo(page));
    chat->show();
    QWidget* search = routing::CreatePane(page, pane::Horoscope); // not exclusive: hides nothing
    EXPECT_TRUE(hits->isVisibleTo(page));
    routing::CreatePane(page, pane::GroupChat);
    EXPECT_FALSE(hits->isVisibleTo(page)); // the listings hit list comes before the one-on-one chat in the order
    EXPECT_TRUE(chat->isVisibleTo(page));
    EXPECT_TRUE(search->isVisibleTo(page));
}

// A pane places itself by the side panel of the page it is made for, as the routing gave it.
TEST_F(RoutingTest, PaneTakesItsPlacementAtCreation) {
    QWidget* page = routing::CreatePage(page::Tv, {});
    for (const int side : {routing::kCommunitySidePanel, routing::kSearchSidePanel}) {
        // Has to be set before CreatePane, since the pane takes the width while it is made. For a
        // panel of 100 the writer would stand at 222.
        routing::Routing().nSidePanelWidth = side;
        QWidget* writer = routing::CreatePane(page, pane::MailWrite); // placed 122 right of the panel
        ASSERT_NE(writer, nullptr);
        EXPECT_EQ(writer->x(), side + 122);
    }
}

TEST_F(RoutingTest, MissingClassGoesToTheDebugOutputOnly) {
    EXPECT_EQ(routing::CreatePage(page::Player, {}), nullptr);
    ASSERT_EQ(m_debug.size(), 1u);
    EXPECT_EQ(m_debug[0], "CreatePage: window class vexaPlayer is not registered");
    EXPECT_TRUE(m_messages.empty());
}

// The slot remembers the open pane: a second command finds it there and makes no second one. Both
// the pointer and the count are checked, as another pane on the page could exist without the slot
// pointing to it.
TEST_F(RoutingTest, SecondOpenOnlyFocuses) {
    Route(cmd::OpenHoroscope);
    ASSERT_NE(Slots().hwndHoroscope, nullptr);
    QWidget* first = Slots().hwndHoroscope;
    EXPECT_EQ(Slots().hwndPage->windowTitle(), QStringLiteral("Horoscopes"));
    Route(cmd::OpenHoroscope);
    EXPECT_EQ(Slots().hwndHoroscope, first);
    EXPECT_EQ(PanesOnPage(), 1);
    EXPECT_EQ(routing::Routing().nSidePanelWidth, routing::kSearchSidePanel);
}

// A blank page takes its variant from nPageCode: the four department codes give their rows, the
// offline code and an unknown one give 0. The second half checks what happens to a page that is
// already there: it stays for the same department and is replaced for another.
TEST_F(RoutingTest, BlankPageVariantFollowsThePageCode) {
    const int rows[][2] = {{code::ListingsArea, cmd::RowListings},     {code::DepartmentsArea, cmd::RowDepartments},
                           {code::ChatAndMailArea, cmd::RowChatAndMail}, {code::FunAndGamesArea, cmd::RowFunAndGames},
                           {code::OfflineArea, 0},                       {1492, 0}}; // 1492: any other
    for (const auto& row : rows) {
        routing::Routing().nPageCode = row[0];
        Route(cmd::OpenListSearch);
        auto* page = dynamic_cast<pages::BlankPage*>(Slots().hwndPage.data());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Variant(), row[1]) << row[0];
        Route(cmd::ClosePanes);
        Pump();
    }
    // A blank page of another department left in place gives way, with its panes.
    routing::Routing().nPageCode = code::ListingsArea;
    Route(cmd::OpenListSearch);
    // QPointer turns null when the window is destroyed, which is how the test tells a deleted page
    // from one that merely left its slot.
    QPointer<QWidget> listings = Slots().hwndPage;
    routing::Routing().nPageCode = code::DepartmentsArea;
    Route(cmd::OpenComboSearch);
    Pump();
    EXPECT_TRUE(listings.isNull());
    EXPECT_EQ(Slots().hwndListSearch, nullptr);
    EXPECT_EQ(dynamic_cast<pages::BlankPage*>(Slots().hwndPage.data())->Variant(), cmd::RowDepartments);
    Route(cmd::OpenListSearch); // the same department keeps its page
    EXPECT_NE(Slots().hwndComboSearch, nullptr);
}

// Follows a hit list from opening to the end. The pane comes with list redrawing off, takes title
// and entries, and HitListShown then selects the first entry and turns redrawing on. With no
// search open the routing adds a vexaBlankSearch pane and sets fSearchWithHits, and ClosePanes
// removes both panes with the page.
TEST_F(RoutingTest, HitListBringsABlankSearchAndTheCallClosesBoth) {
    Route(cmd::OpenHitList);
    StandInPane* hits = PaneOf(Slots().hwndHitList);
    StandInPane* search = PaneOf(Slots().hwndSearch);
    ASSERT_NE(hits, nullptr);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->className, QStringLiteral("vexaBlankSearch"));
    EXPECT_TRUE(routing::Routing().fSearchWithHits);
    EXPECT_TRUE(routing::Routing().fHitListTitle);
    EXPECT_EQ(hits->commands, (std::vector<int>{cmd::HitListTitleFollows}));
    EXPECT_FALSE(FindControl(hits, ctl::MainList)->updatesEnabled());
    Route(cmd::HitListPageTitle, "Matches");
    EXPECT_EQ(Slots().hwndPage->windowTitle(), QStringLiteral("Matches"));
    Route(cmd::HitEntry, "one");
    Route(cmd::HitListShown);
    auto* list = FindControlAs<QListWidget>(hits, ctl::MainList);
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->updatesEnabled());
    QPointer<QWidget> page = Slots().hwndPage;
    Route(cmd::ClosePanes);
    Pump();
    EXPECT_EQ(Slots().hwndHitList, nullptr);
    EXPECT_EQ(Slots().hwndSearch, nullptr);
    EXPECT_TRUE(page.isNull());
    EXPECT_FALSE(routing::Routing().fSearchWithHits);
    EXPECT_EQ(m_frame->commands.back(), cmd::CloseOutboxNotice); // the upload notices close too
}

// With a search already open the hit list leaves it in place instead of adding the blank one. The
// listings pane here also gets no HitListTitleFollows, fHitListTitle stays false and a later
// HitListPageTitle does not reach the page title.
TEST_F(RoutingTest, HitListWithItsSearchOpen) {
    Route(cmd::OpenSearch);
    ASSERT_NE(PaneOf(Slots().hwndSearch), nullptr);
    EXPECT_EQ(PaneOf(Slots().hwndSearch)->commands, (std::vector<int>{cmd::OpenSearch}));
    Route(cmd::OpenListingsHitList);
    StandInPane* hits = PaneOf(Slots().hwndHitList);
    ASSERT_NE(hits, nullptr);
    EXPECT_EQ(hits->className, QStringLiteral("vexaListingsHitlist"));
    EXPECT_EQ(PaneOf(Slots().hwndSearch)->className, QStringLiteral("vexaSearchClass"));
    EXPECT_FALSE(routing::Routing().fHitListTitle);
    EXPECT_TRUE(hits->commands.empty());
    Route(cmd::HitListPageTitle, "ignored");
    EXPECT_NE(Slots().hwndPage->windowTitle(), QStringLiteral("ignored"));
    // Listing lines: the text in the hidden list, its index in the shown one.
    Route(cmd::ListingEntry, "first");
    Route(cmd::ListingEntry, "second");
    // Both lists must grow together: the shown line keeps in Qt::UserRole the row of its text in
    // the hidden list, so the second entry has index 1 in both.
    EXPECT_EQ(FindControlAs<QListWidget>(hits, ctl::HiddenList)->item(1)->text(), QStringLiteral("second"));
    EXPECT_EQ(FindControlAs<QListWidget>(hits, ctl::MainList)->item(1)->data(Qt::UserRole).toInt(), 1);
    Route(cmd::HitCount, nullptr, 7);
    EXPECT_EQ(Label(hits, ctl::Count), QStringLiteral("Total Items: 7\n"));
}

// The selection code set before the command decides pane class, pane kind and page title. The
// primetime row alone expects fSearchWithHits. Two kinds share the class vexaCalSearch and the
// slot hwndCalSearch, while the custom search has a slot of its own.
TEST_F(RoutingTest, ListingsSearchBySelectionCode) {
    const struct {
        int selection;
        const char* cls;
        int kind;
        const char* title;
        bool withHits;
    } rows[] = {{code::PrimetimeButton, "vexaCalSearch", pane::PrimetimeSearch, "Tonight's Primetime Listings", true},
                {code::ExtendedListingsButton, "vexaCalSearch", pane::CalSearch, "Extended Listings", false},
                {1205, "vexaListingsSearch", pane::ListingsSearch, "Custom Listings", false}}; // 1205: any other
    for (const auto& r : rows) {
        routing::SetSelectionCode(r.selection);
        Route(cmd::OpenListingsSearch);
        QWidget* pane = r.kind == pane::ListingsSearch ? Slots().hwndListingsSearch : Slots().hwndCalSearch;
        auto* standIn = dynamic_cast<StandInPane*>(pane);
        ASSERT_NE(standIn, nullptr) << r.selection;
        EXPECT_EQ(standIn->className.toStdString(), r.cls);
        EXPECT_EQ(ControlId(pane), r.kind);
        EXPECT_EQ(Slots().hwndPage->windowTitle().toStdString(), r.title);
        if (r.kind != pane::ListingsSearch) {
            EXPECT_EQ(Label(pane, ctl::Title).toStdString(), r.title);
        }
        EXPECT_EQ(routing::Routing().fSearchWithHits, r.withHits);
        Route(cmd::OpenListingsSearch); // already open: nothing more
        Pump();
        EXPECT_EQ(standIn->commands, (std::vector<int>{cmd::PaneReady}));
        Route(cmd::ClosePanes);
        Pump();
    }
}

TEST_F(RoutingTest, TextsReachTheirFields) {
    settings::Set("UserID", "viewer7");
    Route(cmd::OpenGuideSearch);
    EXPECT_EQ(Label(Slots().hwndGuideSearch, ctl::Title), QStringLiteral("Personal Zelvo for viewer7"));
    EXPECT_EQ(routing::Routing().nPageCode, code::ListingsArea);
    Route(cmd::ClosePanes);
    Route(cmd::OpenSearch);
    const struct {
        int command;
        int field;
    } rows[] = {{cmd::SearchTitle, ctl::Title},
                {cmd::SearchLabel1, ctl::Label1},
                {cmd::SearchLabel5, ctl::Label5},
                {cmd::SearchLabel6, ctl::Label6}};
    for (const auto& r : rows) {
        Route(r.command, "value");
        EXPECT_EQ(Label(Slots().hwndSearch, r.field), QStringLiteral("value")) << r.command;
    }
    Route(cmd::ClosePanes);
    // The value is the page id, the same that TranslatePage puts in as P::Fixed; the routing turns
    // PageMultiList3 into OpenSearch3 and sends that to the pane.
    Route(cmd::OpenMultiCombo, nullptr, PageMultiList3);
    EXPECT_EQ(PaneOf(Slots().hwndMultiCombo)->commands, (std::vector<int>{cmd::OpenSearch3}));
    Route(cmd::MultiComboItem3, "line");
    EXPECT_EQ(FindControlAs<QComboBox>(Slots().hwndMultiCombo, ctl::Choice3)->itemText(0), QStringLiteral("line"));
    Route(cmd::MultiComboLabel3, "label");
    EXPECT_EQ(Label(Slots().hwndMultiCombo, ctl::Label3), QStringLiteral("label"));
}

// A talk show command may come before its pane exists. The routing then keeps it in
// nPendingTalkShow and, when OpenTalkShow creates the pane, delivers it and sets the field back to
// 0.
TEST_F(RoutingTest, PendingTalkShowCommandWaitsForThePane) {
    Route(cmd::TalkShowMaySpeak);
    EXPECT_EQ(routing::Routing().nPendingTalkShow, cmd::TalkShowMaySpeak);
    Route(cmd::OpenTalkShow);
    QWidget* show = Slots().hwndTalkShow;
    ASSERT_NE(show, nullptr);
    QWidget* input = FindControl(show, ctl::Input);
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->isVisibleTo(show)); // the pane got it: the user may speak
    EXPECT_EQ(routing::Routing().nPendingTalkShow, 0);
    EXPECT_TRUE(pages::SpeakerButtons()); // the TV page got it as well
    auto* page = dynamic_cast<pages::TvPage*>(Slots().hwndPage.data());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Row(), cmd::RowTalkShow);
    EXPECT_EQ(routing::Routing().nSidePanelWidth, routing::kCommunitySidePanel);
    Route(cmd::TalkShow2);
    EXPECT_TRUE(input->isVisibleTo(show)); // a speaker keeps the input after a viewer's question
    // The speaker flag belongs to the pages module and not to a window of this test, so it is
    // reset by hand; otherwise a later test could start with the speaker buttons on.
    pages::SetSpeakerButtonsForTesting(false);
}

// Mail is created hidden, as in the factory table above, and gives way as soon as a message opens.
// A second OpenMessage does more than focus: it puts the open reader back into its reading state.
TEST_F(RoutingTest, MessageReaderReplacesTheMailList) {
    Route(cmd::OpenMail);
    ASSERT_NE(Slots().hwndMail, nullptr);
    EXPECT_FALSE(Slots().hwndMail->isVisibleTo(Slots().hwndPage));
    auto* page = dynamic_cast<pages::TvPage*>(Slots().hwndPage.data());
    EXPECT_EQ(page->Row(), cmd::RowMail);
    Route(cmd::OpenMessage);
    Pump();
    EXPECT_EQ(Slots().hwndMail, nullptr);
    ASSERT_NE(Slots().hwndMessage, nullptr);
    EXPECT_EQ(page->Row(), cmd::RowMessage);
    // Open already: the reader is told to show its reading state again (its reply fields hide).
    QWidget* reply = FindControl(Slots().hwndMessage, ctl::Input);
    ASSERT_NE(reply, nullptr);
    reply->show();
    Route(cmd::OpenMessage);
    EXPECT_FALSE(reply->isVisibleTo(Slots().hwndMessage));
    Route(cmd::CloseMessage);
    EXPECT_EQ(Slots().hwndMessage, nullptr);
}

// The department data travels as a memory handle in the command's value. One block serves all
// three rounds: department 4 creates a page, department 2 replaces it and destroys the old one,
// while 7 matches no department and leaves the current page in its slot.
TEST_F(RoutingTest, DepartmentPageReplacesThePreviousOne) {
    const std::uint32_t handle = zlv::GlobalAlloc(sizeof(VidMenuFrame));
    auto* block = static_cast<VidMenuFrame*>(zlv::GlobalLock(handle));
    std::strcpy(block->szTitle, "Fun & Games");
    block->nSelected = 4;
    zlv::GlobalUnlock(handle);
    Route(cmd::DepartmentPage, nullptr, handle);
    auto* first = dynamic_cast<pages::DepartmentPage*>(Slots().hwndDeptPage.data());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Department(), 4);
    EXPECT_EQ(routing::Routing().nPageCode, code::FunAndGamesArea);
    QPointer<QWidget> gone = first;
    static_cast<VidMenuFrame*>(zlv::GlobalLock(handle))->nSelected = 2;
    zlv::GlobalUnlock(handle);
    Route(cmd::DepartmentPage, nullptr, handle);
    Pump();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(dynamic_cast<pages::DepartmentPage*>(Slots().hwndDeptPage.data())->Department(), 2);
    static_cast<VidMenuFrame*>(zlv::GlobalLock(handle))->nSelected = 7; // no such department
    zlv::GlobalUnlock(handle);
    QPointer<QWidget> kept = Slots().hwndDeptPage;
    Route(cmd::DepartmentPage, nullptr, handle);
    EXPECT_EQ(Slots().hwndDeptPage, kept);
    // The test owns the block and may free it only after the last command that names it.
    zlv::GlobalFree(handle);
}

// After a listing record the parser holds while it takes the host back to the list, and refuses
// requests; the last one asked for meanwhile waits for the hold's end, and a call's end forgets it.
TEST_F(RoutingTest, RequestDuringTheParsersHoldGoesOutWhenItEnds) {
    routing::SETSTATUS(StatusHold);
    SendRequest(ReqGotoService, KeywordServiceCommand, "chat");
    // Just one request is remembered during the hold: "zlv_gtv" pushes out "chat", which is never
    // sent.
    SendRequest(ReqGotoService, KeywordServiceCommand, "zlv_gtv");
    SendRequest(ReqTick, 0, nullptr); // the tick still reaches the parser
    EXPECT_TRUE(IsBusyCursor());
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqTick, 0, ""}}));
    routing::SETSTATUS(StatusResetBegin);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqGotoService, KeywordServiceCommand, "zlv_gtv"}}));
    EXPECT_FALSE(IsBusyCursor());

    routing::SETSTATUS(StatusHold);
    SendRequest(ReqGotoService, KeywordServiceCommand, "mail");
    routing::EndOfCall();
    EXPECT_FALSE(IsBusyCursor());
    // The hold ended with the call and "mail" was dropped, so this status releases nothing and
    // "forum" goes straight out.
    routing::SETSTATUS(StatusResetBegin);
    SendRequest(ReqGotoService, KeywordServiceCommand, "forum");
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqGotoService, KeywordServiceCommand, "forum"}}));
}

// Opens a cover and two panes on a page, then closes them in one call. The slots and the window
// area are both checked, since a window could be gone from its slot and still stand in the area.
TEST_F(RoutingTest, EndOfCallClosesEverything) {
    const std::uint32_t handle = zlv::GlobalAlloc(sizeof(VidFramesBlock));
    Route(cmd::Welcome, nullptr, handle);
    zlv::GlobalFree(handle);
    ASSERT_NE(Slots().hwndCover, nullptr);
    Route(cmd::OpenChatRooms);
    Route(cmd::OpenChatEdit);
    ASSERT_NE(Slots().hwndChatEdit, nullptr);
    QPointer<QWidget> page = Slots().hwndPage;
    Shell().closeServiceWindows();
    Pump();
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(Slots().hwndCover, nullptr);
    EXPECT_EQ(Slots().hwndChatRooms, nullptr);
    EXPECT_EQ(Slots().hwndChatEdit, nullptr);
    EXPECT_TRUE(m_frame->Area()->subWindowList().isEmpty());
}

} // namespace

// Every row of the route table, run on stand-in windows in its slot: each action reaches its
// window and control. A failure names the row ("ListSearchDescription (2266): ListSearch SetField
// Instruction (1600)").
class RouteRowTest : public RoutingTest {
protected:
    // The text a control shows, whatever its kind.
    static QString TextOf(QWidget* w) {
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
        return w ? w->windowTitle() : QStringLiteral("<none>");
    }
    static int Lines(QWidget* w) {
        if (auto* l = qobject_cast<QListWidget*>(w)) return l->count();
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->count();
        return -1;
    }
    static int Current(QWidget* w) {
        if (auto* l = qobject_cast<QListWidget*>(w)) return l->currentRow();
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentIndex();
        // -2, because Qt already uses -1 for a list or combo box without a selection.
        return -2;
    }
    // Leaves the new line unselected on purpose: a combo box selects the first item added to it by
    // itself, and SelectFirst would then pass without doing anything.
    static void AddOne(QWidget* w) {
        if (auto* l = qobject_cast<QListWidget*>(w)) l->addItem(QStringLiteral("line"));
        if (auto* c = qobject_cast<QComboBox*>(w)) c->addItem(QStringLiteral("line"));
        if (auto* l = qobject_cast<QListWidget*>(w)) l->setCurrentRow(-1);
        if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(-1);
    }
};

// Takes each simple row through the same steps: build a page and, if the row names another slot, a
// pane on it; where needed, bring the control into the state opposite to the action's result; send
// the command; check the effect; clear the slots. A new row is covered without a change here,
// while a new action needs a case in the switch.
TEST_F(RouteRowTest, EveryRowReachesItsWindowAndControl) {
    using routing::Act;
    using routing::Slot;
    for (const routing::RouteRow& row : routing::RouteTable()) {
        if (row.action == Act::Call || row.action == Act::Nothing || row.action == Act::Focus ||
            row.action == Act::ShowPage)
            continue; // compound cases and focus have their own tests below and above
        // A row with span 3 serves three consecutive commands, and each reaches the control at the
        // same distance from row.control: command + 2 goes with control + 2.
        for (int n = 0; n < row.span; ++n) {
            const int command = row.command + n;
            const std::string what = routing::DescribeRoute(row, command);
            // For Send and Post, row.control holds the command to pass on rather than a control
            // id, so it does not move with n; a 0 stays 0 and means the window itself.
            const int control = row.control && row.action != Act::Send && row.action != Act::Post ? row.control + n
                                                                                                   : row.control;
            // A page (a stand-in, so that forwarded commands are seen) and the row's window on it.
            auto* page = new StandInPane(QStringLiteral("vexaTVPage"), m_frame->Area());
            Slots().hwndPage = page;
            StandInPane* pane = page;
            if (row.slot != Slot::Page) {
                pane = new StandInPane(row.slot == Slot::MultiCombo ? QStringLiteral("vexaMultiComboSearch")
                                                                    : QStringLiteral("vexaStandIn"),
                                       page);
                routing::SlotWindow(row.slot) = pane;
            }
            // Act::Close destroys the pane, so the steps after the command reach it through a
            // QPointer, which is null by then.
            QPointer<StandInPane> alive = pane;
            std::vector<int> received;
            pane->alsoLog = &received;
            QWidget* target = control ? FindControl(pane, control) : pane;
            // These actions work on the window or name a command, so they may lack a control; for
            // the others a null target would be used below.
            ASSERT_TRUE(target != nullptr || row.action == Act::Forward || row.action == Act::Send ||
                        row.action == Act::Post || row.action == Act::Close || row.action == Act::PageTitle)
                << what << ": no such control on the stand-in";
            // The setup makes the state differ from the expected result; otherwise a row that does
            // nothing would pass.
            if (row.action == Act::SelectFirst || row.action == Act::EmptyList) AddOne(target);
            if (row.action == Act::Show) target->hide();
            if (row.action == Act::Hide) target->show();
            if (row.action == Act::RedrawOn) target->setUpdatesEnabled(false);
            const int linesBefore = Lines(target);

            Route(command, "value");
            Pump();

            auto has = [&](int id) { return std::find(received.begin(), received.end(), id) != received.end(); };
            switch (row.action) {
            case Act::Forward: EXPECT_TRUE(has(command)) << what; break;
            case Act::Send:
            case Act::Post: EXPECT_TRUE(has(row.control)) << what; break;
            case Act::SetField: EXPECT_EQ(TextOf(target), QStringLiteral("value")) << what; break;
            case Act::TitleAndField:
                EXPECT_EQ(TextOf(target), QStringLiteral("value")) << what;
                EXPECT_EQ(page->windowTitle(), QStringLiteral("value")) << what;
                break;
            case Act::PageTitle: EXPECT_EQ(page->windowTitle(), QStringLiteral("value")) << what; break;
            case Act::AddLine: EXPECT_EQ(Lines(target), linesBefore + 1) << what; break;
            case Act::SelectFirst: EXPECT_EQ(Current(target), 0) << what; break;
            case Act::EmptyList: EXPECT_EQ(Lines(target), 0) << what; break;
            case Act::Show: EXPECT_TRUE(target->isVisibleTo(target->parentWidget())) << what; break;
            case Act::Hide: EXPECT_FALSE(target->isVisibleTo(target->parentWidget())) << what; break;
            case Act::RedrawOn: EXPECT_TRUE(target->updatesEnabled()) << what; break;
            case Act::Close:
                EXPECT_TRUE(routing::SlotWindow(row.slot).isNull()) << what;
                EXPECT_TRUE(alive.isNull()) << what;
                break;
            default: break;
            }
            // The vector received ends with this round, so a pane that is still alive must stop
            // writing to it.
            if (alive) alive->alsoLog = nullptr;
            // The slots are cleared before the page is deleted, and the pane goes with the page as
            // its child, so the next command starts without windows.
            routing::SlotWindow(row.slot) = nullptr;
            Slots().hwndPage = nullptr;
            delete page;
            Pump();
        }
    }
}
