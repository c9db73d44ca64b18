// Puzzle files: the byte layout written, a 15 x 15 round trip, the slot table, and malformed files.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "zlv/global_memory.h"
#include "zlvt.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Counts what readdir returns, so the result includes the "." and ".." entries and the descriptor
// that opendir itself holds. That surplus is the same on each call, which makes the difference
// between two calls meaningful but not the number itself. If the directory cannot be opened the
// result is 0.
int OpenDescriptors() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir) != nullptr) {
            ++count;
        }
        ::closedir(dir);
    }
    return count;
}

// Gives each test its own scratch directory and an empty slot table. The table belongs to the
// process, not to the fixture, so a slot left open by one test would shift the slot numbers the
// next one expects, such as the 0 asserted after a first open.
class PuzzleFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrent runs apart and the test name keeps tests within one run
        // apart. Removing the directory first clears leftovers from an earlier process that had
        // the same id.
        m_dir = fs::temp_directory_path() /
                ("zlvt_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    // Runs even when a failed ASSERT has left a test early, so slots are closed here whatever
    // state they are in; closing a free slot is ignored. Closing comes before the removal because
    // closing a created puzzle puts its file into this directory.
    void TearDown() override {
        for (int16_t i = 0; i < 8; ++i) {
            CLOSEPUZZLE(i);
        }
        fs::remove_all(m_dir);
    }
    std::string Path(const char* name) const { return (m_dir / name).string(); }
    static Bytes Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The stream is a temporary that is destroyed at the end of the statement, so the bytes are
    // flushed and the file is closed before a test opens it or asks for its size. An existing file
    // is replaced, not extended.
    static void Write(const std::string& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }

    fs::path m_dir;
};

// The multi-byte values have differing bytes, so a swapped order or a shifted field shows in the
// output, and the negative score checks that the sign survives. Fields not set here stay zero. The
// header keeps the pointer to the path, not a copy, so the string must outlive the use of the
// header.
COREHEADER Header(const char* mediaPath) {
    COREHEADER h{};
    h.m_lMagic = 0x50555A31;
    h.m_lDll4CC = 0x54565A4C;
    h.m_uchVersion = 3;
    h.m_wProject = 0xBEEF;
    h.m_nDimension = 3;
    h.m_lTimeElapsed = 0x01020304;
    h.m_lScore = -2;
    h.m_nMaxClues = 2;
    h.m_lpszMediaPath = mediaPath;
    return h;
}

// Reads low byte first, so {0x4F, 0x00} gives 79. Working from single bytes also avoids alignment
// trouble: cells and clues follow a path of variable length and may start at odd offsets.
unsigned Get16(const unsigned char* p) { return p[0] | (p[1] << 8); }

// The 3 x 3 example written byte for byte: header, path "a.wav", 7 letters and 2 black squares, then
// a clue with text and an empty one.
TEST_F(PuzzleFile, WritesTheLayoutByteForByte) {
    const std::string path = Path("small.zxw");
    const int16_t slot = OPENPUZZLE(path.c_str(), ZLVT_OPEN_CREATE);
    ASSERT_EQ(slot, 0);
    COREHEADER h = Header("a.wav");
    EXPECT_EQ(SETFILEHEADER(slot, &h), 1);
    const char* grid = "CAT#O#DOG";
    for (int i = 0; i < 9; ++i) {
        // SETCELL takes no position, so the order of the calls, row by row, decides where a cell
        // lands in the file. The number is i + 1 for letters too, which makes each cell record
        // distinct.
        CORECELL cell{grid[i], '?', 1, 0, static_cast<uint16_t>(i + 1)};
        SETCELL(slot, &cell);
        if (grid[i] == '#') {
            EXPECT_EQ(cell.m_chActual, 0) << "the caller's black cell record is zeroed";
        } else {
            EXPECT_EQ(cell.m_chActual, grid[i]);
        }
    }
    // A position holds the row in its high byte and the column in its low byte. "Pet" runs from
    // column 0 to column 2 of row 0. 0x0102 is row 1, column 2, and appears in the file as 2, 1.
    CORECLUE across{0x0000, 0x0002, "Pet"};
    CORECLUE empty{0x0102, 0x0202, ""};
    SETCLUE(slot, &across);
    SETCLUE(slot, &empty);
    CLOSEPUZZLE(slot);

    // Numbers are stored low byte first: 0x50555A31 becomes 31 5A 55 50, and -2 becomes FE FF FF
    // FF. The 5 before the path is its length, and no terminating zero follows the text.
    Bytes expected = {0x31, 0x5A, 0x55, 0x50, 0x4C, 0x5A, 0x56, 0x54, 3, 0, 0xEF, 0xBE, 3, 0,
                      35, 0,            // cell offset 30 + 5
                      79, 0,            // clue offset 35 + 7 * 6 + 2
                      4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 2, 0, 5, 0, 'a', '.', 'w', 'a', 'v'};
    for (int i = 0; i < 9; ++i) {
        if (grid[i] == '#') {
            expected.push_back(0);
        } else {
            expected.insert(expected.end(), {static_cast<unsigned char>(grid[i]), '?', 1, 0,
                                             static_cast<unsigned char>(i + 1), 0});
        }
    }
    // Checked before the clues are appended, so the cell block is shown to end exactly at the clue
    // offset stored in the header.
    ASSERT_EQ(expected.size(), 79u);
    expected.insert(expected.end(), {0, 0, 2, 0, 3, 0, 'P', 'e', 't'});
    expected.insert(expected.end(), {2, 1, 2, 2, 0, 0}); // an empty clue is 6 bytes
    EXPECT_EQ(Read(path), expected);
}

