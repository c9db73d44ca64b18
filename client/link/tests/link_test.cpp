// The serial link over the demo-service port with a scripted far end: port name and speed, open
// failures, routing by phase, the overrun rule, gated and paced writes, phase 0, hang-up, notifier.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "link.h"
#include "link_notifier.h"
#include "network.h"
#include "zlv/comm.h"
#include "zlv/profile.h"

namespace {

namespace fs = std::filesystem;
using namespace zlvo;

bool Readable(int fd, int timeout_ms) {
    pollfd pfd{fd, POLLIN, 0};
    return ::poll(&pfd, 1, timeout_ms) == 1 && (pfd.revents & POLLIN);
}

std::size_t Waiting(int id) {
    zlv::comm::Status st;
    zlv::comm::GetError(id, &st);
    return st.cbInQue;
}

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("zlv_link_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
        ::setenv("ZELVO_CONFIG", m_dir.c_str(), 1);
        zlv::comm::SetDemoServiceStarter([this](int fd) {
            if (m_far >= 0)
                ::close(m_far);
            m_far = fd;
            return true;
        });
        LinkFrameHooks hooks;
        hooks.postCommand = [this](std::uint16_t c) { m_log.push_back("post " + std::to_string(c)); };
        hooks.showError = [this](const std::string& caption, const std::string& text) {
            m_log.push_back("box " + caption);
            m_boxText = text;
        };
        hooks.busyCursor = [this](bool on) { m_log.push_back(on ? "hourglass" : "arrow"); };
        hooks.captureMouse = [this](bool on) { m_log.push_back(on ? "capture" : "release"); };
        hooks.wait = [this](std::uint32_t ms) {
            ++m_waits[ms];
            if (m_logWaits)
                m_log.push_back("wait " + std::to_string(ms) + " far:" + FarRead());
        };
        SetLinkFrameHooks(std::move(hooks));
        for (int phase = 1; phase <= 5; ++phase)
            SetLinkReceiver(phase, [this, phase](const std::uint8_t* d, int n) {
                m_got[phase] += std::string(reinterpret_cast<const char*>(d), static_cast<std::size_t>(n));
                m_blocks.push_back(phase);
                return 0;
            });
        SetConnectPhase(0);
        SetReceiveWatch(true);
    }
    void TearDown() override {
        CloseLink();
        SetLinkFrameHooks({});
        for (int phase = 1; phase <= 5; ++phase)
            SetLinkReceiver(phase, {});
        zlv::comm::SetDemoServiceStarter({});
        if (m_far >= 0)
            ::close(m_far);
        fs::remove_all(m_dir);
    }

