// The request encoder: the request gate, the function keys, every request type, service keywords
// and commands, form submission and the form filler, list selection and long texts in pieces.
#include <cstring>

#include "state.h"

namespace vp {

namespace {

// Function keys 272..280 in the letter form (mode 0) and the escape form (mode 1).
constexpr const char* kKeys[2][9] = {
    {"\x13" "A", "\x13" "B", "\x13" "C", "\x13" "D", "\x13" "E", "\x13" "F", "\x13" "G", "\x13" "H", "\x13" "I"},
    {"\x1b!4\r", "\x1b\"4\r", "\x1b#4\r", "\x1b$4\r", "\x1b/4\r", "\x1b&4\r", "\x1b'4\r", "\x1b(4\r", "\x1b)4\r"},
};

// The order must follow the values from HoroscopeAquarius to HoroscopeVirgo, since SignName
// indexes by the difference; "Birthday" holds a place among them.
constexpr const char* kSigns[13] = {"Aquarius", "Aries",   "Cancer",  "Capricorn",   "Gemini", "Leo",  "Birthday",
                                    "Libra",    "Pisces",  "Scorpio", "Sagittarius", "Taurus", "Virgo"};

// Null for a value outside the range; the callers test for it and then do nothing.
const char* SignName(int value) {
    return value >= HoroscopeAquarius && value <= HoroscopeVirgo ? kSigns[value - HoroscopeAquarius] : nullptr;
}

// Service keywords of type 1007, values 1000..1016 (1004 sends no text).
constexpr const char* kKeywords[17] = {"chat",   "horo1",    "soaps",   "forum",   nullptr, "zlv_mlst",
                                       "tshowup", "grapevi", "party",   "mail",    "cross_wd", "mov_lst",
                                       "spo_lst", "chi_lst", "news",    "zlv_csrv", "zlv_shop"};

// +Send: the Send key, busy.
void PlusSend() {
    // Busy sets nReplyWait to 0, so SendData refuses new requests, apart from the tick, until it
    // is -1 again.
    SendKey(KeySend);
    Busy();
}

// Sends at most `n` characters of text (never past its terminator).
void SendTextN(const char* text, int n) {
    if (n <= 0)
        return;
    std::size_t len = 0;
    // The count is tested before the character is read, so text need not be terminated within the
    // first n characters. "abc" with n = 5 sends three.
    while (len < static_cast<std::size_t>(n) && text[len])
        ++len;
    SendBytes(text, len);
}

// An index outside the form is moved to the nearest field, so -1 writes field 0 and 9 writes field
// 5.
void SetField(int index, const char* text) {
    if (index < 0)
        index = 0;
    if (index > static_cast<int>(kFormFields) - 1)
        index = kFormFields - 1;
    CopyText(g.aszFormField[index], kFormFieldSize, text);
}

// List selection in both list modes (type 1001).
void SelectItem(int value, const char* text) {
    if (value < 0 || value >= static_cast<int>(kListEntries))
        return;
    // Mode 0 selects by position: row 0 sends "1". The stored title is what ListingCollector later
    // shows in place of the received one.
    if (g.nListMode == 0) {
        if (g.bStoreTitle && text)
            CopyText(g.szTitle, sizeof g.szTitle, text);
        SendNumber(value + 1L);
        PlusSend();
    } else if (g.nListMode == 1) {
        const char* item = ListItem(value);
        const char* next = ListItem(value + 1);
        if (!item)
            return;
        // A row whose code equals the next row's is a group heading and sends nothing. With codes
        // "A0001", "A0001", "A0002", row 0 is ignored and row 1 sends "A0001". The last row has no
        // successor to compare with and is sent.
        if (value == g.nListCount - 1 || !next || std::strncmp(item, next, kListEntrySize) != 0) {
            if (g.bStoreTitle && text)
                CopyText(g.szTitle, sizeof g.szTitle, text);
            SendText(item);
            PlusSend();
        }
    }
}

// Type 1064: the value-th display/value pair of text buffer B becomes form field 0.
void SelectFieldPair(int value, const char* text) {
    if (value < 0)
        return;
    if (g.bStoreTitle && text)
        CopyText(g.szTitle, sizeof g.szTitle, text);
    // NextItem reads from this shared cursor, so the scan has to start at the front of the list.
    g.nItemCursor = 0;
    char item[kFormFieldSize];
    item[0] = '\0';
    // Each round reads the display half and then overwrites it with the value half. For
    // "Red|r|Blue|b" and value 1, item ends as "b".
    for (int i = 0; i <= value; ++i) {
        NextItem(g.achTextB, kTextSize, item, sizeof item);
        NextItem(g.achTextB, kTextSize, item, sizeof item);
    }
    SetField(0, item);
    g.nFormFields = 1;
    SubmitFormFrom(ReqSelectFieldPair);
}

// A keyword sent to the host leads to another area: the title that list selections and the
// horoscope stored no longer names the lists that come (the next page's marker sets it again).
void GotoService(int value, const char* text) {
    // The null test comes before SendText, which needs a real string. A value whose table entry is
    // null goes on to the tests below.
    if (value >= KeywordChat && value <= KeywordShop && kKeywords[value - KeywordChat]) {
        g.bStoreTitle = 0;
        SendText(kKeywords[value - KeywordChat]);
        PlusSend();
    } else if (value == KeywordServiceCommand) {
        if (text)
            ServiceCommand(text);
    } else if (value == KeywordText) {
        if (text) {
            g.bStoreTitle = 0;
            SendText(text);
            PlusSend();
        }
    } else {
        // Any other value sends the bare Send key.
        SendKey(KeySend);
        Busy();
    }
}

// Copies text into `dst`, turning every CR LF pair from position `from` on into "~~".
void CopyTildeText(char* dst, std::size_t size, const char* text, std::size_t from = 1) {
    // Two characters replace two, so the length found here stays right: "a\r\nb" becomes "a~~b".
    // With the default start of 1, a CR LF at the very front is kept. TildePair is the reverse on
    // the receiving side.
    std::size_t n = CopyText(dst, size, text);
    for (std::size_t i = from; i + 1 < n; ++i)
        if (dst[i] == '\r' && dst[i + 1] == '\n') {
            dst[i] = '~';
            dst[i + 1] = '~';
            ++i;
        }
}

} // namespace

// The send callback takes a 16-bit count, so longer data goes out in parts: 70000 bytes are sent
// as 65535 and 4465. A count of zero makes no call.
void SendBytes(const char* bytes, std::size_t count) {
    while (count > 0) {
        std::uint16_t n = count > 0xFFFF ? 0xFFFF : static_cast<std::uint16_t>(count);
        rt.pfnSend(bytes, n);
        bytes += n;
        count -= n;
    }
}

void SendText(const char* text) { SendBytes(text, std::strlen(text)); }

void SendNumber(long n) {
    std::snprintf(g.szNumber, sizeof g.szNumber, "%ld", n);
    SendText(g.szNumber);
}

// Keys outside the range are ignored, which keeps the table index valid. Any nonzero mode uses the
// escape form.
void SendKey(int key) {
    if (key < KeySend || key > KeyConnectEnd)
        return;
    const char* bytes = kKeys[g.nKeyMode == 0 ? 0 : 1][key - KeySend];
    SendBytes(bytes, std::strlen(bytes));
}

// The -1 opens the request gate in SendData; Busy closes it with 0.
void Ready() {
    Status(StatusReady);
    g.nReplyWait = -1;
}

void Busy() {
    Status(StatusBusy);
    g.nReplyWait = 0;
}

// Sets the form going; FormFiller later sends the fields. With no listing active the Repeat key is
// enough. Otherwise the listing state is cleared, so the next ListingStart sets up a fresh list,
// and the Index key is sent.
void SubmitFormFrom(int type) {
    g.nFormState = 1;
    if (g.nListingState == 0) {
        SendKey(KeyRepeat);
        Busy();
    } else {
        g.nListingState = 0;
        SendKey(KeyIndex);
        Status(type == ReqSubmitForm && g.nGridState ? StatusGridPage : StatusServicePage);
        Busy();
    }
}

// Answers the field prompts of the host. nBufLen serves here as the index of the next field, not
// as a text length.
void FormFiller(std::uint8_t c) {
    Busy();
    // A prompt arrives as 'S' US, one letter, 'N' DC1. The letter 'H' marks the first field and
    // restarts the index, so two fields go out as 0 and 1, each followed by Next.
    if (c == DC1 && H(1) == 'N' && H(3) == US && H(4) == 'S') {
        if (H(2) == 'H')
            g.nBufLen = 0;
        if (g.nBufLen < g.nFormFields && g.nBufLen < kFormFields) {
            SendText(g.aszFormField[g.nBufLen]);
            SendKey(KeyNext);
            ++g.nBufLen;
        }
    }
    // Once as many fields have gone out as were set, 'H' 'N' triggers the Send key and the form
    // state is cleared for the next form.
    if (c == 'N' && H(1) == 'H' && g.nBufLen == g.nFormFields) {
        SendKey(KeySend);
        g.nFormState = 0;
        g.nFormFields = 0;
        g.nBufLen = 0;
    }
}

// Sends up to 2046 characters. A text longer than one piece is split, and LongTextAck sends the
// rest. For 500 characters in pieces of 230, the first 230 go now, 230 and 40 follow on two
// acknowledgements, and a third brings the Send key.
void SendLongText(const char* text, int length, int pieceSize) {
    // The text is kept in its own buffer because the later pieces are read from it after this call
    // has returned.
    CopyTildeText(g.szPieceText, sizeof g.szPieceText, text);
    int len = static_cast<int>(std::strlen(g.szPieceText));
    if (length > 2046)
        length = 2046;
    if (length > len)
        length = len; // a length larger than the text sends only the text
    // A negative length must become 0 before the cast to an unsigned size below.
    if (length < 0)
        length = 0;
    // A text that fits one piece is finished at once and waits for no acknowledgement; the upload
    // side is told so with false.
    if (length <= pieceSize) {
        SendBytes(g.szPieceText, static_cast<std::size_t>(length));
        SendKey(KeySend);
        UploadOnLongTextSent(false);
        return;
    }
    g.nPieceSize = static_cast<std::uint16_t>(pieceSize);
    g.nPieceTotal = static_cast<std::uint16_t>(length);
    SendBytes(g.szPieceText, static_cast<std::size_t>(pieceSize));
    SendKey(KeyCorrection);
    g.nPiecePos = static_cast<std::uint16_t>(pieceSize);
    g.nPieceState = 1;
    Busy();
    // Makes a following ServiceCommand return to the index first.
    g.bAwayFromIndex = 1;
}

// Three DEL bytes in a row acknowledge a piece. State 1 still has text to send; state 2 has sent
// it all and just needs the closing Send key.
void LongTextAck(std::uint8_t c) {
    if (c != DEL || H(1) != DEL || H(2) != DEL)
        return;
    if (g.nPieceState == 1) {
        int remaining = g.nPieceTotal - g.nPiecePos;
        if (remaining < 0)
            remaining = 0;
        // A rest of exactly one piece takes the other branch, so no empty piece is sent after it.
        if (remaining > g.nPieceSize) {
            SendBytes(g.szPieceText + g.nPiecePos, g.nPieceSize);
            SendKey(KeyCorrection);
            g.nPiecePos = static_cast<std::uint16_t>(g.nPiecePos + g.nPieceSize);
        } else {
            SendBytes(g.szPieceText + g.nPiecePos, static_cast<std::size_t>(remaining));
            SendKey(KeyCorrection);
            g.nPiecePos = g.nPieceTotal;
            g.nPieceState = 2;
        }
    } else if (g.nPieceState == 2) {
        // Cleared before the key and the status go out, since callbacks may re-enter the parser.
        g.nPieceState = 0;
        SendKey(KeySend);
        Ready();
        UploadOnLongTextSent(true);
    }
}

// Runs a command on a copy of at most 80 characters. "undercon", "dolocal " and "submenu" are
// handled locally; anything else is sent to the host as text.
void ServiceCommand(const char* text) {
    char cmd[81];
    CopyText(cmd, sizeof cmd, text);
    // Away from the index, '*' and Index are sent before the command; otherwise the decoder is
    // simply reset.
    if (g.bAwayFromIndex) {
        SendText("*");
        SendKey(KeyIndex);
        Status(StatusBusy);
        g.nReplyWait = 0;
        g.nChatMailMode = 0;
        g.bAwayFromIndex = 0;
    } else {
        ResetDecoder();
    }
    if (std::strcmp(cmd, "undercon ") == 0 || std::strcmp(cmd, "undercon") == 0) {
        Dialog(DialogUnderConstruction);
    } else if (std::strncmp(cmd, "dolocal ", 8) == 0) {
        // "dolocal 12" passes 12 as the data index.
        Data(DataLocalFeature, static_cast<std::uint16_t>(ParseInt(cmd + 8)), nullptr);
    } else if (std::strncmp(cmd, "submenu", 7) == 0) {
        ShowSubmenu(cmd);
    } else {
        g.bStoreTitle = 0;
        SendText(cmd);
        PlusSend();
    }
}

// The one gate for requests. The result is 1 just for a service command through ReqGotoService,
// and 0 otherwise, including refused requests, so 0 says nothing about success.
int SendData(std::uint16_t type, std::int16_t value, const char* text) {
    if (type < 1000 || type > 1083)
        return 0;
    // During a hold a disconnect request ends the hold without sending a key, the tick passes, and
    // other types are answered with a beep.
    if (g.nHoldState != 0) {
        if (type == ReqDisconnect) {
            g.nHoldState = 0;
            return 0;
        }
        if (type != ReqTick) {
            Data(DataBeep, 0, nullptr);
            return 0;
        }
    }
    // While a reply is awaited, requests are dropped silently. The tick must still pass so that
    // WatchdogTick runs.
    if (g.nReplyWait != -1 && type != ReqTick)
        return 0;

    switch (type) {
    // The queue requests store their data and set a state to 1; nothing is sent to the host here.
    case ReqQueueFaceText:
        if (!text)
            break;
        CopyText(g.szFaceText, sizeof g.szFaceText, text);
        g.nFaceTextState = 1;
        break;
    case ReqSelectItem:
        SelectItem(value, text);
        break;
    case ReqSetTitle:
        // Value 0 takes the title from text; other values must name a sign, or the title stays as
        // it was.
        if (value == 0) {
            if (text)
                CopyText(g.szTitle, sizeof g.szTitle, text);
        } else if (const char* sign = SignName(value)) {
            std::snprintf(g.szTitle, sizeof g.szTitle, "Horoscopes - %s", sign);
        }
        break;
    case ReqSendKey:
        SendKey(KeySend);
        break;
    case ReqGuideHold:
    // Enters the same hold state 1 as EndRecord does after a record opened from a list.
    case ReqGuideHold1065:
        SendKey(KeyGuide);
        g.nHoldState = 1;
        g.nReplyWait = 0;
        Status(StatusHold);
        break;
    case ReqSetFormField:
        if (!text)
            break;
        {
            int field = value < 0 ? 0 : (value > 5 ? 5 : value);
            SetField(field, text);
            // The last field set decides the count, so fields have to be set in ascending order:
            // setting 2 and then 0 leaves a count of 1.
            g.nFormFields = static_cast<std::int16_t>(field + 1);
        }
        break;
    case ReqSubmitForm:
        SubmitFormFrom(type);
        break;
    case ReqGotoService:
        GotoService(value, text);
        return value == KeywordServiceCommand ? 1 : 0;
    case ReqIndex: case ReqIndex1015: case ReqIndex1028: case ReqIndex1029: case ReqIndex1036:
    case ReqIndex1037: case ReqIndex1040: case ReqIndex1041:
        SendKey(KeyIndex);
        Busy();
        g.bAwayFromIndex = 0;
        break;
    case ReqNext: case ReqNext1024: case ReqNext1033:
        SendKey(KeyNext);
        Busy();
        break;
    case ReqHoroscopeSign:
        if (const char* sign = SignName(value)) {
            SetField(0, sign);
            g.nFormFields = 1;
            SubmitFormFrom(type);
        }
        break;
    case ReqSetAutoReply:
        if (text)
            CopyText(g.szAutoReply, sizeof g.szAutoReply, text);
        break;
    case ReqSetAutoKeyword:
        if (text)
            CopyText(g.szAutoKeyword, sizeof g.szAutoKeyword, text);
        break;
    case ReqDisconnect:
    case ReqDisconnect1049:
        SendKey(KeyConnectEnd);
        break;
    case ReqSendNumber:
        SendNumber(value + 1L);
        PlusSend();
        break;
    case ReqStarIndex:
        SendText("*");
        SendKey(KeyIndex);
        Status(StatusBusy);
        Status(StatusStarIndex);
        g.nReplyWait = 0;
        g.bAwayFromIndex = 0;
        break;
    case ReqStarGuide:
        // A running listing is left first with the Index key, so '*' and Guide follow it.
        if (g.nListingState != 0) {
            g.nListingState = 0;
            g.nFormState = -1;
            SendKey(KeyIndex);
            Status(StatusServicePage);
        }
        SendText("*");
        SendKey(KeyGuide);
        Busy();
        g.bAwayFromIndex = 0;
        break;
    // For the long text requests, value is the length to send; the number in the name is the piece
    // size.
    case ReqSendLongText110:
        if (text)
            SendLongText(text, value, 110);
        break;
    case ReqSendLongText230: case ReqSendLongText230_1023: case ReqSendLongText230_1035:
    case ReqSendLongText230_1062:
        if (text)
            SendLongText(text, value, 230);
        break;
    case ReqSendEmpty: case ReqSendEmpty1021: case ReqSendEmpty1069:
        SendKey(KeySend);
        Busy();
        break;
    case ReqSelectNumberTitled:
        if (!text)
            break;
        CopyText(g.szTitle, sizeof g.szTitle, text);
        SendNumber(value + 1L);
        PlusSend();
        break;
    case ReqSendMarked:
        g.bAwayFromIndex = 1;
        SendKey(KeySend);
        break;
    case ReqBack:
        SendKey(KeyBack);
        Busy();
        break;
    case ReqBack1072:
        SendKey(KeyBack);
        break;
    case ReqCancel:
        SendKey(KeyCancel);
        Busy();
        break;
    case ReqSendTextOrNext:
        if (!text)
            break;
        SendTextN(text, value);
        // Value limits the characters sent and also picks the key: above 1 the text ends with
        // Send, otherwise with Next.
        if (value > 1) {
            PlusSend();
        } else {
            SendKey(KeyNext);
            Busy();
        }
        break;
    case ReqSendTextNext:
        if (!text)
            break;
        SendTextN(text, value);
        SendKey(KeyNext);
        Busy();
        break;
    case ReqMailVerb:
        g.col.nUserListState = 0;
        if (value >= 0 && value <= 2) {
            static constexpr const char* kVerbs[3] = {"write", "read", "answ"};
            SendText(kVerbs[value]);
            PlusSend();
        } else {
            SendKey(KeySend);
            Busy();
        }
        break;
    case ReqSendItemText:
    case ReqSendItemText1048:
        // ListItem gives null for a row out of range, and then nothing is sent and the gate stays
        // open.
        if (const char* item = ListItem(value)) {
            SendText(item);
            PlusSend();
        }
        break;
    case ReqNone:
        break;
    case ReqTick:
        WatchdogTick();
        break;
    case ReqResetParser:
        g.nPageReady = 0;
        g.nItemCursor = 0;
        g.nHomeCount = 0;
        ResetDecoder();
        break;
    case ReqRepeatQuitChat:
        SendKey(KeyRepeat);
        Busy();
        g.nChatMailMode = 0;
        break;
    case ReqEnterChat:
        SendText("chat");
        PlusSend();
        g.nChatMailMode = 0;
        break;
    case ReqChatGuide:
        SendText("*");
        SendKey(KeyGuide);
        Status(StatusBusy);
        // Mode 1 stands for this chat request and mode 2 for the mail one below; the plain chat
        // and mail entries set it back to 0.
        g.nChatMailMode = 1;
        g.nReplyWait = 0;
        g.bAwayFromIndex = 0;
        break;
    case ReqMailGuide:
        SendText("mail");
        SendKey(KeySend);
        SendText("*");
        SendKey(KeyGuide);
        Status(StatusBusy);
        g.nChatMailMode = 2;
        g.nReplyWait = 0;
        g.col.nUserListState = 0;
        g.bAwayFromIndex = 0;
        break;
    case ReqEnterMail:
        SendText("mail");
        PlusSend();
        g.nChatMailMode = 0;
        break;
    case ReqClearAutoIndex: case ReqClearAutoIndex1051: case ReqClearAutoIndex1052: case ReqClearAutoIndex1053:
        g.szAutoKeyword[0] = '\0';
        g.szAutoReply[0] = '\0';
        SendKey(KeyIndex);
        Busy();
        break;
    // Clears the reply text but keeps the keyword, unlike the index variants above.
    case ReqClearAutoRepeat:
        g.szAutoReply[0] = '\0';
        SendKey(KeyRepeat);
        Busy();
        break;
    case ReqSendString: case ReqSendString1056: case ReqSendString1057: case ReqSendString1058:
    case ReqSendString1059:
        if (!text)
            break;
        SendText(text);
        PlusSend();
        break;
    case ReqUseMinitelKeys:
        g.nKeyMode = 0;
        break;
    case ReqSendItemStar:
        if (const char* item = ListItem(value)) {
            SendText(item);
            SendText("*");
            PlusSend();
        }
        break;
    case ReqAbortToIndex:
        // State 0 lets the next ListingStart begin a new list.
        g.nListingState = 0;
        g.nFormState = -1;
        g.bAwayFromIndex = 1;
        Status(g.nGridState ? StatusGridPage : StatusServicePage);
        SendKey(KeyIndex);
        break;
    case ReqSelectFieldPair:
        SelectFieldPair(value, text);
        break;
    case ReqStarRepeat:
        SendText("*");
        SendKey(KeyRepeat);
        break;
    case ReqBusy:
    case ReqBusy1068:
        Busy();
        break;
    case ReqRepeatReset:
        g.nFormState = -1;
        SendKey(KeyRepeat);
        g.nChatMailMode = 0;
        break;
    case ReqNextKey:
        SendKey(KeyNext);
        break;
    case ReqRepeatKey:
        SendKey(KeyRepeat);
        break;
    case ReqSetNetworkText:
        if (text)
            CopyText(g.szNetworkText, sizeof g.szNetworkText, text);
        break;
    case ReqSubmitText:
        if (!text)
            break;
        SetField(0, text);
        g.nFormFields = 1;
        SubmitFormFrom(type);
        break;
    case ReqBangBack:
        SendText("!");
        SendKey(KeyBack);
        break;
    case ReqStarBack:
        SendText("*");
        SendKey(KeyBack);
        break;
    case ReqSetUploadFile:
        if (text)
            CopyText(g.szUploadFile, sizeof g.szUploadFile, text);
        break;
    case ReqQueueSurveyUpload:
        if (!text)
            break;
        CopyText(g.szSurveyId, sizeof g.szSurveyId, text);
        g.nSurveyState = 1;
        break;
    case ReqQueueAnswer:
        if (!text)
            break;
        // Starts at position 0, so a CR LF at the very front of an answer is converted too.
        CopyTildeText(g.szAnswerText, sizeof g.szAnswerText, text, 0);
        g.nAnswerState = 1;
        break;
    case ReqQueueOutbox:
        if (!text)
            break;
        CopyText(g.szOutboxFile, sizeof g.szOutboxFile, text);
        g.nOutboxState = 1;
        break;
    case ReqQueueLocalCommand:
        if (!text)
            break;
        CopyText(g.szLocalCommand, sizeof g.szLocalCommand, text);
        g.nLocalCommandState = 1;
        break;
    case ReqQueueFaceNumber:
        g.nFaceNumber = value;
        g.nFaceNumberState = 1;
        break;
    default:
        break;
    }
    return 0;
}

} // namespace vp
