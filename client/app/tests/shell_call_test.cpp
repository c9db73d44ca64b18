// Whole calls of the real client against the in-process demo host, offscreen: sign-on, dialling,
// CONNECT, the carrier login script, the session start, the welcome splash, and logoff.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <filesystem>

#include "app/frame.h"
#include "app/services.h"
#include "first_run.h"
#include "session/host_prompt.h"
#include "session/signon.h"
#include "testing/call_fixture.h"
#include "testing/environment.h"
#include "testing/run_until.h"
#include "testing/stand_in_frame.h"
#include "ui/command.h"
#include "ui/command_ids.h"
#include "ui/message_box.h"
#include "ui/requests.h"
#include "ui/settings.h"
#include "vidparse.h"
#include "zlv/profile.h"

using namespace zlvo;

namespace {

// Runs the real FrameWindow with its real services through complete calls, working it by button
// and frame commands and judging it by its phase, its windows and the messages recorded on the
// way. Phase 0 is off line, 2 the login script and 4 a session that is up. CallTest takes the
// frame, the records and RunUntil from CallFixture, and each test first changes the stored
// settings it needs, then connects. Nothing moves unless the event loop turns, so results are
// awaited with RunUntil or Pump. The constant exists for its initialiser, which sets up the
// environment before main starts the tests.
[[maybe_unused]] const bool g_environment = test::UseTestEnvironment({"shell_call_tests", true, {}, {}, {}});

void Screenshot(QWidget* window, const char* name) { test::Screenshot(window, QString::fromLatin1(name)); }

class CallTest : public test::CallFixture {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp, so both values are in place
    // when the fixture's SetUp starts.
    CallTest() {
        m_password = "pass777"; // a plain value from an older file is still the password
        m_settings = {{"ModemInit", "ATZV1E1&C1&D2"}};
    }
    void SetUp() override {
        CallFixture::SetUp();
        Pump(50); // the sign-on panel shows
    }
    static void Pump(int ms) { test::RunFor(ms); }
    // ASSERT_TRUE returns from this helper only: a failed write marks the test as failed, but the
    // lines after the call to Set still run.
    static void Set(const char* key, const char* value) {
        ASSERT_TRUE(zlv::profile::WriteUserString("Zelvo Online", key, value));
    }
};

TEST_F(CallTest, LogonToTheWelcomeSplashAndLogoff) {
    ASSERT_NE(m_frame->SignOn(), nullptr);
    Screenshot(m_frame->SignOn(), "signon");
    Screenshot(m_frame, "frame");
    // These two windows are opened only to have their pictures taken; without the variable the
    // test goes straight on to the call.
    if (!qgetenv("ZELVO_SCREENSHOT_DIR").isEmpty()) {
        PreferencesDialog prefs(m_frame, m_frame);
        prefs.show();
        Screenshot(&prefs, "preferences");
        HostPromptDialog prompt(*FindHostPrompt(cmd::PromptScreenName), m_frame);
        prompt.show();
        Screenshot(&prompt, "prompt");
    }
    SendCommand(m_frame->SignOn(), SignOnButton::Connect);
    Pump(20);
    // The first recorded message is added to the failure text, as a refusal to dial shows up there
    // and not in the missing box.
    ASSERT_NE(m_frame->DialBox(), nullptr) << (m_messages.empty() ? "" : m_messages.front());
    Screenshot(m_frame->DialBox(), "dialing");
    EXPECT_TRUE(RunUntil([this] { return m_frame->Splash() != nullptr; }))
        << "phase " << m_frame->Phase() << (m_messages.empty() ? "" : ", " + m_messages.front());
    EXPECT_EQ(m_frame->Phase(), 4);
    EXPECT_NE(m_frame->SysBar(), nullptr);
    EXPECT_EQ(m_frame->DialBox(), nullptr);
    Screenshot(m_frame->Splash(), "splash");

    SendCommand(m_frame, cmd::Logoff);
    Pump(50);
    // The whole list is compared, so a message box at any earlier point of the call fails the test
    // too, not only a wrong question at logoff.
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
    SendCommand(m_frame->SignOn(), SignOnButton::Connect);
    bool sawScript = false;
    std::vector<std::string> statuses;
    EXPECT_TRUE(RunUntil([&] {
        // The script phase is over by the time the splash shows, so it has to be caught while the
        // loop is polling and remembered.
        sawScript = sawScript || m_frame->Phase() == 2;
        if (m_frame->DialBox()) {
            const std::string st = m_frame->DialBox()->StatusText().toStdString();
            // Only changes are kept: statuses polled as A, A, B are listed as A, B. The list
            // serves the failure text alone.
            if (statuses.empty() || statuses.back() != st) statuses.push_back(st);
        }
        return m_frame->Splash() != nullptr;
    })) << "phase " << m_frame->Phase() << " " << ::testing::PrintToString(statuses);
    EXPECT_TRUE(sawScript);
    EXPECT_EQ(m_frame->Phase(), 4);
}

TEST_F(CallTest, SignOnThroughThePasswordPromptBringsTheSessionUp) {
    Set("UserPSW", ""); // nothing stored: the host's password prompt asks for it
    SendCommand(m_frame->SignOn(), SignOnButton::Connect);
    EXPECT_TRUE(RunUntil([this] { return m_frame->Splash() != nullptr; })) << "phase " << m_frame->Phase();
    EXPECT_FALSE(m_prompts.empty());
    EXPECT_EQ(m_frame->Phase(), 4);
    EXPECT_NE(m_frame->SysBar(), nullptr);
    // Up means a dropped line is noticed.
    SendRequest(ReqDisconnect, 0, nullptr);
    // With phase 4 reached by way of the prompt, the drop must still be handled as the loss of a
    // running session, which ends at the sign-on panel.
    EXPECT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; })) << "phase " << m_frame->Phase();
    ASSERT_FALSE(m_messages.empty());
    EXPECT_EQ(m_messages.back(), "Lost Connection to Host\n  Please Reconnect");
}

