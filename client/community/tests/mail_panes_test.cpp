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

#include "community/mail_panes.h"
#include "community/remote_control.h"
#include "pages/pages.h"
#include "testing/pages_fixture.h"
#include "routing/window_routing.h"
#include "vidparse.h"
#include "zlv/global_memory.h"
#include "ui/window_registry.h"

namespace zlvo::community {
namespace {
using pagetest::Pump;
using pagetest::Request;
using pagetest::Screenshot;

class MailTest : public pagetest::PagesTest {
protected:
    routing::WindowSlots& Slots() { return routing::Routing().windows; }
    void Route(int id, const char* text = nullptr, std::intptr_t value = 0) {
        routing::RouteCommand(id, CmdArg{value, text});
    }
    QWidget* Page() { return Slots().hwndPage; }
    template <typename T = QWidget>
    T* Control(QWidget* pane, int id) {
        return pane ? FindControlAs<T>(pane, id) : nullptr;
    }
    bool Shown(QWidget* pane, int id) {
        QWidget* w = Control(pane, id);
        return w && w->isVisibleTo(pane);
    }
    void Press(int button) {
        auto* b = Control<QAbstractButton>(Page(), button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isVisibleTo(Page())) << button;
        b->click();
    }
    void DoubleClick(QWidget* pane, int listId, int row) {
        auto* list = Control<QListWidget>(pane, listId);
        ASSERT_NE(list, nullptr);
        ASSERT_LT(row, list->count());
        emit list->itemDoubleClicked(list->item(row));
    }
    int Notices() const {
        return static_cast<int>(std::count(m_frame->commands.begin(), m_frame->commands.end(), 3079));
    }
};

// --- Mail options --------------------------------------------------------------------------------

TEST_F(MailTest, OptionsSendTheMailVerbByIndex) {
    Route(3048);
    QWidget* mail = Slots().hwndMail;
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(Page()->windowTitle(), QStringLiteral("Mail"));
    auto* options = Control<QListWidget>(mail, 2129);
    ASSERT_EQ(options->count(), 3);
    EXPECT_EQ(options->currentRow(), 0);
    const struct {
        int row;
        const char* caption;
    } rows[] = {{0, "Send mail"}, {1, "Read mail"}, {2, "Set profile"}};
    for (const auto& r : rows) {
        EXPECT_EQ(options->item(r.row)->text().toStdString(), r.caption);
        DoubleClick(mail, 2129, r.row);
        EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1032, r.row, ""}})) << r.caption;
    }
}

TEST_F(MailTest, ScreenNameEntryThenUserList) {
    Route(3048);
    QWidget* mail = Slots().hwndMail;
    Route(2219); // show-page 1016
    EXPECT_TRUE(mail->isVisibleTo(Page()));
    EXPECT_TRUE(Shown(mail, 2131));
    EXPECT_TRUE(Shown(mail, 2162));
    EXPECT_FALSE(Shown(mail, 2204));
    EXPECT_FALSE(Shown(mail, 2132));
    Control<QLineEdit>(mail, 2162)->setText(QStringLiteral("b"));
    Press(2329);
    Press(2328);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1031, 1, "b"}, {1030, 1, "b"}}));

    Route(2220); // show-page 1014
    EXPECT_TRUE(Shown(mail, 2204));
    EXPECT_TRUE(Shown(mail, 2132));
    EXPECT_FALSE(Shown(mail, 2162));
    for (const char* name : {"alice", "bob", "carol"}) Route(3049, name);
    Route(3050);
    EXPECT_EQ(Control<QListWidget>(mail, 2204)->currentRow(), 0);
    DoubleClick(mail, 2204, 1);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1034, 1, "bob"}}));
    Press(2327);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1033, 0, ""}}));
    Screenshot(routing::PageDocument(Page()), QStringLiteral("mail_user_list"));

    Route(3087); // set-status 1037: the user list goes, and the page's More with it
    EXPECT_FALSE(Shown(mail, 2204));
    EXPECT_FALSE(Control(Page(), 2327)->isVisibleTo(Page()));
    Route(3051);
    EXPECT_EQ(Control<QListWidget>(mail, 2204)->count(), 0);
}

