// The shared demo service's Unix-socket listener: one host per socket path, a stale socket
// replaced, callers handed to the virtual modem, and the end once the last caller has gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "zlvhost/unix_server.h"

namespace zlvhost {
namespace {

int Connect(const std::string& path) {
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    std::snprintf(sa.sun_path, sizeof sa.sun_path, "%s", path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

// Reads until `want` has arrived; false after ten seconds of silence.
bool ReadUntil(int fd, const std::string& want, std::string& got) {
    char buf[512];
    while (got.find(want) == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) return false;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

class UnixServer : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/zlvhost-unix-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
        m_path = m_dir + "/demo-host.sock";
        HostOptions o;
        o.dataDir = m_dir + "/data";
        o.passwordIterations = 1000;
        o.startDelay_ms = 0;
        std::string error;
        ASSERT_TRUE(m_host.Open(o, error)) << error;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    Host m_host;
    std::string m_dir, m_path;
};

TEST_F(UnixServer, OneHostServesThePathUntilItsLastCallerHasGone) {
    // A socket left behind by a host that died: nobody answers it, and the new host replaces it.
    {
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un sa{};
        sa.sun_family = AF_UNIX;
        std::snprintf(sa.sun_path, sizeof sa.sun_path, "%s", m_path.c_str());
        ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
        ::close(stale);
        ASSERT_EQ(Connect(m_path), -1);
    }
    std::atomic<bool> stop{false};
    UnixServerResult result = UnixServerResult::Failed;
    std::string error;
    std::thread server([&] { result = RunUnixServer(m_host, m_path, 1000, stop, error); });
    int caller = -1;
    for (int i = 0; i < 200 && caller < 0; ++i) {
        caller = Connect(m_path);
        if (caller < 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GE(caller, 0) << "the host never answered";

    struct stat st {};
    ASSERT_EQ(::stat(m_path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << "others may not reach the user's service";

    // A second host on the same path leaves it to the first.
    Host second;
    HostOptions o;
    o.dataDir = m_dir + "/data";
    ASSERT_TRUE(second.Open(o, error)) << error;
    std::atomic<bool> never{false};
    EXPECT_EQ(RunUnixServer(second, m_path, 200, never, error), UnixServerResult::AlreadyRun);

    // The caller reaches the virtual modem, and two callers are served at once.
    const int other = Connect(m_path);
    ASSERT_GE(other, 0);
    for (int fd : {caller, other}) {
        ASSERT_EQ(::write(fd, "AT\r", 3), 3);
        std::string got;
        EXPECT_TRUE(ReadUntil(fd, "OK", got)) << got;
    }
    ::close(other);
    ::close(caller);

    // With nobody on line the host ends by itself and takes its socket away.
    server.join();
    EXPECT_EQ(result, UnixServerResult::Stopped) << error;
    EXPECT_FALSE(std::filesystem::exists(m_path));
}

TEST_F(UnixServer, APathThatCannotBeASocketIsAnError) {
    std::atomic<bool> stop{false};
    std::string error;
    EXPECT_EQ(RunUnixServer(m_host, m_dir + "/no/such/folder/demo.sock", 0, stop, error), UnixServerResult::Failed);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(RunUnixServer(m_host, std::string(200, 'x'), 0, stop, error), UnixServerResult::Failed);
    EXPECT_NE(error.find("too long"), std::string::npos) << error;
}

} // namespace
} // namespace zlvhost
