// The page windows offscreen: filling from a menu frame, slots and their positions, tabs in their
// left- and right-hand forms, clicks and what they send, the blank page variants, the TV page's
// rows, clicks and mode commands.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <memory>
#include <set>

#include "pages/area_keyword.h"
#include "pages/pages.h"
#include "testing/pages_fixture.h"
#include "routing/window_routing.h"
#include "ui/bitmaps.h"
#include "ui/picture_button.h"
#include "ui/settings.h"
#include "ui/sound.h"
#include "ui/window_registry.h"
#include "vidparse.h"

using namespace zlvo;
using namespace zlvo::pagetest;
namespace Cover = zlvo::pages::CoverControl;
namespace Dept = zlvo::pages::DepartmentControl;
namespace Tv = zlvo::pages::TvButton;

namespace {

// Checks what the page windows show and send when they are built through routing and driven by
// command ids or mouse clicks. The cover and department tests fill a zeroed VidMenuFrame and pass
// its address as the command argument. The TV tests first send a row command, which chooses the
// set of buttons, and then mode or button commands. Results are read from the page's controls,
// from routing's page and selection codes, and from the logs that PagesTest keeps. Taking the
// requests empties their log, so each expectation covers what was sent since the preceding one.
struct MenuFixture {
    std::unique_ptr<VidMenuFrame> frame = std::make_unique<VidMenuFrame>();
    MenuFixture(const char* title = "Fixture") {
        // Zeroing sets nEntries to 0 for Add, and it supplies the terminators: each strncpy here
        // copies at most one byte less than its field holds, so the last byte stays zero.
        std::memset(frame.get(), 0, sizeof(VidMenuFrame));
        std::strncpy(frame->szTitle, title, sizeof frame->szTitle - 1);
    }
    // Appends an entry without looking at the slot, so duplicate and out-of-range slots reach the
    // page as given. The caller keeps the number of calls within the size of aEntry. The
    // description is derived from the label: "TopLeft" gets "TopLeft text", which the tests rely
    // on.
    MenuFixture& Add(int slot, int picture, const char* label, const char* command) {
        VidMenuEntry& e = frame->aEntry[frame->nEntries++];
        e.nSlot = static_cast<std::int16_t>(slot);
        e.nPicture = static_cast<std::int16_t>(picture);
        std::strncpy(e.szLabel, label, sizeof e.szLabel - 1);
        std::strncpy(e.szDescription, (std::string(label) + " text").c_str(), sizeof e.szDescription - 1);
        std::strncpy(e.szCommand, command, sizeof e.szCommand - 1);
        return *this;
    }
    // Passes the bare address of the frame. Ownership stays here, so the fixture must be alive
    // while a page is being created from it.
    CmdArg Arg() const { return CmdArg{reinterpret_cast<std::intptr_t>(frame.get()), nullptr}; }
};

// Asks whether the control would be visible if the page were, so it also works on pages that were
// never shown. A missing control counts as hidden.
bool Shown(QWidget* page, int id) {
    QWidget* w = FindControl(page, id);
    return w && w->isVisibleTo(page);
}
// Gives an empty string for a missing control or one that is not a label, so an expectation of
// empty text does not prove that the label exists.
QString Text(QWidget* page, int id) {
    auto* l = FindControlAs<QLabel>(page, id);
    return l ? l->text() : QString();
}
// The position is relative to the control's parent. A missing control gives (-1, -1), which
// differs from the positions expected in these tests.
QPoint At(QWidget* page, int id) {
    QWidget* w = FindControl(page, id);
    return w ? w->pos() : QPoint(-1, -1);
}
// The ids among `ids` that are visible on the page.
std::set<int> VisibleOf(QWidget* page, std::initializer_list<int> ids) {
    std::set<int> v;
    for (int id : ids)
        if (Shown(page, id)) v.insert(id);
    return v;
}

using CoverTest = PagesTest;

TEST_F(CoverTest, SlotsFillTheFeaturedEntriesColumnByColumn) {
    MenuFixture menu("Cover");
    // Slots 0 to 3 are the valid ones. Slot 2 is given twice to test replacement, and 4 and -1 lie
    // just outside the range at either end.
    menu.Add(0, 187, "TopLeft", "zlv_lst").Add(1, 60, "BottomLeft", "horo1").Add(2, 40, "Old", "chat")
        .Add(3, 70, "BottomRight", "cross_wd").Add(2, 41, "TopRight", "mail").Add(4, 1, "Outside", "x")
        .Add(-1, 1, "Negative", "y");
    QWidget* cover = routing::CreatePage(page::Cover, menu.Arg());
    ASSERT_NE(cover, nullptr);
    // Slots run down the left column and then the right: 0 and 1 are at x 330, 2 and 3 at x 476,
    // with y 142 for the upper and 292 for the lower one. A label starts 26 pixels to the right of
    // its button.
    const struct {
        int slot;
        QPoint button, label;
        const char* text;
        int picture;
    } rows[] = {{0, {330, 142}, {356, 142}, "TopLeft", 187},
                {1, {330, 292}, {356, 292}, "BottomLeft", 60},
                {2, {476, 142}, {502, 142}, "TopRight", 41}, // the later entry of slot 2 replaces the first
                {3, {476, 292}, {502, 292}, "BottomRight", 70}};
    auto* page = dynamic_cast<pages::CoverPage*>(cover);
    ASSERT_NE(page, nullptr);
    for (const auto& r : rows) {
        EXPECT_TRUE(Shown(cover, Cover::FeaturedButton + r.slot)) << r.slot;
        EXPECT_EQ(At(cover, Cover::FeaturedButton + r.slot), r.button) << r.slot;
        EXPECT_EQ(At(cover, Cover::FeaturedTitle + r.slot), r.label) << r.slot;
        EXPECT_EQ(Text(cover, Cover::FeaturedTitle + r.slot).toStdString(), r.text);
        EXPECT_EQ(Text(cover, Cover::FeaturedText + r.slot).toStdString(), std::string(r.text) + " text");
        // The five tabs occupy entries 0 to 4, so the featured slots follow from 5 on; slot 2 is
        // entry 7.
        EXPECT_EQ(page->Entry(5 + r.slot).nPicture, r.picture);
    }
    EXPECT_EQ(cover->windowTitle(), QStringLiteral("Cover Page"));
    // Tabs: all right-hand, pictures 348 + 4k with pressed images one higher.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(page->Entry(k).nPicture, 348 + 4 * k);
        EXPECT_EQ(page->Entry(k).nPressed, 349 + 4 * k);
        EXPECT_TRUE(Shown(cover, Cover::CoverTab + k));
    }
    // The tab column is placed from the right, by the width of one bitmap. If that were 40 pixels
    // wide, r would be 594, the first tab would sit at x 592 and the last at x 596.
    const int r = 634 - LibraryBitmapWidth(1439);
    EXPECT_EQ(At(cover, Cover::CoverTab), QPoint(r - 2, 8));
    EXPECT_EQ(At(cover, Cover::CoverTab + 4), QPoint(r + 2, 354));
}

