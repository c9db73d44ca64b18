// Tests of the ZLVO.PRF layout: offsets, round trips, range checks and record edits.
#include <gtest/gtest.h>

#include "profile_db.h"

namespace zlvo::setup {
namespace {

// Reads a 16-bit value with the low byte first. The casts to unsigned char keep a byte such as
// 0xff from being sign-extended, and the last cast turns 0xffff back into -1.
int At16(const std::string& b, std::size_t offset) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned char>(b[offset]) |
                                                                (static_cast<unsigned char>(b[offset + 1]) << 8)));
}

// Every text fits its field, so a record read back can be compared whole with a new Sample. Values
// not set here, such as port, speed and waiting times, are the defaults of NewSetupRecord.
SetupRecord Sample(const std::string& location) {
    SetupRecord r = NewSetupRecord("AT&F", "ATZ");
    r.szLocation = location;
    r.szScreenName = "viewer1";
    r.szPassword = "~Abc1234";
    r.szAreaCode = "212";
    r.szNetworkName = "Direct";
    r.nNetwork = 0;
    r.szPhoneNumber = r.szPhoneShown = "555-0100";
    r.szAccount = "12345";
    r.szAccountPassword = "~Xyz9876";
    r.nRetries = 3;
    r.szUserPrefix = "9";
    return r;
}

TEST(ProfileDatabase, FreshDatabaseHeader) {
    ProfileDatabase db;
    const std::string& b = db.Bytes();
    // 10 header bytes and 16 records of 304 bytes: 10 + 4864 = 4874. The size does not depend on
    // how many setups are stored.
    ASSERT_EQ(b.size(), 4874u);
    EXPECT_EQ(At16(b, 0), 0);
    EXPECT_EQ(At16(b, 4), 0);
    // The active index is -1 while there are no setups; offset 4 holds their count and offset 8
    // the limit of 16.
    EXPECT_EQ(At16(b, 6), -1);
    EXPECT_EQ(At16(b, 8), 16);
}

TEST(ProfileDatabase, FieldsLandAtTheirOffsets) {
    ProfileDatabase db;
    ASSERT_TRUE(db.Append(Sample("Home")));
    ASSERT_TRUE(db.Append(Sample("Office")));
    db.SetActive(1);
    const std::string& b = db.Bytes();
    // The start of the second record, byte 314. Checking record 1 instead of record 0 also proves
    // the record size.
    const std::size_t r1 = 10 + 304;
    EXPECT_EQ(At16(b, 4), 2);
    EXPECT_EQ(At16(b, 6), 1);
    // Building the string from a pointer stops at the first zero byte, so this checks the
    // terminator along with the text.
    EXPECT_EQ(std::string(b.data() + r1 + 10), "Office");
    EXPECT_EQ(std::string(b.data() + r1 + 26), "viewer1");
    EXPECT_EQ(std::string(b.data() + r1 + 35), "~Abc1234");
    EXPECT_EQ(At16(b, r1 + 44), 1);  // nPort
    EXPECT_EQ(At16(b, r1 + 46), 1);  // nSpeed
    EXPECT_EQ(std::string(b.data() + r1 + 48), "212");
    EXPECT_EQ(std::string(b.data() + r1 + 82), "555-0100");
    EXPECT_EQ(std::string(b.data() + r1 + 150), "~Xyz9876");
    EXPECT_EQ(std::string(b.data() + r1 + 168), "AT&F");
    EXPECT_EQ(std::string(b.data() + r1 + 250), "+");
    EXPECT_EQ(At16(b, r1 + 252), 2);  // nCommaSeconds
    EXPECT_EQ(At16(b, r1 + 254), 1);  // nDialMode
    EXPECT_EQ(std::string(b.data() + r1 + 256), "ATDT");
    EXPECT_EQ(std::string(b.data() + r1 + 279), "*70");
    EXPECT_EQ(At16(b, r1 + 290), 30);
    EXPECT_EQ(At16(b, r1 + 292), 3);
    EXPECT_EQ(std::string(b.data() + r1 + 294), "9");
}

TEST(ProfileDatabase, ReadAndWriteWithoutChangesIsByteIdentical) {
    ProfileDatabase db;
    db.Append(Sample("Home"));
    db.Append(Sample("Office"));
    db.SetActive(0);
    db.SetModified(1);
    std::string bytes = db.Bytes();
    // Unused records and the working area keep whatever they hold.
    for (std::size_t i = 10 + 304 * 2; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i & 0x7f);
    // The first ten bytes of record 0, which lie before its location text and are not part of
    // SetupRecord.
    for (std::size_t i = 10; i < 20; ++i) bytes[i] = 'w';
    ProfileDatabase again;
    // The pointer for the problem text may be null when the caller does not want it.
    ASSERT_TRUE(again.Parse(bytes, nullptr));
    EXPECT_EQ(again.Bytes(), bytes);
    EXPECT_EQ(again.Record(1), Sample("Office"));
    // Rewriting a record keeps its working area and reserved bytes.
    again.PutRecord(0, again.Record(0));
    EXPECT_EQ(again.Bytes(), bytes);
}

