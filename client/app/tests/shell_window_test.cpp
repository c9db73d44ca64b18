// Tests of the frame window's state machine and of the shell's windows, offscreen, against
// scripted connection services.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <set>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <deque>
#include <filesystem>
#include <map>

#include "app/frame.h"
#include "fake_services.h"
#include "routing/callbacks.h"
#include "session/companion_programs.h"
#include "session/dialing_box.h"
#include "session/dialogs.h"
#include "session/host_prompt.h"
#include "session/signon.h"
#include "session/splash.h"
#include "session/sysmessage.h"
#include "testing/environment.h"
#include "ui/colours.h"
#include "ui/command.h"
#include "ui/command_ids.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/settings.h"
#include "ui/sound.h"
#include "ui/window_registry.h"
#include "vidparse.h"
#include "zlv/atomic_file.h"
#include "zlv/global_memory.h"

using namespace zlvo;
using zlvo::test::FakeServices;

namespace {

// Tests FrameWindow and the shell's dialogs with FakeServices in place of a line, so a call moves
// on through modem bytes fed by the test, routing calls made in the parser's stead, commands and
// timer ticks. ShellTest keeps settings in a map and answers message boxes and modal dialogs
// through hooks; DialUp takes a frame to phase 1, and SessionUp goes on to phase 4. Phase 0 is off
// line, 2 the login script and 3 the wait for the host. Posted commands and deferred deletions
// need Pump before their effects are checked. Hooks, frame commands and the settings backend are
// shared by the whole program, so they are taken out again after use.
[[maybe_unused]] const bool g_environment = test::UseTestEnvironment({"shell_window_tests", false, {}, {}, {}});

// processEvents called outside a running loop leaves deferred deletions waiting, so they are sent
// explicitly. Several rounds are made because a handled event can post another, such as a command
// that closes a window which is then deleted.
void Pump() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Runs the event loop until the first Logon's dialogs (rules, first run) have had their turn.
void PumpFirstLogon(const FrameWindow* frame) {
    // After 10 s the wait ends, so a first Logon that never finishes shows up in the checks that
    // follow instead of hanging the run.
    QElapsedTimer t;
    t.start();
    while (frame->FirstLogonPending() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Clears away what the last dialog left behind, such as its deferred deletion.
    Pump();
}

// Common ground for the tests: a temporary working directory, settings in memory, and a record of
// each message, caption and modal dialog. A test prepares m_settings, m_services.dial, m_answers
// or m_onModal before the step that reads them, and makes its frame with MakeFrame, FrameAtSignOn
// or DialUp.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/zlvo-shellwin-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_dir = name;
        m_old = std::filesystem::current_path();
        // The tests read and write files by bare names such as therules.txt, so each test gets a
        // current directory of its own.
        std::filesystem::current_path(m_dir);
        m_settings.clear();
        settings::Backend backend;
        backend.get = [this](const char* key, const std::string& def) {
            // Keys are lowered on reading and writing, which makes them case-blind for the client;
            // tests that use m_settings directly must therefore spell keys in lower case.
            auto it = m_settings.find(Lower(key));
            return it == m_settings.end() ? def : it->second;
        };
        backend.set = [this](const char* key, const std::string& value) {
            m_settings[Lower(key)] = value;
            return true;
        };
        backend.getPassword = backend.get;
        // The prefix shows which way a value came: storing abc123 as the password leaves
        // "protected:abc123" in m_settings and the plain text in m_passwords, while an ordinary
        // write has no prefix. Reading a password returns the m_settings entry as it stands,
        // prefix included.
        backend.setPassword = [this](const char* key, const std::string& value) {
            m_settings[Lower(key)] = "protected:" + value;
            m_passwords[Lower(key)] = value;
            return true;
        };
        settings::SetBackend(backend);
        // Answers are taken from m_answers in order, one for each message; once the queue is
        // empty, Yes or OK is given according to the buttons. A test that wants a refusal queues
        // it before the step that asks.
        SetMessageHook([this](const ShownMessage& m) {
            m_messages.push_back(m.text.toStdString());
            m_captions.push_back(m.caption.toStdString());
            if (m_answers.empty()) return static_cast<int>(m.buttons == MsgButtons::YesNo ? kIdYes : kIdOk);
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
        // The name is recorded before m_onModal runs, so m_modals is complete even when a test
        // supplies its own answer.
        SetModalHook([this](QDialog* dialog) {
            m_modals.push_back(dialog->objectName().toStdString());
            if (m_onModal) return m_onModal(dialog);
            return static_cast<int>(QDialog::Accepted);
        });
    }
    void TearDown() override {
        // The frame goes first, while the hooks, the backend and m_services it may still use are
        // in place. Deleting null is harmless for tests that made no frame.
        delete m_frame;
        Pump();
        SetMessageHook({});
        SetModalHook({});
        // The backend's functions hold a pointer to this test object, so they must not outlive it.
        settings::SetBackend({});
        // The directory is left before it is removed, and the path returns to where the next test
        // expects to start.
        std::filesystem::current_path(m_old);
        std::filesystem::remove_all(m_dir);
    }
    static std::string Lower(const char* key) {
        std::string s(key);
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    // Leaves the frame before its first tick: no logo, no sign-on panel and no dialogs yet.
    // m_services is passed in as it stands, so what the test has set there applies from the start.
    FrameWindow* MakeFrame() {
        m_frame = new FrameWindow(m_services, nullptr);
        m_frame->resize(800, 600);
        m_frame->show();
        return m_frame;
    }
    // Frame made, logo shown and the sign-on panel up.
    FrameWindow* FrameAtSignOn() {
        MakeFrame();
        // Start-up is paced by the timer: the first tick brings the logo and the second starts the
        // Logon, whose panel and dialogs then come through the event loop.
        m_frame->TimerTick();
        m_frame->TimerTick();
        Pump();
        PumpFirstLogon(m_frame);
        return m_frame;
    }
    // Dials with a screen name set; the dialing box is up.
    void DialUp() {
        // A screen name and a number are the least a dial needs. These lines overwrite whatever a
        // test had put under the same keys.
        m_settings["userid"] = "viewer1";
        m_settings["userpsw"] = "pass1";
        m_services.dial.phoneNumber = "5551234";
        FrameAtSignOn();
        // Drops the entries from start-up, so the log a test takes next begins with the dial
        // itself.
        m_services.Take();
        SendCommand(m_frame, cmd::Dial);
        Pump();
    }
    std::map<std::string, std::string> m_settings, m_passwords;
    std::vector<std::string> m_messages, m_captions, m_modals;
    // Answers to coming message boxes, first in, first out.
    std::deque<int> m_answers;
    // When set, decides the result of each modal dialog and may work its controls first; when
    // empty, dialogs are accepted.
    std::function<int(QDialog*)> m_onModal;
    FakeServices m_services;
    FrameWindow* m_frame = nullptr;
    std::filesystem::path m_dir, m_old;
};

// --- Start-up and sign-on ------------------------------------------------------------------------

TEST_F(ShellTest, LogoThenSignOnWithRulesOnlyTheFirstTime) {
    // Written before the frame exists, as the text is read when the first Logon shows the rules.
    ASSERT_TRUE(zlv::WriteFileAtomic("therules.txt", "Be nice.\r\n"));
    QString rules;
    m_onModal = [&rules](QDialog* d) {
        if (auto* r = dynamic_cast<RulesDialog*>(d)) rules = r->RulesText();
        return static_cast<int>(QDialog::Accepted);
    };
    MakeFrame();
    // The count goes from -1 to 3 on the first tick and to 4 on the second; in between there is no
    // sign-on panel, so the logo has a stretch to itself.
    EXPECT_EQ(m_frame->TimerCount(), -1);
    m_frame->TimerTick();
    EXPECT_EQ(m_frame->TimerCount(), 3);
    EXPECT_EQ(m_frame->SignOn(), nullptr);
    m_frame->TimerTick();
    EXPECT_EQ(m_frame->TimerCount(), 4);
    Pump();
    PumpFirstLogon(m_frame);
    ASSERT_NE(m_frame->SignOn(), nullptr);
    EXPECT_TRUE(m_frame->SignOn()->isVisible());
    EXPECT_EQ(m_modals, (std::vector<std::string>{"FIRSTTIMEMESSAGE"}));
    // Trimmed because the file's line end may still be part of the text.
    EXPECT_EQ(rules.trimmed(), QStringLiteral("Be nice."));
    SendCommand(m_frame, cmd::Logon);
    Pump();
    EXPECT_EQ(m_modals.size(), 1u); // the rules only once per run
}

TEST_F(ShellTest, RulesCanBeSwitchedOff) {
    m_onModal = [](QDialog* d) {
        auto* rules = dynamic_cast<RulesDialog*>(d);
        // Any dialog other than the rules is answered with 0, which is QDialog::Rejected.
        if (!rules) return 0;
        // EXPECT_ is used because ASSERT_ returns without a value, which a function returning int
        // does not allow.
        EXPECT_FALSE(rules->RulesText().isEmpty()); // a text even without therules.txt
        rules->DisableBox()->setChecked(true);
        // Command 1 is sent to the dialog itself, so its own OK handling stores the ticked box;
        // the value returned below only tells the caller the result.
        SendCommand(rules, 1);
        return static_cast<int>(QDialog::Accepted);
    };
    FrameAtSignOn();
    EXPECT_EQ(m_settings["firsttimemessage"], "0");
}

TEST_F(ShellTest, SignOnWithoutSetup) {
    // Switches off the rules dialog, so that m_modals can be expected to stay empty.
    m_settings["firsttimemessage"] = "0";
    FrameAtSignOn();
    SignOnDialog* signOn = m_frame->SignOn();
    ASSERT_NE(signOn, nullptr);
    SendCommand(signOn, SignOnButton::Connect);
    SendCommand(signOn, SignOnButton::Preferences);
    // Each button has its own refusal, and both come at once: no Pump is needed between pressing
    // and checking.
    EXPECT_EQ(m_messages, (std::vector<std::string>{kNoSetupConnect, kNoSetupPreferences}));
    EXPECT_TRUE(m_modals.empty());
    EXPECT_EQ(m_frame->DialBox(), nullptr);
    // Communications Setup still works, and it returns to the sign-on panel.
    SendCommand(signOn, SignOnButton::Communications);
    Pump();
    EXPECT_TRUE(m_services.Logged("SetupDirectory"));
    ASSERT_NE(m_frame->SignOn(), nullptr);
    EXPECT_FALSE(m_services.Logged("OpenLink"));
}

TEST_F(ShellTest, SignOnButtonsPostTheirCommands) {
    std::vector<int> seen;
    // Handlers that only note their command take the place of the real windows.
    for (int id : {cmd::BetaSurvey, cmd::MailManager})
        RegisterFrameCommand(id, [&seen, id](const CmdArg&) {
            seen.push_back(id);
            return 0;
        });
    m_settings["firsttimemessage"] = "0";
    FrameAtSignOn();
    for (int button : {SignOnButton::BetaSurvey, SignOnButton::MailManager})
        SendCommand(m_frame->SignOn(), button);
    // The panel posts its commands to the frame, so the handlers have not run until the loop has
    // turned.
    Pump();
    EXPECT_EQ(seen, (std::vector<int>{cmd::BetaSurvey, cmd::MailManager}));
    // An empty handler takes the registration out; the old ones refer to the local vector and must
    // not stay behind.
    for (int id : {cmd::BetaSurvey, cmd::MailManager})
        RegisterFrameCommand(id, {});
    // Help opens the help window.
    SendCommand(m_frame->SignOn(), SignOnButton::Help);
    Pump();
    QWidget* help = nullptr;
    // The help window is not reached through the frame, so it is looked for by object name among
    // the top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("zlvo.hlp") && w->isVisible()) help = w;
    ASSERT_NE(help, nullptr);
    // Closed here so that it does not stay open for the tests that follow.
    help->close();
}

TEST_F(ShellTest, SignOnShowsLocationAndScreenName) {
    m_settings["firsttimemessage"] = "0";
    m_settings["configurationname"] = "Home";
    m_settings["userid"] = "viewer1";
    FrameAtSignOn();
    // The panel's two fields are found by control id: the first holds the location and the second
    // the screen name.
    EXPECT_EQ(FindControlAs<QLineEdit>(m_frame->SignOn(), ctl::Input)->text(), QStringLiteral("Home"));
    EXPECT_EQ(FindControlAs<QLineEdit>(m_frame->SignOn(), ctl::Input2)->text(), QStringLiteral("viewer1"));
    // (80, 80) of the document area, wherever the frame stands on the screen.
    EXPECT_EQ(m_frame->SignOn()->pos(), m_frame->Documents()->mapToGlobal(QPoint(80, 80)));
    EXPECT_EQ(m_frame->SignOn()->size(), QSize(482, 356));
}

// --- A whole call --------------------------------------------------------------------------------

TEST_F(ShellTest, WholeCallToTheWelcomeSplash) {
    m_settings["networkid"] = "123";
    m_settings["networkpsw"] = "acct";
    // The account goes into the scripted dial settings as well, since the fake returns those as
    // they are and does not read them from m_settings.
    m_services.dial.networkId = "123";
    m_services.dial.networkPassword = "acct";
    DialUp();
    EXPECT_EQ(m_frame->SignOn(), nullptr);
    EXPECT_EQ(m_services.Phase(), 1);
    ASSERT_NE(m_frame->DialBox(), nullptr);
    EXPECT_EQ(m_frame->DialBox()->BigText(), QStringLiteral("Dialing..."));
    // The status line repeats the dial command as sent, closing carriage return included.
    EXPECT_EQ(m_frame->DialBox()->StatusText(), QStringLiteral("ATDT5551234\r"));
    // The order matters to a modem: the port is opened, the initialisation goes out with its
    // return as a second write, and a pause follows so that the modem can finish before the dial
    // command.
    EXPECT_EQ(m_services.Take(), (std::vector<std::string>{"Account 123 acct", "OpenLink", "Write ATZV1E1&C1&D2",
                                                           "Write \r", "Wait", "Write ATDT5551234\r"}));
    EXPECT_TRUE(m_frame->MenuAction(MenuKind::Main, cmd::Logoff)->isEnabled());
    EXPECT_FALSE(m_frame->MenuAction(MenuKind::Main, cmd::Logon)->isEnabled());

    // OK answers the initialisation string: it is shown, but the call stays in phase 1 until a
    // CONNECT comes.
    m_services.ModemSays("OK\r\n");
    EXPECT_EQ(m_frame->DialBox()->StatusText(), QStringLiteral("OK"));
    EXPECT_EQ(m_services.Phase(), 1);
    m_services.ModemSays("CONNECT 9600\r\n");
    // Without a network script the call skips phase 2, and the parser is started at once.
    EXPECT_EQ(m_services.Phase(), 3);
    EXPECT_EQ(m_frame->DialBox()->BigText(), QStringLiteral("Waiting..."));
    // The parser must be initialised before the first request. Screen name, password and network
    // account, joined by a bar, follow in this order, and request 1000 closes the group.
    EXPECT_EQ(m_services.Take(),
              (std::vector<std::string>{"InitParser", "Send 1042 0 ", "Send 1011 0 viewer1", "Send 1012 0 pass1",
                                        "Send 1074 0 123|acct", "Send 1000 0 0"}));

    // The parser reports the session up, then hands over the frames block at the first home page.
    routing::SETSTATUS(StatusSessionUp);
    EXPECT_EQ(m_services.Phase(), 4);
    ASSERT_NE(m_frame->SysBar(), nullptr);
    EXPECT_TRUE(m_services.Logged("CloseScript"));
    EXPECT_EQ(m_frame->DialBox()->BigText(), QStringLiteral("Loading..."));
    // Counted before the allocation, so an equal count afterwards means that the block has been
    // freed.
    const std::size_t blocksBefore = zlv::GlobalLiveBlocks();
    // The frame takes over this block when it is passed to SHOWMENUPAGE, so the test must not free
    // it.
    const zlv::GlobalHandle frames = zlv::GlobalAlloc(12960);
    std::uint32_t seenHandle = 0;
    // Stands in for the cover page and only notes the handle it receives, which must be the very
    // block passed in and not a copy.
    RegisterFrameCommand(cmd::Welcome, [&seenHandle](const CmdArg& arg) {
        seenHandle = static_cast<std::uint32_t>(arg.value);
        return 0;
    });
    routing::SHOWMENUPAGE(MenuFrames, frames);
    Pump();
    RegisterFrameCommand(cmd::Welcome, {});
    EXPECT_EQ(seenHandle, frames);
    EXPECT_EQ(zlv::GlobalLiveBlocks(), blocksBefore); // the frame freed the block after the cover page
    ASSERT_NE(m_frame->Splash(), nullptr);
    EXPECT_EQ(m_frame->DialBox(), nullptr);
    EXPECT_EQ(LastSoundRequested(), QStringLiteral("welcome.wav"));
    // Each second: the parser's tick.
    m_services.logTicks = true;
    m_frame->TimerTick();
    EXPECT_TRUE(m_services.Logged("Send 1039 0 (null)"));
}

TEST_F(ShellTest, CallWithLoginScript) {
    m_settings["scriptname"] = "ZelvoNet";
    // This flag sends the call through phase 2 after CONNECT.
    m_services.dial.networkScript = 1;
    DialUp();
    m_services.Take();
    m_services.ModemSays("CONNECT 9600\r");
    EXPECT_EQ(m_services.Phase(), 2);
    // The script file is the stored name with .srp added. InitParser is absent: the parser has to
    // wait until the script has made the connection.
    EXPECT_EQ(m_services.Take(), (std::vector<std::string>{"StartScript ZelvoNet.srp"}));
    m_frame->TimerTick();
    // In this phase the timer drives the script, one step for each tick.
    EXPECT_EQ(m_services.Take(), (std::vector<std::string>{"ScriptTick"}));
    // A carrier change during the script does not end the call.
    SendCommand(m_frame, cmd::LostConnection);
    // The same command that ends a running session must leave the phase alone here.
    EXPECT_EQ(m_services.Phase(), 2);
    routing::SHOWSTATUSMESSAGE("Logging in to ZelvoNet");
    EXPECT_EQ(m_frame->DialBox()->StatusText(), QStringLiteral("Logging in to ZelvoNet"));
    // Reports that the script has got through; its text is not shown, and the call moves to phase
    // 3 as after a plain CONNECT.
    routing::MADECONNECTION("ignored");
    EXPECT_EQ(m_services.Phase(), 3);
    EXPECT_EQ(m_services.Take().front(), "InitParser");
    // After a script the box reads Loading..., where a direct connection shows Waiting... at this
    // point.
    EXPECT_EQ(m_frame->DialBox()->BigText(), QStringLiteral("Loading..."));
}

TEST_F(ShellTest, NoScriptFlagNeverOpensTheScript) {
    DialUp();
    m_services.ModemSays("CONNECT\r");
    // rfind with position 0 matches only at the start, so this rejects every entry that begins
    // with StartScript, whatever file name follows.
    for (const std::string& entry : m_services.Take()) EXPECT_EQ(entry.rfind("StartScript", 0), std::string::npos);
}

TEST_F(ShellTest, CancelWhileDialling) {
    DialUp();
    m_services.Take();
    // A QPointer turns null when its object is deleted, so the check below accepts a box that is
    // gone as well as one that is only hidden.
    QPointer<DialingBox> box = m_frame->DialBox();
    FindControlAs<QPushButton>(box, cmd::PaneClose)->click();
    Pump();
    EXPECT_TRUE(box.isNull() || !box->isVisible());
    // The modem is hung up while the link is still open to carry the command. CloseParser is
    // missing because no parser was started in phase 1.
    EXPECT_EQ(m_services.Take(), (std::vector<std::string>{"HangUpModem", "CloseScript", "CloseLink"}));
    EXPECT_EQ(m_services.Phase(), 0);
    ASSERT_NE(m_frame->SignOn(), nullptr);
    // With the call over, the menus are back in their off-line state: Logon can be chosen and
    // Logoff cannot.
    EXPECT_TRUE(m_frame->MenuAction(MenuKind::Main, cmd::Logon)->isEnabled());
    EXPECT_FALSE(m_frame->MenuAction(MenuKind::Service, cmd::Logoff)->isEnabled());
}

TEST_F(ShellTest, ClosingTheDialingBoxCancelsTheCall) {
    DialUp();
    m_services.Take();
    // Closing the window must do the same as its Cancel button; otherwise the modem would go on
    // dialling with no box to stop it.
    m_frame->DialBox()->close();
    Pump();
    EXPECT_EQ(m_services.Take(), (std::vector<std::string>{"HangUpModem", "CloseScript", "CloseLink"}));
    EXPECT_EQ(m_services.Phase(), 0);
    EXPECT_NE(m_frame->SignOn(), nullptr);
}

TEST_F(ShellTest, DialTimeout) {
    DialUp();
    m_services.Take();
    // Checks the limit from both sides: 54 ticks pass in silence, and the 55th gives up.
    for (int second = 0; second < 54; ++second) m_frame->TimerTick();
    Pump();
    EXPECT_TRUE(m_messages.empty());
    m_frame->TimerTick();
    Pump();
    EXPECT_EQ(m_messages,
              (std::vector<std::string>{"Cannot Connect to Network. \nPlease Check Number or Try Again Later."}));
    EXPECT_EQ(m_frame->DialBox(), nullptr);
    EXPECT_TRUE(m_services.Logged("HangUpModem"));
    EXPECT_TRUE(m_services.Logged("CloseLink"));
    EXPECT_NE(m_frame->SignOn(), nullptr);
}

// The modem's final answer to the dial command ends the attempt at once, naming what happened; the
// answer to the initialisation string does not.
TEST_F(ShellTest, ModemFailureEndsTheAttemptAtOnce) {
    DialUp();
    m_services.ModemSays("\r\nERROR\r\n"); // the initialisation's answer
    Pump();
    EXPECT_TRUE(m_messages.empty());
    // The box is still there, so the ERROR was taken as the answer to the initialisation and the
    // attempt goes on.
    ASSERT_NE(m_frame->DialBox(), nullptr);
    m_services.ModemSays("\r\nBUSY\r\n");
    Pump();
    ASSERT_EQ(m_messages.size(), 1u);
    // Only the start of the text is fixed here; what follows it may vary.
    EXPECT_EQ(m_messages[0].rfind("The line is busy", 0), 0u) << m_messages[0];
    EXPECT_EQ(m_frame->DialBox(), nullptr);
    EXPECT_TRUE(m_services.Logged("HangUpModem"));
    EXPECT_TRUE(m_services.Logged("CloseLink"));
    EXPECT_EQ(m_services.Phase(), 0);
    EXPECT_NE(m_frame->SignOn(), nullptr);
}

// A quiet modem says nothing: its carrier detect, where the port has modem lines, connects.
TEST_F(ShellTest, QuietModemConnectsOnCarrierDetect) {
    // Carrier present, on a port that has modem lines; the fake's default of -1 means that it has
    // none.
    m_services.carrierLine = 1;
    DialUp();
    SendCommand(m_frame, cmd::LostConnection);
    m_frame->TimerTick();
    // One tick after the carrier change is not enough. The second tick connects, which leaves a
    // modem that does talk the time to send its CONNECT first.
    EXPECT_EQ(m_services.Phase(), 1);
    m_frame->TimerTick();
    EXPECT_EQ(m_services.Phase(), 3);
    EXPECT_TRUE(m_services.Logged("InitParser"));
}

TEST_F(ShellTest, PortThatWillNotOpen) {
    // Has to be set before DialUp, since the port is opened during the dial.
    m_services.openSucceeds = false;
    DialUp();
    EXPECT_EQ(m_messages, (std::vector<std::string>{"Can't Open Com Port. \nPlease Check Setup."}));
    EXPECT_EQ(m_frame->DialBox(), nullptr);
    EXPECT_EQ(m_services.Phase(), 0);
    EXPECT_NE(m_frame->SignOn(), nullptr);
}

TEST_F(ShellTest, DialSettingsWithAProblemDoNotDial) {
    // A non-empty problem text stops the dial before the port is touched.
    m_services.dial.problem = "The telephone number may contain only dialling characters.";
    DialUp();
    EXPECT_FALSE(m_services.Logged("OpenLink"));
    // Only the caption is compared, so the wording of the problem can change freely.
    EXPECT_EQ(m_captions, (std::vector<std::string>{"Error"}));
    EXPECT_NE(m_frame->SignOn(), nullptr);
}

TEST_F(ShellTest, UpdateMyGuideWithoutScreenNameSaysSo) {
    m_settings["firsttimemessage"] = "0";
    FrameAtSignOn();
    SendCommand(m_frame, cmd::UpdateMyGuide);
    SendCommand(m_frame, cmd::Dial);
    // The two commands together are expected to give this message once, not once each.
    EXPECT_EQ(m_messages, (std::vector<std::string>{kNoSetupConnect}));
}

TEST_F(ShellTest, GuideUpdateQueuesTheListingAreaCommand) {
    m_settings["mylistingarea"] = "1";
    m_settings["userid"] = "viewer1";
    m_settings["firsttimemessage"] = "0";
    FrameAtSignOn();
    // This command dials by itself: no Dial is sent, and yet the CONNECT below is acted on.
    SendCommand(m_frame, cmd::UpdateMyGuide);
    m_services.Take();
    m_services.ModemSays("CONNECT\r");
    EXPECT_TRUE(m_frame->GuideUpdate());
    EXPECT_TRUE(m_services.Logged("Send 1082 0 zlv_ptv1"));
}

// --- Ends of a call ------------------------------------------------------------------------------

class SessionUp : public ShellTest {
protected:
    // Ends in phase 4: CONNECT takes the call to phase 3, and the parser's status then brings the
    // session up.
    void SetUp() override {
        ShellTest::SetUp();
        DialUp();
        m_services.ModemSays("CONNECT\r");
        routing::SETSTATUS(StatusSessionUp);
        m_services.Take();
        // Log and messages start empty for each test, but m_modals is kept and still holds the
        // rules dialog shown by the first Logon.
        m_messages.clear();
    }
};

TEST_F(SessionUp, LostCarrier) {
    int serviceWindowsClosed = 0;
    // The hook is shared by the whole program and refers to a local counter, so it is cleared
    // again before the checks, any of which could end the test.
    Shell().closeServiceWindows = [&serviceWindowsClosed]() { ++serviceWindowsClosed; };
    // The counter runs on across tests, so only the difference from this value means anything.
    const int beeps = BeepCount();
    SendCommand(m_frame, cmd::LostConnection);
    Pump();
    Shell().closeServiceWindows = {};
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(m_messages, (std::vector<std::string>{"Lost Connection to Host\n  Please Reconnect"}));
    EXPECT_EQ(serviceWindowsClosed, 1);
    EXPECT_EQ(m_frame->SysBar(), nullptr);
    // No sign-off request comes first, as the line is already gone. The parser is closed here
    // where a cancelled dial closes the script.
    EXPECT_EQ(m_services.Take(), (std::vector<std::string>{"HangUpModem", "CloseParser", "CloseLink"}));
    EXPECT_EQ(m_services.Phase(), 0);
    EXPECT_NE(m_frame->SignOn(), nullptr);
    EXPECT_EQ(m_modals, (std::vector<std::string>{"FIRSTTIMEMESSAGE"})); // no rules again
}

TEST_F(SessionUp, LogoffConfirmed) {
    SendCommand(m_frame, cmd::Logoff);
    Pump();
    EXPECT_EQ(m_messages, (std::vector<std::string>{"Disconnect from Host?"}));
    // The sign-off request reaches the service before the modem is escaped and hung up.
    EXPECT_EQ(m_services.Take(), (std::vector<std::string>{"Send 1013 0 (null)", "HangUpModem", "CloseParser", "CloseLink"}));
    EXPECT_EQ(m_services.Phase(), 0);
    EXPECT_NE(m_frame->SignOn(), nullptr);
    EXPECT_EQ(LastSoundRequested(), QStringLiteral("goodbye.wav"));
}

TEST_F(SessionUp, LogoffDeclined) {
    // Queued before the command, because the question is asked and answered while the logoff runs.
    m_answers.push_back(kIdCancel);
    SendCommand(m_frame, cmd::Logoff);
    Pump();
    // An empty log means that nothing at all was done to the call: no sign-off request and no
    // hang-up.
    EXPECT_TRUE(m_services.Take().empty());
    EXPECT_EQ(m_services.Phase(), 4);
    EXPECT_NE(m_frame->SysBar(), nullptr);
}

TEST_F(SessionUp, SilentDropKeepsThePortOpen) {
    SendCommand(m_frame, cmd::DropCall);
    Pump();
    EXPECT_TRUE(m_messages.empty());
    // The sequence of a logoff without its last step: CloseLink is missing, so the port stays
    // open, and the question is not asked.
    EXPECT_EQ(m_services.Take(), (std::vector<std::string>{"Send 1013 0 (null)", "HangUpModem", "CloseParser"}));
    EXPECT_EQ(m_services.Phase(), 0);
}

TEST_F(SessionUp, ClosingTheFrameAsksToDisconnect) {
    m_answers.push_back(kIdCancel);
    // With the question answered by Cancel, the close is refused and both frame and session stay
    // as they were.
    m_frame->close();
    Pump();
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(m_messages, (std::vector<std::string>{"Disconnect from Host?"}));
    EXPECT_EQ(m_services.Phase(), 4);
}

TEST_F(SessionUp, InvalidAccountTextOutlivesTheCallback) {
    QString shown;
    m_onModal = [&shown](QDialog* d) {
        if (auto* code = FindControlAs<QLabel>(d, kInfoStatusCode))
            shown = code->text();
        return static_cast<int>(QDialog::Accepted);
    };
    char text[] = "Status 42";
    routing::SETDATA(DataInvalidAccount, 0, text);
    // Leaves the terminating zero in place, so the nine characters become nine x's. A frame that
    // kept the pointer and not a copy of the text would show those.
    std::fill(std::begin(text), std::end(text) - 1, 'x'); // the parser's buffer is reused
    // The dialog comes up only now, after the buffer has been overwritten, and that order is the
    // point of the test.
    Pump();
    EXPECT_EQ(shown, QStringLiteral("Status 42"));
    EXPECT_EQ(m_services.Phase(), 0);
    EXPECT_TRUE(m_services.Logged("HangUpModem"));
}

TEST_F(SessionUp, SubmenuBlockIsCopiedForThePostedCommand) {
    const zlv::GlobalHandle submenu = zlv::GlobalAlloc(5764);
    // A marker inside the block, by which the handler can tell that the contents came across.
    static_cast<char*>(zlv::GlobalLock(submenu))[4] = 'M';
    zlv::GlobalUnlock(submenu);
    char seen = 0;
    RegisterFrameCommand(cmd::DepartmentPage, [&seen, submenu](const CmdArg& arg) {
        const auto handle = static_cast<zlv::GlobalHandle>(arg.value);
        // A different handle shows that the frame made a copy, which is needed because the
        // original is freed before the handler runs.
        EXPECT_NE(handle, submenu);
        seen = static_cast<const char*>(zlv::GlobalLock(handle))[4];
        zlv::GlobalUnlock(handle);
        return 0;
    });
    const std::size_t before = zlv::GlobalLiveBlocks();
    routing::SHOWMENUPAGE(MenuSubmenu, submenu);
    zlv::GlobalFree(submenu); // the parser frees its submenus before the posted command runs
    Pump();
    RegisterFrameCommand(cmd::DepartmentPage, {});
    EXPECT_EQ(seen, 'M');
    // The count taken before includes the original. The copy adds one, the test's own free takes
    // one away, and the frame's free of the copy takes another, which leaves one less than before.
    EXPECT_EQ(zlv::GlobalLiveBlocks(), before - 1);
}

TEST_F(SessionUp, BusyThenReadyLeavesTheArrow) {
    routing::SETSTATUS(StatusBusy);
    EXPECT_TRUE(IsBusyCursor());
    // Override cursors in Qt are stacked, so a second busy status must not push another one: the
    // single ready status below would remove only one of the two.
    routing::SETSTATUS(StatusBusy);
    routing::SETSTATUS(StatusReady);
    EXPECT_FALSE(IsBusyCursor());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SessionUp, UploadNotices) {
    routing::SETSTATUS(StatusSurveySending);
    Pump();
    auto notice = [](const char* name) { return qApp->findChild<QDialog*>(QString::fromLatin1(name)); };
    QDialog* survey = nullptr;
    // The notice is picked by object name among the visible top-level windows, since the frame
    // offers no accessor for it here.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("SENDSURVEYDLG") && w->isVisible()) survey = qobject_cast<QDialog*>(w);
    ASSERT_NE(survey, nullptr);
    EXPECT_EQ(survey->windowTitle(), QStringLiteral("Online Survey"));
    routing::SETSTATUS(StatusSurveySent);
    Pump();
    EXPECT_FALSE(survey && notice("SENDSURVEYDLG") && notice("SENDSURVEYDLG")->isVisible());
}

// --- Frame commands and menus --------------------------------------------------------------------

TEST_F(ShellTest, TabInTheFrameBeeps) {
    m_settings["firsttimemessage"] = "0";
    FrameAtSignOn();
    // With the panel closed there is no page whose controls Tab could move through.
    m_frame->SignOn()->close();
    Pump();
    m_frame->activateWindow();
    const int beeps = BeepCount();
    SendCommand(m_frame, cmd::TabBeep);
    EXPECT_EQ(BeepCount(), beeps + 1);
    auto* tab = m_frame->findChild<QShortcut*>();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->key(), QKeySequence(Qt::Key_Tab));
    // Raising the signal runs the shortcut's handler directly, so the test does not depend on
    // which window has the keyboard.
    emit tab->activated();
    EXPECT_EQ(BeepCount(), beeps + 2);
}

TEST_F(ShellTest, TabMovesThroughTheActivePagesControlsInsteadOfBeeping) {
    m_settings["firsttimemessage"] = "0";
    FrameAtSignOn();
    m_frame->SignOn()->close();
    auto* page = new QWidget;
    auto* first = new QPushButton(QStringLiteral("First"), page);
    auto* second = new QPushButton(QStringLiteral("Second"), page);
    second->move(0, 40);
    QMdiSubWindow* sub = m_frame->Documents()->addSubWindow(page);
    // Tab looks at the active document page, so the page is shown and made active first.
    sub->show();
    m_frame->Documents()->setActiveSubWindow(sub);
    Pump();
    auto* tab = m_frame->findChild<QShortcut*>();
    ASSERT_NE(tab, nullptr);
    const int beeps = BeepCount();
    // Three Tabs over two buttons go round once. The set requires that both were reached and
    // nothing else, without fixing which comes first.
    std::set<QWidget*> focused;
    for (int i = 0; i < 3; ++i) {
        emit tab->activated();
        focused.insert(m_frame->focusWidget());
    }
    EXPECT_EQ(focused, (std::set<QWidget*>{first, second}));
    EXPECT_EQ(BeepCount(), beeps);
}

TEST_F(ShellTest, MenusAndTheirStates) {
    MakeFrame();
    // enabledOffline counts only for commands that are present; for absent ones it is just a
    // filler.
    struct Row {
        MenuKind kind;
        int id;
        bool present, enabledOffline;
    };
    // The same command can differ between menus: SaveActive is missing from the main menu but
    // present and enabled in the view menu.
    const Row rows[] = {
        {MenuKind::Main, cmd::Logon, true, true},
        {MenuKind::Main, cmd::Logoff, true, false},
        {MenuKind::Main, cmd::UpdateMyGuide, true, true},
        {MenuKind::Main, cmd::HelpGuide, true, false},
        {MenuKind::Main, cmd::GoToChat, false, false},
        {MenuKind::Main, cmd::SaveActive, false, false},
        {MenuKind::View, cmd::SaveActive, true, true},
        {MenuKind::View, cmd::GoToChat, true, false},
        {MenuKind::View, cmd::GoToLiveEvents, true, false},
        {MenuKind::Service, cmd::UpdateMyGuide, false, false},
        {MenuKind::Service, cmd::GoToForums, true, false},
        {MenuKind::Service, cmd::CommunicationsSetup, true, true},
        {MenuKind::Main, cmd::EditMyPicks, true, true},
        {MenuKind::View, cmd::ExportMyGuide, true, true},
    };
    for (const Row& row : rows) {
        QAction* a = m_frame->MenuAction(row.kind, row.id);
        EXPECT_EQ(a != nullptr, row.present) << row.id;
        // An action missing against the table has already been reported above, so it is passed
        // over here and a null pointer is not used.
        if (a && row.present) {
            EXPECT_EQ(a->isEnabled(), row.enabledOffline) << row.id;
        }
    }
    EXPECT_EQ(m_frame->MenuAction(MenuKind::Service, cmd::OpenPhoto)->text(),
              QStringLiteral("Open &Picture"));
    // Swaps the whole menu bar: the view set has seven menus, and the main set installed
    // afterwards has six.
    InstallMenu(MenuKind::View);
    QStringList titles;
    for (QAction* a : m_frame->menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&File"), QStringLiteral("&View"), QStringLiteral("&Accessories"),
                                  QStringLiteral("&Settings"), QStringLiteral("&GoTo"), QStringLiteral("&Call"),
                                  QStringLiteral("&Help")}));
    InstallMenu(MenuKind::Main);
    EXPECT_EQ(m_frame->menuBar()->actions().size(), 6);
}