TEST_F(PuzzleFile, EmptyOrMissingMediaPathPutsCellsAtThirty) {
    // The second pass creates over the file finished by the first, so both spellings of "no path"
    // must yield the same bytes. One black cell is set although the header says dimension 3; the
    // clue offset is 31, so it follows the cells actually written.
    for (const char* media : {"", static_cast<const char*>(nullptr)}) {
        const std::string path = Path("empty.zxw");
        const int16_t slot = OPENPUZZLE(path.c_str(), ZLVT_OPEN_CREATE);
        COREHEADER h = Header(media);
        ASSERT_EQ(SETFILEHEADER(slot, &h), 1);
        CORECELL black{'#', 0, 0, 0, 0};
        SETCELL(slot, &black);
        CLOSEPUZZLE(slot);
        const Bytes file = Read(path);
        ASSERT_EQ(file.size(), 31u);
        EXPECT_EQ(Get16(&file[28]), 0u);
        EXPECT_EQ(Get16(&file[14]), 30u);
        EXPECT_EQ(Get16(&file[16]), 31u);
    }
}

// A 15 x 15 grid with the usual symmetric black squares, numbered the usual way, with a clue for every
// entry; written, then read back by walking the image as a reading program does.
struct Puzzle {
    std::string cells; // 225 letters or '#'
    std::vector<CORECLUE> clues;
    // Runs parallel to clues: texts[i] belongs to clues[i].
    std::vector<std::string> texts;
};

// Scans the squares row by row and, at each letter, tests for an across entry and then a down
// entry. From the top left square this yields "Across: HEART (5)" with root 0x0000 and tail
// 0x0004, then "Down: HAR (3)" with tail 0x0200.
Puzzle FifteenByFifteen() {
    static const char* const rows[15] = {
        "HEART#ABOUT#SPA", "ALIBI#LOVER#ERR", "REDCOATSTREETSO", "###ORE##END#ROE",
        "STRONGER#BARONS", "PAIN#CREAM#TEAK", "AIR#TRENDY#ANNE", "#AROMAS#ALEPPO#",
        "NAIL#ASKEWS#MOO", "TENT#EMBER#LUNA", "ORANGE#TANGIERS", "ERA#OWE##HER###",
        "SOUNDASABELLRIP", "INN#ALERT#EGRET", "SEE#GENTS#DATED"};
    Puzzle p;
    for (const char* row : rows) {
        p.cells += row;
    }
    // Squares outside the grid count as black, so entries begin and end at the edges without
    // special cases. The range tests must come before the lookup: x = 15 would otherwise read the
    // first square of the next row.
    auto black = [&p](int x, int y) { return x < 0 || y < 0 || x > 14 || y > 14 || p.cells[y * 15 + x] == '#'; };
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 15; ++x) {
            if (black(x, y)) {
                continue;
            }
            for (int down = 0; down < 2; ++down) {
                const int dx = down ? 0 : 1;
                const int dy = down ? 1 : 0;
                // An entry starts where the square before is black and the square after is not.
                // The second half drops runs of one letter, which get no clue.
                if (!black(x - dx, y - dy) || black(x + dx, y + dy)) {
                    continue;
                }
                int tx = x;
                int ty = y;
                std::string answer;
                while (!black(tx, ty)) {
                    answer += p.cells[ty * 15 + tx];
                    tx += dx;
                    ty += dy;
                }
                p.texts.push_back((down ? "Down: " : "Across: ") + answer + " (" +
                                  std::to_string(answer.size()) + ")");
                // The walk stops one square past the last letter, so one step is taken back for
                // the tail. The text pointer stays null for now: texts is still growing, and a
                // reallocation could leave a pointer taken here dangling.
                p.clues.push_back(CORECLUE{static_cast<uint16_t>((y << 8) | x),
                                           static_cast<uint16_t>(((ty - dy) << 8) | (tx - dx)), nullptr});
            }
        }
    }
    return p;
}

