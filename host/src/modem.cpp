// The virtual Hayes modem: command parsing, result codes, dialling and the "+++" escape.
#include "zlvhost/modem.h"

#include <cctype>
#include <cstdio>

namespace zlvhost {

// Keeps only the ASCII digits, so "1-800-555-1234" and "T1,800 5551234" both give "18005551234".
// Text with no digits gives an empty string, which DialReaches treats as no match.
std::string DialDigits(std::string_view text) {
    std::string d;
    for (char c : text)
        if (c >= '0' && c <= '9') d.push_back(c);
    return d;
}

// Compares from the right, so prefixes the caller dials first do not matter: dialled "915551234"
// reaches the number "555-1234". `dialled` must already be reduced to digits, because only
// `number` is cleaned here. An empty side never matches; without that test an empty number would
// be a suffix of every call.
bool DialReaches(std::string_view dialled, std::string_view number) {
    const std::string n = DialDigits(number);
    if (n.empty() || dialled.empty()) return false;
    auto endsWith = [&](std::string_view tail) {
        return dialled.size() >= tail.size() && dialled.substr(dialled.size() - tail.size()) == tail;
    };
    if (endsWith(n)) return true;
    // Local dialling of a long number: "18005551234" is also reached by "5551234", its last seven
    // digits. Numbers of seven digits or fewer have already been compared whole.
    return n.size() > 7 && endsWith(std::string_view(n).substr(n.size() - 7));
}

Modem::Modem(ModemConfig config) : m_config(std::move(config)) { Reset(); }

// Restores the settings and S registers only. The mode, the typed line and the held escape
// characters are left alone, so a Z or &F given during a call does not end it.
void Modem::Reset() {
    m_echo = true;
    m_verbose = true;
    m_quiet = false;
    m_x = 4;
    m_dcd = 1;
    m_dtr = 2;
    m_s.fill(0);
    m_s[2] = '+';
    m_s[3] = 13;
    m_s[4] = 10;
    m_s[5] = 8;
    m_s[6] = 2;
    m_s[7] = 50;
    m_s[8] = 2;
    m_s[10] = 14;
    m_s[12] = 50;
}

// Frames the text with the current S3 and S4 characters, so with the defaults "OK" goes out as CR
// LF OK CR LF. Changing those registers changes the framing of the next reply.
void Modem::Line(std::string_view text, ModemOutput& out) const {
    const char cr = static_cast<char>(m_s[3]);
    const char lf = static_cast<char>(m_s[4]);
    out.toClient += cr;
    out.toClient += lf;
    out.toClient += text;
    out.toClient += cr;
    out.toClient += lf;
}

// Quiet mode suppresses only the text sent to the client. Callers still change the mode and push
// their events themselves, so the connection state must never depend on this output.
void Modem::Report(Result r, ModemOutput& out) {
    if (m_quiet) return;
    int code = 0;
    std::string word;
    switch (r) {
    case Result::Ok: code = 0; word = "OK"; break;
    case Result::Connect: {
        const unsigned bps = m_config.connectSpeed_bps;
        if (m_x == 0) {
            code = 1;
            word = "CONNECT";
        } else {
            // The numeric code is the first speed step that is not below the configured rate: 9600
            // gives 12, 14400 gives 13 and anything faster gives 14. X0 avoids this table and
            // reports the plain CONNECT with code 1.
            code = bps <= 1200 ? 5 : bps <= 2400 ? 10 : bps <= 4800 ? 11 : bps <= 9600 ? 12 : bps <= 14400 ? 13 : 14;
            word = "CONNECT " + std::to_string(bps);
        }
        break;
    }
    case Result::Ring: code = 2; word = "RING"; break;
    case Result::NoCarrier: code = 3; word = "NO CARRIER"; break;
    case Result::Error: code = 4; word = "ERROR"; break;
    case Result::NoDialtone: code = 6; word = "NO DIALTONE"; break;
    case Result::Busy:
        // Without busy detection (X0..X2) a busy line is only a call that did not connect.
        if (m_x < 3) { code = 3; word = "NO CARRIER"; }
        else { code = 7; word = "BUSY"; }
        break;
    case Result::NoAnswer: code = 8; word = "NO ANSWER"; break;
    }
    if (m_verbose) {
        Line(word, out);
    } else {
        // The numeric form is the code followed by the S3 character alone, without a leading CR LF
        // or a trailing line feed.
        out.toClient += std::to_string(code);
        out.toClient += static_cast<char>(m_s[3]);
    }
}

// The mode is tested again for each byte, because a command inside the chunk can change it. Once a
// dial command has connected, the remaining bytes of the same call go to the service.
ModemOutput Modem::Feed(std::string_view bytes, std::uint32_t now_ms) {
    ModemOutput out;
    for (char c : bytes) {
        if (m_mode == Mode::Online) {
            const char esc = static_cast<char>(m_s[2]);
            // An S2 value above 127 turns the escape off, and every byte then passes through as
            // data.
            const bool escEnabled = m_s[2] <= 127;
            if (escEnabled && c == esc) {
                // The first escape character needs a silence of at least the guard time before it;
                // the second and third must each follow the previous one within the guard time.
                // The unsigned subtraction stays correct when the millisecond counter wraps.
                const bool guarded = m_plusCount == 0 ? now_ms - m_lastData_ms >= Guard_ms()
                                                      : now_ms - m_lastPlus_ms < Guard_ms();
                if (guarded && m_plusCount < 3) {
                    ++m_plusCount;
                    m_lastPlus_ms = now_ms;
                    m_lastData_ms = now_ms;
                    continue;
                }
            }
            // A byte that breaks the sequence first releases the held characters, which keeps the
            // order of the data. For example, "++a" reaches the service unchanged, and a fourth
            // quick "+" sends all four.
            FlushPluses(out);
            out.toService.push_back(c);
            m_lastData_ms = now_ms;
            continue;
        }
        CommandByte(c, out, now_ms);
    }
    return out;
}

void Modem::FlushPluses(ModemOutput& out) {
    if (m_plusCount > 0) out.toService.append(static_cast<std::size_t>(m_plusCount), static_cast<char>(m_s[2]));
    m_plusCount = 0;
}

// Completes what Feed cannot: the silence after the last escape character. Three held characters
// followed by a full guard time switch to command mode with the call still up; one or two were
// ordinary data and are released to the service.
ModemOutput Modem::Tick(std::uint32_t now_ms) {
    ModemOutput out;
    if (m_mode != Mode::Online || m_plusCount == 0) return out;
    if (now_ms - m_lastPlus_ms < Guard_ms()) return out;
    if (m_plusCount == 3) {
        m_plusCount = 0;
        m_mode = Mode::OnlineCommand;
        m_line.clear();
        Report(Result::Ok, out);
        out.events.push_back(ModemOutput::Event::Escaped);
    } else {
        FlushPluses(out);
    }
    return out;
}

// Tells the caller how long it may wait before calling Tick: -1 when no escape characters are
// held, 0 when the guard time has already passed, otherwise the remaining milliseconds.
int Modem::NextDeadline_ms(std::uint32_t now_ms) const {
    if (m_mode != Mode::Online || m_plusCount == 0) return -1;
    const std::uint32_t since = now_ms - m_lastPlus_ms;
    return since >= Guard_ms() ? 0 : static_cast<int>(Guard_ms() - since);
}

// Does nothing when no call is up, so a repeated hang-up produces neither a second NO CARRIER nor
// a second event. Held escape characters are dropped, since the connection they belonged to is
// gone.
ModemOutput Modem::RemoteHangUp() {
    ModemOutput out;
    if (m_mode == Mode::Command) return out;
    m_mode = Mode::Command;
    m_plusCount = 0;
    m_line.clear();
    Report(Result::NoCarrier, out);
    out.events.push_back(ModemOutput::Event::HungUp);
    return out;
}

// The &D setting decides: 0 keeps the call, 1 returns to command mode with the call held, 2 and 3
// hang up. In each case a half-typed command line is discarded.
ModemOutput Modem::DropDtr() {
    ModemOutput out;
    switch (m_dtr) {
    case 0: break;
    case 1:
        if (m_mode == Mode::Online) {
            FlushPluses(out);
            m_mode = Mode::OnlineCommand;
            Report(Result::Ok, out);
            out.events.push_back(ModemOutput::Event::Escaped);
        }
        break;
    default:
        if (m_mode != Mode::Command) {
            m_mode = Mode::Command;
            m_plusCount = 0;
            Report(Result::NoCarrier, out);
            out.events.push_back(ModemOutput::Event::HungUp);
        }
        // The reset comes after the report, so NO CARRIER still goes out in the format and quiet
        // setting that the client had chosen.
        if (m_dtr == 3) Reset();
        break;
    }
    m_line.clear();
    return out;
}

void Modem::CommandByte(char c, ModemOutput& out, std::uint32_t now_ms) {
    const char cr = static_cast<char>(m_s[3]);
    const char bs = static_cast<char>(m_s[5]);
    // "A/" repeats the last command line at once.
    if (c == '/' && (m_prev == 'A' || m_prev == 'a') && m_line.size() == 1) {
        if (m_echo) out.toClient.push_back(c);
        m_line.clear();
        m_prev = 0;
        RunLine(m_lastLine, out, now_ms);
        return;
    }
    m_prev = c;
    if (c == cr) {
        if (m_echo) out.toClient.push_back(c);
        std::string line;
        // Emptying m_line before the command runs means the next line starts clean whatever mode
        // the command leaves behind.
        line.swap(m_line);
        RunLine(line, out, now_ms);
        return;
    }
    if (m_echo) out.toClient.push_back(c);
    if (c == bs) {
        if (!m_line.empty()) m_line.pop_back();
        return;
    }
    if (c == static_cast<char>(m_s[4])) return; // a line feed after the CR
    // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and be
    // dropped as control characters.
    if (static_cast<unsigned char>(c) < 0x20) return;
    if (m_line.size() < 80) m_line.push_back(c);
    else m_line = std::string(81, '\x01'); // overlong: the line will be refused
}

// An accepted line starts with AT in either case and has at most 80 characters after blanks are
// removed. Execute leaves `answered` false when no command sent its own final result, and only
// then is OK added here.
void Modem::RunLine(const std::string& line, ModemOutput& out, std::uint32_t now_ms) {
    // Blanks are allowed anywhere and ignored.
    std::string cmd;
    for (char c : line)
        if (c != ' ') cmd.push_back(c);
    if (cmd.empty()) return; // a lone CR: nothing to say
    if (cmd.size() < 2 || std::toupper(static_cast<unsigned char>(cmd[0])) != 'A' ||
        std::toupper(static_cast<unsigned char>(cmd[1])) != 'T' || cmd.size() > 80) {
        Report(Result::Error, out);
        return;
    }
    // Stored before execution, so "A/" also repeats a line that failed, such as a call that found
    // the number busy. Blank lines and lines without AT do not replace it.
    m_lastLine = line;
    bool answered = false;
    if (!Execute(std::string_view(cmd).substr(2), out, now_ms, answered)) {
        Report(Result::Error, out);
        return;
    }
    if (!answered) Report(Result::Ok, out);
}

namespace {

// Reads an optional decimal argument at position i; -1 when there is none.
int Number(std::string_view s, std::size_t& i) {
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
    int v = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        v = v * 10 + (s[i] - '0');
        // The cap prevents integer overflow on long digit runs while the loop still consumes every
        // digit. 999 lies above every limit the commands accept, so such an argument is refused.
        if (v > 999) v = 999;
        ++i;
    }
    return v;
}

bool InRange(int v, int hi) { return v <= hi; } // v is -1 (absent, meaning 0) or 0..

} // namespace

