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
#include "community/chat_common.h"
#include "community/chat_group.h"
#include "community/chat_guide.h"
#include "community/chat_oneonone.h"
#include "community/remote_control.h"
#include "pages/pages.h"
#include "routing/callbacks.h"
#include "routing/window_routing.h"
#include "session/signon.h"
#include "testing/call_fixture.h"
#include "testing/pages_fixture.h"
#include "ui/command_ids.h"
#include "ui/message_box.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "vidparse.h"
#include "zlv/profile.h"

namespace zlvo::community {
namespace {
namespace Tv = pages::TvButton;
using pagetest::PagesTest;
using pagetest::Pump;
using pagetest::Request;
using pagetest::Screenshot;

// Composed faces (body, head, hair, ...) and one ready-made face.
const char* const kFaces[5] = {"0,1,1,1,1,1,1,1,1,0,0,0,0,", "0,2,2,2,2,2,2,2,2,0,0,0,0,",
                               "0,3,3,3,3,3,3,3,3,1,1,0,0,", "0,4,4,4,4,4,4,4,4,0,0,1,0,", "7,"};

// Opens chat panes by command and checks their seats, texts, visible controls and the requests
// they cause. ChatTest sends single commands to the frame and finds the pane in the window slots,
// which hold it from its open command until it is closed. Order matters there: a pane must be open
// before texts and faces can reach it, and closing is checked after Pump. ChatCallTest instead
// plays a call through with a host and polls for each state before the next step. Requests are
// mostly compared as whole lists, so an extra one fails as well.
routing::WindowSlots& Slots() { return routing::Routing().windows; }

class ChatTest : public PagesTest {
protected:
    // Sends to the frame and not to the pane, so the way from the frame to the open pane is tested
    // too.
    void Route(int id, const char* text = nullptr, std::intptr_t value = 0) { SendCommandText(m_frame, id, text, value); }
    // A face for seat n, as DataChatHeader delivers it.
    void Face(int seat, const char* vector) {
        // The two commands work as a pair: the first names the seat, the second brings the vector
        // for it, so their order matters.
        Route(cmd::ChatHeaderPanel, nullptr, seat);
        Route(cmd::ChatHeaderText, vector);
    }
    QWidget* Control(QWidget* pane, int id) { return pane ? FindControl(pane, id) : nullptr; }
    // Asks about visibility relative to the pane, so the answer does not depend on the pane's own
    // window being shown. A missing control counts as hidden.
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
    QPlainTextEdit* Input(QWidget* pane) { return qobject_cast<QPlainTextEdit*>(Control(pane, ctl::Input)); }
    // Counts over all commands the frame has recorded, so a test takes the number before and after
    // a step and compares the two.
    int BarNotices() const { return static_cast<int>(std::count(m_frame->commands.begin(), m_frame->commands.end(), cmd::SystemMessage)); }
    pages::TvPage* Page() { return dynamic_cast<pages::TvPage*>(Slots().hwndPage.data()); }
};

TEST_F(ChatTest, EveryChatClassIsARealPane) {
    for (const char* name : {"vexaGroupChatRoomsClass", "vexaGroupChatClass", "vexaTshow", "vexaChatEditClass",
                             "vexaGuideClass", "vexaGuide1ChatClass", "vexaGuideMailClass"}) {
        QWidget* w = CreateWindowOfClass(QString::fromLatin1(name), nullptr);
        // A class that is not registered and gives null fails here without a crash, as the cast of
        // null is null and deleting null does nothing.
        EXPECT_NE(dynamic_cast<ChatPane*>(w), nullptr) << name;
        // Created without a parent, so no other widget deletes it.
        delete w;
    }
}

TEST_F(ChatTest, RoomsListFillsSelectsAndEntersARoom) {
    Route(cmd::OpenChatRooms);
    QWidget* rooms = Slots().hwndChatRooms;
    ASSERT_NE(rooms, nullptr);
    EXPECT_EQ(rooms->geometry().topLeft(), QPoint(120, 50));
    Route(cmd::ChatRoomsTitle, "Chat Rooms");
    Route(cmd::RoomDescription, "Pick a room <b>now</b>");
    for (const char* line : {"Lobby\t12 members", "Soaps\t3 members", "Sports\t0 members"}) Route(cmd::RoomLine, line);
    Route(cmd::ChatRoomsEnd);
    EXPECT_EQ(Slots().hwndPage->windowTitle(), QStringLiteral("Chat Rooms"));
    EXPECT_EQ(Text(rooms, ctl::Title), QStringLiteral("Chat Rooms"));
    // The pane's own title label holds the text but stays hidden; the page's window title carries
    // it as well.
    EXPECT_FALSE(Visible(rooms, ctl::Title));
    EXPECT_EQ(Text(rooms, ctl::Text1), QStringLiteral("Pick a room <b>now</b>")); // shown as it stands
    auto* list = qobject_cast<QListWidget*>(Control(rooms, ctl::MainList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 3);
    // Selected though no row was clicked: the list starts on its first room once the end command
    // has come.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_GT(static_cast<ChatRoomsPane*>(rooms)->TabStop(), 100);
    // Emits the list's signal in place of a real double-click. The request must carry the row
    // counted from 0, so the third room, "Sports", sends 2.
    emit list->itemDoubleClicked(list->item(2));
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqSendNumber, 2, ""}}));
    EXPECT_EQ(Page()->Row(), cmd::RowChatRooms);
    Route(cmd::CloseChatRooms);
    Pump();
    EXPECT_EQ(Slots().hwndChatRooms, nullptr);
}

