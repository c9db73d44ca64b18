// Collector of the mail-write page: the text being answered, the recipient and the subject.
#include <cstring>

#include "state.h"

namespace vp {

// Follows the mail-write page from the quoted text (state 2) through the recipient (4) to the
// closing field (5). The quoted text is optional, since the recipient's introducer G ESC C CAN is
// accepted from state 1 as well as from 3. The recipient is kept in szName because it is reported
// again with the closing field.
void CollectMailWrite(std::uint8_t& c) {
    auto& state = g.col.nMailWriteState;
    switch (state) {
    case 2:
        if (c == US) {
            TerminateA();
            g.nBufLen = 0;
            Data(DataMailWriteText, 0, g.achTextA);
            state = 3;
        } else if (c != CAN && c != CR && c != LF) {
            TildePair(g.achTextA, c);
            if (CollectA(c, 2100)) {
                TerminateA();
                g.nBufLen = 0;
                Data(DataMailWriteText, 0, g.achTextA);
                state = 3;
            }
        }
        break;
    case 4: {
        bool end = c == ESC;
        if (!end && c != CAN) {
            TildePair(g.achTextA, c);
            end = CollectA(c, 2100);
        }
        if (end) {
            std::size_t len = g.nBufLen < kTextSize - 1 ? g.nBufLen : kTextSize - 1;
            // With "To: JSMITH1234" the length is 14, so the cut falls at 10 and leaves "To:
            // JSMITH"; skipping the four characters of "To: " then gives the name JSMITH, held to
            // eight characters.
            g.achTextA[len >= 4 ? len - 4 : 0] = '\0'; // cut four characters before its end
            g.nBufLen = 0;
            Data(DataMailTo, 0, g.achTextA);
            CopyTextN(g.szName, sizeof g.szName, TextFrom(g.achTextA, 4), 8);
            state = 5;
            Ready();
        }
        break;
    }
    case 5:
        if (c == US || CollectA(c, 2100)) {
            TerminateA();
            g.nBufLen = 0;
            Data(DataWriteName, 0, g.szName);
            Data(DataWriteText, 0, TextFrom(g.achTextA, 1));
            state = 6;
        }
        break;
    case 6:
        // The page is finished by whatever byte follows the closing field, not by the field's own
        // end.
        state = 0;
        Ready();
        return;
    default:
        break;
    }
    if (state == 1 && c == 'G' && H(1) == ESC && H(2) == CR) {
        state = 2;
        g.nBufLen = 0;
    } else if ((state == 1 || state == 3) && c == CAN && H(1) == 'C' && H(2) == ESC && H(3) == 'G') {
        state = 4;
        // The prefix is placed in the buffer first and the length set to 4, so the recipient's
        // characters are appended behind it.
        CopyText(g.achTextA, kTextSize, "To: ");
        g.nBufLen = 4;
    }
}

} // namespace vp
