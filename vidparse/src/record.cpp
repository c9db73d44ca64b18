// The text-record collector (14-line pages, "END_RECORD"), the listing collector with its count
// lines and group split, the listing start and the hold sequence.
#include <cstring>

#include "state.h"

namespace vp {

namespace {

// Copies the record block from `nRecordPageStart` up to `nBufLen` into text buffer A.
void PageToTextA() {
    // Emptied first, so a null block or a page with no new text leaves an empty string rather than
    // the last page.
    g.achTextA[0] = '\0';
    if (!rt.lpRecord || g.nRecordPageStart >= g.nBufLen)
        return;
    CopyTextN(g.achTextA, kTextSize, rt.lpRecord + g.nRecordPageStart, g.nBufLen - g.nRecordPageStart);
}

// Characters past the limit are dropped, which leaves room for the terminator inside the block.
void AppendRecord(std::uint8_t c) {
    if (rt.lpRecord && g.nBufLen < kRecordLimit)
        rt.lpRecord[g.nBufLen++] = static_cast<char>(c);
}

std::uint16_t ByKind(std::uint16_t kind2, std::uint16_t kind1, std::uint16_t kind0) {
    return g.nListingKind == 2 ? kind2 : g.nListingKind == 1 ? kind1 : kind0;
}

// Kind 1: a text "group~entry" delivers the group as a heading row when it changes.
void GroupSplit(const char* code, const char* text) {
    const char* tilde = std::strchr(text, '~');
    if (!tilde) {
        Data(DataListingEntry, 0, text);
        return;
    }
    // Same size as szPrevGroup, so an overlong group name is cut alike on both sides and still
    // compares equal.
    char heading[sizeof g.szPrevGroup];
    CopyTextN(heading, sizeof heading, text, static_cast<std::size_t>(tilde - text));
    if (std::strcmp(heading, g.szPrevGroup) != 0) {
        // EndEntry has already stored this code once for the entry. The second copy gives the
        // heading its own row, and the two equal neighbours are how SelectItem recognises a
        // heading.
        AppendListCode(code, 5);
        CopyText(g.szPrevGroup, sizeof g.szPrevGroup, heading);
        Data(DataListingEntry, 0, g.szPrevGroup);
    }
    // The pointer is at the '~', so "Jobs~Cook" delivers "Jobs" when the group is new and then
    // "~Cook".
    Data(DataListingEntry, 0, tilde);
}

void EndEntry() {
    TerminateR();
    g.nBufLen = 0;
    ++g.nEntriesSeen;
    const char* rec = rt.lpRecord;
    if (rec) {
        switch (g.nListingKind) {
        case 2: {
            // The row code is the first five characters, the grid index the two digits at offset
            // 10 and the text starts at 12: "AB123xxxxx07Chess" gives code "AB123", index 7 and
            // "Chess".
            int k = ParseInt(TextFrom(rec, 10), 2);
            AppendListCode(rec, 5);
            Data(DataGridEntry, static_cast<std::uint16_t>(k), TextFrom(rec, 12));
            break;
        }
        // No row code is stored here, because kind 0 runs in list mode 0, where a selection sends
        // the row's number.
        case 0:
            Data(DataHitEntry, 0, TextFrom(rec, 8));
            break;
        case 1:
            AppendListCode(rec, 5);
            GroupSplit(rec, TextFrom(rec, 8));
            break;
        default:
            break;
        }
    }
    g.nListingState = 1;
}

void CountLine() {
    TerminateA();
    g.nBufLen = 0;
    int n = ParseInt(g.achTextA);
    // The clamp keeps the value intact in the 16-bit counter; 40000 becomes 32767 instead of
    // wrapping to a negative number.
    if (n > 32767)
        n = 32767;
    if (n < -32767)
        n = -32767;
    // Zero, set by ListingStart, marks the first count line of a list. Later count lines leave the
    // total alone and just count it down.
    if (g.nHitsLeft == 0) {
        Status(ByKind(StatusGridListStart, StatusListingsStart, StatusHitListStart));
        g.nHitsLeft = static_cast<std::int16_t>(n);
        if (g.bCountHits == 1)
            Data(DataHitCount, static_cast<std::uint16_t>(n), nullptr);
        else if (n >= 17)
            Data(DataCommandText, 0, "Receiving list...please wait");
    }
    // Pages are counted as eight hits. A total of 20 goes to 12 and then 4, asking for the next
    // page both times; the third count line finds 4 and ends the list.
    if (g.nHitsLeft >= 9) {
        g.nHitsLeft = static_cast<std::int16_t>(g.nHitsLeft - 8);
        // After 21 entries in counting mode the paging pauses: Ready reopens the request gate, and
        // state 1 still accepts a further page.
        if (g.bCountHits == 1 && g.nEntriesSeen >= 21)
            Ready();
        else
            SendKey(KeyNext);
        g.nListingState = 1;
    } else {
        g.nHitsLeft = static_cast<std::int16_t>(g.nHitsLeft - 8);
        g.nListingState = -1;
        Status(ByKind(StatusGridListEnd, StatusListingsEnd, StatusHitListEnd));
        Ready();
    }
}

} // namespace

// Arms the collector for a new record, except in hold state 2, where the marker is just a step of
// the hold and is answered with Guide.
void RecordMarker() {
    if (g.nHoldState == 2) {
        g.nHoldState = 3;
        SendKey(KeyGuide);
    } else {
        if (g.nDownloadState == 0)
            SendKey(KeyNext);
        // EndRecord starts a hold when it finds -1 here, so direct records (0) and downloads (-2)
        // end without one.
        g.nListingState = g.bDirectRecord == 1 ? 0 : (g.nDownloadState == 1 ? -2 : -1);
        g.nRecordState = 1;
    }
    g.bRecordMute = 0;
    g.bAwayFromIndex = 0;
}

void EndRecord(std::uint8_t& c) {
    // Cuts the ten characters of "END_RECORD" off the stored text; a length of 250 becomes 240
    // before the terminator is set.
    g.nBufLen = g.nBufLen >= 10 ? static_cast<std::uint16_t>(g.nBufLen - 10) : 0;
    TerminateR();
    // Clearing the byte and its predecessor keeps later steps for this byte from matching on them.
    c = 0;
    g.achHistory[1] = 0;
    g.nRecordState = 0;
    g.nReplyWait = -1;
    PageToTextA();
    Status(StatusReady);
    if (g.nDownloadState == 0)
        Data(DataRecordText, 0, g.achTextA);
    // Starts the hold that leads back to the list. ListingStart and RecordMarker move it on and
    // HoldSequence ends it. nReplyWait must be set after the -1 above, or requests would pass the
    // gate.
    if (g.nListingState == -1) {
        SendKey(KeyGuide);
        g.nHoldState = 1;
        g.nReplyWait = 0;
        Status(StatusHold);
    }
    if (g.nDownloadState == 0) {
        Status(StatusRecordComplete);
    } else {
        Page(PageDownload);
        Data(DataDownloadTitle, 0, g.szRecordTitle);
        if (rt.lpRecord)
            Data(DataDownloadRecord, 0, rt.lpRecord);
    }
    g.nBufLen = 0;
    g.nRecordLines = 0;
}

void RecordCollector(std::uint8_t& c) {
    // The state tests run before the ESC 'G' count, so the 'G' that changes the state is not stored.
    if (g.nRecordState == 2) {
        if (c == US || g.nBufLen > 240) {
            TerminateA();
            g.nBufLen = 0;
            g.nRecordPageStart = 0;
            if (g.nDownloadState == 0)
                Status(StatusRecordOpen);
        }
    } else if (g.nRecordState >= 3) {
        // The '#' is not stored yet, so the ten characters before it can be compared directly. A
        // full block ends the record even without the marker.
        if (c == '#' || g.nBufLen >= kRecordLimit) {
            TerminateR();
            bool full = g.nBufLen >= kRecordLimit;
            bool ended = g.nBufLen >= 10 && rt.lpRecord &&
                         std::memcmp(rt.lpRecord + g.nBufLen - 10, "END_RECORD", 10) == 0;
            if (full || ended) {
                EndRecord(c);
                return;
            }
        }
        // A '#' is stored even while skipping and is stopped by the mute alone; other characters
        // need both flags clear.
        if (c == '#' ? !g.bRecordMute : !(g.bRecordSkip || g.bRecordMute))
            AppendRecord(c);
    }
    if (c == 'G' && H(1) == ESC) {
        ++g.nRecordState;
        // Skipping ends on odd counts from 3 on. A page break in state 3 therefore stays skipped
        // through state 4 and text resumes at 5.
        if (g.nRecordState >= 3 && (g.nRecordState & 1))
            g.bRecordSkip = 0;
    }
    if (c == CR) {
        ++g.nRecordLines;
        if (g.nRecordLines == 14 && g.nRecordState >= 3) {
            SendKey(KeyNext);
            // The CR was stored above, but the skip set next would drop the LF that follows it, so
            // the line end is completed here.
            AppendRecord(LF);
            g.bRecordSkip = 1;
            g.nRecordLines = 0;
            TerminateR();
            PageToTextA();
            if (g.nDownloadState == 0) {
                Data(DataRecordText, 0, g.achTextA);
                if (g.nRecordState == 9)
                    Data(DataCommandText, 0, "Receiving text...please wait");
            }
            // Moved after the copy, so the next PageToTextA delivers just the text added since
            // this page.
            g.nRecordPageStart = g.nBufLen;
        }
    }
    // The bytes LF '~' 'B' CR LF lift the mute. The test follows the storing step, so the closing
    // LF itself is still muted.
    if (c == LF && H(1) == CR && H(2) == 'B' && H(3) == '~' && H(4) == LF)
        g.bRecordMute = 0;
}

void ListingStart() {
    g.bAwayFromIndex = 0;
    if (g.nHoldState != 0) {
        if (g.nHoldState == 1) {
            // During a hold the listing start is answered with the number of entries seen so far.
            // The early return below keeps that count and the other list values.
            SendNumber(g.nEntriesSeen);
            SendKey(KeySend);
            g.nHoldState = 2;
        } else if (g.nHoldState == 3) {
            g.nHoldState = 4;
        }
        return;
    }
    g.bDirectRecord = 0;
    g.szPrevGroup[0] = '\0';
    // A new list is set up only from state 0, as SubmitFormFrom leaves it; a start marker inside a
    // running list does not clear its counters.
    if (g.nListingState == 0) {
        Status(StatusServiceWindow);
        Page(ByKind(PageGridHits, PageListingsHits, PageHitList));
        g.nListMode = g.nListingKind == 1 ? 1 : 0;
        g.nListingState = 4;
        g.nBufLen = 0;
        g.col.nFormBlockState = 0;
        g.nHitsLeft = 0;
        g.nListCount = 0;
        g.nEntriesSeen = 0;
    }
}

// The title (4) leads to 5, an optional description (6) and then 1, which waits for an entry (2)
// or a count line (3). The state changes at the end run after the collecting, so the introducer's
// last byte is not taken as text.
void ListingCollector(std::uint8_t& c) {
    switch (g.nListingState) {
    case 4: // title
        if (c == US || CollectA(c, 100)) {
            TerminateA();
            g.nBufLen = 0;
            // A title stored by the request side replaces the one received.
            if (g.bStoreTitle == 1)
                CopyText(g.achTextA, kTextSize, g.szTitle);
            if (g.nListingKind == 1)
                Data(DataListingsTitle, 0, g.achTextA);
            else if (g.nListingKind == 0)
                Data(DataHitTitle, 0, g.achTextA);
            CopyText(g.szRecordTitle, sizeof g.szRecordTitle, g.achTextA);
            g.nListingState = 5;
        }
        break;
    case 6: // description
        TildePair(g.achTextA, c);
        if (c == US || CollectA(c, 240)) {
            TerminateA();
            g.nBufLen = 0;
            Data(ByKind(DataGridDescription, DataListingsDescription, DataHitDescription), 0, g.achTextA);
            g.nListingState = 1;
        }
        break;
    case 2: // one entry
        // Line ends become blanks, so an entry stays on one line.
        if (c == US || CollectR(c == LF || c == CR ? ' ' : c, 1024))
            EndEntry();
        break;
    case 3: // count line
        if (c == US || CollectA(c, 2100))
            CountLine();
        break;
    default:
        break;
    }
    if (g.nListingState == 5 && c == 'A' && H(1) == 'E')
        g.nListingState = 6;
    // 'A' ESC 'G' opens an entry and 'U' 'K' ESC 'G' a count line, from any state of 1 or more.
    if (g.nListingState >= 1 && c == 'G' && H(1) == ESC) {
        if (H(2) == 'A')
            g.nListingState = 2;
        else if (H(2) == 'K' && H(3) == 'U')
            g.nListingState = 3;
    }
}

// DC2 'A' US ends the hold: the listing goes back to waiting for entries and the request gate
// opens.
void HoldSequence(std::uint8_t c) {
    if (c == US && H(1) == 'A' && H(2) == DC2) {
        g.nHoldState = 0;
        g.nListingState = 1;
        g.nReplyWait = -1;
        Status(StatusResetBegin);
    }
}

} // namespace vp
