// Collector of the host's reply to the face-number upload.
#include "state.h"

namespace vp {

// Waits in state 2 for the sequence US @ A * ESC, then in state 3 gathers the reply up to US or a
// full buffer, reports its leading number and the text from offset 6, and goes idle.
void CollectFaceNumberReply(std::uint8_t& c) {
    auto& state = g.nFaceNumberState;
    if (state == 3) {
        if (c == US || CollectA(c, 101)) {
            TerminateA();
            g.nBufLen = 0;
            Data(DataFaceNumberReply, static_cast<std::uint16_t>(ParseInt(g.achTextA)), TextFrom(g.achTextA, 6));
            Status(StatusFaceNumber);
            state = 0;
        }
        return;
    }
    if (state == 2 && c == ESC && H(1) == '*' && H(2) == 'A' && H(3) == '@' && H(4) == US) {
        state = 3;
        g.nBufLen = 0;
    }
}

} // namespace vp
