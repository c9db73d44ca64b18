// Collector of the mail profile page: the text before and after its SOH.
#include "state.h"

namespace vp {

void CollectMailProfile(std::uint8_t& c) {
    auto& state = g.col.nMailProfileState;
    if (state == 2) {
        bool end = c == US;
        if (!end && c != CAN && c != CR && c != LF) {
            TildePair(g.achTextA, c);
            end = CollectA(c, 2101);
        }
        if (end) {
            const char* before = nullptr;
            const char* after = nullptr;
            SohTrim(before, after);
            g.nBufLen = 0;
            Data(DataMailProfile, 0, before);
            Data(DataMailProfileExtra, 0, after);
            state = 0;
            Ready();
        }
        return;
    }
    if (state == 1 && c == 'G' && H(1) == ESC && H(2) == CR) {
        state = 2;
        g.nBufLen = 0;
    }
}

} // namespace vp