// View > Zoom: the steps with their keys; a choice is saved, on line it waits for the next start
// (the user is told), off line the frame closes for the program to start again at it.
TEST_F(ShellTest, ZoomMenuSavesTheChoice) {
    MakeFrame();
    QMenu* zoomMenu = nullptr;
    // The zoom entry is taken to be the first one in the View menu, so moving it there breaks this
    // search.
    for (QAction* a : m_frame->menuBar()->actions())
        if (a->text() == QStringLiteral("&View") && a->menu() && !a->menu()->actions().isEmpty())
            zoomMenu = a->menu()->actions().front()->menu();
    ASSERT_NE(zoomMenu, nullptr);
    QStringList texts;
    for (QAction* a : zoomMenu->actions())
        if (!a->isSeparator()) texts << a->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("&100 %\tCtrl+0"), QStringLiteral("1&50 %"), QStringLiteral("&200 %"),
                                 QStringLiteral("&300 %"), QStringLiteral("&Fit to Screen (100 %)"),
                                 QStringLiteral("Zoom &In\tCtrl++"), QStringLiteral("Zoom &Out\tCtrl+-")}));
    const auto choose = [&](const QString& text) {
        // Entries are matched by their full text, with the ampersand, the tab and the key name, so
        // a renamed entry is not triggered and the checks after it fail.
        for (QAction* a : zoomMenu->actions())
            if (a->text() == text) a->trigger();
        Pump();
    };
    // Setting the phase in the fake is enough to make the frame behave as on line; no call is
    // needed.
    m_services.SetPhase(4);
    choose(QStringLiteral("&200 %"));
    EXPECT_EQ(m_settings["zoom"], "200");
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("starts again"), std::string::npos) << m_messages[0];
    EXPECT_TRUE(m_frame->isVisible());

    m_services.SetPhase(0);
    m_messages.clear();
    // The step is taken from the scale in use and not from the saved one: from 100 it gives 150,
    // while from the saved 200 it would give 300.
    choose(QStringLiteral("Zoom &In\tCtrl++")); // from the 100 % this run is drawn at
    EXPECT_EQ(m_settings["zoom"], "150");
    EXPECT_TRUE(m_messages.empty());
    // Off line the frame closes at once and without a message, as no call would be lost by it.
    EXPECT_FALSE(m_frame->isVisible());
}

