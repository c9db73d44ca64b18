// The host under callers who misbehave: many short calls, silent callers, a member who never reads,
// and the slots and time-outs of one connection.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "zlvhost/host.h"

namespace zlvhost {
namespace {

using Clock = std::chrono::steady_clock;

// A figure of this process from /proc/self/status ("VmRSS", "Threads").
long ProcStatus(const char* key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0 && line.size() > std::strlen(key) && line[std::strlen(key)] == ':')
            return std::atol(line.c_str() + std::strlen(key) + 1);
    return -1;
}

// Waits (up to a generous deadline) for `done`; the test then checks the condition itself.
template <typename F>
void WaitFor(F done) {
    const auto until = Clock::now() + std::chrono::seconds(20);
    while (!done() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

int Connect(int port, int receiveBuffer = 0) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string ReadUntil(int fd, const std::string& needle) {
    std::string got;
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (got.find(needle) == std::string::npos && Clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char buf[8192];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

void Send(int fd, const std::string& s) { (void)!::send(fd, s.data(), s.size(), MSG_NOSIGNAL); }

class Callers : public ::testing::Test {
protected:
    void Open(HostOptions o = {}) {
        char dir[] = "/tmp/zlvhost-callers-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
        o.dataDir = dir;
        o.passwordIterations = 1000;
        o.startDelay_ms = 0;
        std::string error;
        ASSERT_TRUE(m_host.Open(o, error)) << error;
        m_host.AccountStore().CreateMember("tester", "pw1234");
        m_host.AccountStore().CreateMember("other", "pw5678");
    }
    void Listen() {
        m_server = std::thread([this] { RunTcpServer(m_host, "127.0.0.1", 0, m_stop, m_error, &m_port); });
        WaitFor([this] { return m_port.load() != 0; });
        ASSERT_NE(m_port.load(), 0) << m_error;
    }
    void TearDown() override {
        m_stop = true;
        if (m_server.joinable()) m_server.join();
        std::error_code ec;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
    }
    // Dials and signs on; the connected descriptor, or -1.
    int Call(const std::string& name, const std::string& password, int receiveBuffer = 0) {
        const int fd = Connect(m_port, receiveBuffer);
        if (fd < 0) return -1;
        Send(fd, "ATE0DT5550100\r");
        if (ReadUntil(fd, "Screen name: \x11").find("Screen name") == std::string::npos) {
            ::close(fd);
            return -1;
        }
        Send(fd, name + "\x1b!4\r");
        ReadUntil(fd, "Password: ");
        Send(fd, password + "\x1b!4\r");
        if (ReadUntil(fd, "What would you like?").find("Hello " + name) == std::string::npos) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    Host m_host;
    std::string m_dir;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_port{0};
    std::string m_error;
    std::thread m_server;
};

// Connect-and-close cycles and whole calls against one host: every call's thread and memory are
// given back as it ends (the full counts run in bench_host).
TEST_F(Callers, ChurnGivesBackEveryCallsThreadAndMemory) {
    const int cycles = std::getenv("ZLVHOST_CHURN_CYCLES") ? std::atoi(std::getenv("ZLVHOST_CHURN_CYCLES")) : 3000;
    // All from one address: the bounds on callers before sign-on would let the dropped connections
    // still being admitted push out a whole call now and then; here only reclaiming counts.
    HostOptions o;
    o.maxUnsignedPerAddress = 100000;
    o.maxUnsignedCallers = 100000;
    Open(o);
    Listen();
    auto wholeCall = [this] {
        const int fd = Call("tester", "pw1234");
        ASSERT_GE(fd, 0);
        Send(fd, "\x1b)4\r");
        ReadUntil(fd, "NO CARRIER");
        ::close(fd);
    };
    for (int i = 0; i < 20; ++i) wholeCall(); // the allocator's arenas and the store's caches settle
    WaitFor([this] { return m_host.ActiveConnections().load() == 0; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the last call's thread ends
    const long threads = ProcStatus("Threads");
    const long rss = ProcStatus("VmRSS");
    for (int i = 0; i < cycles; ++i) {
        const int fd = Connect(m_port);
        ASSERT_GE(fd, 0) << "cycle " << i;
        ::close(fd);
        if (i % 10 == 0) wholeCall();
    }
    // A last whole call: the listener accepts in order, so every dropped connection has its thread
    // by the time this one is answered (none is still waiting to be accepted when the count is read).
    wholeCall();
    WaitFor([&] { return m_host.ActiveConnections().load() == 0 && ProcStatus("Threads") <= threads; });
    EXPECT_EQ(m_host.ActiveConnections().load(), 0u);
    EXPECT_EQ(m_host.ActiveSessions().load(), 0u);
    EXPECT_EQ(ProcStatus("Threads"), threads);
#if !defined(__SANITIZE_ADDRESS__) // the address sanitizer holds freed memory back on purpose
    EXPECT_LT(ProcStatus("VmRSS") - rss, 8 * 1024) << "kB grown over " << cycles << " cycles";
#else
    (void)rss;
#endif
    // The host still serves.
    const int fd = Call("other", "pw5678");
    EXPECT_GE(fd, 0);
    ::close(fd);
}

// Three hundred callers who dial nothing cannot hold the line: the host keeps a few per address
// and the newest caller takes the place of the longest silent one.
TEST_F(Callers, SilentCallersDoNotKeepANewCallerFromSigningOn) {
    HostOptions o;
    o.maxSessions = 4;
    Open(o);
    Listen();
    std::vector<int> silent;
    for (int i = 0; i < 300; ++i) {
        const int fd = Connect(m_port);
        ASSERT_GE(fd, 0);
        silent.push_back(fd);
    }
    // Every one of them has been let in, and all but the last few let go.
    std::size_t dropped = 0;
    WaitFor([&] {
        for (int& s : silent) {
            pollfd p{s, POLLIN, 0};
            if (s >= 0 && ::poll(&p, 1, 0) > 0) {
                ::close(s);
                s = -1;
                ++dropped;
            }
        }
        return dropped >= silent.size() - o.maxUnsignedPerAddress;
    });
    EXPECT_EQ(dropped, silent.size() - o.maxUnsignedPerAddress);
    EXPECT_LE(m_host.UnsignedCallers(), o.maxUnsignedPerAddress);
    const int fd = Call("tester", "pw1234");
    EXPECT_GE(fd, 0);
    EXPECT_TRUE(m_host.Online().Contains("tester"));
    EXPECT_EQ(m_host.ActiveSessions().load(), 1u);
    ::close(fd);
    for (int s : silent)
        if (s >= 0) ::close(s);
}

// A member who stops reading is dropped once the host's output has waited the write time-out;
// the name is free again and signs on from a new call.
TEST_F(Callers, MemberWhoStopsReadingIsDroppedAndTheNameSignsOnAgain) {
    HostOptions o;
    o.writeTimeout_ms = 300;
    Open(o);
    Listen();
    const int stuck = Call("tester", "pw1234", 4096);
    ASSERT_GE(stuck, 0);
    ASSERT_TRUE(m_host.Online().Contains("tester"));
    // Requests keep coming, their pages are never read.
    for (int i = 0; i < 2000 && m_host.Online().Contains("tester"); ++i) {
        pollfd p{stuck, POLLOUT, 0};
        if (::poll(&p, 1, 10) > 0) Send(stuck, "horo1\x1b!4\r");
    }
    WaitFor([this] { return !m_host.Online().Contains("tester"); });
    EXPECT_FALSE(m_host.Online().Contains("tester"));
    EXPECT_EQ(m_host.ActiveSessions().load(), 0u);
    const int again = Call("tester", "pw1234");
    EXPECT_GE(again, 0);
    ::close(again);
    ::close(stuck);
}

// A password check costs a slow hash; it runs beside the loop that serves the callers, so that a
// member's request is answered while another caller's password is still being checked.
TEST_F(Callers, PasswordCheckDoesNotHoldUpOtherCallers) {
    HostOptions o;
    o.callerLoops = 1;
    Open(o);
    m_host.AccountStore().SetIterations(1000000); // about half a second a check
    ASSERT_TRUE(m_host.AccountStore().CreateMember("slow", "pw9999"));
    Listen();
    const int member = Call("tester", "pw1234");
    ASSERT_GE(member, 0);
    const int caller = Connect(m_port);
    ASSERT_GE(caller, 0);
    Send(caller, "ATE0DT5550100\r");
    ASSERT_NE(ReadUntil(caller, "Screen name: \x11").find("Screen name"), std::string::npos);
    Send(caller, "slow\x1b!4\r");
    ReadUntil(caller, "Password: ");
    Send(caller, "pw9999\x1b!4\r");
    Send(member, "*\x1b&4\r");
    EXPECT_NE(ReadUntil(member, "sign off").find("sign off"), std::string::npos);
    pollfd p{caller, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 0), 0) << "the member's page came after the password check";
    EXPECT_NE(ReadUntil(caller, "What would you like?").find("Hello slow"), std::string::npos);
    ::close(caller);
    ::close(member);
}

// The clock of one connection: before sign-on each answer must come within the sign-on time-out
// (a byte without a carriage return does not count); a member has the idle time-out from the last
// request.
TEST_F(Callers, TimeOutsCountFromTheLastCompleteAnswer) {
    Open();
    const std::uint32_t signOn = m_host.Options().signOnTimeout_ms, idle = m_host.Options().idleTimeout_ms;
    struct Row {
        const char* what;
        bool signIn;
        const char* nudge; // fed just before the time-out runs out
        bool nudgeCounts;
    } rows[] = {
        {"silent dialer", false, nullptr, false},
        {"dialer trickling bytes", false, "x", false},
        {"dialer answering", false, "tester\x1b!4\r", true},
        {"member trickling bytes", true, "x", false},
        {"member asking", true, "horo1\x1b!4\r", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Connection conn(m_host);
        std::uint32_t t = 1000;
        conn.Feed("ATE0DT5550100\r", t);
        if (row.signIn) conn.Feed("tester\x1b!4\rpw1234\x1b!4\r", t);
        ASSERT_EQ(conn.HoldsSlot(), row.signIn);
        const std::uint32_t limit = row.signIn ? idle : signOn;
        EXPECT_FALSE(conn.Tick(t + limit - 1).close);
        if (row.nudge) {
            EXPECT_FALSE(conn.Feed(row.nudge, t + limit - 1).close);
        }
        const auto out = conn.Tick(t + limit);
        EXPECT_EQ(out.close, !row.nudgeCounts);
        if (out.close) {
            EXPECT_NE(out.bytes.find("NO CARRIER"), std::string::npos);
            if (row.signIn) {
                EXPECT_NE(out.bytes.find("Goodbye"), std::string::npos);
            }
        } else {
            EXPECT_TRUE(conn.Tick(t + 2 * limit - 1).close);
        }
        EXPECT_FALSE(m_host.Online().Contains("tester"));
        EXPECT_EQ(m_host.ActiveSessions().load(), 0u);
    }
}

// Only signed-on members take the slots of --max-sessions: callers still at the prompts do not make
// others busy, and the one who signs on when the last slot is gone is let go.
TEST_F(Callers, OnlySignedOnMembersTakeSlots) {
    HostOptions o;
    o.maxSessions = 1;
    Open(o);
    Connection a(m_host), b(m_host), c(m_host);
    EXPECT_NE(a.Feed("ATE0DT5550100\r", 0).bytes.find("CONNECT"), std::string::npos);
    EXPECT_NE(b.Feed("ATE0DT5550100\r", 0).bytes.find("CONNECT"), std::string::npos);
    a.Feed("tester\x1b!4\rpw1234\x1b!4\r", 1);
    ASSERT_TRUE(a.HoldsSlot());
    EXPECT_NE(c.Feed("ATE0DT5550100\r", 2).bytes.find("BUSY"), std::string::npos);
    const auto out = b.Feed("other\x1b!4\rpw5678\x1b!4\r", 3);
    EXPECT_TRUE(out.close);
    EXPECT_FALSE(b.HoldsSlot());
    EXPECT_FALSE(m_host.Online().Contains("other"));
    a.Feed("\x1b)4\r", 4);
    EXPECT_EQ(m_host.ActiveSessions().load(), 0u);
    EXPECT_NE(c.Feed("ATE0DT5550100\r", 5).bytes.find("CONNECT"), std::string::npos);
}

// Password guessing: from the fourth wrong password for a name every try (even the right one) waits
// a growing delay, per name from any address and per address over all names; the owner signs on
// from another address once the name's delay is over.
TEST_F(Callers, GuessingIsDelayedAndTheOwnerSignsOnAfterTheDelay) {
    Open();
    std::int64_t now = 0;
    m_host.SharedServices().now = [&now] { return 1000000 + now; };
    const struct {
        std::int64_t at;
        const char* address;
        const char* name;
        const char* password;
        bool signedOn;
        const char* says; // on the page after the password, when not signed on
    } rows[] = {
        {0, "10.0.0.1", "tester", "guess1", false, "not correct"},
        {0, "10.0.0.1", "tester", "guess2", false, "not correct"},
        {0, "10.0.0.1", "tester", "guess3", false, "not correct"},
        {0, "10.0.0.1", "tester", "pw1234", false, "Try again in 5 seconds."},
        {0, "10.0.0.2", "tester", "pw1234", false, "Try again in 5 seconds."},
        {1, "10.0.0.1", "other", "pw5678", false, "Try again in 4 seconds."},
        {5, "10.0.0.2", "tester", "pw1234", true, nullptr},
        {5, "10.0.0.1", "other", "guess4", false, "not correct"},
        {6, "10.0.0.1", "other", "pw5678", false, "Try again in 9 seconds."},
        {6, "10.0.0.2", "other", "pw5678", true, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.address) + " " + row.name + " " + row.password + " at " + std::to_string(row.at));
        now = row.at;
        Connection conn(m_host);
        conn.SetCallerAddress(row.address);
        conn.Feed("ATE0DT5550100\r", 0);
        const auto out = conn.Feed(std::string(row.name) + "\x1b!4\r" + row.password + "\x1b!4\r", 1);
        EXPECT_EQ(conn.HoldsSlot(), row.signedOn);
        if (row.says) {
            EXPECT_NE(out.bytes.find(row.says), std::string::npos) << out.bytes;
        }
    }
}

} // namespace
} // namespace zlvhost
