// The crossword game's puzzle: numbering, checks and score, and loading and saving through zlvt.
#include "puzzle.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "zlvt.h"

namespace zlvcp {

namespace {

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::int32_t I32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Keeps a zlvt slot open for the life of a scope.
struct Slot {
    std::int16_t n;
    explicit Slot(std::int16_t slot) : n(slot) {}
    ~Slot() { if (n >= 0) CLOSEPUZZLE(n); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
};

} // namespace

std::vector<Word> NumberGrid(const std::vector<std::string>& rows) {
    const int h = static_cast<int>(rows.size());
    auto white = [&](int r, int c) {
        return r >= 0 && r < h && c >= 0 && c < static_cast<int>(rows[static_cast<std::size_t>(r)].size()) &&
               rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != '#';
    };
    std::vector<Word> across, down;
    int number = 0;
    for (int r = 0; r < h; ++r) {
        const int w = static_cast<int>(rows[static_cast<std::size_t>(r)].size());
        for (int c = 0; c < w; ++c) {
            if (!white(r, c)) continue;
            const bool startsAcross = !white(r, c - 1) && white(r, c + 1);
            const bool startsDown = !white(r - 1, c) && white(r + 1, c);
            if (!startsAcross && !startsDown) continue;
            ++number;
            if (startsAcross) {
                int len = 0;
                while (white(r, c + len)) ++len;
                across.push_back({number, true, r, c, len});
            }
            if (startsDown) {
                int len = 0;
                while (white(r + len, c)) ++len;
                down.push_back({number, false, r, c, len});
            }
        }
    }
    across.insert(across.end(), down.begin(), down.end());
    return across;
}

bool Puzzle::FromSolution(const std::vector<std::string>& rows, const std::vector<ClueText>& clues, Puzzle* out,
                          std::string* error) {
    const int dim = static_cast<int>(rows.size());
    if (dim < kMinDimension || dim > kMaxDimension)
        return Fail(error, "the grid must have " + std::to_string(kMinDimension) + " to " +
                               std::to_string(kMaxDimension) + " rows");
    Puzzle p;
    p.m_dim = dim;
    p.m_cells.resize(static_cast<std::size_t>(dim * dim));
    for (int r = 0; r < dim; ++r) {
        const std::string& row = rows[static_cast<std::size_t>(r)];
        if (static_cast<int>(row.size()) != dim) return Fail(error, "row " + std::to_string(r + 1) + " is not square");
        for (int c = 0; c < dim; ++c) {
            const char ch = row[static_cast<std::size_t>(c)];
            if (ch != '#' && !IsLetter(ch))
                return Fail(error, "row " + std::to_string(r + 1) + " holds a character that is not A-Z or #");
            p.Mutable(r, c).actual = ch == '#' ? 0 : ch;
        }
    }
    for (const Word& w : NumberGrid(rows)) {
        const ClueText* found = nullptr;
        for (const ClueText& ct : clues)
            if (ct.word == w) found = &ct;
        if (!found || found->text.empty())
            return Fail(error, "the word " + std::to_string(w.number) + (w.across ? " across" : " down") + " has no clue");
        p.Mutable(w.row, w.col).number = w.number;
        p.m_clues.push_back({w.number, w.across, w.row, w.col, w.length, found->text});
    }
    if (p.m_clues.empty()) return Fail(error, "the grid has no words");
    *out = std::move(p);
    return true;
}

bool Puzzle::Load(const std::string& path, Puzzle* out, std::string* error) {
    errno = 0;
    const std::int16_t n = OPENPUZZLE(path.c_str(), ZLVT_OPEN_READ);
    if (n < 0) {
        const int e = errno;
        return Fail(error, "it cannot be opened (" + std::string(e ? std::strerror(e) : "no free slot") + ")");
    }
    Slot slot(n);
    const auto* image = static_cast<const std::uint8_t*>(GETFILEHEADER(n, nullptr));
    if (!image) return Fail(error, "it is too short, too long or cannot be read");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    long size = 0;
    if (f) {
        std::fseek(f, 0, SEEK_END);
        size = std::ftell(f);
        std::fclose(f);
    }
    const std::size_t fileSize = static_cast<std::size_t>(size);
    if (I32(image) != kPuzzleMagic || I32(image + 4) != kPuzzleCode) return Fail(error, "it is not a puzzle of this game");
    if (image[8] != kPuzzleVersion)
        return Fail(error, "it is a puzzle of version " + std::to_string(image[8]) + ", which this game does not know");
    const int dim = static_cast<std::int16_t>(U16(image + 12));
    if (dim < kMinDimension || dim > kMaxDimension) return Fail(error, "its grid size is damaged");
    const std::size_t cellOffset = U16(image + 14), clueOffset = U16(image + 16);
    const std::size_t mediaLength = U16(image + 28);
    if (cellOffset != ZLVT_MEDIA_PATH_OFFSET + mediaLength || clueOffset > fileSize)
        return Fail(error, "its cell or clue position is damaged");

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
    std::vector<std::string> rows(static_cast<std::size_t>(dim), std::string(static_cast<std::size_t>(dim), '#'));
    for (int i = 0; i < dim * dim; ++i) {
        if (at >= clueOffset) return Fail(error, "it has fewer cells than its grid");
        Cell& cell = p.m_cells[static_cast<std::size_t>(i)];
        if (image[at] == 0) {
            ++at;
            continue;
        }
        if (at + ZLVT_CELL_BYTES > clueOffset) return Fail(error, "its last cell is cut short");
        cell.actual = static_cast<char>(image[at]);
        cell.entered = static_cast<char>(image[at + 1]);
        cell.flags = image[at + 2] & (kFlagWrong | kFlagChecked);
        cell.number = U16(image + at + 4);
        if (!IsLetter(cell.actual) || (cell.entered != 0 && !IsLetter(cell.entered)))
            return Fail(error, "a cell holds a character that is not a letter");
        rows[static_cast<std::size_t>(i / dim)][static_cast<std::size_t>(i % dim)] = cell.actual;
        at += ZLVT_CELL_BYTES;
    }
    if (at != clueOffset) return Fail(error, "it has more cells than its grid");

    const int clueCount = static_cast<std::int16_t>(U16(image + 26));
    std::map<std::pair<int, int>, std::string> texts; // (root, across) -> text
    for (int i = 0; i < clueCount; ++i) {
        if (at + ZLVT_CLUE_BYTES > fileSize) return Fail(error, "its clues are cut short");
        const std::uint16_t root = U16(image + at), tail = U16(image + at + 2);
        const std::size_t len = U16(image + at + 4);
        at += ZLVT_CLUE_BYTES;
        if (at + len > fileSize) return Fail(error, "a clue text is cut short");
        const bool across = XYRow(root) == XYRow(tail);
        std::string& text = texts[{root, across ? 1 : 0}];
        text.assign(reinterpret_cast<const char*>(image + at), len);
        if (text.find('\0') != std::string::npos) return Fail(error, "a clue text holds a zero byte");
        at += len;
    }
    if (at != fileSize) return Fail(error, "it has bytes after its last clue");

    for (const Word& w : NumberGrid(rows)) {
        if (p.At(w.row, w.col).number != w.number) return Fail(error, "its clue numbers do not match its grid");
        auto it = texts.find({PackXY(w.row, w.col), w.across ? 1 : 0});
        if (it == texts.end() || it->second.empty())
            return Fail(error, "the word " + std::to_string(w.number) + (w.across ? " across" : " down") + " has no clue");
        p.m_clues.push_back({w.number, w.across, w.row, w.col, w.length, it->second});
    }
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
        Slot slot(n);
        COREHEADER h{};
        h.m_lMagic = kPuzzleMagic;
        h.m_lDll4CC = kPuzzleCode;
        h.m_uchVersion = kPuzzleVersion;
        h.m_wProject = static_cast<std::uint16_t>(m_project);
        h.m_nDimension = static_cast<std::int16_t>(m_dim);
        h.m_lTimeElapsed = static_cast<std::int32_t>(m_seconds);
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
            rec.m_wXYTail = c.across ? PackXY(c.row, c.col + c.length - 1) : PackXY(c.row + c.length - 1, c.col);
            rec.m_lpstrClue = c.text.c_str();
            SETCLUE(n, &rec);
        }
    }
    // The library does not report write errors: read the new file back before it replaces the old.
    Puzzle check;
    std::string why;
    if (!Load(temp, &check, &why) || check.m_cells.size() != m_cells.size()) {
        std::remove(temp.c_str());
        return Fail(error, "the new file could not be written whole (" + why + "); is the disk full?");
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        std::remove(temp.c_str());
        return Fail(error, "cannot replace " + path + ": " + std::strerror(e));
    }
    return true;
}