TEST_F(PuzzleFile, FifteenByFifteenRoundTrip) {
    Puzzle p = FifteenByFifteen();
    const std::string path = Path("big.zxw");
    const int16_t writer = OPENPUZZLE(path.c_str(), ZLVT_OPEN_CREATE);
    ASSERT_GE(writer, 0);
    COREHEADER h = Header("clips/theme.wav");
    h.m_nDimension = 15;
    h.m_nMaxClues = static_cast<int16_t>(p.clues.size());
    ASSERT_EQ(SETFILEHEADER(writer, &h), 1);
    int blacks = 0;
    for (int i = 0; i < 225; ++i) {
        CORECELL cell{p.cells[static_cast<std::size_t>(i)], ' ', static_cast<char>(i % 3), 0,
                      static_cast<uint16_t>(i)};
        // Must come before SETCELL, which zeroes the record of a black cell and would leave
        // nothing to count.
        blacks += cell.m_chActual == '#';
        SETCELL(writer, &cell);
    }
    for (std::size_t i = 0; i < p.clues.size(); ++i) {
        // Taken only now that texts has reached its final size, so the pointers remain valid while
        // the clues are written.
        p.clues[i].m_lpstrClue = p.texts[i].c_str();
        SETCLUE(writer, &p.clues[i]);
    }
    CLOSEPUZZLE(writer);

    // Sampled after the writer has closed and before the reader loads, so the comparison at the
    // end covers just the reader's image.
    const std::size_t liveBefore = zlv::GlobalLiveBlocks();
    const int16_t reader = OPENPUZZLE(path.c_str(), ZLVT_OPEN_READ);
    ASSERT_GE(reader, 0);
    // The slot owns the image. It stays valid until CLOSEPUZZLE(reader), so all checks on it have
    // to come before that call.
    const auto* image = static_cast<const unsigned char*>(GETFILEHEADER(reader, nullptr));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(GETFILEHEADER(reader, nullptr), image) << "later calls give the same image";
    const std::size_t size = fs::file_size(path);

    int32_t magic;
    std::memcpy(&magic, image, 4);
    EXPECT_EQ(magic, h.m_lMagic);
    EXPECT_EQ(Get16(image + 12), 15u);
    EXPECT_EQ(Get16(image + 26), p.clues.size());
    const unsigned pathBytes = Get16(image + 28);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image + 30), pathBytes), "clips/theme.wav");
    // Cells have no fixed width, so a square can be found only by stepping over those before it: 1
    // byte for a black square, marked by a zero, and 6 for a letter. The path has 15 bytes, so the
    // walk starts at 45.
    std::size_t at = Get16(image + 14);
    EXPECT_EQ(at, 30u + pathBytes);
    for (int i = 0; i < 225; ++i) {
        ASSERT_LT(at, size);
        if (image[at] == 0) {
            EXPECT_EQ(p.cells[static_cast<std::size_t>(i)], '#') << i;
            at += 1;
            continue;
        }
        EXPECT_EQ(image[at], static_cast<unsigned char>(p.cells[static_cast<std::size_t>(i)])) << i;
        EXPECT_EQ(image[at + 2], i % 3);
        EXPECT_EQ(Get16(image + at + 4), static_cast<unsigned>(i));
        at += 6;
    }
    EXPECT_EQ(at, Get16(image + 16));
    // Reaches the clue offset a second way, from counts alone. With 33 black squares and 192
    // letters it is 45 + 1152 + 33 = 1230.
    EXPECT_EQ(at, 30u + pathBytes + 6u * (225 - blacks) + blacks);
    for (std::size_t i = 0; i < p.clues.size(); ++i) {
        // The six fixed bytes of a clue must lie inside the file before its text length is read
        // from them.
        ASSERT_LE(at + 6, size);
        EXPECT_EQ(Get16(image + at), p.clues[i].m_wXYRoot);
        EXPECT_EQ(Get16(image + at + 2), p.clues[i].m_wXYTail);
        const unsigned n = Get16(image + at + 4);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(image + at + 6), n), p.texts[i]);
        at += 6 + n;
    }
    // The last clue must end on the last byte, so nothing may trail it.
    EXPECT_EQ(at, size);
    EXPECT_GT(p.clues.size(), 60u);
    CLOSEPUZZLE(reader);
    EXPECT_EQ(zlv::GlobalLiveBlocks(), liveBefore) << "closing frees the image";
}

