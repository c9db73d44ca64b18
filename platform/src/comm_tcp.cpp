// Communications ports on TCP connections ("tcp:HOST:PORT").
#include "comm_port.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace zlv::comm::detail {
namespace {

// Turns a "tcp:HOST:PORT" target into a connected port. ParseTcp splits and checks the text,
// ConnectTcp tries the resolved addresses in order until one answers, and OpenTcp wraps the
// descriptor in a port for Install. The time-out applies to each address, so a host with several
// silent ones takes correspondingly longer to fail.
constexpr int kConnectTimeout_ms = 10000;

// Splits "tcp:HOST:PORT" ("[v6]" allowed). False when malformed.
bool ParseTcp(const std::string& target, std::string& host, std::string& service) {
    std::string rest = target.substr(4);
    // The last colon separates the port, so colons within an IPv6 host do no harm: "[::1]:23"
    // gives "[::1]" and "23", and the brackets are removed below.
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
    // The length is tested before the conversion, so stoul sees at most 99999 and cannot throw for
    // a number out of range. Port 0 is refused.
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
    // Stands only if the list holds no address; each failed attempt replaces it, so the caller
    // sees the reason of the last one.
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
                // An interrupted wait starts again with the full time-out.
                while ((rc = ::poll(&pfd, 1, kConnectTimeout_ms)) < 0 && errno == EINTR) {
                }
                if (rc == 0) {
                    err = ETIMEDOUT;
                } else {
                    // Writability only says the attempt is over. SO_ERROR tells how it went and
                    // replaces EINPROGRESS in `err`, with 0 meaning connected.
                    socklen_t len = sizeof err;
                    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
                }
            }
        }
        if (err == 0) {
            // A result of 0 or more ends the loop. The socket was created non-blocking and stays
            // so, which is why OpenTcp does not set that mode.
            result = fd;
        } else {
            error = SystemError(err);
            ::close(fd);
        }
    }
    ::freeaddrinfo(list);
    return result;
}

} // namespace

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

} // namespace zlv::comm::detail
