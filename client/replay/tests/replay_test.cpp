// Recording whole calls of the real client against the in-process demo host and replaying them:
// a replay agrees with its recording, a changed request byte is reported at its event, and no
// password reaches the file (Settings, carrier login, the host's password prompt).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QElapsedTimer>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/frame.h"
#include "app/services.h"
#include "callrec.h"
#include "replay/call_recorder.h"
#include "replay/call_replayer.h"
#include "replay/record_menu.h"
#include "session/host_prompt.h"
#include "testing/call_fixture.h"
#include "testing/environment.h"
#include "ui/command.h"
#include "ui/command_ids.h"
#include "ui/message_box.h"
#include "ui/requests.h"
#include "ui/settings.h"
#include "zlv/profile.h"
#include "zlvhost/host.h"

using namespace zlvo;

namespace {

// The shell is started in a private home; the demo host keeps its members under the same folder.
[[maybe_unused]] const bool g_environment = test::UseTestEnvironment({"replay_tests", true, {}, [] {
    zlvhost::SetDemoHostOptions(test::DemoHostOptions());
    SetServiceWaitForTesting([](std::uint32_t) {});
    replay::RegisterRecordCommands();
}, {}});

void Set(const char* key, const char* value) { ASSERT_TRUE(zlv::profile::WriteUserString("Zelvo Online", key, value)); }

void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Set("PhoneNumber", "(212)555-0100");
        Set("NetworkScript", "0");
        Set("FirstTimeMessage", "0");
        Set("ModemInit", "ATZV1E1&C1&D2");
        SetMessageHook([](const ShownMessage&) { return static_cast<int>(kIdOk); });
        SetModalHook([](QDialog*) { return static_cast<int>(QDialog::Accepted); });
        m_frame = new FrameWindow(RealServices(), nullptr);
        m_frame->resize(800, 600);
        m_frame->show();
        m_frame->TimerTick();
        m_frame->TimerTick();
        Pump(50);
    }
    void TearDown() override {
        replay::StopRecording();
        if (m_frame->Phase() != 0) SendCommand(m_frame, 2301);
        Pump(50);
        delete m_frame;
        Pump(50);
        SetMessageHook({});
        SetModalHook({});
    }
    // Signs on as the user does (answering the host's prompts with `promptAnswer`), waits for the
    // welcome splash, goes to `keyword` when given and logs off.
    void Call(const char* promptAnswer, const char* keyword = nullptr) {
        ASSERT_NE(m_frame->SignOn(), nullptr);
        SendCommand(m_frame->SignOn(), 4006);
        QElapsedTimer t;
        t.start();
        while (!m_frame->Splash() && t.elapsed() < 120000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (auto* prompt = dynamic_cast<HostPromptDialog*>(m_frame->HostPrompt())) {
                if (prompt->Field()) prompt->Field()->setText(QString::fromLatin1(promptAnswer));
                SendCommand(prompt, prompt->Form().okButton);
            }
        }
        ASSERT_NE(m_frame->Splash(), nullptr) << "phase " << m_frame->Phase();
        Pump(300); // the welcome page's last bytes
        if (keyword) {
            SendRequest(1007, 1017, keyword);
            Pump(800);
        }
        SendCommand(m_frame, cmd::Logoff);
        Pump(100);
        ASSERT_EQ(m_frame->Phase(), 0);
    }
    // The call above, recorded to `path`.
    void RecordCall(const std::filesystem::path& path, const char* promptAnswer, const char* keyword = nullptr) {
        std::string error;
        ASSERT_TRUE(replay::StartRecording(path.string(), error)) << error;
        Call(promptAnswer, keyword);
        replay::StopRecording();
        Pump(50);
    }
    replay::ReplayResult Replay(callrec::Recording recording) {
        replay::CallReplayer replayer(std::move(recording), m_frame, true);
        replayer.SetPatience(5000);
        // As zlvo --replay does: the recorded settings, not what the recorded call left behind
        // (the host's password prompt stores the password it was given).
        replayer.SetApplySettings(true);
        replayer.Start();
        QElapsedTimer t;
        t.start();
        while (!replayer.Done() && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(replayer.Done());
        Pump(50);
        return replayer.Result();
    }
    FrameWindow* m_frame = nullptr;
};

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(ReplayTest, RecordedCallReplaysAndAChangeIsFoundAtItsEvent) {
    Set("UserID", "replay1");
    Set("UserPSW", "pass1r");
    const auto path = (qEnvironmentVariableIsSet("ZELVO_KEEP_RECORDING") ? std::filesystem::path("/tmp") : test::TestRoot()) / "call.zrec";
    RecordCall(path, "pass1r", "soaps"); // a department's list: commands with texts and numbers
    std::string error;
    const auto recording = callrec::ReadFile(path.string(), error);
    ASSERT_TRUE(recording) << error;

    const replay::ReplayResult same = Replay(*recording);
    EXPECT_TRUE(same.agreed) << same.report.toStdString();

    // One thing of the session changed in the recording, as a changed client would do it: a byte
    // of the first request it sends, or the text of a frame command its parser made.
    struct Change {
        const char* name;
        std::function<bool(callrec::Event&)> apply; // false: not this event
        const char* reportSays;
    };
    const Change changes[] = {
        {"request byte",
         [](callrec::Event& e) {
             if (e.kind != callrec::Kind::Sent || e.phase < 3 || e.bytes.size() <= 2) return false;
             e.bytes[1] = static_cast<char>(e.bytes[1] ^ 0x01);
             return true;
         },
         "Recorded:"},
        {"command text",
         [](callrec::Event& e) {
             if (e.kind != callrec::Kind::Command || e.phase < 4 || e.bytes.size() < 3) return false;
             e.bytes[2] = static_cast<char>(e.bytes[2] ^ 0x01);
             return true;
         },
         "frame command"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        callrec::Recording changed = *recording;
        std::size_t at = 0;
        for (std::size_t i = 0; i < changed.events.size() && at == 0; ++i)
            if (change.apply(changed.events[i])) at = i + 1;
        ASSERT_NE(at, 0u);
        const replay::ReplayResult differs = Replay(changed);
        EXPECT_FALSE(differs.agreed);
        EXPECT_EQ(differs.event, at) << differs.report.toStdString();
        EXPECT_NE(differs.report.indexOf(QStringLiteral("event %1 ").arg(at)), -1) << differs.report.toStdString();
        EXPECT_NE(differs.report.indexOf(QString::fromLatin1(change.reportSays)), -1) << differs.report.toStdString();
    }
}

TEST_F(ReplayTest, NoPasswordReachesTheRecording) {
    struct Case {
        const char* name;
        const char* user;
        const char* storedPassword; // Settings; empty: the host's prompt asks
        const char* promptAnswer;
        bool carrierLogin;
        const char* secret;         // what must not be in the file
    };
    const Case cases[] = {
        {"settings", "replay2", "stored2x", "stored2x", false, "stored2x"},
        {"carrier login", "replay3", "stored3x", "stored3x", true, "zelvo1"},
        {"password prompt", "replay4", "", "typed4x", false, "typed4x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set("UserID", c.user);
        Set("UserPSW", c.storedPassword);
        if (c.carrierLogin) {
            Set("NetworkScript", "1");
            Set("ScriptName", "zelvonet");
            Set("PhoneNumber", "(212)555-0150");
            Set("NetworkID", "5550001");
            Set("NetworkPSW", "zelvo1");
        } else {
            Set("NetworkScript", "0");
            Set("PhoneNumber", "(212)555-0100");
        }
        const auto path = (qEnvironmentVariableIsSet("ZELVO_KEEP_RECORDING") ? std::filesystem::path("/tmp") : test::TestRoot()) / (std::string(c.user) + ".zrec");
        RecordCall(path, c.promptAnswer);
        EXPECT_EQ(FileBytes(path).find(c.secret), std::string::npos);
        // Only secrets are masked: the dial command keeps every digit of the number.
        const std::string dial = std::string("ATDT") + (c.carrierLogin ? "(212)555-0150" : "(212)555-0100");
        EXPECT_NE(FileBytes(path).find(dial), std::string::npos) << dial;
        std::string error;
        auto recording = callrec::ReadFile(path.string(), error);
        ASSERT_TRUE(recording) << error;
        bool masked = false;
        for (const callrec::Event& e : recording->events) masked = masked || e.masked;
        EXPECT_TRUE(masked);
        const replay::ReplayResult r = Replay(*recording);
        EXPECT_TRUE(r.agreed) << r.report.toStdString();
    }
}

// Help > "Record this call...": the menu item (named for screen readers) asks for a file, shows
// that the recording runs, and the recording ends with the call; Stop Recording ends one at once.
TEST_F(ReplayTest, HelpMenuRecordsThisCall) {
    Set("UserID", "replay5");
    Set("UserPSW", "pass5rr");
    QMenu* help = nullptr;
    for (QAction* a : m_frame->menuBar()->actions())
        if (a->menu() && a->menu()->title() == QStringLiteral("&Help")) help = a->menu();
    ASSERT_NE(help, nullptr);
    const auto action = [help](int id) -> QAction* {
        for (QAction* a : help->actions())
            if (a->data().toInt() == id) return a;
        return nullptr;
    };
    QAction* record = action(cmd::RecordCall);
    QAction* stop = action(cmd::StopRecording);
    ASSERT_TRUE(record && stop);
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(help);
    ASSERT_NE(menu, nullptr);
    QStringList names;
    for (int i = 0; i < menu->childCount(); ++i) names << menu->child(i)->text(QAccessible::Name);
    EXPECT_TRUE(names.contains(QStringLiteral("Record this call..."))) << names.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(stop->isEnabled());

    const auto path = test::TestRoot() / "menu.zrec";
    QString suggested;
    replay::SetRecordPathHookForTesting([&](const QString& s) {
        suggested = s;
        return QString::fromStdString((test::TestRoot() / "menu").string()); // the extension is added
    });
    record->trigger();
    EXPECT_TRUE(suggested.endsWith(QStringLiteral(".zrec"))) << suggested.toStdString();
    emit help->aboutToShow();
    EXPECT_TRUE(record->isChecked());
    EXPECT_FALSE(record->isEnabled());
    EXPECT_EQ(record->text(), QStringLiteral("Recording to menu.zrec"));
    EXPECT_TRUE(stop->isEnabled());

    Call("pass5rr");
    Pump(50);
    EXPECT_FALSE(replay::IsRecording()) << "the recording goes on after the call";
    emit help->aboutToShow();
    EXPECT_TRUE(record->isEnabled());
    EXPECT_FALSE(record->isChecked());
    std::string error;
    auto recording = callrec::ReadFile(path.string(), error);
    ASSERT_TRUE(recording) << error;
    const replay::ReplayResult r = Replay(*recording);
    EXPECT_TRUE(r.agreed) << r.report.toStdString();

    // Stop Recording before any call: the file holds a recording without events.
    record->trigger();
    ASSERT_TRUE(replay::IsRecording());
    emit help->aboutToShow(); // the user opens the menu again
    stop->trigger();
    EXPECT_FALSE(replay::IsRecording());
    recording = callrec::ReadFile(path.string(), error);
    ASSERT_TRUE(recording) << error;
    EXPECT_TRUE(recording->events.empty());
    replay::SetRecordPathHookForTesting({});
}

} // namespace
