// The window routing: the factories' classes, borders and visibility, the exclusive-pane rule, the
// slots, and the routing of host commands to pages and panes (panes of later areas are stand-ins).
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <cstring>

#include "pages/pages.h"
#include "pages_fixture.h"
#include "routing/window_routing.h"
#include "ui/frame_access.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "vidparse.h"
#include "zlv/global_memory.h"

using namespace zlvo;
using namespace zlvo::pagetest;

namespace {

// Sends numbered host commands to the frame and checks which pages and panes result, with their
// class, title, visibility and the commands passed on to them. Route is the usual way in; the
// routing stores the windows it opens in shared slots, which the tests read back through Slots(),
// while the first tests call the page and pane factories directly. Slots, page code and flags
// persist from one command to the next, so the order of commands within a test matters. Where a
// test expects a closed window to be destroyed, it calls Pump() first.
routing::WindowSlots& Slots() { return routing::Routing().windows; }
// A missing label gives a text of its own, so a comparison can tell it from a label that is there
// but empty.
QString Label(QWidget* pane, int id) {
    auto* l = FindControlAs<QLabel>(pane, id);
    return l ? l->text() : QStringLiteral("<none>");
}

class RoutingTest : public PagesTest {
protected:
    // The value carries whatever the command needs: a count such as 7 for 3125, or a global memory
    // handle for 2127 and 2128.
    void Route(int id, const char* text = nullptr, std::intptr_t value = 0) {
        SendCommandText(m_frame, id, text, value);
    }
    StandInPane* PaneOf(QPointer<QWidget>& slot) { return dynamic_cast<StandInPane*>(slot.data()); }
    // Looks at direct children of the current page, so widgets inside a pane are not counted; with
    // no page open the result is 0.
    int PanesOnPage() const {
        int n = 0;
        if (QWidget* page = Slots().hwndPage)
            for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                n += dynamic_cast<StandInPane*>(w) != nullptr;
        return n;
    }
};

TEST_F(RoutingTest, PaneFactoryBordersAndVisibility) {
    QWidget* page = routing::CreatePage(2252, CmdArg{0, nullptr});
    // 3057 and 3068 share one class, so the control id, which must equal the kind, is what tells
    // such panes apart. 3048 is the one row that starts hidden.
    const struct {
        int kind;
        const char* cls;
        bool border, shown;
    } rows[] = {{2255, "vexaHoroScope", true, true},   {2346, "vexaMultiComboSearch", false, true},
                {3000, "vexaGroupChatRoomsClass", false, true}, {3057, "vexaSearchClass", false, true},
                {3068, "vexaSearchClass", false, true}, {3048, "vexaMailClass", true, false},
                {2359, "vexaCalSearch", true, true},    {3154, "vexaTVHitlistClass", true, true}};
    for (const auto& r : rows) {
        EXPECT_EQ(routing::PaneClass(r.kind).toStdString(), r.cls);
        QWidget* pane = routing::CreatePane(page, r.kind);
        ASSERT_NE(pane, nullptr) << r.kind;
        EXPECT_EQ(WindowClassName(pane).toStdString(), r.cls);
        EXPECT_EQ(ControlId(pane), r.kind);
        EXPECT_EQ(pane->property("zlvoBorder").toBool(), r.border) << r.kind;
        // isVisibleTo asks whether the pane would show if the page did, so the answer does not
        // depend on the page being on screen.
        EXPECT_EQ(pane->isVisibleTo(page), r.shown) << r.kind;
    }
    EXPECT_EQ(routing::PageClass(2303), QStringLiteral("vexaViewerClass"));
    EXPECT_TRUE(routing::PaneClass(9999).isEmpty());
}

TEST_F(RoutingTest, ExclusivePaneHidesTheFirstInOrder) {
    QWidget* page = routing::CreatePage(2305, {});
    QWidget* chat = routing::CreatePane(page, 3033);
    QWidget* hits = routing::CreatePane(page, 3119);
    EXPECT_FALSE(chat->isVisibleTo(page));
    // Creating 3119 hid this pane. Showing it by hand puts two exclusive panes in view at once, so
    // the next exclusive pane has two candidates and must hide just one.
    chat->show();
    QWidget* search = routing::CreatePane(page, 2255); // not exclusive: hides nothing
    EXPECT_TRUE(hits->isVisibleTo(page));
    routing::CreatePane(page, 3004);
    EXPECT_FALSE(hits->isVisibleTo(page)); // 3119 comes before 3033 in the order
    EXPECT_TRUE(chat->isVisibleTo(page));
    EXPECT_TRUE(search->isVisibleTo(page));
}

TEST_F(RoutingTest, MissingClassGoesToTheDebugOutputOnly) {
    // The factory answers an unregistered class with null, so code that calls it has to be ready
    // for that.
    EXPECT_EQ(routing::CreatePage(2281, {}), nullptr);
    ASSERT_EQ(m_debug.size(), 1u);
    EXPECT_EQ(m_debug[0], "CreatePage: window class vexaPlayer is not registered");
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(RoutingTest, SecondOpenOnlyFocuses) {
    Route(2255);
    ASSERT_NE(Slots().hwndHoroscope, nullptr);
    QWidget* first = Slots().hwndHoroscope;
    EXPECT_EQ(Slots().hwndPage->windowTitle(), QStringLiteral("Horoscopes"));
    Route(2255);
    EXPECT_EQ(Slots().hwndHoroscope, first);
    // The pointer comparison alone would miss an extra pane that never reached the slot, hence the
    // count.
    EXPECT_EQ(PanesOnPage(), 1);
    EXPECT_EQ(routing::Routing().nSidePanelWidth, 280);
}

TEST_F(RoutingTest, BlankPageVariantFollowsThePageCode) {
    // Pairs of page code and expected variant: 1471 gives 3147, for example, while 1484 and 1492
    // give 0.
    const int rows[][2] = {{1471, 3147}, {1474, 3148}, {1475, 3149}, {1476, 3150}, {1484, 0}, {1492, 0}};
    for (const auto& row : rows) {
        routing::Routing().nPageCode = row[0];
        Route(2256);
        auto* page = dynamic_cast<pages::BlankPage*>(Slots().hwndPage.data());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Variant(), row[1]) << row[0];
        // Closes the page so that the next row has to build a new one from its own page code.
        Route(3013);
        Pump();
    }
    // A blank page of another department left in place gives way, with its panes.
    routing::Routing().nPageCode = 1471;
    Route(2256);
    // A QPointer turns null when its widget is destroyed, so it proves the old page was deleted
    // and not merely dropped from the slot.
    QPointer<QWidget> listings = Slots().hwndPage;
    routing::Routing().nPageCode = 1474;
    Route(2257);
    Pump();
    EXPECT_TRUE(listings.isNull());
    EXPECT_EQ(Slots().hwndListSearch, nullptr);
    EXPECT_EQ(dynamic_cast<pages::BlankPage*>(Slots().hwndPage.data())->Variant(), 3148);
    Route(2256); // the same department keeps its page
    EXPECT_NE(Slots().hwndComboSearch, nullptr);
}

TEST_F(RoutingTest, HitListBringsABlankSearchAndTheCallClosesBoth) {
    // With no search open, this one command fills two slots: the hit list and a blank search
    // beside it.
    Route(3043);
    StandInPane* hits = PaneOf(Slots().hwndHitList);
    StandInPane* search = PaneOf(Slots().hwndSearch);
    ASSERT_NE(hits, nullptr);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->className, QStringLiteral("vexaBlankSearch"));
    EXPECT_TRUE(routing::Routing().fSearchWithHits);
    EXPECT_TRUE(routing::Routing().fHitListTitle);
    EXPECT_EQ(hits->commands, (std::vector<int>{3121}));
    // The list does not repaint while it is being filled. After 3073 has added a line and 3074 has
    // followed, row 0 is selected and updates are on again.
    EXPECT_FALSE(FindControl(hits, 2129)->updatesEnabled());
    Route(3072, "Matches");
    EXPECT_EQ(Slots().hwndPage->windowTitle(), QStringLiteral("Matches"));
    Route(3073, "one");
    Route(3074);
    auto* list = FindControlAs<QListWidget>(hits, 2129);
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->updatesEnabled());
    QPointer<QWidget> page = Slots().hwndPage;
    Route(3013);
    Pump();
    EXPECT_EQ(Slots().hwndHitList, nullptr);
    EXPECT_EQ(Slots().hwndSearch, nullptr);
    EXPECT_TRUE(page.isNull());
    EXPECT_FALSE(routing::Routing().fSearchWithHits);
    EXPECT_EQ(m_frame->commands.back(), 3177); // the upload notices close too
}

