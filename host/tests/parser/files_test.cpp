// The files area through the real page-stream parser: the list, a file's download description,
// Receive with the block-count line, the transfer itself, the home page after it, and Cancel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "signed_on_call.h"
#include "zlvhost/files.h"
#include "zlvhost/host.h"

namespace zlvhost {
namespace {

class FilesArea : public testing::SignedOnCall {
protected:
    void TearDown() override {
        files::SetFaults({});
        SignedOnCall::TearDown();
    }

    // The files list, then the description of the first file.
    void OpenFirstDescription() {
        m_client->Request(ReqGotoService, KeywordServiceCommand, "files");
        ASSERT_TRUE(m_client->Saw('P', 1002)); // a plain hit list
        ASSERT_EQ(m_client->DataTexts(1003).size(), files::Offered().size());
        m_client->ClearLog();
        m_client->Request(ReqSelectItem, 0, m_client->DataTexts(1003).empty() ? "" : "x");
        ASSERT_EQ(m_session->CurrentPage(), Session::Page::FileDescription);
    }
};

TEST_F(FilesArea, DescriptionReceiveTransferAndHome) {
    OpenFirstDescription();
    const files::File& file = files::Offered().front();
    EXPECT_TRUE(m_client->Saw('P', 1028)); // the download page
    ASSERT_EQ(m_client->DataTexts(1010).size(), 1u);
    EXPECT_EQ(m_client->DataTexts(1010)[0].rfind(file.name + " ", 0), 0u) << m_client->DataTexts(1010)[0];
    EXPECT_EQ(m_client->DataTexts(1050).size(), 1u);

    // Receive: star and Repeat; the count line gives the block count and the start status.
    m_client->ClearLog();
    m_client->Request(ReqStarRepeat, 0, nullptr);
    ASSERT_EQ(m_session->CurrentPage(), Session::Page::FileTransfer);
    const int blocks = files::BlockCount(file.bytes.size());
    bool counted = false;
    for (const auto& e : m_client->events)
        if (e.kind == 'T' && e.id == 1051) counted = e.index == blocks;
    EXPECT_TRUE(counted);
    EXPECT_TRUE(m_client->Saw('S', 1019));

    // The transfer, as the receive dialog speaks it: the file arrives whole, then the home page.
    std::string received;
    std::string out = m_session->Feed(std::string(1, static_cast<char>(files::kNAK))).bytes;
    for (int b = 1; b <= blocks; ++b) {
        ASSERT_EQ(out.size(), static_cast<std::size_t>(files::kBlockBytes + 4)) << b;
        EXPECT_EQ(static_cast<std::uint8_t>(out[1]), b & 0xFF);
        received += out.substr(3, files::kBlockBytes);
        out = m_session->Feed(std::string(1, static_cast<char>(files::kACK))).bytes;
    }
    ASSERT_EQ(out, std::string(1, static_cast<char>(files::kEOT)));
    const std::string home = m_session->Feed(std::string(1, static_cast<char>(files::kACK))).bytes;
    EXPECT_EQ(received.substr(0, file.bytes.size()), file.bytes);
    EXPECT_EQ(m_session->CurrentPage(), Session::Page::Home);
    m_client->ClearLog();
    m_client->Receive(home);
    EXPECT_TRUE(m_client->Saw('S', 1003)); // the client opens what it received now

    // Protocol bytes still on their way are not read as requests; the session goes on.
    EXPECT_TRUE(m_session->Feed(std::string(2, static_cast<char>(files::kCAN))).bytes.empty());
    m_client->ClearLog();
    m_client->Request(ReqGotoService, KeywordServiceCommand, "files");
    EXPECT_TRUE(m_client->Saw('P', 1002));
}

TEST_F(FilesArea, CancelGoesBackToTheList) {
    OpenFirstDescription();
    m_client->ClearLog();
    m_client->Request(ReqGuideHold1065, 0, nullptr); // the download page's Cancel
    EXPECT_EQ(m_session->CurrentPage(), Session::Page::Files);
    // The list comes back and the parser takes requests again.
    m_client->ClearLog();
    m_client->Request(ReqGotoService, KeywordServiceCommand, "files");
    EXPECT_TRUE(m_client->Saw('P', 1002)) << "the parser still holds";
}

TEST_F(FilesArea, TheFunAndGamesDepartmentOffersDownloads) {
    bool found = false;
    for (const auto& sub : m_host.SharedServices().menu.submenus)
        for (const auto& e : sub.frame.entries) found = found || (sub.name == "fungames" && e.command == "files");
    EXPECT_TRUE(found);
}

} // namespace
} // namespace zlvhost