TEST_F(CoverTest, TheWholeCardOpensItsArea) {
    MenuFixture menu;
    menu.Add(0, 187, "Tonight", "zlv_lst").Add(3, 70, "Crossword", "cross_wd");
    QWidget* cover = routing::CreatePage(page::Cover, menu.Arg());
    cover->show();
    // Drops whatever building and showing the page may have sent, so the first click is judged by
    // its own requests.
    TakeRequests();
    // The card's title and description press its button; a label of an empty slot does nothing.
    const struct {
        int label;
        const char* keyword;
    } rows[] = {{Cover::FeaturedTitle, "zlv_lst0"},
                {Cover::FeaturedText, "zlv_lst0"},
                {Cover::FeaturedTitle + 3, "cross_wd"},
                {Cover::FeaturedText + 3, "cross_wd"},
                {Cover::FeaturedTitle + 1, nullptr}};
    for (const auto& r : rows) {
        // The label of the empty slot 1 exists although it is hidden, and the click is delivered
        // to it directly. That shows that the missing entry, and not just the hiding, keeps it
        // from sending.
        QWidget* label = FindControl(cover, r.label);
        ASSERT_NE(label, nullptr) << r.label;
        QTest::mouseClick(label, Qt::LeftButton);
        // "zlv_lst" goes out as "zlv_lst0" because SetUp chose listing area 0, while "cross_wd"
        // does not depend on the area and goes out unchanged.
        const std::vector<Request> sent = TakeRequests();
        if (r.keyword)
            EXPECT_EQ(sent, (std::vector<Request>{{ReqGotoService, KeywordServiceCommand, r.keyword}}))
                << r.label;
        else
            EXPECT_TRUE(sent.empty()) << r.label;
    }
}

TEST_F(CoverTest, TabVisitsEveryButton) {
    MenuFixture menu;
    menu.Add(0, 187, "Tonight", "zlv_lst").Add(1, 60, "Stars", "horo1").Add(2, 41, "Chat", "chat")
        .Add(3, 70, "Crossword", "cross_wd");
    QWidget* cover = routing::CreatePage(page::Cover, menu.Arg());
    // isVisible() below is true only once the page is really shown; without this the set of
    // buttons would be empty.
    cover->show();
    std::set<QWidget*> buttons;
    for (QAbstractButton* b : cover->findChildren<QAbstractButton*>())
        if (b->isVisible()) buttons.insert(b);
    ASSERT_FALSE(buttons.empty());
    // Each button takes the focus, and Tab from the page reaches every one of them.
    for (QWidget* b : buttons)
        EXPECT_NE(b->focusPolicy() & Qt::TabFocus, 0) << b->accessibleName().toStdString();
    std::set<QWidget*> visited;
    QWidget* w = *buttons.begin();
    // The focus chain is a ring that also holds widgets other than buttons, so the walk is bounded
    // by steps and not by reaching an end. With 10 buttons it takes at most 48 steps. The chain
    // ignores focus policies, which is why those are checked separately above.
    for (std::size_t step = 0; step < 4 * buttons.size() + 8 && w; ++step) {
        if (buttons.count(w)) visited.insert(w);
        w = w->nextInFocusChain();
    }
    EXPECT_EQ(visited.size(), buttons.size());
}

