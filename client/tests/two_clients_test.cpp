// Two real clients, each a process of its own with its own data and settings folders, on one shared
// demo service: they meet in the Party room, page each other, mail each other, and run the live talk
// show as its presenter and a viewer he invites to the guest seat.
//
// The test's own process is the first client ("alice"); it starts this program again as the second
// ("bob", the case SecondClient, which runs only when ZELVO_SECOND_CLIENT is set). The two meet only
// through the service: each waits for what the other sent to reach its own windows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>

extern char** environ;

#include "app/frame.h"
#include "app/shared_demo.h"
#include "pages/area_keyword.h"
#include "pages/pages.h"
#include "routing/window_routing.h"
#include "testing/call_fixture.h"
#include "testing/environment.h"
#include "testing/run_until.h"
#include "ui/command.h"
#include "ui/command_ids.h"
#include "ui/requests.h"
#include "vidparse.h"
#include "zlv/comm.h"
#include "zlvhost/store.h"

namespace zlvo {
void InitClientAreas();
}

namespace zlvo {
namespace {
namespace Tv = pages::TvButton;

[[maybe_unused]] const bool g_environment =
    test::UseTestEnvironment({"two_clients_tests", true, {&InitClientAreas}, {}, {}});

constexpr const char* kPeerVariable = "ZELVO_SECOND_CLIENT";

routing::WindowSlots& Slots() { return routing::Routing().windows; }

// True when a text field or label of `pane` shows `text`.
bool Shows(QWidget* pane, const QString& text) {
    if (!pane) return false;
    for (auto* e : pane->findChildren<QPlainTextEdit*>())
        if (e->toPlainText().contains(text)) return true;
    for (auto* l : pane->findChildren<QLabel*>())
        if (l->text().contains(text)) return true;
    return false;
}

bool Click(int button) {
    auto* b = Slots().hwndPage ? FindControlAs<QAbstractButton>(Slots().hwndPage, button) : nullptr;
    if (!b) return false;
    b->click();
    return true;
}

// The first line of a list of `pane` that holds `containing`; -1 when none.
int Row(QWidget* pane, int listId, const QString& containing) {
    auto* list = pane ? FindControlAs<QListWidget>(pane, listId) : nullptr;
    for (int row = 0; list && row < list->count(); ++row)
        if (list->item(row)->text().contains(containing)) return row;
    return -1;
}

// Double-clicks that line, as the user does.
bool Activate(QWidget* pane, int listId, const QString& containing) {
    const int row = Row(pane, listId, containing);
    if (row < 0) return false;
    auto* list = FindControlAs<QListWidget>(pane, listId);
    list->setCurrentRow(row);
    emit list->itemDoubleClicked(list->item(row));
    return true;
}

class TwoClientsTest : public test::CallFixture {
protected:
    TwoClientsTest() {
        const bool peer = std::getenv(kPeerVariable) != nullptr;
        m_userId = peer ? "bob" : "alice";
        m_password = peer ? "bobpw1" : "alicepw1";
        m_peer = peer ? "alice" : "bob";
    }
    void SetUp() override {
        // The service's places are the first client's: the second inherits them.
        if (!std::getenv(kPeerVariable)) {
            const auto root = test::TestRoot() / "service";
            std::filesystem::create_directories(root / "run");
            std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all);
            setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
            setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
            setenv("ZELVO_DEMO_EXIT_IDLE", "3", 1); // the host goes soon after the test
        }
        zlv::comm::SetDemoServiceConnector(&ConnectSharedDemo);
        CallFixture::SetUp();
        // For the desktop's pictures: the two side by side.
        if (std::getenv("ZELVO_DESKTOP_SHOT") && m_frame) m_frame->setGeometry(std::getenv(kPeerVariable) ? 962 : 0, 0, 958, 760);
    }
    void TearDown() override {
        CallFixture::TearDown();
        zlv::comm::SetDemoServiceConnector({});
    }

    bool Idle() { return !IsBusyCursor(); }
    // Runs until `done` holds with the client idle (60 s: the other client may still be on its way).
    bool Until(const std::function<bool()>& done) {
        return test::RunUntilAnsweringPrompts(m_frame, m_password, [&] { return done() && Idle(); }, 60000);
    }
    // Asks again and again (every half second) until `done` holds: for what the other client sends
    // at a moment of its own.
    bool Poll(const std::function<void()>& ask, const std::function<bool()>& done) {
        for (int i = 0; i < 120; ++i) {
            ask();
            if (test::RunUntilAnsweringPrompts(m_frame, m_password, [&] { return done() && Idle(); }, 500)) return true;
        }
        return false;
    }
    static void Keyword(const char* keyword) { pages::SendServiceCommand(keyword); }

