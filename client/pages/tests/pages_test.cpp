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

namespace {

struct MenuFixture {
    std::unique_ptr<VidMenuFrame> frame = std::make_unique<VidMenuFrame>();
    MenuFixture(const char* title = "Fixture") {
        std::memset(frame.get(), 0, sizeof(VidMenuFrame));
        std::strncpy(frame->szTitle, title, sizeof frame->szTitle - 1);
    }
    MenuFixture& Add(int slot, int picture, const char* label, const char* command) {
        VidMenuEntry& e = frame->aEntry[frame->nEntries++];
        e.nSlot = static_cast<std::int16_t>(slot);
        e.nPicture = static_cast<std::int16_t>(picture);
        std::strncpy(e.szLabel, label, sizeof e.szLabel - 1);
        std::strncpy(e.szDescription, (std::string(label) + " text").c_str(), sizeof e.szDescription - 1);
        std::strncpy(e.szCommand, command, sizeof e.szCommand - 1);
        return *this;
    }
    CmdArg Arg() const { return CmdArg{reinterpret_cast<std::intptr_t>(frame.get()), nullptr}; }
};

bool Shown(QWidget* page, int id) {
    QWidget* w = FindControl(page, id);
    return w && w->isVisibleTo(page);
}
QString Text(QWidget* page, int id) {
    auto* l = FindControlAs<QLabel>(page, id);
    return l ? l->text() : QString();
}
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
    menu.Add(0, 187, "TopLeft", "zlv_lst").Add(1, 60, "BottomLeft", "horo1").Add(2, 40, "Old", "chat")
        .Add(3, 70, "BottomRight", "cross_wd").Add(2, 41, "TopRight", "mail").Add(4, 1, "Outside", "x")
        .Add(-1, 1, "Negative", "y");
    QWidget* cover = routing::CreatePage(2247, menu.Arg());
    ASSERT_NE(cover, nullptr);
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
        EXPECT_TRUE(Shown(cover, 2030 + r.slot)) << r.slot;
        EXPECT_EQ(At(cover, 2030 + r.slot), r.button) << r.slot;
        EXPECT_EQ(At(cover, 2046 + r.slot), r.label) << r.slot;
        EXPECT_EQ(Text(cover, 2046 + r.slot).toStdString(), r.text);
        EXPECT_EQ(Text(cover, 2062 + r.slot).toStdString(), std::string(r.text) + " text");
        EXPECT_EQ(page->Entry(5 + r.slot).nPicture, r.picture);
    }
    EXPECT_EQ(cover->windowTitle(), QStringLiteral("Cover Page"));
    // Tabs: all right-hand, pictures 348 + 4k with pressed images one higher.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(page->Entry(k).nPicture, 348 + 4 * k);
        EXPECT_EQ(page->Entry(k).nPressed, 349 + 4 * k);
        EXPECT_TRUE(Shown(cover, 2025 + k));
    }
    const int r = 634 - LibraryBitmapWidth(1439);
    EXPECT_EQ(At(cover, 2025), QPoint(r - 2, 8));
    EXPECT_EQ(At(cover, 2029), QPoint(r + 2, 354));
}

TEST_F(CoverTest, TheWholeCardOpensItsArea) {
    MenuFixture menu;
    menu.Add(0, 187, "Tonight", "zlv_lst").Add(3, 70, "Crossword", "cross_wd");
    QWidget* cover = routing::CreatePage(2247, menu.Arg());
    cover->show();
    TakeRequests();
    // The card's title and description press its button; a label of an empty slot does nothing.
    const struct {
        int label;
        const char* keyword;
    } rows[] = {{2046, "zlv_lst0"}, {2062, "zlv_lst0"}, {2049, "cross_wd"}, {2065, "cross_wd"}, {2047, nullptr}};
    for (const auto& r : rows) {
        QWidget* label = FindControl(cover, r.label);
        ASSERT_NE(label, nullptr) << r.label;
        QTest::mouseClick(label, Qt::LeftButton);
        const std::vector<Request> sent = TakeRequests();
        if (r.keyword)
            EXPECT_EQ(sent, (std::vector<Request>{{1007, 1017, r.keyword}})) << r.label;
        else
            EXPECT_TRUE(sent.empty()) << r.label;
    }
}

