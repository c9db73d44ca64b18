// The host's side of a call recording (zlvhost --record DIR): one file per caller in the call
// recording format, what the caller sent and what the host answered, with the call's phases.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callrec.h"

namespace zlvhost {

class CallTape final {
public:
    // Creates DIR/call-YYYYMMDD-HHMMSS-PID-N.zrec (0600). Null, with `error`, when it cannot.
    static std::unique_ptr<CallTape> Open(const std::string& dir, const std::string& address, std::string& error);

    // Bytes the caller sent, written once the host has taken them. `atPasswordBefore`: a password
    // prompt waited for them (its answer, up to the first carriage return, is masked byte by byte);
    // `atPasswordAfter`: one waits now (what follows the last carriage return is masked). Every
    // secret in `secrets` is masked wherever it stands.
    void Received(std::string_view bytes, std::uint8_t phase, bool atPasswordBefore, bool atPasswordAfter,
                  const std::vector<std::string>& secrets);
    void Sent(std::string_view bytes, std::uint8_t phase, const std::vector<std::string>& secrets);
    // Writes a phase event when `phase` differs from the last one.
    void Phase(std::uint8_t phase);
    void Note(std::int64_t value, std::string text);

private:
    CallTape() = default;
    void Add(callrec::Event e);
    callrec::Writer m_writer;
    std::chrono::steady_clock::time_point m_start;
    std::uint8_t m_phase = 0;
};

} // namespace zlvhost