TEST_F(CoverTest, EmptyMenuLeavesTabsAndRemoteControlOnly) {
    MenuFixture menu;
    QWidget* cover = routing::CreatePage(page::Cover, menu.Arg());
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(VisibleOf(cover, {Cover::FeaturedButton, Cover::FeaturedButton + 1, Cover::FeaturedButton + 2,
                                  Cover::FeaturedButton + 3, Cover::FeaturedTitle, Cover::FeaturedTitle + 1,
                                  Cover::FeaturedTitle + 2, Cover::FeaturedTitle + 3, Cover::FeaturedText,
                                  Cover::FeaturedText + 1, Cover::FeaturedText + 2, Cover::FeaturedText + 3})
                    .empty());
    // The tabs do not come from the menu, so all five are there even with no entries.
    EXPECT_EQ(VisibleOf(cover, {Cover::CoverTab, Cover::CoverTab + 1, Cover::CoverTab + 2,
                                Cover::CoverTab + 3, Cover::CoverTab + 4})
                  .size(),
              5u);
    auto* page = dynamic_cast<pages::CoverPage*>(cover);
    ASSERT_NE(page->RemoteControl(), nullptr);
    EXPECT_EQ(page->RemoteControl()->pos(), QPoint(60, 0));
    EXPECT_TRUE(page->RemoteControl()->isVisibleTo(cover));
}

TEST_F(CoverTest, ClicksSetCodesAndSendCommands) {
    MenuFixture menu;
    menu.Add(0, 187, "Tonight", "zlv_lst").Add(3, 70, "Crossword", "cross_wd");
    // Set before the page is created, because a page may read the area while it is being built.
    settings::Set("MyListingArea", "1");
    QWidget* cover = routing::CreatePage(page::Cover, menu.Arg());
    SendCommand(cover, Cover::FeaturedButton + 3); // bottom-right: Fun & Games, whatever its command
    EXPECT_EQ(routing::Routing().nPageCode, code::FunAndGamesArea);
    // The selection code is the picture number plus 1105: picture 70 gives 1175. Tab 2, with
    // picture 348 + 8 = 356, gives 1461 further down.
    EXPECT_EQ(routing::SelectionCode(), 70 + 1105);
    EXPECT_EQ(LastSoundRequested(), QStringLiteral("button.wav"));
    SendCommand(cover, Cover::FeaturedButton); // an area keyword gets the listing area
    EXPECT_EQ(routing::Routing().nPageCode, code::ListingsArea);
    SendCommand(cover, Cover::CoverTab + 2); // a tab: unchanged command, its picture as the selection code
    EXPECT_EQ(routing::SelectionCode(), 356 + 1105);
    EXPECT_EQ(LastSoundRequested(), QStringLiteral("tabs.wav"));
    // The three clicks are compared together, so their order counts. The tab's command stays as it
    // is, although it is sent with listing area 1 in force.
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqGotoService, KeywordServiceCommand, "cross_wd"},
                                                    {ReqGotoService, KeywordServiceCommand, "zlv_lst1"},
                                                    {ReqGotoService, KeywordServiceCommand, "submenu01-2"}}));
    // The cover tab is the exception among the tabs: it sends a command to the frame and no
    // request.
    SendCommand(cover, Cover::CoverTab);
    EXPECT_EQ(m_frame->commands.back(), cmd::FocusCover);
    EXPECT_TRUE(TakeRequests().empty());
}

using DepartmentTest = PagesTest;

TEST_F(DepartmentTest, RowsFeaturedEntriesAndTitle) {
    MenuFixture menu("Chat & Mail");
    // Slots 0 to 11 are the rows and 12 to 15 the featured entries. The first and last row are
    // filled, so both ends of the range are covered.
    menu.Add(0, 40, "Row0", "chat")
        .Add(11, 41, "Row11", "mail")
        .Add(12, 42, "TopLeft", "forum")
        .Add(13, 43, "BottomLeft", "tlkshow")
        .Add(14, 44, "TopRight", "party")
        .Add(15, 45, "BottomRight", "prof")
        .Add(16, 1, "Outside", "x");
    menu.frame->nSelected = 3;
    QWidget* page = routing::CreatePage(page::ChatAndMail, menu.Arg());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Chat & Mail"));
    EXPECT_EQ(Text(page, ctl::Title), QStringLiteral("Chat & Mail"));
    EXPECT_EQ(At(page, ctl::Title), QPoint(40, 20));
    EXPECT_EQ(VisibleOf(page, {Dept::RowButton, Dept::RowButton + 11, Dept::RowTitle, Dept::RowTitle + 11}),
              (std::set<int>{Dept::RowButton, Dept::RowButton + 11, Dept::RowTitle, Dept::RowTitle + 11}));
    // Rows between filled ones stay hidden when they have no entry; later rows do not move up to
    // fill the gap.
    EXPECT_TRUE(VisibleOf(page, {Dept::RowButton + 1, Dept::RowButton + 10, Dept::RowTitle + 1}).empty());
    // Rows are 32 pixels apart from y 30, so slot 11 is at y 382. The label starts 28 pixels to
    // the right of the button.
    EXPECT_EQ(At(page, Dept::RowButton + 11), QPoint(362, 30 + 32 * 11));
    EXPECT_EQ(At(page, Dept::RowTitle + 11), QPoint(390, 30 + 32 * 11));
    // The featured entries are addressed by the same base ids as the rows plus their slot. They
    // too run column by column: 12 and 13 at x 48, 14 and 15 at x 174.
    const struct {
        int slot;
        QPoint button;
        const char* label;
    } featured[] = {{12, {48, 96}, "TopLeft"}, {13, {48, 190}, "BottomLeft"}, {14, {174, 96}, "TopRight"},
                    {15, {174, 190}, "BottomRight"}};
    for (const auto& f : featured) {
        EXPECT_EQ(At(page, Dept::RowButton + f.slot), f.button) << f.slot;
        EXPECT_EQ(Text(page, Dept::RowTitle + f.slot).toStdString(), f.label);
        EXPECT_TRUE(Shown(page, Dept::RowText + f.slot));
    }
    // The bottom buttons are there whatever the menu holds.
    EXPECT_EQ(VisibleOf(page, {Dept::ChatButton, Dept::ForumsButton, Dept::LiveEventsButton,
                               Dept::CoverPageButton, Dept::MyGuideButton})
                  .size(),
              5u);
}