TEST_F(CoverTest, TabVisitsEveryButton) {
    MenuFixture menu;
    menu.Add(0, 187, "Tonight", "zlv_lst").Add(1, 60, "Stars", "horo1").Add(2, 41, "Chat", "chat")
        .Add(3, 70, "Crossword", "cross_wd");
    QWidget* cover = routing::CreatePage(2247, menu.Arg());
    cover->show();
    std::set<QWidget*> buttons;
    for (QAbstractButton* b : cover->findChildren<QAbstractButton*>())
        if (b->isVisible()) buttons.insert(b);
    ASSERT_FALSE(buttons.empty());
    // Each button takes the focus, and Tab from the page reaches every one of them.
    for (QWidget* b : buttons) EXPECT_NE(b->focusPolicy() & Qt::TabFocus, 0) << b->accessibleName().toStdString();
    std::set<QWidget*> visited;
    QWidget* w = *buttons.begin();
    for (std::size_t step = 0; step < 4 * buttons.size() + 8 && w; ++step) {
        if (buttons.count(w)) visited.insert(w);
        w = w->nextInFocusChain();
    }
    EXPECT_EQ(visited.size(), buttons.size());
}

TEST_F(CoverTest, EmptyMenuLeavesTabsAndRemoteControlOnly) {
    MenuFixture menu;
    QWidget* cover = routing::CreatePage(2247, menu.Arg());
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(VisibleOf(cover, {2030, 2031, 2032, 2033, 2046, 2047, 2048, 2049, 2062, 2063, 2064, 2065}).empty());
    EXPECT_EQ(VisibleOf(cover, {2025, 2026, 2027, 2028, 2029}).size(), 5u);
    auto* page = dynamic_cast<pages::CoverPage*>(cover);
    ASSERT_NE(page->RemoteControl(), nullptr);
    EXPECT_EQ(page->RemoteControl()->pos(), QPoint(60, 0));
    EXPECT_TRUE(page->RemoteControl()->isVisibleTo(cover));
}

TEST_F(CoverTest, ClicksSetCodesAndSendCommands) {
    MenuFixture menu;
    menu.Add(0, 187, "Tonight", "zlv_lst").Add(3, 70, "Crossword", "cross_wd");
    settings::Set("MyListingArea", "1");
    QWidget* cover = routing::CreatePage(2247, menu.Arg());
    SendCommand(cover, 2033); // bottom-right: Fun & Games, whatever its command
    EXPECT_EQ(routing::Routing().nPageCode, 1476);
    EXPECT_EQ(routing::SelectionCode(), 70 + 1105);
    EXPECT_EQ(LastSoundRequested(), QStringLiteral("button.wav"));
    SendCommand(cover, 2030); // an area keyword gets the listing area
    EXPECT_EQ(routing::Routing().nPageCode, 1471);
    SendCommand(cover, 2027); // a tab: unchanged command, its picture as the selection code
    EXPECT_EQ(routing::SelectionCode(), 356 + 1105);
    EXPECT_EQ(LastSoundRequested(), QStringLiteral("tabs.wav"));
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1007, 1017, "cross_wd"}, {1007, 1017, "zlv_lst1"},
                                                   {1007, 1017, "submenu01-2"}}));
    SendCommand(cover, 2025);
    EXPECT_EQ(m_frame->commands.back(), 2251);
    EXPECT_TRUE(TakeRequests().empty());
}

using DepartmentTest = PagesTest;

