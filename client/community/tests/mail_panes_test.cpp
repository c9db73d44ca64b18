// Tests of the mail, profile, message and forum panes, driven by the frame commands the parser's
// deliveries become, with the TV page's buttons pressed as the user would.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <algorithm>
#include <cstring>
#include <string>

#include "community/forum_list.h"
#include "community/mail_message.h"
#include "community/mail_panes.h"
#include "community/remote_control.h"
#include "pages/pages.h"
#include "routing/window_routing.h"
#include "testing/pages_fixture.h"
#include "ui/window_registry.h"
#include "vidparse.h"
#include "zlv/global_memory.h"

namespace zlvo::community {
namespace {
namespace Tv = pages::TvButton;
using pagetest::Pump;
using pagetest::Request;
using pagetest::Screenshot;

// No host takes part here: Route plays the parser and hands a frame command to the router, which
// opens, fills or closes a pane. What the pane asks for in return lands in the fixture's request
// log, and TakeRequests hands over the entries since the last call. A test therefore runs in
// rounds of routing, acting on a control and comparing the whole batch of requests, so an extra
// request fails it as surely as a missing one. Panes are reached through the window slots, buttons
// through the page around them.
class MailTest : public pagetest::PagesTest {
protected:
    routing::WindowSlots& Slots() { return routing::Routing().windows; }
    // Most commands carry only a text; `value` is for those that carry a number or a handle, as
    // Welcome does.
    void Route(int id, const char* text = nullptr, std::intptr_t value = 0) {
        routing::RouteCommand(id, CmdArg{value, text});
    }
    QWidget* Page() { return Slots().hwndPage; }
    template <typename T = QWidget>
    T* Control(QWidget* pane, int id) {
        // Null for a null pane as well as for a missing control, so Shown can build on it without
        // a check of its own.
        return pane ? FindControlAs<T>(pane, id) : nullptr;
    }
    bool Shown(QWidget* pane, int id) {
        QWidget* w = Control(pane, id);
        return w && w->isVisibleTo(pane);
    }
    // Demands a visible button, since click() on its own would also work on a hidden one. A failed
    // ASSERT returns from Press only; the test runs on.
    void Press(int button) {
        auto* b = Control<QAbstractButton>(Page(), button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isVisibleTo(Page())) << button;
        b->click();
    }
    // The signal is emitted straight from the list, so it reaches the pane even when the list is
    // disabled. ForumListThenTopics relies on that.
    void DoubleClick(QWidget* pane, int listId, int row) {
        auto* list = Control<QListWidget>(pane, listId);
        ASSERT_NE(list, nullptr);
        ASSERT_LT(row, list->count());
        emit list->itemDoubleClicked(list->item(row));
    }
    // The recorded commands pile up during a test, so callers take the count before an action and
    // compare afterwards.
    int Notices() const {
        return static_cast<int>(std::count(m_frame->commands.begin(), m_frame->commands.end(), cmd::SystemMessage));
    }
};

// --- Mail options --------------------------------------------------------------------------------

TEST_F(MailTest, OptionsSendTheMailVerbByIndex) {
    Route(cmd::OpenMail);
    QWidget* mail = Slots().hwndMail;
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(Page()->windowTitle(), QStringLiteral("Mail"));
    auto* options = Control<QListWidget>(mail, ctl::MainList);
    ASSERT_EQ(options->count(), 3);
    EXPECT_EQ(options->currentRow(), 0);
    // The row number is also the value of the request: "Set profile" in row 2 must give
    // {ReqMailVerb, 2, ""}.
    const struct {
        int row;
        const char* caption;
    } rows[] = {{0, "Send mail"}, {1, "Read mail"}, {2, "Set profile"}};
    for (const auto& r : rows) {
        EXPECT_EQ(options->item(r.row)->text().toStdString(), r.caption);
        DoubleClick(mail, ctl::MainList, r.row);
        EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqMailVerb, r.row, ""}})) << r.caption;
    }
}