TEST_F(RoutingTest, HitListWithItsSearchOpen) {
    // Opening the search first is the point: the hit list must leave it in place, so its class
    // stays vexaSearchClass instead of becoming the blank one.
    Route(3057);
    ASSERT_NE(PaneOf(Slots().hwndSearch), nullptr);
    EXPECT_EQ(PaneOf(Slots().hwndSearch)->commands, (std::vector<int>{3057}));
    Route(3119);
    StandInPane* hits = PaneOf(Slots().hwndHitList);
    ASSERT_NE(hits, nullptr);
    EXPECT_EQ(hits->className, QStringLiteral("vexaListingsHitlist"));
    EXPECT_EQ(PaneOf(Slots().hwndSearch)->className, QStringLiteral("vexaSearchClass"));
    EXPECT_FALSE(routing::Routing().fHitListTitle);
    EXPECT_TRUE(hits->commands.empty());
    // With fHitListTitle off the text must not reach the page title, the reverse of the previous
    // test.
    Route(3072, "ignored");
    EXPECT_NE(Slots().hwndPage->windowTitle(), QStringLiteral("ignored"));
    // Listing lines: the text in the hidden list, its index in the shown one.
    Route(3120, "first");
    Route(3120, "second");
    EXPECT_EQ(FindControlAs<QListWidget>(hits, 2270)->item(1)->text(), QStringLiteral("second"));
    // The second line sits at row 1 in both lists, and the 1 stored with the shown item leads back
    // to its text.
    EXPECT_EQ(FindControlAs<QListWidget>(hits, 2129)->item(1)->data(Qt::UserRole).toInt(), 1);
    Route(3125, nullptr, 7);
    EXPECT_EQ(Label(hits, 3125), QStringLiteral("Total Items: 7\n"));
}