    // The call, the Party room, a line there and the other's line heard.
    void MeetInTheParty() {
        PressConnect();
        ASSERT_TRUE(Until([] { return Slots().hwndCover != nullptr; })) << m_userId << ": no sign-on through the shared service";
        if (std::getenv("ZELVO_DESKTOP_SHOT")) test::RunFor(7000); // the welcome splash goes first
        Keyword("party");
        ASSERT_TRUE(Until([] { return Slots().hwndGroupChat != nullptr; })) << m_userId;
        const QString mine = QStringLiteral("%1 says hello").arg(QString::fromStdString(m_userId));
        const QString theirs = QStringLiteral("%1 says hello").arg(QString::fromStdString(m_peer));
        // Said again now and then, so that the other hears it whenever he comes in.
        ASSERT_TRUE(Poll(
            [&] {
                auto* input = FindControlAs<QPlainTextEdit>(Slots().hwndGroupChat, ctl::Input);
                if (!input || !Idle())
                    return;
                if (m_said++ % 6 != 0)
                    return; // within the host's allowance of chat lines
                input->setPlainText(mine);
                SendCommand(Slots().hwndPage, Tv::GroupSend);
            },
            [&] { return Shows(Slots().hwndGroupChat, theirs) && Shows(Slots().hwndGroupChat, mine); }))
            << m_userId << " never heard " << m_peer << " in the Party room";
        Shot("party");
        // A little longer in the room, so that the other hears the last line too.
        Linger();
    }

    // A page to the other from the pager; then the other's page read with Read.
    void PageAndReadPage() {
        Keyword("pager");
        ASSERT_TRUE(Until([&] {
            return Row(Slots().hwndChatEdit, ctl::MainList, QString::fromStdString(m_peer)) >= 0;
        })) << m_userId
            << ": " << m_peer << " is not in the pager's list";
        ASSERT_TRUE(Activate(Slots().hwndChatEdit, ctl::MainList, QString::fromStdString(m_peer)));
        ASSERT_TRUE(Until([] {
            QWidget* input = Slots().hwndChatEdit ? FindControl(Slots().hwndChatEdit, ctl::Input) : nullptr;
            return input && input->isVisibleTo(Slots().hwndChatEdit);
        }));
        FindControlAs<QPlainTextEdit>(Slots().hwndChatEdit, ctl::Input)
            ->setPlainText(QStringLiteral("A page from %1").arg(QString::fromStdString(m_userId)));
        ASSERT_TRUE(Click(pages::TvButton::ChatSend));
        ASSERT_TRUE(Until([] { return true; }));
        const QString page = QStringLiteral("A page from %1").arg(QString::fromStdString(m_peer));
        ASSERT_TRUE(Poll(
            [] {
                if (!Slots().hwndChatEdit)
                    Keyword("pager");
                else
                    Click(pages::TvButton::ChatRead); // Read
            },
            [&] { return Shows(Slots().hwndChatEdit, page); }))
            << m_userId << " never read the page of " << m_peer;
    }

    // A mail to the other; then the other's mail read from the mail list.
    void MailAndReadMail() {
        Keyword("mail");
        ASSERT_TRUE(Until([] { return Slots().hwndMail != nullptr; }));
        ASSERT_TRUE(Until([] { return Row(Slots().hwndMail, ctl::MainList, QString()) >= 0; }));
        ASSERT_TRUE(Activate(Slots().hwndMail, ctl::MainList, QString()));
        ASSERT_TRUE(Until([] {
            QWidget* field = Slots().hwndMail ? FindControl(Slots().hwndMail, ctl::Input) : nullptr;
            return field && field->isVisibleTo(Slots().hwndMail);
        }));
        FindControlAs<QLineEdit>(Slots().hwndMail, ctl::Input)->setText(QString::fromStdString(m_peer));
        ASSERT_TRUE(Click(pages::TvButton::MailOk));
        ASSERT_TRUE(Until([] { return Slots().hwndMailWrite != nullptr; })) << m_userId << ": no mail writer";
        FindControlAs<QLineEdit>(Slots().hwndMailWrite, ctl::Input2)->setText(QStringLiteral("Tonight"));
        FindControlAs<QPlainTextEdit>(Slots().hwndMailWrite, ctl::Input)
            ->setPlainText(QStringLiteral("Mail from %1").arg(QString::fromStdString(m_userId)));
        ASSERT_TRUE(Click(pages::TvButton::WriteSend));
        ASSERT_TRUE(Until([] { return true; }));

        const QString mail = QStringLiteral("Mail from %1").arg(QString::fromStdString(m_peer));
        ASSERT_TRUE(Poll(
            [&] {
                Keyword("read");
                test::RunUntilAnsweringPrompts(m_frame, m_password, [] { return Slots().hwndHitList != nullptr; }, 2000);
                Activate(Slots().hwndHitList, ctl::MainList, QString::fromStdString(m_peer));
            },
            [&] { return Shows(Slots().hwndMessage, mail); }))
            << m_userId << " never read the mail of " << m_peer;
    }

