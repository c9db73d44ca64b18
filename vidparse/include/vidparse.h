// Public interface of the page-stream parser library: exports, callback types, request types and ids.
//
// The library stands between the serial link and the client's windows. The client hands it every
// byte received from the host (MINITELTOGUI) and every user request (SENDDATA); the library drives
// the client through six callbacks registered with SETAPIFUNCTION. One global parser state: one
// client, one host session at a time. Single-threaded: every entry point runs on the client's
// thread, callbacks run synchronously inside MINITELTOGUI or SENDDATA and may call SENDDATA again.
//
// Global memory blocks (menu blocks, the form block) travel as 32-bit handles of the platform
// layer (zlv::GlobalAlloc and friends); lock a handle to read the block.
#pragma once

#include <stdint.h>

#if defined(VIDPARSE_BUILDING)
#define VIDPARSE_API __attribute__((visibility("default")))
#else
#define VIDPARSE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---------------------------------------------------------------------------------------------
 * Callback types. Texts handed to callbacks belong to the library and are valid only during the
 * call; copy what you keep. Results of callbacks are never examined.
 * A 32-bit value handed "in place of a text" (data ids 1058, 1061 and 1074) travels in the text
 * pointer argument: read it as (uint32_t)(uintptr_t)text.
 * ------------------------------------------------------------------------------------------- */

/* Slot 1000: write `count` bytes to the host. The bytes are not zero-terminated. */
typedef int (*VidSendProc)(const char* bytes, uint16_t count);
/* Slot 1003: hand over a menu block. `handle` is a global memory handle (see MenuFrames and
 * MenuSubmenu for who owns it afterwards). */
typedef void (*VidShowMenuPageProc)(uint16_t id, uint32_t handle);
/* Slot 1005: a page of the given kind has started (page ids Page...). */
typedef void (*VidShowPageProc)(uint16_t pageId);
/* Slot 1006: open a dialog (dialog ids Dialog...). */
typedef void (*VidShowDialogProc)(uint16_t dialogId);
/* Slot 1007: one piece of page data (data ids Data...). `text` is a zero-terminated 8-bit text,
 * may be null for ids that carry no text (1038, 1059, 1082), or carries a 32-bit value in place of
 * a text (1058, 1061, 1074). */
typedef int (*VidSetDataProc)(uint16_t dataId, uint16_t index, const char* text);
/* Slot 1008: a status change (status codes Status...). */
typedef int (*VidSetStatusProc)(uint16_t code);

/* Any procedure address, as SETAPIFUNCTION takes it; cast the callback to this type. */
typedef void (*VidProc)(void);

/* Callback slot ids for SETAPIFUNCTION and FORCECALLTO. */
enum VidCallbackId {
    ApiSendString = 1000,
    ApiShowMenuPage = 1003,
    ApiShowPage = 1005,
    ApiShowDialog = 1006,
    ApiSetData = 1007,
    ApiSetStatus = 1008
};

/* ---------------------------------------------------------------------------------------------
 * Exports.
 * ------------------------------------------------------------------------------------------- */

/* Returns every field of the parser state to its load-time value (closing an upload file left
 * open and freeing a frames block and submenu blocks left from an earlier session), installs the
 * six default callbacks and allocates and locks the list block and the record block. Returns 0. */
VIDPARSE_API int INITVIDPARSE(void);
/* Stores `proc` in the slot `id` (VidCallbackId); any other id is ignored. A null `proc` puts the
 * library's default back. Returns 0. */
VIDPARSE_API int SETAPIFUNCTION(uint16_t id, VidProc proc);
/* Runs the framer over `count` received bytes; page bytes go to the page decoder one at a time.
 * Sequences split across calls are recognised. A null `bytes` does nothing. Returns 0. */
VIDPARSE_API int MINITELTOGUI(const char* bytes, uint16_t count);
/* One user request: `type` is a request type (Req...), `value` its 16-bit argument, `text` a
 * zero-terminated text or null where the type takes none (a null text where one is needed does
 * nothing). The text is only read during the call; the library never writes to it.
 * Returns 0, except 1 for ReqGotoService with value 1017. Types outside 1000..1083 do nothing. */
