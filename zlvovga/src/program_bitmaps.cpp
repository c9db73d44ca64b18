// The client program's own bitmaps (1501, 1502, 1504), embedded from the generator's blob.
#include "zlvo_program_bitmaps.h"

#include <cstdint>

namespace {

// dwOffset counts from zlvo_program_blob_start, so the index and the blob must come from the same
// generator run.
struct ProgramBitmapEntry {
    std::uint16_t wId;
    std::uint32_t dwOffset;
    std::uint32_t dwSize;
};

constexpr ProgramBitmapEntry kProgramBitmaps[] = {
#include "program_index.inc"
};

} // namespace

extern "C" const std::uint8_t zlvo_program_blob_start[];
// The closing .previous returns to the section in use before; without it, whatever the compiler
// emits next would land in .rodata.
asm(".section .rodata\n"
    ".balign 16\n"
    ".globl zlvo_program_blob_start\n"
    ".hidden zlvo_program_blob_start\n"
    "zlvo_program_blob_start:\n"
    ".incbin \"" ZLVO_PROGRAM_BLOB_PATH "\"\n"
    ".byte 0\n"
    ".previous\n");

extern "C" const uint8_t* ZlvoProgramBitmap(uint16_t id, uint32_t* size) {
    // A plain scan from the front, so the index need not be sorted; with a duplicate number the
    // first entry wins.
    for (const ProgramBitmapEntry& entry : kProgramBitmaps) {
        if (entry.wId == id) {
            if (size != nullptr) {
                *size = entry.dwSize;
            }
            return zlvo_program_blob_start + entry.dwOffset;
        }
    }
    if (size != nullptr) {
        *size = 0;
    }
    return nullptr;
}