TEST_F(DepartmentTest, RowsFeaturedEntriesAndTitle) {
    MenuFixture menu("Chat & Mail");
    menu.Add(0, 40, "Row0", "chat").Add(11, 41, "Row11", "mail").Add(12, 42, "TopLeft", "forum")
        .Add(13, 43, "BottomLeft", "tlkshow").Add(14, 44, "TopRight", "party").Add(15, 45, "BottomRight", "prof")
        .Add(16, 1, "Outside", "x");
    menu.frame->nSelected = 3;
    QWidget* page = routing::CreatePage(2249, menu.Arg());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Chat & Mail"));
    EXPECT_EQ(Text(page, 1705), QStringLiteral("Chat & Mail"));
    EXPECT_EQ(At(page, 1705), QPoint(40, 20));
    EXPECT_EQ(VisibleOf(page, {4005, 4016, 4130, 4141}), (std::set<int>{4005, 4016, 4130, 4141}));
    EXPECT_TRUE(VisibleOf(page, {4006, 4015, 4131}).empty());
    EXPECT_EQ(At(page, 4016), QPoint(362, 30 + 32 * 11));
    EXPECT_EQ(At(page, 4141), QPoint(390, 30 + 32 * 11));
    const struct {
        int slot;
        QPoint button;
        const char* label;
    } featured[] = {{12, {48, 96}, "TopLeft"}, {13, {48, 190}, "BottomLeft"}, {14, {174, 96}, "TopRight"},
                    {15, {174, 190}, "BottomRight"}};
    for (const auto& f : featured) {
        EXPECT_EQ(At(page, 4005 + f.slot), f.button) << f.slot;
        EXPECT_EQ(Text(page, 4130 + f.slot).toStdString(), f.label);
        EXPECT_TRUE(Shown(page, 4155 + f.slot));
    }
    // The bottom buttons are there whatever the menu holds.
    EXPECT_EQ(VisibleOf(page, {4021, 4022, 4023, 4024, 4026}).size(), 5u);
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
            EXPECT_EQ(At(page, 4000 + k).x() >= r, !left) << d << " " << k;
            EXPECT_EQ(FindControl(page, 4000 + k)->size(), LibraryImage(page->Entry(k).nPicture + 1105).size());
        }
        routing::DestroyPage(page);
    }
}

TEST_F(DepartmentTest, ClicksAndTheGuideButtonsListingArea) {
    settings::Set("MyListingArea", "3");
    MenuFixture menu;
    menu.Add(0, 2, "Extended", "zlv_lst").Add(12, 187, "Primetime", "news");
    QWidget* page = routing::CreatePage(2250, menu.Arg());
    settings::Set("MyListingArea", "1"); // a later change does not reach this page
    SendCommand(page, 4026);
    SendCommand(page, 4005);
    EXPECT_EQ(routing::SelectionCode(), 1107);
    SendCommand(page, 4017);
    EXPECT_EQ(routing::SelectionCode(), 1292);
    SendCommand(page, 4002);
    EXPECT_EQ(routing::SelectionCode(), 356 + 1105);
    SendCommand(page, 4021);
    SendCommand(page, 4022);
    SendCommand(page, 4023);
    EXPECT_EQ(routing::SelectionCode(), 356 + 1105);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1007, 1017, "zlv_ptv3"},
                                                   {1007, 1017, "zlv_lst1"},
                                                   {1007, 1017, "news"},
                                                   {1007, 1017, "submenu01-2"},
                                                   {1007, 1017, "party"},
                                                   {1007, 1017, "forum"},
                                                   {1007, 1017, "tlkshow"}}));
    m_frame->commands.clear();
    SendCommand(page, 4024);
    SendCommand(page, 4000);
    EXPECT_EQ(m_frame->commands, (std::vector<int>{2251, 2251}));
    EXPECT_TRUE(TakeRequests().empty());
}

using BlankPageTest = PagesTest;

TEST_F(BlankPageTest, VariantsGiveTheDepartmentsTabs) {
    for (int variant : {3147, 3148, 3149, 3150}) {
        auto* page = dynamic_cast<pages::BlankPage*>(routing::CreatePage(2252, CmdArg{variant, nullptr}));
        ASSERT_NE(page, nullptr);
        const pages::DepartmentLayout& layout = pages::DepartmentOf(variant - 3146);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(page->Entry(k).nPicture, layout.tabPictures[k]);
            EXPECT_FALSE(FindControl(page, 4000 + k)->size().isEmpty());
        }
        if (variant == 3149) Screenshot(page, QStringLiteral("blank-chatmail"));
        routing::DestroyPage(page);
    }
    QWidget* plain = routing::CreatePage(2252, CmdArg{0, nullptr});
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(FindControl(plain, 4000 + k)->size().isEmpty());
    // Tabs go out as requests without the listing area, and leave the selection code.
    routing::SetSelectionCode(1292);
    SendCommand(plain, 4001);
    SendCommand(plain, 4004);
    SendCommand(plain, 4000);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1007, 1017, "submenu00-1"}, {1007, 1017, "submenu03-4"}}));
    EXPECT_EQ(m_frame->commands.back(), 2251);
    EXPECT_EQ(routing::SelectionCode(), 1292);
}

