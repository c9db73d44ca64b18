// Building a crossword from a word list: greedy crossing placement, then the puzzle's numbering.
#include "generator.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace zlvcp {

namespace {

// Turns word list text into a numbered crossword in two steps. ParseWordList cleans and checks the
// lines; GeneratePuzzle then tries several layouts, keeps the best one, cuts it to a square and
// hands it to Puzzle::FromSolution. Each layout holds its letters and, per cell, the directions
// already running through it. Fit reads both to judge a spot, and Lay writes both without
// checking, so a spot must be known to be good before Lay is called. Words travel as indexes into
// the caller's list, which ties a laid word back to its clue.
std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// One trial board. grid and used must stay in step: a cell that is not '.' has at least one
// direction bit set. size, grid and used have to be set up before the first Lay.
struct Layout {
    int size = 0;
    std::vector<std::string> grid;      // '.' empty
    std::vector<std::vector<int>> used; // bit 1 across, bit 2 down
    struct Placed { int row, col; bool across; std::size_t word; };
    std::vector<Placed> placed;

    char Get(int r, int c) const {
        // Reads outside the board give '.', so Fit can look at neighbours past the edge and the
        // final cut can take a window that sticks out of the board.
        if (r < 0 || c < 0 || r >= size || c >= size) return '.';
        return grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    }

    // Crossings of `w` laid at (r, c), or -1 when it cannot lie there.
    int Fit(const std::string& w, int r, int c, bool across) const {
        // (dr, dc) is one step along the word; swapped to (dc, dr) it is one step sideways, which
        // is how the loop reaches both side neighbours. A five-letter word across at (6, 4) ends
        // at (6, 8).
        const int dr = across ? 0 : 1, dc = across ? 1 : 0, len = static_cast<int>(w.size());
        const int endR = r + dr * (len - 1), endC = c + dc * (len - 1);
        if (r < 0 || c < 0 || endR >= size || endC >= size) return -1;
        // The cells just before and just after the word must be empty, or it would run on into
        // other letters and read as a longer word.
        if (Get(r - dr, c - dc) != '.' || Get(endR + dr, endC + dc) != '.') return -1;
        int crossings = 0;
        for (int i = 0; i < len; ++i) {
            const int rr = r + dr * i, cc = c + dc * i;
            const char here = Get(rr, cc);
            if (here == '.') {
                // A new letter may not touch another word from the side.
                if (Get(rr + dc, cc + dr) != '.' || Get(rr - dc, cc - dr) != '.') return -1;
            } else {
                if (here != w[static_cast<std::size_t>(i)]) return -1;
                // A letter already there must belong to the other direction only. Without this
                // test a second copy of a word could lie exactly on the first, with every letter
                // counted as a crossing.
                if (used[static_cast<std::size_t>(rr)][static_cast<std::size_t>(cc)] & (across ? 1 : 2)) return -1;
                ++crossings;
            }
        }
        // Zero means the word can lie here but meets no other. GeneratePuzzle takes only results
        // above zero, so the laid words stay connected.
        return crossings;
    }

    // Bounds and letter clashes must be ruled out beforehand: by Fit, or for the first word by its
    // length being at most size. The direction bits are or-ed in, so a crossing cell ends up with
    // 3.
    void Lay(const std::string& w, std::size_t index, int r, int c, bool across) {
        for (std::size_t i = 0; i < w.size(); ++i) {
            const int rr = r + (across ? 0 : static_cast<int>(i)), cc = c + (across ? static_cast<int>(i) : 0);
            grid[static_cast<std::size_t>(rr)][static_cast<std::size_t>(cc)] = w[i];
            used[static_cast<std::size_t>(rr)][static_cast<std::size_t>(cc)] |= across ? 1 : 2;
        }
        placed.push_back({r, c, across, index});
    }
};

} // namespace