TEST_F(ShellTest, LaterWindowsAreUnderConstruction) {
    MakeFrame();
    for (int id : {cmd::MailManager, cmd::MyGuideDialog, cmd::MyGridDialog, cmd::EditMyPicks, cmd::OpenRecord,
                   cmd::UnderConstruction})
        SendCommand(m_frame, id);
    // Six commands without a registered handler give the same notice six times.
    EXPECT_EQ(m_modals, std::vector<std::string>(6, "NOTWORKINGDLG"));
    RegisterFrameCommand(cmd::MailManager, [](const CmdArg&) { return 7; });
    SendCommand(m_frame, cmd::MailManager);
    // Still six: a registered handler takes the place of the notice, whatever value it returns.
    EXPECT_EQ(m_modals.size(), 6u);
    RegisterFrameCommand(cmd::MailManager, {});
}

TEST_F(ShellTest, OpenMyGuideKeepsTheSignOnPanelUntilAGuideOpens) {
    m_settings["firsttimemessage"] = "0";
    FrameAtSignOn();
    int opened = 0;
    // Returns the local by reference, so one registration first reports 0, no guide opened, and
    // later 1. The frame reads this result to decide whether the sign-on panel goes.
    RegisterFrameCommand(cmd::OpenMyGuide, [&opened](const CmdArg&) { return opened; });
    SendCommand(m_frame, cmd::OpenMyGuide);
    EXPECT_NE(m_frame->SignOn(), nullptr); // no guide: the panel stays
    opened = 1;
    SendCommand(m_frame, cmd::OpenMyGuide);
    Pump();
    RegisterFrameCommand(cmd::OpenMyGuide, {});
    EXPECT_EQ(m_frame->SignOn(), nullptr);
}

