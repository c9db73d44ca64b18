// Starting another program from an argument vector: no shell, no waiting.
#pragma once

#include <string>
#include <vector>

#include "zlv/platform_export.h"

namespace zlv {

// Starts argv[0] (looked up on PATH when it has no slash) with the given arguments, detached: the
// caller does not wait and no zombie is left. Returns true once the program has been executed;
// false with `error` set when it could not be found or started. Nothing is interpreted by a shell.
ZLV_PLATFORM_API bool StartProgram(const std::vector<std::string>& argv, std::string* error = nullptr);

} // namespace zlv
