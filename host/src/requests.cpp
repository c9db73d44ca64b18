// Reading the client's requests: text, function keys (DC3 letter or ESC c '4' CR), long texts in pieces.
#include "zlvhost/requests.h"

#include "zlvhost/videotex.h"

namespace zlvhost {

namespace {

// Returns 0 for a character that names no key. Feed relies on that to reject the sequence, so no
// key code may be 0.
int EscapeKey(char c) {
    switch (c) {
    case '!': return kKeySend;
    case '"': return kKeyBack;
    case '#': return kKeyRepeat;
    case '$': return kKeyGuide;
    case '/': case '%': return kKeyCancel; // '%' is the terminal's own code for Cancel
    case '&': return kKeyIndex;
    case '\'': return kKeyCorrection;
    case '(': return kKeyNext;
    case ')': return kKeyConnectEnd;
    default: return 0;
    }
}

} // namespace

// The limit counts the collected pieces and the current text together. Characters past it are
// dropped, but the request is still delivered with its overflow mark, so the caller can refuse it
// instead of acting on cut text.
void RequestReader::Append(char c) {
    if (m_pieces.size() + m_text.size() < kMaxText) m_text.push_back(c);
    else m_overflow = true;
}

void RequestReader::Finish(int key, Result& out) {
    // A piece of a long text comes with Correction; the rest of the text follows.
    if (key == kKeyCorrection && !m_text.empty()) {
        // The three DELs acknowledge the piece. Correction with no text typed skips this branch
        // and is delivered as an ordinary key.
        m_pieces += m_text;
        m_text.clear();
        out.acknowledgements.append(3, vtx::DEL);
        return;
    }
    Request r;
    r.text = m_pieces + m_text;
    r.key = key;
    r.overflow = m_overflow;
    out.requests.push_back(std::move(r));
    m_text.clear();
    m_pieces.clear();
    m_overflow = false;
}

// m_state and m_pendingKey outlive the call, so a key sequence may be split across reads. ESC '!'
// '4' CR finishes a request with kKeySend; ESC '!' 'x' counts as 3 bytes of garbage and leaves the
// text typed before it in place.
RequestReader::Result RequestReader::Feed(std::string_view bytes) {
    Result out;
    for (char c : bytes) {
        switch (m_state) {
        case State::Text:
            if (c == vtx::DC3) m_state = State::AfterDc3;
            else if (c == vtx::ESC) m_state = State::AfterEsc;
            else if (static_cast<unsigned char>(c) >= 0x20 && c != vtx::DEL && static_cast<unsigned char>(c) < 0x80) Append(c);
            else if (c != vtx::CR && c != vtx::LF) ++out.garbage;
            break;
        case State::AfterDc3:
            m_state = State::Text;
            // The letters follow the order of the key codes: 'C' gives kKeySend + 2, so the nine
            // codes must stay consecutive.
            if (c >= 'A' && c <= 'I') Finish(kKeySend + (c - 'A'), out);
            else out.garbage += 2;
            break;
        case State::AfterEsc:
            m_pendingKey = EscapeKey(c);
            if (m_pendingKey != 0) {
                m_state = State::EscKey;
            } else {
                out.garbage += 2;
                m_state = State::Text;
            }
            break;
        case State::EscKey:
            if (c == '4') {
                m_state = State::EscFour;
            } else {
                out.garbage += 3;
                m_state = State::Text;
            }
            break;
        case State::EscFour:
            m_state = State::Text;
            if (c == vtx::CR) Finish(m_pendingKey, out);
            else out.garbage += 4;
            break;
        }
    }
    return out;
}

} // namespace zlvhost
