// Unpacking a received zip archive with libzip, inside the destination directory only.
#include "listings/download_unzip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace zlvo::download {

namespace {

namespace fs = std::filesystem;

// Largest archive read: the protocol's 65535 blocks of 1018 bytes.
constexpr std::uint64_t kMaxArchiveBytes = 65535ull * 1018;

// Reads the whole file into memory because the archive is opened from a buffer later, where the
// padding at its end can be left off. On failure `error` holds the message for the user and the
// caller stops.
bool ReadArchive(const std::string& path, std::string& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "the file " + path + " cannot be read";
        return false;
    }
    in.seekg(0, std::ios::end);
    // If the position cannot be told, tellg gives -1, which as an unsigned value lies far above
    // the limit, so the next test refuses the file before resize sees the number. The limit itself
    // is 65535 * 1018 = 66714630 bytes.
    const auto size = static_cast<std::uint64_t>(in.tellg());
    if (size > kMaxArchiveBytes) {
        error = "the archive is larger than any download";
        return false;
    }
    in.seekg(0);
    bytes.resize(static_cast<std::size_t>(size));
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        error = "the file " + path + " cannot be read";
        return false;
    }
    return true;
}

// The archive without the zero bytes after its end record: the last end record whose comment
// ends where only zeros follow.
std::size_t ArchiveEnd(const std::string& b) {
    // The fixed part of an end record takes 22 bytes. A shorter input cannot hold one, and the
    // subtraction below would wrap around.
    if (b.size() < 22) return b.size();
    // Goes from the last position where a record fits down to 0. Example: a 1500-byte archive
    // received as two blocks is 2036 bytes long. Without a comment its record starts at 1478, 1478
    // + 22 = 1500, bytes 1500 to 2035 are zero, and 1500 is returned.
    for (std::size_t p = b.size() - 22 + 1; p-- > 0;) {
        if (b[p] != 'P' || b[p + 1] != 'K' || b[p + 2] != 5 || b[p + 3] != 6) continue;
        // The comment length is stored low byte first: bytes 5 and 1 give 5 + 256 = 261. The casts
        // keep bytes from 0x80 up from turning negative where char is signed.
        const std::size_t comment = static_cast<unsigned char>(b[p + 20]) | static_cast<unsigned char>(b[p + 21]) << 8;
        const std::size_t end = p + 22 + comment;
        if (end > b.size()) continue;
        bool zeros = true;
        for (std::size_t i = end; i < b.size() && zeros; ++i) zeros = b[i] == 0;
        if (zeros) return end;
    }
    // No end record fits, so the full length is passed on and libzip decides what to report.
    return b.size();
}

struct ZipCloser {
    // zip_discard frees the handle and its source without writing anything back, which is enough
    // for an archive opened read-only.
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Opens the archive held in `bytes` (which must outlive the handle).
ZipPtr OpenArchive(const std::string& bytes, std::string& error) {
    zip_error_t ze;
    zip_error_init(&ze);
    // The 0 tells libzip not to free the buffer, which stays with the caller's string. Callers
    // declare that string before the handle so that the handle is destroyed first.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), ArchiveEnd(bytes), 0, &ze);
    if (!src) {
        error = std::string("the archive cannot be opened: ") + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return nullptr;
    }
    // ZIP_CHECKCONS asks for stricter consistency checks on the archive's headers. On success the
    // handle owns the source; on failure the source is still ours, hence zip_source_free in that
    // branch alone.
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    if (!z) {
        error = std::string("the file is not a readable zip archive (") + zip_error_strerror(&ze) + ")";
        zip_source_free(src);
        zip_error_fini(&ze);
        return nullptr;
    }
    zip_error_fini(&ze);
    return ZipPtr(z);
}

// Whole megabytes, rounded down, from 1048576 bytes up, and the exact count below that. The
// default limit of 268435456 bytes reads "256 MB".
std::string SizeText(std::uint64_t bytes) {
    if (bytes >= 1024 * 1024) return std::to_string(bytes / (1024 * 1024)) + " MB";
    return std::to_string(bytes) + " bytes";
}

enum class ItemKind { File, Directory, Refused };

// Goes by the Unix mode when the entry was made on Unix, otherwise by a trailing '/'. The mode
// sits in the upper 16 bits of the attributes: 0xA1FF0000 gives mode 0xA1FF and type 0xA000, a
// symbolic link, which is refused. A mode without type bits falls back to the name.
ItemKind KindOf(zip_t* z, zip_uint64_t i, const std::string& name) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    const bool dirName = !name.empty() && name.back() == '/';
    if (zip_file_get_external_attributes(z, i, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX) {
        const unsigned mode = attributes >> 16;
        const unsigned type = mode & S_IFMT;
        if (type == S_IFDIR) return ItemKind::Directory;
        if (type != 0 && type != S_IFREG) return ItemKind::Refused; // links, devices, pipes
    }
    return dirName ? ItemKind::Directory : ItemKind::File;
}

// True when no part of `dir` below `root` is a symbolic link (so writes stay inside `root`).
bool NoLinksBelow(const fs::path& root, const fs::path& relative) {
    // Walks down one component at a time, since a link in the middle of the path would redirect
    // everything below it. The root itself is not tested.
    fs::path p = root;
    for (const auto& part : relative) {
        p /= part;
        std::error_code ec;
        const auto st = fs::symlink_status(p, ec);
        if (ec) return true; // not there yet: it will be made as a directory
        if (fs::is_symlink(st)) return false;
    }
    return true;
}

} // namespace

