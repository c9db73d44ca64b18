// Whole calls of the real client against the in-process demo host, offscreen: sign-on, dialling,
// CONNECT, the carrier login script, the session start, the welcome splash, and logoff.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "app/frame.h"
#include "app/services.h"
#include "session/dialogs.h"
#include "testing/call_fixture.h"
#include "testing/environment.h"
#include "testing/run_until.h"
#include "testing/stand_in_frame.h"
#include "ui/command.h"
#include "ui/message_box.h"
#include "ui/settings.h"
#include "zlv/profile.h"

using namespace zlvo;

namespace {

[[maybe_unused]] const bool g_environment = test::UseTestEnvironment({"shell_call_tests"});

void Screenshot(QWidget* window, const char* name) { test::Screenshot(window, QString::fromLatin1(name)); }

class CallTest : public test::CallFixture {
protected:
    CallTest() {
        m_password = "pass7"; // a plain value from an older file is still the password
        m_settings = {{"ModemInit", "ATZV1E1&C1&D2"}};
    }
    void SetUp() override {
        CallFixture::SetUp();
        Pump(50); // the sign-on panel shows
    }
    static void Pump(int ms) { test::RunFor(ms); }
    static void Set(const char* key, const char* value) {
        ASSERT_TRUE(zlv::profile::WriteUserString("Zelvo Online", key, value));
    }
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
