// The call recorder: taps on the link and the request path write events to a call recording.
#include "replay/call_recorder.h"

#include <QCoreApplication>
#include <cctype>
#include <chrono>

#include "callrec.h"
#include "link/link.h"
#include "replay/call_replayer.h"
#include "routing/callbacks.h"
#include "ui/command.h"
#include "ui/requests.h"
#include "ui/settings.h"
#include "zlv/profile.h"

namespace zlvo::replay {
namespace {

struct Recorder {
    callrec::Writer writer;
    std::string path;
    // Zero point of the event times. The steady clock keeps the gaps right when the system time is
    // changed.
    std::chrono::steady_clock::time_point start;
    bool lineLost = false; // told once per open port
    bool oneCall = false;  // ends with the call's line
    bool lineSeen = false; // the line of the call was open during the recording
};

Recorder& Current() {
    static Recorder recorder;
    return recorder;
}

std::uint64_t Now_us() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - Current().start).count());
}

void Add(callrec::Kind kind, std::int64_t value, std::string bytes, bool mayHoldSecret, bool hostCaused = false) {
    callrec::Event e;
    e.hostCaused = hostCaused;
    e.kind = kind;
    e.time_us = Now_us();
    e.phase = static_cast<std::uint8_t>(ConnectPhase());
    e.value = value;
    e.bytes = std::move(bytes);
    // Masking happens before the writer sees the bytes. The flag lets the replayer accept any
    // character where the recording has '*'.
    if (mayHoldSecret) e.masked = callrec::MaskSecrets(e.bytes, NotedSecrets());
    Current().writer.Add(e);
}

} // namespace

bool StartRecording(const std::string& path, std::string& error, bool oneCall) {
    if (IsReplaying()) {
        error = "A call cannot be recorded while a recording is replayed.";
        return false;
    }
    // A running recording is ended first, so its file is closed before the new one is opened, even
    // when the path is the same. If the opening then fails, nothing is being recorded.
    StopRecording();
    callrec::Header header;
    header.side = callrec::Side::Client;
    header.started_unix_ms = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    header.program = "zlvo";
    // Set before the taps are in place, since each event measures its time from it.
    Current().start = std::chrono::steady_clock::now();
    if (!Current().writer.Open(path, header, error)) return false;
    Current().path = path;
    Current().oneCall = oneCall;
    // A nonzero phase means that a call is already under way. Its tap.opened has passed, so the
    // line must be counted as seen here for oneCall to end with it.
    Current().lineSeen = ConnectPhase() != 0;
    LinkTap tap;
    tap.received = [](const std::uint8_t* data, int length) {
        Add(callrec::Kind::Received, 0, std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length)), false);
    };
    tap.sent = [](const std::uint8_t* data, std::size_t length) {
        Add(callrec::Kind::Sent, 0, std::string(reinterpret_cast<const char*>(data), length), true);
    };
    tap.phase = [](std::int16_t phase) { Add(callrec::Kind::Phase, phase, {}, false); };
    tap.opened = [] {
        Current().lineLost = false;
        Current().lineSeen = true;
        Add(callrec::Kind::Note, callrec::kNoteLineOpened, "line opened", false);
    };
    tap.lineLost = [] {
        if (Current().lineLost) return;
        Current().lineLost = true;
        Add(callrec::Kind::Note, callrec::kNoteLineLost, "line lost", false);
    };
    tap.closed = [] {
        Add(callrec::Kind::Note, callrec::kNoteLineClosed, "line closed", false);
        // A recording of one call ends with it (after this tap has returned: it goes with the tap).
        if (Current().oneCall && Current().lineSeen)
            QMetaObject::invokeMethod(qApp, [path = Current().path] { if (RecordingPath() == path) StopRecording(); },
                                      Qt::QueuedConnection);
    };
    SetLinkTap(std::move(tap));
    SetFrameCommandTap(&NoteUserCommand);
    SetParserTickTap([] { Add(callrec::Kind::Note, callrec::kNoteParserTick, {}, false); });
    SetScriptTickTap([] { Add(callrec::Kind::Note, callrec::kNoteScriptTick, {}, false); });
    routing::SetParserCommandTap([](int id, std::int64_t number, const char* text) {
        Add(callrec::Kind::Command, callrec::CommandValue(id, number), text ? std::string(text) : std::string(), true);
    });
    SetRequestTap([](std::uint16_t type, std::int16_t value, const char* text) {
        // Packs the type above the low 16 bits and the value into them: type 1023 with value 5
        // gives 67043333. The cast to unsigned keeps a negative value, such as -1, from setting
        // the bits of the type.
        const std::int64_t packed = (static_cast<std::int64_t>(type) << 16) | static_cast<std::uint16_t>(value);
        // A request without text keeps no bytes; one with text has the byte 1 before it.
        Add(callrec::Kind::UserRequest, packed, text ? "\x01" + std::string(text) : std::string(), true, HostCaused());
    });
    return true;
}

void StopRecording() {
    if (!Current().writer.IsOpen()) return;
    // The taps go before the writer closes, so no event reaches a closed file.
    SetLinkTap({});
    SetRequestTap({});
    SetFrameCommandTap({});
    SetParserTickTap({});
    SetScriptTickTap({});
    routing::SetParserCommandTap({});
    Current().writer.Close();
    // An empty path also keeps a stop still queued by tap.closed from matching.
    Current().path.clear();
}

bool IsRecording() { return Current().writer.IsOpen(); }
std::string RecordingPath() { return Current().path; }

bool IsPasswordKey(std::string key) {
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The password keys end so ("UserPSW", "NetworkPSW"); a flag such as "PasswordStoreNoticeShown"
    // is no secret (read as one, its "1" would mask every 1 of the recording).
    const auto endsWith = [&key](const std::string& end) {
        // The size is tested first because the subtraction would wrap for a shorter key. For
        // "userpsw" the comparison with "psw" starts at 7 - 3 = 4.
        return key.size() >= end.size() && key.compare(key.size() - end.size(), end.size(), end) == 0;
    };
    return endsWith("psw") || endsWith("password");
}

std::string SettingsText() {
    std::string text;
    for (const std::string& key : zlv::profile::GetKeys(zlv::profile::UserProfilePath(), kSettingsSection)) {
        // A password's length is kept but not its text: one of four characters is written as ****.
        std::string value = IsPasswordKey(key) ? std::string(settings::GetPassword(key.c_str()).size(), '*')
                                               : zlv::profile::GetUserString(kSettingsSection, key.c_str());
        // A value with a line break would be read back as two settings, since ApplySettings splits
        // at line breaks.
        if (value.find('\n') != std::string::npos) continue;
        text += key + "=" + value + "\n";
    }
    return text;
}

void NoteUserCommand(int id) {
    if (!IsRecording() || !IsUserCallCommand(id)) return;
    // Written ahead of the command, so that the replay has applied the settings by the time it
    // gives the command.
    if (id == 1017 || id == 1043) Add(callrec::Kind::Note, callrec::kNoteSettings, SettingsText(), true);
    Add(callrec::Kind::UserCommand, id, {}, false);
}

} // namespace zlvo::replay