bool SafeItemName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name.front() == '/') return false;
    // Refuses "C:x" and with it any other name whose second character is a colon.
    if (name.size() >= 2 && name[1] == ':') return false;
    // The unsigned type matters: as signed values, bytes from 0x80 up would count as below 0x20
    // and names with accented letters would be refused.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '\\') return false;
    std::size_t start = 0;
    // One trailing '/' marks a folder and is taken off first. "a//" leaves "a/", whose last part
    // is empty, so it is refused.
    const std::string body = name.back() == '/' ? name.substr(0, name.size() - 1) : name;
    if (body.empty()) return false;
    // The bound includes body.size() so that the empty part after a closing '/' is examined too.
    while (start <= body.size()) {
        const std::size_t slash = body.find('/', start);
        const std::string part = body.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string FirstItemName(const std::string& archivePath, std::string& error) {
    std::string bytes;
    if (!ReadArchive(archivePath, bytes, error)) return {};
    ZipPtr z = OpenArchive(bytes, error);
    if (!z) return {};
    if (zip_get_num_entries(z.get(), 0) < 1) {
        error = "the archive is empty";
        return {};
    }
    const char* name = zip_get_name(z.get(), 0, ZIP_FL_ENC_RAW);
    return name ? name : "";
}

// Works in three passes: check the entries, ask about files already there, then write. A failure
// in the first two leaves the destination untouched; one in the third keeps the files finished so
// far, which `written` lists, and leaves `ok` false.
UnzipResult Unzip(const std::string& archivePath, const std::string& destinationDir, const UnzipProgress& progress,
                  const UnzipLimits& limits, const ReplaceQuestion& replace) {
    UnzipResult r;
    std::string bytes;
    if (!ReadArchive(archivePath, bytes, r.error)) return r;
    ZipPtr z = OpenArchive(bytes, r.error);
    if (!z) return r;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    if (count < 1) {
        r.error = "the archive is empty";
        return r;
    }
    if (const char* first = zip_get_name(z.get(), 0, ZIP_FL_ENC_RAW)) r.firstItem = first;
    if (static_cast<std::uint64_t>(count) > limits.maxEntries) {
        r.error = "the archive holds more than " + std::to_string(limits.maxEntries) + " items";
        return r;
    }

    // Every item is checked before anything is written.
    struct Item {
        std::string name;
        ItemKind kind;
        zip_uint64_t size;
    };
    // One element per entry in archive order, so the position here is also the libzip index used
    // to open the entry later. Skipping an entry would shift the two apart.
    std::vector<Item> items;
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        if (zip_stat_index(z.get(), index, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            r.error = std::string("an item of the archive cannot be read: ") + zip_strerror(z.get());
            return r;
        }
        const std::string name = st.name;
        if (!SafeItemName(name)) {
            r.error = "the archive holds an item with an unsafe name (" + name.substr(0, 60) + ")";
            return r;
        }
        const ItemKind kind = KindOf(z.get(), index, name);
        if (kind == ItemKind::Refused) {
            r.error = "the archive holds a link or special file (" + name.substr(0, 60) + ")";
            return r;
        }
        // An entry without a declared size counts as 0, so the first byte it yields later fails
        // the size test.
        const zip_uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        total += size;
        if (total > limits.maxTotalBytes) {
            r.error = "the archive would unpack to more than " + SizeText(limits.maxTotalBytes);
            return r;
        }
        items.push_back({name, kind, size});
    }

    const fs::path root(destinationDir);
    if (replace) {
        std::vector<std::string> existing;
        for (const Item& item : items) {
            std::error_code ec;
            // symlink_status does not follow links, so a link under the item's name counts as
            // existing even when its target is gone.
            if (item.kind == ItemKind::File && fs::exists(fs::symlink_status(root / item.name, ec))) existing.push_back(item.name);
        }
        if (!existing.empty() && !replace(existing)) {
            r.declined = true;
            r.error = "the files already there were kept";
            return r;
        }
    }
    // Counts the bytes really unpacked. The sizes added up before are merely what the archive
    // declares.
    std::uint64_t written = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const fs::path relative(item.kind == ItemKind::Directory ? item.name.substr(0, item.name.size() - 1) : item.name);
        const fs::path parent = relative.parent_path();
        // For a file the parent is enough: the final rename replaces a link of that name instead
        // of writing through it. A folder is checked down to its last part.
        if (!NoLinksBelow(root, item.kind == ItemKind::Directory ? relative : parent)) {
            r.error = "the destination holds a link where the item " + item.name.substr(0, 60) + " goes";
            return r;
        }
        std::error_code ec;
        if (item.kind == ItemKind::Directory) {
            fs::create_directories(root / relative, ec);
            if (ec) {
                r.error = "the folder " + (root / relative).string() + " cannot be made: " + ec.message();
                return r;
            }
            continue;
        }
        if (!parent.empty()) {
            fs::create_directories(root / parent, ec);
            if (ec) {
                r.error = "the folder " + (root / parent).string() + " cannot be made: " + ec.message();
                return r;
            }
        }
        if (progress) progress(item.name, 0);
        zip_file_t* f = zip_fopen_index(z.get(), i, 0);
        if (!f) {
            r.error = "the item " + item.name.substr(0, 60) + " cannot be unpacked: " + zip_strerror(z.get());
            return r;
        }
        const fs::path target = root / relative;
        // The temporary file lies beside its target, so the rename stays within one directory and
        // the old file remains whole until then.
        const std::string temp = target.string() + ".part";
        ::unlink(temp.c_str());
        // O_EXCL makes the open fail if something has taken the name since the unlink, so no
        // existing file or link is written through.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            zip_fclose(f);
            r.error = "the file " + temp + " cannot be made: " + std::strerror(errno);
            return r;
        }
        bool ok = true;
        std::uint64_t done = 0;
        char buffer[16384];
        int lastPercent = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(f, buffer, sizeof buffer);
            if (n < 0) {
                r.error = "the item " + item.name.substr(0, 60) + " is damaged: " + zip_file_strerror(f);
                ok = false;
                break;
            }
            if (n == 0) break;
            done += static_cast<std::uint64_t>(n);
            written += static_cast<std::uint64_t>(n);
            if (done > item.size || written > limits.maxTotalBytes) {
                r.error = "the item " + item.name.substr(0, 60) + " is larger than the archive says";
                ok = false;
                break;
            }
            if (::write(fd, buffer, static_cast<std::size_t>(n)) != n) {
                r.error = "the file " + target.string() + " cannot be written: " + std::strerror(errno);
                ok = false;
                break;
            }
            const int percent = item.size ? static_cast<int>(done * 100 / item.size) : 100;
            // 100 is held back here and reported after the rename. With full reads a 40000-byte
            // item reports 40 after 16384 bytes and 81 after 32768.
            if (progress && percent != lastPercent && percent < 100) progress(item.name, percent);
            lastPercent = percent;
        }
        zip_fclose(f);
        // Some write errors show up at close, so its result counts too, but it must not overwrite
        // an earlier message.
        if (::close(fd) != 0 && ok) {
            r.error = "the file " + target.string() + " cannot be written: " + std::strerror(errno);
            ok = false;
        }
        if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
            if (ok) r.error = "the file " + target.string() + " cannot be replaced: " + std::strerror(errno);
            ::unlink(temp.c_str());
            return r;
        }
        r.written.push_back(target.string());
        if (progress) progress(item.name, 100);
    }
    r.ok = true;
    return r;
}

} // namespace zlvo::download