TEST_F(CallTest, FirstRunMakesTheDemoLocationThroughOneDialogAndConnects) {
    // A new user: no connection setup, an empty settings section, the rules never read.
    delete m_frame;
    // If an assertion below leaves the test before the new frame is made, the pointer is null and
    // does not point at the deleted frame.
    m_frame = nullptr;
    std::filesystem::remove("ZLVO.PRF");
    ASSERT_TRUE(zlv::profile::WriteString(zlv::profile::UserProfilePath(), "Zelvo Online", nullptr, nullptr));
    // Stands in for the user: the name of each dialog is recorded in order, the first-run dialog
    // gets its two fields filled in, and every dialog is answered as accepted. For the rules
    // dialog the cast gives null, so it is only recorded.
    SetModalHook([this](QDialog* d) {
        m_modals.push_back(d->objectName().toStdString());
        if (auto* first = qobject_cast<setup::FirstRunDialog*>(d)) first->SetFields("newbie1", "pass777");
        Screenshot(d, d->objectName().toLatin1().constData());
        return static_cast<int>(QDialog::Accepted);
    });
    m_frame = new FrameWindow(RealServices(), nullptr);
    m_frame->show();
    m_frame->StartNow();
    // Both conditions are needed, as the panel alone would not show that the two dialogs had
    // already had their turn.
    ASSERT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr && m_modals.size() >= 2; }));
    EXPECT_EQ(m_modals, (std::vector<std::string>{"FIRSTTIMEMESSAGE", "FIRSTRUNDLG"}));
    // Read back through the settings, which shows that the dialog's values were stored and not
    // merely displayed.
    EXPECT_EQ(settings::Get("ConfigurationName"), "Demo service");
    EXPECT_EQ(settings::Get("UserID"), "newbie1");
    EXPECT_EQ(m_frame->SignOn()->findChildren<QLineEdit*>().front()->text(), QStringLiteral("Demo service"));
    SendCommand(m_frame->SignOn(), SignOnButton::Connect);
    EXPECT_TRUE(RunUntil([this] { return m_frame->Splash() != nullptr; }))
        << "phase " << m_frame->Phase() << (m_messages.empty() ? "" : ", " + m_messages.front());
    EXPECT_EQ(m_frame->Phase(), 4);
    EXPECT_EQ(m_modals.size(), 2u); // nothing else was asked
}

