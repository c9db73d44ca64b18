// Tests of the chat panes, driven by the frame commands that the parser's deliveries become.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include "app/frame.h"
#include "app/services.h"
#include "community/chat_panes.h"
#include "community/remote_control.h"
#include "pages/pages.h"
#include "routing/callbacks.h"
#include "session/dialogs.h"
#include "ui/message_box.h"
#include "ui/settings.h"
#include "zlv/profile.h"
#include "testing/call_fixture.h"
#include "testing/pages_fixture.h"
#include "routing/window_routing.h"
#include "ui/window_registry.h"

namespace zlvo::community {
namespace {
using pagetest::PagesTest;
using pagetest::Pump;
using pagetest::Request;
using pagetest::Screenshot;

// Composed faces (body, head, hair, ...) and one ready-made face.
const char* const kFaces[5] = {"0,1,1,1,1,1,1,1,1,0,0,0,0,", "0,2,2,2,2,2,2,2,2,0,0,0,0,",
                               "0,3,3,3,3,3,3,3,3,1,1,0,0,", "0,4,4,4,4,4,4,4,4,0,0,1,0,", "7,"};

routing::WindowSlots& Slots() { return routing::Routing().windows; }

class ChatTest : public PagesTest {
protected:
    void Route(int id, const char* text = nullptr, std::intptr_t value = 0) { SendCommandText(m_frame, id, text, value); }
    // A face for seat n, as set-data 1060 delivers it.
    void Face(int seat, const char* vector) {
        Route(2356, nullptr, seat);
        Route(2288, vector);
    }
    QWidget* Control(QWidget* pane, int id) { return pane ? FindControl(pane, id) : nullptr; }
    bool Visible(QWidget* pane, int id) {
        QWidget* w = Control(pane, id);
        return w && w->isVisibleTo(pane);
    }
    QString Text(QWidget* pane, int id) {
        QWidget* w = Control(pane, id);
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText();
        return QStringLiteral("<none>");
    }
    QPlainTextEdit* Input(QWidget* pane) { return qobject_cast<QPlainTextEdit*>(Control(pane, 2162)); }
    int BarNotices() const { return static_cast<int>(std::count(m_frame->commands.begin(), m_frame->commands.end(), 3079)); }
    pages::TvPage* Page() { return dynamic_cast<pages::TvPage*>(Slots().hwndPage.data()); }
};

TEST_F(ChatTest, EveryChatClassIsARealPane) {
    for (const char* name : {"vexaGroupChatRoomsClass", "vexaGroupChatClass", "vexaTshow", "vexaChatEditClass",
                             "vexaGuideClass", "vexaGuide1ChatClass", "vexaGuideMailClass"}) {
        QWidget* w = CreateWindowOfClass(QString::fromLatin1(name), nullptr);
        EXPECT_NE(dynamic_cast<ChatPane*>(w), nullptr) << name;
        delete w;
    }
}

TEST_F(ChatTest, RoomsListFillsSelectsAndEntersARoom) {
    Route(3000);
    QWidget* rooms = Slots().hwndChatRooms;
    ASSERT_NE(rooms, nullptr);
    EXPECT_EQ(rooms->geometry().topLeft(), QPoint(120, 50));
    Route(3144, "Chat Rooms");
    Route(2342, "Pick a room <b>now</b>");
    for (const char* line : {"Lobby\t12 members", "Soaps\t3 members", "Sports\t0 members"}) Route(3003, line);
    Route(3002);
    EXPECT_EQ(Slots().hwndPage->windowTitle(), QStringLiteral("Chat Rooms"));
    EXPECT_EQ(Text(rooms, 1705), QStringLiteral("Chat Rooms"));
    EXPECT_FALSE(Visible(rooms, 1705));
    EXPECT_EQ(Text(rooms, 2178), QStringLiteral("Pick a room <b>now</b>")); // shown as it stands
    auto* list = qobject_cast<QListWidget*>(Control(rooms, 2129));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_GT(static_cast<ChatRoomsPane*>(rooms)->TabStop(), 100);
    emit list->itemDoubleClicked(list->item(2));
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1014, 2, ""}}));
    EXPECT_EQ(Page()->Row(), 3159);
    Route(3005);
    Pump();
    EXPECT_EQ(Slots().hwndChatRooms, nullptr);
}

