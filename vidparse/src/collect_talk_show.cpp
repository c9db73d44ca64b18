// Collector of the talk show: its two headings, its title and the chat lines of its panels.
#include "chat_line.h"
#include "state.h"

namespace vp {

// Takes the opening fields in the order first heading (6), second heading (8), title (4), with
// states 5, 7 and 3 waiting for the introducer of each. After the title it alternates between
// state 1, which waits, and state 2, which gathers one chat line. It does not go idle by itself.
void CollectTalkShow(std::uint8_t& c) {
    auto& state = g.col.nTalkShowState;
    switch (state) {
    case 6:
    case 8:
    case 4:
        if (c == US || CollectA(c, 2100)) {
            TerminateA();
            g.nBufLen = 0;
            if (state == 6) {
                Data(DataTalkShowHeading, 1, g.achTextA);
                state = 7;
            } else if (state == 8) {
                Data(DataTalkShowHeading, 2, g.achTextA);
                state = 3;
            } else {
                Data(DataTalkShowTitle, 0, g.achTextA);
                state = 1;
                Ready();
            }
        }
        break;
    case 2: // one chat line
        TildePair(g.achTextA, c);
        if (c == US || CollectA(c, 2100)) {
            EndChatLine(DataTalkShowLine, kTalkShowPanels);
            state = 1;
        }
        break;
    default:
        break;
    }
    if (state == 5 && c == DEL && H(1) == DEL) {
        state = 6;
        g.nBufLen = 0;
    } else if (state == 7 && c == 'A' && H(1) == 'V') {
        state = 8;
        g.nBufLen = 0;
    } else if (state == 3 && c == US && H(1) == US) {
        state = 4;
        g.nBufLen = 0;
    } else if (state == 1) {
        // In US p A the byte p selects the panel for the lines that follow.
        if (c == 'A' && H(2) == US)
            SetChatPanel(H(1), kTalkShowPanels);
        // The line starts after ESC Q and one more byte. That byte is the current one and is not
        // stored, since the switch has already run.
        if (H(2) == ESC && H(1) == 'Q')
            state = 2;
    }
}

} // namespace vp