TEST_F(RoutingTest, ListingsSearchBySelectionCode) {
    const struct {
        int selection;
        const char* cls;
        int kind;
        const char* title;
        bool withHits;
    } rows[] = {{1292, "vexaCalSearch", 2359, "Tonight's Primetime Listings", true},
                {1107, "vexaCalSearch", 2259, "Extended Listings", false},
                {1205, "vexaListingsSearch", 2258, "Custom Listings", false}};
    for (const auto& r : rows) {
        // The selection code decides what 2258 opens: 1292 leads to pane 2359, 1107 to 2259, and
        // 1205 to 2258 itself.
        routing::SetSelectionCode(r.selection);
        Route(2258);
        // The two calendar kinds share one slot, while 2258 has its own.
        QWidget* pane = r.kind == 2258 ? Slots().hwndListingsSearch : Slots().hwndCalSearch;
        auto* standIn = dynamic_cast<StandInPane*>(pane);
        ASSERT_NE(standIn, nullptr) << r.selection;
        EXPECT_EQ(standIn->className.toStdString(), r.cls);
        EXPECT_EQ(ControlId(pane), r.kind);
        EXPECT_EQ(Slots().hwndPage->windowTitle().toStdString(), r.title);
        if (r.kind != 2258) {
            EXPECT_EQ(Label(pane, 1705).toStdString(), r.title);
        }
        EXPECT_EQ(routing::Routing().fSearchWithHits, r.withHits);
        Route(2258); // already open: nothing more
        Pump();
        // A repeated opening would have added a second 3117. Pump() runs before the check so that
        // a command still queued would be counted as well.
        EXPECT_EQ(standIn->commands, (std::vector<int>{3117}));
        Route(3013);
        Pump();
    }
}

TEST_F(RoutingTest, TextsReachTheirFields) {
    // Has to be stored before 2287 is routed, since the title is put together from it.
    settings::Set("UserID", "viewer7");
    Route(2287);
    EXPECT_EQ(Label(Slots().hwndGuideSearch, 1705), QStringLiteral("Personal Zelvo for viewer7"));
    EXPECT_EQ(routing::Routing().nPageCode, 1471);
    Route(3013);
    Route(3057);
    // The command number and the control it fills are unrelated, so the pairs are spelled out:
    // 3058 writes to 1705, 3059 to 2131.
    const struct {
        int command;
        int field;
    } rows[] = {{3058, 1705}, {3059, 2131}, {3063, 2135}, {3065, 2136}};
    for (const auto& r : rows) {
        Route(r.command, "value");
        EXPECT_EQ(Label(Slots().hwndSearch, r.field), QStringLiteral("value")) << r.command;
    }
    Route(3013);
    Route(2346, nullptr, 1039);
    // The pane does not see 2346 or its value 1039 as sent; what it receives is the single command
    // 3067.
    EXPECT_EQ(PaneOf(Slots().hwndMultiCombo)->commands, (std::vector<int>{3067}));
    Route(2353, "line");
    EXPECT_EQ(FindControlAs<QComboBox>(Slots().hwndMultiCombo, 2164)->itemText(0), QStringLiteral("line"));
    Route(3164, "label");
    EXPECT_EQ(Label(Slots().hwndMultiCombo, 2133), QStringLiteral("label"));
}