TEST_F(PuzzleFile, NinthOpenFailsAndLeavesNoHandleOpen) {
    const std::string path = Path("shared.zxw");
    Write(path, Bytes(30, 0));
    for (int16_t i = 0; i < 8; ++i) {
        EXPECT_EQ(OPENPUZZLE(path.c_str(), ZLVT_OPEN_READ), i);
    }
    // Taken with the table already full, so the eight readers count on both sides and a difference
    // would come from the refused open.
    const int before = OpenDescriptors();
    EXPECT_EQ(OPENPUZZLE(path.c_str(), ZLVT_OPEN_READ), -1);
    EXPECT_EQ(OpenDescriptors(), before);
    const std::string other = Path("other.zxw");
    Write(other, Bytes(40, 1));
    EXPECT_EQ(OPENPUZZLE(other.c_str(), ZLVT_OPEN_CREATE), -1);
    EXPECT_EQ(fs::file_size(other), 40u) << "a create refused for a full table leaves the file alone";
    EXPECT_EQ(OpenDescriptors(), before);
    CLOSEPUZZLE(3);
    EXPECT_EQ(OPENPUZZLE(path.c_str(), ZLVT_OPEN_READ), 3) << "the first free slot is reused";
}

TEST_F(PuzzleFile, OpenTypesAndSharing) {
    const std::string path = Path("p.zxw");
    EXPECT_EQ(OPENPUZZLE(path.c_str(), ZLVT_OPEN_READ), -1) << "missing file";
    EXPECT_EQ(OPENPUZZLE("", ZLVT_OPEN_CREATE), -1);
    EXPECT_EQ(OPENPUZZLE(nullptr, ZLVT_OPEN_READ), -1);
    Write(path, Bytes(40, 7));
    EXPECT_EQ(OPENPUZZLE(path.c_str(), 3), -1) << "no such access mode";

    const int16_t reader = OPENPUZZLE(path.c_str(), ZLVT_OPEN_READ);
    ASSERT_GE(reader, 0);
    EXPECT_GE(OPENPUZZLE(path.c_str(), ZLVT_OPEN_READ), 0) << "readers share";
    EXPECT_EQ(OPENPUZZLE(path.c_str(), ZLVT_OPEN_CREATE), -1) << "readers deny writers";
    EXPECT_EQ(fs::file_size(path), 40u) << "a refused create does not truncate";
    // The second reader's slot number was not kept, so the whole table is closed. One remaining
    // reader would be enough to refuse the create below.
    for (int16_t i = 0; i < 8; ++i) {
        CLOSEPUZZLE(i);
    }
    const int16_t writer = OPENPUZZLE(path.c_str(), ZLVT_OPEN_CREATE);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(fs::file_size(path), 40u) << "the old file stays whole until the create closes";
    EXPECT_EQ(OPENPUZZLE(path.c_str(), ZLVT_OPEN_READ), -1) << "a file being written is not read";
    COREHEADER h = Header("x");
    SETFILEHEADER(writer, &h);
    const auto* image = static_cast<const unsigned char*>(GETFILEHEADER(writer, nullptr));
    ASSERT_NE(image, nullptr) << "the writer can load what it wrote so far";
    EXPECT_EQ(image[30], 'x');
    CLOSEPUZZLE(writer);
    EXPECT_EQ(fs::file_size(path), 31u) << "close puts the new file in place";
    std::size_t others = 0;
    // The directory belongs to this test alone, so an entry other than the puzzle would have been
    // left by the create.
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
        others += entry.path().filename() != "p.zxw";
    EXPECT_EQ(others, 0u) << "no temporary file is left";
}

