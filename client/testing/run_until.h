// Running the event loop in tests: until a condition holds, for a while, or until what was posted ran.
#pragma once

#include <functional>

namespace zlvo::test {

// Runs the event loop until `done` holds, calling `eachTurn` (when set) before every check; false
// when `timeout_ms` pass first. The default is generous: a wait ends as soon as its condition holds,
// and a loaded machine (a sanitizer build beside other builds) can take a minute to sign on.
bool RunUntil(const std::function<bool()>& done, int timeout_ms = 120000, const std::function<void()>& eachTurn = {});
// Runs the event loop for `ms` milliseconds.
void RunFor(int ms);
// Runs what is posted now and the deferred deletions (a few rounds, so that what they post runs too).
void Pump();

} // namespace zlvo::test