TEST_F(RoutingTest, PendingTalkShowCommandWaitsForThePane) {
    // No talk show pane exists yet, so the number is kept. Once 3128 opens the pane it is
    // delivered and set back to 0, which keeps it from being applied again to a later pane.
    Route(3130);
    EXPECT_EQ(routing::Routing().nPendingTalkShow, 3130);
    Route(3128);
    QWidget* show = Slots().hwndTalkShow;
    ASSERT_NE(show, nullptr);
    QWidget* input = FindControl(show, 2162);
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->isVisibleTo(show)); // the pane got it: the user may speak
    EXPECT_EQ(routing::Routing().nPendingTalkShow, 0);
    EXPECT_TRUE(pages::SpeakerButtons()); // the TV page got it as well
    auto* page = dynamic_cast<pages::TvPage*>(Slots().hwndPage.data());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Row(), 3152);
    EXPECT_EQ(routing::Routing().nSidePanelWidth, 120);
    Route(3133);
    EXPECT_TRUE(input->isVisibleTo(show)); // a speaker keeps the input after a viewer's question
    // The flag belongs to no single page and would outlast this test, so it is put back by hand.
    pages::SetSpeakerButtonsForTesting(false);
}

TEST_F(RoutingTest, MessageReaderReplacesTheMailList) {
    Route(3048);
    ASSERT_NE(Slots().hwndMail, nullptr);
    EXPECT_FALSE(Slots().hwndMail->isVisibleTo(Slots().hwndPage));
    // The same page object is kept across the switch: its row goes from 3156 for the mail list to
    // 3153 for the reader.
    auto* page = dynamic_cast<pages::TvPage*>(Slots().hwndPage.data());
    EXPECT_EQ(page->Row(), 3156);
    Route(3083);
    Pump();
    EXPECT_EQ(Slots().hwndMail, nullptr);
    ASSERT_NE(Slots().hwndMessage, nullptr);
    EXPECT_EQ(page->Row(), 3153);
    // Open already: the reader is told to show its reading state again (its reply fields hide).
    QWidget* reply = FindControl(Slots().hwndMessage, 2162);
    ASSERT_NE(reply, nullptr);
    // Shown by hand so that the second 3083 has something to hide; otherwise the check after it
    // could pass without the command doing anything.
    reply->show();
    Route(3083);
    EXPECT_FALSE(reply->isVisibleTo(Slots().hwndMessage));
    Route(3081);
    EXPECT_EQ(Slots().hwndMessage, nullptr);
}

TEST_F(RoutingTest, DepartmentPageReplacesThePreviousOne) {
    // The block travels as a handle in the command's value. It is locked just long enough to write
    // the fields and unlocked before the command is sent, and the same block is changed and reused
    // for the later commands.
    const std::uint32_t handle = zlv::GlobalAlloc(sizeof(VidMenuFrame));
    auto* block = static_cast<VidMenuFrame*>(zlv::GlobalLock(handle));
    std::strcpy(block->szTitle, "Fun & Games");
    block->nSelected = 4;
    zlv::GlobalUnlock(handle);
    Route(2127, nullptr, handle);
    auto* first = dynamic_cast<pages::DepartmentPage*>(Slots().hwndDeptPage.data());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Department(), 4);
    EXPECT_EQ(routing::Routing().nPageCode, 1476);
    QPointer<QWidget> gone = first;
    static_cast<VidMenuFrame*>(zlv::GlobalLock(handle))->nSelected = 2;
    zlv::GlobalUnlock(handle);
    Route(2127, nullptr, handle);
    Pump();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(dynamic_cast<pages::DepartmentPage*>(Slots().hwndDeptPage.data())->Department(), 2);
    static_cast<VidMenuFrame*>(zlv::GlobalLock(handle))->nSelected = 7; // no such department
    zlv::GlobalUnlock(handle);
    // Department 7 must be turned down before the open page is touched, so the page for department
    // 2 stays in its slot.
    QPointer<QWidget> kept = Slots().hwndDeptPage;
    Route(2127, nullptr, handle);
    EXPECT_EQ(Slots().hwndDeptPage, kept);
    zlv::GlobalFree(handle);
}

TEST_F(RoutingTest, EndOfCallClosesEverything) {
    const std::uint32_t handle = zlv::GlobalAlloc(sizeof(VidFramesBlock));
    Route(2128, nullptr, handle);
    zlv::GlobalFree(handle);
    ASSERT_NE(Slots().hwndCover, nullptr);
    Route(3000);
    Route(3033);
    ASSERT_NE(Slots().hwndChatEdit, nullptr);
    QPointer<QWidget> page = Slots().hwndPage;
    // The closing starts from the shell, not from a host command, and must still empty the
    // routing's slots.
    Shell().closeServiceWindows();
    Pump();
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(Slots().hwndCover, nullptr);
    EXPECT_EQ(Slots().hwndChatRooms, nullptr);
    EXPECT_EQ(Slots().hwndChatEdit, nullptr);
    // Catches a window left open in the frame even if no slot refers to it.
    EXPECT_TRUE(m_frame->Area()->subWindowList().isEmpty());
}

} // namespace
