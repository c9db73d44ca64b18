// Tests of the crossword game's puzzle: numbering, the generator, files written and reopened, damaged
// files refused, checks and score, the shipped puzzles against their word lists, and the puzzles the
// demo host offers for download.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "generator.h"
#include "puzzle.h"
#include "zlv/atomic_file.h"
#include "zlvhost/files.h"

namespace fs = std::filesystem;
using namespace zlvcp;

namespace {

// The process id keeps test programs running at the same time apart; within one run each call
// gives the same folder.
fs::path TempDir() {
    fs::path dir = fs::temp_directory_path() / ("zlvcp_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// A 5 x 5 grid with words of every kind of start.
const std::vector<std::string> kSmallGrid = {
    "CAT#S",
    "A#OAK",
    "RUN#I",
    "#SEAT",
    "ME#TE",
};

// Takes the words from NumberGrid, so none lacks a text. Texts depend on the number alone: 1
// across and 1 down are both "clue 1". EXPECT is used because ASSERT cannot return from a function
// with a result.
Puzzle SmallPuzzle() {
    std::vector<Puzzle::ClueText> clues;
    for (const Word& w : NumberGrid(kSmallGrid)) clues.push_back({w, "clue " + std::to_string(w.number)});
    Puzzle p;
    std::string error;
    EXPECT_TRUE(Puzzle::FromSolution(kSmallGrid, clues, &p, &error)) << error;
    return p;
}

std::string ReadBytes(const fs::path& p) {
    std::string s;
    zlv::ReadWholeFile(p.string(), s);
    return s;
}

} // namespace

// Covers the kinds of start: row 0, column 0 begins both an across and a down word under one
// number; row 0, column 4 begins only a down word, having no cell to its right. Row 1, column 3
// has black above and below and a letter to its left, so it gets no number.
TEST(Numbering, SmallGridAsATable) {
    const std::vector<Word> expected = {
        {1, true, 0, 0, 3},  {4, true, 1, 2, 3}, {5, true, 2, 0, 3}, {7, true, 3, 1, 4}, {9, true, 4, 0, 2},
        {10, true, 4, 3, 2}, {1, false, 0, 0, 3}, {2, false, 0, 2, 4}, {3, false, 0, 4, 5}, {6, false, 2, 1, 3},
        {8, false, 3, 3, 2},
    };
    EXPECT_EQ(NumberGrid(kSmallGrid), expected);
}

// Takes one puzzle through the whole path: word list, generator, save, load, entries, then a
// second save and load. Each stage works on what the one before wrote, so a loss anywhere shows in
// the last puzzle.
TEST(PuzzleFile, GeneratedPuzzleIsSolvedSavedAndReopenedWithItsEntries) {
    const std::string list = "PILOT|First episode\nLIVE|Not taped\nTAPE|Recorded on it\nCUE|Signal\n";
    std::vector<WordClue> words;
    std::vector<std::string> leftOut;
    std::string error;
    ASSERT_TRUE(ParseWordList(list, &words, &error)) << error;
    Puzzle p;
    ASSERT_TRUE(GeneratePuzzle(words, 9, &p, &leftOut, &error)) << error;
    // Four short words fit a 9 x 9 grid, so none may be dropped; the clue counts below rely on it.
    EXPECT_TRUE(leftOut.empty());
    EXPECT_EQ(p.Clues().size(), 4u);
    const fs::path file = TempDir() / "gen.xwd";
    ASSERT_TRUE(p.Save(file.string(), &error)) << error;
    // The bytes made without the library are the file the library writes.
    EXPECT_EQ(p.Encode(), ReadBytes(file));

    Puzzle q;
    ASSERT_TRUE(Puzzle::Load(file.string(), &q, &error)) << error;
    ASSERT_EQ(q.Clues().size(), 4u);
    // Every clue's word spells one of the list's words and carries its clue.
    for (const Clue& c : q.Clues()) {
        std::string spelled;
        for (int i = 0; i < c.length; ++i)
            spelled += q.At(c.across ? c.row : c.row + i, c.across ? c.col + i : c.col).actual;
        bool found = false;
        // Word and clue must match in the same list entry, so clues swapped between two words
        // would be found out.
        for (const WordClue& w : words) found |= w.word == spelled && w.clue == c.text;
        EXPECT_TRUE(found) << spelled;
    }
    // Fill the first clue, save, reopen: the letters, time and score are kept.
    const Clue first = q.Clues()[0];
    for (int i = 0; i < first.length; ++i) {
        const int r = first.across ? first.row : first.row + i, c = first.across ? first.col + i : first.col;
        // Enters lower case: 'T' - 'A' + 'a' is 't'. Enter has to store capitals, because Load
        // refuses a file with any other entered letter.
        ASSERT_TRUE(q.Enter(r, c, static_cast<char>(q.At(r, c).actual - 'A' + 'a')));
    }
    q.SetSeconds(75);
    // Saves over the file the puzzle was loaded from, so replacing an existing file is tested as
    // well.
    ASSERT_TRUE(q.Save(file.string(), &error)) << error;
    EXPECT_FALSE(fs::exists(file.string() + ".new"));
    Puzzle r;
    ASSERT_TRUE(Puzzle::Load(file.string(), &r, &error)) << error;
    EXPECT_EQ(r.FilledCount(), first.length);
    EXPECT_EQ(r.Seconds(), 75);
    // Nothing was checked and the grid is not solved, so only the letters count: a five-letter
    // word gives 50.
    EXPECT_EQ(r.ComputeScore(), first.length * kPointsPerLetter);
    EXPECT_FALSE(r.Solved());
    // Solve the rest.
    for (int row = 0; row < r.Dimension(); ++row)
        for (int col = 0; col < r.Dimension(); ++col)
            if (!r.At(row, col).Black()) r.Enter(row, col, r.At(row, col).actual);
    EXPECT_TRUE(r.Solved());
    // With no checks made, a solved grid of 13 white cells would score 13 * 10 + 100 = 230.
    EXPECT_EQ(r.ComputeScore(), r.WhiteCount() * kPointsPerLetter + kSolvedBonus);
}

// Each case changes a single thing in a file that is otherwise good and expects the message of the
// check meant for it. Load stops at the first fault, so the order of its checks decides which
// message appears.
TEST(PuzzleFile, DamagedFilesAreRefusedWithTheirFault) {
    const fs::path good = TempDir() / "good.xwd";
    std::string error;
    ASSERT_TRUE(SmallPuzzle().Save(good.string(), &error)) << error;
    const std::string bytes = ReadBytes(good);
    // Keeps the fixed positions patched below, the highest being 34, inside the file.
    ASSERT_GT(bytes.size(), 60u);

    struct Case {
        const char* name;
        std::string content;
        const char* message;
    };
    // Works on a copy, so the damage of one case does not carry over to the next.
    auto patch = [&](std::size_t at, char value) {
        std::string s = bytes;
        s[at] = value;
        return s;
    };
    // Positions 0, 8 and 12 lie in the header: magic, version and grid size, where 30 exceeds the
    // limit of 21. Positions 30 and 34 are the letter and the number of the first cell, 34 turning
    // clue 1 into 7. The last clue's text is "clue 8", so cutting 3 bytes leaves half of its 6,
    // while a zero in the last byte keeps the length but spoils the text.
    const std::vector<Case> cases = {
        {"empty", "", "too short"},
        {"another kind", patch(0, 'Q'), "not a puzzle of this game"},
        {"newer version", patch(8, 9), "version 9"},
        {"grid size", patch(12, 30), "grid size"},
        {"cut in the clues", bytes.substr(0, bytes.size() - 3), "cut short"},
        {"trailing bytes", bytes + "xx", "after its last clue"},
        {"cell letter", patch(30, '3'), "not a letter"},
        {"clue number", patch(34, 7), "clue numbers"},
        {"zero in a clue", patch(bytes.size() - 1, '\0'), "zero byte"},
    };
    for (const Case& c : cases) {
        const fs::path bad = TempDir() / "bad.xwd";
        ASSERT_TRUE(zlv::WriteFileAtomic(bad.string(), c.content));
        Puzzle p;
        std::string why;
        EXPECT_FALSE(Puzzle::Load(bad.string(), &p, &why)) << c.name;
        // Only a part of the message is compared, so the words around it may change freely.
        EXPECT_NE(why.find(c.message), std::string::npos) << c.name << ": " << why;
    }
    // The zeros a block download leaves after the file are no damage.
    const fs::path padded = TempDir() / "padded.xwd";
    // The same place that refused "xx" above must accept zeros, however many follow.
    ASSERT_TRUE(zlv::WriteFileAtomic(padded.string(), bytes + std::string(1000, '\0')));
    Puzzle p;
    EXPECT_TRUE(Puzzle::Load(padded.string(), &p, &error)) << error;
    EXPECT_FALSE(Puzzle::Load((TempDir() / "missing.xwd").string(), &p, &error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

TEST(PuzzleChecks, LetterWordAndGridMarkWrongLettersAndCost) {
    Puzzle p = SmallPuzzle();
    // 1 across CAT: enter C, X, T.
    p.Enter(0, 0, 'C');
    p.Enter(0, 1, 'X');
    p.Enter(0, 2, 'T');
    // The result counts wrong letters, so a right one gives 0 yet is still marked as checked.
    EXPECT_EQ(p.CheckCell(0, 0), 0);
    EXPECT_EQ(p.At(0, 0).flags, kFlagChecked);
    // Asked from the middle cell of the word, not its first.
    const int across1 = p.ClueAt(0, 1, true);
    ASSERT_GE(across1, 0);
    // C is checked a second time here, and X is the only wrong letter of the three.
    EXPECT_EQ(p.CheckWord(across1), 1);
    EXPECT_TRUE(p.At(0, 1).flags & kFlagWrong);
    // Empty cells are not checked and cost nothing.
    EXPECT_EQ(p.At(1, 0).flags, 0);
    // C and T are right and three cells are checked: 20 - 6 = 14. The cost hangs on the cell's
    // flag, so the second check of C adds nothing.
    EXPECT_EQ(p.ComputeScore(), 2 * kPointsPerLetter - 3 * kCheckCost);
    // A new letter clears the wrong mark but the check still costs.
    p.Enter(0, 1, 'A');
    EXPECT_EQ(p.At(0, 1).flags, kFlagChecked);
    p.Enter(4, 0, 'Q');
    // X has been replaced by A, so the Q standing where the solution has M is the only wrong
    // letter left in the grid.
    EXPECT_EQ(p.CheckGrid(), 1);
    // Black or outside cells take no letter; other characters are refused.
    EXPECT_FALSE(p.Enter(0, 3, 'A'));
    EXPECT_FALSE(p.Enter(9, 9, 'A'));
    EXPECT_FALSE(p.Enter(0, 0, '1'));
    p.Clear();
    EXPECT_EQ(p.FilledCount(), 0);
    // Zero is reached only if the flags went with the letters; the four cells checked so far stood
    // for a cost of 8.
    EXPECT_EQ(p.ComputeScore(), 0);
}

TEST(WordList, FaultsNameTheirLine) {
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"", "no words"},
        {"# only a comment\n\n", "no words"},
        {"PILOT First episode\n", "line 1: no '|'"},
        {"OK|fine\nTV-SET|A box\n", "line 2: the word has a character"},
        {"A|one letter\n", "shorter than two"},
        {"PILOT|   \n", "clue is empty"},
    };
    for (const Case& c : cases) {
        std::vector<WordClue> words;
        std::string error;
        EXPECT_FALSE(ParseWordList(c.text, &words, &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << ": " << error;
    }
}

// Runs the generator on each word list and compares the result with the shipped file byte for
// byte. The generator must therefore give the same grid for the same list, and a change to it or
// to the file format means making the shipped puzzles again.
TEST(ShippedPuzzles, MatchTheirWordListsAndOpen) {
    // The project number is written into the puzzle's header, so a wrong one here would make the
    // files differ.
    for (const auto& [name, project] : {std::pair{"tvterms", 1}, {"tvgenres", 2}, {"onset", 3}}) {
        const fs::path shipped = fs::path(ZELVO_SOURCE_DIR) / "data/clips" / (std::string(name) + ".xwd");
        const fs::path list = fs::path(ZELVO_SOURCE_DIR) / "zlvcp/puzzles" / (std::string(name) + ".txt");
        const fs::path fresh = TempDir() / (std::string(name) + ".xwd");
        const std::string cmd = std::string(ZLVCP_GEN) + " " + list.string() + " " + fresh.string() +
                                " --size 13 --project " + std::to_string(project) + " 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        EXPECT_EQ(ReadBytes(fresh), ReadBytes(shipped))
            << name << ".xwd differs from its word list: cmake --build build --target zlvcp_puzzles";
        Puzzle p;
        std::string error;
        EXPECT_TRUE(Puzzle::Load(shipped.string(), &p, &error)) << name << ": " << error;
        EXPECT_GE(p.Clues().size(), 10u) << name;
    }
}

TEST(HostPuzzles, TheDemoHostsPuzzlesOpenAsTheyArriveByDownload) {
    int puzzles = 0;
    for (const zlvhost::files::File& f : zlvhost::files::Offered()) {
        // The length is tested first, because size() - 4 on a shorter name would wrap round to a
        // huge position.
        if (f.name.size() < 4 || f.name.substr(f.name.size() - 4) != ".xwd") continue;
        ++puzzles;
        // A download fills the last block with zeros.
        const std::size_t blocks = static_cast<std::size_t>(zlvhost::files::BlockCount(f.bytes.size()));
        std::string received = f.bytes;
        // Grows the file to whole blocks: one of two and a half blocks becomes three, the added
        // half all zeros.
        received.resize(blocks * zlvhost::files::kBlockBytes, '\0');
        const fs::path file = TempDir() / f.name;
        ASSERT_TRUE(zlv::WriteFileAtomic(file.string(), received));
        Puzzle p;
        std::string error;
        EXPECT_TRUE(Puzzle::Load(file.string(), &p, &error)) << f.name << ": " << error;
        EXPECT_GE(p.Clues().size(), 8u) << f.name;
        // An offered puzzle must come without letters already entered.
        EXPECT_EQ(p.FilledCount(), 0) << f.name;
    }
    // Without this the test would pass even if the host offered no puzzle at all.
    EXPECT_GE(puzzles, 1);
}
