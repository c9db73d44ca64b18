// The parser's one global state and the internal routines shared by its source files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <bit>
#include <cstdio>
#include <cstring>

#include "vidparse.h"
#include "zlv/global_memory.h"

namespace vp {

// Control bytes of the videotex stream.
constexpr std::uint8_t SOH = 0x01, BEL = 0x07, BS = 0x08, LF = 0x0A, VT = 0x0B, CR = 0x0D, SO = 0x0E,
                       SI = 0x0F, DC1 = 0x11, DC2 = 0x12, DC3 = 0x13, CAN = 0x18, EM = 0x19, ESC = 0x1B,
                       US = 0x1F, DEL = 0x7F;

constexpr std::size_t kTextSize = 4098;         // text buffers A and B, the piece text
constexpr std::size_t kRecordSize = VID_RECORD_BLOCK_SIZE;
constexpr std::size_t kListEntries = 1024;
constexpr std::size_t kListEntrySize = 20;
constexpr std::size_t kFormFields = 6;
constexpr std::size_t kFormFieldSize = 360;
constexpr std::size_t kCommandMax = 50;
// Fields bounded by the record block end when it is full, its terminator kept inside.
constexpr std::size_t kRecordLimit = kRecordSize - 1;

// Collector states of the service page collectors, one per collector, 0 = inactive.
struct CollectorStates {
    std::int16_t nUserListState;
    std::int16_t nFormBlockState;
    std::int16_t nGuidePageState;
    std::int16_t nProfileViewState;
    std::int16_t nFramesState;
    std::int16_t nInvalidAccountState;
    std::int16_t nMailProfileState;
    std::int16_t nMailWriteState;
    std::int16_t nTalkShowState;
    std::int16_t nGroupChatState;
    std::int16_t nChatRoomsState;
    std::int16_t nMessageReadState;
    std::int16_t nMailListState;
    std::int16_t nForumState;
    std::int16_t nSearchPageState;
    std::int16_t nListComboState;
    std::int16_t nMultiListState;
    std::int16_t nCalendarState;
    std::int16_t nChatUserListState;
    std::int16_t nPrivateChatState;
    // Their helper fields.
    std::int16_t nChatPanel;
    std::int16_t nChatUserCount;
    std::int16_t nListNumber;
    std::int16_t nLabelCount;
    std::int16_t bComboSearch;
};

// Everything INITVIDPARSE returns to its load-time value.
struct ParserState {
    // Framer.
    alignas(8) std::uint8_t achRecent[8];     // [0] the byte being examined, [1..7] the ones before it
    std::int16_t nFrameState;
    std::int16_t bInCommand;
    char szCommand[kCommandMax + 1];
    std::int16_t nCommandLen;
    std::int16_t nCommandCode;
    std::int16_t nReplyWait;

    // Decoder.
    alignas(8) std::uint8_t achHistory[8];    // [1..7] the bytes before the current one; [0] stays 0
    char achTextA[kTextSize];      // text buffer A
    char achTextB[kTextSize];      // text buffer B
    char szRecordTitle[256];
    char szPrevGroup[1024];
    char szName[34];
    std::uint16_t nBufLen;
    std::uint16_t nItemCursor;
    std::int16_t nPageReady;

    std::int16_t nRecordState;
    std::int16_t bRecordSkip;
    std::int16_t bRecordMute;
    std::int16_t nRecordLines;
    std::uint16_t nRecordPageStart;
    std::int16_t nListingState;
    std::int16_t nListingKind;
    std::int16_t nHitsLeft;
    std::int16_t nEntriesSeen;
    std::int16_t bCountHits;
    std::int16_t bDirectRecord;
    std::int16_t nExpectedLabels;
    std::int16_t bSecondMailList;
    std::int16_t bMailWaiting;
    std::int16_t nHomeCount;
    std::int16_t nDownloadState;
    std::int16_t bPeerOnline;
    std::int16_t bNewUser;
    CollectorStates col;

    // Request side.
    std::int16_t nKeyMode;
    std::int16_t nHoldState;
    std::int16_t bAwayFromIndex;
    std::int16_t nFormState;
    std::int16_t nFormFields;
    char aszFormField[kFormFields][kFormFieldSize];
    char szTitle[256];
    char szAutoReply[10];
    char szAutoKeyword[10];
    char szNetworkText[80];
    char szNumber[1024];
    char szPieceText[kTextSize];   // its own buffer: chat lines arriving between pieces use A
    std::uint16_t nPieceSize;
    std::uint16_t nPieceTotal;
    std::uint16_t nPiecePos;
    std::int16_t nPieceState;
    std::int16_t nListMode;
    std::int16_t nListCount;
    std::int16_t nChatMailMode;
    std::int16_t bStoreTitle;
    std::int16_t nGridState;

