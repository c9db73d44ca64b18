// Communications ports on POSIX descriptors: termios serial lines, TCP connections, the demo service.
#include "zlv/comm.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <netdb.h>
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
#include <cctype>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "zlv/profile.h"
#include "zlv/ticks.h"

namespace zlv::comm {
namespace {

constexpr int kMaxPorts = 16;
constexpr int kConnectTimeout_ms = 10000;
constexpr int kCarrierPoll_ms = 50;

enum class Kind { Serial, Tcp, Demo };

struct Port {
    Kind kind = Kind::Serial;
    int fd = -1;     // the data descriptor
    int epfd = -1;   // the notify descriptor: an epoll set over fd and wakefd
    int wakefd = -1; // eventfd written when an event is recorded
    std::string target;
    DeviceControl dcb;
    std::uint16_t errors = 0;
    std::uint16_t events = 0;
    std::atomic<std::uint16_t> eventMask{0};
    bool notify = false;
    bool dataWatched = false;
    bool wakeWatched = false;
    bool ended = false; // the far side has gone and no input is left
    bool carrier = true;
    // Serial devices with modem lines: a thread samples carrier detect and wakes the event loop.
    bool modemLines = false;
    std::atomic<bool> dcd{false};
    std::atomic<bool> dcdChanged{false};
    std::atomic<bool> stopMonitor{false};
    std::thread monitor;
    // Serial devices with error counters: the counts last seen.
    bool haveCounts = false;
    serial_icounter_struct counts{};
};

std::array<std::unique_ptr<Port>, kMaxPorts> g_ports;
std::string g_lastOpenError;
std::mutex g_demoMutex;
std::function<bool(int)> g_demoStarter;
std::function<int(std::string&)> g_demoConnector;

Port* Find(int id) {
    if (id < 1 || id > kMaxPorts)
        return nullptr;
    return g_ports[static_cast<std::size_t>(id - 1)].get();
}

bool IsSocket(const Port& p) { return p.kind != Kind::Serial; }

void Wake(Port& p) {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(p.wakefd, &one, sizeof one);
}

void DrainWake(Port& p) {
    std::uint64_t value = 0;
    [[maybe_unused]] ssize_t n = ::read(p.wakefd, &value, sizeof value);
}

void SetWatched(Port& p, int fd, bool& watched, bool want) {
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
    SetWatched(p, p.fd, p.dataWatched, p.notify && !p.ended);
    SetWatched(p, p.wakefd, p.wakeWatched, p.notify);
}

void RecordEvent(Port& p, std::uint16_t ev) {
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
    if (!p.ended && InQueue(p) == 0) {
        p.ended = true;
        UpdateWatch(p);
    }
}

// Looks at the line without reading: hang-ups of sockets and pseudo-terminals, carrier changes
// reported by the monitor of a serial device.
void CheckLine(Port& p) {
    if (p.modemLines) {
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

void MonitorCarrier(Port* p) {
    while (!p->stopMonitor.load()) {
        int lines = 0;
        if (::ioctl(p->fd, TIOCMGET, &lines) == 0) {
            bool up = (lines & TIOCM_CAR) != 0;
            if (up != p->dcd.load()) {
                p->dcd.store(up);
                p->dcdChanged.store(true);
                Wake(*p); // GetEvents records the change if the mask asks for it
            }
        }
        ::poll(nullptr, 0, kCarrierPoll_ms);
    }
}

bool SpeedFor(std::uint32_t baud, speed_t& speed) {
    static constexpr std::pair<std::uint32_t, speed_t> kSpeeds[] = {
        {110, B110},     {300, B300},     {600, B600},       {1200, B1200},     {2400, B2400},
        {4800, B4800},   {9600, B9600},   {19200, B19200},   {38400, B38400},   {57600, B57600},
        {115200, B115200}, {230400, B230400}};
    for (const auto& [bits, value] : kSpeeds)
        if (bits == baud) {
            speed = value;
            return true;
        }
    return false;
}

bool ValidState(const DeviceControl& d) {
    speed_t speed = B9600;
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
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= kSizes[d.bByteSize - 5] | CLOCAL | CREAD;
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
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(p.fd, TCSANOW, &t) != 0)
        return false;
    if (p.modemLines) {
        int dtr = TIOCM_DTR, rts = TIOCM_RTS;
        ::ioctl(p.fd, d.fDtrControl == 0 ? TIOCMBIC : TIOCMBIS, &dtr);
        if (d.fRtsControl != 2)
            ::ioctl(p.fd, d.fRtsControl == 0 ? TIOCMBIC : TIOCMBIS, &rts);
    }
    return true;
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

// Splits "tcp:HOST:PORT" ("[v6]" allowed). False when malformed.
bool ParseTcp(const std::string& target, std::string& host, std::string& service) {
    std::string rest = target.substr(4);
    std::size_t colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= rest.size())
        return false;
    host = rest.substr(0, colon);
    service = rest.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    for (char c : service)
        if (c < '0' || c > '9')
            return false;
    return !host.empty() && service.size() <= 5 && std::stoul(service) <= 65535 && std::stoul(service) > 0;
}

// Connects without blocking longer than the connect time-out. Returns the descriptor or -1 with
// `error` set.
int ConnectTcp(const std::string& host, const std::string& service, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    if (int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list); rc != 0) {
        error = "Unknown host " + host + ": " + ::gai_strerror(rc);
        return -1;
    }
    int result = -1;
    error = "No address for " + host;
    for (addrinfo* a = list; a != nullptr && result < 0; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) {
            error = SystemError(errno);
            continue;
        }
        int err = 0;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            err = errno;
            if (err == EINPROGRESS) {
                pollfd pfd{fd, POLLOUT, 0};
                int rc;
                while ((rc = ::poll(&pfd, 1, kConnectTimeout_ms)) < 0 && errno == EINTR) {
                }
                if (rc == 0) {
                    err = ETIMEDOUT;
                } else {
                    socklen_t len = sizeof err;
                    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
                }
            }
        }
        if (err == 0) {
            result = fd;
        } else {
            error = SystemError(err);
            ::close(fd);
        }
    }
    ::freeaddrinfo(list);
    return result;
}

