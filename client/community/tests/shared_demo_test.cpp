// A call through the user's shared demo service: the client's "demo" port starts the demo host as
// a process of its own, and another caller on the same service meets the client in a chat room.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/shared_demo.h"
#include "community/chat_common.h"
#include "pages/pages.h"
#include "routing/window_routing.h"
#include "testing/call_fixture.h"
#include "testing/environment.h"
#include "ui/command.h"
#include "zlv/comm.h"
#include "zlvhost/store.h"

namespace zlvo::community {
namespace {

routing::WindowSlots& Slots() { return routing::Routing().windows; }

// A second member typing raw requests through the virtual modem of the shared service.
class RawCaller {
public:
    explicit RawCaller(const std::string& path) {
        sockaddr_un sa{};
        sa.sun_family = AF_UNIX;
        std::snprintf(sa.sun_path, sizeof sa.sun_path, "%s", path.c_str());
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawCaller() {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool Connected() const { return m_fd >= 0; }
    // Writes `bytes`, then reads until `want` has arrived (false after ten quiet seconds).
    bool Say(const std::string& bytes, const std::string& want) {
        if (!bytes.empty() && ::write(m_fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return false;
        char buf[4096];
        while (m_got.find(want) == std::string::npos) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0) return false;
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0) return false;
            m_got.append(buf, static_cast<std::size_t>(n));
        }
        m_got.erase(0, m_got.find(want) + want.size());
        return true;
    }
    static std::string Send(const std::string& text) { return text + "\x1b!4\r"; }

private:
    int m_fd = -1;
    std::string m_got;
};

class SharedDemoCallTest : public test::CallFixture {
protected:
    void SetUp() override {
        const auto root = test::TestRoot() / "shared";
        std::filesystem::create_directories(root / "run");
        std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("ZELVO_DEMO_EXIT_IDLE", "2", 1); // the host goes soon after the test
        // The second member's account, in the store the shared host is about to open.
        const SharedDemoPlaces places = SharedDemoLocations();
        std::filesystem::create_directories(places.store);
        {
            zlvhost::Store store;
            std::string error;
            ASSERT_TRUE(store.Open(places.store + "/zlvhost.db", error)) << error;
            store.CreateMember("bob", "pw1234");
        }
        zlv::comm::SetDemoServiceConnector(&ConnectSharedDemo);
        CallFixture::SetUp();
    }
    void TearDown() override {
        CallFixture::TearDown();
        zlv::comm::SetDemoServiceConnector({});
    }
    QWidget* RemoteControl() {
        auto* cover = dynamic_cast<pages::CoverPage*>(Slots().hwndCover.data());
        return cover ? cover->RemoteControl() : nullptr;
    }
};

TEST_F(SharedDemoCallTest, TheDemoPortStartsTheSharedHostWhereAnotherMemberMeetsTheClient) {
    PressConnect();
    ASSERT_TRUE(RunUntil([this] { return RemoteControl() != nullptr; })) << "no sign-on through the shared service";
    const SharedDemoPlaces places = SharedDemoLocations();
    EXPECT_TRUE(std::filesystem::exists(places.store + "/zlvhost.db"));

    // The client enters the Party room (the fifth) from the rooms list.
    SendCommand(RemoteControl(), 4001);
    ASSERT_TRUE(RunUntil([] {
        auto* list = Slots().hwndChatRooms ? FindControlAs<QListWidget>(Slots().hwndChatRooms, 2129) : nullptr;
        return list && list->count() > 4;
    }));
    auto* rooms = FindControlAs<QListWidget>(Slots().hwndChatRooms, 2129);
    emit rooms->itemDoubleClicked(rooms->item(4));
    ASSERT_TRUE(RunUntil([] { return Slots().hwndGroupChat != nullptr; }));

    // Bob calls the same service, signs on and says something in the Party room.
    RawCaller bob(places.socket);
    ASSERT_TRUE(bob.Connected());
    ASSERT_TRUE(bob.Say("ATDT5550100\r", "CONNECT"));
    ASSERT_TRUE(bob.Say("", "\x0c")); // the first page
    ASSERT_TRUE(bob.Say(RawCaller::Send("bob"), "\x0c"));
    ASSERT_TRUE(bob.Say(RawCaller::Send("pw1234"), "\x0c"));
    ASSERT_TRUE(bob.Say(RawCaller::Send("party"), "Party"));
    ASSERT_TRUE(bob.Say(RawCaller::Send("Hello from the other desktop"), "Hello from the other desktop"));

    QWidget* chat = Slots().hwndGroupChat;
    ASSERT_TRUE(RunUntil([&] {
        for (int i = 0; i < 5; ++i)
            if (auto* area = chat ? FindControlAs<QPlainTextEdit>(chat, 2178 + i) : nullptr;
                area && area->toPlainText().contains(QStringLiteral("Hello from the other desktop")))
                return true;
        return false;
    })) << "the other member's line never reached the client's room";
}

// Without a host program to start, the port says why it cannot open.
TEST(SharedDemoService, APortThatCannotReachItSaysWhy) {
    const auto root = test::TestRoot() / "shared-none";
    std::filesystem::create_directories(root);
    ::chmod(root.c_str(), 0755); // others may enter: not a private folder for the socket
    setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    std::filesystem::create_directories(root / "zelvo");
    ::chmod((root / "zelvo").c_str(), 0777);
    std::string why;
    EXPECT_EQ(ConnectSharedDemo(why), -1);
    EXPECT_NE(why.find("private folder"), std::string::npos) << why;
}

// A host that comes up only while the client waits for it: the client connects once it answers,
// because the wait turns the event loop (the host's socket is made by a timer that runs only then),
// and a wait for a host that never comes gives up with the loop turning all along.
TEST(SharedDemoService, WaitingForANewHostKeepsTheEventLoopTurning) {
    const auto root = test::TestRoot() / "late-host";
    std::filesystem::create_directories(root);
    const std::string path = (root / "demo-host.sock").string();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    int listener = -1;
    QTimer::singleShot(100, [&] {
        sockaddr_un sa{};
        sa.sun_family = AF_UNIX;
        std::snprintf(sa.sun_path, sizeof sa.sun_path, "%s", path.c_str());
        listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(listener, 4) != 0) {
            ::close(listener);
            listener = -1;
        }
    });
    const int fd = WaitForSharedHost(path, std::chrono::seconds(20));
    EXPECT_GE(listener, 0);
    EXPECT_GE(fd, 0) << "the wait never let the host come up";
    EXPECT_GT(ticks, 0);
    if (fd >= 0) ::close(fd);
    if (listener >= 0) ::close(listener);

    ticks = 0;
    EXPECT_EQ(WaitForSharedHost((root / "nobody.sock").string(), std::chrono::milliseconds(300)), -1);
    EXPECT_GT(ticks, 0);
}

} // namespace
} // namespace zlvo::community