// --- TV page -------------------------------------------------------------------------------------

class TvPageTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        pages::SetSpeakerButtonsForTesting(false);
        m_page = routing::CreatePage(2305, CmdArg{0, "ignored"});
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override {
        pages::SetSpeakerButtonsForTesting(false);
        PagesTest::TearDown();
    }
    std::set<int> Buttons() const {
        std::set<int> ids;
        for (QAbstractButton* b : m_page->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (b->parent() == m_page && b->isVisibleTo(m_page)) ids.insert(ControlId(b));
        return ids;
    }
    QWidget* m_page = nullptr;
};

TEST_F(TvPageTest, RowsShowTheirButtons) {
    EXPECT_TRUE(Buttons().empty());
    const struct {
        int row;
        std::set<int> visible;
    } rows[] = {
        {3146, {4000, 2312, 2313}},
        {3151, {4000, 2196}},
        {3152, {4000, 2318}},
        {3153, {4000, 2323, 2320, 2321, 2322}},
        {3155, {4000, 2326, 2325}},
        {3156, {4000}},
        {3157, {4000, 2331, 2330}},
        {3158, {4000, 2333, 2332}},
        {3159, {4000, 2196}},
        {3160, {4000, 2196}},
        {3161, {4000, 2196, 2336}},
    };
    for (const auto& r : rows) {
        SendCommand(m_page, r.row);
        Pump();
        EXPECT_EQ(Buttons(), r.visible) << r.row;
    }
    EXPECT_EQ(At(m_page, 4000), QPoint(0, 402));
    EXPECT_EQ(FindControl(m_page, 4000)->size(), QSize(29, 34));
    SendCommand(m_page, 3152);
    EXPECT_EQ(FindControl(m_page, 2317)->geometry(), QRect(522, 380, 40, 16));
    SendCommand(m_page, 3130);
    Screenshot(m_page, QStringLiteral("tvpage-talkshow"));
    pages::SetSpeakerButtonsForTesting(false);
}

TEST_F(TvPageTest, RowReplacementTakesThePanesButtonsToo) {
    QWidget* pane = routing::CreatePane(m_page, 3033);
    ASSERT_NE(pane, nullptr);
    QPointer<QWidget> paneButton = new PictureButton(1500, 1449, 1450, QStringLiteral("x"), pane);
    SendCommand(m_page, 3151);
    Pump();
    EXPECT_TRUE(paneButton.isNull());
    EXPECT_NE(FindControl(m_page, 2196), nullptr);
    SendCommand(m_page, 3159);
    Pump();
    EXPECT_EQ(FindControl(m_page, 2307), nullptr); // the earlier row is gone

    SendCommand(m_page, 3146); // the group chat row has its empty static beside the buttons
    auto* notice = qobject_cast<QLabel*>(FindControl(m_page, 3145));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->geometry(), QRect(280, 380, 240, 16));
    EXPECT_TRUE(notice->text().isEmpty());
    SendCommand(m_page, 3159);
    Pump();
    EXPECT_EQ(FindControl(m_page, 3145), nullptr);
}