TEST_F(MailTest, FaceHidesTheModeControlsAndDisablesThePane) {
    Route(3048);
    auto* mail = dynamic_cast<MailOptionsPane*>(Slots().hwndMail.data());
    ASSERT_NE(mail, nullptr);
    Route(2219);
    Route(2297, "3,1,4,1,5,9,2,6,5,3,5,8,9,");
    for (int id : {2131, 2162, 2204, 2132}) EXPECT_FALSE(Shown(mail, id)) << id;
    EXPECT_FALSE(mail->isEnabled());
    EXPECT_STREQ(mail->Face().szVector, "3,1,4,1,5,9,2,6,5,3,5,8,9,");
    EXPECT_FALSE(mail->Face().IsEmptySeat());
    for (int b : {2328, 2329, 2327}) EXPECT_FALSE(Control(Page(), b)->isVisibleTo(Page())) << b;
    Route(2298, "");
    EXPECT_STREQ(mail->Face().szVector, "3,1,4,1,5,9,2,6,5,3,5,8,9,") << "an empty vector changes nothing";
    Route(2298, "-1,0,0,0,0,0,0,0,0,0,0,0,0,");
    EXPECT_TRUE(mail->Face().IsEmptySeat());
}

// --- Mail writer and profile ---------------------------------------------------------------------

TEST_F(MailTest, WriterSendsSubjectAndBodyAsOneText) {
    Route(3048);
    Route(3052);
    QWidget* writer = Slots().hwndMailWrite;
    ASSERT_NE(writer, nullptr);
    Route(3055, "Write your message to bob.");
    EXPECT_EQ(Control<QLabel>(writer, 2130)->text(), QStringLiteral("Write your message to bob."));
    EXPECT_FALSE(Shown(writer, 2178));
    Route(3054, "Likes <b>soaps</b>.");
    EXPECT_TRUE(Shown(writer, 2131));
    EXPECT_EQ(Control<QPlainTextEdit>(writer, 2178)->toPlainText(), QStringLiteral("Likes <b>soaps</b>."));

    const struct {
        const char* subject;
        const char* body;
        const char* sent;
    } rows[] = {{"Hello", "See you~~soon", "Hello~~See you~~soon"}, {"", "Body only", "Body only"}};
    for (const auto& r : rows) {
        Control<QLineEdit>(writer, 2163)->setText(QString::fromLatin1(r.subject));
        Control<QPlainTextEdit>(writer, 2162)->setPlainText(QString::fromLatin1(r.body));
        const int notices = Notices();
        Press(2330);
        const auto sent = TakeRequests();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], (Request{1035, static_cast<int>(std::strlen(r.sent)), r.sent}));
        EXPECT_EQ(Notices(), notices + 1) << "\"Message has been sent.\"";
        EXPECT_TRUE(Control<QPlainTextEdit>(writer, 2162)->toPlainText().isEmpty());
    }
    Screenshot(routing::PageDocument(Page()), QStringLiteral("mail_writer"));
}

TEST_F(MailTest, FullFieldsKeepTheirTextAndShowTheNotice) {
    Route(3048);
    Route(3052);
    QWidget* writer = Slots().hwndMailWrite;
    const struct {
        int id;
        int limit;
    } rows[] = {{2163, 48}, {2162, 1994}};
    for (const auto& r : rows) {
        const int notices = Notices();
        QWidget* field = Control(writer, r.id);
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            line->setText(QString(r.limit, QLatin1Char('s')));
            line->setFocus();
            QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QCoreApplication::sendEvent(line, &key);
            EXPECT_EQ(line->text().size(), r.limit);
        } else {
            auto* edit = qobject_cast<QPlainTextEdit*>(field);
            ASSERT_NE(edit, nullptr);
            edit->setPlainText(QString(r.limit + 5, QLatin1Char('b')));
            EXPECT_EQ(edit->toPlainText().size(), r.limit);
        }
        EXPECT_EQ(Notices(), notices + 1) << r.id;
    }
    Press(2331);
    EXPECT_EQ(TakeRequests().back(), (Request{1036, 0, ""}));

    Route(3053);
    QWidget* profile = Slots().hwndMailProfile;
    ASSERT_NE(profile, nullptr);
    Route(3056, "My profile");
    auto* text = Control<QPlainTextEdit>(profile, 2162);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("My profile"));
    text->setPlainText(QString(2050, QLatin1Char('p')));
    EXPECT_EQ(text->toPlainText().size(), 2046);
}

