// The clip library's profile file, as rows of (file before, operation, keys after).
#include <gtest/gtest.h>

#include <functional>

#include <QTemporaryDir>

#include "clip_store.h"
#include "zlv/atomic_file.h"
#include "zlv/bitmap.h"
#include "zlv/profile.h"

namespace scrapbin {
namespace {

// "Section/Key=value"; a value of "<none>" means the key is absent.
using Expect = std::vector<std::string>;

// One row of the table test below: the file is written from before, op runs on it, its result is
// compared with succeeds, and then the keys in after are read back from the file. Rows share no
// state, because each one gets its own temporary directory.
struct StoreCase {
    const char* name;
    const char* before;
    // Rows that expect a slot number compare it inside op, so a wrong slot counts as a failure
    // just like a refusal.
    std::function<bool(const std::string& ini)> op; // true when the operation reports success
    bool succeeds;
    Expect after;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const StoreCase& row, std::ostream* os) { *os << row.name; }

class ClipStore : public testing::TestWithParam<StoreCase> {};

TEST_P(ClipStore, LeavesTheSlotsAsExpected) {
    QTemporaryDir dir;
    std::string ini = dir.path().toStdString() + "/scrapbin.ini";
    zlv::WriteFileAtomic(ini, GetParam().before);
    EXPECT_EQ(GetParam().op(ini), GetParam().succeeds);
    for (const std::string& expect : GetParam().after) {
        // Both searches take the first match, so paths in the value may hold more slashes. In
        // "Folder1/File1=a.bmp;A" the slash is at 7 and the equals sign at 13, which gives the
        // section "Folder1", a key of 13 - 7 - 1 = 5 characters, "File1", and the value "a.bmp;A".
        std::size_t slash = expect.find('/'), eq = expect.find('=');
        std::string section = expect.substr(0, slash), key = expect.substr(slash + 1, eq - slash - 1);
        std::string value = expect.substr(eq + 1);
        EXPECT_EQ(zlv::profile::GetString(ini, section.c_str(), key.c_str(), std::string("<none>")), value) << expect;
    }
    // Never a section without a name.
    for (const std::string& section : zlv::profile::GetSections(ini))
        EXPECT_FALSE(section.empty());
}

// Holds a deleted folder in slot 2 and a deleted item in slot 1 of a live folder. MaxEntry counts
// slots, deleted ones included, so Folder1 has MaxEntry=2 with a single live item.
const char* const kTwoFolders = "[System]\r\nMaxEntry=2\r\nFolder1=Shows\r\nFolder2=|\r\n"
                                "[Folder1]\r\nMaxEntry=2\r\nFile1=|\r\nFile2=./clips/leo.vur;Leo\r\n"
                                "[Folder2]\r\nMaxEntry=0\r\nFile1=|\r\n";

// Refusal rows join several calls with ||, so a single call that wrongly succeeds turns the result
// true and fails the row. The last argument names each test after its row, so row names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, ClipStore,
    testing::Values(
        StoreCase{"NewFolderReusesDeletedSlot", kTwoFolders,
                  [](const std::string& ini) { return AddFolder(ini, "Films") == 2; }, true,
                  {"System/Folder2=Films", "System/MaxEntry=2", "Folder2/MaxEntry=0"}},
        StoreCase{"NewFolderAppendsSlot", "[System]\r\nMaxEntry=1\r\nFolder1=Shows\r\n",
                  [](const std::string& ini) { return AddFolder(ini, " Films ") == 2; }, true,
                  {"System/Folder2=Films", "System/MaxEntry=2"}},
        StoreCase{"FirstFolderOfNewFile", "", [](const std::string& ini) { return AddFolder(ini, "Mine") == 1; },
                  true, {"System/Folder1=Mine", "System/MaxEntry=1"}},
        StoreCase{"EmptyOrDeletedNameRefused", kTwoFolders,
                  [](const std::string& ini) { return AddFolder(ini, "  ") || AddFolder(ini, "|"); }, false,
                  {"System/Folder2=|", "System/MaxEntry=2"}},
        StoreCase{"ItemReusesDeletedSlot", kTwoFolders,
                  [](const std::string& ini) { return AddItem(ini, 1, "a.bmp;A") == 1; }, true,
                  {"Folder1/File1=a.bmp;A", "Folder1/MaxEntry=2"}},
        StoreCase{"ItemAppendsSlot", "[System]\r\nMaxEntry=1\r\nFolder1=Shows\r\n",
                  [](const std::string& ini) { return AddItem(ini, 1, "a.bmp;A") == 1 && AddItem(ini, 1, "b;B") == 2; },
                  true, {"Folder1/File1=a.bmp;A", "Folder1/File2=b;B", "Folder1/MaxEntry=2"}},
        StoreCase{"ItemToDeletedOrUnknownFolderRefused", kTwoFolders,
                  [](const std::string& ini) { return AddItem(ini, 2, "x;y") || AddItem(ini, 0, "x;y") || AddItem(ini, 3, "x;y"); },
                  false, {"Folder2/File1=|", "Folder0/File1=<none>", "Folder3/File1=<none>"}},
        StoreCase{"LineBreaksStayInOneValue", kTwoFolders,
                  [](const std::string& ini) { return AddItem(ini, 1, MakeEntry("a.vur", "x\r\n[System]\r\nMaxEntry=0")) == 1; },
                  true, {"Folder1/File1=a.vur;x  [System]  MaxEntry=0", "System/MaxEntry=2"}},
        StoreCase{"DeleteItemMarksSlot", kTwoFolders, [](const std::string& ini) { return DeleteItem(ini, 1, 2); },
                  true, {"Folder1/File2=|", "Folder1/MaxEntry=2"}},
        StoreCase{"DeleteFolderMarksEverySlot", kTwoFolders, [](const std::string& ini) { return DeleteFolder(ini, 1); },
                  true, {"System/Folder1=|", "Folder1/File1=|", "Folder1/File2=|", "Folder1/MaxEntry=0"}},
        StoreCase{"SaveToNewFolderCreatesIt", kTwoFolders,
                  [](const std::string& ini) { return SaveToFolder(ini, "./clips/cap.bmp", "Pictures", "Cap"); }, true,
                  {"System/Folder2=Pictures", "Folder2/File1=./clips/cap.bmp;Cap", "Folder2/MaxEntry=1"}},
        StoreCase{"SaveToFolderSkipsDuplicate", kTwoFolders,
                  [](const std::string& ini) { return SaveToFolder(ini, "./clips/leo.vur", "Shows", "Leo"); }, true,
                  {"Folder1/File1=|", "Folder1/MaxEntry=2"}},
        StoreCase{"SaveToFolderComparesWholeLongEntries",
                  "[System]\r\nMaxEntry=1\r\nFolder1=Shows\r\n[Folder1]\r\nMaxEntry=1\r\n"
                  "File1=./clips/a_rather_long_record_name.vur;Tonight on Channel 4\r\n",
                  [](const std::string& ini) {
                      // The two descriptions differ only in their last character. The first call
                      // finds its entry already stored and adds nothing, the second must add slot
                      // 2; a comparison that stopped early would take both for duplicates and
                      // leave MaxEntry at 1.
                      return SaveToFolder(ini, "./clips/a_rather_long_record_name.vur", "Shows", "Tonight on Channel 4") &&
                             SaveToFolder(ini, "./clips/a_rather_long_record_name.vur", "Shows", "Tonight on Channel 5");
                  },
                  true,
                  {"Folder1/MaxEntry=2", "Folder1/File2=./clips/a_rather_long_record_name.vur;Tonight on Channel 5"}},
        StoreCase{"SaveToFolderPastMissingSlot", "[System]\r\nMaxEntry=2\r\nFolder2=Shows\r\n",
                  [](const std::string& ini) {
                      // Folder1 has no key at all, which is not the same as a slot marked "|". The
                      // save still succeeds but reports the gap through the flag, and the new
                      // folder goes to slot 3 instead of filling slot 1.
                      bool missing = false;
                      return SaveToFolder(ini, "x.wav", "Sounds", "Bite", &missing) && missing;
                  },
                  true, {"System/Folder1=<none>", "System/Folder3=Sounds", "System/MaxEntry=3", "Folder3/File1=x.wav;Bite"}},
        StoreCase{"SaveToFolderNeedsNameAndPath", kTwoFolders,
                  [](const std::string& ini) {
                      // An empty folder name, an empty path and a path with a semicolon are each
                      // refused. The semicolon ends the path in a stored entry, so "a;b.wav" would
                      // read back as the path "a".
                      return SaveToFolder(ini, "x.wav", "", "B") || SaveToFolder(ini, "", "S", "B") ||
                             SaveToFolder(ini, "a;b.wav", "S", "B");
                  },
                  false, {"System/MaxEntry=2"}},
        StoreCase{"DamagedSlotCountIsBounded", "[System]\r\nMaxEntry=2000000000\r\nFolder1=Shows\r\n",
                  [](const std::string& ini) { return ReadFolders(ini).folders.size() == 1 && ReadFolders(ini).bMissingSlot; },
                  true, {}}),
    [](const testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

// Reads the library without changing it: deleted slots drop out of both lists without being
// reported as missing.
TEST(ClipStoreRead, FolderWithDeletedFirstItemListsTheRest) {
    QTemporaryDir dir;
    std::string ini = dir.path().toStdString() + "/scrapbin.ini";
    zlv::WriteFileAtomic(ini, kTwoFolders);
    FolderList folders = ReadFolders(ini);
    ASSERT_EQ(folders.folders.size(), 1u);
    EXPECT_EQ(folders.folders[0].szName, "Shows");
    EXPECT_FALSE(folders.bMissingSlot);
    std::vector<ItemEntry> items = ReadItems(ini, 1);
    ASSERT_EQ(items.size(), 1u);
    // The slot is the number in the file's key, not the position in the list. Leo is at index 0
    // but came from File2, and DeleteItem needs that 2.
    EXPECT_EQ(items[0].nSlot, 2);
    EXPECT_EQ(items[0].szPath, "./clips/leo.vur");
    EXPECT_EQ(items[0].szDescription, "Leo");
}

TEST(ClipStoreRead, EntriesSplitAtTheFirstSemicolon) {
    const struct {
        // An entry without a semicolon is all description and has an empty path, so "just words"
        // and ";x" both give no path. Only the first semicolon splits: "a.vur;b;c" keeps "b;c" as
        // its description.
        const char *entry, *path, *description;
    } rows[] = {{"a.vur;Leo", "a.vur", "Leo"}, {"just words", "", "just words"}, {"a.vur;b;c", "a.vur", "b;c"},
                {";x", "", "x"}};
    for (const auto& row : rows) {
        // Fresh strings for each row, so a call that left an output untouched could not pass on
        // the previous row's value.
        std::string path, description;
        SplitEntry(row.entry, path, description);
        EXPECT_EQ(path, row.path) << row.entry;
        EXPECT_EQ(description, row.description) << row.entry;
    }
}

// A real encoded picture, built from the iterator range so that zero bytes do not cut the string
// short. The colour values 51, 102 and 153 all differ from 126, the code of '~', so the pixels
// cannot look like a caption mark.
std::string PictureFile() {
    std::vector<std::uint8_t> bytes = zlv::EncodeBmpFile(zlv::Bitmap(40, 30, zlv::Rgb(51, 102, 153)));
    return std::string(bytes.begin(), bytes.end());
}

// The caption stands between "~I" and "~J" and is returned without the surrounding blanks. It
// counts only near the end of the file: 300 characters before it do no harm, while 200 after it
// hide it. A caption that is never closed runs to the end of the text. Where nothing usable is
// found, the proposal is a single space, not an empty string.
TEST(ClipStoreProposal, TakesTheCaptionNearTheEnd) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        std::string content;
        const char* proposal;
    } rows[] = {
        {"guide.vur", std::string(300, 'x') + "~~ ~I Horoscopes - Leo ~J", "Horoscopes - Leo"},
        {"picture.bmp", PictureFile(), " "},
        {"early.vur", "~~ ~I Old title ~J" + std::string(200, 'y'), " "},
        {"empty.vur", "text ~I ~J", " "},
        {"unclosed.vur", "text ~I Title without end", "Title without end"},
    };
    for (const auto& row : rows) {
        std::string file = dir.path().toStdString() + "/" + row.name;
        zlv::WriteFileAtomic(file, row.content);
        EXPECT_EQ(ProposeDescription(file), row.proposal) << row.name;
    }
    // A file that cannot be read gives the same single space as one without a caption, so callers
    // need no separate error path.
    EXPECT_EQ(ProposeDescription(dir.path().toStdString() + "/missing.vur"), " ");
    // Checks a clip from the source tree, so changing the caption in that clip means changing this
    // text too.
    EXPECT_EQ(ProposeDescription(std::string(ZELVO_SOURCE_DIR) + "/data/clips/welcome.vur"), "Welcome to your Scrapbin");
}

} // namespace
} // namespace scrapbin
