// Collector of a message being read: sender line, text and footer.
#include <cstring>

#include "state.h"

namespace vp {

// Cycles through one message at a time: sender line (2), text (4), footer (6), then back to state
// 1 for the next. States 3 and 5 wait for the introducers in between. The sender's name is saved
// early in szName and reported with the footer.
void CollectMessageRead(std::uint8_t& c) {
    auto& state = g.col.nMessageReadState;
    switch (state) {
    case 2: // the sender line, ended by a CR after a LF
        // BS and CAN are stored as blanks, so the characters after them keep their columns.
        if ((c == CR && H(1) == LF) || CollectA(c == BS || c == CAN ? ' ' : c, 101)) {
            TerminateA();
            g.nBufLen = 0;
            CopyTextN(g.szName, sizeof g.szName, g.achTextA, 8);
            Data(DataSenderLine, 0, g.achTextA);
            state = 3;
        }
        break;
    case 4: // the message text
        if (c == CAN)
            break;
        TildePair(g.achTextA, c);
        if (c == CR || CollectA(c, 2101)) {
            if (g.nBufLen > 0)
                --g.nBufLen; // the last stored character is dropped
            TerminateA();
            g.nBufLen = 0;
            Data(DataMessageText, 0, g.achTextA);
            state = 5;
            Ready();
        }
        break;
    case 6: // the footer
        if (c == US || CollectA(c, 101)) {
            TerminateA();
            g.nBufLen = 0;
            // The flag only selects the kinds under which the saved name and the footer are
            // reported.
            if (g.bSecondMailList == 1) {
                Data(DataSecondMessageName, 0, g.szName);
                Data(DataSecondMessageFooter, 0, g.achTextA);
            } else {
                Data(DataMessageName, 0, g.szName);
                Data(DataMessageFooter, 0, g.achTextA);
            }
            state = 1;
        }
        break;
    default:
        break;
    }
    if (state == 1 && c == 'C' && H(1) == ESC && H(2) == 'G') {
        state = 2;
    } else if (state == 3 && H(1) == 'G' && H(2) == ESC && H(3) == CR) {
        state = 4;
        g.nBufLen = 0;
        // CR ESC G is recognised one byte late, when c is already the first character of the text.
        // It is stored here, or it would be lost; CAN is left out as in state 4.
        if (c != CAN)
            CollectA(c, 2101);
    } else if (state == 5 && c == VT && H(1) == LF && H(2) == CAN) {
        state = 6;
    } else if (state == 1 && c == LF && H(1) == CR && H(2) == CAN) {
        // CAN CR LF between messages ends the wait without leaving state 1.
        Ready();
    }
}

} // namespace vp