    void Open() {
        m_log.clear();
        ASSERT_TRUE(OpenLink()) << LinkOpenError();
        ASSERT_GE(m_far, 0);
        m_log.clear();
    }
    void FarWrite(const std::string& s) {
        ASSERT_EQ(::write(m_far, s.data(), s.size()), static_cast<ssize_t>(s.size()));
        // Let the bytes land in the port's queue before the link looks.
        for (int i = 0; i < 100 && Waiting(LinkPortId()) < s.size(); ++i)
            ::usleep(1000);
    }
    std::string FarRead() {
        std::string got;
        char buf[512];
        while (m_far >= 0 && Readable(m_far, 0)) {
            ssize_t n = ::read(m_far, buf, sizeof buf);
            if (n <= 0)
                break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }

    fs::path m_dir;
    int m_far = -1;
    std::vector<std::string> m_log;
    std::string m_boxText;
    std::map<std::uint32_t, int> m_waits;
    bool m_logWaits = false;
    std::map<int, std::string> m_got;
    std::vector<int> m_blocks;
};

TEST_F(LinkTest, PortNameAndLineSpeedFromSettings) {
    struct Row {
        const char* comPort;
        const char* name;
    } names[] = {{"0", "COM1"}, {"3", "COM4"}, {nullptr, "COM2"}};
    for (const Row& r : names) {
        zlv::profile::WriteUserString(kSettingsSection, kKeyComPort, r.comPort);
        EXPECT_EQ(LinkPortName(), r.name);
    }
    struct Speed {
        const char* setting;
        std::uint32_t bps;
    } speeds[] = {{"0", 2400}, {"1", 9600}, {"2", 19200}, {"7", 9600}, {nullptr, 9600}};
    for (const Speed& s : speeds) {
        zlv::profile::WriteUserString(kSettingsSection, kKeyBaudRate, s.setting);
        Open();
        zlv::comm::DeviceControl dcb;
        ASSERT_TRUE(zlv::comm::GetState(LinkPortId(), dcb));
        EXPECT_EQ(dcb.nBaudRate, s.bps) << (s.setting ? s.setting : "(missing)");
        EXPECT_EQ(dcb.bByteSize, 8);
        EXPECT_EQ(dcb.bParity, 0);
        EXPECT_EQ(dcb.bStopBits, 0);
        EXPECT_EQ(dcb.fDtrControl, 1);
        EXPECT_EQ(dcb.fRtsControl, 1);
        EXPECT_FALSE(dcb.fOutX || dcb.fInX || dcb.fOutxCtsFlow || dcb.fOutxDsrFlow || dcb.fParity);
        EXPECT_EQ(dcb.chXonChar, 17);
        EXPECT_EQ(dcb.chXoffChar, 19);
    }
}

TEST_F(LinkTest, OpenFailuresLeaveNoPortAndRestoreTheCursor) {
    zlv::profile::WriteUserString(kSettingsSection, kKeyComPort, "3"); // COM4: not mapped
    EXPECT_FALSE(OpenLink());
    EXPECT_EQ(LinkPortId(), 0);
    EXPECT_NE(LinkOpenError().find("COM4"), std::string::npos);
    EXPECT_EQ(m_log, (std::vector<std::string>{"hourglass", "arrow"}));
    EXPECT_EQ(LinkNotifyFd(), -1);

    zlv::profile::WriteUserString(kSettingsSection, kKeyComPort, nullptr);
    zlv::comm::SetDemoServiceStarter({});
    EXPECT_FALSE(OpenLink());
    EXPECT_NE(LinkOpenError().find("demo service"), std::string::npos);
    // Nothing is written or read on a closed link.
    EXPECT_FALSE(WriteLink("x", 1));
    EXPECT_FALSE(WritePaced("x", 1));
    std::uint8_t buf[8];
    EXPECT_EQ(ReadLink(buf, 8), 0);
    EXPECT_TRUE(PumpLink());
}

TEST_F(LinkTest, RoutingByPhase) {
    Open();
    for (int phase = 0; phase <= 6; ++phase) {
        m_got.clear();
        SetConnectPhase(static_cast<std::int16_t>(phase));
        FarWrite("abc");
        PumpLink();
        std::map<int, std::string> expected;
        if (phase >= 1 && phase <= 5)
            expected[phase] = "abc";
        EXPECT_EQ(m_got, expected) << "phase " << phase;
        EXPECT_EQ(Waiting(LinkPortId()), 0u) << "phase " << phase; // read (and dropped) in any phase
    }
}

TEST_F(LinkTest, ReceiverChangingThePhaseRedirectsTheNextBlock) {
    Open();
    // The modem scanner sees CONNECT in the first block and moves on to the script phase; the script
    // completes 5 bytes into the second block and moves on to the session.
    SetLinkReceiver(1, [this](const std::uint8_t*, int n) {
        m_blocks.push_back(100 + n);
        SetConnectPhase(2);
        return 0;
    });
    SetLinkReceiver(2, [this](const std::uint8_t*, int n) {
        m_blocks.push_back(200 + n);
        SetConnectPhase(3);
        return 5;
    });
    SetConnectPhase(1);
    std::string data(128, 'm');
    data += std::string(5, 's') + std::string(123, 'h') + "tail";
    FarWrite(data);
    PumpLink();
    EXPECT_EQ(m_blocks, (std::vector<int>{228, 328, 3, 3}));
    EXPECT_EQ(m_got[3], std::string(123, 'h') + "tail");
}

TEST_F(LinkTest, OverrunRule) {
    zlv::profile::WriteUserString(kSettingsSection, kKeySupportPhone, "1-800-555-0199");
    Open();
    SetConnectPhase(4);
    // The first overrun costs one pass: nothing read, nothing said.
    FarWrite("page");
    zlv::comm::SimulateError(LinkPortId(), zlv::comm::kErrOverrun);
    PumpLink();
    EXPECT_TRUE(m_got.empty());
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(Waiting(LinkPortId()), 4u);
    EXPECT_EQ(LinkOverruns(), 1);
    PumpLink();
    EXPECT_EQ(m_got[4], "page");

    // Other errors cost the pass too but are no overrun.
    FarWrite("more");
    zlv::comm::SimulateError(LinkPortId(), zlv::comm::kErrFrame);
    PumpLink();
    EXPECT_EQ(m_got[4], "page");
    EXPECT_EQ(LinkOverruns(), 1);
    PumpLink();
    EXPECT_EQ(m_got[4], "pagemore");

    // The second one: notification off, the message, the lost-connection command. An overrun that a
    // write found first still counts.
    FarWrite("lost");
    zlv::comm::SimulateError(LinkPortId(), zlv::comm::kErrOverrun);
    EXPECT_TRUE(WriteLink("ack", 3));
    PumpLink();
    EXPECT_EQ(m_log, (std::vector<std::string>{"box Communications Error!", "post 3020"}));
    EXPECT_EQ(m_boxText,
              "Your communcations driver is to slow to keep up with your serial port hardware.  This problem is "
              "most common on PCI bus systems when using 9600 bps or higher data rate.  Please re-connect to "
              "service at 2400 bps or contact customer support at 1-800-555-0199 for further assistance.");
    EXPECT_FALSE(ReceiveWatch());
    EXPECT_FALSE(Readable(LinkNotifyFd(), 50));
    SetConnectPhase(3); // a phase change does not undo it; only a new open does
    EXPECT_FALSE(ReceiveWatch());

    // Reopening resets the count: one more overrun is silent again.
    Open();
    EXPECT_EQ(LinkOverruns(), 0);
    EXPECT_TRUE(ReceiveWatch());
    zlv::comm::SimulateError(LinkPortId(), zlv::comm::kErrOverrun);
    PumpLink();
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(LinkOverruns(), 1);
}

TEST_F(LinkTest, WritesAreGatedButNeverDroppedAndPacedWritesCountTheirWaits) {
    Open();
    // A pending error no longer drops the write.
    zlv::comm::SimulateError(LinkPortId(), zlv::comm::kErrFrame);
    EXPECT_TRUE(WriteLink("ATDT5551234\r", 12));
    EXPECT_EQ(FarRead(), "ATDT5551234\r");

    // A page request of ten characters goes out in one write, without waits; a script string of ten
    // characters leaves one byte per 200 ms pause: ten pauses, two seconds.
    EXPECT_TRUE(WriteLink("0123456789", 10));
    EXPECT_TRUE(m_waits.empty());
    EXPECT_EQ(FarRead(), "0123456789");
    m_logWaits = true;
    EXPECT_TRUE(WritePaced("VTX40\r", 6));
    EXPECT_EQ(m_log, (std::vector<std::string>{"wait 200 far:V", "wait 200 far:T", "wait 200 far:X",
                                               "wait 200 far:4", "wait 200 far:0", "wait 200 far:\r"}));
    m_logWaits = false;
    m_waits.clear();
    EXPECT_TRUE(WritePaced("abcdefghij", 10));
    EXPECT_EQ(m_waits, (std::map<std::uint32_t, int>{{200, 10}}));
    EXPECT_EQ(FarRead(), "abcdefghij");

    // A far end that stops reading: the paced writer gives up after a bounded number of offers.
    std::string block(4096, 'z');
    while (zlv::comm::Write(LinkPortId(), block.data(), block.size(), 0) == static_cast<int>(block.size())) {
    }
    m_waits.clear();
    EXPECT_FALSE(WritePaced("abc", 3));
    EXPECT_EQ(m_waits[200], 0);
    EXPECT_EQ(m_waits[10], 500);

    // A far end that has gone: the write reports failure.
    ::close(m_far);
    m_far = -1;
    PumpLink();
    EXPECT_FALSE(WriteLink("x", 1));
}

TEST_F(LinkTest, BytesWaitingInPhaseZeroStayUnread) {
    Open();
    FarWrite("RING\r\n");
    ASSERT_TRUE(Readable(LinkNotifyFd(), 1000));
    OnLinkNotification();
    EXPECT_TRUE(m_got.empty());
    EXPECT_EQ(Waiting(LinkPortId()), 6u);
    EXPECT_FALSE(ReceiveWatch());
    EXPECT_FALSE(Readable(LinkNotifyFd(), 50)); // no endless notifications
    SetConnectPhase(1);
    EXPECT_TRUE(ReceiveWatch());
    ASSERT_TRUE(Readable(LinkNotifyFd(), 1000));
    OnLinkNotification();
    EXPECT_EQ(m_got[1], "RING\r\n");
    // The client may also switch the watch off itself.
    SetReceiveWatch(false);
    FarWrite("x");
    EXPECT_FALSE(Readable(LinkNotifyFd(), 50));
    SetReceiveWatch(true);
    EXPECT_TRUE(Readable(LinkNotifyFd(), 1000));
}

TEST_F(LinkTest, CarrierChangeWhileDiallingStillPostsLostConnection) {
    Open();
    SetConnectPhase(1);
    FarWrite("NO CARRIER\r\n");
    ::close(m_far);
    m_far = -1;
    ASSERT_TRUE(Readable(LinkNotifyFd(), 1000));
    OnLinkNotification();
    EXPECT_EQ(m_log, (std::vector<std::string>{"post 3020"}));
    EXPECT_EQ(m_got[1], "NO CARRIER\r\n");
    // The dead port does not keep signalling.
    EXPECT_FALSE(Readable(LinkNotifyFd(), 50));
}

TEST_F(LinkTest, HangUpSequence) {
    Open();
    FarWrite("queued");
    m_logWaits = true;
    HangUpModem();
    EXPECT_EQ(m_log, (std::vector<std::string>{"capture", "hourglass", "wait 1000 far:", "wait 1000 far:",
                                               "wait 1000 far:+++", "wait 1000 far:", "wait 1000 far:ath\r",
                                               "arrow", "release"}));
    EXPECT_NE(LinkPortId(), 0); // the port stays open
    EXPECT_EQ(Waiting(LinkPortId()), 0u); // the receive queue was flushed
    // Events are off: a carrier drop now posts nothing.
    m_logWaits = false;
    m_log.clear();
    SetConnectPhase(4);
    ::close(m_far);
    m_far = -1;
    PumpLink();
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(CloseLink());
    EXPECT_EQ(LinkPortId(), 0);
}

TEST_F(LinkTest, NestedNotificationDoesNotStartASecondPass) {
    Open();
    SetConnectPhase(3);
    int depth = 0;
    SetLinkReceiver(3, [&](const std::uint8_t* d, int n) {
        ++depth;
        m_got[3] += std::string(reinterpret_cast<const char*>(d), static_cast<std::size_t>(n));
        OnLinkNotification(); // as a modal box's event loop would
        EXPECT_FALSE(ReceiveWatch());
        --depth;
        EXPECT_EQ(depth, 0);
        return 0;
    });
    FarWrite(std::string(200, 'p'));
    PumpLink();
    EXPECT_EQ(m_got[3], std::string(200, 'p'));
    EXPECT_TRUE(ReceiveWatch());
}

TEST_F(LinkTest, NotifierDrivesThePumpFromTheEventLoop) {
    int argc = 1;
    char arg0[] = "link_tests";
    char* argv[] = {arg0, nullptr};
    QCoreApplication app(argc, argv);
    LinkNotifier notifier;
    Open();
    SetConnectPhase(3);
    FarWrite("\x1b\x39hello");
    QElapsedTimer timer;
    timer.start();
    while (m_got[3].size() < 7 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(m_got[3], "\x1b\x39hello");
    // Closing from inside the event loop's notification is safe, and reopening is followed.
    SetLinkReceiver(3, [](const std::uint8_t*, int) {
        CloseLink();
        return 0;
    });
    FarWrite("bye");
    timer.restart();
    while (LinkPortId() != 0 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(LinkPortId(), 0);
    QCoreApplication::processEvents();
}

// The link, the login-script library and the shipped carrier script together: the far end plays the
// modem and the carrier's prompts; the script's answers leave paced; the page stream starts in the
// block that completes the script.
std::vector<std::string> g_status;
void OnScriptStatus(const char* text) { g_status.push_back(text); }
void OnScriptSend(const char* data, uint16_t length) { WritePaced(data, length); }
void OnScriptConnected(const char*) { SetConnectPhase(3); }

TEST_F(LinkTest, CarrierLoginThroughTheShippedScript) {
    Open();
    INITNETWORKSCRIPT();
    SETNETWORKFUNCTION(NETWORK_CB_STATUS, reinterpret_cast<NetworkProc>(OnScriptStatus));
    SETNETWORKFUNCTION(NETWORK_CB_SEND, reinterpret_cast<NetworkProc>(OnScriptSend));
    SETNETWORKFUNCTION(NETWORK_CB_CONNECTED, reinterpret_cast<NetworkProc>(OnScriptConnected));
    SETNETWORKPASSWORD("secret");
    SETNETWORKID("12345678");
    g_status.clear();
    const std::string script = std::string(ZELVO_SOURCE_DIR) + "/data/zelvonet.srp";
    SetLinkReceiver(1, [&](const std::uint8_t* d, int n) {
        if (std::string(reinterpret_cast<const char*>(d), static_cast<std::size_t>(n)).find("CONNECT") !=
            std::string::npos) {
            STARTSCRIPTFILE(script.c_str());
            SetConnectPhase(2);
        }
        return 0;
    });
    SetLinkReceiver(2, [](const std::uint8_t* d, int n) {
        return static_cast<int>(NETWORKPARSE(reinterpret_cast<const char*>(d), static_cast<std::int16_t>(n)));
    });
    SetConnectPhase(1);
    FarWrite("\r\nCONNECT 9600\r\n");
    PumpLink();
    ASSERT_EQ(ConnectPhase(), 2);

    // The carrier answers each line it receives with its next prompt.
    const char* prompts[] = {"\r\nZELVONET\r\nTERMINAL TYPE: ", "\r\nACCOUNT: ", "\r\nPASSWORD: ", "\r\nHOST NAME: ",
                             "\r\nZELVO CONNECTED\r\n\x1b\x39page"};
    std::vector<std::string> lines;
    std::string typed;
    for (int tick = 0; tick < 40 && ConnectPhase() == 2; ++tick) {
        ONESECONDCLICK();
        typed += FarRead();
        for (std::size_t cr; (cr = typed.find('\r')) != std::string::npos;) {
            lines.push_back(typed.substr(0, cr));
            typed.erase(0, cr + 1);
            if (lines.size() <= std::size(prompts))
                FarWrite(prompts[lines.size() - 1]);
        }
        PumpLink();
    }
    CLOSENETWORKSCRIPT();
    EXPECT_EQ(ConnectPhase(), 3);
    EXPECT_EQ(lines, (std::vector<std::string>{"", "VTX40", "12345678", "secret", "ZELVO"}));
    EXPECT_EQ(m_got[3], "\r\n\x1b\x39page");
    EXPECT_EQ(g_status, (std::vector<std::string>{"Network_answered", "Terminal_accepted", "Account_accepted",
                                                  "Password_accepted", "Connected_to_Zelvo_Online"}));
    // Every script byte left paced: one 200 ms pause per byte sent.
    EXPECT_EQ(m_waits[200], 1 + 6 + 8 + 1 + 6 + 1 + 6);
}

} // namespace