TEST_F(MailTest, ScreenNameEntryThenUserList) {
    Route(cmd::OpenMail);
    QWidget* mail = Slots().hwndMail;
    // With no user list open, this command brings up the screen-name entry and keeps the pane
    // itself visible.
    Route(cmd::UserListEnd); // PageUserListEnd
    EXPECT_TRUE(mail->isVisibleTo(Page()));
    EXPECT_TRUE(Shown(mail, ctl::Label1));
    EXPECT_TRUE(Shown(mail, ctl::Input));
    EXPECT_FALSE(Shown(mail, ctl::SecondList));
    EXPECT_FALSE(Shown(mail, ctl::Label2));
    Control<QLineEdit>(mail, ctl::Input)->setText(QStringLiteral("b"));
    // Both buttons send the same typed text and differ only in the request type. The second
    // request still holds "b", so the first press must leave the field alone.
    Press(Tv::MailList);
    Press(Tv::MailOk);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqSendTextNext, 1, "b"}, {ReqSendTextOrNext, 1, "b"}}));

    // The user list takes the place of the entry: the two are not shown together.
    Route(cmd::UserList); // PageUserList
    EXPECT_TRUE(Shown(mail, ctl::SecondList));
    EXPECT_TRUE(Shown(mail, ctl::Label2));
    EXPECT_FALSE(Shown(mail, ctl::Input));
    for (const char* name : {"alice", "bob", "carol"}) Route(cmd::UserListEntry, name);
    // Entries only append; this command then puts the selection on row 0.
    Route(cmd::UserListFirst);
    EXPECT_EQ(Control<QListWidget>(mail, ctl::SecondList)->currentRow(), 0);
    // The request carries both the row and its text, here 1 and "bob".
    DoubleClick(mail, ctl::SecondList, 1);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqSendItemText, 1, "bob"}}));
    Press(Tv::MailMore);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqNext1033, 0, ""}}));
    Screenshot(routing::PageDocument(Page()), QStringLiteral("mail_user_list"));

    Route(cmd::MailListButtons2); // StatusPaneButtons1037: the user list goes, and the page's More with it
    EXPECT_FALSE(Shown(mail, ctl::SecondList));
    EXPECT_FALSE(Control(Page(), Tv::MailMore)->isVisibleTo(Page()));
    // Hiding the list above did not promise an empty one; clearing has its own command.
    Route(cmd::UserListClear);
    EXPECT_EQ(Control<QListWidget>(mail, ctl::SecondList)->count(), 0);
}

TEST_F(MailTest, FaceHidesTheModeControlsAndDisablesThePane) {
    Route(cmd::OpenMail);
    auto* mail = dynamic_cast<MailOptionsPane*>(Slots().hwndMail.data());
    ASSERT_NE(mail, nullptr);
    Route(cmd::UserListEnd);
    // In this pane the text is a face vector of 13 numbers, each followed by a comma.
    Route(cmd::WriteText, "3,1,4,1,5,9,2,6,5,3,5,8,9,");
    // Label1 and Input belong to the entry, SecondList and Label2 to the user list. The face must
    // hide both sets, whichever was showing.
    for (int id : {ctl::Label1, ctl::Input, ctl::SecondList, ctl::Label2}) EXPECT_FALSE(Shown(mail, id)) << id;
    EXPECT_FALSE(mail->isEnabled());
    EXPECT_STREQ(mail->Face().szVector, "3,1,4,1,5,9,2,6,5,3,5,8,9,");
    EXPECT_FALSE(mail->Face().IsEmptySeat());
    // These buttons sit on the page, not in the pane, so they have to be hidden separately.
    for (int b : {Tv::MailOk, Tv::MailList, Tv::MailMore}) EXPECT_FALSE(Control(Page(), b)->isVisibleTo(Page())) << b;
    Route(cmd::MailProfileExtra, "");
    EXPECT_STREQ(mail->Face().szVector, "3,1,4,1,5,9,2,6,5,3,5,8,9,") << "an empty vector changes nothing";
    // With -1 in front the vector means an empty seat, unlike the one before that began with 3.
    Route(cmd::MailProfileExtra, "-1,0,0,0,0,0,0,0,0,0,0,0,0,");
    EXPECT_TRUE(mail->Face().IsEmptySeat());
}

// --- Mail writer and profile ---------------------------------------------------------------------