TEST_F(ChatTest, GroupChatSeatsInTwoStaggeredColumns) {
    Route(cmd::OpenGroupChat);
    auto* chat = dynamic_cast<GroupChatPane*>(Slots().hwndGroupChat.data());
    ASSERT_NE(chat, nullptr);
    EXPECT_FALSE(chat->Seats().fFacesShown);
    // Even seats stand at x 0 and odd seats one empty seat's width plus 2 further right. Each seat
    // is 54 lower than the one before, so seat 3 is at (odd, 162).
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
    for (int i = 0; i < 5; ++i) Route(cmd::GroupChatLine0 + i, messages[i]);
    Screenshot(Slots().hwndPage, QStringLiteral("chat-group-faces"));

    Route(cmd::ClearPanel, nullptr, 2 << 16); // DataClearPanel: the seat in the high word
    Screenshot(Slots().hwndPage, QStringLiteral("chat-group-empty-seat"));
    // Compares every seat with the one expected to be empty, so clearing a wrong or an additional
    // seat fails too.
    for (int seat = 0; seat < 5; ++seat) EXPECT_EQ(chat->Seats().IsEmpty(seat), seat == 2) << seat;
    EXPECT_STREQ(chat->Seats().aszVector[2], kEmptyFace);
    Route(cmd::ClearPanel, nullptr, 9 << 16); // no such seat
    Face(7, kFaces[0]);
    // Five faces less the cleared one leave four pictures. Neither the clear for seat 9 nor the
    // face for seat 7 may change that count.
    EXPECT_EQ(std::count_if(std::begin(chat->Seats().aFace), std::end(chat->Seats().aFace),
                            [](const QImage& f) { return !f.isNull(); }),
              4);

    // QPointer turns null when the widget is destroyed, so the check below proves that the pane
    // was deleted and not just hidden.
    QPointer<QWidget> gone = chat;
    Route(cmd::CloseGroupChat); // StatusChatRooms: empty all, close
    Pump();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(Slots().hwndGroupChat, nullptr);
    // The slot is already null here, so the test passes if the face is dropped without a crash.
    Face(0, kFaces[0]); // no pane: dropped
}

TEST_F(ChatTest, FacesThatCannotBeMadeKeepTheSeat) {
    Route(cmd::OpenGroupChat);
    auto* chat = dynamic_cast<GroupChatPane*>(Slots().hwndGroupChat.data());
    ASSERT_NE(chat, nullptr);
    Face(1, kFaces[1]);
    // Keeps the picture for comparison: a bad vector must leave both the seat's vector and its
    // image as they were.
    const QImage before = chat->Seats().aFace[1];
    ASSERT_FALSE(before.isNull());
    for (const char* bad : {"", "500,"}) { // empty text; ready-made face outside the table
        Face(1, bad);
        EXPECT_STREQ(chat->Seats().aszVector[1], kFaces[1]) << bad;
        EXPECT_EQ(chat->Seats().aFace[1], before) << bad;
    }
    // Emptying a seat takes this special vector; the empty text tried above is ignored instead.
    Face(1, kEmptyFace); // the empty vector empties the seat
    EXPECT_TRUE(chat->Seats().IsEmpty(1));
}

