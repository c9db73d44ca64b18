// The carrier network's login dialogue.
#include "zlvhost/carrier.h"

#include <cctype>
#include "text_util.h"

namespace zlvhost {

namespace {
// Runs the login dialogue as a state machine: Attention, Terminal, Account, Password, Host, then
// Connected or Refused. Feed takes the caller's bytes in pieces of whatever size, edits the
// current line in m_line and returns what to send back; LineDone acts on a finished line and picks
// the next state. State and partial line live in the object, so a line may be spread over several
// calls. Past this length further characters are neither stored nor echoed.
constexpr std::size_t kMaxLine = 64;
constexpr int kMaxHostTries = 3;

} // namespace

CarrierLogin::CarrierLogin(std::string network, std::string serviceHost, AccountCheck check)
    : m_network(std::move(network)), m_serviceHost(std::move(serviceHost)), m_check(std::move(check)) {}

void CarrierLogin::Prompt(std::string_view prompt, Output& out) const {
    out.toClient += "\r\n";
    out.toClient += prompt;
}

CarrierLogin::Output CarrierLogin::Feed(std::string_view bytes) {
    Output out;
    for (char c : bytes) {
        // Checked before each byte, since a carriage return in the middle of the input can end the
        // dialogue; the bytes after it are not looked at.
        if (Finished()) break;
        if (m_state == State::Attention) {
            if (c == '\r') {
                out.toClient += "\r\n" + Upper(m_network) + " NETWORK";
                Prompt(kCarrierTerminalPrompt, out);
                m_state = State::Terminal;
            }
            // Until the first carriage return, input is dropped without an echo.
            continue;
        }
        if (c == '\r') {
            LineDone(out);
            continue;
        }
        if (c == '\b' || c == 0x7F) {
            if (!m_line.empty()) {
                m_line.pop_back();
                // Rubs the character out on the caller's screen. A password was not echoed, so
                // there is nothing to rub out.
                if (m_state != State::Password) out.toClient += "\b \b";
            }
            continue;
        }
        // This also drops the LF of a CR LF pair, so the pair ends one line, not two.
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) continue;
        if (m_line.size() >= kMaxLine) continue;
        m_line.push_back(c);
        if (m_state != State::Password) out.toClient.push_back(c); // passwords are not echoed
    }
    return out;
}

void CarrierLogin::LineDone(Output& out) {
    std::string line = Trim(m_line);
    m_line.clear();
    switch (m_state) {
    case State::Terminal:
        // Any terminal type is served; an empty answer asks again.
        if (line.empty()) Prompt(kCarrierTerminalPrompt, out);
        else { m_state = State::Account; Prompt(kCarrierAccountPrompt, out); }
        break;
    case State::Account:
        if (line.empty()) Prompt(kCarrierAccountPrompt, out);
        else { m_account = line; m_state = State::Password; Prompt(kCarrierPasswordPrompt, out); }
        break;
    case State::Password:
        m_password = line;
        // A missing check refuses everyone. One failed check ends the dialogue, and an empty
        // password goes to the check too instead of prompting again.
        if (!m_check || !m_check(m_network, m_account, m_password)) {
            m_state = State::Refused;
            out.toClient += "\r\n";
            out.toClient += kCarrierRefused;
            out.toClient += "\r\n";
            out.refused = true;
        } else {
            m_state = State::Host;
            Prompt(kCarrierHostPrompt, out);
        }
        m_password.assign(m_password.size(), '\0');
        m_password.clear();
        break;
    case State::Host:
        if (Upper(line) == Upper(m_serviceHost)) {
            m_state = State::Connected;
            out.toClient += "\r\n";
            out.toClient += kCarrierConnected;
            out.toClient += "\r\n";
            // The caller learns the outcome from this flag, which is set only in the output of the
            // Feed call that completed the line.
            out.connected = true;
        } else if (++m_hostTries >= kMaxHostTries) {
            m_state = State::Refused;
            out.toClient += "\r\nHOST UNREACHABLE\r\n";
            out.refused = true;
        } else {
            out.toClient += "\r\nHOST UNKNOWN";
            Prompt(kCarrierHostPrompt, out);
        }
        break;
    default: break;
    }
}

} // namespace zlvhost
