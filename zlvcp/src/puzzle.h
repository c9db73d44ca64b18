// The crossword game's puzzle: grid, numbering, clues, checks, score, and its file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zlvcp {

// The values this program writes into the puzzle header and checks when it loads a file.
constexpr std::int32_t kPuzzleMagic = 0x4457585A;   // the bytes "ZXWD"
constexpr std::int32_t kPuzzleCode = 0x5043565A;    // the bytes "ZVCP": the game's four-character code
constexpr std::uint8_t kPuzzleVersion = 1;
constexpr int kMinDimension = 3;
constexpr int kMaxDimension = 21;

// Cell flags (m_chFlags).
constexpr std::uint8_t kFlagWrong = 0x01;   // a check found the entered letter wrong; cleared by a new letter
constexpr std::uint8_t kFlagChecked = 0x02; // the cell has been checked at least once (costs points)

// Score: points per correct letter, cost of a checked cell, bonus for a solved grid.
constexpr int kPointsPerLetter = 10;
constexpr int kCheckCost = 2;
constexpr int kSolvedBonus = 100;

struct Cell {
    char actual = 0;    // solution letter 'A'..'Z'; 0 for a black square
    char entered = 0;   // the player's letter, 0 when empty
    std::uint8_t flags = 0;
    int number = 0;     // clue number printed in the cell, 0 for none
    bool Black() const { return actual == 0; }
};

struct Clue {
    int number = 0;
    bool across = true;
    int row = 0, col = 0; // first cell
    int length = 0;
    std::string text;
};

// A word of the grid found by the numbering (without its text).
struct Word {
    int number = 0;
    bool across = true;
    int row = 0, col = 0, length = 0;
    bool operator==(const Word&) const = default;
};

// Numbers a grid given as rows of '#' (black) and any other character (white): cells are numbered
// left to right, top to bottom, where an across or a down word of two or more cells starts. Returns
// the across words then the down words, each in number order.
std::vector<Word> NumberGrid(const std::vector<std::string>& rows);

class Puzzle {
public:
    // Builds a puzzle from solution rows ('#' black, 'A'..'Z' letters) and clue texts keyed by the
    // word each describes; every word of the grid needs a text. False with `error` otherwise.
    struct ClueText { Word word; std::string text; };
    static bool FromSolution(const std::vector<std::string>& rows, const std::vector<ClueText>& clues,
                             Puzzle* out, std::string* error);

    // Loads a puzzle file; false with a message naming the fault when the file cannot be read or is
    // not a sound puzzle of this program. Zero bytes after the last clue (a block download pads the
    // file with them) are ignored. Through the zlvt library (puzzle_file.cpp).
    static bool Load(const std::string& path, Puzzle* out, std::string* error);
    // Writes the puzzle to `path` through a temporary file beside it, renamed over it when whole.
    bool Save(const std::string& path, std::string* error) const;
    // The bytes Save writes, made without the library (for the demo host, which offers puzzles).
    std::string Encode() const;

    int Dimension() const { return m_dim; }
    const Cell& At(int row, int col) const { return m_cells[static_cast<std::size_t>(row * m_dim + col)]; }
    const std::vector<Clue>& Clues() const { return m_clues; }
    // The clue whose word covers (row, col) in the given direction, or -1.
    int ClueAt(int row, int col, bool across) const;

    // Enters a letter ('A'..'Z', lower case accepted) or clears the cell (0 or ' '). False for a
    // black or out-of-grid cell or another character.
    bool Enter(int row, int col, char letter);
    // Checks one cell, one clue's word or the whole grid: wrong letters get kFlagWrong, every
    // non-empty checked cell kFlagChecked. Returns the number of wrong letters found.
    int CheckCell(int row, int col);
    int CheckWord(int clue);
    int CheckGrid();
    // Empties every cell and clears the flags, the time and the score.
    void Clear();

    bool Solved() const;
    int FilledCount() const;
    int WhiteCount() const;
    // The score from the grid: points for correct letters, less the checked cells, plus the bonus.
    int ComputeScore() const;

    long Seconds() const { return m_seconds; }
    void SetSeconds(long s) { m_seconds = s; }
    int Project() const { return m_project; }
    void SetProject(int p) { m_project = p; }
    const std::string& MediaPath() const { return m_media; }
    void SetMediaPath(const std::string& p) { m_media = p; }

private:
    bool CheckOne(int row, int col, int* wrong);
    bool Inside(int row, int col) const { return row >= 0 && col >= 0 && row < m_dim && col < m_dim; }
    Cell& Mutable(int row, int col) { return m_cells[static_cast<std::size_t>(row * m_dim + col)]; }

    int m_dim = 0;
    std::vector<Cell> m_cells;
    std::vector<Clue> m_clues; // across in number order, then down
    long m_seconds = 0;
    int m_project = 0;
    std::string m_media;
};

// Coordinates of a cell as the file packs them into a clue's root and tail: row * 256 + column.
inline std::uint16_t PackXY(int row, int col) { return static_cast<std::uint16_t>(row * 256 + col); }
inline int XYRow(std::uint16_t xy) { return xy >> 8; }
inline int XYCol(std::uint16_t xy) { return xy & 0xFF; }

} // namespace zlvcp
