// The virtual Hayes modem in front of every connection: a state machine over the bytes the client
// writes to its port and the time they arrive, answering AT commands and dialling the service.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zlvhost {

// One number the service answers on.
struct AccessNumber {
    std::string number;  // as written in the phone book, e.g. "(212) 555-0100"
    std::string network; // carrier network; empty when the number reaches the host directly
    bool needsLogin = false;
};

// Digits of a dial string or phone number (0-9 only).
std::string DialDigits(std::string_view text);
// True when the dialled digits reach `number`: they end with its digits, or with its seven-digit
// local part (a local call dialled without the area code).
bool DialReaches(std::string_view dialledDigits, std::string_view number);

struct ModemConfig {
    std::vector<AccessNumber> numbers;
    std::vector<std::string> busyNumbers; // numbers that always answer BUSY
    unsigned connectSpeed_bps = 9600;     // reported in the CONNECT line
    bool answerAny = false;               // every number not busy connects directly
};

// What one step of the modem produced.
struct ModemOutput {
    enum class Event { Connected, HungUp, Escaped, Resumed };
    std::string toClient;   // result lines, echo, register values
    std::string toService;  // online data for the session
    std::vector<Event> events;
    int numberIndex = -1;   // with Connected: the access number dialled
};

class Modem final {
public:
    enum class Mode { Command, Online, OnlineCommand };

    explicit Modem(ModemConfig config);

    // Bytes from the client at time now_ms (any monotonic millisecond clock).
    ModemOutput Feed(std::string_view bytes, std::uint32_t now_ms);
    // Time passing without input: completes a pending "+++" escape once its guard time has passed.
    ModemOutput Tick(std::uint32_t now_ms);
    // The service ended the call: "NO CARRIER" and back to command mode.
    ModemOutput RemoteHangUp();
    // The client lowered DTR: what follows depends on &D (0 ignored, 1 command mode, 2 hang up,
    // 3 hang up and reset).
    ModemOutput DropDtr();
    // When set, dialling an access number answers BUSY (the service holds no more calls).
    void SetServiceFull(bool full) { m_serviceFull = full; }

    Mode CurrentMode() const { return m_mode; }
    bool InCall() const { return m_mode != Mode::Command; }
    // Milliseconds until Tick has something to do, or -1.
    int NextDeadline_ms(std::uint32_t now_ms) const;
    std::uint8_t Register(int n) const { return m_s[static_cast<std::size_t>(n & 0xFF)]; }
    bool Echo() const { return m_echo; }
    bool Verbose() const { return m_verbose; }

private:
    enum class Result { Ok, Connect, Ring, NoCarrier, Error, NoDialtone, Busy, NoAnswer };
    void Reset();
    void CommandByte(char c, ModemOutput& out, std::uint32_t now_ms);
    void RunLine(const std::string& line, ModemOutput& out, std::uint32_t now_ms);
    // Runs the commands after "AT"; false on an unknown or malformed command.
    bool Execute(std::string_view cmds, ModemOutput& out, std::uint32_t now_ms, bool& answered);
    void Dial(std::string_view dialString, ModemOutput& out, std::uint32_t now_ms);
    void Report(Result r, ModemOutput& out);
    void Line(std::string_view text, ModemOutput& out) const;
    void FlushPluses(ModemOutput& out);
    std::uint32_t Guard_ms() const { return static_cast<std::uint32_t>(m_s[12]) * 20; }

    ModemConfig m_config;
    Mode m_mode = Mode::Command;
    bool m_serviceFull = false;
    // Settings.
    bool m_echo = true;
    bool m_verbose = true;
    bool m_quiet = false;
    int m_x = 4;
    int m_dcd = 1; // &C
    int m_dtr = 2; // &D
    std::array<std::uint8_t, 256> m_s{};
    // Command line.
    std::string m_line;
    std::string m_lastLine;
    char m_prev = 0;
    // Escape detection while online.
    std::uint32_t m_lastData_ms = 0;
    std::uint32_t m_lastPlus_ms = 0;
    int m_plusCount = 0;
};

} // namespace zlvhost
