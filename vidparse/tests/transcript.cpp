// The transcript harness: recording callbacks, log rendering and the whole/split runner.
#include "transcript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>

#include "state.h"
#include "vidparse_names.h"

namespace vpt {

namespace {

// The run being recorded, set only while Execute carries out its actions. The callbacks are plain
// functions and have no other way to reach it.
Run* g_run = nullptr;

const char* const kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                       "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                       "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                       "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// The order is that of the key ids from KeySend on, and also of the letters 'A' to 'I' and of
// kEscapeKeys below. A change in one table has to be made in the others.
const char* const kKeyNames[9] = {"Send", "Back", "Repeat", "Guide", "Cancel", "Index", "Correction", "Next",
                                  "ConnectEnd"};
const char kEscapeKeys[9] = {'!', '"', '#', '$', '/', '&', '\'', '(', ')'};

// Lines that arrive when no run is active are dropped, so a callback may fire outside Execute.
void Add(std::string line) {
    if (g_run)
        g_run->log.push_back(std::move(line));
}

// Recognises a key by its exact length and shape and logs anything else as text. ESC '#' '4' CR
// becomes "key Repeat" and DC3 'H' becomes "key0 Next". An escape sequence of the right shape with
// an unlisted character falls through and is logged as sent bytes.
int OnSend(const char* bytes, std::uint16_t count) {
    if (count == 4 && bytes[0] == 0x1B && bytes[2] == '4' && bytes[3] == '\r')
        for (int k = 0; k < 9; ++k)
            if (bytes[1] == kEscapeKeys[k]) {
                Add(std::string("key ") + kKeyNames[k]);
                return count;
            }
    if (count == 2 && bytes[0] == 0x13 && bytes[1] >= 'A' && bytes[1] <= 'I') {
        Add(std::string("key0 ") + kKeyNames[bytes[1] - 'A']);
        return count;
    }
    Add("send " + Render(bytes, count));
    return count;
}

void OnMenu(std::uint16_t id, std::uint32_t handle) {
    Add("menu " + vid::MenuLabel(id));
    // The handle is kept beside the log line so that a test can read the block after the run.
    if (g_run)
        g_run->menus.emplace_back(id, handle);
}

void OnPage(std::uint16_t id) { Add("page " + vid::PageLabel(id)); }
void OnDialog(std::uint16_t id) { Add("dialog " + vid::DialogLabel(id)); }

// Busy and ready come so often that they are logged as bare words; other codes carry name and
// number.
int OnStatus(std::uint16_t code) {
    if (code == StatusBusy)
        Add("busy");
    else if (code == StatusReady)
        Add("ready");
    else
        Add("status " + vid::StatusLabel(code));
    return 0;
}

std::string RenderFormBlock(zlv::GlobalHandle h) {
    auto* f = static_cast<const VidMenuFrame*>(zlv::GlobalLock(h));
    if (!f)
        return "unlocked";
    std::ostringstream out;
    // The offset of the second text counts from the start of the block, but the pointer used here
    // is the title, which lies 4 bytes in after two 16-bit numbers; hence the minus 4.
    out << f->nEntries << "|" << f->szTitle << "|" << (f->szTitle + VID_FORM_TEXT_OFFSET - 4);
    // The second condition keeps the loop inside the array if the block announces more entries
    // than it can hold.
    for (int i = 0; i < f->nEntries && i < VID_MAX_ENTRIES; ++i)
        out << "|" << f->aEntry[i].nSlot << "," << f->aEntry[i].nPicture << "," << f->aEntry[i].szLabel << ","
            << f->aEntry[i].szDescription << "," << f->aEntry[i].szCommand;
    zlv::GlobalUnlock(h);
    return out.str();
}

int OnData(std::uint16_t id, std::uint16_t index, const char* text) {
    std::string line = "data " + vid::DataLabel(id) + " " + std::to_string(index) + " ";
    // For some ids the pointer argument is really a 32-bit number or a block handle. Those ids are
    // handled before the text branch, because following such a value as a pointer would crash.
    auto value = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text));
    if (id == DataGridValue || id == DataClearPanel) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%08x", value);
        line += buf;
    } else if (id == DataFormBlock) {
        line += "block";
        // Rendered to a string at once, since the block is freed by the time the parser's call
        // returns.
        if (g_run)
            g_run->formBlocks.push_back(RenderFormBlock(value));
    } else if (!text) {
        line += "null";
    } else {
        line += "\"" + Render(text, std::strlen(text)) + "\"";
    }
    Add(line);
    return 0;
}

// The casts erase the signatures, so the compiler cannot check them: each callback must match what
// the library passes for its function id.
void Register() {
    SETAPIFUNCTION(ApiSendString, reinterpret_cast<VidProc>(OnSend));
    SETAPIFUNCTION(ApiShowMenuPage, reinterpret_cast<VidProc>(OnMenu));
    SETAPIFUNCTION(ApiShowPage, reinterpret_cast<VidProc>(OnPage));
    SETAPIFUNCTION(ApiShowDialog, reinterpret_cast<VidProc>(OnDialog));
    SETAPIFUNCTION(ApiSetData, reinterpret_cast<VidProc>(OnData));
    SETAPIFUNCTION(ApiSetStatus, reinterpret_cast<VidProc>(OnStatus));
}

