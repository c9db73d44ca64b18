// A scripted client for end-to-end tests: the real page-stream parser wired to a host connection,
// answering the sign-on dialogs as the client's windows do and logging what the parser reports.
// Setting ZLVHOST_E2E_TRACE in the environment prints the exchange while a test runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vidparse.h"
#include "zlvhost/host.h"

namespace zlvhost::testing {

struct Event {
    char kind; // 'P' page, 'D' dialog, 'S' status, 'T' data, 'M' menu
    int id;
    int index;
    std::string text;
};

class ParserClient final {
public:
    // `deliver` takes the client's bytes and returns the host's answer.
    explicit ParserClient(std::function<std::string(const std::string&)> deliver);
    ~ParserClient();
    ParserClient(const ParserClient&) = delete;
    ParserClient& operator=(const ParserClient&) = delete;

    // The session set-up requests of a page phase, with the stored screen name and password.
    void BeginSession(const std::string& autoReply, const std::string& autoKeyword);
    // Hands host bytes to the parser and runs the exchange until both sides are quiet.
    void Receive(const std::string& hostBytes);
    // One request, then the exchange it starts.
    int Request(std::uint16_t type, std::int16_t value, const char* text = nullptr);

    // What the sign-on dialogs answer.
    std::string screenName = "tester";
    std::string password = "pw1234";
    std::string confirmation; // empty: the password again

    std::vector<Event> events;
    std::vector<std::string> sentToHost;
    int frames = -1, submenus = -1, coverEntries = -1, lastSubmenuSelected = -1;
    std::string lastSubmenuTitle;

    bool Saw(char kind, int id) const;
    int CountOf(char kind, int id) const;
    std::vector<std::string> DataTexts(int id) const;
    void ClearLog() { events.clear(); sentToHost.clear(); }

    // Callback plumbing (static entry points need one current client).
    void OnSend(const char* bytes, std::uint16_t count);
    void OnMenu(std::uint16_t id, std::uint32_t handle);
    void OnPage(std::uint16_t id);
    void OnDialog(std::uint16_t id);
    void OnData(std::uint16_t id, std::uint16_t index, const char* text);
    void OnStatus(std::uint16_t code);

private:
    void Pump();
    std::function<std::string(const std::string&)> m_deliver;
    std::string m_outgoing;
    std::vector<std::function<void()>> m_posted;
    int m_depth = 0;
};

} // namespace zlvhost::testing
