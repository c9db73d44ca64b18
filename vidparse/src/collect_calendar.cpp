// Collector of the calendar search page: title and description.
#include "state.h"

namespace vp {

// The state moves from 1 (title) to 5 (waiting), 6 (description) and 4 (finished), where only the
// no-match sequence is still watched for.
void CollectCalendar(std::uint8_t& c) {
    auto& state = g.col.nCalendarState;
    switch (state) {
    case 1:
        if (c == US || CollectA(c, 100)) {
            TerminateA();
            g.nBufLen = 0;
            Data(DataCalendarTitle, 0, g.achTextA);
            state = 5;
        }
        break;
    case 6:
        TildePair(g.achTextA, c);
        if (c == US || CollectA(c, 240)) {
            TerminateA();
            g.nBufLen = 0;
            Data(DataCalendarDescription, 0, g.achTextA);
            state = 4;
            Ready();
            Status(StatusCalendarReady);
        }
        break;
    case 4:
        if (NoMatchSequence(c))
            NoMatch();
        break;
    default:
        break;
    }
    // Tested after the switch, so the 'g' that opens the description is not itself collected into
    // it.
    if (state == 5 && c == 'g' && H(1) == DC2)
        state = 6;
}

} // namespace vp
