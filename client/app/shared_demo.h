// The user's shared demo service: one demo host process that every client of the user reaches over
// a Unix socket, started by the first client that needs it.
#pragma once

#include <chrono>
#include <string>

namespace zlvo {

struct SharedDemoPlaces {
    std::string socket; // "$XDG_RUNTIME_DIR/zelvo/demo-host.sock" (else a private folder in /tmp)
    std::string store;  // the host's data directory: "<user data>/zelvo/demohost", whatever ZELVO_HOME says
};
SharedDemoPlaces SharedDemoLocations();

// A connected descriptor to the shared demo service. When none answers, starts the demo host
// (beside this program, else from the search path) detached, and waits for it a few seconds.
// -1 with the reason in `why` when it cannot be started or reached.
int ConnectSharedDemo(std::string& why);

// Connects to `socket` as soon as a host answers there, trying for at most `limit`; -1 when none
// did. On the program's thread the event loop keeps turning meanwhile (user input aside), under the
// busy cursor, so a newly started host never freezes the window.
int WaitForSharedHost(const std::string& socket, std::chrono::milliseconds limit);

// Puts the shared demo service behind the "demo" port (the program's start-up does this; tests keep
// the in-process host).
void RegisterSharedDemoService();

} // namespace zlvo