// Runs the commands from left to right and stops at the first bad one. Earlier ones keep their
// effect: "ATE0X9" turns echo off and then reports ERROR. An empty string, from a bare "AT",
// succeeds and gives OK.
bool Modem::Execute(std::string_view s, ModemOutput& out, std::uint32_t now_ms, bool& answered) {
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i++])));
        if (c == 'D') {
            // Dialling takes the rest of the line as its number, and is refused while a call is
            // up, even one held in command mode.
            if (m_mode != Mode::Command) return false;
            Dial(s.substr(i), out, now_ms);
            answered = true;
            return true;
        }
        if (c == '&' || c == '\\' || c == '%') {
            if (i >= s.size()) return false;
            const char k = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i++])));
            const int v = Number(s, i);
            if (c == '&') {
                switch (k) {
                case 'C': if (!InRange(v, 1)) return false; m_dcd = v < 0 ? 0 : v; break;
                case 'D': if (!InRange(v, 3)) return false; m_dtr = v < 0 ? 0 : v; break;
                case 'F': if (!InRange(v, 0)) return false; Reset(); break;
                // These settings are checked for range and accepted so that common setup strings
                // succeed, but they change nothing here.
                case 'K': if (!InRange(v, 6)) return false; break;
                case 'Q': if (!InRange(v, 6)) return false; break;
                case 'S': if (!InRange(v, 1)) return false; break;
                case 'W': if (!InRange(v, 1)) return false; break;
                case 'Y': if (!InRange(v, 1)) return false; break;
                case 'V': {
                    char buf[160];
                    std::snprintf(buf, sizeof buf, "E%d V%d Q%d X%d &C%d &D%d S00:%03u S02:%03u S03:%03u S07:%03u S12:%03u",
                                  m_echo ? 1 : 0, m_verbose ? 1 : 0, m_quiet ? 1 : 0, m_x, m_dcd, m_dtr, m_s[0], m_s[2],
                                  m_s[3], m_s[7], m_s[12]);
                    Line(buf, out);
                    break;
                }
                default: return false;
                }
            } else if (c == '\\') {
                if (k != 'N' || !InRange(v, 7)) return false;
            } else {
                if (k != 'C' || !InRange(v, 3)) return false;
            }
            continue;
        }
        if (c == 'S') {
            const int reg = Number(s, i);
            if (reg < 0 || reg > 255 || i >= s.size()) return false;
            if (s[i] == '?') {
                ++i;
                char buf[8];
                std::snprintf(buf, sizeof buf, "%03u", m_s[static_cast<std::size_t>(reg)]);
                Line(buf, out);
            } else if (s[i] == '=') {
                ++i;
                int v = Number(s, i);
                // "S0=" without a value stores 0. Values above 255 are refused because each
                // register holds one byte.
                if (v < 0) v = 0;
                if (v > 255) return false;
                m_s[static_cast<std::size_t>(reg)] = static_cast<std::uint8_t>(v);
            } else {
                return false;
            }
            continue;
        }
        const int v = Number(s, i);
        switch (c) {
        case 'A': // answer: nobody is calling
            Report(Result::NoCarrier, out);
            answered = true;
            return true;
        case 'B': if (!InRange(v, 1)) return false; break;
        case 'E': if (!InRange(v, 1)) return false; m_echo = v == 1; break;
        case 'V': if (!InRange(v, 1)) return false; m_verbose = v == 1; break;
        case 'Q': if (!InRange(v, 1)) return false; m_quiet = v == 1; break;
        case 'X': if (!InRange(v, 4)) return false; m_x = v < 0 ? 0 : v; break;
        case 'M': case 'L': if (!InRange(v, 3)) return false; break;
        case 'N': case 'Y': if (!InRange(v, 1)) return false; break;
        case 'W': if (!InRange(v, 2)) return false; break;
        case 'P': case 'T': if (v >= 0) return false; break;
        case 'Z': if (!InRange(v, 1)) return false; Reset(); break;
        case 'I': {
            if (!InRange(v, 9)) return false;
            const int n = v < 0 ? 0 : v;
            Line(n == 0 ? std::to_string(m_config.connectSpeed_bps) : n == 3 ? "Zelvo virtual modem 1.0" : "OK", out);
            break;
        }
        case 'H':
            if (!InRange(v, 1)) return false;
            // H and H0 end the call and parsing goes on, so "ATHDT5551234" hangs up and then
            // dials. H1 is accepted without any effect.
            if (v != 1 && m_mode != Mode::Command) {
                m_mode = Mode::Command;
                m_plusCount = 0;
                out.events.push_back(ModemOutput::Event::HungUp);
            }
            break;
        case 'O':
            if (!InRange(v, 1)) return false;
            if (m_mode != Mode::OnlineCommand) {
                Report(Result::NoCarrier, out);
                answered = true;
                return true;
            }
            m_mode = Mode::Online;
            // Restarts the silence measurement, so a new escape needs a full guard time after the
            // return to the call.
            m_lastData_ms = now_ms;
            Report(Result::Connect, out);
            out.events.push_back(ModemOutput::Event::Resumed);
            answered = true;
            return true;
        default: return false;
        }
    }
    return true;
}