// Signs on and waits for the welcome splash.
#define ASSERT_SIGNED_ON()                                                                                   \
    do {                                                                                                     \
        SendCommand(m_frame->SignOn(), SignOnButton::Connect);                                               \
        ASSERT_TRUE(RunUntil([this] { return m_frame->Splash() != nullptr; }))                               \
            << "phase " << m_frame->Phase();                                                                 \
    } while (0)

TEST_F(CallTest, LostCarrierOnceTheSessionIsUp) {
    ASSERT_SIGNED_ON();
    // The host ends the call on its own (as after Connect-End): the carrier drops.
    SendRequest(ReqDisconnect, 0, nullptr);
    EXPECT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; })) << "phase " << m_frame->Phase();
    // Exactly one message: the loss is reported once, and no question about disconnecting comes
    // with it.
    EXPECT_EQ(m_messages, (std::vector<std::string>{"Lost Connection to Host\n  Please Reconnect"}));
    EXPECT_EQ(m_frame->Phase(), 0);
    EXPECT_EQ(m_frame->SysBar(), nullptr);
}

TEST_F(CallTest, ClosingTheFrameWhileConnectedAsksFirstThenQuits) {
    ASSERT_SIGNED_ON();
    m_frame->close();
    // The question need not have come when close() returns, so the loop is run until it is
    // recorded.
    EXPECT_TRUE(RunUntil([this] { return !m_messages.empty(); }));
    EXPECT_EQ(m_messages, (std::vector<std::string>{"Disconnect from Host?"}));
    EXPECT_TRUE(RunUntil([this] { return !m_frame->isVisible(); })); // answered OK: hung up and closed
    EXPECT_EQ(m_frame->Phase(), 0);
}

TEST_F(CallTest, ClosingTheFrameWhileConnectedAndCancellingStaysOnLine) {
    ASSERT_SIGNED_ON();
    // Replaces the fixture's hook so that the question is answered with Cancel, while the text is
    // still recorded.
    SetMessageHook([this](const ShownMessage& m) {
        m_messages.push_back(m.text.toStdString());
        return static_cast<int>(kIdCancel);
    });
    m_frame->close();
    EXPECT_TRUE(RunUntil([this] { return !m_messages.empty(); }));
    // Gives a close or hang-up that wrongly goes ahead time to take effect before the state is
    // checked.
    Pump(50);
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(m_frame->Phase(), 4);
    // A later logoff from the menu returns to the sign-on panel rather than closing.
    SetMessageHook([](const ShownMessage&) { return static_cast<int>(kIdOk); });
    // The cancelled close must leave no wish to quit behind, or this logoff would hang up and then
    // close the frame.
    SendCommand(m_frame, cmd::Logoff);
    EXPECT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
    EXPECT_TRUE(m_frame->isVisible());
}