// Stops at the first bad line, and out then still holds the words read before it. Line numbers
// count from 1 and include the skipped lines. A repeated word is kept as an entry of its own.
bool ParseWordList(const std::string& text, std::vector<WordClue>* out, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    out->clear();
    while (std::getline(in, line)) {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        // The first bar splits the line, so a clue may itself contain bars.
        const std::size_t bar = line.find('|');
        auto fail = [&](const char* why) {
            if (error) *error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (bar == std::string::npos) return fail("no '|' between the word and its clue");
        WordClue wc{Trim(line.substr(0, bar)), Trim(line.substr(bar + 1))};
        // Trim cuts only the ends, so a blank inside the word fails here.
        for (char& ch : wc.word) {
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
            if (ch < 'A' || ch > 'Z') return fail("the word has a character that is not a letter");
        }
        if (wc.word.size() < 2) return fail("the word is shorter than two letters");
        if (wc.clue.empty()) return fail("the clue is empty");
        out->push_back(std::move(wc));
    }
    if (out->empty()) {
        if (error) *error = "the list has no words";
        return false;
    }
    return true;
}

bool GeneratePuzzle(const std::vector<WordClue>& words, int maxDimension, Puzzle* out,
                    std::vector<std::string>* leftOut, std::string* error) {
    if (maxDimension < kMinDimension || maxDimension > kMaxDimension) {
        if (error) *error = "the grid size must be " + std::to_string(kMinDimension) + " to " + std::to_string(kMaxDimension);
        return false;
    }
    std::vector<std::size_t> order(words.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Only indexes are sorted. The stable sort keeps words of equal length in list order, so the
    // result does not depend on how the library sorts ties.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return words[a].word.size() > words[b].word.size(); });

    std::vector<std::size_t> fits;
    for (std::size_t idx : order) {
        // Dropping words longer than the grid is what lets the first word be laid without asking
        // Fit. leftOut is added to, not cleared.
        if (static_cast<int>(words[idx].word.size()) > maxDimension) {
            if (leftOut) leftOut->push_back(words[idx].word);
            continue;
        }
        fits.push_back(idx);
    }
    if (fits.empty()) {
        if (error) *error = "no word fits the grid";
        return false;
    }
    // One layout per choice of the first word among the longest; the one that lays most words wins
    // (then the one with most crossings).
    Layout L;
    std::size_t bestPlaced = 0;
    int bestCrossings = -1;
    const std::size_t attempts = std::min<std::size_t>(fits.size(), 12);
    for (std::size_t first = 0; first < attempts; ++first) {
        std::vector<std::size_t> pending = fits;
        // Brings entry `first` to the front and moves those before it back by one, so the rest
        // stay longest first: with first = 2, A B C D becomes C A B D.
        std::rotate(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(first), pending.begin() + static_cast<std::ptrdiff_t>(first) + 1);
        Layout T;
        int crossings = 0;
        T.size = maxDimension;
        T.grid.assign(static_cast<std::size_t>(T.size), std::string(static_cast<std::size_t>(T.size), '.'));
        T.used.assign(static_cast<std::size_t>(T.size), std::vector<int>(static_cast<std::size_t>(T.size), 0));
        const std::string& w0 = words[pending[0]].word;
        // The first word lies across the middle row: seven letters on a grid of 13 start at row 6,
        // column 3.
        T.Lay(w0, pending[0], T.size / 2, (T.size - static_cast<int>(w0.size())) / 2, true);
        pending.erase(pending.begin());
        // Words that find no crossing yet are tried again once others are laid.
        for (int pass = 0; pass < 3 && !pending.empty(); ++pass) {
            std::vector<std::size_t> still;
            for (std::size_t idx : pending) {
                const std::string& w = words[idx].word;
                // best is still 0 after the search only if no spot crosses a letter. bestDist
                // needs no real starting value, because the first usable spot wins on x > best.
                int best = 0, bestDist = 0, bestR = 0, bestC = 0;
                bool bestAcross = true;
                for (int r = 0; r < T.size; ++r)
                    for (int c = 0; c < T.size; ++c)
                        for (bool across : {true, false}) {
                            const int x = T.Fit(w, r, c, across);
                            if (x <= 0) continue;
                            const int midR = r + (across ? 0 : static_cast<int>(w.size()) / 2);
                            const int midC = c + (across ? static_cast<int>(w.size()) / 2 : 0);
                            const int dist = std::abs(midR - T.size / 2) + std::abs(midC - T.size / 2);
                            // On a full tie the earlier spot stays: upper row first, then left
                            // column, then across before down.
                            if (x > best || (x == best && dist < bestDist)) {
                                best = x, bestDist = dist, bestR = r, bestC = c, bestAcross = across;
                            }
                        }
                if (best > 0) {
                    T.Lay(w, idx, bestR, bestC, bestAcross);
                    crossings += best;
                } else {
                    still.push_back(idx);
                }
            }
            pending.swap(still);
        }
        // The first attempt lays at least one word, so L is filled from then on. A tie on both
        // counts keeps the earlier attempt.
        if (T.placed.size() > bestPlaced || (T.placed.size() == bestPlaced && crossings > bestCrossings)) {
            bestPlaced = T.placed.size();
            bestCrossings = crossings;
            L = std::move(T);
        }
    }
    if (leftOut)
        for (std::size_t idx : fits) {
            bool laid = false;
            // Comparing indexes, not texts, tells two equal words in the list apart.
            for (const Layout::Placed& p : L.placed) laid |= p.word == idx;
            if (!laid) leftOut->push_back(words[idx].word);
        }

    // Cut the grid to the words and square it with black cells.
    int top = L.size, left = L.size, bottom = -1, right = -1;
    // The bounds start inside out, so the first letter met sets all four.
    for (int r = 0; r < L.size; ++r)
        for (int c = 0; c < L.size; ++c)
            if (L.Get(r, c) != '.') top = std::min(top, r), left = std::min(left, c), bottom = std::max(bottom, r),
                                   right = std::max(right, c);
    const int dim = std::max({bottom - top + 1, right - left + 1, kMinDimension});
    // The words sit in the middle of the square.
    top -= (dim - (bottom - top + 1)) / 2;
    left -= (dim - (right - left + 1)) / 2;
    // top and left may be negative now. With dim 13 and words nine rows high from row 0, top is
    // -2: the first two rows read outside the board and stay black.
    std::vector<std::string> rows(static_cast<std::size_t>(dim), std::string(static_cast<std::size_t>(dim), '#'));
    for (int r = 0; r < dim; ++r)
        for (int c = 0; c < dim; ++c) {
            const char ch = L.Get(r + top, c + left);
            if (ch != '.') rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = ch;
        }
    std::vector<Puzzle::ClueText> clues;
    // The numbers are 0 for now and must be filled in before FromSolution, which compares whole
    // Word values to find the clue of a word.
    for (const Layout::Placed& p : L.placed)
        clues.push_back({{0, p.across, p.row - top, p.col - left, static_cast<int>(words[p.word].word.size())},
                         words[p.word].clue});
    // The numbering decides the clue numbers; the placement rules make every word of the grid one of ours.
    for (const Word& w : NumberGrid(rows))
        for (Puzzle::ClueText& ct : clues)
            if (ct.word.across == w.across && ct.word.row == w.row && ct.word.col == w.col && ct.word.length == w.length)
                ct.word.number = w.number;
    return Puzzle::FromSolution(rows, clues, out, error);
}

} // namespace zlvcp