TEST(ProfileDatabase, DamagedFilesAreRefused) {
    ProfileDatabase good;
    good.Append(Sample("Home"));
    good.SetActive(0);
    struct Case {
        const char* name;
        std::size_t offset; // where two bytes are put; npos: resize instead
        int value;
        std::size_t size;
    };
    constexpr std::size_t npos = std::string::npos;
    // Each case spoils one thing in a valid file with one setup, which is active. An active index
    // of 1 is therefore already out of range, and a size of 4873 or 4875 misses the right one by a
    // single byte.
    const Case cases[] = {
        {"short file", npos, 0, 4873}, {"long file", npos, 0, 4875}, {"empty file", npos, 0, 0},
        {"17 setups", 4, 17, 0},        {"negative setups", 4, -1, 0}, {"active beyond setups", 6, 1, 0},
        {"active -2", 6, -2, 0},       {"limit 15", 8, 15, 0},        {"port 4", 10 + 44, 4, 0},
        {"speed 3", 10 + 46, 3, 0},     {"dial mode 2", 10 + 254, 2, 0}, {"retries 6", 10 + 292, 6, 0},
    };
    for (const Case& c : cases) {
        std::string bytes = good.Bytes();
        if (c.offset == npos) {
            // Cuts the file or pads it with zeros, so only the length is wrong.
            bytes.resize(c.size, '\0');
        } else {
            // Stores the value low byte first, as the file does; -1 becomes 0xff 0xff.
            bytes[c.offset] = static_cast<char>(c.value & 0xff);
            bytes[c.offset + 1] = static_cast<char>((c.value >> 8) & 0xff);
        }
        ProfileDatabase db;
        std::string problem;
        EXPECT_FALSE(db.Parse(bytes, &problem)) << c.name;
        EXPECT_FALSE(problem.empty()) << c.name;
        EXPECT_EQ(db.nSetups(), 0) << c.name << ": a refused file must leave the database as it was";
    }
}

TEST(ProfileDatabase, UnterminatedTextIsRefusedOnlyInStoredSetups) {
    ProfileDatabase good;
    good.Append(Sample("Home"));
    std::string bytes = good.Bytes();
    std::string inUnused = bytes;
    // Fills all 16 bytes of the first record's location, leaving no room for the closing zero.
    for (std::size_t i = 0; i < 16; ++i) bytes[10 + 10 + i] = 'L';
    // The same damage in record 1, which is unused because only one setup is stored. It has to be
    // accepted, since unused records may hold anything.
    for (std::size_t i = 0; i < 16; ++i) inUnused[10 + 304 + 10 + i] = 'L';
    ProfileDatabase db;
    std::string problem;
    EXPECT_FALSE(db.Parse(bytes, &problem));
    // The problem text names the field, so the user can be told what is wrong.
    EXPECT_NE(problem.find("Location Name"), std::string::npos) << problem;
    EXPECT_TRUE(db.Parse(inUnused, &problem));
}

TEST(ProfileDatabase, AppendStopsAtSixteen) {
    ProfileDatabase db;
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(db.Append(Sample("L" + std::to_string(i))));
    // The limit is reported through the return value, and the sixteen stored setups stay as they
    // are.
    EXPECT_FALSE(db.Append(Sample("seventeenth")));
    EXPECT_EQ(db.nSetups(), 16);
}

TEST(ProfileDatabase, RemoveMovesLaterSetupsDownAndClearsTheFreedSlot) {
    ProfileDatabase db;
    for (const char* name : {"A", "B", "C"}) db.Append(Sample(name));
    // Makes the last setup, "C", active, so that the removal has to change the index: 2 is out of
    // range once two setups remain.
    db.SetActive(2);
    ASSERT_TRUE(db.Remove(0));
    EXPECT_EQ(db.nSetups(), 2);
    // The active index goes to the first setup; it does not follow "C" to its new place at 1.
    EXPECT_EQ(db.nActive(), 0);
    EXPECT_EQ(db.Record(0).szLocation, "B");
    EXPECT_EQ(db.Record(1).szLocation, "C");
    // The slot that "C" has left must read as a default record, or its old password reference
    // would stay in the file.
    EXPECT_EQ(db.Record(2), SetupRecord{});
    ASSERT_TRUE(db.Remove(1));
    ASSERT_TRUE(db.Remove(0));
    EXPECT_EQ(db.nSetups(), 0);
    // Removing the last setup brings the index back to -1, as in a fresh database.
    EXPECT_EQ(db.nActive(), -1);
    EXPECT_FALSE(db.Remove(0));
}

TEST(ProfileDatabase, LongTextsAreCutToTheirFields) {
    ProfileDatabase db;
    SetupRecord r = Sample("A location name that is far too long");
    r.szScreenName = "ninechars";
    db.Append(r);
    // The field has 16 bytes, so 15 characters and the closing zero fit. The text is shortened
    // without a failure.
    EXPECT_EQ(db.Record(0).szLocation, "A location name");
    EXPECT_EQ(db.Record(0).szScreenName, "ninechar");
    // Header 10, location offset 10 and index 15: the last byte of the field, which must be the
    // zero that Parse insists on.
    EXPECT_EQ(db.Bytes()[10 + 10 + 15], '\0');
}

} // namespace
} // namespace zlvo::setup