// Every Send of the community panes empties its fields only when the request went out: while the
// parser waits for a reply it drops the request, and the typed text stays for the next try.
TEST_F(MailTest, SendKeepsTheTextWhenTheRequestWasDropped) {
    const struct {
        const char* what;
        std::vector<int> open;
        int pane;        // the pane's frame command
        int button;      // the page's Send
        bool subject;    // the pane has a subject field 2163 that Send empties too
        std::uint16_t request;
        const char* sent;
    } rows[] = {
        {"group chat", {3004}, 3004, 2312, false, 1018, "one\r\ntwo"},
        {"talk show", {3128}, 3128, 2314, false, 1018, "one\r\ntwo"},
        {"one-on-one", {3033}, 3033, 2310, false, 1019, "one\r\ntwo"},
        {"mail writer", {3048, 3052}, 3052, 2330, false, 1035, "Hi~~one\r\ntwo"},
        {"reply", {3048, 3083}, 3083, 2319, true, 1023, "Hi~~one\r\ntwo"},
        {"profile", {3048, 3053}, 3053, 2332, false, 1062, "one\r\ntwo "},
    };
    for (const auto& r : rows) {
        for (int open : r.open) Route(open);
        Pump();
        QWidget* pane = FindControl(Page(), r.pane);
        ASSERT_NE(pane, nullptr) << r.what;
        auto* body = Control<QPlainTextEdit>(pane, 2162);
        auto* subject = Control<QLineEdit>(pane, 2163);
        ASSERT_NE(body, nullptr) << r.what;
        for (const bool dropped : {true, false}) {
            body->setPlainText(QStringLiteral("one\ntwo"));
            if (subject) subject->setText(QStringLiteral("Hi"));
            m_requestLog.dropped = dropped;
            const int notices = Notices();
            SendCommand(Page(), r.button);
            m_requestLog.dropped = false;
            const auto sent = TakeRequests();
            ASSERT_EQ(sent.size(), 1u) << r.what;
            EXPECT_EQ(sent[0], (Request{r.request, static_cast<int>(std::strlen(r.sent)), r.sent})) << r.what;
            EXPECT_EQ(body->toPlainText().isEmpty(), !dropped) << r.what << (dropped ? " dropped" : " sent");
            if (subject && r.subject) {
                EXPECT_EQ(subject->text().isEmpty(), !dropped) << r.what;
            }
            if (r.button == 2330) {
                EXPECT_EQ(Notices(), notices + (dropped ? 0 : 1)) << "\"Message has been sent.\"";
            }
        }
        routing::CloseServicePanesAndPage();
        Pump();
    }
}

// The profile goes whole, with one space after it, however near the field's limit it is.
TEST_F(MailTest, ProfileSendKeepsEveryTypedCharacter) {
    const struct {
        int typed;
        int kept; // the field holds 2046
    } rows[] = {{2045, 2045}, {2046, 2046}, {2047, 2046}};
    for (const auto& r : rows) {
        Route(3048);
        Route(3053);
        auto* text = Control<QPlainTextEdit>(Slots().hwndMailProfile, 2162);
        ASSERT_NE(text, nullptr);
        QString typed(r.typed, QLatin1Char('p'));
        typed[0] = QLatin1Char('A');
        typed[r.kept - 1] = QLatin1Char('Z'); // the last character the field keeps
        text->setPlainText(typed);
        Press(2332);
        const auto sent = TakeRequests();
        ASSERT_EQ(sent.size(), 1u) << r.typed;
        EXPECT_EQ(sent[0].type, 1062);
        EXPECT_EQ(sent[0].value, r.kept + 1) << r.typed;
        EXPECT_EQ(sent[0].text, typed.left(r.kept).toStdString() + " ") << r.typed;
    }
}

// --- Message reader ------------------------------------------------------------------------------