TEST_F(ChatTest, GroupChatSeatsInTwoStaggeredColumns) {
    Route(3004);
    auto* chat = dynamic_cast<GroupChatPane*>(Slots().hwndGroupChat.data());
    ASSERT_NE(chat, nullptr);
    EXPECT_FALSE(chat->Seats().fFacesShown);
    const int odd = EmptySeatWidth() + 2;
    for (int seat = 0; seat < 5; ++seat) {
        EXPECT_EQ(chat->Seats().aPosition[seat], QPoint(seat % 2 ? odd : 0, seat * 54)) << seat;
        EXPECT_STREQ(chat->Seats().aszVector[seat], kEmptyFace);
    }
    for (int seat = 0; seat < 5; ++seat) Face(seat, kFaces[seat]);
    EXPECT_TRUE(chat->Seats().fFacesShown);
    for (int seat = 0; seat < 5; ++seat) {
        EXPECT_FALSE(chat->Seats().IsEmpty(seat)) << seat;
        EXPECT_STREQ(chat->Seats().aszVector[seat], kFaces[seat]);
    }
    const char* messages[] = {"Anyone watching the game?", "Yes, second half now.",
                              "I prefer the late movie.", "Hello from Philadelphia!", "Welcome, everybody."};
    for (int i = 0; i < 5; ++i) Route(3007 + i, messages[i]);
    Screenshot(Slots().hwndPage, QStringLiteral("chat-group-faces"));

    Route(2289, nullptr, 2 << 16); // set-data 1061: the seat in the high word
    Screenshot(Slots().hwndPage, QStringLiteral("chat-group-empty-seat"));
    for (int seat = 0; seat < 5; ++seat) EXPECT_EQ(chat->Seats().IsEmpty(seat), seat == 2) << seat;
    EXPECT_STREQ(chat->Seats().aszVector[2], kEmptyFace);
    Route(2289, nullptr, 9 << 16); // no such seat
    Face(7, kFaces[0]);
    EXPECT_EQ(std::count_if(std::begin(chat->Seats().aFace), std::end(chat->Seats().aFace),
                            [](const QImage& f) { return !f.isNull(); }),
              4);

    QPointer<QWidget> gone = chat;
    Route(3006); // set-status 1026: empty all, close
    Pump();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(Slots().hwndGroupChat, nullptr);
    Face(0, kFaces[0]); // no pane: dropped
}

TEST_F(ChatTest, FacesThatCannotBeMadeKeepTheSeat) {
    Route(3004);
    auto* chat = dynamic_cast<GroupChatPane*>(Slots().hwndGroupChat.data());
    ASSERT_NE(chat, nullptr);
    Face(1, kFaces[1]);
    const QImage before = chat->Seats().aFace[1];
    ASSERT_FALSE(before.isNull());
    for (const char* bad : {"", "500,"}) { // empty text; ready-made face outside the table
        Face(1, bad);
        EXPECT_STREQ(chat->Seats().aszVector[1], kFaces[1]) << bad;
        EXPECT_EQ(chat->Seats().aFace[1], before) << bad;
    }
    Face(1, kEmptyFace); // the empty vector empties the seat
    EXPECT_TRUE(chat->Seats().IsEmpty(1));
}

TEST_F(ChatTest, GroupChatMessagesAndSending) {
    Route(3004);
    QWidget* chat = Slots().hwndGroupChat;
    ASSERT_NE(chat, nullptr);
    for (int i = 0; i < 5; ++i) Route(3007 + i, QByteArray::number(i).constData());
    Route(3012, "nowhere"); // index 5 addresses no area
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(chat, 2178 + i), QString::number(i));
    EXPECT_EQ(Text(chat, 2335), QStringLiteral("Enter your message and click Send"));

    const QString message = QString(150, QLatin1Char('m')) + QStringLiteral("\nend");
    Input(chat)->setPlainText(message);
    SendCommand(Slots().hwndPage, 2312);
    const auto sent = TakeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 1018);
    EXPECT_EQ(sent[0].text, std::string(150, 'm') + "\r\nend"); // a line break goes as CR LF, the encoder's "~~"
    EXPECT_TRUE(Input(chat)->toPlainText().isEmpty());
    EXPECT_TRUE(Input(chat)->hasFocus() || !QApplication::focusWidget()); // offscreen windows may lack focus

    Route(3115); // set-status 1048
    EXPECT_FALSE(Visible(chat, 2162));
}

