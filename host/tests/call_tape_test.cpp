// zlvhost --record: one recording per caller, the host's side of the call in the call recording
// format; what a caller types at a password prompt never reaches the file, however it arrives.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "callrec.h"
#include "zlvhost/host.h"

namespace zlvhost {
namespace {

// Gives each test a host of its own over a fresh temporary directory, with accounts under "data"
// and recordings under "calls", so that the files found there come from that test alone.
class CallTapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into this array, so it must be a writable copy and not a
        // pointer to the literal.
        char dir[] = "/tmp/zlvhost-tape-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
        // Made before the host opens; Recordings() also needs the directory, since its iterator
        // throws when there is none.
        std::filesystem::create_directories(m_dir / "calls");
        HostOptions o;
        o.dataDir = (m_dir / "data").string();
        // Few hash rounds and no start delay keep the many sign-ons quick.
        o.passwordIterations = 1000;
        o.startDelay_ms = 0;
        o.recordDir = (m_dir / "calls").string();
        std::string error;
        ASSERT_TRUE(m_host.Open(o, error)) << error;
        // The carrier login case uses this account and the others sign on as "tester". "newbie" is
        // left out on purpose, since its case is about a new member choosing a password.
        m_host.AccountStore().SetCarrierAccount("zelvonet", "5550001", "zelvo1");
        m_host.AccountStore().CreateMember("tester", "pw1234");
    }
    void TearDown() override {
        // With an error code the removal reports failure instead of throwing out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::vector<std::filesystem::path> Recordings() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir / "calls")) files.push_back(entry.path());
        return files;
    }
    std::filesystem::path m_dir;
    Host m_host;
};

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each case plays a call through a Connection without a socket, keeps both directions as the test
// saw them, and then compares them with the decoded recording.
TEST_F(CallTapeTest, EachCallerIsRecordedWithoutTheSecretsItTyped) {
    struct Case {
        const char* name;
        std::vector<std::string> feeds; // what the caller sends, one read each
        std::vector<std::string> secrets;
        bool signsOn;
    };
    const std::string dial = "ATDT2125550100\r";
    // The cases differ in how a secret reaches the host: in the same read as the name, split into
    // single bytes, after a wrong try, typed twice, or within the carrier's login.
    const Case cases[] = {
        {"name and password typed ahead in one read", {dial, "tester\x1b!4\rpw1234\x1b!4\r"}, {"pw1234"}, true},
        {"password a byte at a time at its prompt",
         {dial, "tester\x1b!4\r", "p", "w", "1", "2", "3", "4", "\x1b!4\r"}, {"pw1234"}, true},
        {"a wrong password, then the right one",
         {dial, "tester\x1b!4\r", "guess9\x1b!4\r", "pw1234\x1b!4\r"}, {"pw1234", "guess9"}, true},
        {"a new member's password and its confirmation",
         {dial, "newbie\x1b!4\r", "secret7\x1b!4\r", "secret7\x1b!4\r"}, {"secret7"}, true},
        {"the carrier login's answers typed ahead",
         {"ATDT2125550150\r", "\rVTX40\r5550001\rzelvo1\rZELVO\r", "tester\x1b!4\rpw1234\x1b!4\r"},
         {"zelvo1", "pw1234"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the recording of the case before, so that exactly one file is expected below.
        for (const auto& f : Recordings()) std::filesystem::remove(f);
        std::string sent;
        std::string received;
        {
            // The inner block destroys the connection before its recording is read.
            Connection conn(m_host);
            std::uint32_t t = 0;
            for (const std::string& feed : c.feeds) {
                received += feed;
                // Time moves on by 10 before each call and never back: the first feed comes at 10,
                // its tick at 20, the next feed at 30. Output can come from either call, so both
                // are collected.
                sent += conn.Feed(feed, t += 10).bytes;
                sent += conn.Tick(t += 10).bytes;
            }
            // The null check comes first, as a connection may have no session.
            ASSERT_EQ(conn.CurrentSession() && conn.CurrentSession()->SignedOn(), c.signsOn);
            conn.Eof();
        }
        const auto files = Recordings();
        // Must stop the test on failure, because files[0] is used from here on.
        ASSERT_EQ(files.size(), 1u);
        // Only the owner may read or write the recording, which is mode 0600.
        EXPECT_EQ(std::filesystem::status(files[0]).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        const std::string bytes = FileBytes(files[0]);
        // Searches the raw file, so a secret is found wherever in the format it stands.
        for (const std::string& secret : c.secrets) EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
        std::string error;
        const auto r = callrec::Decode(bytes, error);
        ASSERT_TRUE(r) << error;
        EXPECT_EQ(r->header.side, callrec::Side::Host);
        // What the host answered is there whole; what the caller sent, with its secrets as '*'.
        std::string hostSent, hostReceived;
        std::vector<int> phases;
        bool masked = false;
        for (const callrec::Event& e : r->events) {
            if (e.kind == callrec::Kind::Sent) hostSent += e.bytes;
            if (e.kind == callrec::Kind::Received) hostReceived += e.bytes;
            if (e.kind == callrec::Kind::Phase) phases.push_back(static_cast<int>(e.value));
            masked = masked || e.masked;
        }
        // Events are joined before comparing, so it does not matter how the recording divides the
        // bytes.
        EXPECT_EQ(hostSent, sent);
        EXPECT_TRUE(masked);
        EXPECT_EQ(callrec::FirstDifference(hostReceived, received, true), std::string::npos);
        // Masking must keep the length: the six bytes of "pw1234" still take six places in the
        // recording.
        EXPECT_EQ(hostReceived.size(), received.size());
        ASSERT_FALSE(phases.empty());
        EXPECT_EQ(phases.back(), 0);
        // Looks for the phase anywhere in the list, because the call goes on to other phases and
        // must end in 0.
        EXPECT_NE(std::find(phases.begin(), phases.end(), 4), phases.end()) << "never signed on";
    }
}

} // namespace
} // namespace zlvhost
