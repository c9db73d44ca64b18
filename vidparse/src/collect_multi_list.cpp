// Collector of multi-list search pages: title, description, one label and one item list per list.
#include "state.h"

namespace vp {

// Gathers the title, the description, then all the labels, then all the item lists. States 7 and 8
// repeat once per label and states 2 and 3 once per list, both up to nExpectedLabels, which the
// page marker sets beforehand. The shared counter nListNumber numbers labels and lists from 0, so
// a list goes with the label of the same number. State 4 then watches for the no-match sequence.
void CollectMultiList(std::uint8_t& c) {
    auto& state = g.col.nMultiListState;
    auto& list = g.col.nListNumber;
    switch (state) {
    case 1:
        if (c == US || CollectA(c, 100)) {
            TerminateA();
            g.nBufLen = 0;
            Data(DataMultiListTitle, 0, g.achTextA);
            state = 5;
        }
        break;
    case 6:
        TildePair(g.achTextA, c);
        if (c == US || CollectA(c, 240)) {
            TerminateA();
            g.nBufLen = 0;
            Data(DataMultiListDescription, 0, g.achTextA);
            state = 7;
        }
        break;
    case 8:
        if (c == US || CollectA(c, 100)) {
            TerminateA();
            g.nBufLen = 0;
            Data(DataMultiListLabel, static_cast<std::uint16_t>(list), g.achTextA);
            ++list;
            if (list < g.nExpectedLabels) {
                state = 7;
            } else {
                state = 2;
                // With three lists the labels carry 0, 1 and 2; the counter then reaches 3 and
                // restarts at 0 for the item lists.
                list = 0;
            }
        }
        break;
    case 3:
        if (c == US || CollectB(c, 4094)) {
            TerminateB();
            g.nBufLen = 0;
            g.nItemCursor = 0;
            char item[kTextSize];
            for (;;) {
                std::uint16_t before = g.nItemCursor;
                NextItem(g.achTextB, kTextSize, item, sizeof item);
                // An item counts only if the cursor moved and now stands just behind a '|'. In
                // "Red||Blue|x" the empty second item is skipped without ending the list, and the
                // unclosed x is dropped.
                bool taken = g.nItemCursor > before && g.achTextB[g.nItemCursor - 1] == '|';
                if (!taken)
                    break;
                if (item[0])
                    Data(DataMultiListItem, static_cast<std::uint16_t>(list), item);
            }
            ++list;
            if (list < g.nExpectedLabels) {
                state = 2;
            } else {
                state = 4;
                // The page is ready only after the last list, not after each one.
                Ready();
                Status(StatusMultiListReady);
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
    if (state == 5 && c == 'g' && H(1) == DC2)
        state = 6;
    else if (state == 7 && c == 'g' && H(1) == DC2 && H(2) == '_')
        state = 8;
    else if (state == 2 && c == 'A' && (H(1) == 'G' || (H(1) >= 'H' && H(1) <= 'L')))
        state = 3;
}

} // namespace vp
