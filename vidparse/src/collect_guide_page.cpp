// Collector of the guide page: its title and its text.
#include "state.h"

namespace vp {

// Takes the title after US C A and the text after US D A. The title stays in text buffer A while
// the text fills the record block, which lets both be reported together at the end. The collector
// then goes idle.
void CollectGuidePage(std::uint8_t& c) {
    auto& state = g.col.nGuidePageState;
    if (state == 2) {
        if (c == US || CollectA(c, 101)) {
            TerminateA();
            g.nBufLen = 0;
            state = 3;
        }
    } else if (state == 4) {
        if (rt.lpRecord)
            TildePair(rt.lpRecord, c);
        if (c == US || CollectR(c, kRecordLimit)) {
            TerminateR();
            g.nBufLen = 0;
            Data(DataGuideTitle, 0, g.achTextA);
            // Without a record block the text is reported as empty.
            Data(DataGuideText, 0, rt.lpRecord ? rt.lpRecord : "");
            state = 0;
            Ready();
            return;
        }
    }
    if (state == 1 && c == 'A' && H(1) == 'C' && H(2) == US) {
        state = 2;
        g.nBufLen = 0;
    } else if (state == 3 && c == 'A' && H(1) == 'D' && H(2) == US) {
        state = 4;
    }
}

} // namespace vp
