// The host behind a real modem: a scripted modem on a pseudo-terminal rings, is answered, connects,
// and loses its caller; the host sets the modem up again for the next call.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "zlvhost/host.h"

namespace zlvhost {
namespace {

// Reads from `fd` until the bytes read contain `what`; false after 10 s.
bool ReadUntil(int fd, std::string& got, const std::string& what) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    char buf[512];
    while (got.find(what) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) got.append(buf, static_cast<std::size_t>(n));
        }
    }
    return true;
}

void Write(int fd, const std::string& text) { ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size())); }

TEST(SerialLine, AnswersRingServesTheCallerAndSetsUpAgainAfterNoCarrier) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    termios raw{};
    ::tcgetattr(master, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(master, TCSANOW, &raw);
    const std::string slave = ::ptsname(master);

    char dir[] = "/tmp/zlvhost-serial-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    HostOptions options;
    options.dataDir = dir;
    options.passwordIterations = 1000;
    options.startDelay_ms = 0;
    Host host;
    std::string error;
    ASSERT_TRUE(host.Open(options, error)) << error;
    std::atomic<bool> stop{false};
    int rc = -1;
    std::thread line([&] { rc = RunSerialLine(host, slave, 9600, kSerialInit, stop, error); });

    std::string got;
    EXPECT_TRUE(ReadUntil(master, got, std::string(kSerialInit) + "\r")) << got;
    Write(master, "\r\nOK\r\n\r\nRING\r\n");
    EXPECT_TRUE(ReadUntil(master, got, "ATA\r")) << got;
    Write(master, "\r\nCONNECT 9600\r\n");
    got.clear();
    EXPECT_TRUE(ReadUntil(master, got, "Screen name: ")) << got; // the service's first page
    EXPECT_EQ(host.ActiveConnections().load(), 1u);
    // The caller hangs up: the modem says so, and the host sets it up for the next call.
    Write(master, "\r\nNO CARRIER\r\n");
    got.clear();
    EXPECT_TRUE(ReadUntil(master, got, std::string(kSerialInit) + "\r")) << got;
    EXPECT_EQ(host.ActiveConnections().load(), 0u);

    stop = true;
    line.join();
    EXPECT_EQ(rc, 0) << error;
    ::close(master);
    std::filesystem::remove_all(dir);
}

TEST(SerialLine, DeviceThatIsNoSerialLineIsReported) {
    Host host;
    std::atomic<bool> stop{false};
    std::string error;
    EXPECT_EQ(RunSerialLine(host, "/dev/null", 9600, kSerialInit, stop, error), 1);
    EXPECT_NE(error.find("/dev/null is not a serial device"), std::string::npos) << error;
    EXPECT_EQ(RunSerialLine(host, "/nonexistent/tty", 9600, kSerialInit, stop, error), 1);
    EXPECT_NE(error.find("cannot open /nonexistent/tty"), std::string::npos) << error;
}

} // namespace
} // namespace zlvhost
