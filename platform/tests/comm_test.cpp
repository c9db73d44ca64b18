// Communications ports: the port map, open failures of each kind, a pseudo-terminal with a scripted
// modem, TCP to a local listener, the demo service, notification, events and error state.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "zlv/comm.h"
#include "zlv/profile.h"

namespace {

namespace fs = std::filesystem;
using namespace zlv::comm;

constexpr std::size_t kRx = 10240, kTx = 4096;

bool Readable(int fd, int timeout_ms) {
    pollfd pfd{fd, POLLIN, 0};
    return ::poll(&pfd, 1, timeout_ms) == 1 && (pfd.revents & POLLIN);
}

// Reads from a plain descriptor until `want` appears or the wait gives up.
std::string ReadUntil(int fd, const std::string& want) {
    std::string got;
    char buf[256];
    while (got.find(want) == std::string::npos && Readable(fd, 5000)) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

// Reads from a port (waiting on its notify descriptor) until `want` appears.
std::string ReadPortUntil(int id, const std::string& want) {
    std::string got;
    char buf[128];
    while (got.find(want) == std::string::npos && Readable(NotifyFd(id), 5000)) {
        GetEvents(id, kEvRxChar | kEvRlsd);
        int n = Read(id, buf, sizeof buf);
        if (n <= 0)
            break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

void WriteAll(int fd, const std::string& s) {
    ASSERT_EQ(::write(fd, s.data(), s.size()), static_cast<ssize_t>(s.size()));
}

class CommTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("zlv_comm_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
        ::setenv("ZELVO_CONFIG", m_dir.c_str(), 1);
        SetDemoServiceStarter({});
    }
    void TearDown() override {
        SetDemoServiceStarter({});
        if (m_far >= 0)
            ::close(m_far);
        fs::remove_all(m_dir);
    }
    // Registers a demo starter that keeps the far end for the test to script.
    void KeepFarEnd() {
        SetDemoServiceStarter([this](int fd) {
            m_far = fd;
            return true;
        });
    }

    fs::path m_dir;
    int m_far = -1;
};

TEST_F(CommTest, PortMapDefaultsAndUserEntries) {
    EXPECT_EQ(ResolvePortName("COM2"), "demo");
    EXPECT_EQ(ResolvePortName("COM1"), "");
    EXPECT_EQ(ResolvePortName("tcp:10.0.0.1:23"), "tcp:10.0.0.1:23");

    ASSERT_TRUE(SetPortTarget("COM1", "/dev/ttyS0"));
    ASSERT_TRUE(SetPortTarget("COM3", " tcp:127.0.0.1:6400 "));
    ASSERT_TRUE(SetPortTarget("COM2", "/dev/ttyUSB0"));
    EXPECT_FALSE(SetPortTarget("COM10", "demo"));
    EXPECT_FALSE(SetPortTarget("LPT1", "demo"));
    EXPECT_EQ(zlv::profile::GetUserString(kPortMapSection, "COM3"), "tcp:127.0.0.1:6400");

    struct Row {
        const char* name;
        const char* target;
        const char* description;
    } rows[] = {
        {"COM1", "/dev/ttyS0", "Serial device /dev/ttyS0"},
        {"com1", "/dev/ttyS0", "Serial device /dev/ttyS0"},
        {"COM2", "/dev/ttyUSB0", "Serial device /dev/ttyUSB0"},
        {"COM3", "tcp:127.0.0.1:6400", "TCP 127.0.0.1:6400"},
        {"COM4", "", "Not mapped"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ResolvePortName(r.name), r.target) << r.name;
        EXPECT_EQ(DescribeTarget(ResolvePortName(r.name)), r.description) << r.name;
    }
    auto map = PortMap();
    ASSERT_EQ(map.size(), 9u);
    EXPECT_EQ(map[2].name, "COM3");
    EXPECT_EQ(map[2].target, "tcp:127.0.0.1:6400");

    // Removing the user's entry brings the default back.
    ASSERT_TRUE(SetPortTarget("COM2", ""));
    EXPECT_EQ(ResolvePortName("COM2"), "demo");
    EXPECT_EQ(DescribeTarget("demo"), "Demo service");
}

TEST_F(CommTest, OpenFailuresOfEachKind) {
    // A port on 127.0.0.1 that nobody listens on: bind one, note its number, close it.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    std::string closedPort = "tcp:127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    ::close(s);
    std::string plainFile = (m_dir / "not-a-tty").string();
    { std::FILE* f = std::fopen(plainFile.c_str(), "w"); std::fclose(f); }
    ASSERT_TRUE(SetPortTarget("COM5", "modem-on-the-desk"));

    struct Row {
        std::string name;
        int code;
        const char* inMessage;
    } rows[] = {
        {"COM4", kOpenUnmapped, "COM4 is not mapped"},
        {"COM5", kOpenUnmapped, "not a port"},
        {"/no/such/device", kOpenNoDevice, "/no/such/device"},
        {plainFile, kOpenNoDevice, "not a serial device"},
        {"/dev/null", kOpenNoDevice, "not a serial device"},
        {closedPort, kOpenRefused, "refused"},
        {"tcp:127.0.0.1", kOpenUnmapped, "Malformed"},
        {"tcp:127.0.0.1:99999", kOpenUnmapped, "Malformed"},
        {"tcp:127.0.0.1:x1", kOpenUnmapped, "Malformed"},
        {"COM2", kOpenNoDemo, "not available"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Open(r.name, kRx, kTx), r.code) << r.name;
        EXPECT_NE(LastOpenError().find(r.inMessage), std::string::npos) << r.name << ": " << LastOpenError();
    }

    int handed = -1;
    SetDemoServiceStarter([&](int fd) {
        handed = fd;
        ::close(fd);
        return false;
    });
    EXPECT_EQ(Open("COM2", kRx, kTx), kOpenNoDemo);
    EXPECT_GE(handed, 0);
    EXPECT_NE(LastOpenError().find("did not start"), std::string::npos);
}

TEST_F(CommTest, PseudoTerminalWithScriptedModem) {
    int master = -1, slave = -1;
    char name[256];
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    ::close(slave); // the port opens it by name
    termios raw{};
    ::tcgetattr(master, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(master, TCSANOW, &raw);
    ASSERT_TRUE(SetPortTarget("COM1", name));

    int id = Open("COM1", kRx, kTx);
    ASSERT_GT(id, 0) << LastOpenError();
    EXPECT_EQ(PortTarget(id), name);
    EXPECT_TRUE(CarrierDetect(id));

    DeviceControl dcb;
    ASSERT_TRUE(GetState(id, dcb));
    dcb.nBaudRate = 19200;
    EXPECT_TRUE(SetState(id, dcb));
    DeviceControl bad = dcb;
    bad.nBaudRate = 12345;
    EXPECT_FALSE(SetState(id, bad));
    bad = dcb;
    bad.bByteSize = 9;
    EXPECT_FALSE(SetState(id, bad));
    ASSERT_TRUE(GetState(id, dcb));
    EXPECT_EQ(dcb.nBaudRate, 19200u);
    // Raw line: a carriage return and a ^C travel as bytes, nothing is echoed.
    ASSERT_TRUE(SetEventMask(id, kEvRxChar | kEvRlsd));
    ASSERT_TRUE(EnableNotification(id, 1));

    // The modem: AT in, OK out; the dial command in, CONNECT out.
    std::string init = "ATZV1E1&C1&D2\r";
    EXPECT_EQ(Write(id, init.data(), init.size()), static_cast<int>(init.size()));
    EXPECT_EQ(ReadUntil(master, "\r"), init);
    WriteAll(master, "\r\nOK\r\n");
    EXPECT_EQ(ReadPortUntil(id, "OK\r\n"), "\r\nOK\r\n");
    EXPECT_FALSE(Readable(NotifyFd(id), 0));

    std::string dial = "ATDT5551234\r\x03";
    EXPECT_EQ(Write(id, dial.data(), dial.size()), static_cast<int>(dial.size()));
    EXPECT_EQ(ReadUntil(master, "\x03"), dial);
    WriteAll(master, "\r\nCONNECT 9600\r\n");
    EXPECT_EQ(ReadPortUntil(id, "9600\r\n"), "\r\nCONNECT 9600\r\n");
    EXPECT_TRUE(WriteChar(id, 'x'));
    EXPECT_EQ(ReadUntil(master, "x"), "x");

    // Carrier drop: the far side goes away. The event comes once, then the port falls silent.
    ::close(master);
    ASSERT_TRUE(Readable(NotifyFd(id), 5000));
    EXPECT_EQ(GetEvents(id, kEvRxChar | kEvRlsd) & kEvRlsd, kEvRlsd);
    EXPECT_FALSE(CarrierDetect(id));
    char buf[16];
    EXPECT_EQ(Read(id, buf, sizeof buf), 0);
    EXPECT_FALSE(Readable(NotifyFd(id), 50));
    EXPECT_EQ(GetEvents(id, kEvRlsd), 0);
    EXPECT_TRUE(Close(id));
    EXPECT_FALSE(Close(id));
}

TEST_F(CommTest, TcpToLocalListener) {
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    ASSERT_TRUE(SetPortTarget("COM3", "tcp:127.0.0.1:" + std::to_string(ntohs(addr.sin_port))));

    int id = Open("COM3", kRx, kTx);
    ASSERT_GT(id, 0) << LastOpenError();
    int host = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(host, 0);
    ASSERT_TRUE(SetEventMask(id, kEvRxChar | kEvRlsd));
    ASSERT_TRUE(EnableNotification(id, 1));
    EXPECT_TRUE(CarrierDetect(id));
    DeviceControl dcb;
    ASSERT_TRUE(GetState(id, dcb));
    dcb.nBaudRate = 2400;
    EXPECT_TRUE(SetState(id, dcb));

    EXPECT_EQ(Write(id, "ATDT\r", 5), 5);
    EXPECT_EQ(ReadUntil(host, "\r"), "ATDT\r");
    // Bytes sent just before the host hangs up are still delivered, then carrier falls.
    WriteAll(host, "CONNECT 9600\r\nbye");
    ::close(host);
    ASSERT_TRUE(Readable(NotifyFd(id), 5000));
    EXPECT_EQ(GetEvents(id, kEvRxChar | kEvRlsd), kEvRxChar | kEvRlsd);
    EXPECT_EQ(ReadPortUntil(id, "bye"), "CONNECT 9600\r\nbye");
    EXPECT_FALSE(CarrierDetect(id));
    char buf[16];
    EXPECT_EQ(Read(id, buf, sizeof buf), 0);
    EXPECT_FALSE(Readable(NotifyFd(id), 50));
    // Writing to a dead connection fails and says so, without a signal.
    EXPECT_LT(Write(id, "x", 1, 100), 1);
    EXPECT_NE(GetError(id) & kErrIo, 0);
    Close(id);
    ::close(listener);
}

TEST_F(CommTest, DemoServiceNotificationEventsAndErrors) {
    KeepFarEnd();
    int id = Open("COM2", kRx, kTx);
    ASSERT_GT(id, 0) << LastOpenError();
    ASSERT_GE(m_far, 0);
    EXPECT_EQ(PortTarget(id), "demo");

    // Notification off: waiting bytes do not make the descriptor readable.
    WriteAll(m_far, "hello");
    EXPECT_FALSE(Readable(NotifyFd(id), 50));
    Status st;
    EXPECT_EQ(GetError(id, &st), 0);
    EXPECT_EQ(st.cbInQue, 5u);
    ASSERT_TRUE(EnableNotification(id, 1));
    EXPECT_TRUE(Readable(NotifyFd(id), 5000));
    ASSERT_TRUE(EnableNotification(id, -1));
    EXPECT_FALSE(Readable(NotifyFd(id), 50));

    // Flushing the receive queue discards what waits.
    EXPECT_TRUE(Flush(id, Queue::Receive));
    EXPECT_TRUE(Flush(id, Queue::Transmit));
    GetError(id, &st);
    EXPECT_EQ(st.cbInQue, 0u);

    // Error state is read and cleared.
    ASSERT_TRUE(SimulateError(id, kErrOverrun));
    EXPECT_EQ(GetError(id), kErrOverrun);
    EXPECT_EQ(GetError(id), 0);

    // A far side that never reads: writes stop at a full queue instead of hanging.
    std::string block(4096, 'z');
    int total = 0, n;
    while ((n = Write(id, block.data(), block.size(), 20)) == static_cast<int>(block.size()) && total < (64 << 20))
        total += n;
    EXPECT_LT(n, static_cast<int>(block.size()));
    EXPECT_NE(GetError(id) & kErrTxFull, 0);
    EXPECT_FALSE(WriteChar(id, 'y'));

    // With the event mask off, the carrier drop is not recorded as an event.
    ASSERT_TRUE(SetEventMask(id, 0));
    ::close(m_far);
    m_far = -1;
    EXPECT_FALSE(CarrierDetect(id));
    ASSERT_TRUE(SetEventMask(id, kEvRlsd));
    EXPECT_EQ(GetEvents(id, kEvRlsd), 0);
    Close(id);
    EXPECT_EQ(NotifyFd(id), -1);
    EXPECT_EQ(Read(id, nullptr, 0), -1);
}

} // namespace
