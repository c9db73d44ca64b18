// The departments through the real page-stream parser: each keyword answers a hit list of at
// least a screen of lines, and every line of every page opens a record or another area, never the
// under-construction notice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "signed_on_call.h"
#include "zlvhost/departments.h"
#include "zlvhost/files.h"
#include "zlvhost/host.h"

namespace zlvhost {
namespace {

class Departments : public testing::SignedOnCall {
protected:
    bool UnderConstruction() const {
        for (const auto& t : m_client->DataTexts(1001))
            if (t.find("Under Construction") != std::string::npos) return true;
        return false;
    }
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

// The TV crossword's puzzle lines open the download page of their file; its Cancel comes back to
// the crossword's list, and Receive sends the puzzle.
TEST_F(Departments, CrosswordLinesOfferThePuzzlesForDownload) {
    const Department d = MakeDepartment("cross_wd", m_host.SharedServices().today(), nullptr, 0);
    int puzzles = 0;
    m_client->Request(ReqGotoService, KeywordCrossword, "");
    ASSERT_TRUE(m_client->Saw('P', 1002));
    m_client->ClearLog();
    for (std::size_t item = 0; item < d.items.size(); ++item) {
        if (d.items[item].file.empty()) continue;
        SCOPED_TRACE(d.items[item].file);
        ++puzzles;
        m_client->Request(ReqSelectItem, static_cast<std::int16_t>(item), "x");
        EXPECT_TRUE(m_client->Saw('P', 1028)); // the download page
        ASSERT_EQ(m_client->DataTexts(1010).size(), 1u);
        EXPECT_EQ(m_client->DataTexts(1010)[0].rfind(d.items[item].file + " ", 0), 0u);
        m_client->ClearLog();
        m_client->Request(ReqGuideHold1065, 0, nullptr); // Cancel
        EXPECT_EQ(m_session->CurrentPage(), Session::Page::Department);
        m_client->ClearLog();
    }
    EXPECT_GE(puzzles, 5);
    // Receive: the block count of the puzzle's bytes.
    m_client->Request(ReqSelectItem, 0, "x");
    m_client->ClearLog();
    m_client->Request(ReqStarRepeat, 0, nullptr);
    ASSERT_EQ(m_session->CurrentPage(), Session::Page::FileTransfer);
    bool counted = false;
    for (const auto& e : m_client->events)
        counted = counted || (e.kind == 'T' && e.id == 1051 &&
                              e.index == files::BlockCount(files::FindFile(d.items[0].file)->bytes.size()));
    EXPECT_TRUE(counted);
}

// The records arrive as the viewer's markup: the paragraphs end in line breaks.
TEST(DepartmentText, ParagraphsBecomeMarkedLines) {
    const auto lines = MarkupRecordLines("Title\n\nA first paragraph.\nLast");
    EXPECT_EQ(lines, (std::vector<std::string>{"Title ~~", "~~", "A first paragraph. ~~", "Last"}));
}

} // namespace
} // namespace zlvhost
