// Communications ports on POSIX descriptors: the port table and the descriptor API over
// serial devices, TCP connections and the demo service (each opened in its own file).
#include "zlv/comm.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "comm_port.h"
#include "zlv/ticks.h"

namespace zlv::comm {

using namespace detail;

namespace {

// Keeps the open ports in a fixed table and offers reading, writing, status and events on them by
// id, where id 1 is slot 0. Open resolves a name to a target and passes it to the opener for that
// kind, which ends in Install; later calls look the id up with Find. Events gather in the port
// record, and a write to its eventfd makes the port's epoll descriptor readable until GetEvents
// collects them. The carrier monitor thread touches a port only through its atomic members and its
// descriptors, and Close joins it before releasing either.
constexpr int kMaxPorts = 16;

std::array<std::unique_ptr<Port>, kMaxPorts> g_ports;
std::string g_lastOpenError;

Port* Find(int id) {
    if (id < 1 || id > kMaxPorts)
        return nullptr;
    return g_ports[static_cast<std::size_t>(id - 1)].get();
}

bool IsSocket(const Port& p) { return p.kind != Kind::Serial; }

void DrainWake(Port& p) {
    // Reading an eventfd returns the whole count and resets it to zero, so one read clears any
    // number of wakes. The descriptor is non-blocking, so with nothing pending this returns at
    // once.
    std::uint64_t value = 0;
    [[maybe_unused]] ssize_t n = ::read(p.wakefd, &value, sizeof value);
}

void SetWatched(Port& p, int fd, bool& watched, bool want) {
    // `watched` mirrors membership of the epoll set, so asking twice for the same state does
    // nothing. It is set only when the add succeeds, which lets a later call try again.
    if (want == watched)
        return;
    if (want) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = fd;
        if (::epoll_ctl(p.epfd, EPOLL_CTL_ADD, fd, &ev) == 0)
            watched = true;
    } else {
        ::epoll_ctl(p.epfd, EPOLL_CTL_DEL, fd, nullptr);
        watched = false;
    }
}

// The notify descriptor watches the data only while notification is on and the stream lives.
void UpdateWatch(Port& p) {
    // A stream whose far side has gone stays readable at its end, so leaving it in the set would
    // wake the event loop endlessly. The wake descriptor stays watched, so recorded events still
    // get through.
    SetWatched(p, p.fd, p.dataWatched, p.notify && !p.ended);
    SetWatched(p, p.wakefd, p.wakeWatched, p.notify);
}

void RecordEvent(Port& p, std::uint16_t ev) {
    // An event outside the mask is dropped here, not kept for a later mask.
    if (p.eventMask.load() & ev) {
        p.events |= ev;
        Wake(p);
    }
}

std::size_t InQueue(const Port& p) {
    int n = 0;
    if (::ioctl(p.fd, FIONREAD, &n) != 0 || n < 0)
        return 0;
    return static_cast<std::size_t>(n);
}

std::size_t OutQueue(const Port& p) {
    int n = 0;
    if (::ioctl(p.fd, TIOCOUTQ, &n) != 0 || n < 0)
        return 0;
    return static_cast<std::size_t>(n);
}

// The far side is gone: carrier falls (once), and the stream ends when no input is left.
void LineLost(Port& p) {
    if (p.carrier) {
        p.carrier = false;
        RecordEvent(p, kEvRlsd);
    }
    // Bytes that came in before the hang-up must still be readable. With 12 bytes queued the
    // carrier falls now but `ended` stays false; a later call, once they have been read, sets it.
    if (!p.ended && InQueue(p) == 0) {
        p.ended = true;
        UpdateWatch(p);
    }
}

// Looks at the line without reading: hang-ups of sockets and pseudo-terminals, carrier changes
// reported by the monitor of a serial device.
void CheckLine(Port& p) {
    if (p.modemLines) {
        // The flag is cleared before `dcd` is loaded, so a change stored in between raises it
        // again for the next look. A carrier that fell and came back between two looks matches
        // `carrier` and records nothing.
        if (p.dcdChanged.exchange(false)) {
            bool up = p.dcd.load();
            if (up != p.carrier) {
                p.carrier = up;
                RecordEvent(p, kEvRlsd);
            }
        }
    }
    if (p.ended)
        return;
    pollfd pfd{p.fd, POLLIN | POLLRDHUP, 0};
    if (::poll(&pfd, 1, 0) == 1 && (pfd.revents & (POLLHUP | POLLRDHUP | POLLERR)) != 0) {
        // A serial device with modem lines reports carrier through them; a hang-up there means the
        // device itself went away.
        LineLost(p);
    }
}

} // namespace