TEST_F(PuzzleFile, BadSlotNumbersTouchNothing) {
    const std::string path = Path("mine.zxw");
    const int16_t slot = OPENPUZZLE(path.c_str(), ZLVT_OPEN_CREATE);
    ASSERT_EQ(slot, 0);
    COREHEADER h = Header("");
    ASSERT_EQ(SETFILEHEADER(slot, &h), 1);
    const Bytes written = Read(path);
    CORECELL cell{'#', 0, 0, 0, 0};
    CORECLUE clue{1, 2, "x"};
    // -1 is what a failed open returns, 1 and 7 are in range but free, 8 is the first number past
    // the table, and the last two are the limits of the type. Slot 0 is left out because it is
    // open.
    for (int16_t bad : {int16_t{-1}, int16_t{1}, int16_t{7}, int16_t{8}, int16_t{-32768}, int16_t{32767}}) {
        EXPECT_EQ(GETFILEHEADER(bad, nullptr), nullptr) << bad;
        EXPECT_EQ(SETFILEHEADER(bad, &h), 0) << bad;
        SETCELL(bad, &cell);
        SETCLUE(bad, &clue);
        CLOSEPUZZLE(bad);
    }
    EXPECT_EQ(cell.m_chActual, '#') << "an ignored call leaves the record alone";
    EXPECT_EQ(SETFILEHEADER(slot, nullptr), 0);
    SETCELL(slot, nullptr);
    SETCLUE(slot, nullptr);
    EXPECT_EQ(Read(path), written);
}

// Files a reading program may meet: each either loads whole or gives a null image, and a refused
// file leaves no memory behind.
TEST_F(PuzzleFile, MalformedFilesGiveANullImage) {
    // Builds a file of the given total size, filled with 'z' apart from three 16-bit fields stored
    // low byte first. The other header fields, the magic included, thus hold filler, and such
    // files still load. Sizes below 30 have no room for the fields and stay plain filler.
    auto header = [](unsigned pathBytes, unsigned cellOffset, unsigned clueOffset, std::size_t size) {
        Bytes b(size, 'z');
        if (size >= 30) {
            b[14] = static_cast<unsigned char>(cellOffset);
            b[15] = static_cast<unsigned char>(cellOffset >> 8);
            b[16] = static_cast<unsigned char>(clueOffset);
            b[17] = static_cast<unsigned char>(clueOffset >> 8);
            b[28] = static_cast<unsigned char>(pathBytes);
            b[29] = static_cast<unsigned char>(pathBytes >> 8);
        }
        return b;
    };
    struct Case {
        const char* what;
        Bytes file;
        bool loads;
    };
    // The cases sit on both sides of each limit. A path may end exactly at the end of the file: 30
    // + 10 = 40 loads in 40 bytes, 30 + 11 = 41 does not. An offset may equal the size, as in the
    // bare header, but not exceed it. The size itself may be at most 65535, even when the offsets
    // are small.
    const Case cases[] = {
        {"empty file", {}, false},
        {"truncated header", Bytes(29, 0), false},
        {"bare header", header(0, 30, 30, 30), true},
        {"media path past the end", header(11, 41, 41, 40), false},
        {"media path up to the end", header(10, 40, 40, 40), true},
        {"huge media path length", header(0xFFFF, 30, 30, 100), false},
        {"cell offset past the end", header(0, 101, 30, 100), false},
        {"clue offset past the end", header(0, 30, 0xFFFF, 100), false},
        {"largest file", header(0, 30, 65535, 65535), true},
        {"one byte too long", header(0, 30, 30, 65536), false},
        {"far too long", header(0, 30, 30, 300000), false},
    };
    const std::size_t liveBefore = zlv::GlobalLiveBlocks();
    for (const Case& c : cases) {
        const std::string path = Path("bad.zxw");
        Write(path, c.file);
        const int16_t slot = OPENPUZZLE(path.c_str(), ZLVT_OPEN_READ);
        // Opening does not judge the content, so even an empty file gets a slot; the refusal comes
        // from GETFILEHEADER.
        ASSERT_GE(slot, 0) << c.what;
        const auto* image = static_cast<const unsigned char*>(GETFILEHEADER(slot, nullptr));
        EXPECT_EQ(image != nullptr, c.loads) << c.what;
        if (image != nullptr) {
            EXPECT_EQ(0, std::memcmp(image, c.file.data(), c.file.size())) << c.what;
        } else {
            // Tested before the close, so the failed load itself must have released its memory and
            // cannot leave that to CLOSEPUZZLE.
            EXPECT_EQ(zlv::GlobalLiveBlocks(), liveBefore) << c.what;
        }
        CLOSEPUZZLE(slot);
        EXPECT_EQ(zlv::GlobalLiveBlocks(), liveBefore) << c.what;
    }
}

} // namespace
