// Kills a writer process at random moments of its writes and checks that every kind of file the
// programs write is found whole (old or new contents, never a mix) and no temporary file survives
// the next start-up's clean-up. ZELVO_KILLS sets the kills per file kind (default 60).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "zlv/atomic_file.h"
#include "zlv/profile.h"
#include "zlvt.h"

namespace fs = std::filesystem;

namespace {

// Forks a child that keeps rewriting one file, kills it after a random delay, and has the parent
// check that the path still holds complete contents. A FileKind row pairs the child's writer with
// the parent's checker, so contents written and contents expected must be changed together. Each
// round goes in a fixed order: reap the child, check the file, clear stale temporaries, count what
// is left. Two further tests pin down which temporaries the clean-up may take and which names
// count as temporary. Absent, non-numeric, zero or negative settings fall back to 60 kills.
int Kills() {
    const char* text = std::getenv("ZELVO_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 60;
}

// One kind of file: how a writer writes generation `g` (0 or 1) of it, and whether the file on disk
// is exactly one whole generation.
struct FileKind {
    const char* what;
    const char* name;
    std::function<void(const std::string& path, int g)> write;
    std::function<bool(const std::string& path)> whole;
};

// The generations differ in length as well as letter, 90000 'a' against 150000 'b', so a
// half-finished overwrite in place matches neither: 40000 'b' followed by 50000 'a' fails both
// comparisons.
std::string Filled(int g) { return std::string(g ? 150000 : 90000, g ? 'b' : 'a'); }

bool IsGeneration(const std::string& path, const std::function<std::string(int)>& make) {
    std::string now;
    if (!zlv::ReadWholeFile(path, now)) return false;
    return now == make(0) || now == make(1);
}

// A profile of 300 keys whose values all carry the generation; a torn write would mix them or lose
// keys.
void WriteProfileGeneration(const std::string& path, int g) {
    // Rewrites six keys, Key0 to Key250 in steps of 50, each by its own call. A kill between two
    // calls leaves some keys new and others old, which ProfileWhole accepts because the single
    // call is the unit that must be whole.
    for (int k = 0; k < 300; k += 50) {
        zlv::profile::WriteString(path, "Section", ("Key" + std::to_string(k)).c_str(),
                                  (std::string(200, g ? 'y' : 'x') + std::to_string(k)).c_str());
    }
}

bool ProfileWhole(const std::string& path) {
    for (int k = 0; k < 300; ++k) {
        char value[512] = {};
        zlv::profile::GetString(path, "Section", ("Key" + std::to_string(k)).c_str(), "", value,
                                sizeof value);
        const std::string v = value;
        // Keys the child never touches must still read "keep" plus their number; a key lost in a
        // rewrite comes back as the empty default and fails here.
        if (k % 50 != 0) {
            if (v != "keep" + std::to_string(k)) return false;
        } else if (v != std::string(200, 'x') + std::to_string(k) &&
                   v != std::string(200, 'y') + std::to_string(k)) {
            return false;
        }
    }
    return true;
}

void WritePuzzle(const std::string& path, int g) {
    const int16_t slot = OPENPUZZLE(path.c_str(), ZLVT_OPEN_CREATE);
    if (slot < 0) return;
    COREHEADER header{};
    header.m_lMagic = 0x5A4C5654;
    header.m_nDimension = 15;
    header.m_nMaxClues = 400;
    header.m_lScore = g;
    std::string media = "clips/show.bmp";
    header.m_lpszMediaPath = media.data();
    SETFILEHEADER(slot, &header);
    for (int i = 0; i < 225; ++i) {
        CORECELL cell{};
        cell.m_chActual = static_cast<char>('A' + (i + g) % 26);
        cell.m_wIndex = static_cast<uint16_t>(i);
        SETCELL(slot, &cell);
    }
    std::string clue(120, g ? 'Q' : 'P');
    for (int i = 0; i < 400; ++i) {
        CORECLUE c{};
        c.m_wXYRoot = static_cast<uint16_t>(i);
        c.m_lpstrClue = clue.data();
        SETCLUE(slot, &c);
    }
    CLOSEPUZZLE(slot);
}

// A puzzle is whole when it loads, and its score and last clue agree on one generation.
bool PuzzleWhole(const std::string& path) {
    const int16_t slot = OPENPUZZLE(path.c_str(), ZLVT_OPEN_READ);
    if (slot < 0) return false;
    const auto* image = static_cast<const unsigned char*>(GETFILEHEADER(slot, nullptr));
    bool whole = false;
    if (image != nullptr) {
        std::string bytes;
        zlv::ReadWholeFile(path, bytes);
        // The byte at offset 22 of the loaded header tells the generation, and the last byte of
        // the file must agree: 1 needs 'Q', 0 needs 'P', and any other value fails.
        const int score = image[22];
        whole = bytes.size() > 200 && bytes.back() == (score ? 'Q' : 'P') && (score == 0 || score == 1);
    }
    CLOSEPUZZLE(slot);
    return whole;
}

int CountTemporaries(const fs::path& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        n += zlv::IsTemporaryName(entry.path().filename().string());
    return n;
}

class CrashSafeWrites : public ::testing::Test {
protected:
    void SetUp() override {
        char templ[] = "/tmp/zelvo-kill-XXXXXX";
        // mkdtemp overwrites the X characters, hence the writable array; a fatal failure here
        // keeps the test body from running.
        ASSERT_NE(::mkdtemp(templ), nullptr);
        m_dir = templ;
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(CrashSafeWrites, KilledWritersLeaveEveryFileWhole) {
    const FileKind kinds[] = {
        {"whole-file write (settings database, guide, picks, viewer and outbox files)", "guide.ptv",
         [](const std::string& p, int g) { zlv::WriteFileAtomic(p, Filled(g)); },
         [](const std::string& p) { return IsGeneration(p, Filled); }},
        {"profile key write (user profile, clip library, address book, survey progress)", "zelvo.ini",
         WriteProfileGeneration, ProfileWhole},
        {"puzzle file", "tv.xwd", WritePuzzle, PuzzleWhole},
    };
    std::mt19937 random(20261225);
    for (const FileKind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const std::string path = (m_dir / kind.name).string();
        // Lays down the 294 keys that the writer leaves alone, so later kills can show whether a
        // rewrite drops them.
        if (std::string(kind.name) == "zelvo.ini") {
            for (int k = 0; k < 300; ++k)
                if (k % 50 != 0)
                    zlv::profile::WriteString(path, "Section", ("Key" + std::to_string(k)).c_str(),
                                              ("keep" + std::to_string(k)).c_str());
        }
        // Puts generation 0 in place first; the first child, if killed before its write finishes,
        // must leave exactly this.
        kind.write(path, 0);
        ASSERT_TRUE(kind.whole(path)) << "the first write itself";
        const int kills = Kills();
        for (int i = 0; i < kills; ++i) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The child alternates 1, 0, 1, 0 without an exit, so it runs until SIGKILL and
                // never returns into the test framework.
                for (int g = 1;; g ^= 1) kind.write(path, g);
            }
            ::usleep(std::uniform_int_distribution<int>(200, 6000)(random));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            // Checked before the clean-up, so the verdict is on what the kill itself left. The
            // child has been reaped by now, so it holds no file open during the clean-up.
            ASSERT_TRUE(kind.whole(path)) << "torn after kill " << i;
            zlv::RemoveStaleTemporaries(m_dir.string());
            ASSERT_EQ(CountTemporaries(m_dir), 0) << "a temporary survived the clean-up after kill " << i;
        }
    }
}

TEST_F(CrashSafeWrites, CleanUpSparesAWriteInProgressAndOtherFiles) {
    const std::string path = (m_dir / "outbox.msg").string();
    std::string temp;
    const int fd = zlv::CreateTemporaryBeside(path, temp);
    ASSERT_GE(fd, 0);
    const std::string stale = (m_dir / "pzlvo.dat.tmpq1W2e3").string();
    zlv::WriteFileAtomic((m_dir / "plain.tmp").string(), "x");
    { std::FILE* f = std::fopen(stale.c_str(), "wb"); std::fclose(f); }
    // Of three candidates one goes: the outbox temporary is still held through fd, and plain.tmp
    // lacks the six-character suffix.
    EXPECT_EQ(zlv::RemoveStaleTemporaries(m_dir.string()), 1) << "only the unlocked temporary goes";
    EXPECT_TRUE(fs::exists(temp)) << "a live writer's temporary stays";
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(m_dir / "plain.tmp"));
    ::close(fd);
    EXPECT_EQ(zlv::RemoveStaleTemporaries(m_dir.string()), 1) << "once its writer is gone";
}

struct NameRow {
    const char* name;
    bool temporary;
};

TEST(TemporaryNames, Rows) {
    // The rows fix the pattern: something before ".tmp", then exactly six letters or digits.
    // ".tmpabcdef" has nothing in front, "tmpA1b2C" only five characters, "ab-def" a hyphen,
    // "abcdefg" seven.
    const NameRow rows[] = {
        {"outbox.msg.tmpA1b2C3", true}, {"x.tmpXXXXXX", true},   {".tmpabcdef", false},
        {"outbox.msg.tmpA1b2C", false}, {"outbox.msg", false},  {"a.tmp", false},
        {"a.tmpab-def", false},         {"a.tmpabcdefg", false},
    };
    for (const NameRow& row : rows)
        EXPECT_EQ(zlv::IsTemporaryName(row.name), row.temporary) << row.name;
}

} // namespace
