// The whole-call fixture: the real frame with the real link, parser and services against the
// in-process demo host, offscreen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "testing/requests.h"
#include "zlvhost/host.h"

class QDialog;

namespace zlvo {
class FrameWindow;
struct ShownMessage;
}

namespace zlvo::test {

// The demo host's options in tests: its accounts in TestRoot()/demohost, quick password hashing, a
// short start.
zlvhost::HostOptions DemoHostOptions();

// Runs the event loop until `done` holds, answering the frame's host prompts with `password` (and
// noting their names in `prompts` when given); false after `timeout_ms`.
bool RunUntilAnsweringPrompts(FrameWindow* frame, const std::string& password, const std::function<bool()>& done,
                              int timeout_ms = 120000, std::vector<std::string>* prompts = nullptr);

// Before each case: the user's profile (the account below, the demo number, no login script, no
// first-time message), message boxes answered OK and modal dialogs accepted (both logged), the
// service waits made instant, the routing state cleared, the demo host's options (DemoHostOptions;
// a fixture may set others after this SetUp), and the frame window shown with its first timer ticks. After it: the call
// is hung up and the frame goes.
class CallFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs the event loop until `done` holds, answering the host's prompts with the account's
    // password; false after `timeout_ms` (generous, as the plain RunUntil's).
    bool RunUntil(const std::function<bool()>& done, int timeout_ms = 120000);
    // Waits for the sign-on panel and presses its Connect button.
    void PressConnect();
    // Logs every request on its way to the parser from now on (call it after SetUp).
    void LogRequests();
    std::vector<Request>& Requests() { return m_requestLog->requests; }
    // Whether a request of `type` was logged.
    bool Sent(int type) const;

    // How a message box and a modal dialog are answered; by default each is logged (m_messages,
    // m_modals) and answered OK or accepted.
    virtual int AnswerMessage(const ShownMessage& message);
    virtual int AnswerModal(QDialog* dialog);

    // Set in a derived fixture's constructor.
    std::string m_userId = "viewer7";
    std::string m_password = "pass777";
    std::vector<std::pair<std::string, std::string>> m_settings = {{"MyListingArea", "0"}};

    FrameWindow* m_frame = nullptr;
    std::vector<std::string> m_messages, m_modals, m_prompts;
    std::unique_ptr<RequestLog> m_requestLog;
};

} // namespace zlvo::test