TEST_F(CallTest, HangUpKeepsTheEventLoopTurning) {
    ASSERT_SIGNED_ON();
    // The real waits, shortened: a timer must keep counting through the hang-up's pauses, and the
    // message bar says what is going on.
    std::vector<std::string> barTexts;
    // Each pause is kept but cut to a fiftieth, so 1000 ms becomes 20 ms, and the bar's text is
    // noted as the pause begins.
    SetServiceWaitForTesting([this, &barTexts](std::uint32_t delay_ms) {
        barTexts.push_back(m_frame->statusBar()->currentMessage().toStdString());
        WaitTurningTheLoop(delay_ms / 50);
    });
    int ticks = 0;
    QTimer counter;
    QObject::connect(&counter, &QTimer::timeout, [&ticks] { ++ticks; });
    counter.start(1);
    SendCommand(m_frame, cmd::Logoff);
    // Copied as soon as the command returns, before any other loop runs, so the count holds only
    // ticks that came during the hang-up.
    const int ticksDuringHangUp = ticks;
    // The previous function refers to the local barTexts and must be replaced before the test
    // returns.
    SetServiceWaitForTesting([](std::uint32_t) {});
    EXPECT_GT(ticksDuringHangUp, 0);
    ASSERT_FALSE(barTexts.empty());
    EXPECT_EQ(barTexts.front(), "Hanging up...");
    EXPECT_EQ(m_frame->Phase(), 0);
    EXPECT_TRUE(m_frame->statusBar()->currentMessage().isEmpty());
}

TEST_F(CallTest, RefusedTcpPortNamesItsCauseOnceAndNoWatchdogFollows) {
    // A TCP endpoint nobody listens on: port 1 of this machine.
    ASSERT_TRUE(zlv::profile::WriteUserString("Zelvo Online Ports", "COM3", "tcp:127.0.0.1:1"));
    // The stored port number counts from 0, so 2 selects COM3, the name given the endpoint above.
    Set("ComPort", "2");
    SendCommand(m_frame->SignOn(), SignOnButton::Connect);
    EXPECT_TRUE(RunUntil([this] { return !m_messages.empty() && m_frame->SignOn() != nullptr; }));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages.front().find("Can't Open Com Port."), std::string::npos);
    EXPECT_NE(m_messages.front().find("COM3 (tcp:127.0.0.1:1): "), std::string::npos) << m_messages.front();
    EXPECT_NE(m_messages.front().find("refused"), std::string::npos) << m_messages.front();
    // Sixty ticks pass the limit by five, so a watchdog still armed after the failed open would
    // add a second message.
    for (int second = 0; second < 60; ++second) m_frame->TimerTick(); // past the dial watchdog's 55 s
    Pump(50);
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_frame->Phase(), 0);
    // The null value takes the mapping out again, so later tests in this program do not dial the
    // dead endpoint.
    ASSERT_TRUE(zlv::profile::WriteUserString("Zelvo Online Ports", "COM3", nullptr));
}

TEST_F(CallTest, DialTimeout) {
    Set("PhoneNumber", "(999)555-0000"); // not an access number: the modem never connects
    Set("ModemInit", "ATQ1");             // and, quiet, does not say so
    SendCommand(m_frame->SignOn(), SignOnButton::Connect);
    Pump(100);
    ASSERT_NE(m_frame->DialBox(), nullptr);
    // The ticks are made by hand, so the test does not have to wait 55 real seconds.
    for (int second = 0; second < 55; ++second) m_frame->TimerTick(); // the watchdog's 55 seconds
    EXPECT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
    EXPECT_EQ(m_messages.front(), "Cannot Connect to Network. \nPlease Check Number or Try Again Later.");
    EXPECT_EQ(m_frame->Phase(), 0);
    EXPECT_EQ(m_frame->DialBox(), nullptr);
}

TEST_F(CallTest, CancelWhileDialling) {
    Set("PhoneNumber", "(999)555-0000"); // not an access number: the modem never connects
    Set("ModemInit", "ATQ1");             // and, quiet, does not say so
    SendCommand(m_frame->SignOn(), SignOnButton::Connect);
    Pump(100);
    ASSERT_NE(m_frame->DialBox(), nullptr);
    // The box's own button command is used, so the cancel takes the path from the dialing box to
    // the frame.
    SendCommand(m_frame->DialBox(), cmd::PaneClose);
    EXPECT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
    EXPECT_EQ(m_frame->Phase(), 0);
    EXPECT_EQ(m_frame->DialBox(), nullptr);
}

} // namespace
