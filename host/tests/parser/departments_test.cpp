// The departments through the real page-stream parser: each keyword answers a hit list of at
// least a screen of lines, and every line of every page opens a record or another area, never the
// under-construction notice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "parser_client.h"
#include "zlvhost/departments.h"
#include "zlvhost/host.h"

namespace zlvhost {
namespace {

using testing::ParserClient;

class Departments : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/zlvhost-departments-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
        HostOptions o;
        o.dataDir = dir;
        o.passwordIterations = 1000;
        o.startDelay_ms = 0;
        std::string error;
        ASSERT_TRUE(m_host.Open(o, error)) << error;
        m_host.AccountStore().CreateMember("tester", "pw1234");
        SignOn();
    }
    // A new call, signed on at the index.
    void SignOn() {
        m_client.reset();
        m_session.reset();
        m_session = std::make_unique<Session>(m_host.SharedServices());
        m_client = std::make_unique<ParserClient>([this](const std::string& bytes) { return m_session->Feed(bytes).bytes; });
        m_client->BeginSession("tester", "pw1234");
        m_client->Receive(m_session->Start().bytes);
        ASSERT_EQ(m_session->CurrentPage(), Session::Page::Home);
        m_client->ClearLog();
    }
    void TearDown() override {
        m_client.reset();
        m_session.reset();
        std::filesystem::remove_all(m_dir);
    }
    bool UnderConstruction() const {
        for (const auto& t : m_client->DataTexts(1001))
            if (t.find("Under Construction") != std::string::npos) return true;
        return false;
    }

    std::string m_dir;
    Host m_host;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ParserClient> m_client;
};

TEST_F(Departments, EveryLineOfEveryDepartmentOpensAPage) {
    for (const std::string& keyword : DepartmentKeywords()) {
        SCOPED_TRACE(keyword);
        m_client->Request(ReqGotoService, KeywordServiceCommand, keyword.c_str());
        ASSERT_TRUE(m_client->Saw('P', 1002)) << "no hit list";
        ASSERT_FALSE(UnderConstruction());
        // The parser fetches every page of the list; the client numbers the lines across them.
        const int count = static_cast<int>(MakeDepartment(keyword, m_host.SharedServices().today(),
                                                          m_host.SharedServices().listings, 0).items.size());
        ASSERT_GE(count, 8) << "less than a screen of lines";
        ASSERT_EQ(m_client->DataTexts(1003).size(), static_cast<std::size_t>(count));
        for (int item = 0; item < count; ++item) {
            SCOPED_TRACE(item);
            // A call of its own for every line: some lines lead into a chat room.
            SignOn();
            m_client->Request(ReqGotoService, KeywordServiceCommand, keyword.c_str());
            m_client->ClearLog();
            m_client->Request(ReqSelectItem, static_cast<std::int16_t>(item), "x");
            EXPECT_FALSE(UnderConstruction());
            const bool record = m_client->Saw('S', 1010) && m_client->Saw('S', 1012) && !m_client->DataTexts(1005).empty();
            const bool page = m_session->CurrentPage() != Session::Page::Department && m_session->CurrentPage() != Session::Page::Record;
            EXPECT_TRUE(record || page) << "line " << item << " opened nothing";
            m_client->ClearLog();
        }
        SignOn();
    }
}

// The records arrive as the viewer's markup: the paragraphs end in line breaks.
TEST(DepartmentText, ParagraphsBecomeMarkedLines) {
    const auto lines = MarkupRecordLines("Title\n\nA first paragraph.\nLast");
    EXPECT_EQ(lines, (std::vector<std::string>{"Title ~~", "~~", "A first paragraph. ~~", "Last"}));
}

} // namespace
} // namespace zlvhost
