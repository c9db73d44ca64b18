// The remote control on the cover page: its notices, their sound, the lamp and its timer, and the
// six area buttons.
#include <QLabel>

#include "community/remote_control.h"
#include "pages/pages.h"
#include "testing/pages_fixture.h"
#include "routing/window_routing.h"
#include "ui/bitmaps.h"
#include "ui/settings.h"
#include "ui/sound.h"
#include "vidparse.h"
#include "zlv/global_memory.h"
#include <cstring>

using namespace zlvo;
using namespace zlvo::pagetest;

namespace {

class RemoteControlTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        community::SetLampPhaseForTesting(false);
        std::memset(&m_menu, 0, sizeof m_menu);
        m_cover = routing::CreatePage(2247, CmdArg{reinterpret_cast<std::intptr_t>(&m_menu), nullptr});
        ASSERT_NE(m_cover, nullptr);
        m_remote = dynamic_cast<community::RemoteControl*>(dynamic_cast<pages::CoverPage*>(m_cover)->RemoteControl());
        ASSERT_NE(m_remote, nullptr);
    }
    QString Notice(int id) const { return FindControlAs<QLabel>(m_remote, id)->text(); }
    VidMenuFrame m_menu;
    QWidget* m_cover = nullptr;
    community::RemoteControl* m_remote = nullptr;
};

TEST_F(RemoteControlTest, TakesItsPictureSizeAndTitle) {
    EXPECT_EQ(m_remote->size(), LibraryImage(1487).size());
    EXPECT_EQ(m_remote->windowTitle(), QStringLiteral("Remote Control"));
    EXPECT_EQ(FindControl(m_remote, 4002)->geometry(), QRect(13, 121 + 102, 125, 24));
    EXPECT_EQ(FindControl(m_remote, 4005)->pos(), QPoint(10, 364));
    EXPECT_FALSE(m_remote->LampBlinking());
}

// The cover page passes 3168, 3169, 3182 and 3183 on; each row is the state after one command.
TEST_F(RemoteControlTest, NoticesAndLamp) {
    const struct {
        int command;
        bool mail, pages, blinking;
        const char* mailText;
        const char* pagesText;
    } steps[] = {
        {3168, true, false, true, "You have mail", ""},
        {3182, true, true, true, "You have mail", "Pages waiting"},
        {3169, false, true, true, "", "Pages waiting"}, // the lamp goes on for the pages
        {3183, false, false, false, "", ""},
        {3183, false, false, false, "", ""}, // ending a notice that is not on stops the lamp all the same
        {3182, false, true, true, "", "Pages waiting"},
        {3183, false, false, false, "", ""},
    };
    for (const auto& s : steps) {
        SendCommand(m_cover, s.command);
        EXPECT_EQ(m_remote->MailNotice(), s.mail) << s.command;
        EXPECT_EQ(m_remote->PagesNotice(), s.pages) << s.command;
        EXPECT_EQ(m_remote->LampBlinking(), s.blinking) << s.command;
        EXPECT_EQ(Notice(2130).toStdString(), s.mailText);
        EXPECT_EQ(Notice(2131).toStdString(), s.pagesText);
        if (!s.blinking) {
            EXPECT_EQ(m_remote->LampPicture(), 1499);
            EXPECT_EQ(m_remote->LampDrawnAt(), QPoint(18, 14));
            EXPECT_FALSE(community::LampPhase());
        }
    }
}

TEST_F(RemoteControlTest, LampAlternatesFromTheDarkPicture) {
    SendCommand(m_cover, 3168);
    SendCommand(m_cover, 3182);
    EXPECT_EQ(LastSoundRequested(), QStringLiteral("beeper.wav"));
    const int expected[] = {1499, 1498, 1499, 1498};
    for (int picture : expected) {
        m_remote->LampTick();
        EXPECT_EQ(m_remote->LampPicture(), picture);
        EXPECT_EQ(m_remote->LampDrawnAt(), QPoint(9, 7));
    }
    Screenshot(m_remote, QStringLiteral("remote"));
    SendCommand(m_cover, 3169);
    SendCommand(m_cover, 3168);
    m_remote->LampTick();
    EXPECT_EQ(m_remote->LampPicture(), 1499); // a stop starts the blinking over
}

TEST_F(RemoteControlTest, AreaButtonsSendTheirKeywords) {
    settings::Set("MyListingArea", "2");
    routing::Routing().nPageCode = 1471;
    const struct {
        int button;
        const char* keyword;
        int pageCode;
    } keys[] = {{4000, "mail", 1488}, {4001, "chat", 1489}, {4002, "party", 1490}, {4003, "tlkshow", 1491},
                {4004, "forum", 1492}};
    for (const auto& k : keys) {
        SendCommand(m_remote, k.button);
        EXPECT_EQ(routing::Routing().nPageCode, k.pageCode);
        EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1007, 1017, k.keyword}}));
        EXPECT_EQ(LastSoundRequested(), QStringLiteral("button.wav"));
    }
    SendCommand(m_remote, 4005);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{1007, 1017, "zlv_ptv2"}}));
    EXPECT_EQ(routing::Routing().nPageCode, 1492);
}

TEST_F(RemoteControlTest, MailNoticeBeforeTheCoverPageIsShownOnIt) {
    routing::EndOfCall();
    Pump();
    SendCommand(m_frame, 3168);
    SendCommand(m_frame, 3182); // pages notices are not kept
    const std::uint32_t handle = zlv::GlobalAlloc(sizeof(VidFramesBlock));
    ASSERT_NE(handle, 0u);
    SendCommand(m_frame, 2128, handle);
    zlv::GlobalFree(handle);
    QWidget* cover = routing::Routing().windows.hwndCover;
    ASSERT_NE(cover, nullptr);
    auto* remote = dynamic_cast<community::RemoteControl*>(dynamic_cast<pages::CoverPage*>(cover)->RemoteControl());
    ASSERT_NE(remote, nullptr);
    EXPECT_TRUE(remote->MailNotice());
    EXPECT_TRUE(remote->LampBlinking());
    EXPECT_FALSE(remote->PagesNotice());
    SendCommand(m_frame, 3169);
    EXPECT_FALSE(routing::Routing().fCoverMark);
    EXPECT_FALSE(remote->MailNotice());
}

} // namespace
