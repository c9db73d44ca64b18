// Collector of the chat-rooms page: the page title, the room description and one line per room.
#include "state.h"

namespace vp {

// State 3 waits for the title marker, then 4, 5 and 6 take the title, the wait and the
// description. After that the state alternates between 1, waiting for a room, and 2, collecting
// its line.
void CollectChatRooms(std::uint8_t& c) {
    auto& state = g.col.nChatRoomsState;
    switch (state) {
    case 4: // page title
        if (c == ESC || CollectA(c, 100)) {
            TerminateA();
            g.nBufLen = 0;
            Data(DataChatRoomsTitle, 0, g.achTextA);
            state = 5;
        }
        break;
    case 6: // room description
        TildePair(g.achTextA, c);
        if (c == US || CollectA(c, 2100)) {
            TerminateA();
            g.nBufLen = 0;
            Data(DataRoomDescription, 0, g.achTextA);
            state = 1;
        }
        break;
    case 2: // one room line
        if (c == DC2 || CollectA(c, 100)) {
            TerminateA();
            g.nBufLen = 0;
            Data(DataRoomLine, 0, g.achTextA);
            state = 1;
        }
        break;
    default:
        break;
    }
    // The markers are tested after the switch, so their last letter does not end up in the field
    // they open.
    if (state == 3 && c == 'G' && H(1) == ESC) {
        state = 4;
        g.nBufLen = 0;
    } else if (state == 5 && c == 'L' && H(1) == ESC) {
        state = 6;
        g.nBufLen = 0;
    } else if (state == 1 && c == 'T' && H(1) == ESC && H(2) == 'A') {
        state = 2;
        g.nBufLen = 0;
    }
    // Three US in a row end the page from whichever state it is in. State 0 matches no case or
    // marker above, so later characters are ignored until the state is set again.
    if (c == US && H(1) == US && H(2) == US) {
        Status(StatusChatRoomsEnd);
        state = 0;
        Ready();
    }
}

} // namespace vp