TEST_F(ChatTest, InputFieldsStopAtTheirLimitAndSayWhy) {
    const struct {
        int open;
        QPointer<QWidget> routing::WindowSlots::*slot;
        int limit;
    } rows[] = {{3004, &routing::WindowSlots::hwndGroupChat, 1012},
                {3128, &routing::WindowSlots::hwndTalkShow, 1012},
                {3033, &routing::WindowSlots::hwndChatEdit, 1022}};
    for (const auto& r : rows) {
        Route(r.open);
        QPlainTextEdit* input = Input(Slots().*(r.slot));
        ASSERT_NE(input, nullptr) << r.open;
        const int notices = BarNotices();
        input->setPlainText(QString(r.limit - 1, QLatin1Char('a')));
        input->moveCursor(QTextCursor::End);
        input->insertPlainText(QStringLiteral("b"));
        EXPECT_EQ(BarNotices(), notices) << r.open; // exactly full is fine
        input->insertPlainText(QStringLiteral("cde"));
        EXPECT_EQ(input->toPlainText().size(), r.limit) << r.open;
        EXPECT_TRUE(input->toPlainText().endsWith(QLatin1Char('b'))) << r.open; // the typed text stays
        EXPECT_EQ(BarNotices(), notices + 1) << r.open;
        routing::CloseServicePanesAndPage();
        Pump();
    }
}

TEST_F(ChatTest, TalkShowSeatsAndTexts) {
    Route(3128);
    auto* show = dynamic_cast<TalkShowPane*>(Slots().hwndTalkShow.data());
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(show->MaySpeak());
    for (int id : {2130, 2134, 2162, 2181}) EXPECT_FALSE(Visible(show, id)) << id;
    for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(show->Seats().aPosition[seat], QPoint(0, seat * 84 + 4));
    Face(0, kFaces[0]);
    Face(1, kFaces[1]);
    Face(3, kFaces[2]); // seat 3 is seat 2
    EXPECT_STREQ(show->Seats().aszVector[2], kFaces[2]);
    Route(3134, "Host: Dana Wells");
    Route(3135, "Guest: the cast of Harbor Lights");
    Route(3137, "Welcome to tonight's show.");
    Route(3138, "Thanks for having us!");
    Route(3139, "no such area");
    Route(3132); // set-status 1061: a viewer's question
    Route(3140, "What happens next season?"); // index 3: area 2181
    EXPECT_EQ(Text(show, 2131), QStringLiteral("Host: Dana Wells"));
    EXPECT_EQ(Text(show, 2132), QStringLiteral("Guest: the cast of Harbor Lights"));
    EXPECT_EQ(Text(show, 2178), QStringLiteral("Welcome to tonight's show."));
    EXPECT_EQ(Text(show, 2179), QStringLiteral("Thanks for having us!"));
    EXPECT_EQ(Text(show, 2181), QStringLiteral("What happens next season?"));
    Screenshot(Slots().hwndPage, QStringLiteral("chat-talkshow"));

    Route(3133); // set-status 1062: the question phase ends and its seat empties
    EXPECT_TRUE(show->Seats().IsEmpty(2));
    EXPECT_FALSE(show->Seats().IsEmpty(1));
    EXPECT_FALSE(Visible(show, 2181));
    Route(2289, nullptr, 7 << 16); // above 2: seat 2
    Face(1, kFaces[3]);
    Route(2289, nullptr, 1 << 16);
    EXPECT_TRUE(show->Seats().IsEmpty(1));
    QPointer<QWidget> gone = show;
    Route(3142);
    Pump();
    EXPECT_TRUE(gone.isNull());
}

