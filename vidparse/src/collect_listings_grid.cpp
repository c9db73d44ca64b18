// Collector of the listings grid page: the grid's position value and its heading text.
#include "state.h"

namespace vp {

// Reads a position field first, waits for E A, then reads the heading, and from state 4 on only
// watches for the no-match sequence. Both fields end at US or at a full buffer.
void CollectListingsGrid(std::uint8_t& c) {
    auto& state = g.nGridState;
    if (state == 1) {
        if (c == US || CollectA(c, 101)) {
            TerminateA();
            std::size_t len = g.nBufLen;
            g.nBufLen = 0;
            auto high = static_cast<std::uint16_t>(ParseInt(g.achTextA, 2));
            auto low = static_cast<std::uint16_t>(len > 3 ? ParseInt(g.achTextA + 3) : 0);
            g.achTextA[2] = '\0'; // cut after two characters
            // The first two characters form the high word and the text from offset 3 the low word:
            // "12 345" gives 12 * 65536 + 345 = 786777.
            auto value = (static_cast<std::uint32_t>(high) << 16) | low;
            // The number itself travels in the pointer argument; a receiver must not read it as
            // text.
            Data(DataGridValue, 0, reinterpret_cast<const char*>(static_cast<std::uintptr_t>(value)));
            state = 2;
        }
    } else if (state == 3) {
        if (c == US || CollectA(c, 101)) {
            TerminateA();
            g.nBufLen = 0;
            Data(DataGridText, 0, g.achTextA);
            state = 4;
        }
    } else if (state == 4 && NoMatchSequence(c)) {
        NoMatch();
    }
    if (state == 2 && c == 'A' && H(1) == 'E')
        state = 3;
}

} // namespace vp