namespace detail {

void Wake(Port& p) {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(p.wakefd, &one, sizeof one);
}

int Fail(int code, std::string text) {
    g_lastOpenError = std::move(text);
    return code;
}

std::string SystemError(int err) { return std::strerror(err); }

void SetNonBlocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// Finishes a new port around a connected descriptor: notify set, table slot. Returns the id.
int Install(std::unique_ptr<Port> p, std::size_t txQueue_bytes) {
    // Install owns the descriptor from here on: its failing paths close it, so the openers return
    // its result without cleaning up.
    int slot = -1;
    for (int i = 0; i < kMaxPorts; ++i)
        if (!g_ports[static_cast<std::size_t>(i)]) {
            slot = i;
            break;
        }
    if (slot < 0) {
        ::close(p->fd);
        return Fail(kOpenTooMany, "Too many open ports");
    }
    p->epfd = ::epoll_create1(EPOLL_CLOEXEC);
    p->wakefd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (p->epfd < 0 || p->wakefd < 0) {
        // Saved first, because the close calls below may change errno.
        int err = errno;
        ::close(p->fd);
        if (p->epfd >= 0)
            ::close(p->epfd);
        if (p->wakefd >= 0)
            ::close(p->wakefd);
        return Fail(kOpenFailed, SystemError(err));
    }
    if (IsSocket(*p)) {
        int size = static_cast<int>(txQueue_bytes);
        if (size > 0)
            ::setsockopt(p->fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
        if (p->kind == Kind::Tcp) {
            int one = 1;
            ::setsockopt(p->fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        }
    }
    if (p->modemLines) {
        int lines = 0;
        ::ioctl(p->fd, TIOCMGET, &lines);
        // The first sample is stored before the thread starts, so the monitor reports only later
        // changes and not the state found at opening.
        p->dcd.store((lines & TIOCM_CAR) != 0);
        p->carrier = p->dcd.load();
        // The thread keeps a raw pointer. Moving the unique_ptr into the table leaves the record
        // at the same address, and Close joins the thread before destroying it.
        p->monitor = std::thread(MonitorCarrier, p.get());
    }
    g_ports[static_cast<std::size_t>(slot)] = std::move(p);
    g_lastOpenError.clear();
    return slot + 1;
}

} // namespace detail

// --- Ports ------------------------------------------------------------------------------------

int Open(const std::string& name, std::size_t /*rxQueue_bytes*/, std::size_t txQueue_bytes) {
    std::string target = ResolvePortName(name);
    if (target.empty())
        return Fail(kOpenUnmapped, name + " is not mapped to a port");
    if (target == kDemoTarget)
        return OpenDemo(txQueue_bytes);
    if (target.rfind("tcp:", 0) == 0)
        return OpenTcp(target, txQueue_bytes);
    // The target is not empty here, so front() is valid. A name that is not of the COM form
    // resolves to itself, so "/dev/ttyS0" reaches the serial opener directly.
    if (target.front() != '/')
        return Fail(kOpenUnmapped, name + " maps to \"" + target + "\", which is not a port");
    return OpenSerial(target, txQueue_bytes);
}

std::string LastOpenError() { return g_lastOpenError; }

bool Close(int id) {
    Port* p = Find(id);
    if (!p)
        return false;
    // The monitor uses the data and wake descriptors, so it must have finished before they are
    // closed. The join may wait for about one polling interval.
    if (p->monitor.joinable()) {
        p->stopMonitor.store(true);
        p->monitor.join();
    }
    ::close(p->fd);
    ::close(p->epfd);
    ::close(p->wakefd);
    g_ports[static_cast<std::size_t>(id - 1)].reset();
    return true;
}

bool GetState(int id, DeviceControl& dcb) {
    Port* p = Find(id);
    if (!p)
        return false;
    dcb = p->dcb;
    return true;
}

bool SetState(int id, const DeviceControl& dcb) {
    Port* p = Find(id);
    if (!p || !ValidState(dcb))
        return false;
    // If the device refuses the new settings the old ones are applied again, and `dcb` changes
    // only after success, so GetState keeps reporting the last accepted state.
    if (p->kind == Kind::Serial && !ApplyTermios(*p, dcb)) {
        ApplyTermios(*p, p->dcb);
        return false;
    }
    p->dcb = dcb;
    return true;
}

std::uint16_t GetError(int id, Status* status) {
    Port* p = Find(id);
    if (!p)
        return 0;
    CollectLineErrors(*p);
    if (status) {
        status->cbInQue = InQueue(*p);
        status->cbOutQue = OutQueue(*p);
    }
    // Fetching clears the flags, so an error is reported once, while the queue sizes are a fresh
    // count on each call.
    std::uint16_t flags = p->errors;
    p->errors = 0;
    return flags;
}

bool SetEventMask(int id, std::uint16_t mask) {
    Port* p = Find(id);
    if (!p)
        return false;
    p->eventMask.store(mask);
    // Pending events the new mask leaves out are forgotten.
    p->events &= mask;
    return true;
}

std::uint16_t GetEvents(int id, std::uint16_t mask) {
    Port* p = Find(id);
    if (!p)
        return 0;
    CheckLine(*p);
    // Waiting input is turned into an event at the time of asking, so it is reported again on each
    // call while bytes remain unread.
    if (InQueue(*p) > 0 && (p->eventMask.load() & kEvRxChar))
        p->events |= kEvRxChar;
    std::uint16_t got = p->events & mask;
    // Only the bits asked for are cleared: with 0101 pending, a mask of 0001 returns 0001 and
    // leaves 0100.
    p->events &= static_cast<std::uint16_t>(~mask);
    DrainWake(*p);
    if (p->dcdChanged.load())
        Wake(*p); // the carrier monitor raced in: keep the notification for the next fetch
    return got;
}

bool EnableNotification(int id, int threshold) {
    Port* p = Find(id);
    if (!p)
        return false;
    // The threshold serves only as a switch: 1 and 500 act alike, and zero or less turns
    // notification off.
    p->notify = threshold > 0;
    UpdateWatch(*p);
    return true;
}

int NotifyFd(int id) {
    Port* p = Find(id);
    return p ? p->epfd : -1;
}

int Read(int id, void* buf, std::size_t max) {
    Port* p = Find(id);
    if (!p)
        return -1;
    if (p->ended || max == 0)
        return 0;
    ssize_t n = IsSocket(*p) ? ::recv(p->fd, buf, max, MSG_DONTWAIT) : ::read(p->fd, buf, max);
    if (n > 0)
        return static_cast<int>(n);
    // Zero from a socket is the end of the stream. A serial device set up with VMIN and VTIME at 0
    // also returns zero when nothing is waiting, so there the line is polled before anything is
    // decided.
    if (n == 0) {
        if (IsSocket(*p))
            LineLost(*p);
        else
            CheckLine(*p);
        return 0;
    }
    int err = errno;
    if (err == EAGAIN || err == EWOULDBLOCK || err == EINTR)
        return 0;
    // These codes mean the far side has gone, so they end the stream and return 0 instead of
    // raising an error flag.
    if (err == EIO || err == ECONNRESET || err == ENOTCONN || err == EPIPE) {
        LineLost(*p);
        return 0;
    }
    p->errors |= kErrIo;
    return -1;
}

int Write(int id, const void* data, std::size_t length, std::uint32_t timeout_ms) {
    Port* p = Find(id);
    if (!p)
        return -1;
    if (p->ended) {
        p->errors |= kErrIo; // the far side has gone: nothing reaches it any more
        return 0;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    std::uint32_t start = TickCount();
    while (done < length) {
        ssize_t n = IsSocket(*p) ? ::send(p->fd, bytes + done, length - done, MSG_DONTWAIT | MSG_NOSIGNAL)
                                 : ::write(p->fd, bytes + done, length - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        // A result of zero leaves errno unset, so it is treated as a full queue and leads to the
        // wait below.
        int err = n < 0 ? errno : EAGAIN;
        if (err == EINTR)
            continue;
        if (err != EAGAIN && err != EWOULDBLOCK) {
            p->errors |= kErrIo;
            if (err == EPIPE || err == ECONNRESET || err == EIO)
                LineLost(*p);
            break;
        }
        // Elapsed time counts from the one start, so all waits share the time-out: with 500 ms
        // allowed and 180 gone, the next poll waits at most 320. A time-out of 0 writes what fits
        // at once and does not wait.
        std::uint32_t elapsed = TicksBetween(start, TickCount());
        if (elapsed >= timeout_ms) {
            p->errors |= kErrTxFull;
            break;
        }
        pollfd pfd{p->fd, POLLOUT, 0};
        ::poll(&pfd, 1, static_cast<int>(timeout_ms - elapsed));
    }
    // After a time-out or an error this is the number of bytes already accepted, which may be less
    // than `length`.
    return static_cast<int>(done);
}

bool WriteChar(int id, std::uint8_t byte) {
    Port* p = Find(id);
    if (!p)
        return false;
    if (p->ended) {
        p->errors |= kErrIo;
        return false;
    }
    ssize_t n = IsSocket(*p) ? ::send(p->fd, &byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL) : ::write(p->fd, &byte, 1);
    if (n == 1)
        return true;
    // A full queue is not an error here: the result is false with no flag set, so the caller can
    // try the byte again.
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        p->errors |= kErrIo;
        if (errno == EPIPE || errno == ECONNRESET || errno == EIO)
            LineLost(*p);
    }
    return false;
}

bool Flush(int id, Queue queue) {
    Port* p = Find(id);
    if (!p)
        return false;
    // A pseudo-terminal (no modem lines) hands written bytes straight to the far side's queue:
    // flushing "output" there would discard what the far side has not read yet.
    if (!IsSocket(*p) && queue == Queue::Transmit && !p->modemLines)
        return true;
    if (!IsSocket(*p))
        return ::tcflush(p->fd, queue == Queue::Receive ? TCIFLUSH : TCOFLUSH) == 0;
    if (queue == Queue::Receive) {
        std::uint8_t scratch[4096];
        // Discards what is queued now; bytes still arriving are the next read's.
        std::size_t left = InQueue(*p);
        // `left` was taken once, which bounds the loop even while data keeps arriving: 10000
        // queued bytes go in reads of 4096, 4096 and 1808.
        while (left > 0) {
            ssize_t n = ::recv(p->fd, scratch, std::min(left, sizeof scratch), MSG_DONTWAIT);
            if (n <= 0)
                break;
            left -= std::min(left, static_cast<std::size_t>(n));
        }
    }
    return true;
}

bool DropDtr(int id) {
    Port* p = Find(id);
    if (!p)
        return false;
    if (p->modemLines) {
        int dtr = TIOCM_DTR;
        return ::ioctl(p->fd, TIOCMBIC, &dtr) == 0;
    }
    return true;
}

bool HasModemLines(int id) {
    Port* p = Find(id);
    return p && p->modemLines;
}

bool CarrierDetect(int id) {
    Port* p = Find(id);
    if (!p)
        return false;
    // Asking for the carrier also looks at the line, so this call may itself record a carrier
    // event and end the stream.
    CheckLine(*p);
    return p->carrier;
}

std::string PortTarget(int id) {
    Port* p = Find(id);
    return p ? p->target : std::string();
}

bool SimulateError(int id, std::uint16_t flags) {
    Port* p = Find(id);
    if (!p)
        return false;
    p->errors |= flags;
    return true;
}

} // namespace zlv::comm
