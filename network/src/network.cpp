// The login-script interpreter: script lines run on one-second ticks, received bytes matched against
// the wait table through a five-character window.
#include "network.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFileNameChars = 511;
constexpr int kFieldChars = 127;
constexpr int kLineBuffer = 1024;
constexpr int kWaitTable = 10;
constexpr int kMaxWaits = kWaitTable - 1; // the last entry always holds the "NULL" end mark
constexpr int kWaitFieldChars = 63;
constexpr int kWindow = 5;
constexpr int kTimeoutTick = 46; // the time-out clock starts at 1: 46 is the 45th tick of the run
constexpr int kEndOfScript = -1;
constexpr int kMaxDelay = 32767;

const char kNull[] = "NULL";

struct WAITENTRY {
    char szExpected[kWaitFieldChars + 1];
    char szStatus[kWaitFieldChars + 1];
    char szTimeoutText[kWaitFieldChars + 1];
};

void StubBeep() {}
void StubText(const char*) {}
void StubSend(const char*, uint16_t) {}

struct SCRIPTSTATE {
    char szScriptFile[kFileNameChars + 1];
    char szNetworkId[kFieldChars + 1];
    char szNetworkPassword[kFieldChars + 1];
    std::FILE* pScript;
    int nTick;
    int nRunAt;
    int nTimeout;
    int nDelay;
    char szSend[kFieldChars + 1];
    char szDelay[kFieldChars + 1];
    char szExpect[kFieldChars + 1];
    char szStatus[kFieldChars + 1];
    char szTimeoutText[kFieldChars + 1];
    char szSendText[kFieldChars + 1];
    char szExpectText[kFieldChars + 1];
    WAITENTRY aWaits[kWaitTable];
    int nWaits;
    int nWaitPos;
    char achLastFive[kWindow];
    NetworkBeepProc lpfnBeep;
    NetworkTextProc lpfnShowStatus;
    NetworkBeepProc lpfnNetworkError;
    NetworkSendProc lpfnSendString;
    NetworkTextProc lpfnMadeConnection;
};

SCRIPTSTATE g_script = {{}, {}, {}, nullptr, 0, 0, 0, 0, {}, {}, {}, {}, {}, {}, {}, {}, 0, 0, {},
                        StubBeep, StubText, StubBeep, StubSend, StubText};

// Copies at most `size` - 1 characters and terminates; the rest of `dst` is zeroed so a shorter
// value leaves no trace of a longer one.
void CopyField(char* dst, std::size_t size, const char* src) {
    std::memset(dst, 0, size);
    if (src)
        std::memcpy(dst, src, strnlen(src, size - 1));
}

void WipeLine() {
    SCRIPTSTATE& s = g_script;
    CopyField(s.szSend, sizeof s.szSend, nullptr);
    CopyField(s.szDelay, sizeof s.szDelay, nullptr);
    CopyField(s.szExpect, sizeof s.szExpect, nullptr);
    CopyField(s.szStatus, sizeof s.szStatus, nullptr);
    CopyField(s.szTimeoutText, sizeof s.szTimeoutText, nullptr);
    CopyField(s.szSendText, sizeof s.szSendText, nullptr);
    CopyField(s.szExpectText, sizeof s.szExpectText, nullptr);
}

void CloseScriptFile() {
    if (g_script.pScript) {
        std::fclose(g_script.pScript);
        g_script.pScript = nullptr;
    }
}

// Reads one line into `line` (without its line feed). A line longer than the buffer keeps its first
// 1023 characters; the rest of it is skipped rather than read as a line of its own. False at the
// end of the file or when no file is open.
bool ReadScriptLine(char (&line)[kLineBuffer]) {
    std::FILE* f = g_script.pScript;
    if (!f || !std::fgets(line, sizeof line, f))
        return false;
    std::size_t len = std::strlen(line);
    if (len > 0 && line[len - 1] == '\n') {
        line[len - 1] = '\0';
    } else if (len == sizeof line - 1) {
        int c;
        while ((c = std::fgetc(f)) != EOF && c != '\n') {
        }
    }
    return true;
}

// Splits a line into the five fields at white space; missing fields stay empty, overlong fields are
// cut to 127 characters, fields beyond the fifth are ignored.
void SplitFields(const char* line) {
    SCRIPTSTATE& s = g_script;
    char* fields[] = {s.szSend, s.szDelay, s.szExpect, s.szStatus, s.szTimeoutText};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line);
    for (char* field : fields) {
        while (*p && std::isspace(*p))
            ++p;
        int n = 0;
        while (*p && !std::isspace(*p)) {
            if (n < kFieldChars)
                field[n++] = static_cast<char>(*p);
            ++p;
        }
        field[n] = '\0';
    }
}