// Busy numbers are tested first, so a number in both lists is busy. The configured numbers are
// then tried in order and the first match wins, with its index telling the caller which one was
// reached.
void Modem::Dial(std::string_view dialString, ModemOutput& out, std::uint32_t now_ms) {
    // Dial modifiers (T, P, W, commas, ';', '!', '@') carry no digits; only the digits choose.
    const std::string digits = DialDigits(dialString);
    for (const auto& busy : m_config.busyNumbers) {
        if (DialReaches(digits, busy)) {
            Report(Result::Busy, out);
            return;
        }
    }
    for (std::size_t n = 0; n < m_config.numbers.size(); ++n) {
        if (!DialReaches(digits, m_config.numbers[n].number)) continue;
        if (m_serviceFull) {
            Report(Result::Busy, out);
            return;
        }
        m_mode = Mode::Online;
        m_plusCount = 0;
        m_lastData_ms = now_ms;
        Report(Result::Connect, out);
        out.events.push_back(ModemOutput::Event::Connected);
        out.numberIndex = static_cast<int>(n);
        return;
    }
    // The catch-all needs at least one digit, so "ATD" alone ends in NO CARRIER. It leaves
    // numberIndex unset, as no configured entry matched.
    if (m_config.answerAny && !digits.empty()) {
        if (m_serviceFull) {
            Report(Result::Busy, out);
            return;
        }
        m_mode = Mode::Online;
        m_plusCount = 0;
        m_lastData_ms = now_ms;
        Report(Result::Connect, out);
        out.events.push_back(ModemOutput::Event::Connected);
        return;
    }
    Report(Result::NoCarrier, out);
}

} // namespace zlvhost
