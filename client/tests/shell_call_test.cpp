// Whole calls of the real client against the in-process demo host, offscreen: sign-on, dialling,
// CONNECT, the carrier login script, the session start, the welcome splash, and logoff.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <filesystem>
#include <unistd.h>

#include "app/frame.h"
#include "app/services.h"
#include "app/startup.h"
#include "session/dialogs.h"
#include "ui/message_box.h"
#include "ui/settings.h"
#include "ui/command.h"
#include "zlv/profile.h"
#include "zlvhost/host.h"

using namespace zlvo;

namespace {

std::filesystem::path g_root;

class CallEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        char name[] = "/tmp/zlvo-call-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        g_root = name;
        setenv("ZELVO_HOME", (g_root / "home").c_str(), 1);
        setenv("ZELVO_CONFIG", (g_root / "config").c_str(), 1);
        setenv("ZELVO_NO_SOUND", "1", 1);
        std::filesystem::create_directories(g_root / "config");
        static int argc = 1;
        static char arg0[] = "shell_call_tests";
        static char* argv[] = {arg0, nullptr};
        m_app = new QApplication(argc, argv);
        QString error;
        ASSERT_TRUE(EnterWorkingDirectory(InstalledDataDir(), &error)) << error.toStdString();
        ASSERT_TRUE(StartShell());
        zlvhost::HostOptions options;
        options.dataDir = (g_root / "demohost").string();
        options.passwordIterations = 1000;
        options.startDelay_ms = 50;
        zlvhost::SetDemoHostOptions(options);
        SetServiceWaitForTesting([](std::uint32_t) {});
    }
    void TearDown() override {
        StopShell();
        delete m_app;
        std::filesystem::current_path("/");
        std::filesystem::remove_all(g_root);
    }

private:
    QApplication* m_app = nullptr;
};
[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CallEnvironment);

// Saves a picture of a window when ZELVO_SCREENSHOT_DIR is set.
void Screenshot(QWidget* window, const char* name) {
    const QByteArray dir = qgetenv("ZELVO_SCREENSHOT_DIR");
    if (dir.isEmpty() || !window) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    window->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

class CallTest : public ::testing::Test {
protected:
    void SetUp() override {
        Set("UserID", "viewer7");
        Set("UserPSW", "pass7"); // a plain value from an older file is still the password
        Set("PhoneNumber", "(212)555-0100");
        Set("NetworkScript", "0");
        Set("FirstTimeMessage", "0");
        Set("ModemInit", "ATZV1E1&C1&D2");
        SetMessageHook([this](const ShownMessage& m) {
            m_messages.push_back(m.text.toStdString());
            return static_cast<int>(kIdOk);
        });
        SetModalHook([this](QDialog* d) {
            m_modals.push_back(d->objectName().toStdString());
            return static_cast<int>(QDialog::Accepted);
        });
        m_frame = new FrameWindow(RealServices(), nullptr);
        m_frame->resize(800, 600);
        m_frame->show();
        m_frame->TimerTick();
        m_frame->TimerTick();
        Pump(50);
    }
    void TearDown() override {
        if (m_frame->Phase() != 0) SendCommand(m_frame, 2301);
        Pump(50);
        delete m_frame;
        Pump(50);
        SetMessageHook({});
        SetModalHook({});
    }
    static void Set(const char* key, const char* value) {
        ASSERT_TRUE(zlv::profile::WriteUserString("Zelvo Online", key, value));
    }
    static void Pump(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Runs the event loop until `done` holds (answering host prompts on the way); false after 30 s.
    bool RunUntil(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (auto* prompt = dynamic_cast<HostPromptDialog*>(m_frame->HostPrompt())) {
                m_prompts.push_back(prompt->objectName().toStdString());
                if (prompt->Field()) prompt->Field()->setText(QStringLiteral("pass7"));
                SendCommand(prompt, prompt->Form().okButton);
            }
            if (done()) return true;
        }
        return false;
    }
    FrameWindow* m_frame = nullptr;
    std::vector<std::string> m_messages, m_modals, m_prompts;
};

TEST_F(CallTest, LogonToTheWelcomeSplashAndLogoff) {
    ASSERT_NE(m_frame->SignOn(), nullptr);
    Screenshot(m_frame->SignOn(), "signon");
    Screenshot(m_frame, "frame");
    if (!qgetenv("ZELVO_SCREENSHOT_DIR").isEmpty()) {
        PreferencesDialog prefs(m_frame, m_frame);
        prefs.show();
        Screenshot(&prefs, "preferences");
        HostPromptDialog prompt(*FindHostPrompt(3107), m_frame);
        prompt.show();
        Screenshot(&prompt, "prompt");
    }
    SendCommand(m_frame->SignOn(), 4006);
    Pump(20);
    ASSERT_NE(m_frame->DialBox(), nullptr) << (m_messages.empty() ? "" : m_messages.front());
    Screenshot(m_frame->DialBox(), "dialing");
    EXPECT_TRUE(RunUntil([this] { return m_frame->Splash() != nullptr; }))
        << "phase " << m_frame->Phase() << (m_messages.empty() ? "" : ", " + m_messages.front());
    EXPECT_EQ(m_frame->Phase(), 4);
    EXPECT_NE(m_frame->SysBar(), nullptr);
    EXPECT_EQ(m_frame->DialBox(), nullptr);
    Screenshot(m_frame->Splash(), "splash");

    SendCommand(m_frame, 1004);
    Pump(50);
    EXPECT_EQ(m_messages, (std::vector<std::string>{"Disconnect from Host?"}));
    EXPECT_EQ(m_frame->Phase(), 0);
    EXPECT_NE(m_frame->SignOn(), nullptr);
    EXPECT_EQ(m_frame->SysBar(), nullptr);
}

TEST_F(CallTest, LogonThroughTheCarrierLoginScript) {
    Set("NetworkScript", "1");
    Set("ScriptName", "zelvonet");
    Set("PhoneNumber", "(212)555-0150"); // network 1 of the phone book: the carrier login
    Set("NetworkID", "5550001");
    Set("NetworkPSW", "zelvo1");
    SendCommand(m_frame->SignOn(), 4006);
    bool sawScript = false;
    std::vector<std::string> statuses;
    EXPECT_TRUE(RunUntil([&] {
        sawScript = sawScript || m_frame->Phase() == 2;
        if (m_frame->DialBox()) {
            const std::string st = m_frame->DialBox()->StatusText().toStdString();
            if (statuses.empty() || statuses.back() != st) statuses.push_back(st);
        }
        return m_frame->Splash() != nullptr;
    })) << "phase " << m_frame->Phase() << " " << ::testing::PrintToString(statuses);
    EXPECT_TRUE(sawScript);
    EXPECT_EQ(m_frame->Phase(), 4);
}

TEST_F(CallTest, SignOnThroughThePasswordPromptBringsTheSessionUp) {
    Set("UserPSW", ""); // nothing stored: the host's password prompt asks for it
    SendCommand(m_frame->SignOn(), 4006);
    EXPECT_TRUE(RunUntil([this] { return m_frame->Splash() != nullptr; })) << "phase " << m_frame->Phase();
    EXPECT_FALSE(m_prompts.empty());
    EXPECT_EQ(m_frame->Phase(), 4);
    EXPECT_NE(m_frame->SysBar(), nullptr);
    // Up means a dropped line is noticed.
    SendRequest(1013, 0, nullptr);
    EXPECT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; })) << "phase " << m_frame->Phase();
    ASSERT_FALSE(m_messages.empty());
    EXPECT_EQ(m_messages.back(), "Lost Connection to Host\n  Please Reconnect");
}