TEST_F(DepartmentTest, TabsOnTheirEdgesInTheirForms) {
    const int r = pages::RightColumn();
    for (int d = 1; d <= 4; ++d) {
        MenuFixture menu;
        const pages::DepartmentLayout& layout = pages::DepartmentOf(d);
        auto* page = dynamic_cast<pages::DepartmentPage*>(routing::CreatePage(layout.nPageKind, menu.Arg()));
        ASSERT_NE(page, nullptr);
        for (int k = 0; k < 5; ++k) {
            // The cover tab and the tabs of the departments before d on the left, in left-hand form.
            const bool left = k < d;
            EXPECT_EQ(page->Entry(k).nPicture, (left ? 346 : 348) + 4 * k) << d << " " << k;
            EXPECT_EQ(page->Entry(k).nPressed, page->Entry(k).nPicture + 1);
            // Comparing the two truth values checks both directions: a right-hand tab must be at
            // or beyond the right column, and a left-hand one before it.
            EXPECT_EQ(At(page, Dept::CoverTab + k).x() >= r, !left) << d << " " << k;
            // The control must have exactly the size of its own bitmap. The library image's number
            // is again the picture number plus 1105.
            EXPECT_EQ(FindControl(page, Dept::CoverTab + k)->size(),
                      LibraryImage(page->Entry(k).nPicture + 1105).size());
        }
        // Each page goes before the menu it was built from, which is freed at the end of the loop
        // body.
        routing::DestroyPage(page);
    }
}

TEST_F(DepartmentTest, ClicksAndTheGuideButtonsListingArea) {
    // The guide button takes its area when the page is built and so sends "zlv_ptv3". The row
    // button looks the setting up at the click, after it has changed to 1, and sends "zlv_lst1".
    settings::Set("MyListingArea", "3");
    MenuFixture menu;
    menu.Add(0, 2, "Extended", "zlv_lst").Add(12, 187, "Primetime", "news");
    QWidget* page = routing::CreatePage(page::Listings, menu.Arg());
    settings::Set("MyListingArea", "1"); // a later change does not reach this page
    SendCommand(page, Dept::MyGuideButton);
    SendCommand(page, Dept::RowButton);
    EXPECT_EQ(routing::SelectionCode(), code::ExtendedListingsButton);
    SendCommand(page, Dept::FeaturedButton);
    EXPECT_EQ(routing::SelectionCode(), code::PrimetimeButton);
    SendCommand(page, Dept::CoverTab + 2);
    EXPECT_EQ(routing::SelectionCode(), 356 + 1105);
    SendCommand(page, Dept::ChatButton);
    SendCommand(page, Dept::ForumsButton);
    SendCommand(page, Dept::LiveEventsButton);
    // The buttons at the bottom leave the selection code alone, so it is still the one set by the
    // tab before them.
    EXPECT_EQ(routing::SelectionCode(), 356 + 1105);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqGotoService, KeywordServiceCommand, "zlv_ptv3"},
                                                   {ReqGotoService, KeywordServiceCommand, "zlv_lst1"},
                                                   {ReqGotoService, KeywordServiceCommand, "news"},
                                                   {ReqGotoService, KeywordServiceCommand, "submenu01-2"},
                                                   {ReqGotoService, KeywordServiceCommand, "party"},
                                                   {ReqGotoService, KeywordServiceCommand, "forum"},
                                                   {ReqGotoService, KeywordServiceCommand, "tlkshow"}}));
    // Clears what earlier steps may have logged, so that the exact comparison below sees just the
    // two cover commands.
    m_frame->commands.clear();
    SendCommand(page, Dept::CoverPageButton);
    SendCommand(page, Dept::CoverTab);
    EXPECT_EQ(m_frame->commands, (std::vector<int>{cmd::FocusCover, cmd::FocusCover}));
    EXPECT_TRUE(TakeRequests().empty());
}

using BlankPageTest = PagesTest;

