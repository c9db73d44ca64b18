// The user's directories: the data directory the client runs in, and the config directory that
// holds the user profile.
#pragma once

#include <string>

#include "zlv/platform_export.h"

namespace zlv {

// ZELVO_HOME, else $XDG_DATA_HOME/zelvo, else ~/.local/share/zelvo. Not created.
ZLV_PLATFORM_API std::string DataDir();
// ZELVO_CONFIG, else $XDG_CONFIG_HOME/zelvo, else ~/.config/zelvo. Not created.
ZLV_PLATFORM_API std::string ConfigDir();
// Creates a directory and its parents; true when it exists afterwards.
ZLV_PLATFORM_API bool MakeDirs(const std::string& path);
// Copies every file and folder of `from` into `to` that `to` does not have yet (never overwrites the
// user's files). Returns the number of files copied, or -1 when `to` cannot be created.
ZLV_PLATFORM_API int SeedDirectory(const std::string& from, const std::string& to);

} // namespace zlv
