// Unpacking received archives: small archives made here with libzip, one row per kind of archive.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "listings/download_unzip.h"

using namespace zlvo::download;
namespace fs = std::filesystem;

namespace {

// A name ending in a slash makes a folder entry; with symlink set, content is the link's target.
struct Entry {
    std::string name;
    std::string content;
    bool symlink = false;
};

// Writes a zip of `entries` to `path`, then `padding` zero bytes after it.
void MakeZip(const std::string& path, const std::vector<Entry>& entries, std::size_t padding = 0) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const Entry& e : entries) {
        // The last argument 0 leaves the buffer owned by the caller. libzip reads it only in
        // zip_close, so the entries must stay alive until then.
        zip_source_t* src = zip_source_buffer(z, e.content.data(), e.content.size(), 0);
        const zip_int64_t i = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_RAW);
        ASSERT_GE(i, 0) << e.name;
        // Stored without compression, so the content lies in the archive byte for byte; the damage
        // test counts on that when it alters one byte.
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
        // For Unix entries the file mode sits in the upper 16 bits of the external attributes, and
        // S_IFLNK there marks the entry as a link.
        if (e.symlink)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    // The archive is written here, so the padding can only follow. A failed ASSERT leaves MakeZip
    // alone; the calling test runs on.
    ASSERT_EQ(zip_close(z), 0);
    if (padding) {
        std::ofstream(path, std::ios::binary | std::ios::app) << std::string(padding, '\0');
    }
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Unzipping : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep simultaneous runs apart. Archives unpack into
        // clips, one level down, so an item that escapes through .. lands in m_root, where the
        // test can see it and TearDown removes it.
        m_root = fs::temp_directory_path() / ("zlvo-unzip-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "clips");
    }
    void TearDown() override { fs::remove_all(m_root); }
    fs::path m_root;
};

} // namespace

TEST_F(Unzipping, Archives) {
    const std::string photo(3000, 'p'), sound(700, 's');
    // Empty limits take the defaults. Otherwise the entry count comes first, then the bytes: under
    // {1000, 5000} one 3000-byte photo fits, but two make 6000.
    const struct {
        const char* name;
        std::vector<Entry> entries;
        std::size_t padding;
        UnzipLimits limits;
        bool ok;
        std::vector<std::string> files; // expected under clips/ afterwards
        const char* error;              // part of the message when not ok
    } cases[] = {
        {"a photo with its sound", {{"cat.bmp", photo}, {"cat.wav", sound}}, 0, {}, true, {"cat.bmp", "cat.wav"}, ""},
        {"the download's zero padding after the end record", {{"cat.bmp", photo}}, 1018 - 100, {}, true, {"cat.bmp"}, ""},
        {"a folder inside the destination", {{"set/", ""}, {"set/cat.bmp", photo}}, 0, {}, true, {"set/cat.bmp"}, ""},
        {"a parent-folder name", {{"cat.bmp", photo}, {"../evil.bmp", photo}}, 0, {}, false, {}, "unsafe name"},
        {"a parent part inside the name", {{"set/../../evil.bmp", photo}}, 0, {}, false, {}, "unsafe name"},
        {"an absolute name", {{"/tmp/evil.bmp", photo}}, 0, {}, false, {}, "unsafe name"},
        {"a backslash name", {{"..\\evil.bmp", photo}}, 0, {}, false, {}, "unsafe name"},
        {"a drive letter", {{"C:evil.bmp", photo}}, 0, {}, false, {}, "unsafe name"},
        {"a symbolic link", {{"cat.bmp", photo}, {"link", "/etc/passwd", true}}, 0, {}, false, {}, "link"},
        {"over the size cap", {{"a.bmp", photo}, {"b.bmp", photo}}, 0, {1000, 5000}, false, {}, "more than"},
        {"over the count cap", {{"a.bmp", "1"}, {"b.bmp", "2"}, {"c.bmp", "3"}}, 0, {2, 1000}, false, {}, "more than 2 items"},
    };
    for (const auto& c : cases) {
        fs::remove_all(m_root / "clips");
        fs::create_directories(m_root / "clips");
        const std::string zip = (m_root / "in.zip").string();
        MakeZip(zip, c.entries, c.padding);
        std::vector<std::string> progress;
        const UnzipResult r = Unzip(zip, (m_root / "clips").string(),
                                    [&](const std::string& item, int percent) {
                                        progress.push_back(item + " " + std::to_string(percent));
                                    },
                                    c.limits);
        EXPECT_EQ(r.ok, c.ok) << c.name << ": " << r.error;
        // The first name is reported as it stands in the archive, even when the archive is
        // refused.
        EXPECT_EQ(r.firstItem, c.entries.front().name) << c.name;
        // In the rows with ../evil.bmp and the link, a good cat.bmp comes first, so an unpacker
        // that checked and wrote item by item would leave it behind.
        if (!c.ok) {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
            // Nothing at all is written from an archive that fails its check.
            EXPECT_TRUE(fs::is_empty(m_root / "clips")) << c.name;
        }
        for (const auto& f : c.files) {
            for (const Entry& e : c.entries) {
                if (e.name != f) continue;
                EXPECT_EQ(Read(m_root / "clips" / f), e.content) << c.name << " " << f;
            }
        }
        // Both ../evil.bmp and set/../../evil.bmp, taken from clips, lead to this path.
        EXPECT_FALSE(fs::exists(m_root / "evil.bmp")) << c.name;
        if (c.ok) {
            // In the folder row the first report is for set/cat.bmp, so the folder entry gets no
            // report ahead of it.
            EXPECT_EQ(progress.front(), c.files.front() + " 0") << c.name;
            EXPECT_EQ(progress.back(), c.files.back() + " 100") << c.name;
        }
    }
}