VIDPARSE_API int SENDDATA(uint16_t type, int16_t value, const char* text);
/* Sets the escape key encoding, clears the page-ready counter and resets the decoder. Returns 0. */
VIDPARSE_API int INITSESSION(void);
/* No effect. */
VIDPARSE_API void RESETPARSERSTATE(void);
/* Diagnostic: fires the callback of slot `id` once with fixed test data. For 1003 the test menu
 * travels as a global memory handle that is freed when the call returns. Returns 0. */
VIDPARSE_API int FORCECALLTO(uint16_t id);
/* Closes an open upload file, unlocks and frees both work blocks, frees a frames block not yet
 * handed over and every submenu block. Returns 0. */
VIDPARSE_API int CLOSEVIDPARSE(void);
/* Library exit; nothing to do. Returns 1. */
VIDPARSE_API int WEP(int16_t param);

/* The library's default callbacks, exported under the slot names. They do nothing. */
VIDPARSE_API void SHOWMENUPAGE(uint16_t id, uint32_t handle);
VIDPARSE_API void SHOWPAGE(uint16_t pageId);
VIDPARSE_API void SHOWDIALOG(uint16_t dialogId);
VIDPARSE_API int SETSTATUS(uint16_t code);
VIDPARSE_API int SETDATA(uint16_t dataId, uint16_t index, const char* text);

#ifdef __cplusplus
}
#endif

/* ---------------------------------------------------------------------------------------------
 * Request types for SENDDATA. Where several types share one meaning the first carries the name and
 * the others the name with their number.
 * ------------------------------------------------------------------------------------------- */
enum VidRequestType {
    ReqQueueFaceText = 1000,       /* text (60): face description; queues upload level 0 */
    ReqSelectItem = 1001,          /* value: list row; text: its text */
    ReqSetTitle = 1002,            /* value 0: text is the title; 1037..1049: horoscope title */
    ReqSendKey = 1003,             /* Send key */
    ReqGuideHold = 1004,           /* Guide key; requests refused until ReqDisconnect */
    ReqSetFormField = 1005,        /* value: field 0..5 (capped); text: field value */
    ReqSubmitForm = 1006,
    ReqGotoService = 1007,         /* value: service keyword (1000..1018) */
    ReqIndex = 1008,
    ReqNext = 1009,
    ReqHoroscopeSign = 1010,       /* value 1037..1049 */
    ReqSetAutoReply = 1011,        /* text: identification reply (the user id) */
    ReqSetAutoKeyword = 1012,      /* text: keyword after the frames page (the password) */
    ReqDisconnect = 1013,          /* Connect-End key; also lifts a hold */
    ReqSendNumber = 1014,          /* sends value + 1 */
    ReqIndex1015 = 1015,
    ReqStarIndex = 1016,
    ReqStarGuide = 1017,
    ReqSendLongText110 = 1018,     /* value: length; text: the text */
    ReqSendLongText230 = 1019,
    ReqSendEmpty = 1020,
    ReqSendEmpty1021 = 1021,
    ReqSelectNumberTitled = 1022,
    ReqSendLongText230_1023 = 1023,
    ReqNext1024 = 1024,
    ReqSendMarked = 1025,
    ReqBack = 1026,
    ReqCancel = 1027,
    ReqIndex1028 = 1028,
    ReqIndex1029 = 1029,
    ReqSendTextOrNext = 1030,
    ReqSendTextNext = 1031,
    ReqMailVerb = 1032,            /* value 0 "write", 1 "read", 2 "answ" */
    ReqNext1033 = 1033,
    ReqSendItemText = 1034,
    ReqSendLongText230_1035 = 1035,
    ReqIndex1036 = 1036,
    ReqIndex1037 = 1037,
    ReqNone = 1038,
    ReqTick = 1039,                /* the one-second tick of the reply watchdog */
    ReqIndex1040 = 1040,
    ReqIndex1041 = 1041,
    ReqResetParser = 1042,
    ReqRepeatQuitChat = 1043,
    ReqEnterChat = 1044,
    ReqChatGuide = 1045,
    ReqMailGuide = 1046,
    ReqEnterMail = 1047,
    ReqSendItemText1048 = 1048,
    ReqDisconnect1049 = 1049,
    ReqClearAutoIndex = 1050,
    ReqClearAutoIndex1051 = 1051,
    ReqClearAutoIndex1052 = 1052,
    ReqClearAutoIndex1053 = 1053,
    ReqClearAutoRepeat = 1054,
    ReqSendString = 1055,
    ReqSendString1056 = 1056,
    ReqSendString1057 = 1057,
    ReqSendString1058 = 1058,
    ReqSendString1059 = 1059,
    ReqUseMinitelKeys = 1060,
    ReqSendItemStar = 1061,
    ReqSendLongText230_1062 = 1062,
    ReqAbortToIndex = 1063,
    ReqSelectFieldPair = 1064,
    ReqGuideHold1065 = 1065,
    ReqStarRepeat = 1066,
    ReqBusy = 1067,
    ReqBusy1068 = 1068,
    ReqSendEmpty1069 = 1069,
    ReqRepeatReset = 1070,
    ReqNextKey = 1071,
    ReqBack1072 = 1072,
    ReqRepeatKey = 1073,
    ReqSetNetworkText = 1074,      /* text (80): network identification text */
    ReqSubmitText = 1075,
    ReqBangBack = 1076,
    ReqStarBack = 1077,
    ReqSetUploadFile = 1078,       /* text (20): answer file to upload */
    ReqQueueSurveyUpload = 1079,   /* text (10): survey id; queues level 1 */
    ReqQueueAnswer = 1080,         /* text: answer text; queues level 2 */
    ReqQueueOutbox = 1081,         /* text (16): outbox file name; queues level 3 */
    ReqQueueLocalCommand = 1082,   /* text (16): service command; queues level 5 */
    ReqQueueFaceNumber = 1083      /* value: face number; queues level 4 */
};