TEST_F(BlankPageTest, VariantsGiveTheDepartmentsTabs) {
    for (int variant : {cmd::RowListings, cmd::RowDepartments, cmd::RowChatAndMail, cmd::RowFunAndGames}) {
        auto* page =
            dynamic_cast<pages::BlankPage*>(routing::CreatePage(page::Blank, CmdArg{variant, nullptr}));
        ASSERT_NE(page, nullptr);
        // Maps the command to a department number from 1 to 4: RowListings gives 1. This needs the
        // four row commands to be consecutive and in department order.
        const pages::DepartmentLayout& layout = pages::DepartmentOf(variant - cmd::RowListings + 1);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(page->Entry(k).nPicture, layout.tabPictures[k]);
            EXPECT_FALSE(FindControl(page, Dept::CoverTab + k)->size().isEmpty());
        }
        if (variant == cmd::RowChatAndMail) Screenshot(page, QStringLiteral("blank-chatmail"));
        routing::DestroyPage(page);
    }
    // Without a variant the tabs still exist but have an empty size. They keep answering commands
    // sent by id, as the requests below show.
    QWidget* plain = routing::CreatePage(page::Blank, CmdArg{0, nullptr});
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(FindControl(plain, Dept::CoverTab + k)->size().isEmpty());
    // Tabs go out as requests without the listing area, and leave the selection code.
    routing::SetSelectionCode(code::PrimetimeButton);
    // Tab k sends "submenu0", then k - 1, a dash and k: tab 1 gives "submenu00-1" and tab 4
    // "submenu03-4".
    SendCommand(plain, Dept::CoverTab + 1);
    SendCommand(plain, Dept::CoverTab + 4);
    SendCommand(plain, Dept::CoverTab);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqGotoService, KeywordServiceCommand, "submenu00-1"},
                                                    {ReqGotoService, KeywordServiceCommand, "submenu03-4"}}));
    EXPECT_EQ(m_frame->commands.back(), cmd::FocusCover);
    EXPECT_EQ(routing::SelectionCode(), code::PrimetimeButton);
}

// --- TV page -------------------------------------------------------------------------------------

class TvPageTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        // The speaker setting outlives pages and is shared by the whole process, so it is reset
        // before the page is built and again in TearDown. Otherwise the result would depend on
        // which test ran before.
        pages::SetSpeakerButtonsForTesting(false);
        m_page = routing::CreatePage(page::Tv, CmdArg{0, "ignored"});
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override {
        pages::SetSpeakerButtonsForTesting(false);
        PagesTest::TearDown();
    }
    // Collects the visible buttons that are direct children of the page. Buttons inside a pane
    // belong to the pane and are left out, so an expected set names the page's own buttons only.
    std::set<int> Buttons() const {
        std::set<int> ids;
        for (QAbstractButton* b : m_page->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (b->parent() == m_page && b->isVisibleTo(m_page)) ids.insert(ControlId(b));
        return ids;
    }
    QWidget* m_page = nullptr;
};

TEST_F(TvPageTest, RowsShowTheirButtons) {
    // A new page has no row yet, not even the remote control button.
    EXPECT_TRUE(Buttons().empty());
    const struct {
        int row;
        std::set<int> visible;
    } rows[] = {
        {cmd::RowGroupChat, {Tv::Remote, Tv::GroupSend, Tv::GroupLeave}},
        {cmd::RowChatEdit, {Tv::Remote, Tv::Leave}},
        {cmd::RowTalkShow, {Tv::Remote, Tv::TalkLeave}},
        {cmd::RowMessage, {Tv::Remote, Tv::ReaderLeave, Tv::ReaderNext, Tv::ReaderPrevious, Tv::ReaderReply}},
        {cmd::RowMailHitList, {Tv::Remote, Tv::HitsLeave, Tv::HitsMore}},
        {cmd::RowMail, {Tv::Remote}},
        {cmd::RowMailWrite, {Tv::Remote, Tv::WriteLeave, Tv::WriteSend}},
        {cmd::RowMailProfile, {Tv::Remote, Tv::ProfileLeave, Tv::ProfileSend}},
        {cmd::RowChatRooms, {Tv::Remote, Tv::Leave}},
        {cmd::RowForums, {Tv::Remote, Tv::Leave}},
        {cmd::RowForumMessages, {Tv::Remote, Tv::Leave, Tv::ForumClose}},
    };
    // All rows are sent to the same page, so each comparison also shows that the buttons of the
    // row before are gone. Pump lets deferred deletions run first.
    for (const auto& r : rows) {
        SendCommand(m_page, r.row);
        Pump();
        EXPECT_EQ(Buttons(), r.visible) << r.row;
    }
    EXPECT_EQ(At(m_page, Tv::Remote), QPoint(0, 402));
    EXPECT_EQ(FindControl(m_page, Tv::Remote)->size(), QSize(29, 34));
    SendCommand(m_page, cmd::RowTalkShow);
    // The row creates this button hidden, so it is looked up by id and its geometry can be checked
    // before a mode command shows it.
    EXPECT_EQ(FindControl(m_page, Tv::TalkMicOff)->geometry(), QRect(522, 380, 40, 16));
    SendCommand(m_page, cmd::TalkShowMaySpeak);
    Screenshot(m_page, QStringLiteral("tvpage-talkshow"));
    // TalkShowMaySpeak turned the speaker setting on for the whole process, so it is turned off
    // again here.
    pages::SetSpeakerButtonsForTesting(false);
}

