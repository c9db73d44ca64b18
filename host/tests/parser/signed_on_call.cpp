// The fixture of the parser tests with one member signed on.
#include "signed_on_call.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace zlvhost::testing {

// Gives each parser test a host on a temporary folder, a session and a scripted client signed on
// to it. A derived SetUp can change the options, call OpenHost and then SignOn. The sample
// listings written here yield their path, or an empty string on failure.
std::string WriteSampleWeek(const std::string& dir, std::int64_t firstDay) {
    const std::string path = dir + "/week.xml";
    const std::string week = SampleWeekXmltv(firstDay);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return {};
    const bool written = std::fwrite(week.data(), 1, week.size(), f) == week.size();
    // fclose is evaluated first, so the file is closed even after a short write.
    return std::fclose(f) == 0 && written ? path : std::string();
}

void SignedOnCall::SetUp() {
    OpenHost(Options());
    // A failed ASSERT leaves only OpenHost, so SetUp has to stop itself.
    if (HasFatalFailure()) return;
    SignOn();
}

void SignedOnCall::TearDown() {
    m_client.reset();
    m_session.reset();
    std::error_code ec;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
}

HostOptions SignedOnCall::Options() {
    if (m_dir.empty()) {
        char dir[] = "/tmp/zlvhost-parser-XXXXXX";
        if (mkdtemp(dir)) m_dir = dir;
        EXPECT_FALSE(m_dir.empty()) << "no temporary folder";
    }
    HostOptions o;
    o.dataDir = m_dir;
    o.passwordIterations = 1000;
    o.startDelay_ms = 0;
    return o;
}

void SignedOnCall::OpenHost(const HostOptions& options) {
    std::string error;
    ASSERT_TRUE(m_host.Open(options, error)) << error;
    m_host.AccountStore().CreateMember("tester", "pw1234");
}

// The old client must be destroyed before the new one is built: its destructor closes the parser
// and clears the shared pointer the new one needs.
void SignedOnCall::SignOn() {
    // The last call ends before the next begins: the member is on line once.
    m_client.reset();
    m_session.reset();
    m_session = std::make_unique<Session>(m_host.SharedServices());
    m_client = std::make_unique<ParserClient>([this](const std::string& bytes) { return m_session->Feed(bytes).bytes; });
    m_client->BeginSession("tester", "pw1234");
    m_client->Receive(m_session->Start().bytes);
    ASSERT_EQ(m_session->CurrentPage(), Session::Page::Home);
    m_client->ClearLog();
}

} // namespace zlvhost::testing