/* Service keyword values of ReqGotoService. */
enum VidServiceKeyword {
    KeywordChat = 1000, KeywordHoroscope = 1001, KeywordSoaps = 1002, KeywordForum = 1003,
    KeywordSendOnly = 1004, KeywordMailList = 1005, KeywordTalkShow = 1006, KeywordGrapevine = 1007,
    KeywordParty = 1008, KeywordMail = 1009, KeywordCrossword = 1010, KeywordMovies = 1011,
    KeywordSports = 1012, KeywordChildren = 1013, KeywordNews = 1014, KeywordCustomerService = 1015,
    KeywordShop = 1016,
    KeywordServiceCommand = 1017,  /* the text is a service command; SENDDATA returns 1 */
    KeywordText = 1018             /* the text itself */
};

/* Horoscope values of ReqSetTitle and ReqHoroscopeSign. */
enum VidHoroscope {
    HoroscopeAquarius = 1037, HoroscopeAries, HoroscopeCancer, HoroscopeCapricorn, HoroscopeGemini,
    HoroscopeLeo, HoroscopeBirthday, HoroscopeLibra, HoroscopePisces, HoroscopeScorpio,
    HoroscopeSagittarius, HoroscopeTaurus, HoroscopeVirgo
};

/* Function keys, the library's own numbers. */
enum VidKey {
    KeySend = 272, KeyBack = 273, KeyRepeat = 274, KeyGuide = 275, KeyCancel = 276, KeyIndex = 277,
    KeyCorrection = 278, KeyNext = 279, KeyConnectEnd = 280
};

/* ---------------------------------------------------------------------------------------------
 * Status codes (SETSTATUS).
 * ------------------------------------------------------------------------------------------- */
