// The connection's decision logic as pure functions: the phases, the modem-response scanner and the
// one-second timer. The frame window does the I/O around them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
    Logon,           // cmd::Logon
    Dial,            // cmd::Dial, UpdateMyGuide (with a screen name)
    Connect,         // cmd::ModemConnect
    ScriptFinished,  // cmd::ScriptFinished
    SessionUp,       // cmd::SessionUp
    InvalidAccount,  // cmd::InvalidAccount
    LostConnection,  // cmd::LostConnection
    Logoff,          // cmd::Logoff, answered OK
    SilentDrop,      // cmd::DropCall
    Cancel,          // cmd::PaneClose in the dialing box
    DownloadStart,   // cmd::StartDownload
    DownloadEnd,     // cmd::EndDownload
};

struct Transition {
    bool accepted = false;   // false: the event is ignored in this phase
    std::int16_t phase = 0;  // the phase afterwards
};

// The phase after `event` in `phase`, from the phase x event matrix in connection_logic.cpp (every
// cell stated). `scriptFlag` is the dial-time NetworkScript flag (Connect goes to the script phase
// when it is not 0). Connect is taken only while dialling; the script's end only while the script
// runs; lost connection only once the session is up (4) or downloading (5); the download's start
// only in a session, its end only during a download. An unknown phase takes no event.
Transition NextPhase(std::int16_t phase, Event event, int scriptFlag);

// True when closing the frame must ask the logoff question instead (phase 3 or higher).
bool CloseNeedsLogoff(std::int16_t phase);

// The one-second timer.
enum class TimerAction {
    None,
    ParserTick,     // ReqTick to the parser (phases 3 and 4)
    ScriptTick,     // ONESECONDCLICK (phase 2)
    DrawLogo,       // start-up: the logo is drawn, the count becomes 3
    PostLogon,      // start-up: the count becomes 4 and cmd::Logon is posted
    PostDialTimeout // dialling: 55 s since dialling began, post cmd::DialTimeout
};
struct TimerStep {
    TimerAction action = TimerAction::None;
    std::int16_t timerCount = 0; // nTimerCount afterwards
};
// `timerCount` is nTimerCount: -1 at frame creation, 3 after the logo, 4 after Logon, 5 when
// dialling starts, one more per second while dialling (cmd::DialTimeout when it reaches 60).
TimerStep OnTimerTick(std::int16_t phase, std::int16_t timerCount);

// A modem's result codes, from the verbal words or the numeric codes of a modem set to V0.
enum class ModemResult {
    None,       // not a result line (an echo, a register value, text)
    Ok,         // "OK", 0
    Connect,    // "CONNECT..." (the first seven characters), 1, 5, 9, 10 and up
    Ring,       // "RING", 2
    NoCarrier,  // "NO CARRIER", 3
    Error,      // "ERROR", 4
    NoDialtone, // "NO DIALTONE", 6
    Busy,       // "BUSY", 7
    NoAnswer,   // "NO ANSWER", 8
};
// What one whole line means. Verbal words are matched case-sensitively as the whole line (CONNECT by
// its first seven characters); a line of digits only is a numeric code.
ModemResult ClassifyModemLine(std::string_view line);
// The message shown when `result` ends a dialling attempt; nullptr for the results that do not.
const char* DialFailureMessage(ModemResult result);

// The modem-response scanner of the dialling phase: 63 characters and a write position. Bytes 32 to
// 127 are stored (the position wraps to 0 after 62), a carriage return ends the line, every other
// byte is dropped.
//
// It also tells which final result answers the dial command. The initialisation string goes out
// just before the dial string and its answer is read with the dial's, so when the initialisation is
// a command ("AT..."), the first final result (or the echo of the dial command) belongs to it and
// only the results after it can end the attempt. CONNECT always connects.
class ModemScanner {
public:
    struct Result {
        bool lineEnded = false; // a carriage return ended a line: show `line`
        bool connect = false;   // ... and it is a CONNECT result (verbal or numeric)
        ModemResult failure = ModemResult::None; // ... or a final result that ends the attempt
        std::string line;
    };
    // Feeds one byte.
    Result Feed(std::uint8_t byte);
    // A new call. `initAnswers`: the initialisation string is a modem command (its answer precedes
    // the dial's).
    void Reset(bool initAnswers = false);
    int Position() const { return m_nPos; }

    // Quiet modems (Q1) say nothing: on a port with modem lines a rising carrier detect while
    // dialling stands for CONNECT. CarrierRose records it; DialTick, called every second of the
    // dialling, is true on the second tick after it, so that a CONNECT line that comes with the
    // carrier is read first.
    void CarrierRose();
    bool DialTick();

private:
    char m_achLine[64] = {};
    int m_nPos = 0;
    bool m_bAwaitingInit = false;
    bool m_bFailed = false;   // a failure was reported: the attempt is over
    int m_nCarrierTicks = -1; // ticks since the carrier rose, -1 none
};

// Carrier loss on a port without modem lines (a pseudo-terminal, TCP): the modem's "NO CARRIER"
// arriving as a whole line, that is after a line break (or as the first bytes of the connection)
// and followed by a carriage return or line feed. Fed every block of the session; a port with modem
// lines reports carrier through them, so the watch is switched off there.
class CarrierLineWatch {
public:
    // A new connection; `active` is false on a port with modem lines.
    void Reset(bool active);
    // True when this block completed a "NO CARRIER" line.
    bool Feed(const std::uint8_t* data, int length);

private:
    bool m_bActive = false;
    bool m_bLineStart = true;
    int m_nMatched = -1; // characters of "NO CARRIER" matched at a line start; -1 none
};

} // namespace zlvo::conn
