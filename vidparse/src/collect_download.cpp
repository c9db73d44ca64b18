// Collector of the download description: the file's block count and name.
#include "state.h"

namespace vp {

void CollectDownload(std::uint8_t& c) {
    auto& state = g.nDownloadState;
    if (state == 2) {
        if (c == US || CollectA(c, 101)) {
            TerminateA();
            g.nBufLen = 0;
            Data(DataDownloadFile, static_cast<std::uint16_t>(ParseInt(g.achTextA)), TextFrom(g.achTextA, 6));
            Status(StatusDownloadStart);
            state = 0;
        }
        return;
    }
    if (state == 1 && c == ESC && H(1) == '*' && H(2) == 'A' && H(3) == '@' && H(4) == US) {
        state = 2;
        g.nBufLen = 0;
    }
}

} // namespace vp
