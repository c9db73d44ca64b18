// Collector of the chat user list: one entry per member, white names marked with '*'.
#include <cstring>

#include "state.h"

namespace vp {

void CollectChatUserList(std::uint8_t& c) {
    auto& state = g.col.nChatUserListState;
    if (state == 2) {
        if (c == US || CollectR(c, 100)) {
            TerminateR();
            char* rec = rt.lpRecord;
            if (rec) {
                Data(DataChatUser, 0, TextFrom(rec, 7));
                rec[3 < g.nBufLen ? 3 : g.nBufLen] = '\0';
                AppendListCode(rec, 3);
            }
            ++g.col.nChatUserCount;
            g.nBufLen = 0;
            state = 1;
        } else if (H(1) == ESC && g.nBufLen >= 2 && rt.lpRecord && (c == 'E' || c == 'G')) {
            // ESC 'E' and ESC 'G' were just stored: a blank pair, or a blank and the white mark.
            rt.lpRecord[g.nBufLen - 2] = ' ';
            rt.lpRecord[g.nBufLen - 1] = c == 'E' ? ' ' : '*';
        }
    }
    if (state >= 1 && c == 'C' && H(1) == ESC && (H(2) == 'B' || H(2) == 'W'))
        state = 2;
    if (c == '.' && H(1) == 'G' && H(2) == ESC && H(7) == VT) {
        state = 1;
        g.col.nChatUserCount = 0;
        g.nBufLen = 0;
        Status(StatusChatUserListEnd);
        Ready();
    }
    if (c == 'C' && H(1) == ESC && H(3) == 'E' && H(4) == US)
        Status(StatusChatUserListPage);
}

} // namespace vp