TEST_F(MailTest, ReaderShowsTheMessageAndSendsTheReply) {
    Route(3048);
    Route(3083);
    Pump();
    EXPECT_EQ(Slots().hwndMail, nullptr);
    auto* reader = dynamic_cast<MessagePane*>(Slots().hwndMessage.data());
    ASSERT_NE(reader, nullptr);
    Route(3047, "Message 1 of 2");
    Route(3045, "From: alice  12/24/96  10:15pm");
    Route(3046, "Are you watching the late show tonight?");
    Route(2294, "alice");
    Route(2293, "1,2,3,4,5,6,7,8,9,1,2,3,4,");
    EXPECT_EQ(Control<QLabel>(reader, 1705)->text(), QStringLiteral("Message 1 of 2"));
    EXPECT_EQ(Control<QPlainTextEdit>(reader, 2178)->toPlainText(),
              QStringLiteral("Are you watching the late show tonight?"));
    EXPECT_TRUE(Shown(reader, 3127));
    EXPECT_EQ(Control<QLabel>(reader, 3127)->text(), QStringLiteral("alice"));
    EXPECT_STREQ(reader->Face().szVector, "1,2,3,4,5,6,7,8,9,1,2,3,4,");
    for (int id : {2131, 2163, 2162}) EXPECT_FALSE(Shown(reader, id)) << id;
    Screenshot(routing::PageDocument(Page()), QStringLiteral("mail_message"));

    Press(2322);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1025, 0, ""}}));
    for (int id : {2131, 2163, 2162}) EXPECT_TRUE(Shown(reader, id)) << id;
    Control<QLineEdit>(reader, 2163)->setText(QStringLiteral("Re: late show"));
    Control<QPlainTextEdit>(reader, 2162)->setPlainText(QStringLiteral("Yes!"));
    Press(2319);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1023, 19, "Re: late show~~Yes!"}}));
    EXPECT_TRUE(Control<QLineEdit>(reader, 2163)->text().isEmpty());

    Route(3083); // the next message: the reply controls go, the page's buttons come back
    for (int id : {2131, 2163, 2162}) EXPECT_FALSE(Shown(reader, id)) << id;
    EXPECT_TRUE(Control(Page(), 2320)->isVisibleTo(Page()));
    Route(2295); // set-status 1029, the face goes first
    EXPECT_FALSE(reader->Face().IsSet());
    EXPECT_FALSE(Shown(reader, 3127));
    Route(3081);
    EXPECT_EQ(Slots().hwndMessage, nullptr);
}

TEST_F(MailTest, MailWaitingClearsTheRemoteControlNotice) {
    const std::uint32_t handle = zlv::GlobalAlloc(sizeof(VidFramesBlock));
    Route(2128, nullptr, handle);
    zlv::GlobalFree(handle);
    ASSERT_NE(Slots().hwndCover, nullptr);
    Route(3168);
    auto* cover = dynamic_cast<pages::CoverPage*>(Slots().hwndCover.data());
    auto* remote = dynamic_cast<RemoteControl*>(cover->RemoteControl());
    ASSERT_NE(remote, nullptr);
    ASSERT_TRUE(remote->MailNotice());
    Route(3048);
    Route(3084);
    Pump();
    EXPECT_FALSE(remote->MailNotice());
    EXPECT_TRUE(Control(Page(), 2324)->isVisibleTo(Page())) << "Delete";
}

// --- Message list --------------------------------------------------------------------------------

TEST_F(MailTest, MessageListSendsTheChosenLine) {
    Route(3048);
    Route(2345, "Your Mailbox");
    Pump();
    EXPECT_EQ(Slots().hwndMail, nullptr);
    QWidget* list = Slots().hwndHitList;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(WindowClassName(list), QStringLiteral("vexaTVHitlistClass"));
    Route(3078, "Your Mailbox");
    EXPECT_FALSE(Shown(list, 1700));
    Route(3071);
    EXPECT_TRUE(Shown(list, 1700));
    EXPECT_EQ(Control<QLabel>(list, 1700)->text().toStdString(), kMessageListHeader);
    const char* lines[] = {"alice\t12/24/96\t10:15pm\tLate show", "bob\t12/23/96\t08:00am\tGrid question",
                           "carol\t12/20/96\t11:59pm\tHappy holidays"};
    for (const char* line : lines) Route(3073, line);
    Route(3074);
    auto* lines2129 = Control<QListWidget>(list, 2129);
    EXPECT_EQ(lines2129->count(), 3);
    EXPECT_EQ(lines2129->currentRow(), 0);
    EXPECT_TRUE(lines2129->updatesEnabled());
    Screenshot(routing::PageDocument(Page()), QStringLiteral("mail_message_list"));
    DoubleClick(list, 2129, 1);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1001, 1, lines[1]}}));
    Press(2325);
    Press(2326);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1009, 0, ""}, {1008, 0, ""}}));
}

