// Collector of search pages with one to six fields: title, description and field labels.
#include "state.h"

namespace vp {

// Reads the title (1), the description (6) and then one label at a time (3), returning to state 2
// between labels until nExpectedLabels have come. State 4 then watches for the no-match sequence.
// The decoder's listings searches start directly in state 4, without title or labels.
void CollectSearchPage(std::uint8_t& c) {
    auto& state = g.col.nSearchPageState;
    switch (state) {
    case 1:
        if (c == US || CollectA(c, 100)) {
            TerminateA();
            g.nBufLen = 0;
            Data(DataSearchTitle, 0, g.achTextA);
            state = 5;
        }
        break;
    case 6:
        TildePair(g.achTextA, c);
        if (c == US || CollectA(c, 240)) {
            TerminateA();
            g.nBufLen = 0;
            Data(DataSearchDescription, 0, g.achTextA);
            state = 2;
        }
        break;
    case 3:
        if (c == US || CollectA(c, 100)) {
            TerminateA();
            g.nBufLen = 0;
            ++g.col.nLabelCount;
            if (g.col.nLabelCount >= 1 && g.col.nLabelCount <= 6)
                Data(DataSearchLabel, static_cast<std::uint16_t>(g.col.nLabelCount), g.achTextA);
            // The test is for equality, so the page becomes ready exactly at the expected label;
            // with three fields that is the third.
            if (g.col.nLabelCount == g.nExpectedLabels) {
                state = 4;
                Ready();
                Status(StatusSearchReady);
            } else {
                state = 2;
            }
        }
        break;
    case 4:
        if (NoMatchSequence(c))
            NoMatch();
        break;
    default:
        break;
    }
    if (state == 5 && c == 'g' && H(1) == DC2) {
        state = 6;
    } else if (state == 2 && c == 'A') {
        if (H(1) == 'G') {
            state = 3;
            // G introduces the first label and restarts the count, so its label is number 1; H to
            // L carry the count on.
            g.col.nLabelCount = 0;
        } else if (H(1) >= 'H' && H(1) <= 'L') {
            state = 3;
        }
    }
}

} // namespace vp
