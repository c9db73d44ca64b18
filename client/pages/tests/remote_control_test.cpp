// The remote control on the cover page: its notices, their sound, the lamp and its timer, and the
// six area buttons.
#include <QLabel>

#include "community/remote_control.h"
#include "pages/pages.h"
#include "routing/window_routing.h"
#include "testing/pages_fixture.h"
#include "ui/bitmaps.h"
#include "ui/command_ids.h"
#include "ui/settings.h"
#include "ui/sound.h"
#include "vidparse.h"
#include "zlv/global_memory.h"
#include <cstring>

using namespace zlvo;
using namespace zlvo::pagetest;

namespace {

// Drives the remote control of a real cover page and checks its notices, lamp, sounds and the
// requests its buttons send. SetUp creates the page from a zeroed menu frame and takes the remote
// from it, so notice commands go through m_cover while button commands go straight to m_remote.
// Lamp ticks are called by hand, so the picture sequence does not wait for a timer. The lamp phase
// is kept outside the widget and would carry over between tests, so SetUp resets it before the
// page exists.
class RemoteControlTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        community::SetLampPhaseForTesting(false);
        // The page receives this block as a bare address, so it has to be cleared before
        // CreatePage; as a member it stays valid for the whole test.
        std::memset(&m_menu, 0, sizeof m_menu);
        m_cover = routing::CreatePage(page::Cover, CmdArg{reinterpret_cast<std::intptr_t>(&m_menu), nullptr});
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
    // The size is compared with the bitmap itself, so a resized picture 1487 needs no change on
    // this line, whereas the button positions below are fixed numbers.
    EXPECT_EQ(m_remote->size(), LibraryImage(1487).size());
    EXPECT_EQ(m_remote->windowTitle(), QStringLiteral("Remote Control"));
    EXPECT_EQ(FindControl(m_remote, community::RemoteKey::Party)->geometry(), QRect(13, 121 + 102, 125, 24));
    EXPECT_EQ(FindControl(m_remote, community::RemoteKey::Guide)->pos(), QPoint(10, 364));
    EXPECT_FALSE(m_remote->LampBlinking());
}

// The cover page passes MailWaiting, MailSeen, PagesWaiting and PagerNoticeOff on; each row is the state after one command.
TEST_F(RemoteControlTest, NoticesAndLamp) {
    // The rows run in order on one remote and build on each other: the third row still expects
    // pages because the second turned them on. In these rows the lamp blinks exactly while at
    // least one notice is on.
    const struct {
        int command;
        bool mail, pages, blinking;
        const char* mailText;
        const char* pagesText;
    } steps[] = {
        {cmd::MailWaiting, true, false, true, "You have mail", ""},
        {cmd::PagesWaiting, true, true, true, "You have mail", "Pages waiting"},
        {cmd::MailSeen, false, true, true, "", "Pages waiting"}, // the lamp goes on for the pages
        {cmd::PagerNoticeOff, false, false, false, "", ""},
        {cmd::PagerNoticeOff, false, false, false, "", ""}, // ending a notice that is not on stops the lamp all the same
        {cmd::PagesWaiting, false, true, true, "", "Pages waiting"},
        {cmd::PagerNoticeOff, false, false, false, "", ""},
    };
    for (const auto& s : steps) {
        SendCommand(m_cover, s.command);
        EXPECT_EQ(m_remote->MailNotice(), s.mail) << s.command;
        EXPECT_EQ(m_remote->PagesNotice(), s.pages) << s.command;
        EXPECT_EQ(m_remote->LampBlinking(), s.blinking) << s.command;
        EXPECT_EQ(Notice(community::RemoteKey::MailNotice).toStdString(), s.mailText);
        EXPECT_EQ(Notice(community::RemoteKey::PagesNotice).toStdString(), s.pagesText);
        if (!s.blinking) {
            // A resting lamp goes back to picture 1499 at (18, 14), not the (9, 7) used while
            // ticking, and its phase returns to false.
            EXPECT_EQ(m_remote->LampPicture(), 1499);
            EXPECT_EQ(m_remote->LampDrawnAt(), QPoint(18, 14));
            EXPECT_FALSE(community::LampPhase());
        }
    }
}