TEST_F(TvPageTest, RowReplacementTakesThePanesButtonsToo) {
    QWidget* pane = routing::CreatePane(m_page, pane::ChatEdit);
    ASSERT_NE(pane, nullptr);
    // The button's parent is the pane and not the page. The QPointer becomes null when the button
    // is destroyed, so its removal can be tested without touching freed memory.
    QPointer<QWidget> paneButton = new PictureButton(ctl::Button1, 1449, 1450, QStringLiteral("x"), pane);
    SendCommand(m_page, cmd::RowChatEdit);
    Pump();
    EXPECT_TRUE(paneButton.isNull());
    EXPECT_NE(FindControl(m_page, Tv::Leave), nullptr);
    SendCommand(m_page, cmd::RowChatRooms);
    Pump();
    EXPECT_EQ(FindControl(m_page, Tv::ChatRead), nullptr); // the earlier row is gone

    SendCommand(m_page, cmd::RowGroupChat); // the group chat row has its empty static beside the buttons
    auto* notice = qobject_cast<QLabel*>(FindControl(m_page, pages::kRoomNotice));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->geometry(), QRect(280, 380, 240, 16));
    EXPECT_TRUE(notice->text().isEmpty());
    // After this row change the notice pointer must not be used any more; the label is looked up
    // again by its id.
    SendCommand(m_page, cmd::RowChatRooms);
    Pump();
    EXPECT_EQ(FindControl(m_page, pages::kRoomNotice), nullptr);
}

TEST_F(TvPageTest, ModeCommands) {
    // Each case gives the row, the mode command and the complete set of visible buttons
    // afterwards. The mail row alone shows just the remote control; UserListEnd adds Ok and List
    // to it.
    const struct {
        int row;
        int command;
        std::set<int> visible;
    } cases[] = {
        {cmd::RowMessage,
         cmd::ShowReading,
         {Tv::Remote, Tv::ReaderLeave, Tv::ReaderNext, Tv::ReaderPrevious, Tv::ReaderReply}},
        {cmd::RowMail, cmd::UserListEnd, {Tv::Remote, Tv::MailOk, Tv::MailList}},
        {cmd::RowMail, cmd::UserList, {Tv::Remote, Tv::MailMore}},
        {cmd::RowMail, cmd::MailListSelect, {Tv::Remote, Tv::MailList}},
        {cmd::RowMail, cmd::HideMailButtons, {Tv::Remote}},
        {cmd::RowChatEdit, cmd::ChatPager, {Tv::Remote, Tv::Leave, Tv::ChatRead, Tv::ChatProfile}},
        {cmd::RowChatEdit, cmd::ChatCompose, {Tv::Remote, Tv::Leave, Tv::ChatSend}},
        {cmd::RowChatEdit, cmd::ChatPageReceived, {Tv::Remote, Tv::Leave, Tv::ChatSend, Tv::ChatIgnore}},
        {cmd::RowChatEdit, cmd::ChatConversation, {Tv::Remote, Tv::Leave, Tv::ChatSend, Tv::ChatIgnore}},
        {cmd::RowChatEdit, cmd::ChatMessageOnly, {Tv::Remote, Tv::Leave, Tv::ChatSend, Tv::ChatClose}},
        {cmd::RowTalkShow, cmd::TalkShowMayNotSpeak, {Tv::Remote, Tv::TalkLeave, Tv::TalkSend}},
        {cmd::RowGroupChat,
         cmd::ChatPager,
         {Tv::Remote, Tv::GroupSend, Tv::GroupLeave}}, // buttons of another row: nothing changes
    };
    for (const auto& c : cases) {
        // The row command that follows brings the buttons back to the row's starting set, and this
        // brings back the speaker setting, so no case depends on the one before it.
        pages::SetSpeakerButtonsForTesting(false);
        SendCommand(m_page, c.row);
        SendCommand(m_page, c.command);
        EXPECT_EQ(Buttons(), c.visible) << c.row << " " << c.command;
    }
    // Here two mode commands follow one another in the same row: MailProfileExtra has to hide the
    // two buttons that UserListEnd has just shown.
    SendCommand(m_page, cmd::RowMail);
    SendCommand(m_page, cmd::UserListEnd);
    SendCommand(m_page, cmd::MailProfileExtra);
    EXPECT_EQ(Buttons(), (std::set<int>{Tv::Remote}));
}