TEST_F(ShellTest, OpeningClipItems) {
    m_settings["firsttimemessage"] = "0";
    FrameAtSignOn();
    OpenClipItem(QStringLiteral("clips/missing.vur"));
    EXPECT_EQ(m_messages, (std::vector<std::string>{"The item you selected was not found. Please choose another item."}));
    // Four bytes are enough, because the handler below stands in for the player and the file only
    // has to exist. Its extension is what leads to the sound command.
    ASSERT_TRUE(zlv::WriteFileAtomic("tonight.wav", "RIFF"));
    QString opened;
    RegisterFrameCommand(cmd::OpenSoundBite, [&opened](const CmdArg& arg) {
        opened = QString::fromLatin1(arg.text ? arg.text : "");
        return 0;
    });
    OpenClipItem(QStringLiteral("tonight.wav"));
    RegisterFrameCommand(cmd::OpenSoundBite, {});
    EXPECT_EQ(opened, QStringLiteral("tonight.wav"));
    EXPECT_EQ(m_frame->SignOn(), nullptr); // the sign-on panel makes way for the item
}

TEST_F(ShellTest, ServiceRequestsFromTheMenus) {
    MakeFrame();
    m_services.Take();
    for (int id : {cmd::HelpGuide, cmd::GoToChat, cmd::GoToForums, cmd::GoToLiveEvents})
        SendCommand(m_frame, id);
    // The four commands share one request and value and differ only in the text. They are sent to
    // the frame directly, past the menu items, which are disabled off line.
    EXPECT_EQ(m_services.Take(), (std::vector<std::string>{"Send 1007 1017 helpnot", "Send 1007 1017 party",
                                                           "Send 1007 1017 forum", "Send 1007 1017 tlkshow"}));
}