    // Page records.
    zlv::GlobalHandle hFrames;
    zlv::GlobalHandle ahSubmenu[VID_MAX_SUBMENUS];
    std::int16_t nSubmenus;

    // Queued uploads.
    std::int16_t nFaceTextState;
    std::int16_t nSurveyState;
    std::int16_t nAnswerState;
    std::int16_t nOutboxState;
    std::int16_t nFaceNumberState;
    std::int16_t nLocalCommandState;
    char szFaceText[61];
    char szAnswerText[kTextSize];  // its own buffer: pages arriving before the upload use B
    char szUploadFile[21];
    char szSurveyId[11];
    char szOutboxFile[17];
    char szLocalCommand[17];
    std::int16_t nFaceNumber;
    std::FILE* fileAnswer;
    // The outbox is read from its file record by record: recipient TAB body, one line each.
    std::int16_t nOutboxIndex;      // record being sent
    long lOutboxNext;               // file offset of the record after it
    std::int16_t bOutboxSending;    // its text is going out as a long text
    char szOutboxRecipient[16];
    char szOutboxBody[kTextSize];
};

// Work blocks and callbacks: not part of the resettable state.
struct Runtime {
    zlv::GlobalHandle hItemList;
    zlv::GlobalHandle hRecord;
    char* lpItemList;              // 1024 x 20 characters; null while not allocated
    char* lpRecord;                // 24000 characters; null while not allocated
    VidSendProc pfnSend;
    VidShowMenuPageProc pfnShowMenuPage;
    VidShowPageProc pfnShowPage;
    VidShowDialogProc pfnShowDialog;
    VidSetDataProc pfnSetData;
    VidSetStatusProc pfnSetStatus;
    int nDepth;                    // entry points running (callbacks may re-enter)
    bool bClosePending;            // CLOSEVIDPARSE was called from inside a callback
    // False only while no per-byte step of the decoder can act: then DecodeByte tests the markers
    // alone. Set by every entry point and marker; cleared after a byte on which no step ran.
    bool bStepsActive;
};

extern ParserState g;
extern Runtime rt;

// Load-time values of the state.
void InitState();
void InstallDefaultCallbacks();
void ReleaseBlocks();

// Callback helpers.
inline void Status(std::uint16_t code) { rt.pfnSetStatus(code); }
inline void Data(std::uint16_t id, std::uint16_t index, const char* text) { rt.pfnSetData(id, index, text); }
inline void Page(std::uint16_t id) { rt.pfnShowPage(id); }
inline void Dialog(std::uint16_t id) { rt.pfnShowDialog(id); }
inline void Menu(std::uint16_t id, zlv::GlobalHandle h) { rt.pfnShowMenuPage(id, h); }
void SendBytes(const char* bytes, std::size_t count);
void SendText(const char* text);                 // a zero-terminated text, without its terminator
void SendNumber(long n);                         // decimal, through szNumber
void SendKey(int key);
void Ready();                                    // status 1008, nReplyWait -1
void Busy();                                     // status 1007, nReplyWait 0

// Bounded copy of a zero-terminated text into dst[size]; returns the length copied.
std::size_t CopyText(char* dst, std::size_t size, const char* src);
// Bounded copy of at most n characters of src (stopping at a terminator).
std::size_t CopyTextN(char* dst, std::size_t size, const char* src, std::size_t n);
// The standard decimal conversion (blanks, sign, digits) of a text, limited to `n` characters.
int ParseInt(const char* text, std::size_t n = static_cast<std::size_t>(-1));

// Framer and decoder.
// Steps 3 and 4 of the framer for one byte: command collection or the introducer match.
void FrameMatch(std::uint8_t b);
void FeedBytes(const std::uint8_t* p, std::size_t n); // stops when the blocks go away
// Moves an eight-byte history one place back and puts `b` at position `pos` (0 or 1); the byte
// at position 0 of the decoder history is kept 0. One whole-word load and store, so the next
// byte's reads are forwarded from the store.
inline void ShiftHistory(std::uint8_t (&h)[8], std::uint8_t b, int pos) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t v;
        std::memcpy(&v, h, 8);
        v = (v << 8) | (static_cast<std::uint64_t>(b) << (8 * pos));
        std::memcpy(h, &v, 8);
    } else {
        for (int k = 7; k > 0; --k)
            h[k] = h[k - 1];
        h[0] = 0;
        h[pos] = b;
    }
}
void ResetDecoder();
void DecodeByte(std::uint8_t b);
void WatchdogTick();

