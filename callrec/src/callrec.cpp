// Call recordings: encoding, the checked decoding, masking, the videotex export and stream comparison.
#include "callrec.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace callrec {
namespace {

// Event layout before the payload: kind, flags, phase, time (8), value (8), length (4).
constexpr std::size_t kEventFixed_bytes = 1 + 1 + 1 + 8 + 8 + 4;
// The check sum follows the payload, so an event with 5 payload bytes takes 23 + 5 + 4 = 32 bytes.
constexpr std::size_t kCheck_bytes = 4;
// The flags share one byte, so each must keep a bit of its own; EncodeEvent combines them and
// Decode tests them separately.
constexpr std::uint8_t kFlagMasked = 0x01;
constexpr std::uint8_t kFlagHostCaused = 0x02;

// Table-driven CRC-32 in its reflected form, taking the low bit first. The table is built once, on
// the first call. Changing the polynomial, the start value or the final inversion would make
// existing recordings fail their check.
std::uint32_t Crc32(const char* data, std::size_t n) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    // The cast to uint8_t matters where char is signed: without it a byte of 0x80 or more would
    // extend its sign; the mask keeps the index within 0..255.
    for (std::size_t i = 0; i < n; ++i) c = table[(c ^ static_cast<std::uint8_t>(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Writes the low `bytes` bytes, lowest first, and silently drops the rest: 0x1234 in 2 bytes
// becomes 34 12. `bytes` must not exceed 8, the width of `v`.
void Put(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The inverse of Put. It does not check bounds, so Decode must confirm that `at + bytes` lies
// inside `in` before each call.
std::uint64_t Get(const std::string& in, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    // Going through uint8_t first keeps a char such as 0xFF from spreading its sign over the
    // higher bytes.
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(in[at + i])) << (8 * i);
    return v;
}

// A new Kind must be added here as well, or Decode refuses recordings that contain it.
bool KnownKind(std::uint8_t k) {
    switch (static_cast<Kind>(k)) {
    case Kind::Received:
    case Kind::Sent:
    case Kind::Phase:
    case Kind::Command:
    case Kind::UserCommand:
    case Kind::UserRequest:
    case Kind::Note: return true;
    }
    return false;
}

} // namespace

// The fields land at fixed offsets that Decode reads by number: version at 8, side at 10, start
// time at 11, program length at 19 and program text at 23.
std::string EncodeHeader(const Header& header) {
    std::string out(kMagic, sizeof kMagic);
    Put(out, header.version, 2);
    out.push_back(static_cast<char>(header.side));
    Put(out, header.started_unix_ms, 8);
    Put(out, header.program.size(), 4);
    out += header.program;
    // The sum is computed before Put appends to `out`, so it covers everything ahead of it, the
    // magic included.
    Put(out, Crc32(out.data(), out.size()), 4);
    return out;
}

// Offsets within the event are flags 1, phase 2, time 3, value 11, length 19 and payload 23;
// Decode depends on the same numbers. The check sum covers this event alone, so events can be
// appended without touching earlier bytes.
std::string EncodeEvent(const Event& event) {
    std::string out;
    out.reserve(kEventFixed_bytes + event.bytes.size() + kCheck_bytes);
    out.push_back(static_cast<char>(event.kind));
    out.push_back(static_cast<char>((event.masked ? kFlagMasked : 0) | (event.hostCaused ? kFlagHostCaused : 0)));
    out.push_back(static_cast<char>(event.phase));
    Put(out, event.time_us, 8);
    Put(out, static_cast<std::uint64_t>(event.value), 8);
    Put(out, event.bytes.size(), 4);
    out += event.bytes;
    Put(out, Crc32(out.data(), out.size()), 4);
    return out;
}

// Gives the same bytes that a Writer puts in its file for the same header and events.
std::string Encode(const Recording& recording) {
    std::string out = EncodeHeader(recording.header);
    for (const Event& e : recording.events) out += EncodeEvent(e);
    return out;
}

std::optional<Recording> Decode(const std::string& in, std::string& error) {
    Recording r;
    constexpr std::size_t kHeadFixed = sizeof kMagic + 2 + 1 + 8 + 4;
    // The size test comes first so that memcmp never reads past a short input.
    if (in.size() < sizeof kMagic || std::memcmp(in.data(), kMagic, sizeof kMagic) != 0) {
        error = "This is not a call recording: it does not start as one.";
        return std::nullopt;
    }
    if (in.size() < kHeadFixed) {
        error = "The recording is cut short in its header.";
        return std::nullopt;
    }
    r.header.version = static_cast<std::uint16_t>(Get(in, 8, 2));
    // Tested before the check sum, so a different version is reported as such even if the rest of
    // its header is laid out differently.
    if (r.header.version != kVersion) {
        error = "The recording is of format version " + std::to_string(r.header.version) +
                "; this program reads version " + std::to_string(kVersion) + ".";
        return std::nullopt;
    }
    r.header.side = static_cast<Side>(static_cast<std::uint8_t>(in[10]));
    r.header.started_unix_ms = Get(in, 11, 8);
    const std::uint64_t programLength = Get(in, 19, 4);
    // The 16 MiB limit is tested first, so the sum to its right stays small and cannot overflow.
    if (programLength > kMaxPayload_bytes || in.size() < kHeadFixed + programLength + kCheck_bytes) {
        error = "The recording is cut short in its header.";
        return std::nullopt;
    }
    r.header.program = in.substr(kHeadFixed, programLength);
    std::size_t at = kHeadFixed + programLength;
    if (Get(in, at, 4) != Crc32(in.data(), at)) {
        error = "The recording's header is damaged: its check sum does not match.";
        return std::nullopt;
    }
    at += kCheck_bytes;
    std::uint64_t previousTime = 0;
    // A file that ends right after its header is a valid recording with no events. Each pass
    // advances by at least 27 bytes, so the loop ends.
    for (std::size_t number = 1; at < in.size(); ++number) {
        const std::string where = "event " + std::to_string(number) + " (byte " + std::to_string(at) + ")";
        // Guards the fixed-offset reads below, the length at `at + 19` among them.
        if (in.size() - at < kEventFixed_bytes) {
            error = "The recording is cut short in " + where + ".";
            return std::nullopt;
        }
        const auto kind = static_cast<std::uint8_t>(in[at]);
        const std::uint64_t length = Get(in, at + 19, 4);
        if (!KnownKind(kind) || length > kMaxPayload_bytes) {
            error = "The recording is damaged at " + where + ": it is not a known kind of event.";
            return std::nullopt;
        }
        // Subtracting what is known to be present avoids adding a length from the file to the
        // position. The check sum's 4 bytes must be there too, and the message counts them with
        // the payload.
        if (in.size() - at - kEventFixed_bytes < length + kCheck_bytes) {
            error = "The recording is cut short in " + where + ": " +
                    std::to_string(in.size() - at - kEventFixed_bytes) + " of its " +
                    std::to_string(length + kCheck_bytes) + " bytes are there.";
            return std::nullopt;
        }
        const std::size_t end = at + kEventFixed_bytes + length;
        // Checked before any field is stored, so a damaged event never enters the result.
        if (Get(in, end, 4) != Crc32(in.data() + at, end - at)) {
            error = "The recording is damaged at " + where + ": its check sum does not match.";
            return std::nullopt;
        }
        Event e;
        e.kind = static_cast<Kind>(kind);
        e.masked = (static_cast<std::uint8_t>(in[at + 1]) & kFlagMasked) != 0;
        e.hostCaused = (static_cast<std::uint8_t>(in[at + 1]) & kFlagHostCaused) != 0;
        e.phase = static_cast<std::uint8_t>(in[at + 2]);
        e.time_us = Get(in, at + 3, 8);
        e.value = static_cast<std::int64_t>(Get(in, at + 11, 8));
        e.bytes = in.substr(at + kEventFixed_bytes, length);
        // Equal times are accepted; only a step backwards is refused, which upholds the time order
        // promised for `events`.
        if (e.time_us < previousTime) {
            error = "The recording is damaged at " + where + ": its time is before the event ahead of it.";
            return std::nullopt;
        }
        previousTime = e.time_us;
        r.events.push_back(std::move(e));
        at = end + kCheck_bytes;
    }
    return r;
}

// Loads the whole file into memory before decoding it, and puts the path in front of Decode's
// message so that the user can tell which file failed.
std::optional<Recording> ReadFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "The recording " + path + " cannot be opened: " + std::strerror(errno) + ".";
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto r = Decode(bytes, error);
    if (!r) error = path + ": " + error;
    return r;
}

bool MaskSecrets(std::string& bytes, const std::vector<std::string>& secrets) {
    bool any = false;
    for (const std::string& s : secrets) {
        // find matches an empty string at every position, so without this skip the inner loop
        // would not move forward.
        if (s.empty()) continue;
        // Resuming after the replaced text guarantees progress even for a secret made of '*'
        // itself. The length never changes, so positions and the recorded byte count stay valid.
        for (std::size_t at = bytes.find(s); at != std::string::npos; at = bytes.find(s, at + s.size())) {
            bytes.replace(at, s.size(), std::string(s.size(), '*'));
            any = true;
        }
    }
    return any;
}

std::string VideotexStream(const Recording& recording) {
    // The same page bytes are received by a client but sent by a host, so the side that recorded
    // decides which kind to collect.
    const Kind wanted = recording.header.side == Side::Host ? Kind::Sent : Kind::Received;
    std::string out;
    for (const Event& e : recording.events)
        if (e.kind == wanted && e.phase >= 3 && e.phase != 5) out += e.bytes;
    return out;
}

// Compares the common length first. With "AB" expected, "A" gives npos, "AC" gives 1 and "ABC"
// gives 2, the place where the surplus begins.
std::size_t FirstDifference(const std::string& expected, const std::string& actual, bool wildcards) {
    const std::size_t n = std::min(expected.size(), actual.size());
    for (std::size_t i = 0; i < n; ++i)
        if (expected[i] != actual[i] && !(wildcards && expected[i] == '*')) return i;
    if (actual.size() > expected.size()) return expected.size();
    return std::string::npos;
}

std::string Printable(const std::string& bytes, std::size_t max_chars) {
    std::string out;
    static const char* hex = "0123456789ABCDEF";
    for (char ch : bytes) {
        // The limit counts characters written, not bytes read, and is tested before each byte, so
        // an escape is never split. With a limit of 5, three bytes of 01 print two whole escapes
        // and then the dots.
        if (out.size() >= max_chars) {
            out += "...";
            break;
        }
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else if (c >= 0x20 && c < 0x7F) out.push_back(static_cast<char>(c));
        else {
            out += "\\x";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

Writer::~Writer() { Close(); }

// Reuses the object: a file still open is closed first, and an existing file at `path` is emptied.
// Mode 0600 gives a newly created file to its owner alone, and O_CLOEXEC keeps the descriptor out
// of programs started by exec.
bool Writer::Open(const std::string& path, const Header& header, std::string& error) {
    Close();
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        error = "The recording " + path + " cannot be created: " + std::strerror(errno) + ".";
        return false;
    }
    const std::string head = EncodeHeader(header);
    if (::write(m_fd, head.data(), head.size()) != static_cast<ssize_t>(head.size())) {
        error = "The recording " + path + " cannot be written: " + std::strerror(errno) + ".";
        // Closing resets m_fd, so IsOpen reports false and later Add calls do nothing.
        Close();
        return false;
    }
    m_events = 0;
    return true;
}

// Does nothing while no file is open, so callers need not test IsOpen first.
void Writer::Add(const Event& event) {
    if (m_fd < 0) return;
    const std::string bytes = EncodeEvent(event);
    std::size_t done = 0;
    // write may take only part of the data, so the loop continues from `done`; a call interrupted
    // by a signal is repeated. Nothing is held back in a buffer of this class.
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
    // Reached only when the whole event has been written, so Events() counts complete ones.
    ++m_events;
}

// May be called repeatedly, as Open and the destructor do: -1 marks the descriptor as gone, so it
// is not closed twice. The event count is kept and can still be read afterwards.
void Writer::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

} // namespace callrec
