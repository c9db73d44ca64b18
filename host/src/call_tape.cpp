// The host's call recording: file naming, events, and masking of what a caller types at a password
// prompt.
#include "call_tape.h"

#include <atomic>
#include <ctime>
#include <unistd.h>

namespace zlvhost {
namespace {

// Writes one call to a file as a stream of timed events. Open creates the file and starts the
// clock; Received, Sent, Phase and Note build events, and Add stamps each with its time and phase
// before the writer gets it. Masking works on the event's own copy and comes before Add. This
// counter is shared by the tapes of the process and numbers their files.
std::atomic<unsigned> g_calls{0};

// Replaces the printable bytes of [from, to) by '*', keeping the function keys (ESC and the two
// bytes after it, 0x13 and the byte after it) as they are.
bool MaskTyped(std::string& b, std::size_t from, std::size_t to) {
    bool masked = false;
    // Both bounds are needed: `to` is npos when the caller found no carriage return, and a key
    // sequence can carry i past the end.
    for (std::size_t i = from; i < to && i < b.size(); ++i) {
        const auto c = static_cast<unsigned char>(b[i]);
        // The loop's own ++i makes this three bytes in all: "ab", ESC, "[A", "c" becomes "**",
        // ESC, "[A", "*".
        if (c == 0x1B) i += 2;
        else if (c == 0x13) i += 1;
        else if (c >= 0x20 && c < 0x7F) {
            b[i] = '*';
            masked = true;
        }
    }
    return masked;
}

} // namespace

std::unique_ptr<CallTape> CallTape::Open(const std::string& dir, const std::string& address, std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    // The process number and the counter keep names apart when calls arrive within the same
    // second.
    const std::string path = dir + "/call-" + stamp + "-" + std::to_string(::getpid()) + "-" +
                             std::to_string(++g_calls) + ".zrec";
    callrec::Header header;
    header.side = callrec::Side::Host;
    header.started_unix_ms = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    header.program = "zlvhost, call from " + address;
    std::unique_ptr<CallTape> tape(new CallTape);
    // Must be set before the first Note, because Add measures event times from here. The steady
    // clock keeps them in order when the system time is changed.
    tape->m_start = std::chrono::steady_clock::now();
    if (!tape->m_writer.Open(path, header, error)) return nullptr;
    tape->Note(callrec::kNoteLineOpened, "line opened");
    return tape;
}

void CallTape::Add(callrec::Event e) {
    e.time_us = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start).count());
    // A Phase event brings its own phase; other kinds take the current one.
    if (e.kind != callrec::Kind::Phase) e.phase = m_phase;
    m_writer.Add(e);
}

void CallTape::Received(std::string_view bytes, std::uint8_t phase, bool atPasswordBefore, bool atPasswordAfter,
                        const std::vector<std::string>& secrets) {
    if (bytes.empty()) return;
    // Goes first so that a phase change stands before the bytes that belong to it.
    Phase(phase);
    callrec::Event e;
    e.kind = callrec::Kind::Received;
    e.bytes = std::string(bytes);
    if (atPasswordBefore) e.masked = MaskTyped(e.bytes, 0, e.bytes.find('\r'));
    if (atPasswordAfter) {
        const std::size_t cr = e.bytes.rfind('\r');
        // MaskTyped stands left of || so that it runs even if the first part was already masked.
        // With both flags set, "abc\rde" becomes "***\r**".
        e.masked = MaskTyped(e.bytes, cr == std::string::npos ? 0 : cr + 1, e.bytes.size()) || e.masked;
    }
    e.masked = callrec::MaskSecrets(e.bytes, secrets) || e.masked;
    Add(std::move(e));
}

void CallTape::Sent(std::string_view bytes, std::uint8_t phase, const std::vector<std::string>& secrets) {
    // Unlike in Received, a phase change is recorded here even when there are no bytes.
    Phase(phase);
    if (bytes.empty()) return;
    callrec::Event e;
    e.kind = callrec::Kind::Sent;
    e.bytes = std::string(bytes);
    e.masked = callrec::MaskSecrets(e.bytes, secrets);
    Add(std::move(e));
}

void CallTape::Phase(std::uint8_t phase) {
    // m_phase starts at 0, so a call that begins in phase 0 gets no event for it.
    if (phase == m_phase) return;
    m_phase = phase;
    callrec::Event e;
    e.kind = callrec::Kind::Phase;
    e.phase = phase;
    e.value = phase;
    Add(std::move(e));
}

void CallTape::Note(std::int64_t value, std::string text) {
    callrec::Event e;
    e.kind = callrec::Kind::Note;
    e.value = value;
    e.bytes = std::move(text);
    Add(std::move(e));
}

} // namespace zlvhost
