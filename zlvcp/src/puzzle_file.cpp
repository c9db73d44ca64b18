// The crossword game's puzzle files: loading with every fault named, saving through the zlvt library.
#include "puzzle.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "zlvt.h"

namespace zlvcp {

namespace {

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Always returns false, so a refusal can be reported and returned in one statement. A null `error`
// drops only the message.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Numbers in the file are little-endian whatever the machine: the bytes 2C 01 give 0x012C, or 300.
// Callers that need a signed field cast the result.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before the shift, because a top byte of 0x80 or more shifted by
// 24 would not fit an int. The bytes 5A 58 57 44 give 0x4457585A, kPuzzleMagic.
std::int32_t I32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

// Keeps a zlvt slot open for the life of a scope.
struct Slot {
    std::int16_t n;
    explicit Slot(std::int16_t slot) : n(slot) {}
    // Closes the slot on whichever return path leaves the scope.
    ~Slot() { if (n >= 0) CLOSEPUZZLE(n); }
    // A copy would close the same slot number twice.
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
};

} // namespace

bool Puzzle::Load(const std::string& path, Puzzle* out, std::string* error) {
    // Cleared first, so that a value left by an earlier call is not reported; zero after a failure
    // is taken to mean that no slot was free.
    errno = 0;
    const std::int16_t n = OPENPUZZLE(path.c_str(), ZLVT_OPEN_READ);
    if (n < 0) {
        const int e = errno;
        return Fail(error, "it cannot be opened (" + std::string(e ? std::strerror(e) : "no free slot") + ")");
    }
    Slot slot(n);
    const auto* image = static_cast<const std::uint8_t*>(GETFILEHEADER(n, nullptr));
    if (!image) return Fail(error, "it is too short, too long or cannot be read");
    // `image` comes without a length, so the size is read from the file itself. If this open fails
    // the size stays 0 and the checks below refuse the puzzle.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    long size = 0;
    if (f) {
        std::fseek(f, 0, SEEK_END);
        size = std::ftell(f);
        std::fclose(f);
    }
    const std::size_t fileSize = static_cast<std::size_t>(size);
    // Tested before the version, so a foreign file is called foreign and not a puzzle of some odd
    // version.
    if (I32(image) != kPuzzleMagic || I32(image + 4) != kPuzzleCode) return Fail(error, "it is not a puzzle of this game");
    if (image[8] != kPuzzleVersion)
        return Fail(error, "it is a puzzle of version " + std::to_string(image[8]) + ", which this game does not know");
    // The limits also bound the allocation below: at most 21 * 21 = 441 cells.
    const int dim = static_cast<std::int16_t>(U16(image + 12));
    if (dim < kMinDimension || dim > kMaxDimension) return Fail(error, "its grid size is damaged");
    const std::size_t cellOffset = U16(image + 14), clueOffset = U16(image + 16);
    const std::size_t mediaLength = U16(image + 28);
    // Cells must begin straight after the media path. That the clue position is also the exact end
    // of the cells is proved after the cell loop.
    if (cellOffset != ZLVT_MEDIA_PATH_OFFSET + mediaLength || clueOffset > fileSize)
        return Fail(error, "its cell or clue position is damaged");

    // Filled locally and moved to `out` only at the end, so a refused file leaves the caller's
    // puzzle as it was.
    Puzzle p;
    p.m_dim = dim;
    p.m_project = U16(image + 10);
    p.m_seconds = I32(image + 18);
    if (p.m_seconds < 0) p.m_seconds = 0;
    p.m_media.assign(reinterpret_cast<const char*>(image + ZLVT_MEDIA_PATH_OFFSET), mediaLength);
    // Texts are written without their length's terminator: a zero byte inside one would be cut there.
    if (p.m_media.find('\0') != std::string::npos) return Fail(error, "its media path holds a zero byte");
    p.m_cells.resize(static_cast<std::size_t>(dim * dim));
    std::size_t at = cellOffset;
    // Starts all black; the loop puts in the letters it reads, giving NumberGrid a grid to number
    // independently of the file's own numbers.
    std::vector<std::string> rows(static_cast<std::size_t>(dim), std::string(static_cast<std::size_t>(dim), '#'));
    for (int i = 0; i < dim * dim; ++i) {
        if (at >= clueOffset) return Fail(error, "it has fewer cells than its grid");
        Cell& cell = p.m_cells[static_cast<std::size_t>(i)];
        // A black square takes one zero byte and a white cell a whole record, so a cell's position
        // is known only by walking the ones before it.
        if (image[at] == 0) {
            ++at;
            continue;
        }
        if (at + ZLVT_CELL_BYTES > clueOffset) return Fail(error, "its last cell is cut short");
        cell.actual = static_cast<char>(image[at]);
        cell.entered = static_cast<char>(image[at + 1]);
        // Bits other than the two known flags are dropped.
        cell.flags = image[at + 2] & (kFlagWrong | kFlagChecked);
        cell.number = U16(image + at + 4);
        if (!IsLetter(cell.actual) || (cell.entered != 0 && !IsLetter(cell.entered)))
            return Fail(error, "a cell holds a character that is not a letter");
        rows[static_cast<std::size_t>(i / dim)][static_cast<std::size_t>(i % dim)] = cell.actual;
        at += ZLVT_CELL_BYTES;
    }
    if (at != clueOffset) return Fail(error, "it has more cells than its grid");

    const int clueCount = static_cast<std::int16_t>(U16(image + 26));
    // The direction is part of the key because an across and a down word can start in the same
    // cell. A repeated key overwrites the earlier text; the count comparison at the end then
    // refuses the file.
    std::map<std::pair<int, int>, std::string> texts; // (root, across) -> text
    for (int i = 0; i < clueCount; ++i) {
        if (at + ZLVT_CLUE_BYTES > fileSize) return Fail(error, "its clues are cut short");
        const std::uint16_t root = U16(image + at), tail = U16(image + at + 2);
        const std::size_t len = U16(image + at + 4);
        at += ZLVT_CLUE_BYTES;
        if (at + len > fileSize) return Fail(error, "a clue text is cut short");
        // The tail serves only to tell the direction: root 258 (row 1, column 2) and tail 260 (row
        // 1, column 4) share a row, so the word runs across. Its length comes from the numbering.
        const bool across = XYRow(root) == XYRow(tail);
        std::string& text = texts[{root, across ? 1 : 0}];
        text.assign(reinterpret_cast<const char*>(image + at), len);
        if (text.find('\0') != std::string::npos) return Fail(error, "a clue text holds a zero byte");
        at += len;
    }
    for (std::size_t i = at; i < fileSize; ++i)
        if (image[i] != 0) return Fail(error, "it has bytes after its last clue");

    // The grid decides which words exist and in what order, so clues stored in another order still
    // end up across first, then down.
    for (const Word& w : NumberGrid(rows)) {
        if (p.At(w.row, w.col).number != w.number) return Fail(error, "its clue numbers do not match its grid");
        auto it = texts.find({PackXY(w.row, w.col), w.across ? 1 : 0});
        if (it == texts.end() || it->second.empty())
            return Fail(error, "the word " + std::to_string(w.number) + (w.across ? " across" : " down") + " has no clue");
        p.m_clues.push_back({w.number, w.across, w.row, w.col, w.length, it->second});
    }
    // Each word has found its text by now, so a larger count means a duplicate clue or one that
    // starts no word.
    if (p.m_clues.empty() || static_cast<int>(p.m_clues.size()) != clueCount)
        return Fail(error, "its clues do not match its grid");
    *out = std::move(p);
    return true;
}

bool Puzzle::Save(const std::string& path, std::string* error) const {
    const std::string temp = path + ".new";
    {
        const std::int16_t n = OPENPUZZLE(temp.c_str(), ZLVT_OPEN_CREATE);
        if (n < 0) return Fail(error, "cannot create " + temp + ": " + std::strerror(errno));
        // The enclosing block ends before the read-back, so the slot is closed by the time Load
        // opens the file.
        Slot slot(n);
        COREHEADER h{};
        h.m_lMagic = kPuzzleMagic;
        h.m_lDll4CC = kPuzzleCode;
        h.m_uchVersion = kPuzzleVersion;
        h.m_wProject = static_cast<std::uint16_t>(m_project);
        h.m_nDimension = static_cast<std::int16_t>(m_dim);
        h.m_lTimeElapsed = static_cast<std::int32_t>(m_seconds);
        // Computed afresh from the grid; Load does not read it back.
        h.m_lScore = ComputeScore();
        h.m_nMaxClues = static_cast<std::int16_t>(m_clues.size());
        h.m_lpszMediaPath = m_media.c_str();
        SETFILEHEADER(n, &h);
        for (const Cell& c : m_cells) {
            CORECELL rec{};
            rec.m_chActual = c.Black() ? ZLVT_BLACK_SQUARE : c.actual;
            rec.m_chEntered = c.entered;
            rec.m_chFlags = static_cast<char>(c.flags);
            rec.m_wIndex = static_cast<std::uint16_t>(c.number);
            SETCELL(n, &rec);
        }
        for (const Clue& c : m_clues) {
            CORECLUE rec{};
            rec.m_wXYRoot = PackXY(c.row, c.col);
            // The tail is the word's last cell, hence the - 1: a down word of 5 from row 0, column
            // 4 ends at row 4, packed as 4 * 256 + 4 = 1028.
            rec.m_wXYTail = c.across ? PackXY(c.row, c.col + c.length - 1) : PackXY(c.row + c.length - 1, c.col);
            rec.m_lpstrClue = c.text.c_str();
            SETCLUE(n, &rec);
        }
    }
    // The library does not report write errors: read the new file back before it replaces the old.
    Puzzle check;
    std::string why;
    if (!Load(temp, &check, &why) || check.m_cells.size() != m_cells.size()) {
        // The old file has not been touched yet, so only this save is lost.
        std::remove(temp.c_str());
        return Fail(error, "the new file could not be written whole (" + why + "); is the disk full?");
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // Kept before remove(), which may change errno.
        const int e = errno;
        std::remove(temp.c_str());
        return Fail(error, "cannot replace " + path + ": " + std::strerror(e));
    }
    return true;
}

} // namespace zlvcp
