// The page decoder: DecodeByte with its fixed step order, and the page-marker dispatch.
#include <cstring>

#include "state.h"

namespace vp {

namespace {

// Turns received bytes into page events. FeedBytes takes a buffer and sends each byte either down
// a short path that only shifts the two histories or to FrameAndDecode, which picks the framer or
// Decode. Decode runs the armed collectors, then looks for SO x SO y and lets MarkerDispatch act
// on the pair, then shifts the byte into the history. A marker can open a page and arm its
// collector by setting a state in g, which RunSteps tests from the next byte on. While
// bStepsActive is false the collectors are skipped.
void Tail() {
    g.bAwayFromIndex = 1;
    Status(StatusServicePage);
    Status(StatusServiceWindow);
}

// The common part of the search rows guarded by "unless form".
void SearchCommon() {
    g.bDirectRecord = 1;
    g.bCountHits = 1;
    g.nListingState = 0;
    // CollectSearchPage gathers into text buffer A, as the list collectors do, so it is stopped
    // before one of them is armed.
    g.col.nSearchPageState = 0;
    g.nListMode = 1;
}

// Opens a search page whose collector waits for the given number of labels: with 3, the page
// becomes ready at the third. While a form is active nothing happens at all, not even the status
// reports.
void SearchSetup(int fields, std::uint16_t page) {
    if (g.nFormState != 0)
        return;
    g.bDirectRecord = 1;
    g.bAwayFromIndex = 1;
    g.nListingState = 0;
    Page(page);
    Status(StatusServicePage);
    Status(StatusServiceWindow);
    g.col.nSearchPageState = 1;
    g.bCountHits = 1;
    g.nExpectedLabels = static_cast<std::int16_t>(fields);
}

// Arms the multi-list collector for the given number of labels and as many item lists. An active
// form suppresses the page and the collector, but the service window is still reported.
void MultiList(int lists, std::uint16_t page) {
    if (g.nFormState == 0) {
        SearchCommon();
        g.col.nMultiListState = 1;
        g.col.nListNumber = 0;
        g.bStoreTitle = 1;
        g.nExpectedLabels = static_cast<std::int16_t>(lists);
        Page(page);
    }
    Tail();
}

// Opens either mail list; a caller that wants the second one sets bSecondMailList first. The
// user-list collector is stopped because it shares text buffer A, the list block and nListCount
// with the mail list, and would mix its entries in.
void MailList() {
    g.col.nMessageReadState = 0;
    Page(PageMailList);
    Data(DataColumnHeading, 0, " User:                Date:        Time:           Preview:");
    Status(StatusMailList);
    Status(StatusMailListPage);
    Status(StatusListPage);
    g.nListCount = 0;
    g.nListMode = 1;
    g.col.nUserListState = 0;
    g.col.nMailListState = 1;
    g.nBufLen = 0;
}

// Opens a message page and arms its collector. The title is whatever text buffer B holds at this
// moment: the mail-list collector leaves its page title there, and the online-mail marker puts a
// fixed text there. The buffer is closed at its last byte first, so the report stays within it.
void MessagePage(std::uint16_t page) {
    g.nListingState = 0;
    Page(page);
    Status(StatusServicePage);
    Status(StatusPaneButtons1036);
    Status(StatusPaneButtons1037);
    Status(StatusPaneButtons);
    g.achTextB[kTextSize - 1] = '\0';
    Data(DataMessageTitle, 0, g.achTextB);
    g.col.nMessageReadState = 1;
}

// Arms group chat in state 3, where it waits for US US before the room name. The chat-rooms
// collector is stopped, as the page has changed.
void GroupChat() {
    Page(PageGroupChat);
    Status(StatusChatPage);
    g.col.nGroupChatState = 3;
    g.col.nChatRoomsState = 0;
}

// Opens a page whose search fields are not gathered from the stream. The collector therefore
// starts in state 4, where it only watches for the no-match sequence. An active form suppresses
// that part, but the page and its reports still go out.
void ListingsSearch(std::uint16_t page, bool countHits) {
    g.nListingState = 0;
    g.bAwayFromIndex = 1;
    Ready();
    Page(page);
    Status(StatusListingsSearch);
    Status(StatusServiceWindow);
    g.bDirectRecord = 1;
    if (g.nFormState == 0) {
        g.col.nSearchPageState = 4;
        g.bCountHits = countHits ? 1 : 0;
    }
}

// Packs a marker pair as the switch below does: M('_', '?') is 0x5F3F. The casts keep a negative
// char from spreading its sign into the upper bits.
constexpr int M(char x, char y) { return (static_cast<unsigned char>(x) << 8) | static_cast<unsigned char>(y); }

// Acts on the pair x y of SO x SO y. It runs after the collectors, so a collector armed here sees
// its first byte on the next call. Pairs without a case are ignored.
void MarkerDispatch(std::uint8_t x, std::uint8_t y) {
    switch ((x << 8) | y) {
    case M('_', '_'):
        HomeMarker();
        break;
    case M('o', '!'):
        g.bRecordMute = 1;
        break;
    case M('_', '?'):
        RecordMarker();
        break;
    case M('_', '\''):
        Page(PagePrivateChat);
        g.col.nPrivateChatState = 1;
        break;
    case M('_', '#'):
        Page(PagePrivateChat);
        Status(StatusServiceWindow);
        Busy();
        g.bAwayFromIndex = 1;
        g.col.nChatUserListState = 1;
        g.col.nChatUserCount = 0;
        g.nBufLen = 0;
        break;
    case M('_', '!'):
        Status(StatusPageDone);
        Ready();
        break;
    case M('~', '_'):
        Status(StatusProfilePage);
        Ready();
        break;
    case M('}', '_'):
        Status(StatusProfilePage);
        g.col.nProfileViewState = 1;
        break;
    case M('?', '_'):
    case M('?', 'o'):
        ListingStart();
        break;
    case M('?', '?'):
        g.bStoreTitle = 1;
        g.bAwayFromIndex = 1;
        g.col.nSearchPageState = 0;
        g.nListingState = 0;
        Ready();
        Page(PageHoroscope);
        Status(StatusServicePage);
        Status(StatusServiceWindow);
        break;
    case M('?', '\''):
        // An empty szAutoReply means there is no prepared answer, so the question goes to the
        // dialog.
        if (g.szAutoReply[0]) {
            SendText(g.szAutoReply);
            SendKey(KeySend);
        } else {
            Ready();
            Dialog(DialogScreenName);
        }
        break;
    case M('?', '#'):
        g.col.nFramesState = 1;
        g.bNewUser = 0;
        break;
    case M('/', '\''):
        g.col.nFramesState = 1;
        g.bNewUser = 1;
        break;
    case M('{', '\''):
        SendText(g.szNetworkText);
        SendKey(KeySend);
        break;
    case M('o', '\''):
        SendText("*");
        SendKey(KeyIndex);
        break;
    case M('w', '\''):
        // An active form keeps the page from opening, yet Tail still reports the service window.
        if (g.nFormState == 0) {
            g.bDirectRecord = 1;
            g.bCountHits = 1;
            g.nExpectedLabels = 1;
            g.nListingState = 0;
            g.col.nSearchPageState = 0;
            g.col.nFormBlockState = 1;
            g.bStoreTitle = 0;
            g.nListMode = 1;
            Page(PageFormBlock);
        }
        Tail();
        break;
    case M('}', '\''):
        g.col.nInvalidAccountState = 1;
        break;
    case M('/', '#'):
        Ready();
        Dialog(DialogConfirmPassword);
        g.szAutoKeyword[0] = '\0';
        break;
    case M('/', '!'):
        Status(StatusMailWaiting);
        Data(DataCommandText, 0, "You Have a New Message Waiting");
        SendKey(KeyNext);
        // Remembered for the '#' '/' marker, which then reads the waiting mail instead of starting
        // to write.
        g.bMailWaiting = 1;
        break;
    case M('\'', '_'):
        SendKey(KeySend);
        Status(StatusIdentSent);
        break;
    case M('\'', '?'):
        Ready();
        Dialog(DialogPasswordMismatch);
        break;
    case M('/', '/'):
        if (g.nFormState == 0) {
            SearchCommon();
            g.nExpectedLabels = 1;
            g.col.nListComboState = 1;
            g.col.bComboSearch = 0;
            g.bStoreTitle = 1;
            Page(PageListSearch);
        }
        Tail();
        break;
    case M('~', '#'):
        MultiList(2, PageMultiList2);
        break;
    case M('}', '#'):
        MultiList(3, PageMultiList3);
        break;
    case M('{', '#'):
        MultiList(4, PageMultiList4);
        break;
    case M('w', '#'):
        MultiList(5, PageMultiList5);
        break;
    case M('o', '?'):
        if (g.nFormState == 0) {
            SearchCommon();
            g.nExpectedLabels = 1;
            g.col.nListComboState = 1;
            g.col.bComboSearch = 1;
            g.bStoreTitle = 0;
            Page(PageComboSearch);
        }
        Tail();
        break;
    case M('}', '/'):
        // Unlike the list searches, the calendar reports nothing while a form is active.
        if (g.nFormState == 0) {
            g.bDirectRecord = 1;
            g.bCountHits = 1;
            g.nExpectedLabels = 1;
            g.nListingState = 0;
            g.col.nCalendarState = 1;
            g.bStoreTitle = 0;
            g.nListMode = 1;
            g.bAwayFromIndex = 1;
            Page(PageCalendar);
            Status(StatusServicePage);
            Status(StatusServiceWindow);
        }
        break;
    case M('?', '!'):
        g.col.nMessageReadState = 0;
        Status(StatusForums);
        Status(StatusListPage);
        Status(StatusServicePage);
        Status(StatusServiceWindow);
        g.nListMode = 0;
        g.col.nForumState = 1;
        break;
    case M('/', '_'):
        MailList();
        break;
    case M('#', 'o'):
        // Set before the list opens, because CollectMailList branches on it for the title and for
        // what follows the description, and CollectMessageRead for the footer.
        g.bSecondMailList = 1;
        MailList();
        break;
    case M('/', '?'):
        MessagePage(PageMessage);
        break;
    case M('{', '?'):
        MessagePage(PageSecondMessage);
        break;
    case M('\'', '\''):
        SendText("1");
        SendKey(KeySend);
        break;
    case M('\'', '#'):
        g.bDirectRecord = 1;
        g.nListingState = 0;
        SendText("1");
        SendKey(KeySend);
        break;
    case M('\'', '!'):
        g.col.nSearchPageState = 0;
        break;
    case M('#', '_'):
        g.bAwayFromIndex = 1;
        Page(PageChatRooms);
        Status(StatusChatRooms);
        Status(StatusChatRoomsPage);
        g.col.nChatRoomsState = 3;
        g.nBufLen = 0;
        // Both chat collectors are stopped before the room list arrives; GroupChat and the
        // talk-show marker stop the room list in turn.
        g.col.nGroupChatState = 0;
        g.col.nTalkShowState = 0;
        break;
    case M('#', '?'):
        GroupChat();
        break;
    case M('~', '\''):
        Page(PageTalkShow);
        Status(StatusChatPage);
        g.col.nTalkShowState = 5;
        g.col.nChatRoomsState = 0;
        break;
    case M('w', '?'):
        Page(PageGroupChat);
        Status(StatusGroupChatEntry);
        GroupChat();
        break;
    case M('#', '/'):
        g.bSecondMailList = 1;
        // In mode 2 the marker only sets bSecondMailList. Otherwise it sends "read" if a message
        // is waiting, which uses up the flag, or opens the mail page and sends "write".
        if (g.nChatMailMode != 2) {
            if (g.bMailWaiting == 0) {
                Page(PageMail);
                Status(StatusServiceWindow);
                g.col.nMessageReadState = 0;
                Status(StatusListPage);
                SendText("write");
                SendKey(KeySend);
            } else {
                Status(StatusMailRead);
                SendText("read");
                SendKey(KeySend);
                g.bMailWaiting = 0;
            }
            // Becomes the title when MessagePage next reports buffer B, unless a collector has
            // refilled the buffer by then.
            CopyText(g.achTextB, kTextSize, "Online Mail Message");
        }
        break;
    case M('#', '\''):
        SendKey(KeyBack);
        break;
    case M('#', '#'):
        // A true result means an upload has taken the marker for itself; the page is then neither
        // opened nor made ready. The next two markers follow the same rule.
        if (UploadOnUserListEnd())
            break;
        g.col.nUserListState = 0;
        Page(PageUserListEnd);
        Ready();
        break;
    case M('#', '!'):
        if (UploadOnMailWrite())
            break;
        g.bAwayFromIndex = 1;
        Page(PageMailWrite);
        Status(StatusPaneButtons1036);
        Status(StatusPaneButtons1037);
        Status(StatusPaneButtons);
        g.col.nUserListState = 0;
        g.col.nMailWriteState = 1;
        break;
    case M('!', '_'):
        // This has to come before KeyNext, which must not be sent when an upload has taken the
        // marker.
        if (UploadOnMailProfile())
            break;
        SendKey(KeyNext);
        Page(PageMailProfile);
        Status(StatusPaneButtons1036);
        Status(StatusPaneButtons1037);
        Status(StatusPaneButtons);
        g.col.nMailProfileState = 1;
        g.col.nUserListState = 0;
        g.bAwayFromIndex = 1;
        break;
    case M('!', '?'):
        Page(PageUserList);
        Status(StatusPaneButtons1036);
        g.nListCount = 0;
        g.col.nUserListState = 1;
        break;
    case M('?', '/'):
        SearchSetup(1, PageSearch1);
        break;
    case M('!', '/'):
        SearchSetup(2, PageSearch2);
        break;
    case M('!', '\''):
        SearchSetup(3, PageSearch3);
        break;
    case M('o', '_'):
        SearchSetup(4, PageSearch4);
        break;
    case M('~', '?'):
        SearchSetup(5, PageSearch5);
        break;
    case M('}', '?'):
        SearchSetup(6, PageSearch6);
        break;
    case M('!', '#'):
        Page(g.nChatMailMode == 1 ? PageChatGuide : g.nChatMailMode == 2 ? PageMailGuide : PageGuide);
        Status(StatusGuidePage);
        Status(StatusGuidePage1046);
        Status(StatusChatPage);
        Status(StatusMailListPage);
        Status(StatusPaneButtons);
        g.col.nGuidePageState = 1;
        // The guide's title goes into text buffer A, which the search-page collector also fills.
        g.col.nSearchPageState = 0;
        Busy();
        break;
    case M('!', '!'):
        g.nDownloadState = 1;
        break;
    case M('_', '/'):
        ListingsSearch(PageListingsSearch, true);
        break;
    case M('o', '/'):
        ListingsSearch(PagePersonalGuideSearch, false);
        break;
    case M('{', '_'):
        Page(PageBlank);
        break;
    case M('~', '/'):
        g.nListingKind = 1;
        break;
    case M('{', '/'):
        g.nListingKind = 2;
        break;
    case M('w', '/'):
        if (g.nFormState == 0) {
            g.nGridState = 1;
            g.bStoreTitle = 1;
            g.bAwayFromIndex = 1;
            g.nListingState = 0;
            Ready();
            Page(PageGrid);
            Status(StatusGridPage);
            Status(StatusServiceWindow);
        }
        break;
    case M('w', '_'):
        UploadOnFaceMarker();
        break;
    default:
        break;
    }
}

} // namespace

namespace {

// Steps 1 to 5: the collectors, in their fixed order. Each inactive one costs one test.
// Returns how many ran: none means no step can act until a marker or a request arms one.
int RunSteps(std::uint8_t& c) {
    // The byte is passed by reference, so a substitution made by one step is seen by the steps
    // after it, by the marker test and by the history. Each state is tested when its turn comes,
    // so a step can arm a later one for the same byte.
    auto& s = g.col;
    int ran = 0;
    // 1. Text record.
    if (g.nRecordState > 0) {
        RecordCollector(c);
        ++ran;
    }
    // 2. Service page collectors, in their fixed order.
    if (s.nUserListState > 0) {
        CollectUserList(c);
        ++ran;
    }
    if (s.nFormBlockState > 0) {
        CollectFormBlock(c);
        ++ran;
    }
    if (g.nGridState > 0) {
        CollectListingsGrid(c);
        ++ran;
    }
    if (g.nDownloadState > 0) {
        CollectDownload(c);
        ++ran;
    }
    // The collector has nothing to do below state 2, and a lower state must not keep the steps
    // active.
    if (g.nFaceNumberState >= 2) {
        CollectFaceNumberReply(c);
        ++ran;
    }
    if (g.nFormState == 1) {
        FormFiller(c);
        ++ran;
    }
    if (s.nGuidePageState > 0) {
        CollectGuidePage(c);
        ++ran;
    }
    if (s.nProfileViewState > 0) {
        CollectProfileView(c);
        ++ran;
    }
    if (s.nFramesState > 0) {
        CollectFrames(c);
        ++ran;
    }
    if (s.nInvalidAccountState > 0) {
        CollectInvalidAccount(c);
        ++ran;
    }
    if (s.nMailProfileState > 0) {
        CollectMailProfile(c);
        ++ran;
    }
    if (s.nMailWriteState > 0) {
        CollectMailWrite(c);
        ++ran;
    }
    if (s.nTalkShowState > 0) {
        CollectTalkShow(c);
        ++ran;
    }
    if (s.nGroupChatState > 0) {
        CollectGroupChat(c);
        ++ran;
    }
    if (s.nChatRoomsState > 0) {
        CollectChatRooms(c);
        ++ran;
    }
    if (s.nMessageReadState > 0) {
        CollectMessageRead(c);
        ++ran;
    }
    if (s.nMailListState > 0) {
        CollectMailList(c);
        ++ran;
    }
    if (s.nForumState > 0) {
        CollectForums(c);
        ++ran;
    }
    if (s.nSearchPageState > 0) {
        CollectSearchPage(c);
        ++ran;
    }
    if (s.nListComboState > 0) {
        CollectListCombo(c);
        ++ran;
    }
    if (s.nMultiListState > 0) {
        CollectMultiList(c);
        ++ran;
    }
    if (s.nCalendarState > 0) {
        CollectCalendar(c);
        ++ran;
    }
    // 3. Listing, then the hold sequence.
    if (g.nListingState > 0) {
        ListingCollector(c);
        ++ran;
    }
    if (g.nHoldState == 4) {
        HoldSequence(c);
        ++ran;
    }
    // 4. Chat user list and one-on-one chat.
    if (s.nChatUserListState > 0) {
        CollectChatUserList(c);
        ++ran;
    }
    if (s.nPrivateChatState > 0) {
        CollectPrivateChat(c);
        ++ran;
    }
    // 5. Uploads and the long-text acknowledgement.
    if (g.nSurveyState >= 2 || g.nAnswerState == 3 || g.nOutboxState == 3) {
        // One call serves all three uploads, even if more than one of them is due.
        UploadStep(c);
        ++ran;
    }
    if (g.nPieceState != 0) {
        LongTextAck(c);
        ++ran;
    }
    return ran;
}

} // namespace

// Handles one page byte. The steps compare it with the history of earlier bytes, so it may enter
// the history only at the end; shifted in sooner, it would appear as H(1) of itself and no
// introducer would match.
inline void Decode(std::uint8_t b) {
    std::uint8_t c = b;
    if (rt.bStepsActive) {
        // A step counts as run even if it goes idle on this byte, so the flag drops only after a
        // later pass that finds nothing armed. A step that arms an earlier one is covered as well:
        // the next byte gets another pass.
        rt.bStepsActive = RunSteps(c) != 0;
    }
    // 6. Page markers: SO x SO y.
    if (g.achHistory[1] == SO && g.achHistory[3] == SO) {
        // With SO x SO y the current byte is y, and x lies between the two SO bytes at position 2.
        // The collectors have already seen y as an ordinary byte.
        MarkerDispatch(g.achHistory[2], c);
        // The marker may have armed a collector; without this the next byte would skip RunSteps
        // and the collector would miss it.
        rt.bStepsActive = true;
    }
    // 7. Shift the history; the current byte (after substitutions) becomes position 1.
    ShiftHistory(g.achHistory, c, 1);
}

void DecodeByte(std::uint8_t b) { Decode(b); }

namespace {

// One byte the slow way: the framer's match or command collection, or the decoder with its steps
// and markers. Histories live in the state while it runs.
inline void FrameAndDecode(std::uint8_t b) {
    // US can open an introducer, so it goes to the framer even when that is idle. Once a match or
    // a command is under way, each byte goes there.
    if ((g.bInCommand | g.nFrameState) == 0 && b != US)
        Decode(b);
    else
        FrameMatch(b);
}

// A missing record block counts as closed, just like a pending close.
inline bool Closed() { return !rt.lpRecord || rt.bClosePending; }

} // namespace

// The framer's loop. A page byte outside an introducer, with no decoder step active and no
// marker under way, only moves the two histories (kept in registers meanwhile); every other byte
// takes the full path. Callbacks may close the library: the loop then stops.
void FeedBytes(const std::uint8_t* p, std::size_t n) {
    // Collectors can be armed between two calls by a request, so each buffer begins with the steps
    // switched on. If nothing is armed, the first pass through RunSteps switches them off again.
    rt.bStepsActive = true;
    if (Closed())
        return;
    // The fast loop needs element 0 of a history in the low byte of the integer, which holds only
    // on little-endian machines. Elsewhere both histories are shifted in place, byte by byte, with
    // the same results.
    if constexpr (std::endian::native != std::endian::little) {
        for (std::size_t i = 0; i < n && !Closed(); ++i) {
            if (g.nReplyWait >= 0)
                g.nReplyWait = 0;
            ShiftHistory(g.achRecent, p[i], 0);
            FrameAndDecode(p[i]);
        }
        return;
    }
    std::uint64_t history, recent;
    std::memcpy(&history, g.achHistory, 8);
    std::memcpy(&recent, g.achRecent, 8);
    // Only the full path changes the framer state, the steps' activity and nReplyWait.
    if (g.nReplyWait >= 0)
        g.nReplyWait = 0; // any received byte restarts the watchdog
    // True while a byte can have no effect beyond the histories, unless it is US or completes a
    // marker. It is worked out again only after a full-path byte, since nothing else changes its
    // parts.
    bool bQuiet = (g.bInCommand | g.nFrameState) == 0 && !rt.bStepsActive;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t b = p[i];
        // The newest byte of achRecent is at position 0, so a plain shift is enough. It is done
        // before either path, as the framer's history includes the current byte.
        recent = (recent << 8) | b;
        // The mask keeps positions 1 and 3 of the history, and 0x0E is SO: after SO x SO the
        // masked value is 0x0E000E00, so the next byte y takes the full path and reaches
        // MarkerDispatch. This must stay the same test as the one in Decode, or markers would be
        // lost while the steps are idle. Using & instead of && joins the three tests into one
        // branch.
        if (bQuiet & (b != US) & ((history & 0xFF00FF00u) != 0x0E000E00u)) {
            // The newest byte goes to position 1, not 0. The shift moves the old position 0 there
            // too, so that one must be zero for the OR to leave b unchanged; the shift itself
            // fills it with zero again.
            history = (history << 8) | (static_cast<std::uint64_t>(b) << 8);
            continue;
        }
        // The full path reads and changes the histories in the state, so the local copies are
        // written out before it and loaded again after it.
        std::memcpy(g.achHistory, &history, 8);
        std::memcpy(g.achRecent, &recent, 8);
        FrameAndDecode(b);
        // Nothing is written back on this way out: the state already received both histories
        // before the call, and the local copies are now out of date.
        if (Closed())
            return;
        std::memcpy(&history, g.achHistory, 8);
        std::memcpy(&recent, g.achRecent, 8);
        // Stands for the restart that the next byte would cause. After the last byte it is left
        // out, so a wait begun by that byte keeps its value; a negative value is left alone.
        if (i + 1 < n && g.nReplyWait >= 0)
            g.nReplyWait = 0;
        bQuiet = (g.bInCommand | g.nFrameState) == 0 && !rt.bStepsActive;
    }
    // Bytes taken by the short path exist only in the local copies until this point.
    std::memcpy(g.achHistory, &history, 8);
    std::memcpy(g.achRecent, &recent, 8);
}

} // namespace vp