int Puzzle::ClueAt(int row, int col, bool across) const {
    if (!Inside(row, col) || At(row, col).Black()) return -1;
    for (std::size_t i = 0; i < m_clues.size(); ++i) {
        const Clue& c = m_clues[i];
        if (c.across != across) continue;
        if (across && c.row == row && col >= c.col && col < c.col + c.length) return static_cast<int>(i);
        if (!across && c.col == col && row >= c.row && row < c.row + c.length) return static_cast<int>(i);
    }
    return -1;
}

bool Puzzle::Enter(int row, int col, char letter) {
    if (!Inside(row, col) || At(row, col).Black()) return false;
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter == ' ') letter = 0;
    if (letter != 0 && !IsLetter(letter)) return false;
    Cell& cell = Mutable(row, col);
    if (cell.entered != letter) cell.flags &= static_cast<std::uint8_t>(~kFlagWrong);
    cell.entered = letter;
    return true;
}

bool Puzzle::CheckOne(int row, int col, int* wrong) {
    Cell& cell = Mutable(row, col);
    if (cell.Black() || cell.entered == 0) return false;
    cell.flags |= kFlagChecked;
    if (cell.entered != cell.actual) {
        cell.flags |= kFlagWrong;
        ++*wrong;
    }
    return true;
}