TEST_F(TvPageTest, ModeCommands) {
    const struct {
        int row;
        int command;
        std::set<int> visible;
    } cases[] = {
        {3153, 2215, {4000, 2323, 2320, 2321, 2322}},
        {3156, 2219, {4000, 2328, 2329}},
        {3156, 2220, {4000, 2327}},
        {3156, 2224, {4000, 2329}},
        {3156, 2218, {4000}},
        {3151, 3024, {4000, 2196, 2307, 2311}},
        {3151, 3025, {4000, 2196, 2310}},
        {3151, 3026, {4000, 2196, 2310, 2308}},
        {3151, 3027, {4000, 2196, 2310, 2308}},
        {3151, 3029, {4000, 2196, 2310, 2309}},
        {3152, 3131, {4000, 2318, 2314}},
        {3146, 3024, {4000, 2312, 2313}}, // buttons of another row: nothing changes
    };
    for (const auto& c : cases) {
        pages::SetSpeakerButtonsForTesting(false);
        SendCommand(m_page, c.row);
        SendCommand(m_page, c.command);
        EXPECT_EQ(Buttons(), c.visible) << c.row << " " << c.command;
    }
    SendCommand(m_page, 3156);
    SendCommand(m_page, 2219);
    SendCommand(m_page, 2298);
    EXPECT_EQ(Buttons(), (std::set<int>{4000}));
}

TEST_F(TvPageTest, SpeakerButtonsStayOnceSet) {
    SendCommand(m_page, 3152);
    SendCommand(m_page, 3132);
    EXPECT_TRUE(Buttons().count(2314));
    SendCommand(m_page, 3133);
    EXPECT_FALSE(Buttons().count(2314));
    SendCommand(m_page, 3130);
    EXPECT_EQ(Buttons(), (std::set<int>{4000, 2318, 2314, 2315, 2316, 2317, 2343, 2344}));
    SendCommand(m_page, 3115);
    EXPECT_EQ(Buttons(), (std::set<int>{4000, 2318}));
    // From now on 3132, 3133 and 3143 leave Send alone, on later pages too.
    routing::DestroyPage(m_page);
    m_page = routing::CreatePage(2305, {});
    SendCommand(m_page, 3152);
    SendCommand(m_page, 3132);
    EXPECT_FALSE(Buttons().count(2314));
    SendCommand(m_page, 3131);
    SendCommand(m_page, 3143);
    EXPECT_TRUE(Buttons().count(2314));
}

TEST_F(TvPageTest, ClicksSendTheirRequests) {
    const struct {
        int row;
        int button;
        Request request;
    } cases[] = {{3151, 4000, {1016, 0, ""}}, {3151, 2196, {1016, 0, ""}}, {3151, 2307, {1020, 0, ""}},
                 {3151, 2308, {1021, 0, ""}}, {3151, 2309, {1040, 0, ""}}, {3146, 2313, {1015, 0, ""}},
                 {3152, 2315, {1071, 0, ""}}, {3152, 2316, {1073, 0, ""}}, {3152, 2317, {1072, 0, ""}},
                 {3152, 2343, {1076, 0, ""}}, {3153, 2320, {1024, 0, ""}}, {3153, 2321, {1026, 0, ""}},
                 {3153, 2323, {1028, 0, ""}}, {3153, 2324, {1027, 0, ""}}, {3155, 2325, {1009, 0, ""}},
                 {3155, 2326, {1008, 0, ""}}, {3156, 2327, {1033, 0, ""}}, {3157, 2331, {1036, 0, ""}}};
    for (const auto& c : cases) {
        SendCommand(m_page, c.row);
        SendCommand(m_page, c.button);
        EXPECT_EQ(TakeRequests(), (std::vector<Request>{c.request})) << c.button;
    }
}

TEST_F(TvPageTest, ReplyJoinsSubjectAndBody) {
    SendCommand(m_page, 3153);
    QWidget* reader = routing::CreatePane(m_page, 3083);
    // The message reader's subject is a line and its reply body a multi-line field.
    auto* subject = FindControlAs<QLineEdit>(reader, 2163);
    auto* body = FindControlAs<QPlainTextEdit>(reader, 2162);
    ASSERT_NE(subject, nullptr);
    ASSERT_NE(body, nullptr);
    subject->setText(QStringLiteral("Hello"));
    body->setPlainText(QStringLiteral("See you"));
    SendCommand(m_page, 2319);
    body->setPlainText(QStringLiteral("Body only"));
    SendCommand(m_page, 2319);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1023, 14, "Hello~~See you"}, {1023, 9, "Body only"}}));
    EXPECT_TRUE(subject->text().isEmpty());
    EXPECT_TRUE(body->toPlainText().isEmpty());
}

