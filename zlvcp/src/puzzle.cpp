// The crossword game's puzzle: numbering, checks and score, and the bytes of its file.
#include "puzzle.h"

#include <cstdint>

namespace zlvcp {

namespace {

// Keeps the rules of the crossword: where words start, which letters may be entered, what a check
// marks, how the score comes about and how the puzzle becomes bytes. NumberGrid is the base:
// FromSolution runs it on a solution grid and demands a clue for every word found. After that,
// entering and checking change only the letters and flags in the cells, and Clear resets those and
// the time. Solved, the counts, the score and Encode are worked out from this state at each call.
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

} // namespace

std::vector<Word> NumberGrid(const std::vector<std::string>& rows) {
    const int h = static_cast<int>(rows.size());
    // Everything outside the grid counts as black, so the edges need no special case below and
    // rows may differ in length.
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
            // A word starts where the cell before is black and the next one is white, so a lone
            // letter starts none: "CAT#A" holds one word across, of length 3.
            const bool startsAcross = !white(r, c - 1) && white(r, c + 1);
            const bool startsDown = !white(r - 1, c) && white(r + 1, c);
            if (!startsAcross && !startsDown) continue;
            // Raised once per cell, so words across and down from the same cell share a number.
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
    // Across words come first, then down words, each in reading order. FromSolution stores the
    // clues in this order, so the indexes used by ClueAt and CheckWord follow it.
    across.insert(across.end(), down.begin(), down.end());
    return across;
}

bool Puzzle::FromSolution(const std::vector<std::string>& rows, const std::vector<ClueText>& clues, Puzzle* out,
                          std::string* error) {
    const int dim = static_cast<int>(rows.size());
    if (dim < kMinDimension || dim > kMaxDimension)
        return Fail(error, "the grid must have " + std::to_string(kMinDimension) + " to " +
                               std::to_string(kMaxDimension) + " rows");
    // Built on the side and moved to *out only at the end: a failure leaves *out as it was, and
    // success replaces all of it.
    Puzzle p;
    p.m_dim = dim;
    p.m_cells.resize(static_cast<std::size_t>(dim * dim));
    for (int r = 0; r < dim; ++r) {
        const std::string& row = rows[static_cast<std::size_t>(r)];
        // Has to come before the cells are read, since a short row would be indexed past its end.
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
        // The search does not stop at a hit, so of two clues for the same word the last one
        // counts. A clue that matches no word is passed over without an error.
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

int Puzzle::ClueAt(int row, int col, bool across) const {
    if (!Inside(row, col) || At(row, col).Black()) return -1;
    // A cell lies in at most one word per direction, so the first hit is the answer. A white cell
    // without a neighbour in that direction gives -1.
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
    // A blank clears the cell just as 0 does.
    if (letter == ' ') letter = 0;
    if (letter != 0 && !IsLetter(letter)) return false;
    Cell& cell = Mutable(row, col);
    // The wrong mark belongs to the old letter and goes when the letter changes; the same letter
    // again keeps it. kFlagChecked stays either way, so retyping does not win back the cost of a
    // check.
    if (cell.entered != letter) cell.flags &= static_cast<std::uint8_t>(~kFlagWrong);
    cell.entered = letter;
    return true;
}

bool Puzzle::CheckOne(int row, int col, int* wrong) {
    Cell& cell = Mutable(row, col);
    // Empty cells are passed over, so checking them neither marks them nor costs points.
    if (cell.Black() || cell.entered == 0) return false;
    // A flag and not a count, so checking the same cell again costs nothing more.
    cell.flags |= kFlagChecked;
    if (cell.entered != cell.actual) {
        cell.flags |= kFlagWrong;
        // Counts every wrong letter found now, including those marked by an earlier check.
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
    // The checked flags go too, so earlier checks no longer cost points. Solution letters and
    // numbers stay.
    for (Cell& c : m_cells) {
        c.entered = 0;
        c.flags = 0;
    }
    m_seconds = 0;
}

bool Puzzle::Solved() const {
    for (const Cell& c : m_cells)
        if (!c.Black() && c.entered != c.actual) return false;
    // A puzzle without cells has nothing wrong in it, but must not count as solved.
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
        // The cost stays with the cell whatever it holds now, even if it was emptied after the
        // check.
        if (c.flags & kFlagChecked) score -= kCheckCost;
    }
    if (Solved()) score += kSolvedBonus;
    // Many checks can push the sum below zero, which is returned as 0.
    return score < 0 ? 0 : score;
}

namespace {
// Low byte first: 0x1234 becomes 34 12. Bits above the sixteenth are dropped.
void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
} // namespace

std::string Puzzle::Encode() const {
    std::string out;
    Put32(out, static_cast<std::uint32_t>(kPuzzleMagic));
    Put32(out, static_cast<std::uint32_t>(kPuzzleCode));
    out += static_cast<char>(kPuzzleVersion);
    out += '\0';
    Put16(out, static_cast<unsigned>(m_project));
    Put16(out, static_cast<unsigned>(m_dim));
    // The offsets are not known yet, so two zero bytes hold each place and the position is kept
    // for patch to fill in.
    const std::size_t cellOffsetAt = out.size();
    Put16(out, 0);
    const std::size_t clueOffsetAt = out.size();
    Put16(out, 0);
    Put32(out, static_cast<std::uint32_t>(m_seconds));
    Put32(out, static_cast<std::uint32_t>(ComputeScore()));
    Put16(out, static_cast<unsigned>(m_clues.size()));
    Put16(out, static_cast<unsigned>(m_media.size()));
    out += m_media;
    auto patch = [&out](std::size_t at, std::size_t value) {
        out[at] = static_cast<char>(value & 0xFF);
        out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
    };
    // The fixed fields before the media name take 30 bytes, so with a name of 5 bytes the cells
    // start at 35.
    patch(cellOffsetAt, out.size());
    patch(clueOffsetAt, out.size());
    for (const Cell& c : m_cells) {
        // Cells differ in size: one byte when black, six when white. They can only be read in
        // order, with the first byte telling a zero from a solution letter.
        if (c.Black()) {
            out += '\0';
        } else {
            out += c.actual;
            out += c.entered;
            out += static_cast<char>(c.flags);
            out += '\0';
            Put16(out, static_cast<unsigned>(c.number));
        }
        // Rewritten after each cell; the value that stays is the end of the last cell, where the
        // clues begin.
        patch(clueOffsetAt, out.size());
    }
    for (const Clue& c : m_clues) {
        Put16(out, PackXY(c.row, c.col));
        // The last cell of the word, hence the - 1: five letters across from (2, 3) end at (2, 7).
        Put16(out, c.across ? PackXY(c.row, c.col + c.length - 1) : PackXY(c.row + c.length - 1, c.col));
        Put16(out, static_cast<unsigned>(c.text.size()));
        out += c.text;
    }
    return out;
}

} // namespace zlvcp
