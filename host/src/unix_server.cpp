// The Unix-socket listener of the shared demo service, with its single-host lock and idle exit.
#include "zlvhost/unix_server.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zlvhost {

UnixServerResult RunUnixServer(Host& host, const std::string& path, std::uint32_t idleExit_ms,
                               const std::atomic<bool>& stop, std::string& error) {
    sockaddr_un sa{};
    if (path.empty() || path.size() >= sizeof sa.sun_path) {
        error = "the socket path is empty or too long: " + path;
        return UnixServerResult::Failed;
    }
    // The lock first: whoever holds it owns the socket path, so a stale socket can be replaced.
    const std::string lockPath = path + ".lock";
    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) {
        error = "cannot open " + lockPath + ": " + std::strerror(errno);
        return UnixServerResult::Failed;
    }
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock);
        return UnixServerResult::AlreadyRun;
    }
    const int ls = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (ls < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        ::close(lock);
        return UnixServerResult::Failed;
    }
    sa.sun_family = AF_UNIX;
    std::memcpy(sa.sun_path, path.c_str(), path.size() + 1);
    ::unlink(path.c_str());
    // Only the user may connect: the socket is made with no access for others.
    const mode_t old = ::umask(077);
    const bool bound = ::bind(ls, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
    ::umask(old);
    if (!bound || ::listen(ls, 64) != 0) {
        error = "cannot listen on " + path + ": " + std::strerror(errno);
        ::close(ls);
        ::close(lock);
        return UnixServerResult::Failed;
    }

    // Each caller is served by the host's caller loops (as on the TCP listener), so a finished call
    // leaves nothing behind; the host counts the calls still served.
    using Clock = std::chrono::steady_clock;
    auto idleSince = Clock::now();
    while (!stop.load()) {
        pollfd p{ls, POLLIN, 0};
        const int r = ::poll(&p, 1, 200);
        if (r > 0) {
            const int fd = ::accept4(ls, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) StartCaller(host, fd, "local", &stop);
        }
        if (host.ServedCallers() > 0) {
            idleSince = Clock::now();
        } else if (idleExit_ms > 0 &&
                   Clock::now() - idleSince >= std::chrono::milliseconds(idleExit_ms)) {
            break;
        }
    }
    // No new caller from here on: the path goes before the lock is released.
    ::unlink(path.c_str());
    ::close(ls);
    // Stopped: the callers on line end now (they sleep until a time-out otherwise).
    if (stop.load()) host.StopCallers();
    host.WaitForCallers();
    host.ResumeCallers();
    ::close(lock);
    return UnixServerResult::Stopped;
}

} // namespace zlvhost