TEST_F(RemoteControlTest, LampAlternatesFromTheDarkPicture) {
    SendCommand(m_cover, cmd::MailWaiting);
    SendCommand(m_cover, cmd::PagesWaiting);
    EXPECT_EQ(LastSoundRequested(), QStringLiteral("beeper.wav"));
    const int expected[] = {1499, 1498, 1499, 1498};
    for (int picture : expected) {
        m_remote->LampTick();
        EXPECT_EQ(m_remote->LampPicture(), picture);
        EXPECT_EQ(m_remote->LampDrawnAt(), QPoint(9, 7));
    }
    Screenshot(m_remote, QStringLiteral("remote"));
    SendCommand(m_cover, cmd::MailSeen);
    SendCommand(m_cover, cmd::MailWaiting);
    m_remote->LampTick();
    EXPECT_EQ(m_remote->LampPicture(), 1499); // a stop starts the blinking over
}

TEST_F(RemoteControlTest, AreaButtonsSendTheirKeywords) {
    // Stored before any button is pressed; the guide keyword checked at the end, zlv_ptv2, ends in
    // this same value.
    settings::Set("MyListingArea", "2");
    routing::Routing().nPageCode = code::ListingsArea;
    const struct {
        int button;
        const char* keyword;
        int pageCode;
    } keys[] = {{community::RemoteKey::Mail, "mail", 1488},
                {community::RemoteKey::Chat, "chat", 1489},
                {community::RemoteKey::Party, "party", 1490},
                {community::RemoteKey::TalkShow, "tlkshow", 1491},
                {community::RemoteKey::Forum, "forum", 1492}};
    for (const auto& k : keys) {
        SendCommand(m_remote, k.button);
        EXPECT_EQ(routing::Routing().nPageCode, k.pageCode);
        // The whole list is compared, so a button that sent a second request would fail here too.
        EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqGotoService, KeywordServiceCommand, k.keyword}}));
        EXPECT_EQ(LastSoundRequested(), QStringLiteral("button.wav"));
    }
    SendCommand(m_remote, community::RemoteKey::Guide);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{ReqGotoService, KeywordServiceCommand, "zlv_ptv2"}}));
    // The guide button leaves the page code alone: 1492 is still the one set by the forum button
    // in the last row.
    EXPECT_EQ(routing::Routing().nPageCode, 1492);
}

TEST_F(RemoteControlTest, MailNoticeBeforeTheCoverPageIsShownOnIt) {
    // Ends the call that SetUp's page belongs to. From here on m_cover and m_remote are not used;
    // the new page and its remote are fetched again from the window slot.
    routing::EndOfCall();
    Pump();
    SendCommand(m_frame, cmd::MailWaiting);
    SendCommand(m_frame, cmd::PagesWaiting); // pages notices are not kept
    const std::uint32_t handle = zlv::GlobalAlloc(sizeof(VidFramesBlock));
    ASSERT_NE(handle, 0u);
    SendCommand(m_frame, cmd::Welcome, handle);
    // The block can go as soon as the command returns, because what is checked below lives in the
    // new page and the routing state.
    zlv::GlobalFree(handle);
    QWidget* cover = routing::Routing().windows.hwndCover;
    ASSERT_NE(cover, nullptr);
    auto* remote = dynamic_cast<community::RemoteControl*>(dynamic_cast<pages::CoverPage*>(cover)->RemoteControl());
    ASSERT_NE(remote, nullptr);
    EXPECT_TRUE(remote->MailNotice());
    EXPECT_TRUE(remote->LampBlinking());
    EXPECT_FALSE(remote->PagesNotice());
    // Sent to the frame, this has to clear both the mark held by the routing and the notice on the
    // open remote.
    SendCommand(m_frame, cmd::MailSeen);
    EXPECT_FALSE(routing::Routing().fCoverMark);
    EXPECT_FALSE(remote->MailNotice());
}

} // namespace