// Finishes a new port around a connected descriptor: notify set, table slot. Returns the id.
int Install(std::unique_ptr<Port> p, std::size_t txQueue_bytes) {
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
        p->dcd.store((lines & TIOCM_CAR) != 0);
        p->carrier = p->dcd.load();
        p->monitor = std::thread(MonitorCarrier, p.get());
    }
    g_ports[static_cast<std::size_t>(slot)] = std::move(p);
    g_lastOpenError.clear();
    return slot + 1;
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
    p->modemLines = ::ioctl(fd, TIOCMGET, &lines) == 0;
    p->haveCounts = ::ioctl(fd, TIOCGICOUNT, &p->counts) == 0;
    if (!ApplyTermios(*p, p->dcb)) {
        int err = errno;
        ::close(fd);
        return Fail(kOpenNoDevice, "Cannot set up " + path + ": " + SystemError(err));
    }
    return Install(std::move(p), txQueue_bytes);
}

int OpenTcp(const std::string& target, std::size_t txQueue_bytes) {
    std::string host, service, error;
    if (!ParseTcp(target, host, service))
        return Fail(kOpenUnmapped, "Malformed TCP target \"" + target + "\" (expected tcp:HOST:PORT)");
    int fd = ConnectTcp(host, service, error);
    if (fd < 0)
        return Fail(kOpenRefused, "Cannot connect to " + host + ":" + service + ": " + error);
    auto p = std::make_unique<Port>();
    p->kind = Kind::Tcp;
    p->fd = fd;
    p->target = target;
    return Install(std::move(p), txQueue_bytes);
}

int OpenDemo(std::size_t txQueue_bytes) {
    std::function<bool(int)> starter;
    std::function<int(std::string&)> connector;
    {
        std::lock_guard lock(g_demoMutex);
        starter = g_demoStarter;
        connector = g_demoConnector;
    }
    if (connector) {
        std::string why;
        const int fd = connector(why);
        if (fd < 0)
            return Fail(kOpenNoDemo, why.empty() ? std::string("The demo service cannot be reached") : why);
        SetNonBlocking(fd);
        auto p = std::make_unique<Port>();
        p->kind = Kind::Demo;
        p->fd = fd;
        p->target = kDemoTarget;
        return Install(std::move(p), txQueue_bytes);
    }
    if (!starter)
        return Fail(kOpenNoDemo, "The built-in demo service is not available in this program");
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return Fail(kOpenFailed, SystemError(errno));
    SetNonBlocking(pair[0]);
    if (!starter(pair[1])) {
        ::close(pair[0]);
        return Fail(kOpenNoDemo, "The built-in demo service did not start");
    }
    auto p = std::make_unique<Port>();
    p->kind = Kind::Demo;
    p->fd = pair[0];
    p->target = kDemoTarget;
    return Install(std::move(p), txQueue_bytes);
}

bool IsComName(const std::string& name, int* number = nullptr) {
    if (name.size() < 4 || name.size() > 6)
        return false;
    for (int i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(name[static_cast<std::size_t>(i)])) != "COM"[i])
            return false;
    int n = 0;
    for (std::size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
        n = n * 10 + (name[i] - '0');
    }
    if (n < 1)
        return false;
    if (number)
        *number = n;
    return true;
}

std::string Trimmed(std::string s) {
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

} // namespace