enum VidStatus {
    StatusTest = 1000,
    StatusMailWaiting = 1001,       /* "You have mail" */
    StatusIdentSent = 1002,
    StatusClosePanes = 1003,        /* close the pending panes and page */
    StatusCoverPage = 1004,
    StatusHitListStart = 1005,
    StatusHitListEnd = 1006,
    StatusBusy = 1007,              /* a host reply is awaited: wait cursor, mouse captured */
    StatusReady = 1008,             /* the reply is complete: arrow cursor, mouse released */
    StatusSurveySending = 1009,
    StatusRecordOpen = 1010,        /* open a record viewer */
    StatusHold = 1011,
    StatusRecordComplete = 1012,
    StatusResetBegin = 1014,
    StatusServicePage = 1015,
    StatusNoMatch = 1016,           /* "No matching records found..." */
    StatusMailList = 1018,
    StatusDownloadStart = 1019,
    StatusListingsSearch = 1020,
    StatusPeerOffline = 1021,
    StatusPeerOnline = 1022,
    StatusChatUserListEnd = 1023,
    StatusPageDone = 1024,
    StatusHitListClear = 1025,      /* not sent by this library: the hit list is emptied */
    StatusChatRooms = 1026,
    StatusChatRoomsEnd = 1027,
    StatusChatPage = 1028,
    StatusListPage = 1029,
    StatusForums = 1030,
    StatusForumMessages = 1031,
    StatusForumMessagesEnd = 1032,
    StatusMailListPage = 1033,
    StatusPaneButtons = 1035,
    StatusPaneButtons1036 = 1036,
    StatusPaneButtons1037 = 1037,
    StatusSessionUp = 1039,         /* the login continues without asking the user */
    StatusChatUserListPage = 1040,
    StatusProfilePage = 1041,
    StatusForumTopicsEnd = 1042,
    StatusUserListFirst = 1043,
    StatusUserListClear = 1044,
    StatusGuidePage = 1045,
    StatusGuidePage1046 = 1046,
    StatusServiceWindow = 1047,
    StatusGroupChatEntry = 1048,
    StatusStarIndex = 1049,
    StatusListSearchReady = 1050,
    StatusComboSearchReady = 1051,
    StatusSearchReady = 1052,
    StatusCalendarReady = 1053,
    StatusListingsEnd = 1054,
    StatusListingsStart = 1055,
    StatusGridListEnd = 1056,
    StatusGridListStart = 1057,
    StatusGridPage = 1058,          /* used in place of StatusServicePage while the grid is active */
    StatusMailRead = 1059,
    StatusChatRoomsPage = 1060,
    StatusTalkShow1 = 1061,
    StatusTalkShow2 = 1062,
    StatusTalkShow3 = 1063,
    StatusTalkShow4 = 1064,
    StatusTalkShow5 = 1065,
    StatusMultiListReady = 1066,
    StatusSurveySent = 1067,
    StatusAnswerUpload = 1068,
    StatusAnswerSent = 1069,
    StatusOutboxStart = 1070,
    StatusOutboxDone = 1071,
    StatusFaceNumber = 1072,
    StatusPagesWaiting = 1073       /* "Pages waiting" */
};

/* ---------------------------------------------------------------------------------------------
 * Data ids (SETDATA). Index 0 unless noted.
 * ------------------------------------------------------------------------------------------- */