TEST_F(ChatTest, TalkShowInputFollowsTheSpeakingModes) {
    // Whether the input and its label are visible after each status, for a viewer who may not speak
    // and for one given the floor (set-status 1064 or 1065) before the show opened.
    const struct {
        int before; // 0, 3130 or 3131
        std::vector<std::pair<int, bool>> steps;
    } rows[] = {
        {0, {{3132, true}, {3143, false}, {3132, true}, {3133, false}}},
        {3130, {{0, true}, {3132, true}, {3143, true}, {3133, true}}},
        {3131, {{0, true}, {3133, true}, {3143, true}}},
    };
    for (const auto& r : rows) {
        if (r.before) Route(r.before);
        Route(3128);
        auto* show = dynamic_cast<TalkShowPane*>(Slots().hwndTalkShow.data());
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(show->MaySpeak(), r.before != 0);
        for (const auto& [status, visible] : r.steps) {
            if (status) {
                Input(show)->setPlainText(QStringLiteral("typed"));
                Route(status);
            }
            EXPECT_EQ(Visible(show, 2162), visible) << r.before << " " << status;
            EXPECT_EQ(Visible(show, 2130), visible) << r.before << " " << status;
            if (status == 3132) {
                EXPECT_TRUE(Visible(show, 2181));
                // A viewer who may not speak starts the question empty; a speaker keeps the text.
                EXPECT_EQ(Input(show)->toPlainText().isEmpty(), r.before == 0);
            }
        }
        routing::CloseServicePanesAndPage();
        Pump();
        pages::SetSpeakerButtonsForTesting(false);
    }
}

TEST_F(ChatTest, PagerDoubleClickComposesToTheChosenName) {
    Route(3033);
    auto* chat = dynamic_cast<ChatEditPane*>(Slots().hwndChatEdit.data());
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(Slots().hwndPage->windowTitle(), QStringLiteral("One on One Chat"));
    for (int id : {3127, 2132, 2130, 2131, 2179, 2180, 2162}) EXPECT_FALSE(Visible(chat, id)) << id;
    EXPECT_TRUE(Visible(chat, 2129));
    for (const char* name : {"annie", "bob22", "carla", "dmitri"}) Route(3034, name);
    Route(2292); // set-status 1023: empty face and name, then the pager
    Route(3024);
    auto* list = qobject_cast<QListWidget*>(Control(chat, 2129));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(Text(chat, 2132), QStringLiteral("PAGER: To page, double click on a name."));
    EXPECT_EQ(Control(chat, 2131)->geometry(), QRect(80, 210, 320, 60));
    for (int b : {2307, 2311}) EXPECT_TRUE(Visible(Page(), b)) << b;
    for (int b : {2310, 2308, 2309}) EXPECT_FALSE(Visible(Page(), b)) << b;

    emit list->itemDoubleClicked(list->item(2));
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1048, 2, ""}}));
    Route(3025); // set-status 1024: compose
    Route(2291, kFaces[4]);
    Route(2334, "carla");
    Screenshot(Slots().hwndPage, QStringLiteral("chat-one-on-one"));
    EXPECT_EQ(Text(chat, 2132), QStringLiteral("Enter your message, then click Send."));
    EXPECT_EQ(Control(chat, 2132)->y(), 210);
    EXPECT_EQ(Control(chat, 2162)->y(), 232);
    EXPECT_TRUE(Visible(chat, 2162));
    EXPECT_FALSE(list->isEnabled());
    EXPECT_TRUE(Visible(Page(), 2310));
    Input(chat)->setPlainText(QStringLiteral("Want to talk about the finale?"));
    SendCommand(Slots().hwndPage, 2310);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1019, 30, "Want to talk about the finale?"}}));
}

