// Atomic whole-file writes (temporary file, fsync, rename) and whole-file reads.
#include "zlv/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zlv {
namespace {

// Replaces a file by filling a temporary in the same folder, syncing it and renaming it over the
// target, so a reader finds either the old contents or the new. WriteFileAtomic gets its temporary
// from CreateTemporaryBeside, whose exclusive lock lasts until the descriptor is closed.
// RemoveStaleTemporaries finds leftovers by name and passes over those whose lock is held. The
// name pattern and the name test rest on the same two constants, so they have to change together.
void SetError(std::string* error, const std::string& what) {
    if (error)
        *error = what + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take fewer bytes than offered, so the view shrinks by what was taken: 10
        // bytes with 4 accepted leaves 6 for the next round.
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

constexpr std::string_view kTempMark = ".tmp";
constexpr std::size_t kTempSuffixChars = 6;

} // namespace

std::string TemporaryPattern(const std::string& path) {
    return path + std::string(kTempMark) + std::string(kTempSuffixChars, 'X');
}

bool IsTemporaryName(std::string_view name) {
    const std::size_t tail = kTempMark.size() + kTempSuffixChars;
    // At least one character must stand before the ten-character tail: "a.tmpAb12Cd" passes,
    // ".tmpAb12Cd" does not.
    if (name.size() <= tail)
        return false;
    const std::string_view mark = name.substr(name.size() - tail, kTempMark.size());
    if (mark != kTempMark)
        return false;
    for (char c : name.substr(name.size() - kTempSuffixChars)) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum)
            return false;
    }
    return true;
}

int CreateTemporaryBeside(const std::string& path, std::string& temp) {
    // mkostemp overwrites the X characters in place, so on return `temp` holds the real name the
    // caller needs for its rename or unlink.
    temp = TemporaryPattern(path);
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    // The lock tells a later start-up's clean-up that this file is still being written.
    ::flock(fd, LOCK_EX);
    // Keep the permissions of the file being replaced (mkstemp gives 0600).
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    else
        ::fchmod(fd, 0644);
    return fd;
}

int RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name))
            continue;
        const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + entry->d_name;
        // O_NOFOLLOW makes the open fail on a symbolic link, so a link with a matching name is
        // skipped.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat info {};
        // Only regular files no live writer holds: a locked one is another process's write.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(path.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

bool WriteFileAtomic(const std::string& path, std::string_view contents, std::string* error) {
    std::string temp;
    const int fd = CreateTemporaryBeside(path, temp);
    if (fd < 0) {
        SetError(error, "cannot create a temporary file beside " + path);
        return false;
    }
    // The sync comes before the rename, so the target name never points at data not yet flushed. A
    // failed write skips the sync and leaves its own errno for the message.
    bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
    if (!ok)
        SetError(error, "cannot write " + path);
    // Renamed while still open and locked, so no clean-up can take it between the two steps.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, "cannot replace " + path);
        ok = false;
    }
    if (!ok)
        ::unlink(temp.c_str());
    ::close(fd);
    return ok;
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
    contents.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char chunk[8192];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // After a read error the result is false, but `contents` keeps the bytes gathered so
            // far.
            ok = false;
            break;
        }
        if (n == 0)
            break;
        contents.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

} // namespace zlv
