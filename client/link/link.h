// The serial link: the client's one communications port, its reads routed by connection phase.
//
// Process-wide state (one port per running client). The frame window drives it: OpenLink at the
// start of every call, PumpLink on every receive notification, HangUpModem and CloseLink at the
// end. Everything the link needs of the frame (posting a command, a message box, the hourglass,
// mouse capture) comes through LinkFrameHooks, so the routing and the error rules run without a GUI.
// Receivers per phase are registered by the connection state machine.
//
// The receive notification: LinkNotifyFd() is readable while bytes wait and the link wants them;
// the Qt side (link_notifier.h) watches it and calls OnLinkNotification(). In phase 0 nothing reads:
// the first notification then switches the watch off (the bytes stay queued) and the next change to
// a phase other than 0 switches it on again. SetReceiveWatch lets the client decide explicitly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace zlvo {

// Queue sizes asked of the port, the read block and the event mask (receive + carrier change).
constexpr std::size_t kLinkRxQueue_bytes = 10240;
constexpr std::size_t kLinkTxQueue_bytes = 4096;
constexpr int kLinkBlock_bytes = 128;
constexpr std::uint16_t kLinkEventMask = 0x0021;

// Frame commands the link posts.
constexpr std::uint16_t kCmdLostConnection = 3020;

// Settings the link reads from the "Zelvo Online" section of the user profile.
inline constexpr const char* kSettingsSection = "Zelvo Online";
inline constexpr const char* kKeyComPort = "ComPort";         // 0-based port index, default "1"
inline constexpr const char* kKeyBaudRate = "BaudRate";       // "0" 2400, "1" 9600, "2" 19200
inline constexpr const char* kKeySupportPhone = "SupportPhone"; // customer support, overrun message
inline constexpr const char* kDefaultSupportPhone = "1-800-555-0142";

// The overrun message box.
inline constexpr const char* kOverrunCaption = "Communications Error!";

// What the link asks of the frame window. Unset members do nothing (waits default to a wait on
// the tick count).
struct LinkFrameHooks {
    // Posts a command to the frame (queued, handled after the current call returns).
    std::function<void(std::uint16_t command)> postCommand;
    // A modal message box owned by the frame, error icon.
    std::function<void(const std::string& caption, const std::string& text)> showError;
    // true: hourglass cursor (remembering the previous one); false: restore the previous/arrow cursor.
    std::function<void(bool busy)> busyCursor;
    // true: capture the mouse to the frame; false: release it.
    std::function<void(bool capture)> captureMouse;
    // Replaces the blocking waits of WaitOneSecond / WaitPace (tests count them).
    std::function<void(std::uint32_t delay_ms)> wait;
};
void SetLinkFrameHooks(LinkFrameHooks hooks);

// A receiver gets each block read in its phase. The phase 2 receiver (the login-script library)
// returns the number of bytes it consumed when the block completed the script (0 otherwise); the
// rest of that block then goes to the phase 3 receiver (the page-stream parser). The phase 5
// receiver (the download) returns the count consumed when the transfer ended inside the block; the
// rest goes to the receiver of the page phase it left the link in. Other receivers' results are
// ignored. Phases without a receiver drop their blocks.
using LinkReceiver = std::function<int(const std::uint8_t* data, int length)>;
// phase 1..5; other values are ignored. An empty function removes the receiver.
void SetLinkReceiver(int phase, LinkReceiver receiver);

// The connection phase (nConnectPhase): 0 offline, 1 dialling, 2 login script, 3 session starting,
// 4 session up, 5 file download. Read for every block; a receiver may change it mid-pass.
std::int16_t ConnectPhase();
void SetConnectPhase(std::int16_t phase);

