// Text conventions shared by the collectors: bounded copies, numbers, item lists, field collection.
#include <cstring>

#include "state.h"

namespace vp {

std::size_t CopyText(char* dst, std::size_t size, const char* src) {
    // The largest size_t as the limit leaves only the source's terminator or the room in dst to
    // stop the copy.
    return CopyTextN(dst, size, src, static_cast<std::size_t>(-1));
}

// Returns the characters stored, without the terminator: "hello" into 4 bytes stores "hel" and
// returns 3. A null source gives an empty string; size 0 writes nothing.
std::size_t CopyTextN(char* dst, std::size_t size, const char* src, std::size_t n) {
    if (size == 0)
        return 0;
    std::size_t i = 0;
    if (src)
        for (; i + 1 < size && i < n && src[i]; ++i)
            dst[i] = src[i];
    dst[i] = '\0';
    return i;
}

// Stops at the first character that is not a digit, so " -12x" gives -12; null or text without
// digits gives 0.
int ParseInt(const char* text, std::size_t n) {
    if (!text)
        return 0;
    std::size_t i = 0;
    while (i < n && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long v = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        if (v < 1000000000L)
            v = v * 10 + (text[i] - '0');
    return static_cast<int>(negative ? -v : v);
}

namespace {

// Reads one '|'-ended item from the cursor. Text after the last '|' is never returned.
void ReadItem(const char* list, std::size_t cap, char* out, std::size_t size, bool convert) {
    std::size_t o = 0;
    if (size == 0)
        return;
    out[0] = '\0';
    if (!list)
        return;
    std::size_t start = g.nItemCursor;
    std::size_t end = start;
    while (end < cap && list[end] && list[end] != '|')
        ++end;
    // An item without its '|' leaves out empty and parks the cursor at the end, so further calls
    // on this list give empty items too.
    if (end >= cap || list[end] != '|') {
        g.nItemCursor = static_cast<std::uint16_t>(end < cap ? end : cap);
        return;
    }
    for (std::size_t i = start; i < end; ++i) {
        char ch = list[i];
        if (ch == '\n') { // a LF drops itself and the character before it
            if (o > 0)
                --o;
            continue;
        }
        if (convert && ch == '~' && i + 1 < end && (list[i + 1] == '~' || list[i + 1] == 'T')) {
            // A pair needs two places plus the terminator; when they are not there it is dropped
            // whole, never split.
            if (o + 2 < size) {
                out[o++] = list[i + 1] == '~' ? '\r' : ' ';
                out[o++] = list[i + 1] == '~' ? '\n' : '\t';
            }
            ++i;
            continue;
        }
        if (o + 1 < size)
            out[o++] = ch;
    }
    out[o] = '\0';
    g.nItemCursor = static_cast<std::uint16_t>(end + 1);
}

} // namespace

void NextItem(const char* list, std::size_t cap, char* out, std::size_t size) {
    ReadItem(list, cap, out, size, true);
}

void NextField(const char* list, std::size_t cap, char* out, std::size_t size) {
    ReadItem(list, cap, out, size, false);
}

// Splits achTextA in place at its last SOH. Both results point into that buffer, so they hold only
// until it is filled again.
void SohTrim(const char*& before, const char*& after) {
    std::size_t len = g.nBufLen < kTextSize - 1 ? g.nBufLen : kTextSize - 1;
    g.achTextA[len] = '\0';
    // Without an SOH after index 0, pos stays 0: before is empty and after starts at the second
    // character.
    std::size_t pos = 0;
    for (std::size_t i = len; i-- > 1;)
        if (g.achTextA[i] == SOH) {
            pos = i;
            break;
        }
    before = g.achTextA;
    after = pos < len ? g.achTextA + pos + 1 : g.achTextA + len;
    g.achTextA[pos] = '\0';
}

namespace {
// True means full, and comes with the byte that fills the buffer: with limit 3 the third byte is
// stored and returns true, a fourth is dropped. The collectors share nBufLen.
inline bool Collect(char* buf, std::size_t cap, std::uint8_t c, std::size_t limit) {
    if (g.nBufLen < limit && g.nBufLen < cap - 1)
        buf[g.nBufLen++] = static_cast<char>(c);
    return g.nBufLen >= limit || g.nBufLen >= cap - 1;
}
} // namespace

bool CollectA(std::uint8_t c, std::size_t limit) { return Collect(g.achTextA, kTextSize, c, limit); }
bool CollectB(std::uint8_t c, std::size_t limit) { return Collect(g.achTextB, kTextSize, c, limit); }
bool CollectR(std::uint8_t c, std::size_t limit) {
    return rt.lpRecord ? Collect(rt.lpRecord, kRecordSize, c, limit) : true;
}

// Has to run before c is collected: the first '~' is already stored and becomes CR, and c becomes
// the LF to store next. Once that LF is stored, a third '~' finds no '~' before it.
void TildePair(char* buf, std::uint8_t& c) {
    if (c == '~' && H(1) == '~' && g.nBufLen > 0 && buf[g.nBufLen - 1] == '~') {
        buf[g.nBufLen - 1] = '\r';
        c = LF;
    }
}

void TerminateA() { g.achTextA[g.nBufLen < kTextSize ? g.nBufLen : kTextSize - 1] = '\0'; }
void TerminateB() { g.achTextB[g.nBufLen < kTextSize ? g.nBufLen : kTextSize - 1] = '\0'; }
void TerminateR() {
    if (rt.lpRecord)
        rt.lpRecord[g.nBufLen < kRecordSize ? g.nBufLen : kRecordSize - 1] = '\0';
}

void AppendListCode(const char* code, std::size_t n) {
    if (!rt.lpItemList || g.nListCount < 0 || static_cast<std::size_t>(g.nListCount) >= kListEntries)
        return;
    CopyTextN(rt.lpItemList + kListEntrySize * static_cast<std::size_t>(g.nListCount), kListEntrySize, code, n);
    ++g.nListCount;
}

// Checks against the capacity, not nListCount, so a slot that was not filled is returned as well.
const char* ListItem(int i) {
    if (!rt.lpItemList || i < 0 || static_cast<std::size_t>(i) >= kListEntries)
        return nullptr;
    return rt.lpItemList + kListEntrySize * static_cast<std::size_t>(i);
}

// Walks instead of adding, so an offset past the end gives the terminator: "ab" with offset 5
// gives "".
const char* TextFrom(const char* text, std::size_t offset) {
    for (std::size_t i = 0; i < offset; ++i)
        if (!text[i])
            return text + i;
    return text + offset;
}

// H counts backwards, so the bytes arrive as '@', 'A', CAN, 'N'.
bool NoMatchSequence(std::uint8_t c) { return c == 'N' && H(1) == CAN && H(2) == 'A' && H(3) == '@'; }

void NoMatch() {
    Ready();
    Data(DataBeep, 0, nullptr);
    Status(StatusNoMatch);
}

} // namespace vp
