// The outbox record format and the outbox file's append, replace and remove, including what a
// failed write leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "community/outbox_file.h"

using namespace zlvo::community;

namespace {

// Owns a fresh directory under /tmp for one test and deletes it with all its contents when the
// object goes out of scope.
class TempDir {
public:
    TempDir() {
        char name[] = "/tmp/zlvo-outbox-XXXXXX";
        m_path = ::mkdtemp(name) ? name : "";
    }
    ~TempDir() {
        // The overload with an error code reports a failure without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy would share the path, and the first of the two to be destroyed would delete the
    // directory under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_path; }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(m_path + "/" + name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(m_path + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(m_path + "/" + name); }

private:
    std::string m_path;
};

TEST(OutboxRecord, StoredForm) {
    const std::string longBody(2100, 'x');
    // The body is cut to 2047 characters before its line breaks are converted. In the last row
    // 2046 y's and the CR fill the limit, the LF and "z" fall away, and the CR, now alone, is
    // dropped, leaving 2046 y's. A recipient loses its TABs because the first TAB in a record ends
    // the name.
    const struct {
        const char* what;
        std::string recipient, body, record;
    } rows[] = {
        {"one line", "viewer1", "Hello there", "viewer1\tHello there\r\n"},
        {"two lines", "viewer1", "Line one\r\nLine two", "viewer1\tLine one~~Line two\r\n"},
        {"lone LF is a line break", "abc", "a\nb", "abc\ta~~b\r\n"},
        {"lone CR dropped", "abc", "a\rb", "abc\tab\r\n"},
        {"empty body", "abc", "", "abc\t\r\n"},
        {"recipient cut to 11", "abcdefghijklmno", "x", "abcdefghijk\tx\r\n"},
        {"recipient loses TAB and line breaks", "ab\tc\r\nd", "x", "abcd\tx\r\n"},
        {"TAB and ~~ in the body kept", "abc", "a\tb~~c", "abc\ta\tb~~c\r\n"},
        {"body cut to 2047", "abc", longBody, "abc\t" + std::string(2047, 'x') + "\r\n"},
        {"cut between CR and LF", "abc", std::string(2046, 'y') + "\r\nz",
         "abc\t" + std::string(2046, 'y') + "\r\n"},
    };
    for (const auto& r : rows) EXPECT_EQ(OutboxRecord(r.recipient, r.body), r.record) << r.what;
}

// Only the first TAB separates, so later ones belong to the body, and a line without any TAB is
// all recipient. The list line is cut to 40 characters: "abc" and the TAB take 4 and leave 36 for
// the body.
TEST(OutboxRecord, ReadBack) {
    const struct {
        const char* line;
        OutboxMail mail;
        const char* listLine;
    } rows[] = {
        {"viewer1\tLine one~~Line two", {"viewer1", "Line one\r\nLine two"}, "viewer1\tLine one~~Line two"},
        {"viewer1\ta\tb", {"viewer1", "a\tb"}, "viewer1\ta\tb"},
        {"notab", {"notab", ""}, "notab"},
        {"abc\t0123456789012345678901234567890123456789", {"abc", "0123456789012345678901234567890123456789"},
         "abc\t012345678901234567890123456789012345"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ParseOutboxRecord(r.line), r.mail) << r.line;
        EXPECT_EQ(OutboxListLine(r.line), r.listLine) << r.line;
    }
    // Two and three characters are the two sides of the minimum length.
    EXPECT_FALSE(OutboxRecipientAccepted("ab"));
    EXPECT_TRUE(OutboxRecipientAccepted("abc"));
}

TEST(OutboxFile, MissingFileIsEmptyAndAppendCreatesIt) {
    TempDir dir;
    OutboxFile outbox(dir.Path());
    EXPECT_TRUE(outbox.Records().empty());
    EXPECT_FALSE(outbox.HasMail());
    // A refused name returns false with an empty Error(), which is how a caller tells it from a
    // failed write.
    EXPECT_FALSE(outbox.Append("ab", "too short a name")); // nothing saved, no error
    EXPECT_TRUE(outbox.Error().empty());
    EXPECT_FALSE(dir.Exists("outbox.msg"));
    ASSERT_TRUE(outbox.Append("viewer1", "Line one\r\nLine two"));
    ASSERT_TRUE(outbox.Append("viewer2", "second"));
    EXPECT_EQ(dir.Read("outbox.msg"), "viewer1\tLine one~~Line two\r\nviewer2\tsecond\r\n");
    EXPECT_TRUE(outbox.HasMail());
    EXPECT_FALSE(dir.Exists("tempt.msg"));
    const auto records = outbox.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(ParseOutboxRecord(records[0]).body, "Line one\r\nLine two");
}

TEST(OutboxFile, ReplaceKeepsOrderAndStoredRecipient) {
    TempDir dir;
    dir.Write("outbox.msg", "first\tone\r\nrecipient11\ttwo\r\nthird\tthree\r\n");
    OutboxFile outbox(dir.Path());
    std::string line;
    // The optional last argument receives the new record as stored, but without its CR LF. The
    // 11-character recipient comes back whole, since only the body is replaced.
    ASSERT_TRUE(outbox.ReplaceBody(1, "changed\r\ntext", &line));
    EXPECT_EQ(line, "recipient11\tchanged~~text");
    EXPECT_EQ(dir.Read("outbox.msg"), "first\tone\r\nrecipient11\tchanged~~text\r\nthird\tthree\r\n");
    // Three records have the indexes 0 to 2, so 3 is refused and the file stays as it is.
    EXPECT_FALSE(outbox.ReplaceBody(3, "no such record"));
    EXPECT_FALSE(dir.Exists("tempt.msg"));
}

TEST(OutboxFile, RemoveRecords) {
    TempDir dir;
    dir.Write("outbox.msg", "first\tone\r\nsecond\ttwo\nthird\tthree"); // LF alone and no last line end read too
    OutboxFile outbox(dir.Path());
    ASSERT_EQ(outbox.Records().size(), 3u);
    ASSERT_TRUE(outbox.Remove(1));
    // Rewriting ends every record with CR LF, so "third" gains the line end it lacked in the
    // input.
    EXPECT_EQ(dir.Read("outbox.msg"), "first\tone\r\nthird\tthree\r\n");
    // Two records are left, so index 2 is now out of range.
    EXPECT_FALSE(outbox.Remove(2));
    ASSERT_TRUE(outbox.Remove(1));
    ASSERT_TRUE(outbox.Remove(0));
    EXPECT_TRUE(dir.Exists("outbox.msg"));
    EXPECT_EQ(dir.Read("outbox.msg"), ""); // the only mail deleted: zero bytes, nothing to upload
    EXPECT_FALSE(outbox.HasMail());
}

// A body of 3000 characters is cut to 2047, giving a record of 11 + 1 + 2047 = 2059. Reading must
// take that line in one piece, or its tail would count as another record and "next" would not be
// the second.
TEST(OutboxFile, LongestRecordStaysOneRecord) {
    TempDir dir;
    OutboxFile outbox(dir.Path());
    ASSERT_TRUE(outbox.Append("abcdefghijk", std::string(3000, 'm')));
    ASSERT_TRUE(outbox.Append("next", "after"));
    const auto records = outbox.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].size(), 11u + 1u + 2047u);
    EXPECT_EQ(ParseOutboxRecord(records[1]).recipient, "next");
}

