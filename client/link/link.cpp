// The serial link: opening and configuring the port, gated and paced writes, the overrun rule,
// routing of received blocks by connection phase, hanging up.
#include "link.h"

#include <array>

#include "zlv/comm.h"
#include "zlv/profile.h"
#include "zlv/ticks.h"

namespace zlvo {
namespace {

// The frame's link block: the port and the line format, fixed at creation.
struct LINKINFO {
    std::int16_t idComDev = 0;
    std::uint8_t bByteSize = 8;
    std::uint8_t bParity = 0;   // none
    std::uint8_t bStopBits = 0; // one stop bit
};

constexpr std::uint16_t kOverrunFlag = zlv::comm::kErrOverrun;
constexpr std::uint16_t kCarrierChange = zlv::comm::kEvRlsd;
// A byte the port does not take is offered again every 10 ms, for at most 5 s.
constexpr std::uint32_t kRetry_ms = 10;
constexpr int kMaxRetries = 500;

LINKINFO g_link;
std::uint16_t nOverruns = 0;
std::int16_t nConnectPhase = 0;
std::uint16_t g_pendingErrors = 0; // error flags a write found, kept for the next read pass
std::string g_openError;
LinkFrameHooks g_hooks;
std::array<LinkReceiver, 6> g_receivers;
std::function<void(int)> g_fdListener;
LinkTap g_tap;
std::string g_portOverride;

void TapSent(const void* data, std::size_t length) {
    if (g_tap.sent && length > 0)
        g_tap.sent(static_cast<const std::uint8_t*>(data), length);
}

// Why the receive notification is off, if it is.
bool g_watchWanted = true;  // the client's choice (SetReceiveWatch)
bool g_offInPhase0 = false; // a notification came while nothing reads
bool g_offOverrun = false;  // the second overrun: off until the next open
bool g_offNested = false;   // a notification arrived while a pass was running
bool g_inPump = false;
bool g_inWait = false;      // a wait is running (the frame's hook may turn the event loop)

bool WatchOn() { return g_link.idComDev != 0 && g_watchWanted && !g_offInPhase0 && !g_offOverrun && !g_offNested; }

void ApplyWatch() {
    if (g_link.idComDev != 0)
        zlv::comm::EnableNotification(g_link.idComDev, WatchOn() ? 1 : -1);
}

void TellFd(int fd) {
    if (g_fdListener)
        g_fdListener(fd);
}

void Post(std::uint16_t command) {
    if (g_hooks.postCommand)
        g_hooks.postCommand(command);
}

void Busy(bool on) {
    if (g_hooks.busyCursor)
        g_hooks.busyCursor(on);
}

void Capture(bool on) {
    if (g_hooks.captureMouse)
        g_hooks.captureMouse(on);
}

// Waits at least `delay_ms` on the tick count; the 32-bit difference survives a wrap.
void WaitAtLeast(std::uint32_t delay_ms) {
    if (g_hooks.wait) {
        // The hook may turn the event loop: a receive notification meanwhile waits for the end.
        const bool outer = !g_inWait;
        g_inWait = true;
        g_hooks.wait(delay_ms);
        if (outer) {
            g_inWait = false;
            if (g_offNested && !g_inPump) {
                g_offNested = false;
                ApplyWatch();
            }
        }
        return;
    }
    std::uint32_t start = zlv::TickCount();
    while (zlv::TicksBetween(start, zlv::TickCount()) < delay_ms)
        zlv::WaitMs(1);
}

std::string OverrunText() {
    std::string phone = zlv::profile::GetUserString(kSettingsSection, kKeySupportPhone, kDefaultSupportPhone);
    return "Your communcations driver is to slow to keep up with your serial port hardware.  This problem is "
           "most common on PCI bus systems when using 9600 bps or higher data rate.  Please re-connect to "
           "service at 2400 bps or contact customer support at " +
           phone + " for further assistance.";
}

void ClosePort() {
    if (g_link.idComDev == 0)
        return;
    zlv::comm::Close(g_link.idComDev);
    g_link.idComDev = 0;
    TellFd(-1);
    if (g_tap.closed)
        g_tap.closed();
}

// Hands one block to the receiver of the phase current now.
void Route(const std::uint8_t* data, int length) {
    int phase = nConnectPhase;
    switch (phase) {
    case 1:
    case 3:
    case 4:
        if (g_receivers[static_cast<std::size_t>(phase)])
            g_receivers[static_cast<std::size_t>(phase)](data, length);
        break;
    case 5:
        if (g_receivers[5]) {
            int consumed = g_receivers[5](data, length);
            // The transfer ended inside this block: what follows is the host's page again.
            const int now = nConnectPhase;
            if (consumed > 0 && consumed < length && (now == 3 || now == 4) && g_receivers[static_cast<std::size_t>(now)])
                g_receivers[static_cast<std::size_t>(now)](data + consumed, length - consumed);
        }
        break;
    case 2:
        if (g_receivers[2]) {
            int consumed = g_receivers[2](data, length);
            // The script completed inside this block: what follows its last byte is the host's.
            if (consumed > 0 && consumed < length && g_receivers[3])
                g_receivers[3](data + consumed, length - consumed);
        }
        break;
    default:
        break; // no receiver: the block is dropped
    }
}

bool GatedWriteStart() {
    if (g_link.idComDev == 0)
        return false;
    g_pendingErrors |= zlv::comm::GetError(g_link.idComDev);
    return true;
}

} // namespace

void SetLinkFrameHooks(LinkFrameHooks hooks) { g_hooks = std::move(hooks); }

void SetLinkReceiver(int phase, LinkReceiver receiver) {
    if (phase >= 1 && phase <= 5)
        g_receivers[static_cast<std::size_t>(phase)] = std::move(receiver);
}

std::int16_t ConnectPhase() { return nConnectPhase; }

void SetConnectPhase(std::int16_t phase) {
    if (phase != nConnectPhase && g_tap.phase)
        g_tap.phase(phase);
    nConnectPhase = phase;
    if (phase != 0 && g_offInPhase0) {
        g_offInPhase0 = false;
        ApplyWatch();
    }
}

std::string LinkPortName() {
    int index = zlv::profile::GetUserInt(kSettingsSection, kKeyComPort, 1);
    return "COM" + std::to_string(index + 1);
}

std::uint32_t LinkBaudRate(const std::string& setting) {
    if (setting == "0")
        return 2400;
    if (setting == "2")
        return 19200;
    return 9600;
}

bool OpenLink() {
    ClosePort();
    Busy(true);
    std::string name = g_portOverride.empty() ? LinkPortName() : g_portOverride;
    int id = zlv::comm::Open(name, kLinkRxQueue_bytes, kLinkTxQueue_bytes);
    if (id < 0) {
        g_openError = zlv::comm::LastOpenError();
        Busy(false);
        return false;
    }
    g_link.idComDev = static_cast<std::int16_t>(id);
    bool ok = ConfigureLink();
    if (ok) {
        zlv::comm::SetEventMask(id, kLinkEventMask);
        g_offOverrun = false;
        g_offNested = false;
        g_offInPhase0 = false;
        g_openError.clear();
        ApplyWatch();
        TellFd(zlv::comm::NotifyFd(id));
        if (g_tap.opened)
            g_tap.opened();
    } else {
        g_openError = name + " refused the line settings";
        zlv::comm::Close(id);
        g_link.idComDev = 0;
    }
    Busy(false);
    nOverruns = 0;
    g_pendingErrors = 0;
    return ok;
}

bool ConfigureLink() {
    if (g_link.idComDev == 0)
        return false;
    zlv::comm::DeviceControl dcb;
    if (!zlv::comm::GetState(g_link.idComDev, dcb))
        return false;
    dcb.nBaudRate = LinkBaudRate(zlv::profile::GetUserString(kSettingsSection, kKeyBaudRate, "1"));
    dcb.bByteSize = g_link.bByteSize;
    dcb.bParity = g_link.bParity;
    dcb.bStopBits = g_link.bStopBits;
    dcb.fBinary = true;
    dcb.fParity = false;
    dcb.fOutxCtsFlow = false;
    dcb.fOutxDsrFlow = false;
    dcb.fDtrControl = 1; // raised, no handshake
    dcb.fRtsControl = 1;
    dcb.chXonChar = 17;
    dcb.chXoffChar = 19;
    dcb.wXonLim = 100;
    dcb.wXoffLim = 100;
    dcb.fOutX = false;
    dcb.fInX = false;
    dcb.wCtsTimeout = 0;
    dcb.wDsrTimeout = 0;
    return zlv::comm::SetState(g_link.idComDev, dcb);
}

bool CloseLink() {
    if (g_link.idComDev != 0) {
        zlv::comm::Flush(g_link.idComDev, zlv::comm::Queue::Transmit);
        zlv::comm::Flush(g_link.idComDev, zlv::comm::Queue::Receive);
    }
    ClosePort();
    return true;
}

bool WriteLink(const void* data, std::size_t length) {
    if (!GatedWriteStart())
        return false;
    if (length == 0)
        return true;
    int written = zlv::comm::Write(g_link.idComDev, data, length);
    if (written > 0)
        TapSent(data, static_cast<std::size_t>(written));
    if (written != static_cast<int>(length) && g_tap.lineLost)
        g_tap.lineLost();
    return written == static_cast<int>(length);
}

bool WritePaced(const void* data, std::size_t length) {
    if (!GatedWriteStart())
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The tap sees the run as one piece (a recorder masks a password only when it sees it whole).
    for (std::size_t i = 0; i < length; ++i) {
        int tries = 0;
        while (!zlv::comm::WriteChar(g_link.idComDev, bytes[i])) {
            if (++tries > kMaxRetries || g_link.idComDev == 0) {
                TapSent(bytes, i);
                return false;
            }
            WaitAtLeast(kRetry_ms);
        }
        WaitPace();
    }
    TapSent(bytes, length);
    return true;
}

std::int16_t ReadLink(std::uint8_t* buf, std::int16_t max) {
    if (g_link.idComDev == 0 || max <= 0)
        return 0;
    std::uint16_t errors = static_cast<std::uint16_t>(zlv::comm::GetError(g_link.idComDev) | g_pendingErrors);
    g_pendingErrors = 0;
    if (errors & kOverrunFlag) {
        ++nOverruns;
        if (nOverruns > 1) {
            g_offOverrun = true;
            ApplyWatch();
            if (g_hooks.showError)
                g_hooks.showError(kOverrunCaption, OverrunText());
            Post(kCmdLostConnection);
            return 0;
        }
    }
    if (errors != 0)
        return 0; // this pass stops; the bytes stay queued for the next notification
    int n = zlv::comm::Read(g_link.idComDev, buf, static_cast<std::size_t>(max));
    return static_cast<std::int16_t>(n);
}

bool PumpLink() {
    if (g_link.idComDev == 0)
        return true;
    bool outer = !g_inPump;
    g_inPump = true;
    std::int16_t id = g_link.idComDev;
    if (zlv::comm::GetEvents(id, kLinkEventMask) & kCarrierChange) {
        if (g_tap.lineLost)
            g_tap.lineLost();
        Post(kCmdLostConnection);
    }
    std::uint8_t block[kLinkBlock_bytes];
    for (;;) {
        std::int16_t n = ReadLink(block, kLinkBlock_bytes);
        if (n < 1)
            break;
        if (g_tap.received)
            g_tap.received(block, n);
        Route(block, n);
        if (g_link.idComDev != id)
            break; // a receiver closed or reopened the port
    }
    if (outer) {
        g_inPump = false;
        if (g_offNested) {
            g_offNested = false;
            ApplyWatch();
        }
    }
    return true;
}

void HangUpModem() {
    if (g_link.idComDev == 0)
        return;
    Capture(true);
    Busy(true);
    std::int16_t id = g_link.idComDev;
    // What the caller wrote last (the sign-off request) reaches the line before the flush.
    for (int tries = 0; tries < 200; ++tries) {
        zlv::comm::Status status;
        g_pendingErrors |= zlv::comm::GetError(id, &status);
        if (status.cbOutQue == 0)
            break;
        WaitAtLeast(kRetry_ms);
    }
    zlv::comm::SetEventMask(id, 0);
    zlv::comm::Flush(id, zlv::comm::Queue::Transmit);
    zlv::comm::Flush(id, zlv::comm::Queue::Receive);
    zlv::comm::DropDtr(id);
    WaitOneSecond();
    WaitOneSecond();
    WriteLink("+++", 3);
    WaitOneSecond();
    WaitOneSecond();
    WriteLink("ath\r", 4);
    WaitOneSecond();
    Busy(false);
    Capture(false);
}

void WaitOneSecond() { WaitAtLeast(zlv::kOneSecond_ms); }
void WaitPace() { WaitAtLeast(zlv::kPace_ms); }

void FlushLinkQueues() {
    if (g_link.idComDev == 0)
        return;
    zlv::comm::Flush(g_link.idComDev, zlv::comm::Queue::Transmit);
    zlv::comm::Flush(g_link.idComDev, zlv::comm::Queue::Receive);
}

int LinkCarrierLine() {
    if (g_link.idComDev == 0 || !zlv::comm::HasModemLines(g_link.idComDev))
        return -1;
    return zlv::comm::CarrierDetect(g_link.idComDev) ? 1 : 0;
}

bool LinkWaiting() { return g_inWait; }

std::int16_t LinkPortId() { return g_link.idComDev; }
std::uint16_t LinkOverruns() { return nOverruns; }
std::string LinkOpenError() { return g_openError; }

int LinkNotifyFd() { return g_link.idComDev != 0 ? zlv::comm::NotifyFd(g_link.idComDev) : -1; }

void OnLinkNotification() {
    if (g_link.idComDev == 0)
        return;
    if (g_inPump || g_inWait) {
        // A nested event loop (a modal box inside a receiver, a wait) must not start a pass; the
        // running pass or the code after the wait reads what waits, and the watch resumes then.
        g_offNested = true;
        ApplyWatch();
        return;
    }
    if (nConnectPhase == 0) {
        g_offInPhase0 = true;
        ApplyWatch();
        return;
    }
    PumpLink();
}

void SetReceiveWatch(bool on) {
    g_watchWanted = on;
    if (on)
        g_offInPhase0 = false;
    ApplyWatch();
}

bool ReceiveWatch() { return WatchOn(); }

void SetLinkFdListener(std::function<void(int fd)> listener) { g_fdListener = std::move(listener); }

void SetLinkTap(LinkTap tap) { g_tap = std::move(tap); }
void SetLinkPortOverride(const std::string& target) { g_portOverride = target; }

} // namespace zlvo
