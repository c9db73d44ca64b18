// Communications ports: serial devices, TCP endpoints and the built-in demo service behind one API.
//
// A port is opened by name. "COM1".."COM9" are looked up in the port map (user profile section
// "Zelvo Online Ports", key = the COM name, value = a target); any other name is taken as a target
// itself. Targets:
//   - a device path ("/dev/ttyS0", "/dev/ttyUSB0", a pseudo-terminal): a serial line through termios;
//     carrier detect from the modem lines (where the device has none, as a pseudo-terminal, carrier
//     is "the far side is still open"), overruns from the driver's error counters where available;
//   - "tcp:HOST:PORT" (HOST may be "[v6address]"): a TCP connection; carrier follows the connection;
//   - "demo": the built-in demo service. The port makes a connected socket pair and hands the far
//     end to the starter registered with SetDemoServiceStarter.
// The default map sends COM2 to "demo"; the user's map entries replace the defaults key by key.
//
// Every open port is a file descriptor underneath. The receive notification is a descriptor of its
// own (NotifyFd) that an event loop watches for readability: it is readable while notification is
// enabled and input (or a recorded event of the event mask) is waiting, and never readable while
// notification is off. A stream that has ended (far side closed) stops making it readable once the
// loss of carrier has been fetched, so a dead port cannot make a loop spin.
//
// Single-threaded use: all functions are called from one thread. The demo starter may hand the far
// end to a thread of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "zlv/platform_export.h"

