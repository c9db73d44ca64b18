// Whole-file writes that either replace the file completely or leave the old one untouched.
#pragma once

#include <string>
#include <string_view>

#include "zlv/platform_export.h"

namespace zlv {

// Writes `contents` to a temporary file beside `path`, flushes it to disk and renames it over `path`.
// Returns true on success. On failure (full disk, no permission, missing folder) the old file is
// intact, the temporary file is removed, and `error` (when given) says what went wrong.
ZLV_PLATFORM_API bool WriteFileAtomic(const std::string& path, std::string_view contents,
                                      std::string* error = nullptr);

// Reads a whole file as bytes. Returns false when it cannot be opened or read.
ZLV_PLATFORM_API bool ReadWholeFile(const std::string& path, std::string& contents);

} // namespace zlv
