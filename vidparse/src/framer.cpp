// The framer: separates embedded commands (US '@' 'A' CAN BEL ...) from page bytes, acts on the
// command codes, and runs the reply watchdog and the decoder reset.
#include <cstring>

#include "state.h"

namespace vp {

namespace {

// BEL is left out because nothing is held back once it arrives; at most these four bytes have to
// be replayed.
constexpr std::uint8_t kIntroducer[4] = {US, '@', 'A', CAN};

// Passes the `held` introducer bytes matched so far to the decoder, in arrival order.
void ReleaseHeld(int held) {
    // The held bytes need no buffer: the state number tells how many matched and the constant
    // supplies them. A mismatch in state 3 replays US, '@' and 'A'.
    g.nFrameState = 0;
    for (int i = 0; i < held; ++i)
        DecodeByte(kIntroducer[i]);
}

void Deliver() { Data(DataCommandText, 0, g.szCommand); }

// Ready and Deliver do not run in the same order for every code (18 calls Ready first, 40 Deliver
// first), so similar cases cannot simply be merged. Codes 14 and 48 drop the command.
void ActOnCommand(int code) {
    switch (code) {
    case 8:
        SendBytes("menu", 4);
        break;
    case 14:
    case 48:
        break;
    case 5: case 15: case 17: case 18: case 20: case 29: case 36: case 39: case 41: case 45: case 46:
    case 51: case 54:
        Ready();
        Deliver();
        break;
    case 16:
        Ready();
        SendText("*");
        SendKey(KeyIndex);
        Deliver();
        break;
    case 22:
        Deliver();
        SendKey(KeyRepeat);
        break;
    case 38:
        Ready();
        Dialog(DialogAlreadyOnline);
        break;
    case 40:
        Deliver();
        Ready();
        break;
    case 42:
        Ready();
        Deliver();
        SendKey(KeyRepeat);
        break;
    case 47:
        Ready();
        break;
    case 50:
        Deliver();
        SendKey(KeySend);
        break;
    case 55:
        Data(DataCaption, 0, g.szCommand);
        break;
    case 56: case 57: case 58: case 59: case 60:
        Status(static_cast<std::uint16_t>(StatusTalkShow1 + (code - 56)));
        Deliver();
        break;
    case 61:
        Status(StatusPagesWaiting);
        Deliver();
        break;
    case 62:
        Status(StatusMailWaiting);
        Deliver();
        break;
    default:
        Deliver();
        break;
    }
}

void EndCommand() {
    std::size_t len = static_cast<std::size_t>(g.nCommandLen);
    if (len > kCommandMax)
        len = kCommandMax;
    // szCommand needs kCommandMax + 1 bytes, since a full command puts its terminator at index
    // kCommandMax.
    g.szCommand[len] = '\0';
    if (len >= 4 && std::memcmp(g.szCommand + len - 4, "SEND", 4) == 0) {
        std::memcpy(g.szCommand + len - 4, "Read", 4);
        Status(StatusPagesWaiting);
    }
    // The code is the last two characters. A code from 2 to 69 is cut off together with the
    // character before it, ahead of any delivery: "HELLO 47" has length 8, gives 47 and ends at
    // index 5 as "HELLO". Other values leave the text whole.
    int code = len >= 2 ? ParseInt(g.szCommand + len - 2, 2) : 0;
    g.nCommandCode = static_cast<std::int16_t>(code);
    if (code >= 2 && code <= 69)
        g.szCommand[len >= 3 ? len - 3 : 0] = '\0';
    ActOnCommand(code);
    g.bInCommand = 0;
    g.nCommandLen = 0;
    // The state is still 4 from the introducer; left so, the next page byte would be tested
    // against BEL and the four introducer bytes would be replayed as page data.
    g.nFrameState = 0;
}

void CommandByte(std::uint8_t b) {
    // A control byte, a byte above 0x7D or a full buffer ends the command.
    if (b >= 0x20 && b <= 0x7D && g.nCommandLen < static_cast<std::int16_t>(kCommandMax)) {
        g.szCommand[g.nCommandLen++] = static_cast<char>(b);
        return;
    }
    EndCommand(); // the ending byte is consumed
}

} // namespace

// A mismatch replays the held bytes and then treats b as if in state 0, so a US that breaks one
// match can begin the next: US '@' US decodes two bytes and leaves state 1.
void FrameMatch(std::uint8_t b) {
    if (g.bInCommand) {
        CommandByte(b);
        return;
    }
    switch (g.nFrameState) {
    case 4:
        if (b == BEL) {
            g.bInCommand = 1;
            g.nCommandLen = 0;
            return;
        }
        ReleaseHeld(4);
        break;
    case 3:
        if (b == CAN) {
            g.nFrameState = 4;
            return;
        }
        ReleaseHeld(3);
        break;
    case 2:
        if (b == 'A') {
            g.nFrameState = 3;
            return;
        }
        ReleaseHeld(2);
        break;
    case 1:
        if (b == '@') {
            g.nFrameState = 2;
            return;
        }
        ReleaseHeld(1);
        break;
    default:
        break;
    }
    // State 0.
    if (b == US)
        g.nFrameState = 1;
    else
        DecodeByte(b);
}

void WatchdogTick() {
    if (g.nReplyWait < 0)
        return;
    // A negative count means the watchdog is off. Started at 0, it counts through 20 ticks and
    // acts on the 21st.
    if (g.nReplyWait < 20) {
        ++g.nReplyWait;
        return;
    }
    SendText("*");
    SendKey(KeyIndex);
    Status(StatusReady);
    g.nReplyWait = -1;
}

// Clears selected fields, not all of g: the held frames and submenu blocks and nHomeCount survive.
// A partly matched introducer or unfinished command is discarded without reaching the decoder.
void ResetDecoder() {
    Status(StatusResetBegin);
    Status(StatusClosePanes);
    g.nReplyWait = -1;
    g.bDirectRecord = 1;
    g.nExpectedLabels = 1;
    std::memset(g.achRecent, 0, sizeof g.achRecent);
    std::memset(g.achHistory, 0, sizeof g.achHistory);
    g.bInCommand = 0;
    g.nCommandLen = 0;
    g.nFrameState = 0;
    g.nBufLen = 0;
    g.nRecordState = 0;
    g.bRecordSkip = 0;
    g.bRecordMute = 0;
    g.nRecordLines = 0;
    g.nRecordPageStart = 0;
    g.nListingState = 0;
    g.nListingKind = 0;
    g.nHitsLeft = 0;
    g.nEntriesSeen = 0;
    g.bCountHits = 0;
    g.bSecondMailList = 0;
    g.bMailWaiting = 0;
    g.nDownloadState = 0;
    g.nGridState = 0;
    g.nFormState = 0;
    std::memset(&g.col, 0, sizeof g.col);
    g.nHoldState = 0;
    Status(StatusReady);
    g.nReplyWait = -1;
}

} // namespace vp