// --- Forum list ----------------------------------------------------------------------------------

TEST_F(MailTest, ForumListThenTopics) {
    Route(3036);
    auto* forums = dynamic_cast<ForumListPane*>(Slots().hwndForumList.data());
    ASSERT_NE(forums, nullptr);
    Route(3111, "TV Talk Forums");
    Route(2358, "Talk about the shows you love, and the ones you don't.");
    for (const char* line : {"Soaps\t12 topics", "Sports\t7 topics", "Late night\t3 topics"}) Route(3038, line);
    Route(3039);
    EXPECT_EQ(Page()->windowTitle(), QStringLiteral("TV Talk Forums"));
    EXPECT_EQ(Control<QLabel>(forums, 1705)->text(), QStringLiteral("TV Talk Forums"));
    EXPECT_FALSE(Shown(forums, 2204));
    EXPECT_FALSE(Shown(forums, 2130));
    EXPECT_EQ(Control(Page(), 2336), nullptr) << "the first stage shows Leave only";
    Screenshot(routing::PageDocument(Page()), QStringLiteral("forum_list"));

    DoubleClick(forums, 2129, 1);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1022, 1, "Sports\t7 topics"}}));
    Route(3042); // set-status 1031: the second stage
    for (const char* line : {"Playoffs", "Fantasy league", "Commentators"}) Route(3041, line);
    Route(3040);
    EXPECT_FALSE(Control(forums, 2129)->isEnabled());
    EXPECT_TRUE(Shown(forums, 2204));
    EXPECT_EQ(Control<QLabel>(forums, 2130)->text(), QStringLiteral("Sports\t7 topics"));
    EXPECT_TRUE(Shown(forums, 2130));
    EXPECT_EQ(forums->CurrentList(), 2204);
    Screenshot(routing::PageDocument(Page()), QStringLiteral("forum_topics"));

    DoubleClick(forums, 2129, 0);
    EXPECT_TRUE(TakeRequests().empty()) << "the forum list is not the current list any more";
    DoubleClick(forums, 2204, 2);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1022, 2, "Commentators"}}));
    EXPECT_FALSE(Control(forums, 2129)->isEnabled());
    Press(2336);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1015, 0, ""}}));

    Route(3036); // the forums again: back to the first stage
    EXPECT_EQ(forums->CurrentList(), 2129);
    EXPECT_TRUE(Control(forums, 2129)->isEnabled());
    EXPECT_FALSE(Shown(forums, 2204));
    Route(3080);
    EXPECT_EQ(Slots().hwndForumList, nullptr);
}

// The registry builds every class, also without a page around it.
TEST_F(MailTest, EveryClassBuildsOnItsOwn) {
    for (const char* name : {"vexaMailClass", "vexaMailWriteClass", "vexaMailProfileClass", "vexaMessageClass",
                             "vexaTVHitlistClass", "vexaForumListClass"}) {
        QWidget* pane = CreateWindowOfClass(QString::fromLatin1(name), nullptr);
        ASSERT_NE(pane, nullptr) << name;
        EXPECT_GT(pane->height(), 0) << name;
        delete pane;
    }
    Pump();
}

// Host texts that look like markup stay plain in every label and area of the panes.
TEST_F(MailTest, HostTextsArePlain) {
    Route(3036);
    for (QLabel* label : Slots().hwndForumList->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    Route(3048);
    Route(3083);
    Pump();
    for (QLabel* label : Slots().hwndMessage->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

} // namespace
} // namespace zlvo::community