TEST_F(ChatTest, GroupChatMessagesAndSending) {
    Route(cmd::OpenGroupChat);
    QWidget* chat = Slots().hwndGroupChat;
    ASSERT_NE(chat, nullptr);
    // Each area gets its own number as text, so a line that lands in the wrong area shows up in
    // the checks below. They also prove that index 5 overwrote none of the five.
    for (int i = 0; i < 5; ++i) Route(cmd::GroupChatLine0 + i, QByteArray::number(i).constData());
    Route(cmd::GroupChatLine5, "nowhere"); // index 5 addresses no area
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(chat, ctl::Text1 + i), QString::number(i));
    EXPECT_EQ(Text(chat, ChatControl::SendPrompt), QStringLiteral("Enter your message and click Send"));

    // One request must take the text unsplit: 150 letters, a line break that becomes two
    // characters, and "end" make 155.
    const QString message = QString(150, QLatin1Char('m')) + QStringLiteral("\nend");
    Input(chat)->setPlainText(message);
    // The Send button belongs to the page, so the command goes there and reaches the pane's input
    // from the page.
    SendCommand(Slots().hwndPage, Tv::GroupSend);
    const auto sent = TakeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, ReqSendLongText110);
    EXPECT_EQ(sent[0].text, std::string(150, 'm') + "\r\nend"); // a line break goes as CR LF, the encoder's "~~"
    EXPECT_TRUE(Input(chat)->toPlainText().isEmpty());
    EXPECT_TRUE(Input(chat)->hasFocus() || !QApplication::focusWidget()); // offscreen windows may lack focus

    Route(cmd::GroupChatEntry); // StatusGroupChatEntry
    EXPECT_FALSE(Visible(chat, ctl::Input));
}

TEST_F(ChatTest, InputFieldsStopAtTheirLimitAndSayWhy) {
    const struct {
        int open;
        // A pointer to member names the slot each pane appears in, so one loop can test all three.
        QPointer<QWidget> routing::WindowSlots::*slot;
        int limit;
    } rows[] = {{cmd::OpenGroupChat, &routing::WindowSlots::hwndGroupChat, 1012},
                {cmd::OpenTalkShow, &routing::WindowSlots::hwndTalkShow, 1012},
                {cmd::OpenChatEdit, &routing::WindowSlots::hwndChatEdit, 1022}};
    for (const auto& r : rows) {
        Route(r.open);
        QPlainTextEdit* input = Input(Slots().*(r.slot));
        ASSERT_NE(input, nullptr) << r.open;
        const int notices = BarNotices();
        // One character short of the limit; the "b" then fills the field exactly, for example
        // 1,011 + 1 = 1,012 in the group chat.
        input->setPlainText(QString(r.limit - 1, QLatin1Char('a')));
        input->moveCursor(QTextCursor::End);
        input->insertPlainText(QStringLiteral("b"));
        EXPECT_EQ(BarNotices(), notices) << r.open; // exactly full is fine
        // Three characters too many at once must give one notice, not three, and the field must
        // refuse them without losing what it already holds.
        input->insertPlainText(QStringLiteral("cde"));
        EXPECT_EQ(input->toPlainText().size(), r.limit) << r.open;
        EXPECT_TRUE(input->toPlainText().endsWith(QLatin1Char('b'))) << r.open; // the typed text stays
        EXPECT_EQ(BarNotices(), notices + 1) << r.open;
        // Closes the pane and its page so that the next row starts from a fresh page.
        routing::CloseServicePanesAndPage();
        Pump();
    }
}

