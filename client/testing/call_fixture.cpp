// The whole-call fixture.
#include "testing/call_fixture.h"

#include <QDialog>
#include <QLineEdit>

#include "app/frame.h"
#include "app/services.h"
#include "routing/window_routing.h"
#include "session/host_prompt.h"
#include "session/signon.h"
#include "testing/environment.h"
#include "testing/run_until.h"
#include "ui/command.h"
#include "ui/command_ids.h"
#include "ui/message_box.h"
#include "zlv/profile.h"
#include "zlvhost/host.h"

namespace zlvo::test {

// Runs a whole call for a test against the demo host. SetUp writes the profile, installs the hooks
// and shows a real frame; RunUntil then turns the event loop and answers the host's prompts as
// they appear. The message and modal hooks hold a pointer to the fixture, so TearDown clears them
// before it goes. Requests are logged only once LogRequests has been called.
zlvhost::HostOptions DemoHostOptions() {
    zlvhost::HostOptions options;
    options.dataDir = (TestRoot() / "demohost").string();
    options.passwordIterations = 1000;
    options.startDelay_ms = 50;
    return options;
}

void CallFixture::SetUp() {
    // What an earlier case left is ended, and its deferred deletions run, before the routing state
    // is replaced.
    routing::EndOfCall();
    Pump();
    routing::Routing() = routing::RoutingState{};
    std::vector<std::pair<std::string, std::string>> settings = {{"UserID", m_userId},
                                                                  {"UserPSW", m_password},
                                                                  {"PhoneNumber", "(212)555-0100"},
                                                                  {"NetworkScript", "0"},
                                                                  {"FirstTimeMessage", "0"}};
    // The derived fixture's pairs go last, so for a repeated key such as "NetworkScript" its value
    // is written over the default.
    settings.insert(settings.end(), m_settings.begin(), m_settings.end());
    for (const auto& [key, value] : settings)
        ASSERT_TRUE(zlv::profile::WriteUserString("Zelvo Online", key.c_str(), value.c_str())) << key;
    zlvhost::SetDemoHostOptions(DemoHostOptions());
    SetServiceWaitForTesting([](std::uint32_t) {});
    SetMessageHook([this](const ShownMessage& m) { return AnswerMessage(m); });
    SetModalHook([this](QDialog* d) { return AnswerModal(d); });
    m_frame = new FrameWindow(RealServices(), nullptr);
    m_frame->resize(800, 600);
    m_frame->show();
    m_frame->TimerTick();
    m_frame->TimerTick();
}

void CallFixture::TearDown() {
    // The frame is null when a failed assertion ended SetUp early, as gtest still calls TearDown
    // then.
    if (m_frame && m_frame->Phase() != 0) SendCommand(m_frame, cmd::DropCall);
    Pump();
    delete m_frame;
    m_frame = nullptr;
    Pump();
    // The log outlives the frame, so requests sent while the frame closes are still taken; its
    // destructor clears the request sink.
    m_requestLog.reset();
    SetMessageHook({});
    SetModalHook({});
    SetServiceWaitForTesting({});
}

bool RunUntilAnsweringPrompts(FrameWindow* frame, const std::string& password, const std::function<bool()>& done,
                              int timeout_ms, std::vector<std::string>* prompts) {
    return RunUntil(done, timeout_ms, [&] {
        // The prompt is looked up anew each turn. The cast gives null when there is none, and one
        // still open on the next turn is answered and noted again.
        if (auto* prompt = dynamic_cast<HostPromptDialog*>(frame->HostPrompt())) {
            if (prompts) prompts->push_back(prompt->objectName().toStdString());
            if (prompt->Field()) prompt->Field()->setText(QString::fromStdString(password));
            SendCommand(prompt, prompt->Form().okButton);
        }
    });
}

int CallFixture::AnswerMessage(const ShownMessage& m) {
    m_messages.push_back(m.text.toStdString());
    return static_cast<int>(kIdOk);
}

int CallFixture::AnswerModal(QDialog* d) {
    m_modals.push_back(d->objectName().toStdString());
    return static_cast<int>(QDialog::Accepted);
}

bool CallFixture::RunUntil(const std::function<bool()>& done, int timeout_ms) {
    return RunUntilAnsweringPrompts(m_frame, m_password, done, timeout_ms, &m_prompts);
}

bool CallFixture::Sent(int type) const {
    // Before LogRequests there is no log and the answer is false; Requests() has no such check and
    // needs the log to exist.
    if (!m_requestLog) return false;
    for (const Request& r : m_requestLog->requests)
        if (r.type == type) return true;
    return false;
}

void CallFixture::PressConnect() {
    // A timeout fails the test but leaves only this method; the test body goes on after the call.
    ASSERT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
    SendCommand(m_frame->SignOn(), SignOnButton::Connect);
}

void CallFixture::LogRequests() {
    m_requestLog = std::make_unique<RequestLog>(
        [](std::uint16_t type, std::int16_t value, const char* text) { return RealServices().SendData(type, value, text); });
}

} // namespace zlvo::test