TEST_F(MailTest, WriterSendsSubjectAndBodyAsOneText) {
    Route(cmd::OpenMail);
    Route(cmd::OpenMailWrite);
    QWidget* writer = Slots().hwndMailWrite;
    ASSERT_NE(writer, nullptr);
    Route(cmd::MailTo, "Write your message to bob.");
    EXPECT_EQ(Control<QLabel>(writer, ctl::Header)->text(), QStringLiteral("Write your message to bob."));
    // The profile area stays hidden until a profile text arrives.
    EXPECT_FALSE(Shown(writer, ctl::Text1));
    // The tags must come back letter for letter: the text is not read as markup.
    Route(cmd::MailWriteText, "Likes <b>soaps</b>.");
    EXPECT_TRUE(Shown(writer, ctl::Label1));
    EXPECT_EQ(Control<QPlainTextEdit>(writer, ctl::Text1)->toPlainText(), QStringLiteral("Likes <b>soaps</b>."));

    // "~~" joins subject and body. An empty subject leaves the separator out too, and a "~~" typed
    // in the body goes through unchanged, so "Hello" with "See you~~soon" makes 5 + 2 + 13 = 20
    // characters.
    const struct {
        const char* subject;
        const char* body;
        const char* sent;
    } rows[] = {{"Hello", "See you~~soon", "Hello~~See you~~soon"}, {"", "Body only", "Body only"}};
    for (const auto& r : rows) {
        Control<QLineEdit>(writer, ctl::Input2)->setText(QString::fromLatin1(r.subject));
        Control<QPlainTextEdit>(writer, ctl::Input)->setPlainText(QString::fromLatin1(r.body));
        // Taken afresh in each round, because the notice of the round before is still in the
        // record.
        const int notices = Notices();
        Press(Tv::WriteSend);
        const auto sent = TakeRequests();
        ASSERT_EQ(sent.size(), 1u);
        // The request's value is the length of the joined text: 20 for the first row, 9 for "Body
        // only".
        EXPECT_EQ(sent[0], (Request{ReqSendLongText230_1035, static_cast<int>(std::strlen(r.sent)), r.sent}));
        EXPECT_EQ(Notices(), notices + 1) << "\"Message has been sent.\"";
        EXPECT_TRUE(Control<QPlainTextEdit>(writer, ctl::Input)->toPlainText().isEmpty());
    }
    Screenshot(routing::PageDocument(Page()), QStringLiteral("mail_writer"));
}

TEST_F(MailTest, FullFieldsKeepTheirTextAndShowTheNotice) {
    Route(cmd::OpenMail);
    Route(cmd::OpenMailWrite);
    QWidget* writer = Slots().hwndMailWrite;
    // Field and the number of characters it holds.
    const struct {
        int id;
        int limit;
    } rows[] = {{ctl::Input2, 48}, {ctl::Input, 1994}};
    for (const auto& r : rows) {
        const int notices = Notices();
        QWidget* field = Control(writer, r.id);
        // The two kinds of field are brought over their limit differently. The line edit is filled
        // to exactly 48 and then gets one more key; the text area is set 5 characters over, 1999,
        // and must cut itself back to 1994.
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            line->setText(QString(r.limit, QLatin1Char('s')));
            line->setFocus();
            QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            // The key goes straight to the widget, so the test does not depend on an active
            // window.
            QCoreApplication::sendEvent(line, &key);
            EXPECT_EQ(line->text().size(), r.limit);
        } else {
            auto* edit = qobject_cast<QPlainTextEdit*>(field);
            ASSERT_NE(edit, nullptr);
            edit->setPlainText(QString(r.limit + 5, QLatin1Char('b')));
            EXPECT_EQ(edit->toPlainText().size(), r.limit);
        }
        // One notice for each overrun, even when several characters are cut at once.
        EXPECT_EQ(Notices(), notices + 1) << r.id;
    }
    Press(Tv::WriteLeave);
    // Only the last request is compared; earlier ones do not matter here.
    EXPECT_EQ(TakeRequests().back(), (Request{ReqIndex1036, 0, ""}));

    Route(cmd::OpenMailProfile);
    QWidget* profile = Slots().hwndMailProfile;
    ASSERT_NE(profile, nullptr);
    Route(cmd::MailProfileText, "My profile");
    auto* text = Control<QPlainTextEdit>(profile, ctl::Input);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("My profile"));
    // The profile's own limit is 2046, so 4 of these 2050 characters are cut.
    text->setPlainText(QString(2050, QLatin1Char('p')));
    EXPECT_EQ(text->toPlainText().size(), 2046);
}

