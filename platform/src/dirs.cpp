// The user's data and config directories, and seeding the data directory from the installed files.
#include "zlv/dirs.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zlv {
namespace {

// Resolves the user's directories from the environment and fills a data tree from an installed
// one. Each lookup takes the first non-empty variable: the override as it stands, then the XDG
// base plus "/zelvo", then HOME, or /tmp without it, plus a suffix. Seeding makes the target
// first, then copies only files that the target lacks, so the user's existing files survive.
std::string FromEnvOr(const char* overrideVar, const char* xdgVar, const char* homeSuffix) {
    if (const char* v = std::getenv(overrideVar); v && *v)
        return v;
    if (const char* x = std::getenv(xdgVar); x && *x)
        return std::string(x) + "/zelvo";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + homeSuffix;
}

} // namespace

std::string DataDir() { return FromEnvOr("ZELVO_HOME", "XDG_DATA_HOME", "/.local/share/zelvo"); }

std::string ConfigDir() { return FromEnvOr("ZELVO_CONFIG", "XDG_CONFIG_HOME", "/.config/zelvo"); }

bool MakeDirs(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories returns false for a directory that already exists, so the outcome is
    // judged by what is on disk.
    return std::filesystem::is_directory(path, ec);
}

// Returns -1 when the target cannot be made; a source that cannot be opened gives 0.
int SeedDirectory(const std::string& from, const std::string& to) {
    namespace fs = std::filesystem;
    if (!MakeDirs(to))
        return -1;
    std::error_code ec;
    int copied = 0;
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        fs::path target = fs::path(to) / fs::relative(it->path(), from, ec);
        if (it->is_directory(ec)) {
            fs::create_directories(target, ec);
        } else if (!fs::exists(target, ec)) {
            fs::create_directories(target.parent_path(), ec);
            if (fs::copy_file(it->path(), target, ec))
                ++copied;
        }
    }
    return copied;
}

} // namespace zlv
