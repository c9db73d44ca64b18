// Call recordings: the file format of a recorded call (both byte directions, phases, the user's
// actions), its writer, its checked reader, password masking and the first difference of two streams.
//
// The layout is described in callrec/FORMAT.md. No Qt: the client, the demo host and tools share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace callrec {

inline constexpr char kMagic[8] = {'Z', 'L', 'V', 'R', 'E', 'C', '\r', '\n'};
inline constexpr std::uint16_t kVersion = 1;
// No event's payload may be larger (a damaged length is refused before anything is allocated).
inline constexpr std::uint32_t kMaxPayload_bytes = 16u * 1024u * 1024u;

// Which end of the line wrote the recording.
enum class Side : std::uint8_t { Client = 0, Host = 1 };

// The kinds of event, as stored (one byte).
enum class Kind : std::uint8_t {
    Received = 'R', // bytes this side read from the line (payload: the bytes)
    Sent = 'S',     // bytes this side wrote to the line (payload: the bytes, secrets masked)
    Phase = 'P',    // the connection phase changed (value: the new phase)
    Command = 'C',  // a frame command the parser's callbacks produced (value: id, text: its text)
    UserCommand = 'U', // a call command the user gave (value: frame command id)
    UserRequest = 'Q', // a request the user's window sent (value: type << 16 | (uint16) value, text)
    Note = 'N',     // free text (call start and end, the host's connection details)
};

// Note values with a meaning for replay.
inline constexpr std::int64_t kNoteLineOpened = 1; // the port opened (the replay's line is ready)
inline constexpr std::int64_t kNoteLineLost = 2;   // the far end went away (a write failed, carrier fell)
inline constexpr std::int64_t kNoteSettings = 3;   // the client's settings at a dial, "key=value" lines
inline constexpr std::int64_t kNoteParserTick = 4; // the frame's one-second tick reached the parser
inline constexpr std::int64_t kNoteLineClosed = 5; // the client closed its port (the call is over)
inline constexpr std::int64_t kNoteScriptTick = 6; // the frame's one-second tick reached the login script

struct Event {
    Kind kind = Kind::Note;
    std::uint64_t time_us = 0; // since the recording started
    std::uint8_t phase = 0;    // the connection phase at the moment of the event
    bool masked = false;       // Sent / UserRequest: '*' bytes stand for a secret's bytes
    std::int64_t value = 0;    // Phase, Command, UserCommand, UserRequest
    std::string bytes;         // Received / Sent bytes, the text of Command / UserRequest / Note
    bool hostCaused = false;   // UserRequest: made by the client in answer to the host, not by the user
};

struct Header {
    std::uint16_t version = kVersion;
    Side side = Side::Client;
    std::uint64_t started_unix_ms = 0; // wall clock at the start, for the reader of the file only
    std::string program;               // "zlvo 0.1.0", "zlvhost 0.1.0 call 3 from ..."
};

struct Recording {
    Header header;
    std::vector<Event> events; // in time order; event numbers start at 1
};

// A Command event's value: the command id in the low 32 bits, the number it carries in the high.
inline std::int64_t CommandValue(int id, std::int64_t number) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(number) << 32) | static_cast<std::uint32_t>(id));
}
inline int CommandId(std::int64_t value) { return static_cast<int>(static_cast<std::uint32_t>(value)); }
inline std::int64_t CommandNumber(std::int64_t value) { return value >> 32; }

// The file's bytes.
std::string Encode(const Recording& recording);
// One event's bytes as appended to a file after the header.
std::string EncodeEvent(const Event& event);
std::string EncodeHeader(const Header& header);

// Reads a recording. On a fault returns nothing and sets `error` to a message naming the event
// (1-based) and byte offset where the file breaks: a wrong start, a newer version, an event cut
// short, a check sum that does not match, an unknown kind.
std::optional<Recording> Decode(const std::string& bytes, std::string& error);
std::optional<Recording> ReadFile(const std::string& path, std::string& error);

// Replaces every occurrence of each secret (empty ones ignored) in `bytes` by as many '*'.
// True when anything was replaced.
bool MaskSecrets(std::string& bytes, const std::vector<std::string>& secrets);

// The host's page stream alone: every Received byte of the session phases (3 and up, download
// blocks excepted), as a videotex viewer opens it. For a host-side recording, its Sent bytes.
std::string VideotexStream(const Recording& recording);

// Where `actual` first departs from `expected` (a '*' in `expected` matches any byte when
// `wildcards` holds). npos when `actual` agrees with the whole of `expected` so far (it may be shorter).
std::size_t FirstDifference(const std::string& expected, const std::string& actual, bool wildcards);

// Bytes as readable text for messages: printable ASCII as it is, others as \xNN, \r, \n.
std::string Printable(const std::string& bytes, std::size_t max_chars = 200);

// An appending writer: the header at open, then one event per Add, flushed so that a crash keeps
// every event written so far.
class Writer {
public:
    Writer() = default;
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    // False (with `error`) when the file cannot be created.
    bool Open(const std::string& path, const Header& header, std::string& error);
    bool IsOpen() const { return m_fd >= 0; }
    void Add(const Event& event);
    std::uint64_t Events() const { return m_events; }
    void Close();

private:
    int m_fd = -1;
    std::uint64_t m_events = 0;
};

} // namespace callrec
