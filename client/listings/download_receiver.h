// The file-download receiver as a pure state machine: each received byte, idle timeout, user cancel
// or write result changes the state and yields the actions the caller carries out (bytes to send,
// a block to write, progress to show, the end of the transfer). No I/O, no clock, no windows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zlvo::download {

// Protocol bytes.
enum : std::uint8_t { kSOH = 1, kSTX = 2, kEOT = 4, kACK = 6, kNAK = 21, kCAN = 24 };
inline constexpr int kBlockBytes = 1018;
inline constexpr int kBlockOverhead = 4; // start byte, number, complement, checksum
inline constexpr int kMaxIdleTimeouts = 10;
inline constexpr int kIdleTimeout_ms = 10000;

// How a transfer ended.
enum class EndReason {
    Finished,      // end of transmission after at least one accepted block
    HostCancelled, // CAN from the host after at least one accepted block
    SequenceError, // a block number neither expected nor the previous one
    WriteFailed,   // the output file refused a block
    TimedOut,      // ten idle timeouts in a row
    UserCancelled, // the user's Cancel
};
// "host cancelled", "block sequence error", ... for messages and logs.
const char* EndReasonText(EndReason reason);

struct Action {
    enum class Kind {
        Send,         // write `bytes` to the line in one write
        WriteBlock,   // append the state's block buffer (kBlockBytes) to the output file; answer with BlockWritten
        Progress,     // `received` of `total` blocks, `percent`, `minutes` left
        RestartTimer, // restart the idle timer
        DiscardRest,  // ignore the rest of the bytes handed over with this one
        End,          // the transfer is over for `reason`
    };
    Kind kind;
    std::string bytes = {};
    int received = 0, total = 0, percent = 0, minutes = 0;
    EndReason reason = EndReason::Finished;
    bool operator==(const Action&) const = default;
};
using Actions = std::vector<Action>;

struct ReceiverState {
    int nState = 1;              // 1 block start, 2 number, 3 complement, 4 data, 5 checksum, 6 awaiting the write, 0 over
    std::uint8_t bBlock = 0;     // number of the block being received
    std::uint8_t bExpected = 1;  // next block number wanted
    std::uint8_t bPrevious = 0;  // last accepted block number
    bool fAccepted = false;      // at least one block was accepted
    bool fRepeat = false;        // the block being received repeats the last accepted one
    std::array<std::uint8_t, kBlockBytes> block{};
    int nBlockLen = 0;
    std::uint16_t nReceived = 0;
    std::uint16_t nTotal = 1;
    int nIdleTimeouts = 0;
    int nSpeed = 9600; // for the estimate
};

// The estimate's speed value from the profile key "BaudRate": "0" 2400, "2" 14400, else 9600.
int SpeedValue(std::string_view baudRate);
// Minutes left: truncate(170 * (total - received) / speed + 0.5).
int EstimateMinutes(int total, int received, int speed);
// "%d mins" above 0, else "< 1 min".
std::string EstimateText(int minutes);
// Percentage of `received` of `total` (0 taken as 1), truncated.
int Percent(int received, int total);

// A new transfer of `total` blocks (0 taken as 1): sends one NAK and starts the timer.
ReceiverState Start(int total, int speed, Actions& out);
// One received byte.
void OnByte(ReceiverState& s, std::uint8_t byte, Actions& out);
// The idle timer expired.
void OnTimeout(ReceiverState& s, Actions& out);
// The user pressed Cancel: three single CANs.
void OnUserCancel(ReceiverState& s, Actions& out);
// Result of the WriteBlock action just asked for: counts the block and answers ACK, or aborts.
void OnBlockWritten(ReceiverState& s, bool ok, Actions& out);
inline bool IsOver(const ReceiverState& s) { return s.nState == 0; }

} // namespace zlvo::download
