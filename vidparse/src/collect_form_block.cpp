// Collector of the form-block page: its '|' list becomes the form block handed to the client.
#include "state.h"

namespace vp {

void CollectFormBlock(std::uint8_t& c) {
    auto& state = g.col.nFormBlockState;
    if (state == 1) {
        if (c == US || CollectA(c, 4095)) {
            TerminateA();
            g.nBufLen = 0;
            Ready();
            ReadFormBlock(g.achTextA, kTextSize);
            state = 2;
        }
    } else if (state == 2 && NoMatchSequence(c)) {
        NoMatch();
    }
}

} // namespace vp
