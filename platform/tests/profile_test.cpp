// Profile file behaviour: lookups as a table of rows, edits that keep the rest of the file, atomic writes.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

#include "zlv/atomic_file.h"
#include "zlv/profile.h"

namespace {

namespace fs = std::filesystem;

// Runs the profile reader and writer against real files. The fixture gives a test its own folder
// and a path to test.ini, which does not exist until Put or a write creates it. Lookup tests walk
// tables of rows, putting a small file down and reading one value back. Edit tests compare the
// whole file byte for byte through Contents, so line ends, order and untouched lines count as much
// as the edited value.
class ProfileFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps tests that run side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("zlv_profile_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        path_ = (dir_ / "test.ini").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The temporary stream is destroyed at the end of the statement, so the bytes are flushed and
    // the file closed before the next read.
    void Put(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
    std::string Contents() {
        std::string s;
        zlv::ReadWholeFile(path_, s);
        return s;
    }
    fs::path dir_;
    std::string path_;
};

struct LookupRow {
    int row;
    const char* file;
    const char* section;
    const char* key;
    const char* def;
    // The size passed to GetString, terminator included: size 4 leaves room for "vie" and its
    // null.
    std::size_t size;
    const char* expected;
    // The characters copied, without the terminator; a cut value reports the cut length, so row 4
    // expects 3 and not 7.
    std::size_t expectedCount;
};

// Each row: the file's contents, the lookup, the buffer size, and what the caller gets back.
const LookupRow kLookups[] = {
    {1, "[Zelvo Online]\r\nUserID=viewer1\r\n", "Zelvo Online", "UserID", "", 64, "viewer1", 7},
    {2, "[Zelvo Online]\r\nUserID=viewer1\r\n", "zelvo online", "USERID", "", 64, "viewer1", 7},
    {3, "[Zelvo Online]\r\nUserID=viewer1\r\n", "Zelvo Online", "UserID", "", 8, "viewer1", 7},  // exact
    {4, "[Zelvo Online]\r\nUserID=viewer1\r\n", "Zelvo Online", "UserID", "", 4, "vie", 3},      // too small
    {5, "[Zelvo Online]\r\nUserID=viewer1\r\n", "Zelvo Online", "UserID", "", 1, "", 0},
    {6, "[Zelvo Online]\r\nUserID=viewer1\r\n", "Zelvo Online", "Missing", "dflt", 64, "dflt", 4},
    {7, "[Zelvo Online]\r\nUserID=viewer1\r\n", "Zelvo Online", "Missing", "default", 4, "def", 3},
    {8, "[Zelvo Online]\r\nUserID=viewer1\r\n", "Other", "UserID", "x", 64, "x", 1},
    {9, "", "Zelvo Online", "UserID", "none", 64, "none", 4},
    {10, "[A]\nk = spaced value  \n", "A", "k", "", 64, "spaced value", 12},
    {11, "[A]\nk=\"quoted\"\n", "A", "k", "", 64, "quoted", 6},
    {12, "[A]\nk=\n", "A", "k", "dflt", 64, "", 0},                          // present but empty
    {13, "[A]\n;k=comment\nk=real\n", "A", "k", "", 64, "real", 4},
    {14, "[A]\nk=first\n[B]\nk=second\n", "B", "k", "", 64, "second", 6},
    {15, "[A]\nk=first\nk=second\n", "A", "k", "", 64, "first", 5},           // first one wins
    {16, "  [ A ]  \r\nk=v\r\n", "A", "k", "", 64, "v", 1},
    {17, "[A]\nk=a=b\n", "A", "k", "", 64, "a=b", 3},
    {18, "[A]\nk=v", "A", "k", "", 64, "v", 1},                                 // no final line end
    {19, "[A]\nk=v\n", "A", "k", nullptr, 64, "v", 1},
    {20, "[A]\n", "A", "k", nullptr, 64, "", 0},
};

TEST_F(ProfileFile, LookupRows) {
    for (const LookupRow& r : kLookups) {
        Put(r.file);
        char buf[128];
        // Filling with '#' makes a stray write visible. The buffer is larger than the largest row
        // size, 64, so buf[r.size] stays inside it.
        std::memset(buf, '#', sizeof buf);
        std::size_t n = zlv::profile::GetString(path_, r.section, r.key, r.def, buf, r.size);
        EXPECT_EQ(n, r.expectedCount) << "row " << r.row;
        EXPECT_STREQ(buf, r.expected) << "row " << r.row;
        EXPECT_EQ(buf[r.size], '#') << "row " << r.row << " wrote past the buffer";
    }
}

struct IntRow {
    int row;
    const char* value; // null: key absent
    int def;
    int expected;
};

// Leading blanks and a sign are accepted and parsing stops at the first non-digit, so "  12abc"
// gives 12. A value without digits gives the default, even when the key is present but empty. A
// value too large for int stops at 2147483647.
const IntRow kInts[] = {
    {1, "42", 7, 42}, {2, "-3", 7, -3}, {3, "+5", 7, 5}, {4, "  12abc", 7, 12}, {5, "abc", 7, 7},
    {6, "", 7, 7},    {7, nullptr, 7, 7}, {8, "-", 7, 7}, {9, "99999999999", 0, 2147483647}, {10, "0", 7, 0},
};

TEST_F(ProfileFile, IntegerRows) {
    for (const IntRow& r : kInts) {
        // A null value writes the section without the key, which differs from "n=" with nothing
        // after it.
        Put(r.value ? std::string("[S]\nn=") + r.value + "\n" : std::string("[S]\n"));
        EXPECT_EQ(zlv::profile::GetInt(path_, "S", "n", r.def), r.expected) << "row " << r.row;
    }
}

TEST_F(ProfileFile, MissingFileGivesDefaultsAndWriteCreatesIt) {
    EXPECT_EQ(zlv::profile::GetInt(path_, "S", "n", 9), 9);
    // A file created by the write starts directly with the section header, with no blank line
    // before it.
    ASSERT_TRUE(zlv::profile::WriteString(path_, "Zelvo Online", "ComPort", "1"));
    EXPECT_EQ(Contents(), "[Zelvo Online]\r\nComPort=1\r\n");
}

TEST_F(ProfileFile, WriteKeepsCommentsUnknownLinesAndOrder) {
    Put("; settings\n[A]\nx=1\ngarbage line\n# note\ny=2\n\n[B]\nz=3\n");
    // Section and key match without regard to case, but the line is rewritten with the caller's
    // spelling, so y=2 becomes Y=20 in the same place.
    ASSERT_TRUE(zlv::profile::WriteString(path_, "a", "Y", "20"));
    // A new key goes after the last non-blank line of its section, so the blank line before [B]
    // still separates the two.
    ASSERT_TRUE(zlv::profile::WriteString(path_, "A", "new", "n"));
    // A null value deletes the key's line and leaves the header, even when the section is then
    // empty.
    ASSERT_TRUE(zlv::profile::WriteString(path_, "B", "z", nullptr));
    ASSERT_TRUE(zlv::profile::WriteString(path_, "C", "c", "c"));
    // A write turns the file's LF line ends into CR LF, and the appended section [C] gets a blank
    // line before it.
    EXPECT_EQ(Contents(), "; settings\r\n[A]\r\nx=1\r\ngarbage line\r\n# note\r\nY=20\r\nnew=n\r\n\r\n[B]\r\n\r\n"
                          "[C]\r\nc=c\r\n");
}

TEST_F(ProfileFile, DeleteSectionAndMissingThingsAreNoOps) {
    Put("[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
    // A null key removes the section, header and keys together.
    ASSERT_TRUE(zlv::profile::WriteString(path_, "a", nullptr, nullptr));
    EXPECT_EQ(Contents(), "[B]\r\ny=2\r\n");
    // Deleting what is not there counts as success and leaves the bytes as they were.
    ASSERT_TRUE(zlv::profile::WriteString(path_, "Nope", "k", nullptr));
    ASSERT_TRUE(zlv::profile::WriteString(path_, "Nope", nullptr, nullptr));
    EXPECT_EQ(Contents(), "[B]\r\ny=2\r\n");
    EXPECT_FALSE(zlv::profile::WriteString(path_, "", "k", "v"));
}

TEST_F(ProfileFile, KeysAndSectionsInFileOrder) {
    Put("[One]\nb=1\na=2\n;c=3\n[Two]\nz=0\n");
    // The commented-out c is not listed, and the order is that of the file, not the alphabet.
    EXPECT_EQ(zlv::profile::GetKeys(path_, "one"), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(zlv::profile::GetSections(path_), (std::vector<std::string>{"One", "Two"}));
}

TEST_F(ProfileFile, BinaryFileIsReadAndItsOtherLinesSurviveAWrite) {
    // The explicit length 7 is needed because the first byte is a null, which would otherwise end
    // the string at once.
    std::string junk("\x00\xff\x01[\x7f]\n", 7);
    for (int i = 0; i < 256; ++i)
        junk += static_cast<char>(i);
    junk += "\n[S]\nk=old\n";
    Put(junk);
    char buf[16];
    EXPECT_EQ(zlv::profile::GetString(path_, "S", "k", "", buf, sizeof buf), 3u);
    ASSERT_TRUE(zlv::profile::WriteString(path_, "S", "k", "new"));
    std::string after = Contents();
    // Only the 6 bytes before the line end are searched for, since the write changes the line end
    // itself.
    EXPECT_NE(after.find(std::string("\x00\xff\x01[\x7f]", 6)), std::string::npos);
    EXPECT_NE(after.find("k=new\r\n"), std::string::npos);
}

TEST_F(ProfileFile, FailedWriteLeavesTheOldFileIntact) {
    // A file size limit makes the write fail as a full disk would.
    std::string big(4096, 'v');
    Put("[S]\r\nk=old\r\n");
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write call
    // returns an error that WriteString can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so the old one can be restored. The 12-byte file fits under
    // 1024 bytes, while the new one with its 4096-byte value cannot.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok = zlv::profile::WriteString(path_, "S", "k", big.c_str());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    // Checked only after the limit and the signal handler are restored, so the test's own output
    // is not bound by them.
    EXPECT_FALSE(ok);
    EXPECT_EQ(Contents(), "[S]\r\nk=old\r\n");
    int files = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir_))
        ++files;
    EXPECT_EQ(files, 1) << "the temporary file was left behind";
}

TEST_F(ProfileFile, WriteIntoMissingFolderFails) {
    // The folder "no" was never created, and a write does not create parent folders.
    EXPECT_FALSE(zlv::profile::WriteString((dir_ / "no" / "such.ini").string(), "S", "k", "v"));
}

} // namespace