TEST_F(ShellTest, CompanionProgramsRefuseScreenNamesThatAreNoFileNames) {
    // Harmless programs that start and end with success, so that starting one can be tested
    // without the real companions.
    SetCompanionPrograms(QStringLiteral("/bin/true"), QStringLiteral("/bin/true"));
    // The screen name becomes part of a file name, so a name with a path in it must be refused
    // before any file is written.
    m_settings["userid"] = "../etc";
    QString error;
    EXPECT_FALSE(StartFaceComposer(true, &error));
    EXPECT_FALSE(error.isEmpty());
    m_settings["userid"] = "viewer1";
    ASSERT_TRUE(zlv::WriteFileAtomic("active.fce", "1 2 3\r\n"));
    EXPECT_TRUE(StartFaceComposer(true, &error));
    std::string copied;
    // The composer works on a file named after the user: active.fce is copied to viewer1.fce
    // before the program starts.
    EXPECT_TRUE(zlv::ReadWholeFile("viewer1.fce", copied));
    EXPECT_EQ(copied, "1 2 3\r\n");
    EXPECT_TRUE(StartCrossword(42, QString(), &error));
    // The program names are shared settings, so the /bin/true paths must not stay in force for
    // later tests.
    SetCompanionPrograms(QStringLiteral("mugra"), QStringLiteral("zlvcp"));
}

