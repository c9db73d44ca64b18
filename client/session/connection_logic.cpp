// The connection's decision logic: phases, the modem-response scanner and the timer.
#include "session/connection_logic.h"

#include <cstring>

namespace zlvo::conn {

Transition NextPhase(std::int16_t phase, Event event, int scriptFlag) {
    auto to = [](std::int16_t p) { return Transition{true, p}; };
    const Transition ignored{false, phase};
    switch (event) {
    case Event::Logon: return to(kOffline);
    case Event::Dial: return to(kDialling);
    case Event::Connect:
        if (phase != kDialling) return ignored;
        return to(scriptFlag != 0 ? kScript : kSessionStarting);
    case Event::ScriptFinished: return phase == kScript ? to(kSessionStarting) : ignored;
    case Event::SessionUp:
        return phase == kSessionStarting || phase == kSessionUp ? to(kSessionUp) : ignored;
    case Event::InvalidAccount: return to(kOffline);
    case Event::LostConnection: return phase == kSessionUp || phase == kDownload ? to(kOffline) : ignored;
    case Event::Logoff: return to(kOffline);
    case Event::SilentDrop: return to(kOffline);
    case Event::Cancel: return to(kOffline);
    case Event::DownloadStart:
        return phase == kSessionStarting || phase == kSessionUp ? to(kDownload) : ignored;
    case Event::DownloadEnd: return phase == kDownload ? to(kSessionUp) : ignored;
    }
    return ignored;
}

bool CloseNeedsLogoff(std::int16_t phase) { return phase >= kSessionStarting; }

TimerStep OnTimerTick(std::int16_t phase, std::int16_t timerCount) {
    if (phase == kSessionStarting || phase == kSessionUp) return {TimerAction::ParserTick, timerCount};
    if (phase == kScript) return {TimerAction::ScriptTick, timerCount};
    if (phase == kDialling && timerCount > 4) {
        const std::int16_t next = static_cast<std::int16_t>(timerCount + 1);
        return {next == 60 ? TimerAction::PostDialTimeout : TimerAction::None, next};
    }
    if (timerCount == -1) return {TimerAction::DrawLogo, 3};
    if (timerCount == 3) return {TimerAction::PostLogon, 4};
    return {TimerAction::None, timerCount};
}

ModemScanner::Result ModemScanner::Feed(std::uint8_t byte) {
    Result result;
    if (byte == '\r') {
        result.lineEnded = true;
        result.line.assign(m_achLine, static_cast<std::size_t>(m_nPos));
        result.connect = m_nPos >= 7 && std::memcmp(m_achLine, "CONNECT", 7) == 0;
        m_nPos = 0;
        return result;
    }
    if (byte < 32 || byte > 127) return result;
    m_achLine[m_nPos] = static_cast<char>(byte);
    if (++m_nPos > 62) m_nPos = 0;
    return result;
}

void ModemScanner::Reset() { m_nPos = 0; }

} // namespace zlvo::conn
