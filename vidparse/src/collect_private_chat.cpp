// Collector of one-on-one chat: the sender's name, the message, the reply prompt.
#include <cstring>

#include "state.h"

namespace vp {

namespace {

// A field of the record block with the tilde pair; CAN is not stored. True when it has ended.
bool MessageField(std::uint8_t& c) {
    if (c == US)
        return true;
    if (c == CAN)
        return false;
    if (rt.lpRecord)
        TildePair(rt.lpRecord, c);
    return CollectR(c, 2100);
}

} // namespace

void CollectPrivateChat(std::uint8_t& c) {
    auto& state = g.col.nPrivateChatState;
    switch (state) {
    case 2: { // the sender's name, or the sign-off
        bool signedOff = c == ESC && H(1) == ']';
        if (signedOff || CollectR(c, 8)) {
            TerminateR();
            char text[64];
            std::snprintf(text, sizeof text, "Message From .... %s",
                          signedOff || !rt.lpRecord ? "Signed Off User" : rt.lpRecord);
            g.nBufLen = 0;
            Data(DataPrivateHeader, 0, text);
            state = 3;
        }
        break;
    }
    case 4:
    case 6:
        if (MessageField(c)) {
            TerminateR();
            const char* rec = rt.lpRecord ? rt.lpRecord : "";
            if (state == 4) {
                g.bPeerOnline = g.nBufLen > 0 && rec[g.nBufLen - 1] == VT ? 0 : 1;
                g.nBufLen = 0;
                Data(DataPrivateMessage, 0, rec);
                state = 5;
            } else {
                g.nBufLen = 0;
                Data(DataPrivatePrompt, 0, rec);
                Status(g.bPeerOnline == 1 ? StatusPeerOnline : StatusPeerOffline);
                Ready();
                state = 1;
                g.bPeerOnline = 1;
            }
        }
        break;
    default:
        break;
    }
    if (state == 1 && c == ']' && H(1) == ESC && H(2) == 'D')
        state = 2;
    else if (state == 3 && c == 'A' && H(1) == 'C' && H(3) == '\\')
        state = 4;
    else if (state == 5 && c == 'A' && H(1) == 'K')
        state = 6;
}

} // namespace vp