TEST_F(ChatTest, TalkShowSeatsAndTexts) {
    Route(cmd::OpenTalkShow);
    auto* show = dynamic_cast<TalkShowPane*>(Slots().hwndTalkShow.data());
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(show->MaySpeak());
    for (int id : {ctl::Header, ctl::Label4, ctl::Input, ctl::Text4}) EXPECT_FALSE(Visible(show, id)) << id;
    // Three seats in one column, at y 4, 88 and 172.
    for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(show->Seats().aPosition[seat], QPoint(0, seat * 84 + 4));
    Face(0, kFaces[0]);
    Face(1, kFaces[1]);
    Face(3, kFaces[2]); // seat 3 is seat 2
    EXPECT_STREQ(show->Seats().aszVector[2], kFaces[2]);
    Route(cmd::TalkShowHeading1, "Host: Dana Wells");
    Route(cmd::TalkShowHeading2, "Guest: the cast of Harbor Lights");
    Route(cmd::TalkShowLine0, "Welcome to tonight's show.");
    Route(cmd::TalkShowLine1, "Thanks for having us!");
    // Index 2 has no area in this pane, while index 3 goes to Text4. The indexes therefore do not
    // simply run on with the areas.
    Route(cmd::TalkShowLine2, "no such area");
    Route(cmd::TalkShow1); // StatusTalkShow1: a viewer's question
    Route(cmd::TalkShowLine3, "What happens next season?"); // index 3: area Text4
    EXPECT_EQ(Text(show, ctl::Label1), QStringLiteral("Host: Dana Wells"));
    EXPECT_EQ(Text(show, ctl::Label2), QStringLiteral("Guest: the cast of Harbor Lights"));
    EXPECT_EQ(Text(show, ctl::Text1), QStringLiteral("Welcome to tonight's show."));
    EXPECT_EQ(Text(show, ctl::Text2), QStringLiteral("Thanks for having us!"));
    EXPECT_EQ(Text(show, ctl::Text4), QStringLiteral("What happens next season?"));
    Screenshot(Slots().hwndPage, QStringLiteral("chat-talkshow"));

    Route(cmd::TalkShow2); // StatusTalkShow2: the question phase ends and its seat empties
    // Seat 2 belongs to the viewer asking the question, so it empties with the question phase
    // while the seats beside it stay taken.
    EXPECT_TRUE(show->Seats().IsEmpty(2));
    EXPECT_FALSE(show->Seats().IsEmpty(1));
    EXPECT_FALSE(Visible(show, ctl::Text4));
    Route(cmd::ClearPanel, nullptr, 7 << 16); // above 2: seat 2
    Face(1, kFaces[3]);
    Route(cmd::ClearPanel, nullptr, 1 << 16);
    EXPECT_TRUE(show->Seats().IsEmpty(1));
    QPointer<QWidget> gone = show;
    Route(cmd::CloseTalkShow);
    Pump();
    EXPECT_TRUE(gone.isNull());
}

TEST_F(ChatTest, TalkShowInputFollowsTheSpeakingModes) {
    // Whether the input and its label are visible after each status, for a viewer who may not speak
    // and for one given the floor (StatusTalkShow4 or StatusTalkShow5) before the show opened.
    const struct {
        // Either of the two statuses gives the floor, whatever their names suggest; with 0 none is
        // sent and the viewer may not speak.
        int before; // 0, TalkShowMaySpeak or TalkShowMayNotSpeak
        // Status 0 in a step sends nothing and checks the pane just as it opened.
        std::vector<std::pair<int, bool>> steps;
    } rows[] = {
        {0, {{cmd::TalkShow1, true}, {cmd::TalkShow3, false}, {cmd::TalkShow1, true}, {cmd::TalkShow2, false}}},
        {cmd::TalkShowMaySpeak, {{0, true}, {cmd::TalkShow1, true}, {cmd::TalkShow3, true}, {cmd::TalkShow2, true}}},
        {cmd::TalkShowMayNotSpeak, {{0, true}, {cmd::TalkShow2, true}, {cmd::TalkShow3, true}}},
    };
    for (const auto& r : rows) {
        // Sent before the pane exists, so the right to speak has to be remembered outside the pane
        // and picked up when it opens.
        if (r.before) Route(r.before);
        Route(cmd::OpenTalkShow);
        auto* show = dynamic_cast<TalkShowPane*>(Slots().hwndTalkShow.data());
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(show->MaySpeak(), r.before != 0);
        for (const auto& [status, visible] : r.steps) {
            if (status) {
                // Put in before each status so that a later check can see whether that status
                // emptied the input.
                Input(show)->setPlainText(QStringLiteral("typed"));
                Route(status);
            }
            EXPECT_EQ(Visible(show, ctl::Input), visible) << r.before << " " << status;
            EXPECT_EQ(Visible(show, ctl::Header), visible) << r.before << " " << status;
            if (status == cmd::TalkShow1) {
                EXPECT_TRUE(Visible(show, ctl::Text4));
                // A viewer who may not speak starts the question empty; a speaker keeps the text.
                EXPECT_EQ(Input(show)->toPlainText().isEmpty(), r.before == 0);
            }
        }
        routing::CloseServicePanesAndPage();
        Pump();
        // The right to speak outlives the pane, so it is taken back here; otherwise the next row,
        // or a later test, could begin with it.
        pages::SetSpeakerButtonsForTesting(false);
    }
}