enum VidDataId {
    DataTest = 1000,
    DataCommandText = 1001,         /* a host command's text for the current service page */
    DataHitEntry = 1003,
    DataListingEntry = 1004,
    DataRecordText = 1005,          /* one page of record text for the viewer */
    DataHitTitle = 1007,
    DataColumnHeading = 1008,
    DataMessageText = 1009,
    DataDownloadRecord = 1010,
    DataListingsTitle = 1011,
    DataGuideText = 1012,
    DataGuideTitle = 1013,
    DataPrivateHeader = 1014,
    DataPrivateMessage = 1015,
    DataPrivatePrompt = 1016,
    DataRoomLine = 1017,
    DataGroupChatLine = 1020,       /* index: panel 0..5 */
    DataForumMessage = 1021,
    DataMailWriteText = 1022,
    DataMailProfile = 1023,
    DataDebugValue = 1026,          /* text and index for the debugging channel */
    DataRoomName = 1027,
    DataChatUser = 1028,
    DataForumTopic = 1029,
    DataMessageTitle = 1030,
    DataSenderLine = 1031,
    DataUserListEntry = 1032,
    DataMailTo = 1033,
    DataSearchTitle = 1034,
    DataSearchLabel = 1035,         /* index: field 1..6 */
    DataSearchDescription = 1036,
    DataHitDescription = 1037,
    DataBeep = 1038,                /* no text */
    DataForumTitle = 1039,
    DataProfileTitle = 1040,
    DataProfileText = 1041,
    DataProfileHeader = 1042,
    DataMailProfileExtra = 1043,
    DataListSearchTitle = 1044,
    DataComboSearchTitle = 1045,
    DataListSearchDescription = 1046,
    DataComboSearchDescription = 1047,
    DataListSearchItem = 1048,
    DataComboSearchItem = 1049,
    DataDownloadTitle = 1050,
    DataDownloadFile = 1051,        /* index: block count */
    DataCalendarTitle = 1052,
    DataCalendarDescription = 1053,
    DataListingsDescription = 1054,
    DataGridEntry = 1055,           /* index: grid column */
    DataGridText = 1056,
    DataGridDescription = 1057,
    DataGridValue = 1058,           /* 32-bit value in place of the text */
    DataHitCount = 1059,            /* index: hit count; no text */
    DataChatHeader = 1060,          /* index: panel */
    DataClearPanel = 1061,          /* 32-bit value (panel in the high half) in place of the text */
    DataMessageName = 1062,
    DataMessageFooter = 1063,
    DataWriteName = 1064,
    DataWriteText = 1065,
    DataSecondMessageName = 1066,
    DataSecondMessageFooter = 1067,
    DataTalkShowHeading = 1068,     /* index 1 or 2 */
    DataTalkShowTitle = 1069,
    DataTalkShowLine = 1070,        /* index: panel 0..4 */
    DataCaption = 1071,
    DataChatRoomsTitle = 1072,
    DataInvalidAccount = 1073,
    DataFormBlock = 1074,           /* global memory handle in place of the text; freed on return */
    DataProfileName = 1075,
    DataRoomDescription = 1076,
    DataMultiListTitle = 1077,
    DataMultiListDescription = 1078,
    DataMultiListItem = 1079,       /* index: list number */
    DataMultiListLabel = 1080,      /* index: list number */
    DataFaceNumberReply = 1081,
    DataLocalFeature = 1082,        /* index: local feature number; no text */
    DataForumDescription = 1083,
    DataOutboxSent = 1084           /* index: position of the outbox record whose text went out;
                                     * text: its recipient. Status 1071 follows when all are done. */
};

/* Page ids (SHOWPAGE). */
enum VidPageId {
    PageTest = 1000, PageListingsSearch = 1001, PageHitList = 1002, PageListSearch = 1003,
    PageHoroscope = 1004, PageSearch1 = 1005, PageGuide = 1008, PagePrivateChat = 1009,
    PageChatRooms = 1010, PageGroupChat = 1011, PageMail = 1012, PageMailWrite = 1013,
    PageUserList = 1014, PageMailProfile = 1015, PageUserListEnd = 1016, PageBlank = 1017,
    PageSearch2 = 1018, PageSearch3 = 1019, PageSearch4 = 1020, PageSearch5 = 1021,
    PageSearch6 = 1022, PageMessage = 1023, PageSecondMessage = 1024, PageChatGuide = 1025,
    PageMailGuide = 1026, PageComboSearch = 1027, PageDownload = 1028, PageCalendar = 1030,
    PageListingsHits = 1031, PageGridHits = 1032, PageGrid = 1033, PagePersonalGuideSearch = 1034,
    PageTalkShow = 1035, PageFormBlock = 1036, PageMailList = 1037, PageMultiList2 = 1038,
    PageMultiList3 = 1039, PageMultiList4 = 1040, PageMultiList5 = 1041
};

