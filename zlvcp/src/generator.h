// Building a crossword from a word list with clues: the words are laid crossing each other on a grid.
#pragma once

#include <string>
#include <vector>

#include "puzzle.h"

namespace zlvcp {

struct WordClue {
    std::string word; // letters A-Z
    std::string clue;
};

// Reads a word list: one "WORD|clue" per line; blank lines and lines starting with '#' are skipped.
// Words are taken in capitals; a line without '|', an empty clue or a word with other characters
// than letters is an error naming its line.
bool ParseWordList(const std::string& text, std::vector<WordClue>* out, std::string* error);

// Lays the words on a grid of at most `maxDimension` rows and columns: one of the longest first, then
// the others longest first, each where it crosses most letters already laid (nearest the centre on a
// tie), never side by side with another word; of the layouts tried with each of the twelve longest
// words first, the one that lays most words is kept. Words that find no place are listed in `leftOut`. The grid is cut to the words
// and made square with black cells. Deterministic: the same list gives the same puzzle.
bool GeneratePuzzle(const std::vector<WordClue>& words, int maxDimension, Puzzle* out,
                    std::vector<std::string>* leftOut, std::string* error);

} // namespace zlvcp