TEST_F(ChatTest, PagerDoubleClickComposesToTheChosenName) {
    Route(cmd::OpenChatEdit);
    auto* chat = dynamic_cast<ChatEditPane*>(Slots().hwndChatEdit.data());
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(Slots().hwndPage->windowTitle(), QStringLiteral("One on One Chat"));
    // Until a mode command arrives the pane shows its list and none of these controls.
    for (int id : {ctl::FaceName, ctl::Label2, ctl::Header, ctl::Label1, ctl::Text2, ctl::Text3, ctl::Input}) EXPECT_FALSE(Visible(chat, id)) << id;
    EXPECT_TRUE(Visible(chat, ctl::MainList));
    for (const char* name : {"annie", "bob22", "carla", "dmitri"}) Route(cmd::ChatUser, name);
    Route(cmd::PartnerGone); // StatusChatUserListEnd: empty face and name, then the pager
    Route(cmd::ChatPager);
    auto* list = qobject_cast<QListWidget*>(Control(chat, ctl::MainList));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(Text(chat, ctl::Label2), QStringLiteral("PAGER: To page, double click on a name."));
    EXPECT_EQ(Control(chat, ctl::Label1)->geometry(), QRect(80, 210, 320, 60));
    // The page's buttons follow the pane's mode: the pager offers Read and Profile, and Send
    // appears once a message is being composed.
    for (int b : {Tv::ChatRead, Tv::ChatProfile}) EXPECT_TRUE(Visible(Page(), b)) << b;
    for (int b : {Tv::ChatSend, Tv::ChatIgnore, Tv::ChatClose}) EXPECT_FALSE(Visible(Page(), b)) << b;

    emit list->itemDoubleClicked(list->item(2));
    // Row 2, counted from 0, is "carla", whose profile comes next.
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqSendItemText1048, 2, ""}}));
    Route(cmd::ChatCompose); // StatusPageDone: compose
    Route(cmd::ProfileText, kFaces[4]);
    Route(cmd::ProfileName, "carla");
    Screenshot(Slots().hwndPage, QStringLiteral("chat-one-on-one"));
    EXPECT_EQ(Text(chat, ctl::Label2), QStringLiteral("Enter your message, then click Send."));
    EXPECT_EQ(Control(chat, ctl::Label2)->y(), 210);
    // The input starts 22 below its prompt at 210, the distance that the other modes use too.
    EXPECT_EQ(Control(chat, ctl::Input)->y(), 232);
    EXPECT_TRUE(Visible(chat, ctl::Input));
    // With the list disabled, no other name can be chosen while this message is being written.
    EXPECT_FALSE(list->isEnabled());
    EXPECT_TRUE(Visible(Page(), Tv::ChatSend));
    Input(chat)->setPlainText(QStringLiteral("Want to talk about the finale?"));
    SendCommand(Slots().hwndPage, Tv::ChatSend);
    // The request's number equals the length of this text, 30 characters.
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqSendLongText230, 30, "Want to talk about the finale?"}}));
}

