// Collector of the invalid-account page: its text.
#include "state.h"

namespace vp {

void CollectInvalidAccount(std::uint8_t& c) {
    if (c == US || CollectA(c, 2101)) {
        TerminateA();
        g.nBufLen = 0;
        Data(DataInvalidAccount, 0, g.achTextA);
        g.col.nInvalidAccountState = 0;
        Ready();
    }
}

} // namespace vp