// Every Send of the community panes empties its fields only when the request went out: while the
// parser waits for a reply it drops the request, and the typed text stays for the next try.
TEST_F(MailTest, SendKeepsTheTextWhenTheRequestWasDropped) {
    // A line break typed as "\n" goes out as "\r\n" and counts as two: "one\r\ntwo" is 8 long, 12
    // with "Hi~~" in front, and 9 as a profile with its closing space.
    const struct {
        const char* what;
        std::vector<int> open;
        int pane;        // the pane's frame command
        int button;      // the page's Send
        // It is false for the mail writer although that pane has an Input2 as well; the subject is
        // then filled but not checked after the send.
        bool subject;    // the pane has a subject field Input2 that Send empties too
        std::uint16_t request;
        const char* sent;
    } rows[] = {
        {"group chat", {cmd::OpenGroupChat}, pane::GroupChat, Tv::GroupSend, false, ReqSendLongText110, "one\r\ntwo"},
        {"talk show", {cmd::OpenTalkShow}, pane::TalkShow, Tv::TalkSend, false, ReqSendLongText110, "one\r\ntwo"},
        {"one-on-one", {cmd::OpenChatEdit}, pane::ChatEdit, Tv::ChatSend, false, ReqSendLongText230, "one\r\ntwo"},
        {"mail writer", {cmd::OpenMail, cmd::OpenMailWrite}, pane::MailWrite, Tv::WriteSend, false, ReqSendLongText230_1035, "Hi~~one\r\ntwo"},
        {"reply", {cmd::OpenMail, cmd::OpenMessage}, pane::Message, Tv::ReaderSend, true, ReqSendLongText230_1023, "Hi~~one\r\ntwo"},
        {"profile", {cmd::OpenMail, cmd::OpenMailProfile}, pane::MailProfile, Tv::ProfileSend, false, ReqSendLongText230_1062, "one\r\ntwo "},
    };
    for (const auto& r : rows) {
        // Order matters: the mail pane is opened before the writer, reader or profile that follows
        // from it.
        for (int open : r.open) Route(open);
        Pump();
        // Found by id on the page, so one loop serves panes that live in different slots.
        QWidget* pane = FindControl(Page(), r.pane);
        ASSERT_NE(pane, nullptr) << r.what;
        auto* body = Control<QPlainTextEdit>(pane, ctl::Input);
        // Null in panes without a subject, which is allowed, unlike a missing body.
        auto* subject = Control<QLineEdit>(pane, ctl::Input2);
        ASSERT_NE(body, nullptr) << r.what;
        // The dropped try comes first, and both tries start from freshly filled fields, so neither
        // result can come from the other.
        for (const bool dropped : {true, false}) {
            body->setPlainText(QStringLiteral("one\ntwo"));
            if (subject) subject->setText(QStringLiteral("Hi"));
            // Set around the one command only and reset right after it, so that opening and
            // closing panes is not affected.
            m_requestLog.dropped = dropped;
            const int notices = Notices();
            // Goes to the page without Press and its demand for a visible button: the reply row
            // never presses Reply first.
            SendCommand(Page(), r.button);
            m_requestLog.dropped = false;
            const auto sent = TakeRequests();
            // The log records a dropped request too, so there is one entry in both tries and its
            // text can be compared either way.
            ASSERT_EQ(sent.size(), 1u) << r.what;
            EXPECT_EQ(sent[0], (Request{r.request, static_cast<int>(std::strlen(r.sent)), r.sent})) << r.what;
            EXPECT_EQ(body->toPlainText().isEmpty(), !dropped) << r.what << (dropped ? " dropped" : " sent");
            if (subject && r.subject) {
                EXPECT_EQ(subject->text().isEmpty(), !dropped) << r.what;
            }
            // Only the mail writer announces a send, and it must stay silent when the request was
            // dropped.
            if (r.button == Tv::WriteSend) {
                EXPECT_EQ(Notices(), notices + (dropped ? 0 : 1)) << "\"Message has been sent.\"";
            }
        }
        // Everything is closed so that the next row's pane is not found beside, or mistaken for,
        // an old one.
        routing::CloseServicePanesAndPage();
        Pump();
    }
}