TEST_F(ChatTest, OneOnOneModesPlaceTheirControls) {
    // For each mode: the controls shown (others of the set hidden) with their y, and the prompt texts.
    const std::vector<int> all = {ctl::MainList, ctl::Label2, ctl::Header, ctl::Label1, ctl::Text2, ctl::Text3, ctl::Input};
    const struct {
        int mode;
        // Header and text stand in pairs 22 apart, at 2 and 24, 106 and 128, or 210 and 232. A
        // mode picks the pair each text takes: the received text is at 24, 128 or 232.
        std::vector<std::pair<int, int>> shownAt; // control, y
        int label;
        const char* text;
    } rows[] = {
        {cmd::ChatPageReceived, {{ctl::Text2, 24}, {ctl::Header, 2}, {ctl::Input, 128}, {ctl::Label2, 106}}, ctl::Label2, "Enter your reply, then click Send."},
        {cmd::ChatConversation, {{ctl::Text2, 128}, {ctl::Header, 106}, {ctl::Text3, 24}, {ctl::Label1, 2}, {ctl::Input, 232}, {ctl::Label2, 210}}, ctl::Label1,
         "Here's What You Said."},
        {cmd::ChatMessageOnly, {{ctl::Text2, 232}, {ctl::Header, 210}}, 0, nullptr}, // the list stays as the reply modes left it
    };
    Route(cmd::OpenChatEdit);
    QWidget* chat = Slots().hwndChatEdit;
    ASSERT_NE(chat, nullptr);
    // The modes run one after another in the same pane, so each must also hide or move what the
    // mode before it left behind.
    for (const auto& r : rows) {
        // Filled again for every mode, so that the empty area found after the last one is that
        // mode's own doing.
        Route(cmd::PrivatePrompt, "Hi there!"); // DataPrivatePrompt: received message
        Route(r.mode);
        // Goes through the whole set and not just the expected controls, so a control that wrongly
        // stays visible fails as well.
        for (int id : all) {
            const auto it = std::find_if(r.shownAt.begin(), r.shownAt.end(), [id](auto p) { return p.first == id; });
            EXPECT_EQ(Visible(chat, id), it != r.shownAt.end()) << r.mode << " " << id;
            if (it != r.shownAt.end()) {
                EXPECT_EQ(Control(chat, id)->y(), it->second) << r.mode << " " << id;
            }
        }
        // Label 0 marks a mode without a prompt of its own to check.
        if (r.label) {
            EXPECT_EQ(Text(chat, r.label).toStdString(), r.text);
        }
    }
    EXPECT_TRUE(Text(chat, ctl::Text2).isEmpty()); // message-only mode empties the received area
    EXPECT_TRUE(Visible(Page(), Tv::ChatClose));
    EXPECT_TRUE(Visible(Page(), Tv::ChatSend));

    auto* pane = static_cast<ChatEditPane*>(chat);
    Route(cmd::ProfileText, kFaces[0]); // DataProfileText, DataProfileName: the partner
    Route(cmd::ProfileName, "carla");
    // The partner's face stands at the left, beside the middle one of the three text positions.
    EXPECT_EQ(pane->Seats().aPosition[0], QPoint(4, 128));
    EXPECT_FALSE(pane->Seats().IsEmpty(0));
    EXPECT_EQ(Text(chat, ctl::FaceName), QStringLiteral("carla"));
    EXPECT_TRUE(Visible(chat, ctl::FaceName));
    // The two commands do separate work: the first empties the partner's face and name, the second
    // the list of names.
    Route(cmd::PartnerGone); // StatusChatUserListPage: empty face and name, then the list
    Route(cmd::ChatUserListClear);
    EXPECT_TRUE(pane->Seats().IsEmpty(0));
    EXPECT_TRUE(Text(chat, ctl::FaceName).isEmpty());
    EXPECT_EQ(qobject_cast<QListWidget*>(Control(chat, ctl::MainList))->count(), 0);
    Route(cmd::CloseChatEdit);
    Pump();
    EXPECT_EQ(Slots().hwndChatEdit, nullptr);
}