/* Dialog ids (SHOWDIALOG). */
enum VidDialogId {
    DialogTest = 1000, DialogNewUser = 1001, DialogConfirmPassword = 1002,
    DialogPasswordMismatch = 1003, DialogAlreadyOnline = 1004, DialogScreenName = 1005,
    DialogPassword = 1006, DialogUnderConstruction = 1007
};

/* Menu ids (SHOWMENUPAGE). */
enum VidMenuId {
    MenuTest = 1000,      /* FORCECALLTO test menu; freed when the call returns */
    MenuBeep = 1002,      /* not sent by this library: a beep */
    MenuFrames = 1003,    /* the frames block: from now on the client's, it frees it */
    MenuSubmenu = 1004    /* a submenu block: stays the library's; read it during the session only */
};

/* ---------------------------------------------------------------------------------------------
 * Block layouts. All integers 16-bit little-endian (host order), all texts zero-terminated within
 * their field. Records that announce more frames (over 2), entries (over 16) or submenus (over 20)
 * than the blocks hold fill the blocks and ignore the excess; the counts stored never exceed them.
 * ------------------------------------------------------------------------------------------- */
#define VID_ENTRY_SIZE 340
#define VID_MENU_FRAME_SIZE 5764
#define VID_FRAMES_BLOCK_SIZE 12960
#define VID_MAX_ENTRIES 16
#define VID_MAX_FRAMES 2
#define VID_MAX_SUBMENUS 20
#define VID_FORM_TEXT_OFFSET 68     /* second text of the form block, inside the title area */
#define VID_FORM_TEXT_SIZE 256
#define VID_LIST_BLOCK_SIZE 20480   /* 1024 row codes of 20 characters */
#define VID_RECORD_BLOCK_SIZE 24000

/* One menu entry (340 bytes). */
typedef struct VidMenuEntry {
    int16_t nPicture;         /*   0: picture number (bitmap resource nPicture + 1105) */
    int16_t nSlot;            /*   2: position on the page, 0-based */
    char szCommand[16];       /*   4: service command sent when chosen */
    char szLabel[64];         /*  20: caption */
    char szDescription[256];  /*  84: longer text */
} VidMenuEntry;

/* One menu frame (5764 bytes): cover page frames, submenu blocks, the form block. */
typedef struct VidMenuFrame {
    int16_t nSelected;        /*   0: submenus: department 1..4 of the last submenu command */
    int16_t nEntries;         /*   2: at most 16 */
    char szTitle[320];        /*   4: title (form block: 64-character heading, text at 68) */
    VidMenuEntry aEntry[16];  /* 324 */
} VidMenuFrame;

/* The frames block (12960 bytes), one per login. */
typedef struct VidFramesBlock {
    int16_t nFrames;          /*    0: at most 2 */
    int16_t nFramesValue;     /*    2 */
    char szFramesTitle[64];   /*    4 */
    char szFramesHeading[1024]; /* 68 */
    VidMenuEntry mainEntry;   /* 1092 */
    VidMenuFrame aFrame[2];   /* 1432: the first is the cover page */
} VidFramesBlock;

#ifdef __cplusplus
static_assert(sizeof(VidMenuEntry) == VID_ENTRY_SIZE, "entry layout");
static_assert(sizeof(VidMenuFrame) == VID_MENU_FRAME_SIZE, "menu frame layout");
static_assert(sizeof(VidFramesBlock) == VID_FRAMES_BLOCK_SIZE, "frames block layout");
static_assert(__builtin_offsetof(VidMenuFrame, aEntry) == 324, "menu frame entries");
static_assert(__builtin_offsetof(VidFramesBlock, mainEntry) == 1092, "frames main entry");
static_assert(__builtin_offsetof(VidFramesBlock, aFrame) == 1432, "frames array");
#endif