    // The live talk show: the first client is its presenter, the second a viewer whose question
    // the presenter takes, puts on the air and answers by inviting him to the guest seat.
    void PresentTheShow() {
        Keyword("tlkshow");
        ASSERT_TRUE(Until([] { return Shows(Slots().hwndTalkShow, QStringLiteral("Host: alice")); })) << "alice is not the host";
        const QString question = QStringLiteral("bob: What is on tonight?");
        ASSERT_TRUE(Poll([] { Click(pages::TvButton::TalkNext); },
                         [&] { return Shows(Slots().hwndTalkShow, question); })) // >>
            << "the viewer's question never reached the presenter";
        Shot("talkshow-question");
        ASSERT_TRUE(Click(pages::TvButton::TalkBroadcast)); // Broadcast
        ASSERT_TRUE(Until([] { return true; }));
        ASSERT_TRUE(Click(pages::TvButton::TalkMicOn)); // McON: its viewer to the guest seat
        ASSERT_TRUE(Until([] { return Shows(Slots().hwndTalkShow, QStringLiteral("Guest: bob")); }));
        ASSERT_TRUE(Until([] { return Shows(Slots().hwndTalkShow, QStringLiteral("bob: Thanks for having me")); }))
            << "the guest's line never reached the presenter";
        Shot("talkshow-guest");
    }
    void WatchTheShow() {
        Keyword("tlkshow");
        ASSERT_TRUE(Until([] { return Shows(Slots().hwndTalkShow, QStringLiteral("Host: alice")); }))
            << "the viewer never saw the presenter";
        FindControlAs<QPlainTextEdit>(Slots().hwndTalkShow, ctl::Input)
            ->setPlainText(QStringLiteral("What is on tonight?"));
        ASSERT_TRUE(Click(pages::TvButton::TalkSend)); // Send
        ASSERT_TRUE(Until([] { return Shows(Slots().hwndTalkShow, QStringLiteral("Guest: bob")); }))
            << "the viewer was never invited to the guest seat";
        FindControlAs<QPlainTextEdit>(Slots().hwndTalkShow, ctl::Input)
            ->setPlainText(QStringLiteral("Thanks for having me"));
        ASSERT_TRUE(Click(pages::TvButton::TalkSend));
        ASSERT_TRUE(Until([] { return Shows(Slots().hwndTalkShow, QStringLiteral("bob: Thanks for having me")); }));
        test::RunFor(4000); // on the show while the presenter hears it
    }

    // A few seconds more where the client is: for the other to hear the last line, and longer while
    // the desktop's pictures are taken, so that both are seen at the same step.
    static void Linger() { test::RunFor(std::getenv("ZELVO_DESKTOP_SHOT") ? 5000 : 3000); }

    // With ZELVO_DESKTOP_SHOT set (a command that saves the screen to the file named after it), the
    // first client has the whole desktop saved at its steps, as DIR/NAME.png in ZELVO_SCREENSHOT_DIR.
    void Shot(const char* name) {
        const char* command = std::getenv("ZELVO_DESKTOP_SHOT");
        const char* dir = std::getenv("ZELVO_SCREENSHOT_DIR");
        if (!command || !dir || std::getenv(kPeerVariable)) return;
        test::RunFor(1500); // the other client draws what it has just received
        const std::string line = std::string(command) + " '" + dir + "/" + name + ".png'";
        EXPECT_EQ(std::system(line.c_str()), 0) << line;
    }

    std::string m_peer;
    int m_said = 0;
};

// The second client: run by the first, never on its own.
TEST_F(TwoClientsTest, SecondClient) {
    if (!std::getenv(kPeerVariable)) GTEST_SKIP() << "started by TwoClientsTest.ChatPageAndMailEachOther";
    MeetInTheParty();
    PageAndReadPage();
    Linger();
    MailAndReadMail();
    Linger();
    WatchTheShow();
}

TEST_F(TwoClientsTest, ChatPageAndMailEachOther) {
    if (std::getenv(kPeerVariable)) GTEST_SKIP() << "the second client runs only its own case";
    // The second client, with data and settings folders of its own (its test environment makes them).
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    std::vector<std::string> env = {std::string(kPeerVariable) + "=1"};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ZELVO_HOME=", 11) != 0 && std::strncmp(*e, "ZELVO_CONFIG=", 13) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=TwoClientsTest.SecondClient";
    char* argv[] = {self, filter.data(), nullptr};
    // The first client is a presenter of the talk show, in the store the shared host will open.
    {
        const SharedDemoPlaces places = SharedDemoLocations();
        std::filesystem::create_directories(places.store);
        zlvhost::Store store;
        std::string error;
        ASSERT_TRUE(store.Open(places.store + "/zlvhost.db", error)) << error;
        ASSERT_TRUE(store.SetSetting("staff", "alice"));
    }
    pid_t peer = -1;
    ASSERT_EQ(::posix_spawn(&peer, self, nullptr, nullptr, argv, envp.data()), 0);
    MeetInTheParty();
    PageAndReadPage();
    Shot("page");
    MailAndReadMail();
    Shot("mail");
    PresentTheShow();
    int status = -1;
    ASSERT_TRUE(test::RunUntil([&] { return ::waitpid(peer, &status, WNOHANG) == peer; }, 120000))
        << "the second client did not finish";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second client failed (its log is above)";
}

} // namespace
} // namespace zlvo