TEST_F(ChatTest, GuidePanesCloseWithTheirOwnRequest) {
    const struct {
        int kind;
        int request;
    } rows[] = {{cmd::OpenGuide, ReqRepeatReset}, {cmd::OpenChatGuide, ReqEnterChat}, {cmd::OpenMailGuide, ReqEnterMail}};
    for (const auto& r : rows) {
        Route(r.kind);
        auto* guide = dynamic_cast<GuidePane*>(Slots().hwndGuide.data());
        ASSERT_NE(guide, nullptr) << r.kind;
        // The guide starts at 150, 8 from the top, reaches the bottom of the page, and is 120 + 86
        // = 206 narrower than the page.
        EXPECT_EQ(guide->geometry(), QRect(150, 8, Slots().hwndPage->width() - 120 - 86, Slots().hwndPage->height() - 8));
        Route(cmd::GuideTitle, "Chat Guide");
        Route(cmd::GuideText, "Be polite.\nNo shouting.");
        EXPECT_EQ(Text(guide, ctl::Title), QStringLiteral("Chat Guide"));
        EXPECT_EQ(Text(guide, ctl::Input), QStringLiteral("Be polite.\nNo shouting."));
        auto* close = qobject_cast<QAbstractButton*>(Control(guide, ctl::Button1));
        ASSERT_NE(close, nullptr);
        // Measured from the guide's height, so the button sits on the bottom edge whatever the
        // page's size.
        EXPECT_EQ(close->geometry(), QRect(6, guide->height() - 40, 73, 40));
        close->click();
        // The same action once more as a command. The list below therefore holds the request
        // twice, which shows that button and command lead to the same result.
        SendCommand(guide, ChatControl::CloseGuide);
        EXPECT_EQ(TakeRequests(), (std::vector<Request>{{static_cast<int>(r.request), 0, ""}, {r.request, 0, ""}}));
        if (r.kind == pane::ChatGuide) Screenshot(Slots().hwndPage, QStringLiteral("chat-guide"));
        Route(cmd::CloseGuide);
        Pump();
        EXPECT_EQ(Slots().hwndGuide, nullptr);
    }
}

TEST_F(ChatTest, ReadOnlyAreasTakeNoTyping) {
    Route(cmd::OpenGroupChat);
    auto* area = qobject_cast<QPlainTextEdit*>(Control(Slots().hwndGroupChat, ctl::Text1));
    ASSERT_NE(area, nullptr);
    // The program can still write to the area. The text also gives the Backspace below something
    // it could delete, so an unchanged area proves that the key was refused.
    Route(cmd::GroupChatLine0, "host text");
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
    // A pane can be open while its contents are still arriving, so most waits below ask for this
    // as well as for the window.
    bool Idle() { return !IsBusyCursor(); }
    // Looks the cover page up on every call, because waits poll it before the page exists; until
    // then the result is null.
    QWidget* RemoteControl() {
        auto* cover = dynamic_cast<pages::CoverPage*>(Slots().hwndCover.data());
        return cover ? cover->RemoteControl() : nullptr;
    }
};