// The profile goes whole, with one space after it, however near the field's limit it is.
TEST_F(MailTest, ProfileSendKeepsEveryTypedCharacter) {
    // One below the limit, exactly at it and one above. Only the last row loses a character.
    const struct {
        int typed;
        int kept; // the field holds 2046
    } rows[] = {{2045, 2045}, {2046, 2046}, {2047, 2046}};
    for (const auto& r : rows) {
        Route(cmd::OpenMail);
        Route(cmd::OpenMailProfile);
        auto* text = Control<QPlainTextEdit>(Slots().hwndMailProfile, ctl::Input);
        ASSERT_NE(text, nullptr);
        QString typed(r.typed, QLatin1Char('p'));
        typed[0] = QLatin1Char('A');
        // With 2047 typed, 'Z' goes to index 2045 and the 'p' after it is the one cut. The marks
        // at both ends would show a lost or shifted character that a run of equal letters hides.
        typed[r.kept - 1] = QLatin1Char('Z'); // the last character the field keeps
        text->setPlainText(typed);
        Press(Tv::ProfileSend);
        const auto sent = TakeRequests();
        ASSERT_EQ(sent.size(), 1u) << r.typed;
        EXPECT_EQ(sent[0].type, ReqSendLongText230_1062);
        // The closing space is counted and comes on top of the field's limit: 2046 kept characters
        // give 2047.
        EXPECT_EQ(sent[0].value, r.kept + 1) << r.typed;
        EXPECT_EQ(sent[0].text, typed.left(r.kept).toStdString() + " ") << r.typed;
    }
}

// --- Message reader ------------------------------------------------------------------------------

TEST_F(MailTest, ReaderShowsTheMessageAndSendsTheReply) {
    Route(cmd::OpenMail);
    Route(cmd::OpenMessage);
    Pump();
    // The reader takes the mail pane's place on the page; the slot is checked after Pump has let
    // pending events run.
    EXPECT_EQ(Slots().hwndMail, nullptr);
    auto* reader = dynamic_cast<MessagePane*>(Slots().hwndMessage.data());
    ASSERT_NE(reader, nullptr);
    Route(cmd::MessageTitle, "Message 1 of 2");
    Route(cmd::SenderLine, "From: alice  12/24/96  10:15pm");
    Route(cmd::MessageText, "Are you watching the late show tonight?");
    Route(cmd::MessageName, "alice");
    // The text of this command is the sender's face vector, not a line to be shown: it must turn
    // up in Face().
    Route(cmd::MessageFooter, "1,2,3,4,5,6,7,8,9,1,2,3,4,");
    EXPECT_EQ(Control<QLabel>(reader, ctl::Title)->text(), QStringLiteral("Message 1 of 2"));
    EXPECT_EQ(Control<QPlainTextEdit>(reader, ctl::Text1)->toPlainText(),
              QStringLiteral("Are you watching the late show tonight?"));
    EXPECT_TRUE(Shown(reader, ctl::FaceName));
    EXPECT_EQ(Control<QLabel>(reader, ctl::FaceName)->text(), QStringLiteral("alice"));
    EXPECT_STREQ(reader->Face().szVector, "1,2,3,4,5,6,7,8,9,1,2,3,4,");
    // The reply controls exist from the start but stay hidden until Reply is pressed.
    for (int id : {ctl::Label1, ctl::Input2, ctl::Input}) EXPECT_FALSE(Shown(reader, id)) << id;
    Screenshot(routing::PageDocument(Page()), QStringLiteral("mail_message"));

    Press(Tv::ReaderReply);
    // Reply also tells the host, with a request that has neither value nor text.
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqSendMarked, 0, ""}}));
    for (int id : {ctl::Label1, ctl::Input2, ctl::Input}) EXPECT_TRUE(Shown(reader, id)) << id;
    Control<QLineEdit>(reader, ctl::Input2)->setText(QStringLiteral("Re: late show"));
    Control<QPlainTextEdit>(reader, ctl::Input)->setPlainText(QStringLiteral("Yes!"));
    Press(Tv::ReaderSend);
    // 13 characters of subject, 2 of separator and 4 of body make 19.
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqSendLongText230_1023, 19, "Re: late show~~Yes!"}}));
    EXPECT_TRUE(Control<QLineEdit>(reader, ctl::Input2)->text().isEmpty());

    // The open pane is used again for the next message, so `reader` stays valid.
    Route(cmd::OpenMessage); // the next message: the reply controls go, the page's buttons come back
    for (int id : {ctl::Label1, ctl::Input2, ctl::Input}) EXPECT_FALSE(Shown(reader, id)) << id;
    EXPECT_TRUE(Control(Page(), Tv::ReaderNext)->isVisibleTo(Page()));
    // Takes away the face and its name but leaves the pane open; closing needs the command below.
    Route(cmd::MessageListPage); // StatusListPage, the face goes first
    EXPECT_FALSE(reader->Face().IsSet());
    EXPECT_FALSE(Shown(reader, ctl::FaceName));
    Route(cmd::CloseMessage);
    EXPECT_EQ(Slots().hwndMessage, nullptr);
}