// Signs on and waits for the welcome splash.
#define ASSERT_SIGNED_ON()                                                                  \
    do {                                                                                    \
        SendCommand(m_frame->SignOn(), 4006);                                               \
        ASSERT_TRUE(RunUntil([this] { return m_frame->Splash() != nullptr; }))              \
            << "phase " << m_frame->Phase();                                                \
    } while (0)

TEST_F(CallTest, LostCarrierOnceTheSessionIsUp) {
    ASSERT_SIGNED_ON();
    // The host ends the call on its own (as after Connect-End): the carrier drops.
    SendRequest(1013, 0, nullptr);
    EXPECT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; })) << "phase " << m_frame->Phase();
    EXPECT_EQ(m_messages, (std::vector<std::string>{"Lost Connection to Host\n  Please Reconnect"}));
    EXPECT_EQ(m_frame->Phase(), 0);
    EXPECT_EQ(m_frame->SysBar(), nullptr);
}

TEST_F(CallTest, ClosingTheFrameWhileConnectedAsksFirst) {
    ASSERT_SIGNED_ON();
    m_frame->close();
    EXPECT_TRUE(RunUntil([this] { return !m_messages.empty(); }));
    EXPECT_EQ(m_messages, (std::vector<std::string>{"Disconnect from Host?"}));
    EXPECT_TRUE(m_frame->isVisible());
    Pump(50);
    EXPECT_EQ(m_frame->Phase(), 0); // answered OK: logged off, still open
    EXPECT_NE(m_frame->SignOn(), nullptr);
}

TEST_F(CallTest, DialTimeout) {
    Set("PhoneNumber", "(999)555-0000"); // not an access number: the modem never connects
    Set("ModemInit", "ATQ1");             // and, quiet, does not say so
    SendCommand(m_frame->SignOn(), 4006);
    Pump(100);
    ASSERT_NE(m_frame->DialBox(), nullptr);
    for (int second = 0; second < 55; ++second) m_frame->TimerTick(); // the watchdog's 55 seconds
    EXPECT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
    EXPECT_EQ(m_messages.front(), "Cannot Connect to Network. \nPlease Check Number or Try Again Later.");
    EXPECT_EQ(m_frame->Phase(), 0);
    EXPECT_EQ(m_frame->DialBox(), nullptr);
}

TEST_F(CallTest, CancelWhileDialling) {
    Set("PhoneNumber", "(999)555-0000"); // not an access number: the modem never connects
    Set("ModemInit", "ATQ1");             // and, quiet, does not say so
    SendCommand(m_frame->SignOn(), 4006);
    Pump(100);
    ASSERT_NE(m_frame->DialBox(), nullptr);
    SendCommand(m_frame->DialBox(), 2125);
    EXPECT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
    EXPECT_EQ(m_frame->Phase(), 0);
    EXPECT_EQ(m_frame->DialBox(), nullptr);
}

} // namespace