TEST_F(ChatCallTest, RoomChatAndTalkShowWithTheHost) {
    // Asserted, not just expected, as the next step uses the panel and would have nothing to work
    // on after a timeout.
    ASSERT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
    SendCommand(m_frame->SignOn(), SignOnButton::Connect);
    ASSERT_TRUE(RunUntil([this] { return RemoteControl() != nullptr && Idle(); }));

    // The remote's CHAT key: the rooms list, filled and focused.
    SendCommand(RemoteControl(), RemoteKey::Chat);
    ASSERT_TRUE(RunUntil([] { return Slots().hwndChatRooms != nullptr; }));
    // A second wait, because the pane opens before its list is filled. The control is looked up
    // anew at each poll, and the selected first row shows that the list has been completed.
    ASSERT_TRUE(RunUntil([this] {
        auto* list = FindControlAs<QListWidget>(Slots().hwndChatRooms, ctl::MainList);
        return Idle() && list && list->count() > 1 && list->currentRow() == 0;
    }));
    auto* rooms = FindControlAs<QListWidget>(Slots().hwndChatRooms, ctl::MainList);
    Screenshot(Slots().hwndPage, QStringLiteral("chat-rooms-host"));
    EXPECT_FALSE(FindControlAs<QPlainTextEdit>(Slots().hwndChatRooms, ctl::Text1)->toPlainText().isEmpty());

    // A double-click on the first room: the group chat with our own face in a seat.
    emit rooms->itemDoubleClicked(rooms->item(0));
    ASSERT_TRUE(RunUntil([this] { return Slots().hwndGroupChat != nullptr && Idle(); }));
    auto* chat = dynamic_cast<GroupChatPane*>(Slots().hwndGroupChat.data());
    ASSERT_NE(chat, nullptr);
    // Entering a room closes the rooms pane, so the list pointer taken from it above must not be
    // used again.
    EXPECT_EQ(Slots().hwndChatRooms, nullptr);

    // A line longer than one piece reaches the host whole and comes back in the speaker's area.
    const QString line = QStringLiteral("Did anyone else see the season finale last night? ") +
                         QString(80, QLatin1Char('x')) + QStringLiteral(" the end");
    // The text has 50 + 80 + 8 = 138 characters. Its ending is what the test waits for, so a lost
    // last piece would be noticed.
    FindControlAs<QPlainTextEdit>(chat, ctl::Input)->setPlainText(line);
    SendCommand(Slots().hwndPage, Tv::GroupSend);
    // The input is emptied at once on sending, without waiting for the host's answer.
    EXPECT_TRUE(FindControlAs<QPlainTextEdit>(chat, ctl::Input)->toPlainText().isEmpty());
    ASSERT_TRUE(RunUntil([&] {
        // Which seat the host gave us is not known here, so all five areas are searched.
        for (int i = 0; i < 5; ++i)
            if (FindControlAs<QPlainTextEdit>(chat, ctl::Text1 + i)->toPlainText().contains(QStringLiteral(" the end")))
                return Idle();
        return false;
    }));

    // Leave goes back to the rooms list; its last line opens the pager with the members' names.
    SendCommand(Slots().hwndPage, Tv::GroupLeave);
    ASSERT_TRUE(RunUntil([] { return Slots().hwndGroupChat == nullptr && Slots().hwndChatRooms != nullptr; }));
    // The list counts as filled only with more than one line, because its last line is needed for
    // the next step.
    ASSERT_TRUE(RunUntil([this] {
        auto* list = FindControlAs<QListWidget>(Slots().hwndChatRooms, ctl::MainList);
        return Idle() && list && list->count() > 1;
    }));
    // Fetched again: this is the list of a new pane, and the earlier pointer went with the pane
    // that was closed.
    rooms = FindControlAs<QListWidget>(Slots().hwndChatRooms, ctl::MainList);
    emit rooms->itemDoubleClicked(rooms->item(rooms->count() - 1));
    // Waits for the pager mode itself, since the pane is open before the names and the mode
    // command have come.
    ASSERT_TRUE(RunUntil([this] {
        auto* pane = dynamic_cast<ChatEditPane*>(Slots().hwndChatEdit.data());
        return pane && pane->Mode() == cmd::ChatPager && Idle();
    }));
    QWidget* pager = Slots().hwndChatEdit;
    Screenshot(Slots().hwndPage, QStringLiteral("chat-pager-host"));
    EXPECT_EQ(FindControlAs<QLabel>(pager, ctl::Label2)->text(), QStringLiteral("PAGER: To page, double click on a name."));
    EXPECT_TRUE(FindControl(Slots().hwndPage, Tv::ChatRead)->isVisibleTo(Slots().hwndPage)); // Read

    // The TV page's home button leads to the service's home page.
    SendCommand(Slots().hwndPage, Tv::Remote);
    // The page has to be gone before the remote's next key is used, so that the talk show opens on
    // a new one.
    ASSERT_TRUE(RunUntil([this] { return Slots().hwndPage == nullptr && Idle(); }));

    // The remote's TALK SHOW key: the show with its host and guest, open to viewers' questions.
    SendCommand(RemoteControl(), RemoteKey::TalkShow);
    // The values in the message tell, after a timeout, whether the pane was missing or the host
    // was still busy.
    ASSERT_TRUE(RunUntil([this] { return Slots().hwndTalkShow != nullptr && Idle(); }))
        << "busy " << IsBusyCursor() << " show " << (Slots().hwndTalkShow != nullptr);
    auto* show = dynamic_cast<TalkShowPane*>(Slots().hwndTalkShow.data());
    ASSERT_NE(show, nullptr);
    // In this show the viewer has the floor from the start, which is why the input below is
    // visible without a question phase.
    EXPECT_TRUE(show->MaySpeak());
    EXPECT_FALSE(FindControlAs<QPlainTextEdit>(show, ctl::Text1)->toPlainText().isEmpty());
    EXPECT_TRUE(FindControl(show, ctl::Input)->isVisibleTo(show));
}

} // namespace
} // namespace zlvo::community