TEST_F(MailTest, MailWaitingClearsTheRemoteControlNotice) {
    // The block travels as a handle in the command's value. It is freed as soon as Route returns,
    // so the handler must be done with it by then.
    const std::uint32_t handle = zlv::GlobalAlloc(sizeof(VidFramesBlock));
    Route(cmd::Welcome, nullptr, handle);
    zlv::GlobalFree(handle);
    ASSERT_NE(Slots().hwndCover, nullptr);
    Route(cmd::MailWaiting);
    auto* cover = dynamic_cast<pages::CoverPage*>(Slots().hwndCover.data());
    auto* remote = dynamic_cast<RemoteControl*>(cover->RemoteControl());
    ASSERT_NE(remote, nullptr);
    // The notice has to be up first, or its absence further down would prove nothing.
    ASSERT_TRUE(remote->MailNotice());
    Route(cmd::OpenMail);
    Route(cmd::OpenSecondMessage);
    Pump();
    // `remote` is still used here, so the cover must outlive the opening of the mail pane and the
    // reader.
    EXPECT_FALSE(remote->MailNotice());
    EXPECT_TRUE(Control(Page(), Tv::ReaderDelete)->isVisibleTo(Page())) << "Delete";
}

// --- Message list --------------------------------------------------------------------------------

TEST_F(MailTest, MessageListSendsTheChosenLine) {
    Route(cmd::OpenMail);
    Route(cmd::OpenMailHitList, "Your Mailbox");
    Pump();
    EXPECT_EQ(Slots().hwndMail, nullptr);
    QWidget* list = Slots().hwndHitList;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(WindowClassName(list), QStringLiteral("vexaTVHitlistClass"));
    // A description alone does not bring up the column heading; the next command does, and it
    // carries no text because the pane has its own heading.
    Route(cmd::HitDescription, "Your Mailbox");
    EXPECT_FALSE(Shown(list, ctl::Heading));
    Route(cmd::HitColumnHeading);
    EXPECT_TRUE(Shown(list, ctl::Heading));
    EXPECT_EQ(Control<QLabel>(list, ctl::Heading)->text().toStdString(), kMessageListHeader);
    // Tabs separate the columns. The request below must carry the line with its tabs, as the host
    // sent it, whatever the list draws.
    const char* lines[] = {"alice\t12/24/96\t10:15pm\tLate show", "bob\t12/23/96\t08:00am\tGrid question",
                           "carol\t12/20/96\t11:59pm\tHappy holidays"};
    for (const char* line : lines) Route(cmd::HitEntry, line);
    // Ends the filling: the first line is selected and the list repaints again.
    Route(cmd::HitListShown);
    auto* lines2129 = Control<QListWidget>(list, ctl::MainList);
    EXPECT_EQ(lines2129->count(), 3);
    EXPECT_EQ(lines2129->currentRow(), 0);
    EXPECT_TRUE(lines2129->updatesEnabled());
    Screenshot(routing::PageDocument(Page()), QStringLiteral("mail_message_list"));
    DoubleClick(list, ctl::MainList, 1);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqSelectItem, 1, lines[1]}}));
    // Both presses are collected in one batch, so their order is checked too.
    Press(Tv::HitsMore);
    Press(Tv::HitsLeave);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqNext, 0, ""}, {ReqIndex, 0, ""}}));
}

// --- Forum list ----------------------------------------------------------------------------------