// Non-empty directories in the way make the write fail even for the superuser: in place of the
// scratch file the new outbox cannot be written, in place of "outbox.msg" it cannot take its place.
TEST(OutboxFile, FailedWriteKeepsTheOldOutbox) {
    for (const char* blocked : {"tempt.msg", "outbox.msg"}) {
        TempDir dir;
        const bool outboxBlocked = std::string(blocked) == "outbox.msg";
        if (!outboxBlocked) dir.Write("outbox.msg", "first\tone\r\n");
        // The inner directory makes the blocked path non-empty, so it cannot be replaced by a
        // file.
        std::filesystem::create_directories(dir.Path() + "/" + blocked + "/inside");
        OutboxFile outbox(dir.Path());
        EXPECT_FALSE(outbox.Append("second", "two")) << blocked;
        EXPECT_FALSE(outbox.Error().empty()) << blocked;
        if (!outboxBlocked) {
            // Index 0 exists, so these calls fail because of the write and not because of the
            // range.
            EXPECT_FALSE(outbox.Remove(0));
            EXPECT_FALSE(outbox.ReplaceBody(0, "changed"));
            EXPECT_EQ(dir.Read("outbox.msg"), "first\tone\r\n");
        } else {
            // The scratch file could be written here and only the last step failed, so it has to
            // be cleaned up, and the directory in the way stays untouched.
            EXPECT_FALSE(dir.Exists("tempt.msg"));
            EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/outbox.msg/inside"));
        }
    }
}

} // namespace
