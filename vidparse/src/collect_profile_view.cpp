// Collector of the member profile view: the member's name and the profile text.
#include <cstdio>

#include "state.h"

namespace vp {

// Collects the member's name into text buffer B and then the profile text into buffer A. The title
// is built from the name while A is still free, and everything is reported together when the
// profile text ends. The collector then goes idle.
void CollectProfileView(std::uint8_t& c) {
    auto& state = g.col.nProfileViewState;
    if (state == 2) {
        if (c == LF || CollectB(c, 51)) {
            TerminateB();
            g.nBufLen = 0;
            g.achTextB[9] = '\0'; // cut after nine characters
            std::snprintf(g.achTextA, kTextSize, "User profile for: %.9s", g.achTextB);
            // The order matters: szName takes the bare name before the next line overwrites buffer
            // B with the finished title. The title has to move to B because buffer A is about to
            // receive the profile text.
            CopyText(g.szName, sizeof g.szName, g.achTextB);
            CopyText(g.achTextB, kTextSize, g.achTextA);
            state = 3;
        }
    } else if (state == 4) {
        TildePair(g.achTextA, c);
        if (c == US || CollectA(c, 4097)) {
            const char* before = nullptr;
            const char* after = nullptr;
            SohTrim(before, after);
            g.nBufLen = 0;
            Data(DataProfileText, 0, after);
            Data(DataProfileName, 0, g.szName);
            Data(DataProfileTitle, 0, g.achTextB);
            Data(DataProfileHeader, 0, before);
            state = 0;
            Ready();
            return;
        }
    }
    if (state == 1 && c == 'E' && H(1) == ESC && H(2) == ']' && H(4) == 'S') {
        state = 2;
        g.nBufLen = 0;
    } else if (state == 3 && c == 'G' && H(1) == ESC && H(4) == '\\') {
        state = 4;
        g.nBufLen = 0;
    }
}

} // namespace vp