int Puzzle::CheckCell(int row, int col) {
    int wrong = 0;
    if (Inside(row, col)) CheckOne(row, col, &wrong);
    return wrong;
}

int Puzzle::CheckWord(int clue) {
    int wrong = 0;
    if (clue < 0 || clue >= static_cast<int>(m_clues.size())) return 0;
    const Clue& c = m_clues[static_cast<std::size_t>(clue)];
    for (int i = 0; i < c.length; ++i) CheckOne(c.across ? c.row : c.row + i, c.across ? c.col + i : c.col, &wrong);
    return wrong;
}

int Puzzle::CheckGrid() {
    int wrong = 0;
    for (int r = 0; r < m_dim; ++r)
        for (int c = 0; c < m_dim; ++c) CheckOne(r, c, &wrong);
    return wrong;
}

void Puzzle::Clear() {
    for (Cell& c : m_cells) {
        c.entered = 0;
        c.flags = 0;
    }
    m_seconds = 0;
}

bool Puzzle::Solved() const {
    for (const Cell& c : m_cells)
        if (!c.Black() && c.entered != c.actual) return false;
    return !m_cells.empty();
}

int Puzzle::FilledCount() const {
    int n = 0;
    for (const Cell& c : m_cells) n += !c.Black() && c.entered != 0;
    return n;
}

int Puzzle::WhiteCount() const {
    int n = 0;
    for (const Cell& c : m_cells) n += !c.Black();
    return n;
}

int Puzzle::ComputeScore() const {
    int score = 0;
    for (const Cell& c : m_cells) {
        if (c.Black()) continue;
        if (c.entered == c.actual) score += kPointsPerLetter;
        if (c.flags & kFlagChecked) score -= kCheckCost;
    }
    if (Solved()) score += kSolvedBonus;
    return score < 0 ? 0 : score;
}

} // namespace zlvcp
