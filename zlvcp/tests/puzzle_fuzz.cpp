// Fuzz target: arbitrary bytes as a puzzle file of the crossword game; a puzzle that loads must be
// whole (every clue's word inside the grid, on white cells) and save and load again unchanged.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "puzzle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int fd = ::memfd_create("zlvcp_fuzz", 0);
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || (size > 0 && ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)))
        return 0;
    zlvcp::Puzzle p;
    std::string error;
    if (!zlvcp::Puzzle::Load(path, &p, &error)) {
        if (error.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    const int dim = p.Dimension();
    for (const zlvcp::Clue& c : p.Clues()) {
        if (c.length < 2 || c.text.empty()) std::abort();
        for (int i = 0; i < c.length; ++i) {
            const int r = c.across ? c.row : c.row + i, col = c.across ? c.col + i : c.col;
            if (r < 0 || col < 0 || r >= dim || col >= dim || p.At(r, col).Black()) std::abort();
        }
    }
    static const std::string copy = "/tmp/zlvcp_fuzz_" + std::to_string(::getpid()) + ".xwd";
    zlvcp::Puzzle again;
    if (!p.Save(copy, &error) || !zlvcp::Puzzle::Load(copy, &again, &error) || again.Clues().size() != p.Clues().size() ||
        again.FilledCount() != p.FilledCount() || again.Seconds() != p.Seconds())
        std::abort();
    std::remove(copy.c_str());
    return 0;
}
