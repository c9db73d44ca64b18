// The built-in demo service behind the port target "demo": a connector to a shared service or an
// in-process starter handed one end of a socket pair.
#include "comm_port.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <mutex>

namespace zlv::comm {
namespace {

// Opens the demo port through callbacks registered by the program. A connector returns a ready
// descriptor; a starter is handed one end of a fresh socket pair while the port keeps the other.
// Either way the descriptor is made non-blocking and goes to Install like any other port. The
// mutex guards both callbacks.
std::mutex g_demoMutex;
std::function<bool(int)> g_demoStarter;
std::function<int(std::string&)> g_demoConnector;

} // namespace

namespace detail {

int OpenDemo(std::size_t txQueue_bytes) {
    std::function<bool(int)> starter;
    std::function<int(std::string&)> connector;
    {
        // The callbacks are copied under the lock and run after it is released, so one that calls
        // back into these functions does not deadlock.
        std::lock_guard lock(g_demoMutex);
        starter = g_demoStarter;
        connector = g_demoConnector;
    }
    // A connector takes precedence, and when it fails the open fails: the starter is not tried as
    // a substitute.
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
    // Only the port's own end becomes non-blocking; the end given to the starter stays blocking.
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

} // namespace detail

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

} // namespace zlv::comm
