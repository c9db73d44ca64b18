// Collector of the mail list: the page title, its texts, and one line per message.
#include <cstring>

#include "state.h"

namespace vp {

namespace {

// A message line has fixed columns; it is rebuilt in place into "from TAB date TAB preview".
void EndMessageLine() {
    char line[kTextSize] = {};
    CopyTextN(line, sizeof line, g.achTextA, g.nBufLen);
    g.nBufLen = 0;
    line[6] = line[21] = line[45] = '\0';
    AppendListCode(line, 6);
    if (line[54] == CAN)
        line[54] = ' ';
    std::memmove(line + 46, line + 50, std::strlen(line + 50) + 1);
    // Appends to the text at offset 13; the copies move forward, so a source is read before the
    // place it occupied is written.
    std::size_t n = std::strlen(line + 13);
    char* d = line + 13;
    d[n++] = '\t';
    std::size_t part = std::strlen(line + 29);
    std::memmove(d + n, line + 29, part);
    n += part;
    d[n++] = '\t';
    const char* last = line + (line[50] == ' ' ? 51 : 50);
    part = std::strlen(last);
    std::memmove(d + n, last, part);
    n += part;
    d[n] = '\0';
    if (line[31] == ' ')
        line[31] = '\t';
    else
        line[30] = '\t';
    Data(DataHitEntry, 0, line + 13);
    if (g.nListCount == 1)
        Status(StatusHitListStart);
}

} // namespace

void CollectMailList(std::uint8_t& c) {
    auto& state = g.col.nMailListState;
    switch (state) {
    case 1: // the page title, up to the first byte that is not printable
        if (c < 0x20 || c == DEL || CollectA(c, 100)) {
            TerminateA();
            g.nBufLen = 0;
            if (!g.bSecondMailList) {
                std::size_t n = std::strlen(g.achTextA);
                CopyText(g.achTextA + n, kTextSize - n, " - ");
            }
            CopyText(g.achTextB, kTextSize, g.achTextA);
            if (g.bSecondMailList)
                Data(DataHitTitle, 0, g.achTextB);
            state = 4;
        }
        break;
    case 5:
        TildePair(g.achTextA, c);
        if (c == US || CollectA(c, 2100)) {
            TerminateA();
            g.nBufLen = 0;
            Data(DataHitDescription, 0, g.achTextA);
            state = g.bSecondMailList ? 2 : 6;
        }
        break;
    case 7:
        if (c == LF || CollectA(c, 2100)) {
            TerminateA();
            g.nBufLen = 0;
            std::size_t n = std::strlen(g.achTextB);
            CopyText(g.achTextB + n, kTextSize - n, g.achTextA);
            Data(DataHitTitle, 0, g.achTextB);
            state = 2;
        }
        break;
    case 3:
        if (c == US || c == '~' || CollectA(c, 101)) {
            EndMessageLine();
            state = 2;
        }
        break;
    default:
        break;
    }
    if (c == 'A' && H(1) == 'E' && (state == 4 || state == 6))
        state = static_cast<std::int16_t>(state + 1);
    else if (state == 2 && c == ']' && H(1) == ESC && H(2) == '`')
        state = 3;
    else if (state == 2 && c == DC1 && H(1) == ESC && H(2) == 'G')
        Ready();
}

} // namespace vp
