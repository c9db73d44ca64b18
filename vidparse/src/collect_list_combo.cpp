// Collector of list and combo search pages: title, description and the item list.
#include "state.h"

namespace vp {

// Gathers a search page in the order title (1), description (6), items (3), with states 5 and 2
// waiting for the introducers between them. The combo flag changes the kinds reported and how the
// items are read. Once the items are out, state 4 stays armed and only watches for the no-match
// sequence.
void CollectListCombo(std::uint8_t& c) {
    auto& state = g.col.nListComboState;
    const bool combo = g.col.bComboSearch != 0;
    switch (state) {
    case 1:
        if (c == US || CollectA(c, 100)) {
            TerminateA();
            g.nBufLen = 0;
            Data(combo ? DataComboSearchTitle : DataListSearchTitle, 0, g.achTextA);
            state = 5;
        }
        break;
    case 6:
        TildePair(g.achTextA, c);
        if (c == US || CollectA(c, 240)) {
            TerminateA();
            g.nBufLen = 0;
            Data(combo ? DataComboSearchDescription : DataListSearchDescription, 0, g.achTextA);
            state = 2;
        }
        break;
    case 3:
        if (c == US || CollectB(c, 4094)) {
            TerminateB();
            g.nBufLen = 0;
            // NextItem reads on from this shared cursor, so each new list must start it at 0.
            g.nItemCursor = 0;
            char item[kTextSize];
            for (int n = 0;; ++n) {
                NextItem(g.achTextB, kTextSize, item, sizeof item);
                // An empty item ends the list, even when more text follows it.
                if (!item[0])
                    break;
                // A combo list reports each item. A plain list alternates text and value:
                // "Red|1|Blue|2" gives n = 0 to 3, and only Red (0) and Blue (2) are reported.
                if (combo)
                    Data(DataComboSearchItem, 0, item);
                else if (n % 2 == 0)
                    Data(DataListSearchItem, 0, item); // display texts; the value after each is skipped
            }
            state = 4;
            Ready();
            Status(combo ? StatusComboSearchReady : StatusListSearchReady);
        }
        break;
    case 4:
        if (NoMatchSequence(c))
            NoMatch();
        break;
    default:
        break;
    }
    if (state == 5 && c == 'g' && H(1) == DC2)
        state = 6;
    else if (state == 2 && c == 'A' && (H(1) == 'G' || (H(1) >= 'H' && H(1) <= 'L')))
        state = 3;
}

} // namespace vp