namespace zlv::comm {

// Open failures: Open returns one of these (all negative) instead of a port id.
constexpr int kOpenUnmapped = -1;    // the COM name maps to nothing, or the target is malformed
constexpr int kOpenNoDevice = -2;    // the device could not be opened or is not a serial line
constexpr int kOpenRefused = -3;     // the TCP connection was refused, timed out or the host is unknown
constexpr int kOpenNoDemo = -4;      // no demo service is registered, or it would not start
constexpr int kOpenTooMany = -5;     // every port slot is in use
constexpr int kOpenFailed = -6;      // any other system failure

// Error flags returned (and cleared) by GetError.
constexpr std::uint16_t kErrRxOverflow = 0x0001; // receive queue overflow
constexpr std::uint16_t kErrOverrun = 0x0002;    // receive overrun: the hardware lost characters
constexpr std::uint16_t kErrParity = 0x0004;     // parity error
constexpr std::uint16_t kErrFrame = 0x0008;      // framing error
constexpr std::uint16_t kErrBreak = 0x0010;      // break detected
constexpr std::uint16_t kErrTxFull = 0x0100;     // a write found the transmit queue full
constexpr std::uint16_t kErrIo = 0x0200;         // a read or write failed at the system level

// Events recorded under the event mask and fetched (and cleared) by GetEvents.
constexpr std::uint16_t kEvRxChar = 0x0001; // a character was received
constexpr std::uint16_t kEvRlsd = 0x0020;   // the carrier-detect line changed, rising or falling

// Queues for Flush.
enum class Queue { Transmit, Receive };

// The device control block: line settings read with GetState and written with SetState.
// On TCP and demo ports the values are kept and reported back but drive no line.
struct DeviceControl {
    std::uint32_t nBaudRate = 9600;  // bit/s
    std::uint8_t bByteSize = 8;      // data bits, 5..8
    std::uint8_t bParity = 0;        // 0 none, 1 odd, 2 even, 3 mark, 4 space
    std::uint8_t bStopBits = 0;      // 0 one, 1 one and a half (taken as two), 2 two
    bool fBinary = true;             // binary mode (no end-of-file character); always on here
    bool fParity = false;            // check parity of received characters
    bool fOutxCtsFlow = false;       // hold output while CTS is low
    bool fOutxDsrFlow = false;       // hold output while DSR is low (not available: kept only)
    std::uint8_t fDtrControl = 1;    // 0 DTR low, 1 DTR raised, 2 DTR handshake (taken as raised)
    std::uint8_t fRtsControl = 1;    // 0 RTS low, 1 RTS raised, 2 RTS handshake (hardware flow)
    bool fOutX = false;              // XON/XOFF flow control of output
    bool fInX = false;               // XON/XOFF flow control of input
    char chXonChar = 17;
    char chXoffChar = 19;
    std::uint16_t wXonLim = 100;
    std::uint16_t wXoffLim = 100;
    std::uint16_t wCtsTimeout = 0;
    std::uint16_t wDsrTimeout = 0;
};

// Queue fill levels, filled in by GetError.
struct Status {
    std::size_t cbInQue = 0;  // bytes waiting to be read
    std::size_t cbOutQue = 0; // bytes not yet sent
};

// --- Port map ---------------------------------------------------------------------------------

inline constexpr const char* kPortMapSection = "Zelvo Online Ports";
inline constexpr const char* kDemoTarget = "demo";

// What a port name opens: for "COMn" the user's map entry or the default ("demo" for COM2, nothing
// for the others); any other name is returned as it stands. Empty when the name maps to nothing.
ZLV_PLATFORM_API std::string ResolvePortName(const std::string& name);

// The map as the user sees it: one entry per name COM1..COM9, in order, with its target (empty
// when unmapped). For the settings dialog's port list.
struct PortMapEntry {
    std::string name;
    std::string target;
};
ZLV_PLATFORM_API std::vector<PortMapEntry> PortMap();

// Sets the target of a COM name in the user's map (an empty target removes the user's entry, so the
// default applies again). False when the name is not COM1..COM9 or the profile cannot be written.
ZLV_PLATFORM_API bool SetPortTarget(const std::string& name, const std::string& target);

// A readable description of a target for lists and messages: "Demo service", "TCP 127.0.0.1:6400",
// "Serial device /dev/ttyS0", or "Not mapped".
ZLV_PLATFORM_API std::string DescribeTarget(const std::string& target);

// --- Demo service -----------------------------------------------------------------------------

// Registers what runs the demo service. Opening "demo" makes a connected stream socket pair and calls
// `starter` with the far end; the starter takes ownership of that descriptor (closes it when done,
// also when it returns false) and returns true when the service runs. An empty function unregisters.
ZLV_PLATFORM_API void SetDemoServiceStarter(std::function<bool(int fd)> starter);
ZLV_PLATFORM_API bool HasDemoServiceStarter();
// Registers a demo service that runs on its own (shared by the user's clients): opening "demo"
// then calls `connector`, which returns a connected stream descriptor that the port takes over, or
// -1 with the reason in `why` (the port's open error). It takes the place of the starter.
ZLV_PLATFORM_API void SetDemoServiceConnector(std::function<int(std::string& why)> connector);

// --- Ports ------------------------------------------------------------------------------------

// Opens a port by name with the given queue sizes (the receive and transmit buffering asked of the
// system, where it can be set). Returns a port id (1 and up) or one of the kOpen* failures; the
// reason in words is then available from LastOpenError(). A port starts raw (binary, no echo, no
// line editing), with DTR and RTS raised, the event mask 0 and notification off.
ZLV_PLATFORM_API int Open(const std::string& name, std::size_t rxQueue_bytes, std::size_t txQueue_bytes);
// Why the last Open failed, e.g. "COM4 is not mapped to a port" or "Connection refused by
// 127.0.0.1:6400". Empty after a successful open.
ZLV_PLATFORM_API std::string LastOpenError();

// Closes the port; its id becomes invalid. False for an unknown id. Pending output is discarded.
ZLV_PLATFORM_API bool Close(int id);

// The current line settings. False for an unknown id.
ZLV_PLATFORM_API bool GetState(int id, DeviceControl& dcb);
// Applies line settings (speed, format, flow control) and raises or lowers DTR and RTS as the block
// says. False when the id is unknown or the device refuses a value (an unsupported speed or format):
// the previous settings then stay.
ZLV_PLATFORM_API bool SetState(int id, const DeviceControl& dcb);

// Reads and clears the error flags (kErr*), and fills `status` when given. 0 for an unknown id.
ZLV_PLATFORM_API std::uint16_t GetError(int id, Status* status = nullptr);

// Chooses which events are recorded (kEv* bits); recorded events of other kinds are dropped.
ZLV_PLATFORM_API bool SetEventMask(int id, std::uint16_t mask);
// Returns the recorded events among `mask` and clears them.
ZLV_PLATFORM_API std::uint16_t GetEvents(int id, std::uint16_t mask);

// Receive notification: threshold 1 (or more; every positive value acts as 1) makes NotifyFd
// readable as soon as a byte waits or a masked event is recorded; -1 (or 0) switches it off.
ZLV_PLATFORM_API bool EnableNotification(int id, int threshold);
// The descriptor to watch for readability (stays the same while the port is open); -1 for an
// unknown id. Never read from it: GetEvents and Read clear what made it readable.
ZLV_PLATFORM_API int NotifyFd(int id);

// Reads up to `max` waiting bytes without blocking. Returns the count (0 when nothing waits or the
// stream has ended), or -1 on a system error (kErrIo is then set).
ZLV_PLATFORM_API int Read(int id, void* buf, std::size_t max);
// Writes bytes, waiting up to `timeout_ms` for room in the transmit queue. Returns the number of
// bytes accepted (all of them unless the queue stayed full, kErrTxFull, or the line failed, kErrIo),
// or -1 for an unknown id.
ZLV_PLATFORM_API int Write(int id, const void* data, std::size_t length, std::uint32_t timeout_ms = 5000);
// Offers one byte without waiting. True when the port accepted it.
ZLV_PLATFORM_API bool WriteChar(int id, std::uint8_t byte);

// Discards the waiting bytes of one queue (on TCP and demo ports and pseudo-terminals the transmit
// queue has already left the process: nothing to discard).
ZLV_PLATFORM_API bool Flush(int id, Queue queue);
// Lowers DTR (serial devices; a no-op elsewhere). The next SetState raises it again.
ZLV_PLATFORM_API bool DropDtr(int id);

// True when the port has modem lines (a serial device whose driver reports carrier detect); false
// for pseudo-terminals, TCP and demo ports, where carrier means "the far side is still open".
ZLV_PLATFORM_API bool HasModemLines(int id);
// True while the carrier-detect line is up (as last seen).
ZLV_PLATFORM_API bool CarrierDetect(int id);
// The target the port was opened on ("demo", "tcp:...", a device path); empty for an unknown id.
ZLV_PLATFORM_API std::string PortTarget(int id);

// Raises error flags on an open port as the driver would on a line fault (tests and fault
// injection use it: overruns cannot be provoked on demand otherwise). False for an unknown id.
ZLV_PLATFORM_API bool SimulateError(int id, std::uint16_t flags);

} // namespace zlv::comm