// Decodes backslash escapes: a backslash and the next three characters give the byte whose decimal
// value they spell (truncated to 8 bits). An escape cut short by the end of the field ends the text.
void DecodeEscapes(char* dst, const char* src) {
    int out = 0;
    for (int i = 0; src[i] != '\0' && out < kFieldChars;) {
        if (src[i] != '\\') {
            dst[out++] = src[i++];
            continue;
        }
        if (src[i + 1] == '\0' || src[i + 2] == '\0' || src[i + 3] == '\0')
            break;
        int value = 0;
        for (int k = 1; k <= 3 && std::isdigit(static_cast<unsigned char>(src[i + k])); ++k)
            value = value * 10 + (src[i + k] - '0');
        dst[out++] = static_cast<char>(value & 0xFF);
        i += 4;
    }
    dst[out] = '\0';
}

// The delay field as a number; every negative value ends the script like -1, and a huge one is held
// at the largest delay so the tick arithmetic cannot overflow.
int ConvertDelay(const char* field) {
    long value = std::strtol(field, nullptr, 10);
    if (value < 0)
        return kEndOfScript;
    return value > kMaxDelay ? kMaxDelay : static_cast<int>(value);
}

// Reads the next line into the line fields and returns its delay. The end of the file (or no file)
// counts as a line with delay -1 whose fields are empty, so no line is ever run twice.
int LoadNextLine() {
    SCRIPTSTATE& s = g_script;
    char line[kLineBuffer];
    WipeLine();
    if (!ReadScriptLine(line)) {
        s.nDelay = kEndOfScript;
        return s.nDelay;
    }
    SplitFields(line);
    std::memset(line, 0, sizeof line);
    DecodeEscapes(s.szSendText, s.szSend);
    DecodeEscapes(s.szExpectText, s.szExpect);
    s.nDelay = ConvertDelay(s.szDelay);
    return s.nDelay;
}

void SetEndMark(int index) {
    WAITENTRY& e = g_script.aWaits[index];
    CopyField(e.szExpected, sizeof e.szExpected, kNull);
    CopyField(e.szStatus, sizeof e.szStatus, nullptr);
    CopyField(e.szTimeoutText, sizeof e.szTimeoutText, nullptr);
}

bool IsWait(const char* expected) { return std::strcmp(expected, kNull) != 0; }

// Runs the held line: registers its wait, sends its text.
void RunHeldLine() {
    SCRIPTSTATE& s = g_script;
    const char* text = s.szSendText;
    if (std::strcmp(text, "NET_ID") == 0)
        text = s.szNetworkId;
    else if (std::strcmp(text, "NET_PW") == 0)
        text = s.szNetworkPassword;

    // An empty expect field (a short line) waits for nothing, like "NULL". The table keeps its
    // first nine waits; later ones are ignored.
    if (s.szExpect[0] != '\0' && IsWait(s.szExpect) && s.nWaits < kMaxWaits) {
        WAITENTRY& e = s.aWaits[s.nWaits];
        CopyField(e.szExpected, sizeof e.szExpected, s.szExpectText);
        CopyField(e.szStatus, sizeof e.szStatus, s.szStatus);
        CopyField(e.szTimeoutText, sizeof e.szTimeoutText, s.szTimeoutText);
        ++s.nWaits;
        SetEndMark(s.nWaits);
    }
    std::size_t length = std::strlen(text);
    if (length > 0)
        s.lpfnSendString(text, static_cast<uint16_t>(length));
    CopyField(s.szSendText, sizeof s.szSendText, nullptr);
}

// Runs every line due on the current tick (a delay of 0 runs the next line on the same tick).
void RunDueLines() {
    SCRIPTSTATE& s = g_script;
    while (s.nTick > 0 && s.nRunAt == s.nTick) {
        RunHeldLine();
        int delay = LoadNextLine();
        if (delay == kEndOfScript) {
            s.nTick = 0;
            s.nRunAt = kEndOfScript;
            return;
        }
        s.nRunAt = s.nTick + delay;
    }
}

void TimeoutTick() {
    SCRIPTSTATE& s = g_script;
    if (s.nTimeout <= 0 || s.nTimeout > kTimeoutTick)
        return;
    ++s.nTimeout;
    if (s.nTimeout != kTimeoutTick)
        return;
    s.lpfnBeep();
    s.lpfnShowStatus(s.aWaits[s.nWaitPos].szTimeoutText);
    if (s.nWaitPos > 3)
        s.lpfnNetworkError();
}

// The wait text matches the window when it equals the oldest L of the five most recent characters
// (the new byte being the newest). Texts longer than the window never match.
bool MatchesWindow(const char* expected, char newest) {
    const SCRIPTSTATE& s = g_script;
    std::size_t len = std::strlen(expected);
    if (len > static_cast<std::size_t>(kWindow))
        return false;
    char recent[kWindow];
    std::memcpy(recent, s.achLastFive + 1, kWindow - 1);
    recent[kWindow - 1] = newest;
    return std::memcmp(expected, recent, len) == 0;
}

} // namespace

