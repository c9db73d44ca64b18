// The puzzle-file library: the table of eight open files, the writers of header, cells and clues,
// and the loader that reads a whole file into one global memory block.
#include "zlvt.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "zlv/atomic_file.h"
#include "zlv/global_memory.h"

namespace {

constexpr int kSlots = 8;
constexpr std::size_t kMaxMediaPathBytes = ZLVT_MAX_FILE_BYTES - ZLVT_MEDIA_PATH_OFFSET;
constexpr off_t kCellOffsetAt = 14;
constexpr off_t kClueOffsetAt = 16;

// One open puzzle file.
struct MCPDATA {
    int m_hFile = -1;                 // file descriptor; -1 marks a free slot
    zlv::GlobalHandle m_hBuffer = 0;  // the block holding the loaded image, or 0
    void* m_lpFileBuffer = nullptr;   // the locked image, or null
    int m_nOpenType = 0;              // the open type given to OpenPuzzle
    // A create writes into a locked temporary file beside the puzzle and renames it over the puzzle
    // at close, so an interrupted write leaves the old file whole.
    int m_hTarget = -1;          // the existing puzzle, locked exclusively while it is replaced, or -1
    std::string m_szTarget;      // the puzzle's path (creates only)
    std::string m_szTemp;        // the temporary file being written (creates only)
    bool m_bWriteFailed = false; // a write to the temporary file failed: close keeps the old puzzle
};

MCPDATA rgData[kSlots];

// The slot for a number from a caller, or null when it is out of range or not open.
MCPDATA* BusySlot(int nIndex) {
    if (nIndex < 0 || nIndex >= kSlots || rgData[nIndex].m_hFile < 0) {
        return nullptr;
    }
    return &rgData[nIndex];
}

void Put16(unsigned char* p, unsigned v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void Put32(unsigned char* p, std::uint32_t v) {
    Put16(p, v & 0xFFFFu);
    Put16(p + 2, v >> 16);
}
unsigned Get16(const unsigned char* p) { return p[0] | (p[1] << 8); }

// Writes all of `bytes`, retrying after interruptions. Returns false when the file took less.
bool WriteAll(int fd, const void* bytes, std::size_t count) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        const ssize_t n = ::write(fd, p, count);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        p += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes to the slot's file, remembering a failure so that close does not install a short file.
void SlotWrite(MCPDATA& slot, const void* bytes, std::size_t count) {
    if (!WriteAll(slot.m_hFile, bytes, count)) {
        slot.m_bWriteFailed = true;
    }
}

// Writes the current file position as 16 bits at `at`, leaving the position where it is.
void PatchOffset(int fd, off_t at) {
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    if (position < 0) {
        return;
    }
    unsigned char field[2];
    Put16(field, static_cast<unsigned>(position));
    while (::pwrite(fd, field, 2, at) < 0 && errno == EINTR) {
    }
}

// Opens a file for reading or writing in place and takes the sharing lock: readers and read-write
// opens deny writers (shared lock).
int OpenFile(const char* lpszFilePath, int nOpenType) {
    int flags = 0;
    switch (nOpenType & 3) {
    case 0: flags = O_RDONLY; break;
    case 1: flags = O_WRONLY; break;
    case 2: flags = O_RDWR; break;
    default: return -1;
    }
    const int fd = ::open(lpszFilePath, flags | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Starts a create: an existing puzzle is locked exclusively (refused while it is open elsewhere, and
// unreadable by new opens until the create ends), and the new contents go to a temporary file.
bool BeginCreate(MCPDATA& slot, const char* lpszFilePath) {
    const int target = ::open(lpszFilePath, O_RDONLY | O_CLOEXEC);
    if (target >= 0 && ::flock(target, LOCK_EX | LOCK_NB) != 0) {
        ::close(target);
        return false;
    }
    std::string temp;
    const int fd = zlv::CreateTemporaryBeside(lpszFilePath, temp);
    if (fd < 0) {
        if (target >= 0) {
            ::close(target);
        }
        return false;
    }
    slot.m_hFile = fd;
    slot.m_hTarget = target;
    slot.m_szTarget = lpszFilePath;
    slot.m_szTemp = std::move(temp);
    return true;
}

// Ends a create: the temporary file replaces the puzzle when every write reached it, else it is
// removed and the old puzzle stays.
void EndCreate(MCPDATA& slot) {
    const bool whole = !slot.m_bWriteFailed && ::fsync(slot.m_hFile) == 0;
    if (!whole || ::rename(slot.m_szTemp.c_str(), slot.m_szTarget.c_str()) != 0) {
        ::unlink(slot.m_szTemp.c_str());
    }
    if (slot.m_hTarget >= 0) {
        ::close(slot.m_hTarget);
    }
}

int OpenPuzzle(const char* lpszFilePath, int nOpenType) {
    // The free slot is found before the file is touched, so that a create refused for a full table
    // does not empty an existing file.
    int free = -1;
    for (int i = 0; i < kSlots && free < 0; ++i) {
        if (rgData[i].m_hFile < 0) {
            free = i;
        }
    }
    if (free < 0) {
        return -1;
    }
    if (lpszFilePath == nullptr || *lpszFilePath == '\0') {
        return -1;
    }
    MCPDATA slot;
    if (nOpenType == ZLVT_OPEN_CREATE) {
        if (!BeginCreate(slot, lpszFilePath)) {
            return -1;
        }
    } else {
        slot.m_hFile = OpenFile(lpszFilePath, nOpenType);
        if (slot.m_hFile < 0) {
            return -1;
        }
    }
    slot.m_nOpenType = nOpenType;
    rgData[free] = std::move(slot);
    return free;
}

void FreeImage(MCPDATA& slot) {
    if (slot.m_hBuffer != 0) {
        zlv::GlobalUnlock(slot.m_hBuffer);
        zlv::GlobalFree(slot.m_hBuffer);
    }
    slot.m_hBuffer = 0;
    slot.m_lpFileBuffer = nullptr;
}

// True when the image holds a whole header and media path and both offsets lie within it.
bool ImageIsSound(const unsigned char* image, std::size_t size) {
    if (size < ZLVT_MEDIA_PATH_OFFSET) {
        return false;
    }
    const std::size_t pathBytes = Get16(image + ZLVT_HEADER_BYTES);
    return ZLVT_MEDIA_PATH_OFFSET + pathBytes <= size && Get16(image + kCellOffsetAt) <= size &&
           Get16(image + kClueOffsetAt) <= size;
}

// Loads the whole file into a zero-filled global block locked into the slot's buffer pointer.
// Refuses files over 65535 bytes and malformed images; on any failure nothing stays allocated.
bool CreateMemoryFile(MCPDATA& slot) {
    struct stat info {};
    if (::fstat(slot.m_hFile, &info) != 0 || info.st_size < 0 || info.st_size > ZLVT_MAX_FILE_BYTES) {
        return false;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    slot.m_hBuffer = zlv::GlobalAlloc(size);
    if (slot.m_hBuffer == 0) {
        return false;
    }
    slot.m_lpFileBuffer = zlv::GlobalLock(slot.m_hBuffer);
    auto* image = static_cast<unsigned char*>(slot.m_lpFileBuffer);
    std::size_t got = 0;
    while (image != nullptr && got < size) {
        const ssize_t n = ::pread(slot.m_hFile, image + got, size - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    if (image == nullptr || got != size || !ImageIsSound(image, size)) {
        FreeImage(slot);
        return false;
    }
    return true;
}

void* GetFileHeader(int index) {
    MCPDATA* slot = BusySlot(index);
    if (slot == nullptr) {
        return nullptr;
    }
    if (slot->m_lpFileBuffer == nullptr && !CreateMemoryFile(*slot)) {
        return nullptr;
    }
    return slot->m_lpFileBuffer;
}

int SetFileHeader(int index, const _coreheader* lpHeader) {
    MCPDATA* slot = BusySlot(index);
    if (slot == nullptr || lpHeader == nullptr) {
        return 0;
    }
    unsigned char head[ZLVT_MEDIA_PATH_OFFSET];
    Put32(head + 0, static_cast<std::uint32_t>(lpHeader->m_lMagic));
    Put32(head + 4, static_cast<std::uint32_t>(lpHeader->m_lDll4CC));
    head[8] = lpHeader->m_uchVersion;
    head[9] = lpHeader->m_uchPad;
    Put16(head + 10, lpHeader->m_wProject);
    Put16(head + 12, static_cast<std::uint16_t>(lpHeader->m_nDimension));
    Put16(head + 14, lpHeader->m_wCellOffset);
    Put16(head + 16, lpHeader->m_wClueOffset);
    Put32(head + 18, static_cast<std::uint32_t>(lpHeader->m_lTimeElapsed));
    Put32(head + 22, static_cast<std::uint32_t>(lpHeader->m_lScore));
    Put16(head + 26, static_cast<std::uint16_t>(lpHeader->m_nMaxClues));
    const char* path = lpHeader->m_lpszMediaPath != nullptr ? lpHeader->m_lpszMediaPath : "";
    const std::size_t pathBytes = ::strnlen(path, kMaxMediaPathBytes);
    Put16(head + ZLVT_HEADER_BYTES, static_cast<unsigned>(pathBytes));
    SlotWrite(*slot, head, sizeof head);
    SlotWrite(*slot, path, pathBytes);
    PatchOffset(slot->m_hFile, kCellOffsetAt);
    return 1;
}

void SetCell(int nIndex, _corecell* lpcell) {
    MCPDATA* slot = BusySlot(nIndex);
    if (slot == nullptr || lpcell == nullptr) {
        return;
    }
    if (lpcell->m_chActual == ZLVT_BLACK_SQUARE) {
        lpcell->m_chActual = 0;
        const unsigned char black = 0;
        SlotWrite(*slot, &black, 1);
    } else {
        unsigned char record[ZLVT_CELL_BYTES];
        record[0] = static_cast<unsigned char>(lpcell->m_chActual);
        record[1] = static_cast<unsigned char>(lpcell->m_chEntered);
        record[2] = static_cast<unsigned char>(lpcell->m_chFlags);
        record[3] = static_cast<unsigned char>(lpcell->m_chPad);
        Put16(record + 4, lpcell->m_wIndex);
        SlotWrite(*slot, record, sizeof record);
    }
    PatchOffset(slot->m_hFile, kClueOffsetAt);
}

void SetClue(int nIndex, const _coreclue* lpclue) {
    MCPDATA* slot = BusySlot(nIndex);
    if (slot == nullptr || lpclue == nullptr) {
        return;
    }
    const char* text = lpclue->m_lpstrClue != nullptr ? lpclue->m_lpstrClue : "";
    const std::size_t textBytes = ::strnlen(text, ZLVT_MAX_FILE_BYTES);
    unsigned char record[ZLVT_CLUE_BYTES];
    Put16(record + 0, lpclue->m_wXYRoot);
    Put16(record + 2, lpclue->m_wXYTail);
    Put16(record + 4, static_cast<unsigned>(textBytes));
    SlotWrite(*slot, record, sizeof record);
    if (textBytes > 0) {
        SlotWrite(*slot, text, textBytes);
    }
}

void ClosePuzzle(int nIndex) {
    MCPDATA* slot = BusySlot(nIndex);
    if (slot == nullptr) {
        return;
    }
    if (slot->m_nOpenType == ZLVT_OPEN_CREATE) {
        EndCreate(*slot);
    }
    ::close(slot->m_hFile); // also drops the sharing lock
    FreeImage(*slot);
    *slot = MCPDATA{};
}

} // namespace

extern "C" {

ZLVT_API int16_t OPENPUZZLE(const char* lpszFilePath, int16_t nOpenType) {
    return static_cast<int16_t>(OpenPuzzle(lpszFilePath, nOpenType));
}

ZLVT_API void CLOSEPUZZLE(int16_t nIndex) { ClosePuzzle(nIndex); }

ZLVT_API void* GETFILEHEADER(int16_t index, LPCOREHEADER /*lpHeader*/) { return GetFileHeader(index); }

ZLVT_API int16_t SETFILEHEADER(int16_t index, LPCOREHEADER lpHeader) {
    return static_cast<int16_t>(SetFileHeader(index, lpHeader));
}

ZLVT_API void SETCELL(int16_t nIndex, LPCORECELL lpcell) { SetCell(nIndex, lpcell); }

ZLVT_API void SETCLUE(int16_t nIndex, LPCORECLUE lpclue) { SetClue(nIndex, lpclue); }

} // extern "C"
