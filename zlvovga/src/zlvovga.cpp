// The bitmap resource library: finds a packed DIB by number in the blob the artwork generator drew.
#include "zlvovga.h"

#include <cstddef>
#include <cstdint>

namespace {

// One bitmap of the blob: its number, where its packed DIB starts and how many bytes it has.
struct BitmapEntry {
    std::uint16_t wId;
    std::uint32_t dwOffset;
    std::uint32_t dwSize;
};

// Sorted by number; written by the generator.
constexpr BitmapEntry kBitmaps[] = {
#include "zlvovga_index.inc"
};
constexpr std::uint32_t kBitmapCount = sizeof(kBitmaps) / sizeof(kBitmaps[0]);

} // namespace

// The blob itself, embedded as read-only data; the symbols stay inside the library.
extern "C" const std::uint8_t zlvovga_blob_start[];
asm(".section .rodata\n"
    ".balign 16\n"
    ".globl zlvovga_blob_start\n"
    ".hidden zlvovga_blob_start\n"
    "zlvovga_blob_start:\n"
    ".incbin \"" ZLVOVGA_BLOB_PATH "\"\n"
    ".byte 0\n"
    ".previous\n");

namespace {

const BitmapEntry* FindEntry(std::uint16_t wId) {
    std::uint32_t lo = 0;
    std::uint32_t hi = kBitmapCount;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (kBitmaps[mid].wId < wId) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo < kBitmapCount && kBitmaps[lo].wId == wId) {
        return &kBitmaps[lo];
    }
    return nullptr;
}

} // namespace

extern "C" {

ZLVOVGA_API const uint8_t* ZLVOVGA_FINDBITMAP(uint16_t id, uint32_t* size) {
    const BitmapEntry* entry = FindEntry(id);
    if (size != nullptr) {
        *size = entry != nullptr ? entry->dwSize : 0;
    }
    return entry != nullptr ? zlvovga_blob_start + entry->dwOffset : nullptr;
}

ZLVOVGA_API uint32_t ZLVOVGA_BITMAPCOUNT(void) { return kBitmapCount; }

ZLVOVGA_API uint32_t ZLVOVGA_BITMAPLIST(uint16_t* ids, uint32_t max) {
    for (std::uint32_t i = 0; i < kBitmapCount && i < max && ids != nullptr; ++i) {
        ids[i] = kBitmaps[i].wId;
    }
    return kBitmapCount;
}

} // extern "C"
