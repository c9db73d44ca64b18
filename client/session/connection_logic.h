// The connection's decision logic as pure functions: the phases, the modem-response scanner and the
// one-second timer. The frame window does the I/O around them.
#pragma once

#include <cstdint>
#include <string>

namespace zlvo::conn {

// nConnectPhase values.
enum Phase : std::int16_t {
    kOffline = 0,
    kDialling = 1,
    kScript = 2,
    kSessionStarting = 3,
    kSessionUp = 4,
    kDownload = 5,
};

// What happens to the phase.
enum class Event {
    Logon,           // 1003
    Dial,            // 1017, 1043 (with a screen name)
    Connect,         // 3100
    ScriptFinished,  // 3101
    SessionUp,       // 3022
    InvalidAccount,  // 2340
    LostConnection,  // 3020
    Logoff,          // 1004, answered OK
    SilentDrop,      // 2301
    Cancel,          // 2125 in the dialing box
    DownloadStart,   // 2275
    DownloadEnd,     // 2276
};

struct Transition {
    bool accepted = false;   // false: the event is ignored in this phase
    std::int16_t phase = 0;  // the phase afterwards
};

// The phase after `event` in `phase`. `scriptFlag` is the dial-time NetworkScript flag (Connect
// goes to the script phase when it is not 0). Connect is taken only while dialling; the script's end
// only while the script runs; lost connection only once the session is up (4) or downloading (5);
// the download's start only in a session, its end only during a download.
Transition NextPhase(std::int16_t phase, Event event, int scriptFlag);

// True when closing the frame must ask the logoff question instead (phase 3 or higher).
bool CloseNeedsLogoff(std::int16_t phase);

// The one-second timer.
enum class TimerAction {
    None,
    ParserTick,     // request type 1039 to the parser (phases 3 and 4)
    ScriptTick,     // ONESECONDCLICK (phase 2)
    DrawLogo,       // start-up: the logo is drawn, the count becomes 3
    PostLogon,      // start-up: the count becomes 4 and 1003 is posted
    PostDialTimeout // dialling: 55 s since dialling began, post 1019
};
struct TimerStep {
    TimerAction action = TimerAction::None;
    std::int16_t timerCount = 0; // nTimerCount afterwards
};
// `timerCount` is nTimerCount: -1 at frame creation, 3 after the logo, 4 after Logon, 5 when
// dialling starts, one more per second while dialling (1019 when it reaches 60).
TimerStep OnTimerTick(std::int16_t phase, std::int16_t timerCount);

// The modem-response scanner of the dialling phase: 63 characters and a write position. Bytes 32 to
// 127 are stored (the position wraps to 0 after 62), a carriage return ends the line, every other
// byte is dropped.
class ModemScanner {
public:
    struct Result {
        bool lineEnded = false; // a carriage return ended a line: show `line`
        bool connect = false;   // ... and it starts with "CONNECT" (case-sensitive)
        std::string line;
    };
    // Feeds one byte.
    Result Feed(std::uint8_t byte);
    void Reset();
    int Position() const { return m_nPos; }

private:
    char m_achLine[64] = {};
    int m_nPos = 0;
};

} // namespace zlvo::conn