TEST_F(TvPageTest, FieldsGoThroughTheSendBuffer) {
    SendCommand(m_page, 3151);
    QWidget* chat = routing::CreatePane(m_page, 3033);
    auto* field = FindControlAs<QPlainTextEdit>(chat, 2162);
    ASSERT_NE(field, nullptr);
    field->setPlainText(QString(3000, QLatin1Char('x')));
    SendCommand(m_page, 2310);
    auto sent = TakeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 1019);
    EXPECT_EQ(sent[0].text.size(), 1022u); // bounded by the field's limit
    EXPECT_EQ(sent[0].value, 1022);
    EXPECT_TRUE(field->toPlainText().isEmpty());
    // Profile with no line selected sends nothing; with one, its index.
    SendCommand(m_page, 2311);
    EXPECT_TRUE(TakeRequests().empty());
    auto* list = FindControlAs<QListWidget>(chat, 2129);
    list->addItems({QStringLiteral("a"), QStringLiteral("b")});
    list->setCurrentRow(1);
    SendCommand(m_page, 2311);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1061, 1, ""}}));
    // The mail options keep the field's text.
    SendCommand(m_page, 3156);
    QWidget* mail = routing::CreatePane(m_page, 3048);
    FindControlAs<QLineEdit>(mail, 2162)->setText(QStringLiteral("bob"));
    SendCommand(m_page, 2329);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1031, 3, "bob"}}));
    EXPECT_EQ(FindControlAs<QLineEdit>(mail, 2162)->text(), QStringLiteral("bob"));
}

TEST_F(TvPageTest, RemoveWaitingMessagesAsksFirst) {
    SendCommand(m_page, 3152);
    m_nMessageAnswer = 7; // No
    SendCommand(m_page, 2344);
    EXPECT_TRUE(TakeRequests().empty());
    m_nMessageAnswer = 6;
    SendCommand(m_page, 2344);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1077, 0, ""}}));
    EXPECT_EQ(m_messages.back(), "You are about to remove any waiting messages. Do you want to proceed?");
}

using AreaKeywordTest = PagesTest;

TEST_F(AreaKeywordTest, ListingDependentKeywordsGetTheArea) {
    settings::Set("MyListingArea", "2");
    for (const char* k : {"zlv_lst", "spo_lst", "chi_lst", "mov_lst", "zlv_ptv", "zlv_gtv", "tshowup", "mostar",
                          "zlv_tpt"}) {
        EXPECT_TRUE(pages::SendAreaKeyword(k)) << k;
        EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1007, 1017, std::string(k) + "2"}}));
    }
    for (const char* k : {"chat", "zlv_lst2", "ZLV_LST", ""}) {
        EXPECT_FALSE(pages::SendAreaKeyword(k)) << k;
        EXPECT_TRUE(TakeRequests().empty());
    }
    pages::SendServiceCommand("chat");
    pages::SendServiceCommand(""); // a button without a command sends nothing
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1007, 1017, "chat"}}));
}

// --- Every window class --------------------------------------------------------------------------

TEST_F(PagesTest, EveryRegisteredWindowClassBuildsOffscreen) {
    MenuFixture menu;
    for (const QString& name : RegisteredWindowClasses()) {
        if (name == QLatin1String("vexaAppMainClass")) continue; // the frame has its own tests
        const bool menuPage = name == QLatin1String("vexaCoverPage") || name == QLatin1String("vexaListings") ||
                              name == QLatin1String("vexaDepartments") || name == QLatin1String("vexaChatNMail") ||
                              name == QLatin1String("vexaFunNGames");
        auto* host = new QWidget;
        QWidget* w = CreateWindowOfClass(name, host, menuPage ? menu.Arg() : CmdArg{});
        ASSERT_NE(w, nullptr) << name.toStdString();
        EXPECT_EQ(WindowClassName(w), name);
        w->show();
        w->grab();
        delete host;
    }
}

} // namespace