TEST_F(TvPageTest, SpeakerButtonsStayOnceSet) {
    SendCommand(m_page, cmd::RowTalkShow);
    // While the speaker setting is off, TalkShow1 shows Send and TalkShow2 hides it.
    SendCommand(m_page, cmd::TalkShow1);
    EXPECT_TRUE(Buttons().count(Tv::TalkSend));
    SendCommand(m_page, cmd::TalkShow2);
    EXPECT_FALSE(Buttons().count(Tv::TalkSend));
    // Shows the full set of speaker buttons and also turns the lasting setting on. GroupChatEntry
    // below hides the buttons again but leaves the setting on.
    SendCommand(m_page, cmd::TalkShowMaySpeak);
    EXPECT_EQ(Buttons(), (std::set<int>{Tv::Remote, Tv::TalkLeave, Tv::TalkSend, Tv::TalkNext, Tv::TalkMicOn,
                                        Tv::TalkMicOff, Tv::TalkBroadcast, Tv::TalkClearWaiting}));
    SendCommand(m_page, cmd::GroupChatEntry);
    EXPECT_EQ(Buttons(), (std::set<int>{Tv::Remote, Tv::TalkLeave}));
    // From now on TalkShow1, TalkShow2 and TalkShow3 leave Send alone, on later pages too.
    routing::DestroyPage(m_page);
    // The member has to point to the new page, because Buttons() reads it and the old page is
    // gone.
    m_page = routing::CreatePage(page::Tv, {});
    SendCommand(m_page, cmd::RowTalkShow);
    SendCommand(m_page, cmd::TalkShow1);
    EXPECT_FALSE(Buttons().count(Tv::TalkSend));
    // TalkShowMayNotSpeak shows Send whatever the setting is, and TalkShow3 must then leave it
    // visible.
    SendCommand(m_page, cmd::TalkShowMayNotSpeak);
    SendCommand(m_page, cmd::TalkShow3);
    EXPECT_TRUE(Buttons().count(Tv::TalkSend));
}

TEST_F(TvPageTest, ClicksSendTheirRequests) {
    // Some of these buttons are hidden in their row's starting state, such as ChatRead and
    // ReaderDelete. Commands go by id, so they work without a mode command first.
    const struct {
        int row;
        int button;
        Request request;
    } cases[] = {{cmd::RowChatEdit, Tv::Remote, {ReqStarIndex, 0, ""}},
                 {cmd::RowChatEdit, Tv::Leave, {ReqStarIndex, 0, ""}},
                 {cmd::RowChatEdit, Tv::ChatRead, {ReqSendEmpty, 0, ""}},
                 {cmd::RowChatEdit, Tv::ChatIgnore, {ReqSendEmpty1021, 0, ""}},
                 {cmd::RowChatEdit, Tv::ChatClose, {ReqIndex1040, 0, ""}},
                 {cmd::RowGroupChat, Tv::GroupLeave, {ReqIndex1015, 0, ""}},
                 {cmd::RowTalkShow, Tv::TalkNext, {ReqNextKey, 0, ""}},
                 {cmd::RowTalkShow, Tv::TalkMicOn, {ReqRepeatKey, 0, ""}},
                 {cmd::RowTalkShow, Tv::TalkMicOff, {ReqBack1072, 0, ""}},
                 {cmd::RowTalkShow, Tv::TalkBroadcast, {ReqBangBack, 0, ""}},
                 {cmd::RowMessage, Tv::ReaderNext, {ReqNext1024, 0, ""}},
                 {cmd::RowMessage, Tv::ReaderPrevious, {ReqBack, 0, ""}},
                 {cmd::RowMessage, Tv::ReaderLeave, {ReqIndex1028, 0, ""}},
                 {cmd::RowMessage, Tv::ReaderDelete, {ReqCancel, 0, ""}},
                 {cmd::RowMailHitList, Tv::HitsMore, {ReqNext, 0, ""}},
                 {cmd::RowMailHitList, Tv::HitsLeave, {ReqIndex, 0, ""}},
                 {cmd::RowMail, Tv::MailMore, {ReqNext1033, 0, ""}},
                 {cmd::RowMailWrite, Tv::WriteLeave, {ReqIndex1036, 0, ""}}};
    for (const auto& c : cases) {
        // The row command itself must send nothing, since exactly one request is expected for the
        // two commands together.
        SendCommand(m_page, c.row);
        SendCommand(m_page, c.button);
        EXPECT_EQ(TakeRequests(), (std::vector<Request>{c.request})) << c.button;
    }
}

TEST_F(TvPageTest, ReplyJoinsSubjectAndBody) {
    SendCommand(m_page, cmd::RowMessage);
    QWidget* reader = routing::CreatePane(m_page, pane::Message);
    // The message reader's subject is a line and its reply body a multi-line field.
    auto* subject = FindControlAs<QLineEdit>(reader, ctl::Input2);
    auto* body = FindControlAs<QPlainTextEdit>(reader, ctl::Input);
    ASSERT_NE(subject, nullptr);
    ASSERT_NE(body, nullptr);
    subject->setText(QStringLiteral("Hello"));
    body->setPlainText(QStringLiteral("See you"));
    // Subject and body are joined by two tildes, and the request's value is the length of the
    // whole: 5 + 2 + 7 = 14.
    SendCommand(m_page, Tv::ReaderSend);
    body->setPlainText(QStringLiteral("Body only"));
    // The first send emptied the subject, so now the body goes alone, without the separator, and
    // the length is 9.
    SendCommand(m_page, Tv::ReaderSend);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqSendLongText230_1023, 14, "Hello~~See you"},
                                                    {ReqSendLongText230_1023, 9, "Body only"}}));
    EXPECT_TRUE(subject->text().isEmpty());
    EXPECT_TRUE(body->toPlainText().isEmpty());
}