void Feed(const std::string& bytes) {
    // The library takes a 16-bit count, so one chunk has to stay below 65536 bytes.
    MINITELTOGUI(bytes.data(), static_cast<std::uint16_t>(bytes.size()));
}

// Every test program ends with the library closed, so blocks the parser still holds are freed.
class CloseAtExit : public ::testing::Environment {
public:
    void TearDown() override { CLOSEVIDPARSE(); }
};
// Registration happens during static initialisation, before the tests run. GoogleTest takes
// ownership of the object and deletes it, so nothing here may do so.
[[maybe_unused]] ::testing::Environment* const g_closeAtExit = ::testing::AddGlobalTestEnvironment(new CloseAtExit);

} // namespace

void Note(std::string line) { Add(std::move(line)); }

Action R(std::string bytes) {
    Action a;
    a.kind = Action::Recv;
    a.bytes = std::move(bytes);
    return a;
}

Action Q(std::uint16_t type, std::int16_t value, std::optional<std::string> text) {
    Action a;
    a.kind = Action::Request;
    a.type = type;
    a.value = value;
    a.text = std::move(text);
    return a;
}

Action T(int ticks) {
    Action a;
    a.kind = Action::Tick;
    a.ticks = ticks;
    return a;
}

Action P(std::function<void()> poke) {
    Action a;
    a.kind = Action::Poke;
    a.poke = std::move(poke);
    return a;
}

// Each of the two characters gets its own SO, which makes a marker four bytes long and gives the
// split runs three places to cut inside it.
std::string Marker(char x, char y) { return std::string{'\x0e', x, '\x0e', y}; }

// US with '@' and 'A' moves to row 0, column 1; CAN and BEL come before the text and CR ends it.
std::string Command(const std::string& text) { return std::string("\x1f@A\x18\x07") + text + "\r"; }

std::string Render(const char* bytes, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        // The unsigned type matters: where char is signed, a byte such as 0xE9 would be negative,
        // pass the test for less than 32 and index outside the table. Here it prints as <xE9>.
        auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 32) {
            out += "<";
            out += kControlNames[b];
            out += ">";
        } else if (b == 0x7F) {
            out += "<DEL>";
        } else if (b >= 0x80) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "<x%02X>", b);
            out += buf;
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

// Valid only for the nine ids from KeySend to KeyConnectEnd; there is no range check.
std::string Key(int key) { return std::string("key ") + kKeyNames[key - KeySend]; }

std::size_t ReceivedLength(const std::vector<Action>& actions) {
    std::size_t n = 0;
    for (const auto& a : actions)
        if (a.kind == Action::Recv)
            n += a.bytes.size();
    return n;
}

// `split` counts received bytes across all actions of the case, not within one of them, and 0
// means no split.
Run Execute(const std::vector<Action>& actions, std::size_t split) {
    Run run;
    INITVIDPARSE();
    Register();
    // Set after initialisation and registration, so whatever these trigger stays out of the log.
    g_run = &run;
    std::size_t pos = 0;
    for (const auto& a : actions) {
        switch (a.kind) {
        case Action::Recv:
            // Both comparisons are strict, because a cut at the edge of an action would leave one
            // part empty. With actions of 4 and 6 bytes, split 7 cuts the second one into 3 and 3.
            if (split > pos && split < pos + a.bytes.size()) {
                Feed(a.bytes.substr(0, split - pos));
                Feed(a.bytes.substr(split - pos));
            } else {
                Feed(a.bytes);
            }
            pos += a.bytes.size();
            break;
        case Action::Request:
            // A missing text goes in as a null pointer, which is not the same as an empty string;
            // the null cases depend on it.
            SENDDATA(a.type, a.value, a.text ? a.text->c_str() : nullptr);
            break;
        case Action::Tick:
            for (int i = 0; i < a.ticks; ++i)
                SENDDATA(ReqTick, 0, nullptr);
            break;
        case Action::Poke:
            a.poke();
            break;
        }
    }
    // The run is a local object, so the pointer has to be cleared before it is returned.
    g_run = nullptr;
    return run;
}

// Only frames blocks pass to the client. Submenu handles in the same list still belong to the
// parser, and freeing them here would pull them out from under it.
void FreeClientBlocks(const Run& run) {
    for (const auto& [id, h] : run.menus)
        if (id == MenuFrames)
            zlv::GlobalFree(h);
}

void ExpectTranscript(const Case& c) {
    Run whole = Execute(c.actions);
    FreeClientBlocks(whole);
    EXPECT_EQ(whole.log, c.log) << "case " << c.name << " (bytes in one call)";
    std::size_t n = ReceivedLength(c.actions);
    // Runs from 1 to n - 1, so a case with fewer than two received bytes gets no split run.
    for (std::size_t split = 1; split < n; ++split) {
        Run part = Execute(c.actions, split);
        FreeClientBlocks(part);
        // Compared with the unsplit run rather than the expected log, so a wrong expectation is
        // reported once and not again for every split. The first difference ends the loop for the
        // same reason.
        if (part.log != whole.log) {
            ADD_FAILURE() << "case " << c.name << " differs when split at " << split;
            break;
        }
    }
}

} // namespace vpt