// Closes any open port, reads ComPort and BaudRate, opens "COM<ComPort+1>" with the queue sizes,
// configures it, sets the event mask and receive notification. False when the port cannot be opened
// or configured (the caller shows "Can't Open Com Port. \nPlease Check Setup."); LinkOpenError()
// then says why in words (for a log). Resets the overrun count.
bool OpenLink();
// Applies the line settings to the open port: speed from BaudRate, 8N1, binary, no handshake,
// DTR and RTS raised, no XON/XOFF. True when the port accepted them.
bool ConfigureLink();
// Flushes transmit then receive queue, closes the port. Always true.
bool CloseLink();
// Clears any pending port error (kept for ReadLink's overrun rule) and writes all bytes in one
// write; a pending error no longer drops the bytes. True when every byte was accepted; false when no
// port is open or the port did not take them all (full for 5 s, or the line failed).
bool WriteLink(const void* data, std::size_t length);
// As WriteLink, but one byte at a time with WaitPace after each (five characters per second).
// A byte the port does not accept within 5 s ends the write: false, the rest is not sent.
bool WritePaced(const void* data, std::size_t length);
// One read pass of at most `max` bytes: 0 when an error was pending (the bytes stay queued; a second
// overrun since the open switches notification off, shows the overrun message and posts 3020),
// else what the port returned.
std::int16_t ReadLink(std::uint8_t* buf, std::int16_t max);
// Handles one receive notification: posts 3020 on a carrier change, then reads 128-byte blocks until
// the queue is empty and routes each by the phase current at that moment. True.
bool PumpLink();
// Waits (at most 2 s) for what was written to leave the port, then: event mask off, both queues
// flushed, DTR dropped, "+++" and "ath\r" with the one-second pauses;
// hourglass and mouse capture around it. The port stays open.
void HangUpModem();
// Waits of 1000 ms and 200 ms: through the frame's wait hook when set (which may turn the event
// loop; receive notifications are held until the wait ends), else blocking on the tick count.
void WaitOneSecond();
void WaitPace();
// True while such a wait runs (the frame's timer skips its tick then).
bool LinkWaiting();

// Discards both port queues (download start).
void FlushLinkQueues();

// The carrier on the open port: -1 when the port has no modem lines (or none is open), else 1 while
// carrier detect is up and 0 while it is down.
int LinkCarrierLine();

// The open port's id (idComDev), 0 when closed.
std::int16_t LinkPortId();
// Overruns seen since the last open (nOverruns).
std::uint16_t LinkOverruns();
// Why the last OpenLink failed, in words; empty after a successful one.
std::string LinkOpenError();
// The port name OpenLink would open now ("COM2" by default).
std::string LinkPortName();
// The line speed for a BaudRate value: "0" 2400, "2" 19200, anything else 9600.
std::uint32_t LinkBaudRate(const std::string& baudRateSetting);

// Receive notification plumbing. LinkNotifyFd: the descriptor to watch (-1 when closed).
int LinkNotifyFd();
// Called by the event loop when LinkNotifyFd is readable: PumpLink in phases 1..5; in phase 0 the
// watch is switched off instead.
void OnLinkNotification();
// Switches the receive notification on or off; off leaves bytes queued in the port.
void SetReceiveWatch(bool on);
bool ReceiveWatch();
// Told the notify descriptor whenever a port opens (fd) or closes (-1), for the event-loop watcher.
void SetLinkFdListener(std::function<void(int fd)> listener);

// What a call recorder or a replay sees of the line: every block read (before routing), every run
// of bytes the port accepted, and every change of phase. Unset members are not called.
struct LinkTap {
    std::function<void(const std::uint8_t* data, int length)> received;
    std::function<void(const std::uint8_t* data, std::size_t length)> sent;
    std::function<void(std::int16_t phase)> phase;
    // The port opened; the line failed (a write not taken whole, or the carrier fell); the port
    // closed (the end of a call).
    std::function<void()> opened;
    std::function<void()> lineLost;
    std::function<void()> closed;
};
void SetLinkTap(LinkTap tap);
// Opens `target` (a port target such as "demo") instead of the ComPort setting's port; empty: the
// setting again. A replay puts its stand-in port there.
void SetLinkPortOverride(const std::string& target);

} // namespace zlvo