// --- Host prompts --------------------------------------------------------------------------------

TEST_F(SessionUp, HostPrompts) {
    struct Row {
        int command;
        const char* text;
        bool ok;                   // the OK button closes the prompt
        const char* message;       // the refusal message
        const char* request;       // logged request
        const char* storedKey;
        const char* storedValue;
    };
    // The rules differ by prompt: "a b-c" is accepted after a password mismatch, though a new
    // user's password may hold only letters and digits. An empty password is sent as empty text,
    // while the prompt without a field sends no text at all, logged as (null).
    const Row rows[] = {
        {cmd::PromptNewUser, "abc123", true, nullptr, "Send 1057 0 abc123", "userpsw", "protected:abc123"},
        {cmd::PromptNewUser, "abc 12", false,
         "Please remove any non-alphanumeric characters from your password.", nullptr, nullptr, nullptr},
        {cmd::PromptConfirmPassword, "abc123", true, nullptr, "Send 1059 0 abc123", nullptr, nullptr},
        {cmd::PromptConfirmPassword, "ab-c", false,
         "Please remove any non-alphanumeric characters from your password.", nullptr, nullptr, nullptr},
        {cmd::PromptPasswordMismatch, "a b-c", true, nullptr, "Send 1055 0 a b-c", "userpsw",
         "protected:a b-c"},
        {cmd::PromptAlreadyOnline, "", true, nullptr, "Send 1054 0 (null)", nullptr, nullptr},
        {cmd::PromptScreenName, "Viewer2", true, nullptr, "Send 1056 0 Viewer2", "userid", "Viewer2"},
        {cmd::PromptScreenName, "Vi.ewer", false,
         "Please remove any non-alphanumeric characters from your User ID.", nullptr, nullptr, nullptr},
        {cmd::PromptPassword, "", true, nullptr, "Send 1058 0 ", "userpsw", "protected:"},
        {cmd::PromptPassword, "pa$$", false,
         "Please remove any non-alphanumeric characters from your password.", nullptr, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        m_messages.clear();
        m_captions.clear();
        // Removes the value stored by an earlier row, such as protected:abc123, so that it cannot
        // satisfy the check of a later one.
        m_settings.erase("userpsw");
        m_services.Take();
        SendCommand(m_frame, row.command);
        QPointer<QDialog> prompt = m_frame->HostPrompt();
        ASSERT_NE(prompt, nullptr) << row.command;
        auto* dialog = dynamic_cast<HostPromptDialog*>(prompt.data());
        ASSERT_NE(dialog, nullptr);
        // The already-online prompt has no field, so it goes straight to its button.
        if (dialog->Field()) {
            EXPECT_EQ(dialog->Field()->maxLength(), 8);
            dialog->Field()->setText(QString::fromLatin1(row.text));
        }
        SendCommand(dialog, dialog->Form().okButton);
        Pump();
        // Accepted input closes the prompt; refused input leaves it open to be corrected.
        EXPECT_EQ(prompt.isNull() || !prompt->isVisible(), row.ok) << row.command << " " << row.text;
        if (row.message) {
            EXPECT_EQ(m_messages, (std::vector<std::string>{row.message})) << row.command;
            EXPECT_EQ(m_captions, (std::vector<std::string>{"Invalid Field"}));
            // Refused text must not reach the service.
            EXPECT_TRUE(m_services.Take().empty());
            // Closing sends the request of the prompt's other button; the Take at the start of the
            // next row discards it.
            prompt->close();
            Pump();
        } else {
            EXPECT_TRUE(m_messages.empty()) << row.command;
            EXPECT_EQ(m_services.Take(), (std::vector<std::string>{row.request})) << row.command;
        }
        if (row.storedKey) {
            EXPECT_EQ(m_settings[row.storedKey], row.storedValue) << row.command;
        }
    }
}

TEST_F(SessionUp, HostPromptOtherButtons) {
    // The already-online prompt is not listed, as it has only one button.
    const std::pair<int, const char*> rows[] = {{cmd::PromptNewUser, "Send 1050 0 (null)"},
                                                {cmd::PromptConfirmPassword, "Send 1052 0 (null)"},
                                                {cmd::PromptPasswordMismatch, "Send 1053 0 (null)"},
                                                {cmd::PromptScreenName, "Send 1049 0 (null)"},
                                                {cmd::PromptPassword, "Send 1051 0 (null)"}};
    for (const auto& [command, request] : rows) {
        SendCommand(m_frame, command);
        auto* dialog = dynamic_cast<HostPromptDialog*>(m_frame->HostPrompt());
        ASSERT_NE(dialog, nullptr);
        // Emptied just before the button is pressed, so the one entry expected below can only come
        // from that press.
        m_services.Take();
        SendCommand(dialog, dialog->Form().otherButton);
        Pump();
        EXPECT_EQ(m_frame->HostPrompt(), nullptr);
        EXPECT_EQ(m_services.Take(), (std::vector<std::string>{request})) << command;
    }
}

TEST_F(SessionUp, ClosingAHostPromptAnswersItsOtherButton) {
    SendCommand(m_frame, cmd::PromptScreenName);
    m_services.Take();
    m_frame->HostPrompt()->close();
    // Checked without a Pump: the answer is sent while the prompt is closing, so the host is not
    // left waiting for one.
    EXPECT_EQ(m_services.Take(), (std::vector<std::string>{"Send 1049 0 (null)"}));
    SendCommand(m_frame, cmd::PromptAlreadyOnline); // one button only: closing answers it
    m_frame->HostPrompt()->close();
    EXPECT_EQ(m_services.Take(), (std::vector<std::string>{"Send 1054 0 (null)"}));
}

// --- Session windows -----------------------------------------------------------------------------

TEST_F(ShellTest, SplashShowsFourPicturesThenTheCoverPage) {
    int coverShown = 0;
    // Counts how often the cover page is asked for, and returns a value other than 0 as a sign
    // that it opened.
    RegisterFrameCommand(cmd::ShowCover, [&coverShown](const CmdArg&) { return ++coverShown; });
    MakeFrame();
    QPointer<SplashDialog> splash = new SplashDialog(m_frame, m_frame);
    EXPECT_EQ(splash->geometry().topLeft(), QPoint(0, 40));
    std::vector<int> pictures = {splash->CurrentBitmap()};
    // The first picture is up from the start, so three ticks show the other three.
    for (int i = 0; i < 3; ++i) {
        splash->Tick();
        pictures.push_back(splash->CurrentBitmap());
    }
    EXPECT_EQ(pictures, (std::vector<int>{1510, 1511, 1512, 1513}));
    EXPECT_EQ(coverShown, 0);
    // The fourth tick finds no picture left: it opens the cover page and closes the splash.
    splash->Tick();
    Pump();
    EXPECT_EQ(coverShown, 1);
    EXPECT_TRUE(splash.isNull() || !splash->isVisible());
    RegisterFrameCommand(cmd::ShowCover, {});
}

TEST_F(ShellTest, SystemMessageBarBlinks) {
    SysMessageBar bar(nullptr);
    SendCommandText(&bar, cmd::ShowReading, "First");
    std::vector<QColor> colours;
    bar.Tick();
    colours.push_back(bar.Background());
    bar.Tick();
    colours.push_back(bar.Background());
    EXPECT_EQ(bar.Text()->text(), QStringLiteral("First"));
    // A second message within the blink restarts it with the new text.
    SendCommandText(&bar, cmd::ShowReading, "Second");
    // Six ticks make one whole blink, three times black and white. Had the first blink merely
    // carried on after its two ticks, it would have ended after four more and two idle ticks would
    // have been counted, where the checks below want none.
    for (int i = 0; i < 6; ++i) {
        bar.Tick();
        colours.push_back(bar.Background());
    }
    EXPECT_EQ(colours, (std::vector<QColor>{Qt::black, Qt::white, Qt::black, Qt::white, Qt::black, Qt::white,
                                            Qt::black, Qt::white}));
    EXPECT_EQ(bar.Text()->text(), QStringLiteral("Second"));
    EXPECT_EQ(bar.BlinkStep(), 0);
    EXPECT_EQ(bar.IdleCount(), 0);
    // The limit is checked from both sides: the text is still enabled after 15 idle ticks and
    // greyed by the 16th.
    for (int i = 0; i < 15; ++i) bar.Tick();
    EXPECT_TRUE(bar.Text()->isEnabled());
    bar.Tick();
    EXPECT_FALSE(bar.Text()->isEnabled()); // idle for more than 15 ticks: greyed
}

TEST_F(ShellTest, ListingAreaDialog) {
    m_settings["mylistingarea"] = "2";
    ListingAreaDialog dialog(nullptr);
    // The stored value is the row number counted from 0, so 2 selects the last of the three areas.
    EXPECT_EQ(dialog.List()->currentRow(), 2);
    EXPECT_EQ(dialog.List()->count(), 3);
    dialog.List()->setCurrentRow(1);
    SendCommand(&dialog, 1);
    EXPECT_EQ(m_settings["mylistingarea"], "1");
    dialog.List()->setCurrentRow(0);
    // Command 2 leaves without saving: row 0 is selected, but the stored value stays 1.
    SendCommand(&dialog, 2);
    EXPECT_EQ(m_settings["mylistingarea"], "1");
}

TEST_F(ShellTest, DialingBoxLayoutAndColours) {
    DialingBox box({}, nullptr);
    EXPECT_EQ(box.size(), QSize(485, 336));
    EXPECT_EQ(box.pos(), QPoint(75, 90));
    QLabel* big = FindControlAs<QLabel>(&box, ctl::BigText);
    QLabel* status = FindControlAs<QLabel>(&box, ctl::StatusLine);
    ASSERT_TRUE(big && status);
    EXPECT_EQ(big->geometry(), QRect(140, 140, 200, 44));
    EXPECT_EQ(status->pos(), QPoint(100, 320));
    // The positions are fixed pixels inside the 485 by 336 box, so a change to its size has to be
    // made together with these.
    EXPECT_EQ(FindControl(&box, cmd::PaneClose)->pos(), QPoint(0, 306));
    EXPECT_EQ(big->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(big->font().pixelSize(), 36);
    EXPECT_EQ(status->font().pixelSize(), 14);
    // Plain text keeps QLabel from reading anything that looks like markup as formatting.
    EXPECT_EQ(big->textFormat(), Qt::PlainText);
    const std::pair<int, const char*> texts[] = {{cmd::DialingText, "Dialing..."},
                                                 {cmd::WaitingText, "Waiting..."},
                                                 {cmd::LoadingText, "Loading..."},
                                                 {cmd::ConnectedText, "Connected..."}};
    for (const auto& [cmd, text] : texts) {
        SendCommand(&box, cmd);
        EXPECT_EQ(box.BigText(), QString::fromLatin1(text));
    }
}

TEST_F(ShellTest, WindowClassesBuildOffscreen) {
    ASSERT_TRUE(RegisterShellClasses());
    // The name is already taken by the shell's own class, and a second registration must be
    // refused and not replace the first.
    EXPECT_FALSE(RegisterWindowClass({QStringLiteral("ROEDIT"), ClassBackground::None,
                                      [](QWidget*, const CmdArg&) -> QWidget* { return nullptr; }}));
    for (const QString& name : RegisteredWindowClasses()) {
        if (name == QLatin1String("vexaAppMainClass")) continue; // made with the real services; the frame has its own tests
        QWidget* w = CreateWindowOfClass(name, nullptr);
        // Each class has to build without a parent and without a call, since none is supplied
        // here.
        ASSERT_NE(w, nullptr) << name.toStdString();
        EXPECT_EQ(WindowClassName(w), name);
        w->show();
        Pump();
        // Deleted before the next one is made, so no window depends on an earlier one still being
        // there.
        delete w;
    }
    EXPECT_EQ(CreateWindowOfClass(QStringLiteral("vexaNoSuchClass"), nullptr), nullptr);
}

// Cascade and Tile minimise the service panes that show and leave hidden ones hidden.
TEST_F(ShellTest, CascadeAndTileLeaveHiddenPanesHidden) {
    MakeFrame();
    const QString paneClass = QStringLiteral("vexaHitlistClass");
    if (!IsWindowClassRegistered(paneClass))
        RegisterWindowClass({paneClass, ClassBackground::None, [](QWidget* p, const CmdArg&) -> QWidget* { return new QWidget(p); }});
    for (const int command : {cmd::Cascade, cmd::Tile}) {
        auto* page = new QWidget;
        QMdiSubWindow* doc = m_frame->Documents()->addSubWindow(page);
        doc->show();
        QWidget* shown = CreateWindowOfClass(paneClass, page);
        // Both panes are made the same way and differ only in being shown or hidden, so that alone
        // decides what the command does to them.
        QWidget* hidden = CreateWindowOfClass(paneClass, page);
        shown->show();
        hidden->hide();
        SendCommand(m_frame, command);
        EXPECT_TRUE(hidden->isHidden()) << command;
        EXPECT_TRUE(shown->isMinimized()) << command;
        // The page belongs to the document window and the panes to the page, so this one delete
        // clears the round before the next command is tried.
        delete doc;
    }
}
} // namespace
