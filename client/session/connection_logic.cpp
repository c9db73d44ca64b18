// The connection's decision logic: phases, the modem-response scanner and the timer.
#include "session/connection_logic.h"

#include <cstring>

namespace zlvo::conn {

namespace {
// The cells of the phase x event matrix: the phase afterwards, or one of these.
constexpr std::int16_t kIgnored = -1;  // the event does nothing in this phase
// Both markers are negative so that they cannot be mistaken for a phase, which is a column number
// from 0 to 5.
constexpr std::int16_t kByScript = -2; // the script phase when a login script is set, else the session start

constexpr std::int16_t X = kIgnored, S = kByScript;
// One row per event (in the order of Event), one column per phase: offline, dialling, script,
// session starting, session up, download.
constexpr std::int16_t kNextPhase[12][6] = {
    /* Logon          */ {0, 0, 0, 0, 0, 0},
    /* Dial           */ {1, 1, 1, 1, 1, 1},
    /* Connect        */ {X, S, X, X, X, X},
    /* ScriptFinished */ {X, X, 3, X, X, X},
    /* SessionUp      */ {X, X, X, 4, 4, X},
    /* InvalidAccount */ {0, 0, 0, 0, 0, 0},
    /* LostConnection */ {X, X, X, X, 0, 0},
    /* Logoff         */ {0, 0, 0, 0, 0, 0},
    /* SilentDrop     */ {0, 0, 0, 0, 0, 0},
    /* Cancel         */ {0, 0, 0, 0, 0, 0},
    /* DownloadStart  */ {X, X, X, 5, 5, X},
    /* DownloadEnd    */ {X, X, X, X, X, 4},
};
// An event inserted before DownloadEnd shifts its value and stops the build, a reminder that the
// rows are found by the event's number.
static_assert(static_cast<int>(Event::DownloadEnd) == 11, "one matrix row per event");
} // namespace

// The flag in the result tells whether the event applied, not whether the phase changed: Logon
// while offline gives true and phase 0, LostConnection while dialling gives false and leaves the
// phase alone. The range check comes first because the phase indexes the table.
Transition NextPhase(std::int16_t phase, Event event, int scriptFlag) {
    if (phase < kOffline || phase > kDownload) return {false, phase};
    const std::int16_t next = kNextPhase[static_cast<int>(event)][phase];
    if (next == kIgnored) return {false, phase};
    if (next == kByScript) return {true, scriptFlag != 0 ? kScript : kSessionStarting};
    return {true, next};
}

// Relies on the numeric order of the phases: session starting, session up and download all lie at
// or above the limit.
bool CloseNeedsLogoff(std::int16_t phase) { return phase >= kSessionStarting; }

// Keeps no state: the caller must store the returned count and pass it in at the next tick. The
// running session and the script take the tick before the count is looked at, and leave it
// unchanged.
TimerStep OnTimerTick(std::int16_t phase, std::int16_t timerCount) {
    if (phase == kSessionStarting || phase == kSessionUp) return {TimerAction::ParserTick, timerCount};
    if (phase == kScript) return {TimerAction::ScriptTick, timerCount};
    // The dial timeout runs only from a count above 4, since the lower values belong to the
    // start-up steps below. Starting at 5, the 55th tick reaches 60 and posts the timeout; later
    // ticks count on without posting it again.
    if (phase == kDialling && timerCount > 4) {
        const std::int16_t next = static_cast<std::int16_t>(timerCount + 1);
        return {next == 60 ? TimerAction::PostDialTimeout : TimerAction::None, next};
    }
    // Start-up goes from -1 (draw the logo) to 3, then posts the logon and rests at 4, so each
    // step happens once.
    if (timerCount == -1) return {TimerAction::DrawLogo, 3};
    if (timerCount == 3) return {TimerAction::PostLogon, 4};
    return {TimerAction::None, timerCount};
}

namespace {

// The result is a view into the caller's text and must not outlive it.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// RING is only progress; a final result is one that ends a command.
bool IsFinal(ModemResult r) { return r != ModemResult::None && r != ModemResult::Ring; }

} // namespace

ModemResult ClassifyModemLine(std::string_view line) {
    // Only the beginning is compared, so text after the word, as in "CONNECT 2400", does not
    // matter.
    if (line.size() >= 7 && line.substr(0, 7) == "CONNECT") return ModemResult::Connect;
    const std::string_view word = TrimBlanks(line);
    if (word.empty()) return ModemResult::None;
    // Modems can answer with numbers instead of words. Up to three digits are read as a code, so
    // "7" is Busy and "12" is Connect; a longer number, such as an echoed telephone number, falls
    // through to the words and gives None.
    if (word.size() <= 3 && word.find_first_not_of("0123456789") == std::string_view::npos) {
        int code = 0;
        for (char c : word) code = code * 10 + (c - '0');
        switch (code) {
        case 0: return ModemResult::Ok;
        case 2: return ModemResult::Ring;
        case 3: return ModemResult::NoCarrier;
        case 4: return ModemResult::Error;
        case 6: return ModemResult::NoDialtone;
        case 7: return ModemResult::Busy;
        case 8: return ModemResult::NoAnswer;
        case 1: case 5: case 9: return ModemResult::Connect;
        default: return code >= 10 ? ModemResult::Connect : ModemResult::None;
        }
    }
    struct Word {
        std::string_view text;
        ModemResult result;
    };
    static constexpr Word kWords[] = {
        {"OK", ModemResult::Ok},
        {"RING", ModemResult::Ring},
        {"NO CARRIER", ModemResult::NoCarrier},
        {"ERROR", ModemResult::Error},
        {"NO DIALTONE", ModemResult::NoDialtone},
        {"NO DIAL TONE", ModemResult::NoDialtone},
        {"BUSY", ModemResult::Busy},
        {"NO ANSWER", ModemResult::NoAnswer},
    };
    // The whole trimmed line must equal the word, in capitals, so a line that merely contains
    // "BUSY" is not a result.
    for (const Word& w : kWords)
        if (word == w.text) return w.result;
    return ModemResult::None;
}

const char* DialFailureMessage(ModemResult result) {
    switch (result) {
    case ModemResult::Busy: return "The line is busy.\nPlease try again later.";
    case ModemResult::NoCarrier:
        return "The modem could not connect: no carrier.\nPlease check the number or try again later.";
    case ModemResult::NoDialtone:
        return "The modem hears no dial tone.\nPlease check that the telephone line is plugged in.";
    case ModemResult::NoAnswer:
        return "There was no answer.\nPlease check the number or try again later.";
    case ModemResult::Error:
        return "The modem refused the dial command (ERROR).\nPlease check the dial prefix and the modem "
               "settings in Communications Setup.";
    // The null is also a test: ModemScanner::Feed treats a result as a dial failure exactly when
    // it has a message here.
    default: return nullptr;
    }
}

// Collects printable bytes until a carriage return, then classifies the line. Line feeds are
// dropped with the other control characters, so "\r\nBUSY\r\n" gives an empty line and then
// "BUSY".
ModemScanner::Result ModemScanner::Feed(std::uint8_t byte) {
    Result result;
    if (byte == '\r') {
        result.lineEnded = true;
        result.line.assign(m_achLine, static_cast<std::size_t>(m_nPos));
        m_nPos = 0;
        const ModemResult r = ClassifyModemLine(result.line);
        result.connect = r == ModemResult::Connect;
        if (r != ModemResult::None) m_nCarrierTicks = -1; // the modem speaks: no need to read the carrier
        // Until the initialisation is answered, results are not reported as dial failures: an
        // ERROR here ends the waiting and returns before the failure test. A connect is still
        // reported, as it was set above.
        if (m_bAwaitingInit) {
            // The echo of the dial command, or the first final result, ends the initialisation's answer.
            const std::string_view l = TrimBlanks(result.line);
            if (IsFinal(r) || (l.size() >= 3 && (l[0] == 'A' || l[0] == 'a') && (l[1] == 'T' || l[1] == 't') &&
                               (l[2] == 'D' || l[2] == 'd')))
                m_bAwaitingInit = false;
            return result;
        }
        // One failure is reported per dial; further ones are held back until Reset.
        if (DialFailureMessage(r) && !m_bFailed) {
            result.failure = r;
            m_bFailed = true;
        }
        return result;
    }
    if (byte < 32 || byte > 127) return result;
    m_achLine[m_nPos] = static_cast<char>(byte);
    // Keeps the position within 0 to 62. An overlong line starts over at the front, so of 70
    // characters only the last 7 are classified.
    if (++m_nPos > 62) m_nPos = 0;
    return result;
}

void ModemScanner::Reset(bool initAnswers) {
    m_nPos = 0;
    m_bAwaitingInit = initAnswers;
    m_bFailed = false;
    m_nCarrierTicks = -1;
}

void ModemScanner::CarrierRose() { m_nCarrierTicks = 0; }

// Turns true once, on the second tick after CarrierRose, provided Feed recognised no modem result
// in between. The count goes 0, 1, 2 and then back to -1, which means not waiting.
bool ModemScanner::DialTick() {
    if (m_nCarrierTicks < 0) return false;
    if (++m_nCarrierTicks < 2) return false;
    m_nCarrierTicks = -1;
    return true;
}

void CarrierLineWatch::Reset(bool active) {
    m_bActive = active;
    m_bLineStart = true;
    m_nMatched = -1;
}

// Looks for a line that is exactly "NO CARRIER". The match is kept between calls, so the words may
// arrive split over several buffers.
bool CarrierLineWatch::Feed(const std::uint8_t* data, int length) {
    static constexpr std::string_view kWords = "NO CARRIER";
    if (!m_bActive) return false;
    bool lost = false;
    for (int i = 0; i < length; ++i) {
        const char c = static_cast<char>(data[i]);
        const bool lineBreak = c == '\r' || c == '\n';
        // Must be tested before the line break clears the count. The full ten characters followed
        // by anything else set it to -1, so "NO CARRIER X" is no loss.
        if (m_nMatched == static_cast<int>(kWords.size()) && lineBreak) lost = true;
        if (lineBreak) {
            m_bLineStart = true;
            m_nMatched = -1;
            continue;
        }
        if (m_bLineStart) {
            m_bLineStart = false;
            m_nMatched = 0;
        }
        if (m_nMatched >= 0 && m_nMatched < static_cast<int>(kWords.size()) &&
            c == kWords[static_cast<std::size_t>(m_nMatched)])
            ++m_nMatched;
        else
            m_nMatched = -1;
    }
    // The loop runs to the end of the buffer even after a hit, so the line state fits the next
    // call's data.
    return lost;
}

} // namespace zlvo::conn
