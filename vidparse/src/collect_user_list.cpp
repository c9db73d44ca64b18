// Collector of the user list: member codes into the list block and their lines.
#include <cstring>

#include "state.h"

namespace vp {

namespace {

// The line has ended: its code and its text, unless it is a continuation line ("...").
void EndUserLine() {
    std::size_t len = g.nBufLen < kTextSize - 1 ? g.nBufLen : kTextSize - 1;
    char* a = g.achTextA;
    a[len] = '\0';
    g.nBufLen = 0;
    std::size_t end = len >= 4 ? len - 4 : 0; // cut four characters before its end
    bool continued = end >= 3 && std::memcmp(a + end - 3, "...", 3) == 0;
    a[end] = '\0';
    const char* text = end > 6 ? a + 6 : a + end;
    if (end > 5)
        a[5] = '\0'; // and after its fifth character: the code
    if (continued)
        return;
    AppendListCode(a, 5);
    Data(DataUserListEntry, 0, text);
    if (g.nListCount == 1)
        Status(StatusUserListFirst);
}

} // namespace

void CollectUserList(std::uint8_t& c) {
    auto& state = g.col.nUserListState;
    if (state == 2) {
        if (c == US) {
            EndUserLine();
            state = 1;
        } else {
            if (H(1) == '-' && g.nBufLen >= 2 && g.nBufLen <= kTextSize - 1) {
                g.achTextA[g.nBufLen - 1] = ' ';
                g.achTextA[g.nBufLen - 2] = ' ';
            }
            if (CollectA(H(1) == EM && c != '-' ? '*' : c, 241)) {
                EndUserLine();
                state = 1;
            }
        }
    }
    if (state == 1 && (c == 'A' || c == 'U') && H(2) == US)
        state = 2;
    if (c == 'A' && H(1) == 'F' && H(2) == US) {
        Status(StatusUserListClear);
        g.nListCount = 0;
    }
    if (state == 1 && (c == DC1 || c == 'G') && H(2) == ESC) {
        g.nListCount = 0;
        Ready();
    }
}

} // namespace vp
