// Communications ports on termios serial devices: line settings, modem lines and the carrier monitor.
#include "comm_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <utility>

namespace zlv::comm::detail {
namespace {

// Opens a terminal device in raw mode, translates a DeviceControl into termios flags and follows
// carrier detect and error counters. OpenSerial finds out whether the device has modem lines and
// counters before applying the settings, because ApplyTermios and Install act on those answers.
// MonitorCarrier runs on its own thread and only publishes the state and a flag, then wakes the
// port; recording the event is left to the thread that fetches events.
constexpr int kCarrierPoll_ms = 50;

bool SpeedFor(std::uint32_t baud, speed_t& speed) {
    static constexpr std::pair<std::uint32_t, speed_t> kSpeeds[] = {
        {110, B110},     {300, B300},     {600, B600},       {1200, B1200},     {2400, B2400},
        {4800, B4800},   {9600, B9600},   {19200, B19200},   {38400, B38400},   {57600, B57600},
        {115200, B115200}, {230400, B230400}};
    // Only an exact match counts, so a rate such as 14400 is refused and not rounded.
    for (const auto& [bits, value] : kSpeeds)
        if (bits == baud) {
            speed = value;
            return true;
        }
    return false;
}

} // namespace

void MonitorCarrier(Port* p) {
    while (!p->stopMonitor.load()) {
        int lines = 0;
        if (::ioctl(p->fd, TIOCMGET, &lines) == 0) {
            bool up = (lines & TIOCM_CAR) != 0;
            if (up != p->dcd.load()) {
                p->dcd.store(up);
                // The flag is raised after the new state is stored and before the wake, so whoever
                // sees the flag also reads the new state.
                p->dcdChanged.store(true);
                Wake(*p); // GetEvents records the change if the mask asks for it
            }
        }
        ::poll(nullptr, 0, kCarrierPoll_ms);
    }
}

bool ValidState(const DeviceControl& d) {
    speed_t speed = B9600;
    // These limits protect ApplyTermios, which uses the byte size as a table index without
    // checking it.
    return SpeedFor(d.nBaudRate, speed) && d.bByteSize >= 5 && d.bByteSize <= 8 && d.bParity <= 4 &&
           d.bStopBits <= 2 && d.fDtrControl <= 2 && d.fRtsControl <= 2;
}

bool ApplyTermios(Port& p, const DeviceControl& d) {
    termios t{};
    if (::tcgetattr(p.fd, &t) != 0)
        return false;
    ::cfmakeraw(&t);
    speed_t speed = B9600;
    SpeedFor(d.nBaudRate, speed);
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    // The old bits are cleared first, since the new ones are only ORed in and would otherwise mix
    // with them.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    // Sizes 5 to 8 map to indexes 0 to 3, so 8 picks CS8. CLOCAL makes the driver ignore the
    // carrier, which leaves its loss to the monitor.
    t.c_cflag |= kSizes[d.bByteSize - 5] | CLOCAL | CREAD;
    // 1 is odd and 2 is even. CMSPAR makes the parity bit constant: with PARODD it is mark (3),
    // without it space (4).
    switch (d.bParity) {
    case 1: t.c_cflag |= PARENB | PARODD; break;
    case 2: t.c_cflag |= PARENB; break;
    case 3: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 4: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (d.bStopBits != 0)
        t.c_cflag |= CSTOPB;
    if (d.fOutxCtsFlow || d.fRtsControl == 2)
        t.c_cflag |= CRTSCTS;
    t.c_iflag &= ~static_cast<tcflag_t>(INPCK | IXON | IXOFF | IXANY);
    if (d.fParity)
        t.c_iflag |= INPCK;
    if (d.fOutX)
        t.c_iflag |= IXON;
    if (d.fInX)
        t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = static_cast<cc_t>(d.chXonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(d.chXoffChar);
    // With both at 0 a read returns at once with whatever is there, possibly nothing, and Read
    // relies on that.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(p.fd, TCSANOW, &t) != 0)
        return false;
    if (p.modemLines) {
        int dtr = TIOCM_DTR, rts = TIOCM_RTS;
        ::ioctl(p.fd, d.fDtrControl == 0 ? TIOCMBIC : TIOCMBIS, &dtr);
        // With 2 the driver drives RTS through CRTSCTS, so the line is not set by hand.
        if (d.fRtsControl != 2)
            ::ioctl(p.fd, d.fRtsControl == 0 ? TIOCMBIC : TIOCMBIS, &rts);
    }
    return true;
}

int OpenSerial(const std::string& path, std::size_t txQueue_bytes) {
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail(kOpenNoDevice, "Cannot open " + path + ": " + SystemError(errno));
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        ::close(fd);
        return Fail(kOpenNoDevice, path + " is not a serial device");
    }
    ::ioctl(fd, TIOCEXCL);
    auto p = std::make_unique<Port>();
    p->kind = Kind::Serial;
    p->fd = fd;
    p->target = path;
    int lines = 0;
    // A pseudo-terminal fails this request, so it gets no monitor thread and its hang-up is
    // noticed by polling.
    p->modemLines = ::ioctl(fd, TIOCMGET, &lines) == 0;
    // The counts read here are the baseline, so errors from before the opening are not reported.
    p->haveCounts = ::ioctl(fd, TIOCGICOUNT, &p->counts) == 0;
    if (!ApplyTermios(*p, p->dcb)) {
        int err = errno;
        ::close(fd);
        return Fail(kOpenNoDevice, "Cannot set up " + path + ": " + SystemError(err));
    }
    return Install(std::move(p), txQueue_bytes);
}

void CollectLineErrors(Port& p) {
    if (!p.haveCounts)
        return;
    serial_icounter_struct now{};
    if (::ioctl(p.fd, TIOCGICOUNT, &now) != 0)
        return;
    if (now.overrun != p.counts.overrun || now.buf_overrun != p.counts.buf_overrun)
        p.errors |= kErrOverrun;
    if (now.frame != p.counts.frame)
        p.errors |= kErrFrame;
    if (now.parity != p.counts.parity)
        p.errors |= kErrParity;
    if (now.brk != p.counts.brk)
        p.errors |= kErrBreak;
    // The new counts become the baseline, so each error raises its flag in one collection only.
    p.counts = now;
}

} // namespace zlv::comm::detail
