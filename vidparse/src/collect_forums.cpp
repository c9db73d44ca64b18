// Collector of the forums pages: title, description, topics and the messages of a topic.
#include <cstring>

#include "state.h"

namespace vp {

namespace {

// Ends a field of text buffer A dropping its last character; returns the text.
const char* EndDroppingLast() {
    if (g.nBufLen > 0)
        --g.nBufLen;
    TerminateA();
    g.nBufLen = 0;
    return g.achTextA;
}

} // namespace

// Works as a state machine: 1 takes the title, 9 the description, 3 and 4 topics, 6 and 7
// messages, while 8, 2 and 5 wait for the next introducer. The field cases run before the
// transitions, so the byte that completes an introducer does not pass through the new field's
// case. A full buffer ends a field just as its terminator does.
void CollectForums(std::uint8_t& c) {
    auto& state = g.col.nForumState;
    switch (state) {
    case 1:
        if (c == US || CollectA(c, 100)) {
            TerminateA();
            g.nBufLen = 0;
            Data(DataForumTitle, 0, g.achTextA);
            state = 8;
        }
        break;
    case 9:
        TildePair(g.achTextA, c);
        if (c == ESC || CollectA(c, 2100)) {
            TerminateA();
            g.nBufLen = 0;
            Data(DataForumDescription, 0, g.achTextA);
            state = 2;
        }
        break;
    case 3:
    case 4:
        if (c == US || CollectA(c, 100)) {
            // The topic starts at offset 8 in state 3 and at 7 in state 4; a remainder of exactly
            // "..." is not reported.
            const char* text = TextFrom(EndDroppingLast(), state == 3 ? 8 : 7);
            if (std::strcmp(text, "...") != 0)
                Data(DataForumTopic, 0, text);
            state = 2;
        }
        break;
    case 6:
    case 7:
        if (c == ESC || c == EM || CollectA(c, 101)) {
            const char* text = EndDroppingLast();
            if (std::strcmp(text, "...") != 0) {
                char line[kTextSize];
                line[0] = ' ';
                CopyText(line + 1, sizeof line - 1, text);
                Data(DataForumMessage, 0, line);
            }
            state = 5;
        }
        break;
    default:
        break;
    }
    if (state == 8 && c == 'G' && H(1) == ESC && H(2) == 'A') {
        state = 9;
    } else if (state == 2 && c == ']' && H(1) == ESC && (H(2) == 'A' || H(2) == 'D')) {
        state = H(2) == 'A' ? 3 : 4;
    } else if (state == 2 && c == US && H(1) == ',' && H(2) == EM) {
        state = 5;
        Status(StatusForumMessages);
    } else if (state == 5 && H(2) == 'V' && H(4) == US) {
        state = 6;
        // The message opens with US, one byte, V, x, y and is recognised only at y. By then x and
        // y have gone by, so they are put in the buffer here and collecting goes on from length 2.
        g.achTextA[0] = static_cast<char>(H(1));
        g.achTextA[1] = static_cast<char>(c);
        g.nBufLen = 2;
    } else if (state == 6 && c == 'D' && H(1) == ESC && H(2) == 'V') {
        state = 7;
        g.nBufLen = 0;
    } else if (c == DC1 && H(1) == ESC && H(2) == 'G') {
        // G ESC DC1 ends the page. The message view stops the collector; the topic view keeps
        // state 2, so more topics can follow.
        if (state == 5) {
            state = 0;
            Ready();
            Status(StatusForumMessagesEnd);
        } else if (state == 2) {
            Ready();
            Status(StatusForumTopicsEnd);
        }
    }
}

} // namespace vp