TEST_F(ChatTest, OneOnOneModesPlaceTheirControls) {
    // For each mode: the controls shown (others of the set hidden) with their y, and the prompt texts.
    const std::vector<int> all = {2129, 2132, 2130, 2131, 2179, 2180, 2162};
    const struct {
        int mode;
        std::vector<std::pair<int, int>> shownAt; // control, y
        int label;
        const char* text;
    } rows[] = {
        {3026, {{2179, 24}, {2130, 2}, {2162, 128}, {2132, 106}}, 2132, "Enter your reply, then click Send."},
        {3027, {{2179, 128}, {2130, 106}, {2180, 24}, {2131, 2}, {2162, 232}, {2132, 210}}, 2131,
         "Here's What You Said."},
        {3029, {{2179, 232}, {2130, 210}}, 0, nullptr}, // the list stays as the reply modes left it
    };
    Route(3033);
    QWidget* chat = Slots().hwndChatEdit;
    ASSERT_NE(chat, nullptr);
    for (const auto& r : rows) {
        Route(3032, "Hi there!"); // set-data 1016: received message
        Route(r.mode);
        for (int id : all) {
            const auto it = std::find_if(r.shownAt.begin(), r.shownAt.end(), [id](auto p) { return p.first == id; });
            EXPECT_EQ(Visible(chat, id), it != r.shownAt.end()) << r.mode << " " << id;
            if (it != r.shownAt.end()) {
                EXPECT_EQ(Control(chat, id)->y(), it->second) << r.mode << " " << id;
            }
        }
        if (r.label) {
            EXPECT_EQ(Text(chat, r.label).toStdString(), r.text);
        }
    }
    EXPECT_TRUE(Text(chat, 2179).isEmpty()); // message-only mode empties the received area
    EXPECT_TRUE(Visible(Page(), 2309));
    EXPECT_TRUE(Visible(Page(), 2310));

    auto* pane = static_cast<ChatEditPane*>(chat);
    Route(2291, kFaces[0]); // set-data 1041, 1075: the partner
    Route(2334, "carla");
    EXPECT_EQ(pane->Seats().aPosition[0], QPoint(4, 128));
    EXPECT_FALSE(pane->Seats().IsEmpty(0));
    EXPECT_EQ(Text(chat, 3127), QStringLiteral("carla"));
    EXPECT_TRUE(Visible(chat, 3127));
    Route(2292); // set-status 1040: empty face and name, then the list
    Route(3035);
    EXPECT_TRUE(pane->Seats().IsEmpty(0));
    EXPECT_TRUE(Text(chat, 3127).isEmpty());
    EXPECT_EQ(qobject_cast<QListWidget*>(Control(chat, 2129))->count(), 0);
    Route(3093);
    Pump();
    EXPECT_EQ(Slots().hwndChatEdit, nullptr);
}

TEST_F(ChatTest, GuidePanesCloseWithTheirOwnRequest) {
    const struct {
        int kind;
        int request;
    } rows[] = {{3088, 1070}, {3094, 1044}, {3095, 1047}};
    for (const auto& r : rows) {
        Route(r.kind);
        auto* guide = dynamic_cast<GuidePane*>(Slots().hwndGuide.data());
        ASSERT_NE(guide, nullptr) << r.kind;
        EXPECT_EQ(guide->geometry(), QRect(150, 8, Slots().hwndPage->width() - 120 - 86, Slots().hwndPage->height() - 8));
        Route(3089, "Chat Guide");
        Route(3090, "Be polite.\nNo shouting.");
        EXPECT_EQ(Text(guide, 1705), QStringLiteral("Chat Guide"));
        EXPECT_EQ(Text(guide, 2162), QStringLiteral("Be polite.\nNo shouting."));
        auto* close = qobject_cast<QAbstractButton*>(Control(guide, 1500));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->geometry(), QRect(6, guide->height() - 40, 73, 40));
        close->click();
        SendCommand(guide, 2015);
        EXPECT_EQ(TakeRequests(), (std::vector<Request>{{static_cast<int>(r.request), 0, ""}, {r.request, 0, ""}}));
        if (r.kind == 3094) Screenshot(Slots().hwndPage, QStringLiteral("chat-guide"));
        Route(3092);
        Pump();
        EXPECT_EQ(Slots().hwndGuide, nullptr);
    }
}

TEST_F(ChatTest, ReadOnlyAreasTakeNoTyping) {
    Route(3004);
    auto* area = qobject_cast<QPlainTextEdit*>(Control(Slots().hwndGroupChat, 2178));
    ASSERT_NE(area, nullptr);
    Route(3007, "host text");
    QTest::keyClicks(area, QStringLiteral("typed"));
    QTest::keyClick(area, Qt::Key_Backspace);
    EXPECT_EQ(area->toPlainText(), QStringLiteral("host text"));
    EXPECT_TRUE(area->isReadOnly());
}

// --- A whole call against the in-process demo host ------------------------------------------------

class ChatCallTest : public test::CallFixture {
protected:
    void SetUp() override {
        CallFixture::SetUp();
        LogRequests();
    }
    bool Idle() { return !IsBusyCursor(); }
    QWidget* RemoteControl() {
        auto* cover = dynamic_cast<pages::CoverPage*>(Slots().hwndCover.data());
        return cover ? cover->RemoteControl() : nullptr;
    }
};

