// zlvcp_gen: builds a puzzle file from a word list with clues ("WORD|clue" lines).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "generator.h"
#include "zlv/atomic_file.h"

// Reads a word list, has a puzzle built from it, reports the words that found no place, prints the
// solution and clues if asked, and saves the result. The steps run in this order and the first
// failure ends the program. The exit code is 2 for a wrong command line, 1 for a failed read,
// build or save, and 0 otherwise, even when words were left out.
int main(int argc, char** argv) {
    const char* input = nullptr;
    const char* output = nullptr;
    int size = 13, project = 0;
    const char* media = "";
    bool print = false;
    // A third bare argument clears both names and ends the loop, so the usage test below catches
    // it.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc) size = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--project") && i + 1 < argc) project = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--media") && i + 1 < argc) media = argv[++i];
        else if (!std::strcmp(argv[i], "--print")) print = true;
        else if (!input) input = argv[i];
        else if (!output) output = argv[i];
        else input = nullptr, output = nullptr, i = argc;
    }
    if (!input || !output) {
        std::fprintf(stderr, "usage: zlvcp_gen WORDLIST OUTPUT.xwd [--size N] [--project N] [--media FILE] [--print]\n");
        return 2;
    }
    std::string text, error;
    if (!zlv::ReadWholeFile(input, text)) {
        std::fprintf(stderr, "zlvcp_gen: cannot read %s\n", input);
        return 1;
    }
    std::vector<zlvcp::WordClue> words;
    std::vector<std::string> leftOut;
    zlvcp::Puzzle puzzle;
    if (!zlvcp::ParseWordList(text, &words, &error) || !zlvcp::GeneratePuzzle(words, size, &puzzle, &leftOut, &error)) {
        std::fprintf(stderr, "zlvcp_gen: %s: %s\n", input, error.c_str());
        return 1;
    }
    // Left-out words are only notes. They go to stderr and so do not mix with the grid that
    // --print writes to stdout.
    for (const std::string& w : leftOut) std::fprintf(stderr, "zlvcp_gen: %s: no place for %s\n", input, w.c_str());
    if (print) {
        for (int r = 0; r < puzzle.Dimension(); ++r) {
            for (int c = 0; c < puzzle.Dimension(); ++c) std::putchar(puzzle.At(r, c).Black() ? '#' : puzzle.At(r, c).actual);
            std::putchar('\n');
        }
        for (const zlvcp::Clue& c : puzzle.Clues())
            std::printf("%d %s: %s\n", c.number, c.across ? "across" : "down", c.text.c_str());
    }
    // Set only after the build, because a successful GeneratePuzzle replaces the whole puzzle and
    // would drop values set earlier.
    puzzle.SetProject(project);
    puzzle.SetMediaPath(media);
    if (!puzzle.Save(output, &error)) {
        std::fprintf(stderr, "zlvcp_gen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