extern "C" {

int16_t INITNETWORKSCRIPT(void) {
    SCRIPTSTATE& s = g_script;
    s.lpfnBeep = StubBeep;
    s.lpfnShowStatus = StubText;
    s.lpfnNetworkError = StubBeep;
    s.lpfnSendString = StubSend;
    s.lpfnMadeConnection = StubText;
    CopyField(s.szNetworkId, sizeof s.szNetworkId, nullptr);
    CopyField(s.szNetworkPassword, sizeof s.szNetworkPassword, nullptr);
    return 0;
}

int16_t SETNETWORKFUNCTION(uint16_t id, NetworkProc proc) {
    SCRIPTSTATE& s = g_script;
    switch (id) {
    case NETWORK_CB_BEEP:
        s.lpfnBeep = proc ? reinterpret_cast<NetworkBeepProc>(proc) : StubBeep;
        break;
    case NETWORK_CB_STATUS:
        s.lpfnShowStatus = proc ? reinterpret_cast<NetworkTextProc>(proc) : StubText;
        break;
    case NETWORK_CB_ERROR:
        s.lpfnNetworkError = proc ? reinterpret_cast<NetworkBeepProc>(proc) : StubBeep;
        break;
    case NETWORK_CB_SEND:
        s.lpfnSendString = proc ? reinterpret_cast<NetworkSendProc>(proc) : StubSend;
        break;
    case NETWORK_CB_CONNECTED:
        s.lpfnMadeConnection = proc ? reinterpret_cast<NetworkTextProc>(proc) : StubText;
        break;
    default:
        break;
    }
    return 0;
}

int16_t SETNETWORKID(const char* text) {
    CopyField(g_script.szNetworkId, sizeof g_script.szNetworkId, text);
    return 0;
}

int16_t SETNETWORKPASSWORD(const char* text) {
    CopyField(g_script.szNetworkPassword, sizeof g_script.szNetworkPassword, text);
    return 0;
}

int16_t STARTSCRIPTFILE(const char* fileName) {
    SCRIPTSTATE& s = g_script;
    CloseScriptFile();
    WipeLine();
    // A name too long for the field is not cut down to some other file's name: it does not open.
    const char* name = fileName ? fileName : "";
    bool fits = std::strlen(name) <= static_cast<std::size_t>(kFileNameChars);
    CopyField(s.szScriptFile, sizeof s.szScriptFile, fits ? name : "");
    if (fits && name[0] != '\0')
        s.pScript = std::fopen(s.szScriptFile, "r");
    s.nTick = 1;
    s.nTimeout = 1;
    s.nRunAt = 0;
    s.nDelay = 0;
    s.nWaitPos = 0;
    s.nWaits = 0;
    std::memset(s.achLastFive, 0, sizeof s.achLastFive);
    std::memset(s.aWaits, 0, sizeof s.aWaits);
    SetEndMark(0);
    return 0;
}

void ONESECONDCLICK(void) {
    SCRIPTSTATE& s = g_script;
    TimeoutTick();
    if (s.nTick <= 0)
        return;
    ++s.nTick;
    if (s.nTick == 3) {
        int delay = LoadNextLine();
        if (delay == kEndOfScript) {
            s.nTick = 0;
            s.nRunAt = kEndOfScript;
            return;
        }
        s.nRunAt = delay + s.nTick;
    }
    RunDueLines();
}

int16_t NETWORKPARSE(const char* data, int16_t count) {
    SCRIPTSTATE& s = g_script;
    if (s.nTimeout < 2 || !data || count <= 0)
        return 0;
    for (int16_t i = 0; i < count; ++i) {
        char c = static_cast<char>(data[i] & 0x7F);
        const WAITENTRY& e = s.aWaits[s.nWaitPos];
        if (IsWait(e.szExpected) && MatchesWindow(e.szExpected, c)) {
            ++s.nWaitPos;
            s.lpfnShowStatus(e.szStatus);
            if (s.nTick == 0 && s.nWaitPos == s.nWaits) {
                s.lpfnMadeConnection(e.szStatus);
                return static_cast<int16_t>(i + 1);
            }
        }
        std::memmove(s.achLastFive, s.achLastFive + 1, kWindow - 1);
        s.achLastFive[kWindow - 1] = c;
    }
    return 0;
}

int16_t CLOSENETWORKSCRIPT(void) {
    // The run is over: no more ticks run lines, no more data is matched.
    g_script.nTimeout = 0;
    g_script.nTick = 0;
    CloseScriptFile();
    WipeLine();
    return 0;
}

int16_t NETWORKFORCECALLTO(uint16_t id) {
    SCRIPTSTATE& s = g_script;
    static const char kSendTest[] = "This is a Send String test";
    switch (id) {
    case NETWORK_CB_BEEP: s.lpfnBeep(); break;
    case NETWORK_CB_STATUS: s.lpfnShowStatus("This is a Show Status test"); break;
    case NETWORK_CB_ERROR: s.lpfnNetworkError(); break;
    case NETWORK_CB_SEND: s.lpfnSendString(kSendTest, static_cast<uint16_t>(sizeof kSendTest - 1)); break;
    case NETWORK_CB_CONNECTED: s.lpfnMadeConnection("This is a Made Connection test string"); break;
    default: break;
    }
    return 0;
}

int16_t WEP(int16_t /*exitType*/) {
    CloseScriptFile();
    CopyField(g_script.szNetworkPassword, sizeof g_script.szNetworkPassword, nullptr);
    return 1;
}

} // extern "C"
