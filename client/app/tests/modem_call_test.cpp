// Whole calls of the real client through a scripted Hayes modem on a pseudo-terminal to a demo host
// without a virtual modem: numeric and verbal CONNECT, a busy line, the far end hanging up, and the
// sign-off reaching the service before the modem is hung up.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "app/frame.h"
#include "app/services.h"
#include "session/dialogs.h"
#include "testing/call_fixture.h"
#include "testing/environment.h"
#include "testing/run_until.h"
#include "ui/command.h"
#include "ui/command_ids.h"
#include "ui/message_box.h"
#include "vidparse.h"
#include "zlv/profile.h"
#include "zlvhost/host.h"

using namespace zlvo;

namespace {

zlvhost::Host* g_host = nullptr;

// The host listens without its virtual modem: the scripted modem below stands for the line.
[[maybe_unused]] const bool g_environment = test::UseTestEnvironment({"modem_call_tests", true, {}, [] {
    SetServiceWaitForTesting([](std::uint32_t) {});
    zlvhost::HostOptions options;
    options.dataDir = (test::TestRoot() / "host").string();
    options.passwordIterations = 1000;
    options.startDelay_ms = 50;
    options.noModem = true;
    g_host = new zlvhost::Host;
    std::string hostError;
    ASSERT_TRUE(g_host->Open(options, hostError)) << hostError;
}, {}});

// A Hayes modem on the master side of a pseudo-terminal: answers commands per its script and, once
// connected, relays the line to a host connection until "+++" or either end hangs up.
class ScriptedModem {
public:
    enum class Dial { NumericConnect2400, VerbalConnect, Busy };

    explicit ScriptedModem(Dial dial) : m_dial(dial) {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) return;
        termios raw{};
        ::tcgetattr(m_master, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_master, TCSANOW, &raw);
        m_slave = ::ptsname(m_master);
        m_thread = std::thread([this] { Run(); });
    }
    ~ScriptedModem() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_line >= 0) ::close(m_line);
        m_hostStop = true;
        for (auto& t : m_calls) t.join();
        if (m_master >= 0) ::close(m_master);
    }
    const std::string& SlavePath() const { return m_slave; }
    void HangUpFromFarEnd() { m_farHangUp = true; }
    std::string HostSaid() {
        std::lock_guard lock(m_mutex);
        return m_hostSaid;
    }

private:
    void Say(std::string_view text) { [[maybe_unused]] ssize_t n = ::write(m_master, text.data(), text.size()); }
    bool Verbal() const { return m_dial != Dial::NumericConnect2400; }

    void Command(const std::string& line) {
        if (Verbal()) Say(line + "\r"); // echo
        std::string upper;
        for (char c : line) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        if (upper.rfind("AT", 0) != 0) return;
        if (upper.find("ATH") == 0 && m_line >= 0) {
            // The waits of the client's hang-up are skipped here: give the host the moment it would
            // have had to answer what came before the escape.
            char buf[512];
            pollfd p{m_line, POLLIN, 0};
            while (::poll(&p, 1, 300) > 0) {
                const ssize_t n = ::read(m_line, buf, sizeof buf);
                if (n <= 0) break;
                std::lock_guard lock(m_mutex);
                m_hostSaid.append(buf, static_cast<std::size_t>(n));
            }
            ::close(m_line);
            m_line = -1;
        }
        if (upper.rfind("ATD", 0) != 0) {
            Say(Verbal() ? "\r\nOK\r\n" : "0\r");
            return;
        }
        if (m_dial == Dial::Busy) {
            Say("\r\nBUSY\r\n");
            return;
        }
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
        m_line = fds[0];
        m_calls.emplace_back([fd = fds[1], this] { zlvhost::ServeConnection(*g_host, fd, &m_hostStop); });
        Say(m_dial == Dial::VerbalConnect ? "\r\nCONNECT 2400/ARQ/V42BIS\r\n" : "10\r");
        m_online = true;
    }

    void FromClient(const char* data, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const char c = data[i];
            if (m_online) {
                // "+++" escapes to command mode; what came before it is the host's.
                m_pluses = c == '+' ? m_pluses + 1 : 0;
                if (m_pluses == 3) {
                    m_online = false;
                    m_pluses = 0;
                    Say(Verbal() ? "\r\nOK\r\n" : "0\r");
                    continue;
                }
                if (c != '+') {
                    ToHost("+++", static_cast<std::size_t>(m_held)); // pluses that were data after all
                    ToHost(&c, 1);
                }
                m_held = m_pluses;
            } else if (c == '\r') {
                Command(m_command);
                m_command.clear();
            } else if (c != '\n') {
                m_command.push_back(c);
            }
        }
    }

    void ToHost(const char* data, std::size_t n) {
        if (m_line >= 0 && n > 0) [[maybe_unused]] ssize_t w = ::write(m_line, data, n);
    }

    void HostGone() {
        ::close(m_line);
        m_line = -1;
        if (m_online) Say("\r\nNO CARRIER\r\n");
        m_online = false;
    }

    void Run() {
        char buf[512];
        while (!m_stop) {
            if (m_farHangUp.exchange(false) && m_line >= 0) HostGone();
            pollfd p[2] = {{m_master, POLLIN, 0}, {m_line, POLLIN, 0}};
            if (::poll(p, m_line >= 0 ? 2 : 1, 20) <= 0) continue;
            if (p[0].revents & POLLIN) {
                const ssize_t n = ::read(m_master, buf, sizeof buf);
                if (n > 0) FromClient(buf, static_cast<std::size_t>(n));
            } else if (p[0].revents & (POLLHUP | POLLERR)) {
                ::usleep(20000); // the client has closed its side of the line
            }
            if (m_line >= 0 && (p[1].revents & (POLLIN | POLLHUP))) {
                const ssize_t n = ::read(m_line, buf, sizeof buf);
                if (n <= 0) {
                    HostGone();
                } else {
                    {
                        std::lock_guard lock(m_mutex);
                        m_hostSaid.append(buf, static_cast<std::size_t>(n));
                    }
                    if (m_online) Say(std::string_view(buf, static_cast<std::size_t>(n)));
                }
            }
        }
    }

    Dial m_dial;
    int m_master = -1;
    int m_line = -1; // the host connection while in a call
    std::string m_slave;
    std::string m_command;
    bool m_online = false;
    int m_pluses = 0, m_held = 0;
    std::atomic<bool> m_stop{false}, m_farHangUp{false}, m_hostStop{false};
    std::mutex m_mutex;
    std::string m_hostSaid;
    std::vector<std::thread> m_calls;
    std::thread m_thread;
};

class ModemCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        Set("UserID", "modem7");
        Set("UserPSW", "pass777");
        Set("PhoneNumber", "555-0100");
        Set("NetworkScript", "0");
        Set("FirstTimeMessage", "0");
        Set("ComPort", "2"); // COM3, mapped to the pseudo-terminal
        SetMessageHook([this](const ShownMessage& m) {
            m_messages.push_back(m.text.toStdString());
            return static_cast<int>(kIdOk);
        });
        SetModalHook([](QDialog*) { return static_cast<int>(QDialog::Accepted); });
    }
    void TearDown() override {
        if (m_frame) {
            if (m_frame->Phase() != 0) SendCommand(m_frame, cmd::DropCall);
            RunFor(50);
            delete m_frame;
            RunFor(50);
        }
        SetMessageHook({});
        SetModalHook({});
    }
    static void Set(const char* key, const char* value) {
        ASSERT_TRUE(zlv::profile::WriteUserString("Zelvo Online", key, value));
    }
    static void RunFor(int ms) { test::RunFor(ms); }
    // Runs the event loop (answering host prompts) until `done`; false after 20 s.
    bool RunUntil(const std::function<bool()>& done) { return test::RunUntilAnsweringPrompts(m_frame, "pass777", done, 20000); }
    // Dials through `modem` from the sign-on panel.
    void Dial(ScriptedModem& modem) {
        ASSERT_FALSE(modem.SlavePath().empty());
        ASSERT_TRUE(zlv::profile::WriteUserString("Zelvo Online Ports", "COM3", modem.SlavePath().c_str()));
        m_frame = new FrameWindow(RealServices(), nullptr);
        m_frame->show();
        m_frame->TimerTick();
        m_frame->TimerTick();
        RunFor(20);
        ASSERT_NE(m_frame->SignOn(), nullptr);
        SendCommand(m_frame, cmd::Dial);
    }
    // True when a message beginning with `text` was shown (others, such as a note about the
    // password store, may come too).
    bool Shown(const std::string& text) const {
        for (const auto& m : m_messages)
            if (m.rfind(text, 0) == 0) return true;
        return false;
    }
    bool SessionUp() {
        return RunUntil([this] { return m_frame->Phase() == 4 && m_frame->DialBox() == nullptr; });
    }

    FrameWindow* m_frame = nullptr;
    std::vector<std::string> m_messages;
};

TEST_F(ModemCallTest, NumericResultsConnectAndTheFarEndHangsUp) {
    ScriptedModem modem(ScriptedModem::Dial::NumericConnect2400);
    Dial(modem);
    ASSERT_TRUE(SessionUp()) << (m_messages.empty() ? "" : m_messages.back());
    // The line has no modem lines: the hang-up shows only as the modem's "NO CARRIER".
    modem.HangUpFromFarEnd();
    EXPECT_TRUE(RunUntil([this] { return Shown("Lost Connection to Host\n  Please Reconnect"); }));
    EXPECT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
    EXPECT_EQ(m_frame->Phase(), 0);
}

TEST_F(ModemCallTest, VerbalConnectWithProtocolAndTheSignOffReachesTheService) {
    ScriptedModem modem(ScriptedModem::Dial::VerbalConnect);
    Dial(modem);
    ASSERT_TRUE(SessionUp()) << (m_messages.empty() ? "" : m_messages.back());
    SendCommand(m_frame, cmd::Logoff);
    EXPECT_TRUE(RunUntil([&modem] { return modem.HostSaid().find("Thank you for using Zelvo Online") != std::string::npos; }))
        << "the host never heard the sign-off";
    EXPECT_TRUE(Shown("Disconnect from Host?"));
}

TEST_F(ModemCallTest, BusyLineGivesUpAtOnce) {
    ScriptedModem modem(ScriptedModem::Dial::Busy);
    Dial(modem);
    EXPECT_TRUE(RunUntil([this] { return Shown("The line is busy"); }));
    EXPECT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr && m_frame->DialBox() == nullptr; }));
    EXPECT_EQ(m_frame->Phase(), 0);
}

} // namespace
