// Transcript harness for parser tests: a case is a list of actions (bytes received, requests,
// ticks) and the expected log of everything the library did, with control bytes and the parser's
// ids by name ("status NoMatch (1016)", "data Beep (1038) 0 null"). Every
// case runs once with each receive in one call and again split at every position.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vidparse.h"
#include "zlv/global_memory.h"

namespace vpt {

struct Action {
    enum Kind { Recv, Request, Tick, Poke } kind = Recv;
    std::string bytes;                 // Recv
    std::uint16_t type = 0;            // Request
    std::int16_t value = 0;
    std::optional<std::string> text;   // Request; nullopt passes a null text
    int ticks = 0;                     // Tick
    std::function<void()> poke;        // Poke: sets internal state directly
};

// Builders.
Action R(std::string bytes);
Action Q(std::uint16_t type, std::int16_t value = 0, std::optional<std::string> text = std::nullopt);
Action T(int ticks = 1);
Action P(std::function<void()> poke);

// Helpers for writing stream bytes readably.
std::string Marker(char x, char y);            // SO x SO y
std::string Command(const std::string& text);  // US '@' 'A' CAN BEL text CR

using Log = std::vector<std::string>;

struct Case {
    std::string name;
    std::vector<Action> actions;
    Log log;
};

// The renderings used in logs.
std::string Render(const char* bytes, std::size_t n); // control bytes as <ESC>, <CR>, ...
std::string Key(int key);                              // "key Send" (escape form)

// What one run recorded: the log and the last menu and form-block handles seen.
struct Run {
    Log log;
    std::vector<std::pair<std::uint16_t, zlv::GlobalHandle>> menus;
    std::vector<std::string> formBlocks; // each form block seen, rendered while it was alive
};

// Initialises the library, registers the recording callbacks, runs the actions. `split` is the
// position in the concatenated received bytes where one receive is cut in two (0: no cut).
Run Execute(const std::vector<Action>& actions, std::size_t split = 0);
// Total received bytes of a case.
std::size_t ReceivedLength(const std::vector<Action>& actions);
// Runs a case whole and split at every position; reports any difference with gtest.
void ExpectTranscript(const Case& c);

// Appends a line to the log of the run in progress (for probes inside P actions).
void Note(std::string line);

// Frees frames blocks handed over in a run (they are the client's), as the client does.
void FreeClientBlocks(const Run& run);

} // namespace vpt