TEST_F(TvPageTest, FieldsGoThroughTheSendBuffer) {
    SendCommand(m_page, cmd::RowChatEdit);
    QWidget* chat = routing::CreatePane(m_page, pane::ChatEdit);
    auto* field = FindControlAs<QPlainTextEdit>(chat, ctl::Input);
    ASSERT_NE(field, nullptr);
    // Far longer than the field's limit, so the test shows that the text is cut and that the
    // length sent is that of the cut text, not 3000.
    field->setPlainText(QString(3000, QLatin1Char('x')));
    SendCommand(m_page, Tv::ChatSend);
    auto sent = TakeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, ReqSendLongText230);
    EXPECT_EQ(sent[0].text.size(), 1022u); // bounded by the field's limit
    EXPECT_EQ(sent[0].value, 1022);
    EXPECT_TRUE(field->toPlainText().isEmpty());
    // Profile with no line selected sends nothing; with one, its index.
    SendCommand(m_page, Tv::ChatProfile);
    EXPECT_TRUE(TakeRequests().empty());
    auto* list = FindControlAs<QListWidget>(chat, ctl::MainList);
    list->addItems({QStringLiteral("a"), QStringLiteral("b")});
    // The index sent counts from zero, so the second line gives 1.
    list->setCurrentRow(1);
    SendCommand(m_page, Tv::ChatProfile);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqSendItemStar, 1, ""}}));
    // The mail options keep the field's text.
    SendCommand(m_page, cmd::RowMail);
    QWidget* mail = routing::CreatePane(m_page, pane::Mail);
    FindControlAs<QLineEdit>(mail, ctl::Input)->setText(QStringLiteral("bob"));
    // Sends the text with its length, 3 for "bob". Unlike ChatSend above it does not clear the
    // field.
    SendCommand(m_page, Tv::MailList);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqSendTextNext, 3, "bob"}}));
    EXPECT_EQ(FindControlAs<QLineEdit>(mail, ctl::Input)->text(), QStringLiteral("bob"));
}

TEST_F(TvPageTest, RemoveWaitingMessagesAsksFirst) {
    SendCommand(m_page, cmd::RowTalkShow);
    // The message hook gives this answer in place of a dialog, so the command returns without
    // waiting for a user.
    m_nMessageAnswer = 7; // No
    SendCommand(m_page, Tv::TalkClearWaiting);
    EXPECT_TRUE(TakeRequests().empty());
    m_nMessageAnswer = 6;
    SendCommand(m_page, Tv::TalkClearWaiting);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqStarBack, 0, ""}}));
    EXPECT_EQ(m_messages.back(), "You are about to remove any waiting messages. Do you want to proceed?");
}

using AreaKeywordTest = PagesTest;

TEST_F(AreaKeywordTest, ListingDependentKeywordsGetTheArea) {
    settings::Set("MyListingArea", "2");
    for (const char* k :
         {"zlv_lst", "spo_lst", "chi_lst", "mov_lst", "zlv_ptv", "zlv_gtv", "tshowup", "mostar", "zlv_tpt"}) {
        // The return value tells whether the keyword was taken. It is true only for the listed
        // keywords, and the area is added at the end: "zlv_lst" goes out as "zlv_lst2".
        EXPECT_TRUE(pages::SendAreaKeyword(k)) << k;
        EXPECT_EQ(TakeRequests(),
                  (std::vector<Request>{{ReqGotoService, KeywordServiceCommand, std::string(k) + "2"}}));
    }
    // The match is exact and case-sensitive: a keyword that already carries an area, one in
    // capitals and an empty one are all refused. Refusing sends nothing, so the caller still has
    // to send the command itself.
    for (const char* k : {"chat", "zlv_lst2", "ZLV_LST", ""}) {
        EXPECT_FALSE(pages::SendAreaKeyword(k)) << k;
        EXPECT_TRUE(TakeRequests().empty());
    }
    pages::SendServiceCommand("chat");
    pages::SendServiceCommand(""); // a button without a command sends nothing
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqGotoService, KeywordServiceCommand, "chat"}}));
}

// --- Every window class --------------------------------------------------------------------------

TEST_F(PagesTest, EveryRegisteredWindowClassBuildsOffscreen) {
    // One empty menu serves all the menu pages. It is declared outside the loop so that its frame
    // outlives each page built from it.
    MenuFixture menu;
    for (const QString& name : RegisteredWindowClasses()) {
        if (name == QLatin1String("vexaAppMainClass")) continue; // the frame has its own tests
        // These classes take the argument as the address of a menu frame and need a real one; the
        // others get an empty argument.
        const bool menuPage =
            name == QLatin1String("vexaCoverPage") || name == QLatin1String("vexaListings") ||
            name == QLatin1String("vexaDepartments") || name == QLatin1String("vexaChatNMail") ||
            name == QLatin1String("vexaFunNGames");
        auto* host = new QWidget;
        QWidget* w = CreateWindowOfClass(name, host, menuPage ? menu.Arg() : CmdArg{});
        ASSERT_NE(w, nullptr) << name.toStdString();
        EXPECT_EQ(WindowClassName(w), name);
        w->show();
        // The host is never shown, so showing the child alone paints nothing. grab() forces layout
        // and painting and so runs the drawing code of each class.
        w->grab();
        delete host;
    }
}

} // namespace