// Text conventions shared by the collectors.
// Both read the '|' list `list` (of `cap` bytes) from the item cursor g.nItemCursor.
void NextItem(const char* list, std::size_t cap, char* out, std::size_t size);
void NextField(const char* list, std::size_t cap, char* out, std::size_t size);
void SohTrim(const char*& before, const char*& after); // on text buffer A
// Appends c to text buffer A (bounded); true when the field has reached `limit` characters.
bool CollectA(std::uint8_t c, std::size_t limit);
bool CollectB(std::uint8_t c, std::size_t limit);
bool CollectR(std::uint8_t c, std::size_t limit);
// The tilde pair: when c is '~' right after a stored '~' in buf, the stored one becomes CR and c
// becomes LF (and is recorded as LF in the history).
void TildePair(char* buf, std::uint8_t& c);
void TerminateA();
void TerminateB();
void TerminateR();
// Appends a 5..6 character row code to the list block; stops at its 1024 entries.
void AppendListCode(const char* code, std::size_t n);
// Item i of the list block, or null when i is out of range or the block is missing.
const char* ListItem(int i);
// The text from `offset` of a zero-terminated buffer, or "" when the text is shorter.
const char* TextFrom(const char* text, std::size_t offset);
bool NoMatchSequence(std::uint8_t c);            // '@' 'A' CAN 'N'
void NoMatch();                                  // the no-match reaction

// History access: position 1 is the byte before the current one.
inline std::uint8_t H(int pos) { return g.achHistory[pos]; }

// Text record, listing, hold sequence.
void RecordCollector(std::uint8_t& c);
void ListingCollector(std::uint8_t& c);
void HoldSequence(std::uint8_t c);
void ListingStart();
void RecordMarker();
void EndRecord(std::uint8_t& c);

// Page records.
void CollectFrames(std::uint8_t& c);
void ReadFrames();
// Builds the form block from the '|' list `list` and hands it over with SETDATA 1074.
void ReadFormBlock(const char* list, std::size_t cap);
void FreeSubmenus();
void FreeFrames();
void ShowSubmenu(const char* command);
void HomeMarker();

// Request encoder.
int SendData(std::uint16_t type, std::int16_t value, const char* text);
void ServiceCommand(const char* text);
void FormFiller(std::uint8_t c);
void LongTextAck(std::uint8_t c);
void SendLongText(const char* text, int length, int pieceSize);
void SubmitFormFrom(int type);                   // form submission steps 1 and 2

// Service page collectors, each in its own source file; each returns at once when inactive.
void CollectUserList(std::uint8_t& c);
void CollectFormBlock(std::uint8_t& c);
void CollectListingsGrid(std::uint8_t& c);
void CollectDownload(std::uint8_t& c);
void CollectFaceNumberReply(std::uint8_t& c);
void CollectGuidePage(std::uint8_t& c);
void CollectProfileView(std::uint8_t& c);
void CollectInvalidAccount(std::uint8_t& c);
void CollectMailProfile(std::uint8_t& c);
void CollectMailWrite(std::uint8_t& c);
void CollectTalkShow(std::uint8_t& c);
void CollectGroupChat(std::uint8_t& c);
void CollectChatRooms(std::uint8_t& c);
void CollectMessageRead(std::uint8_t& c);
void CollectMailList(std::uint8_t& c);
void CollectForums(std::uint8_t& c);
void CollectSearchPage(std::uint8_t& c);
void CollectListCombo(std::uint8_t& c);
void CollectMultiList(std::uint8_t& c);
void CollectCalendar(std::uint8_t& c);
void CollectChatUserList(std::uint8_t& c);
void CollectPrivateChat(std::uint8_t& c);

// Queued uploads.
void RunQueuedUploads(int level);
void UploadStep(std::uint8_t c);                 // decoder step 5 (before the long-text ack)
bool UploadOnHome();                             // continuation rules; true when one applied
bool UploadOnUserListEnd();                      // marker '#' '#'; true when it was an upload page
bool UploadOnMailWrite();                        // marker '#' '!'
bool UploadOnMailProfile();                      // marker '!' '_'
void UploadOnLongTextSent(bool bFinalAck);       // after a long text has gone out
void UploadOnFaceMarker();                       // marker 'w' '_'
void CloseUploadFile();

} // namespace vp