TEST_F(ChatCallTest, RoomChatAndTalkShowWithTheHost) {
    ASSERT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
    SendCommand(m_frame->SignOn(), 4006);
    ASSERT_TRUE(RunUntil([this] { return RemoteControl() != nullptr && Idle(); }));

    // The remote's CHAT key: the rooms list, filled and focused.
    SendCommand(RemoteControl(), 4001);
    ASSERT_TRUE(RunUntil([] { return Slots().hwndChatRooms != nullptr; }));
    ASSERT_TRUE(RunUntil([this] {
        auto* list = FindControlAs<QListWidget>(Slots().hwndChatRooms, 2129);
        return Idle() && list && list->count() > 1 && list->currentRow() == 0;
    }));
    auto* rooms = FindControlAs<QListWidget>(Slots().hwndChatRooms, 2129);
    Screenshot(Slots().hwndPage, QStringLiteral("chat-rooms-host"));
    EXPECT_FALSE(FindControlAs<QPlainTextEdit>(Slots().hwndChatRooms, 2178)->toPlainText().isEmpty());

    // A double-click on the first room: the group chat with our own face in a seat.
    emit rooms->itemDoubleClicked(rooms->item(0));
    ASSERT_TRUE(RunUntil([this] { return Slots().hwndGroupChat != nullptr && Idle(); }));
    auto* chat = dynamic_cast<GroupChatPane*>(Slots().hwndGroupChat.data());
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(Slots().hwndChatRooms, nullptr);

    // A line longer than one piece reaches the host whole and comes back in the speaker's area.
    const QString line = QStringLiteral("Did anyone else see the season finale last night? ") +
                         QString(80, QLatin1Char('x')) + QStringLiteral(" the end");
    FindControlAs<QPlainTextEdit>(chat, 2162)->setPlainText(line);
    SendCommand(Slots().hwndPage, 2312);
    EXPECT_TRUE(FindControlAs<QPlainTextEdit>(chat, 2162)->toPlainText().isEmpty());
    ASSERT_TRUE(RunUntil([&] {
        for (int i = 0; i < 5; ++i)
            if (FindControlAs<QPlainTextEdit>(chat, 2178 + i)->toPlainText().contains(QStringLiteral(" the end")))
                return Idle();
        return false;
    }));

    // Leave goes back to the rooms list; its last line opens the pager with the members' names.
    SendCommand(Slots().hwndPage, 2313);
    ASSERT_TRUE(RunUntil([] { return Slots().hwndGroupChat == nullptr && Slots().hwndChatRooms != nullptr; }));
    ASSERT_TRUE(RunUntil([this] {
        auto* list = FindControlAs<QListWidget>(Slots().hwndChatRooms, 2129);
        return Idle() && list && list->count() > 1;
    }));
    rooms = FindControlAs<QListWidget>(Slots().hwndChatRooms, 2129);
    emit rooms->itemDoubleClicked(rooms->item(rooms->count() - 1));
    ASSERT_TRUE(RunUntil([this] {
        auto* pane = dynamic_cast<ChatEditPane*>(Slots().hwndChatEdit.data());
        return pane && pane->Mode() == 3024 && Idle();
    }));
    QWidget* pager = Slots().hwndChatEdit;
    Screenshot(Slots().hwndPage, QStringLiteral("chat-pager-host"));
    EXPECT_EQ(FindControlAs<QLabel>(pager, 2132)->text(), QStringLiteral("PAGER: To page, double click on a name."));
    EXPECT_TRUE(FindControl(Slots().hwndPage, 2307)->isVisibleTo(Slots().hwndPage)); // Read

    // The TV page's home button leads to the service's home page.
    SendCommand(Slots().hwndPage, 4000);
    ASSERT_TRUE(RunUntil([this] { return Slots().hwndPage == nullptr && Idle(); }));

    // The remote's TALK SHOW key: the show with its host and guest, open to viewers' questions.
    SendCommand(RemoteControl(), 4003);
    ASSERT_TRUE(RunUntil([this] { return Slots().hwndTalkShow != nullptr && Idle(); }))
        << "busy " << IsBusyCursor() << " show " << (Slots().hwndTalkShow != nullptr);
    auto* show = dynamic_cast<TalkShowPane*>(Slots().hwndTalkShow.data());
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(show->MaySpeak());
    EXPECT_FALSE(FindControlAs<QPlainTextEdit>(show, 2178)->toPlainText().isEmpty());
    EXPECT_TRUE(FindControl(show, 2162)->isVisibleTo(show));
}

} // namespace
} // namespace zlvo::community