TEST_F(Unzipping, DamagedArchivesReportAndLeaveNoPartFile) {
    const std::string zip = (m_root / "in.zip").string();
    MakeZip(zip, {{"cat.bmp", std::string(5000, 'p')}});
    // Flip bytes inside the stored data: the item's check fails while it is unpacked.
    std::string bytes = Read(zip);
    // A local header takes 30 bytes and the name 7, so byte 200 lies well within the 5000 stored
    // ones. The data no longer matches its CRC-32, while the central directory stays readable, so
    // the damage shows only during unpacking.
    bytes[200] ^= 0x55;
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;
    UnzipResult r = Unzip(zip, (m_root / "clips").string(), {});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("damaged"), std::string::npos) << r.error;
    EXPECT_TRUE(fs::is_empty(m_root / "clips"));

    // Not an archive at all (a picture with a .zip name).
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << std::string(2036, 'B');
    r = Unzip(zip, (m_root / "clips").string(), {});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("not a readable zip archive"), std::string::npos) << r.error;
    std::string error;
    EXPECT_EQ(FirstItemName(zip, error), "");
    EXPECT_FALSE(error.empty());
}

TEST_F(Unzipping, ALinkInTheDestinationIsNotFollowed) {
    fs::create_directories(m_root / "elsewhere");
    // The name set/cat.bmp passes SafeItemName, so the refusal has to come from the folder on
    // disk: written through this link, the file would land in elsewhere.
    fs::create_directory_symlink(m_root / "elsewhere", m_root / "clips" / "set");
    const std::string zip = (m_root / "in.zip").string();
    MakeZip(zip, {{"set/cat.bmp", "p"}});
    const UnzipResult r = Unzip(zip, (m_root / "clips").string(), {});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(fs::is_empty(m_root / "elsewhere"));
}

TEST_F(Unzipping, FilesAlreadyThereAreReplacedOnlyWhenTheUserSaysSo) {
    const std::string zip = (m_root / "in.zip").string();
    MakeZip(zip, {{"cat.bmp", "new picture"}, {"cat.wav", "new sound"}});
    std::ofstream(m_root / "clips" / "cat.bmp", std::ios::binary) << "old picture";
    // No comes first: it leaves the old picture and no cat.wav, so the second round starts from
    // the same state. With yes first, the next round would find both files there.
    for (const bool yes : {false, true}) {
        std::vector<std::string> asked;
        const UnzipResult r = Unzip(zip, (m_root / "clips").string(), {}, {}, [&](const std::vector<std::string>& existing) {
            asked = existing;
            return yes;
        });
        EXPECT_EQ(asked, std::vector<std::string>{"cat.bmp"});
        EXPECT_EQ(r.ok, yes);
        EXPECT_EQ(r.declined, !yes);
        EXPECT_EQ(Read(m_root / "clips" / "cat.bmp"), yes ? "new picture" : "old picture");
        // Declining covers the whole archive: cat.wav stays out although nothing was in its way.
        EXPECT_EQ(fs::exists(m_root / "clips" / "cat.wav"), yes);
    }
}

TEST(UnzipNames, SafeItemName) {
    // Names are judged part by part: ..x passes because it is not exactly .. or a single dot. One
    // slash at the end marks a folder, but an empty part inside, as in a//b, fails.
    for (const char* good : {"cat.bmp", "set/cat.bmp", "set/", "a b.wav", "..x"}) EXPECT_TRUE(SafeItemName(good)) << good;
    for (const char* bad : {"", "/etc/x", "../x", "a/../b", "a//b", "./a", "a\\b", "C:x", "a\tb", "/"})
        EXPECT_FALSE(SafeItemName(bad)) << bad;
}