TEST_F(MailTest, ForumListThenTopics) {
    Route(cmd::OpenForums);
    auto* forums = dynamic_cast<ForumListPane*>(Slots().hwndForumList.data());
    ASSERT_NE(forums, nullptr);
    Route(cmd::ForumTitle, "TV Talk Forums");
    Route(cmd::ForumDescription, "Talk about the shows you love, and the ones you don't.");
    for (const char* line : {"Soaps\t12 topics", "Sports\t7 topics", "Late night\t3 topics"}) Route(cmd::ForumTopic, line);
    Route(cmd::ForumTopicsEnd);
    // One command sets two titles, the page's window title and the label in the pane.
    EXPECT_EQ(Page()->windowTitle(), QStringLiteral("TV Talk Forums"));
    EXPECT_EQ(Control<QLabel>(forums, ctl::Title)->text(), QStringLiteral("TV Talk Forums"));
    EXPECT_FALSE(Shown(forums, ctl::SecondList));
    EXPECT_FALSE(Shown(forums, ctl::Header));
    // The button is not merely hidden: the page has no such control yet.
    EXPECT_EQ(Control(Page(), Tv::ForumClose), nullptr) << "the first stage shows Leave only";
    Screenshot(routing::PageDocument(Page()), QStringLiteral("forum_list"));

    DoubleClick(forums, ctl::MainList, 1);
    // A choice sends the row together with the whole line, tab included.
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqSelectNumberTitled, 1, "Sports\t7 topics"}}));
    // Begins the second stage; the lines after it go to SecondList and leave the forum list as it
    // was.
    Route(cmd::ForumMessages); // StatusForumMessages: the second stage
    for (const char* line : {"Playoffs", "Fantasy league", "Commentators"}) Route(cmd::ForumMessage, line);
    Route(cmd::ForumMessagesEnd);
    EXPECT_FALSE(Control(forums, ctl::MainList)->isEnabled());
    EXPECT_TRUE(Shown(forums, ctl::SecondList));
    // The host did not send this header. The pane kept the line that was double-clicked in the
    // first stage.
    EXPECT_EQ(Control<QLabel>(forums, ctl::Header)->text(), QStringLiteral("Sports\t7 topics"));
    EXPECT_TRUE(Shown(forums, ctl::Header));
    EXPECT_EQ(forums->CurrentList(), ctl::SecondList);
    Screenshot(routing::PageDocument(Page()), QStringLiteral("forum_topics"));

    // The list is disabled, but an emitted signal gets through all the same, so it is the pane
    // that must ignore a list that is not current.
    DoubleClick(forums, ctl::MainList, 0);
    EXPECT_TRUE(TakeRequests().empty()) << "the forum list is not the current list any more";
    DoubleClick(forums, ctl::SecondList, 2);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqSelectNumberTitled, 2, "Commentators"}}));
    // Choosing a topic does not lead back to the first stage.
    EXPECT_FALSE(Control(forums, ctl::MainList)->isEnabled());
    Press(Tv::ForumClose);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqIndex1015, 0, ""}}));

    // The same pane returns to its first stage, so `forums` is still good.
    Route(cmd::OpenForums); // the forums again: back to the first stage
    EXPECT_EQ(forums->CurrentList(), ctl::MainList);
    EXPECT_TRUE(Control(forums, ctl::MainList)->isEnabled());
    EXPECT_FALSE(Shown(forums, ctl::SecondList));
    Route(cmd::CloseForums);
    EXPECT_EQ(Slots().hwndForumList, nullptr);
}

// The registry builds every class, also without a page around it.
TEST_F(MailTest, EveryClassBuildsOnItsOwn) {
    // The class names are the keys by which the registry finds the panes.
    for (const char* name : {"vexaMailClass", "vexaMailWriteClass", "vexaMailProfileClass", "vexaMessageClass",
                             "vexaTVHitlistClass", "vexaForumListClass"}) {
        // Without a parent nobody else owns the pane, hence the delete below. Building it must not
        // rely on a page or a slot.
        QWidget* pane = CreateWindowOfClass(QString::fromLatin1(name), nullptr);
        ASSERT_NE(pane, nullptr) << name;
        EXPECT_GT(pane->height(), 0) << name;
        delete pane;
    }
    // Runs whatever events the panes left behind, so a late one aimed at a deleted pane would show
    // up in this test.
    Pump();
}

// Host texts that look like markup stay plain in every label and area of the panes.
TEST_F(MailTest, HostTextsArePlain) {
    Route(cmd::OpenForums);
    // findChildren searches at every depth, so labels inside nested widgets are covered too.
    for (QLabel* label : Slots().hwndForumList->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    Route(cmd::OpenMail);
    Route(cmd::OpenMessage);
    // Lets the change from mail pane to reader settle before the labels are gathered.
    Pump();
    for (QLabel* label : Slots().hwndMessage->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

} // namespace
} // namespace zlvo::community