// --- Port map ---------------------------------------------------------------------------------

std::string ResolvePortName(const std::string& name) {
    int n = 0;
    if (!IsComName(name, &n))
        return name;
    std::string key = "COM" + std::to_string(n);
    std::string mapped = Trimmed(profile::GetUserString(kPortMapSection, key.c_str(), std::string()));
    if (!mapped.empty())
        return mapped;
    return n == 2 ? std::string(kDemoTarget) : std::string();
}

std::vector<PortMapEntry> PortMap() {
    std::vector<PortMapEntry> map;
    for (int n = 1; n <= 9; ++n) {
        std::string name = "COM" + std::to_string(n);
        map.push_back({name, ResolvePortName(name)});
    }
    return map;
}

bool SetPortTarget(const std::string& name, const std::string& target) {
    int n = 0;
    if (!IsComName(name, &n) || n > 9)
        return false;
    std::string key = "COM" + std::to_string(n);
    std::string value = Trimmed(target);
    return profile::WriteUserString(kPortMapSection, key.c_str(), value.empty() ? nullptr : value.c_str());
}

std::string DescribeTarget(const std::string& target) {
    if (target.empty())
        return "Not mapped";
    if (target == kDemoTarget)
        return "Demo service";
    if (target.rfind("tcp:", 0) == 0)
        return "TCP " + target.substr(4);
    return "Serial device " + target;
}

// --- Demo service -----------------------------------------------------------------------------

void SetDemoServiceStarter(std::function<bool(int fd)> starter) {
    std::lock_guard lock(g_demoMutex);
    g_demoStarter = std::move(starter);
}

bool HasDemoServiceStarter() {
    std::lock_guard lock(g_demoMutex);
    return static_cast<bool>(g_demoStarter) || static_cast<bool>(g_demoConnector);
}

void SetDemoServiceConnector(std::function<int(std::string& why)> connector) {
    std::lock_guard lock(g_demoMutex);
    g_demoConnector = std::move(connector);
}

// --- Ports ------------------------------------------------------------------------------------

int Open(const std::string& name, std::size_t /*rxQueue_bytes*/, std::size_t txQueue_bytes) {
    std::string target = ResolvePortName(name);
    if (target.empty())
        return Fail(kOpenUnmapped, name + " is not mapped to a port");
    if (target == kDemoTarget)
        return OpenDemo(txQueue_bytes);
    if (target.rfind("tcp:", 0) == 0)
        return OpenTcp(target, txQueue_bytes);
    if (target.front() != '/')
        return Fail(kOpenUnmapped, name + " maps to \"" + target + "\", which is not a port");
    return OpenSerial(target, txQueue_bytes);
}

std::string LastOpenError() { return g_lastOpenError; }

bool Close(int id) {
    Port* p = Find(id);
    if (!p)
        return false;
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
    if (p->haveCounts) {
        serial_icounter_struct now{};
        if (::ioctl(p->fd, TIOCGICOUNT, &now) == 0) {
            if (now.overrun != p->counts.overrun || now.buf_overrun != p->counts.buf_overrun)
                p->errors |= kErrOverrun;
            if (now.frame != p->counts.frame)
                p->errors |= kErrFrame;
            if (now.parity != p->counts.parity)
                p->errors |= kErrParity;
            if (now.brk != p->counts.brk)
                p->errors |= kErrBreak;
            p->counts = now;
        }
    }
    if (status) {
        status->cbInQue = InQueue(*p);
        status->cbOutQue = OutQueue(*p);
    }
    std::uint16_t flags = p->errors;
    p->errors = 0;
    return flags;
}

bool SetEventMask(int id, std::uint16_t mask) {
    Port* p = Find(id);
    if (!p)
        return false;
    p->eventMask.store(mask);
    p->events &= mask;
    return true;
}

std::uint16_t GetEvents(int id, std::uint16_t mask) {
    Port* p = Find(id);
    if (!p)
        return 0;
    CheckLine(*p);
    if (InQueue(*p) > 0 && (p->eventMask.load() & kEvRxChar))
        p->events |= kEvRxChar;
    std::uint16_t got = p->events & mask;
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
        int err = n < 0 ? errno : EAGAIN;
        if (err == EINTR)
            continue;
        if (err != EAGAIN && err != EWOULDBLOCK) {
            p->errors |= kErrIo;
            if (err == EPIPE || err == ECONNRESET || err == EIO)
                LineLost(*p);
            break;
        }
        std::uint32_t elapsed = TicksBetween(start, TickCount());
        if (elapsed >= timeout_ms) {
            p->errors |= kErrTxFull;
            break;
        }
        pollfd pfd{p->fd, POLLOUT, 0};
        ::poll(&pfd, 1, static_cast<int>(timeout_ms - elapsed));
    }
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
