// Fuzz target: arbitrary bytes as a puzzle file, loaded through GETFILEHEADER and walked by the offsets.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zlvt.h"

namespace {

// One in-memory file reused for every input, opened by the library through its /proc path.
int InputFile(char* path, std::size_t pathBytes) {
    static int fd = ::memfd_create("zlvt_fuzz", 0);
    std::snprintf(path, pathBytes, "/proc/self/fd/%d", fd);
    return fd;
}

unsigned Get16(const unsigned char* p) { return p[0] | (p[1] << 8); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char path[64];
    const int fd = InputFile(path, sizeof path);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || (size > 0 && ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))) {
        return 0;
    }
    const int16_t slot = OPENPUZZLE(path, ZLVT_OPEN_READ);
    if (slot < 0) {
        std::abort();
    }
    const auto* image = static_cast<const unsigned char*>(GETFILEHEADER(slot, nullptr));
    if (image != nullptr) {
        // A loaded image is the file itself, and its offsets and path lie within it.
        if (size < ZLVT_MEDIA_PATH_OFFSET || size > ZLVT_MAX_FILE_BYTES || std::memcmp(image, data, size) != 0 ||
            ZLVT_MEDIA_PATH_OFFSET + Get16(image + 28) > size || Get16(image + 14) > size || Get16(image + 16) > size) {
            std::abort();
        }
        if (GETFILEHEADER(slot, nullptr) != image) {
            std::abort();
        }
    } else if (size >= ZLVT_MEDIA_PATH_OFFSET && size <= ZLVT_MAX_FILE_BYTES &&
               ZLVT_MEDIA_PATH_OFFSET + Get16(data + 28) <= size && Get16(data + 14) <= size &&
               Get16(data + 16) <= size) {
        std::abort(); // a sound file was refused
    }
    CLOSEPUZZLE(slot);
    return 0;
}
