// Mail and forums in a whole call, offscreen against the in-process demo host: a mail written to
// oneself through the screen-name entry, found in the message list and read; and the forums with
// the topics of one forum.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "app/frame.h"
#include "app/services.h"
#include "community/forum_list.h"
#include "pages/area_keyword.h"
#include "pages/pages.h"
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
using pagetest::Pump;
using pagetest::Screenshot;

// A test here alternates one action, a service command or a click, with a RunUntil wait on what
// the host's answer should bring: a window slot that fills, a list that gets lines, a text that
// appears. The slots come from routing::Routing(), and buttons are looked up on whatever page is
// current at that moment. SignOnToCover has to come first, since the service commands are sent
// only once the cover is up.
class MailCallTest : public test::CallFixture {
protected:
    MailCallTest() {
        m_userId = "mailer3";
        m_password = "pass333";
    }
    // Runs the event loop until `done` holds and the host's reply is complete, answering host
    // prompts; false after 30 s.
    bool RunUntil(const std::function<bool()>& done) {
        // `done` is asked first and the busy cursor only once it holds, so a window that opens
        // halfway through a reply does not end the wait.
        return CallFixture::RunUntil([&done] { return done() && !IsBusyCursor(); });
    }
    routing::WindowSlots& Slots() { return routing::Routing().windows; }
    QWidget* Page() { return Slots().hwndPage; }
    // isVisibleTo asks about the control relative to its pane, not about the screen. A null pane
    // or missing control counts as not shown, so this can be polled early.
    bool Shown(QWidget* pane, int id) {
        QWidget* w = pane ? FindControl(pane, id) : nullptr;
        return w && w->isVisibleTo(pane);
    }
    void Press(int button) {
        auto* b = FindControlAs<QAbstractButton>(Page(), button);
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    // Emits the list's signal directly, which needs no mouse position. The row check matters
    // because item() returns null past the end.
    void DoubleClick(QWidget* pane, int listId, int row) {
        auto* list = FindControlAs<QListWidget>(pane, listId);
        ASSERT_NE(list, nullptr);
        ASSERT_LT(row, list->count());
        emit list->itemDoubleClicked(list->item(row));
    }
    // A failed ASSERT leaves only this helper, so a caller must check HasFatalFailure before it
    // goes on.
    void SignOnToCover() {
        ASSERT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
        SendCommand(m_frame->SignOn(), SignOnButton::Connect);
        ASSERT_TRUE(RunUntil([this] { return Slots().hwndCover != nullptr; })) << "phase " << m_frame->Phase();
    }
    // A pane that does not exist yet has 0 lines, which lets the waits poll a slot before it is
    // filled.
    int Lines(QWidget* pane, int listId) {
        auto* list = pane ? FindControlAs<QListWidget>(pane, listId) : nullptr;
        return list ? list->count() : 0;
    }

};

TEST_F(MailCallTest, MailToOneself) {
    SignOnToCover();
    ASSERT_FALSE(HasFatalFailure());

    pages::SendServiceCommand("mail");
    ASSERT_TRUE(RunUntil([this] { return Slots().hwndMail != nullptr; }));
    QWidget* mail = Slots().hwndMail;
    DoubleClick(mail, ctl::MainList, 0); // "Send mail"
    ASSERT_TRUE(RunUntil([&] { return Shown(mail, ctl::Input); })) << "screen-name entry";
    FindControlAs<QLineEdit>(mail, ctl::Input)->setText(QStringLiteral("mailer3"));
    Press(pages::TvButton::MailOk);
    ASSERT_TRUE(RunUntil([this] { return Slots().hwndMailWrite != nullptr; }));
    QWidget* writer = Slots().hwndMailWrite;
    FindControlAs<QLineEdit>(writer, ctl::Input2)->setText(QStringLiteral("Tonight"));
    FindControlAs<QPlainTextEdit>(writer, ctl::Input)
        ->setPlainText(QStringLiteral("The late show has a new host."));
    Press(pages::TvButton::WriteSend);
    // The condition is always true, so this waits only for the busy cursor to clear: the send must
    // be finished before "read" is asked for.
    ASSERT_TRUE(RunUntil([] { return true; }));

    pages::SendServiceCommand("read");
    // Waits for a line, not just for the window, because item 0 is read below.
    ASSERT_TRUE(RunUntil([this] { return Lines(Slots().hwndHitList, ctl::MainList) > 0; })) << "message list";
    QWidget* list = Slots().hwndHitList;
    EXPECT_EQ(WindowClassName(list), QStringLiteral("vexaTVHitlistClass"));
    EXPECT_TRUE(
        FindControlAs<QListWidget>(list, ctl::MainList)->item(0)->text().contains(QStringLiteral("Tonight")));
    Screenshot(routing::PageDocument(Page()), QStringLiteral("call_message_list"));
    DoubleClick(list, ctl::MainList, 0);
    ASSERT_TRUE(RunUntil([this] { return Slots().hwndMessage != nullptr; })) << "message reader";
    QWidget* reader = Slots().hwndMessage;
    // The reader's slot can be set before the body is in, so the text itself is the condition. A
    // null `text` just means another round.
    ASSERT_TRUE(RunUntil([&] {
        auto* text = FindControlAs<QPlainTextEdit>(reader, ctl::Text1);
        return text && text->toPlainText().contains(QStringLiteral("The late show has a new host."));
    })) << FindControlAs<QPlainTextEdit>(reader, ctl::Text1)->toPlainText().toStdString();
    Screenshot(routing::PageDocument(Page()), QStringLiteral("call_message"));
}

TEST_F(MailCallTest, ForumsThenTopics) {
    SignOnToCover();
    ASSERT_FALSE(HasFatalFailure());
    pages::SendServiceCommand("forum");
    ASSERT_TRUE(RunUntil([this] { return Lines(Slots().hwndForumList, ctl::MainList) > 0; })) << "forum list";
    // The slot holds a plain widget; the cast reaches CurrentList, which tells the two stages
    // apart.
    auto* forums = dynamic_cast<ForumListPane*>(Slots().hwndForumList.data());
    ASSERT_NE(forums, nullptr);
    DoubleClick(forums, ctl::MainList, 0);
    ASSERT_TRUE(RunUntil([&] { return forums->CurrentList() == ctl::SecondList; })) << "topics";
    // In the topic stage the forum list stays in the pane but takes no input.
    EXPECT_FALSE(FindControl(forums, ctl::MainList)->isEnabled());
    EXPECT_TRUE(Shown(forums, ctl::Header));
    Screenshot(routing::PageDocument(Page()), QStringLiteral("call_forum_topics"));
}

} // namespace
} // namespace zlvo::community
