// Unpacking a received zip archive (libzip), without windows: the first item's name, then every
// item into the destination directory, with progress per item. Only regular files with plain
// relative names are written, inside the destination; the count and total size are capped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zlvo::download {

struct UnzipLimits {
    std::size_t maxEntries = 1000;
    std::uint64_t maxTotalBytes = 256ull * 1024 * 1024;
};

struct UnzipResult {
    bool ok = false;
    std::string error;                // why the archive was not unpacked ("" when ok)
    bool declined = false;            // the user kept the files already there
    std::string firstItem;            // the first item's name as stored
    std::vector<std::string> written; // paths written, in archive order
};

// Progress: the item being written and its percentage (0 when it starts, 100 when it is done).
using UnzipProgress = std::function<void(const std::string& item, int percent)>;

// True when `name` is a plain relative name: no leading '/', no drive letter, no backslash, no
// "." or ".." part, no empty part, no control characters.
bool SafeItemName(const std::string& name);

// Asked before anything is written when files of these names (relative to the destination) are
// there already; false keeps them and unpacks nothing.
using ReplaceQuestion = std::function<bool(const std::vector<std::string>& existing)>;

// Checks the whole archive first (names, kinds, count, declared sizes) and writes nothing unless
// every item passes; then writes each file through a temporary name renamed into place. Zero bytes
// after the archive's end record (the download's block padding) are ignored. Without a question,
// files already there are replaced.
UnzipResult Unzip(const std::string& archivePath, const std::string& destinationDir, const UnzipProgress& progress,
                  const UnzipLimits& limits = {}, const ReplaceQuestion& replace = {});

// The first item's name, or empty with `error` set when the file is not a readable archive.
std::string FirstItemName(const std::string& archivePath, std::string& error);

} // namespace zlvo::download
