// Collector of group chat: the room name and the chat lines, each for the panel of its row.
#include "chat_line.h"
#include "state.h"

namespace vp {

void CollectGroupChat(std::uint8_t& c) {
    auto& state = g.col.nGroupChatState;
    switch (state) {
    case 4: // room name
        if (c == US || CollectA(c, 2100)) {
            TerminateA();
            g.nBufLen = 0;
            Data(DataRoomName, 0, g.achTextA);
            state = 1;
            Ready();
        }
        break;
    case 2: // one chat line
        TildePair(g.achTextA, c);
        if (c == US || CollectA(c, 2100)) {
            EndChatLine(DataGroupChatLine, kGroupChatPanels);
            state = 1;
        }
        break;
    default:
        break;
    }
    if (state == 3 && c == US && H(1) == US) {
        state = 4;
        g.nBufLen = 0;
    } else if (state == 1) {
        if (c == 'A' && H(2) == US)
            SetChatPanel(H(1), kGroupChatPanels);
        if (H(2) == ESC && H(1) == 'Q')
            state = 2;
    }
}

} // namespace vp
