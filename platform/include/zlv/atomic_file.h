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

// The temporary file a write to `path` goes through: `path` + ".tmp" + six characters (mkstemp's).
// The writer holds an exclusive lock on it until it is renamed or removed.
ZLV_PLATFORM_API std::string TemporaryPattern(const std::string& path);

// True when `name` (a file name without folder) has the form of such a temporary file.
ZLV_PLATFORM_API bool IsTemporaryName(std::string_view name);

// Creates the temporary file for a write to `path` with the permissions of the file it will replace
// (0644 when there is none) and takes its lock. Returns the descriptor, or -1 with `temp` undefined.
ZLV_PLATFORM_API int CreateTemporaryBeside(const std::string& path, std::string& temp);

// Removes the temporary files an interrupted write left in `folder` (not below it): those no live
// writer holds locked. Returns how many were removed.
ZLV_PLATFORM_API int RemoveStaleTemporaries(const std::string& folder);

// Reads a whole file as bytes. Returns false when it cannot be opened or read.
ZLV_PLATFORM_API bool ReadWholeFile(const std::string& path, std::string& contents);

} // namespace zlv
