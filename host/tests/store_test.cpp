// The account store: salted hashes, name case, carrier accounts, faces.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "zlvhost/store.h"

namespace zlvhost {
namespace {

// Checks the Store through its public calls and, where the stored form matters, through the
// database file itself. Tests of behaviour alone open the store in memory; those about hashes at
// rest and file modes need a real file, which this function places in a new folder under /tmp.
// Members and carrier accounts are created first and then checked with right and wrong
// credentials.
std::string TempDb() {
    char dir[] = "/tmp/zlvhost-store-XXXXXX";
    const char* d = mkdtemp(dir);
    return std::string(d ? d : "/tmp") + "/zlvhost.db";
}

TEST(Store, MembersAreCheckedByHashAndNamesIgnoreCase) {
    Store s;
    // A low count keeps the hashing quick; it is set before any member is created.
    s.SetIterations(1000);
    std::string error;
    ASSERT_TRUE(s.Open(":memory:", error)) << error;
    EXPECT_FALSE(s.HasMember("alice"));
    EXPECT_TRUE(s.CreateMember("Alice", "secret1"));
    // The name differs only in case, so it counts as a duplicate; the first password stays valid,
    // as the check below shows.
    EXPECT_FALSE(s.CreateMember("ALICE", "other"));
    EXPECT_TRUE(s.HasMember("alice"));
    EXPECT_TRUE(s.CheckMember("aLiCe", "secret1"));
    EXPECT_FALSE(s.CheckMember("alice", "Secret1"));
    EXPECT_FALSE(s.CheckMember("bob", "secret1"));
    EXPECT_TRUE(s.SetFace("alice", "12 3 4"));
    EXPECT_EQ(s.Face("ALICE"), "12 3 4");
    EXPECT_FALSE(s.SetFace("bob", "1"));
}

TEST(Store, PasswordsAreStoredOnlyAsSaltedHashes) {
    const std::string path = TempDb();
    {
        // The block destroys this store before the file is opened directly through SQLite.
        Store s;
        s.SetIterations(1000);
        std::string error;
        ASSERT_TRUE(s.Open(path, error)) << error;
        ASSERT_TRUE(s.CreateMember("ann", "samepw"));
        ASSERT_TRUE(s.CreateMember("bea", "samepw"));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT salt, hash FROM member ORDER BY name_key", -1, &st, nullptr), SQLITE_OK);
    std::vector<std::string> salts, hashes;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // SQLite's pointer holds only until the next step, so the bytes are copied, with their
        // length given because a salt or hash may contain zero bytes.
        salts.emplace_back(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
        hashes.emplace_back(static_cast<const char*>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    ASSERT_EQ(hashes.size(), 2u);
    EXPECT_NE(salts[0], salts[1]);
    EXPECT_NE(hashes[0], hashes[1]);
    for (const auto& h : hashes) EXPECT_EQ(h.find("samepw"), std::string::npos);
    // Hashing the password again with the stored salt must use the same 1000 iterations as the
    // store did, or the results differ.
    EXPECT_EQ(hashes[0], HashPassword("samepw", salts[0], 1000));
    // The store reopens with its accounts.
    Store again;
    std::string error;
    // No iteration count is set on this store, so the password check must succeed without the
    // caller repeating it.
    ASSERT_TRUE(again.Open(path, error));
    EXPECT_TRUE(again.CheckMember("bea", "samepw"));
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ec);
}

TEST(Store, FilesAreReadableByTheHostsUserOnly) {
    const std::string path = TempDb();
    // Under this mask a file created with mode 0666 would end up as 0644, so the 0600 expected
    // below cannot come from the mask.
    const mode_t old = ::umask(022);
    {
        Store s;
        s.SetIterations(1000);
        std::string error;
        ASSERT_TRUE(s.Open(path, error)) << error;
        ASSERT_TRUE(s.CreateMember("ann", "samepw"));
        // The write-ahead log is checked while the store is open, since SQLite normally deletes it
        // when the last connection closes.
        for (const std::string& f : {path, path + "-wal"}) {
            struct stat st{};
            ASSERT_EQ(::stat(f.c_str(), &st), 0) << f;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
        }
    }
    ::umask(old);
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ec);
}

TEST(Store, CarrierAccounts) {
    Store s;
    s.SetIterations(1000);
    std::string error;
    ASSERT_TRUE(s.Open(":memory:", error));
    EXPECT_EQ(s.CarrierAccountCount(), 0);
    ASSERT_TRUE(s.SetCarrierAccount("ZelvoNet", "5550001", "pw"));
    EXPECT_TRUE(s.CheckCarrierAccount("zelvonet", "5550001", "pw"));
    EXPECT_FALSE(s.CheckCarrierAccount("zelvonet", "5550001", "pw2"));
    EXPECT_FALSE(s.CheckCarrierAccount("other", "5550001", "pw"));
    // Setting the same carrier and number again replaces the password instead of adding an
    // account, so the count stays 1 although the name's case differs.
    ASSERT_TRUE(s.SetCarrierAccount("zelvonet", "5550001", "new"));
    EXPECT_TRUE(s.CheckCarrierAccount("zelvonet", "5550001", "new"));
    EXPECT_EQ(s.CarrierAccountCount(), 1);
}

TEST(Store, UnopenableFileIsReported) {
    Store s;
    std::string error;
    EXPECT_FALSE(s.Open("/nonexistent-dir/x/zlvhost.db", error));
    EXPECT_FALSE(error.empty());
    // After a failed Open, a write reports failure through its return value.
    EXPECT_FALSE(s.CreateMember("a", "b"));
}

} // namespace
} // namespace zlvhost
