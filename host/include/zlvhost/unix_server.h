// The host as one user's shared demo service: a Unix-socket listener that hands each caller to the
// host's connection handling and ends on its own once no caller has been on line for a while.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "zlvhost/host.h"

namespace zlvhost {

// What RunUnixServer returned.
enum class UnixServerResult {
    Stopped,    // `stop` was set, or nobody called for the idle time: the socket is removed
    AlreadyRun, // another host holds the socket's lock and serves it
    Failed,     // the socket could not be made; `error` says why
};

// Serves callers on the stream socket at `path` (made 0600; a stale socket left by a host that
// died is replaced), each through StartCaller on the host's caller loops. A lock file "PATH.lock",
// held while serving, makes sure one host serves the path. Returns when `stop` is set, or when no
// caller has been connected for `idleExit_ms` (0: never), after the running calls have ended.
UnixServerResult RunUnixServer(Host& host, const std::string& path, std::uint32_t idleExit_ms,
                               const std::atomic<bool>& stop, std::string& error);

} // namespace zlvhost
