// The whole client walked as a new user would, offscreen against the in-process demo host: every
// picture button of the cover page, the remote control and the four department pages, and the GoTo
// menu, each leads to a page with something in it (a list with lines, a form, a record, a room),
// never the under-construction notice; from Live Events' talk show the week's events lead into
// their rooms. With ZELVO_SCREENSHOT_DIR set it saves a picture of the
// frame after each and prints where each led (scripts/walk-service).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/services.h"
#include "community/remote_control.h"
#include "pages/pages.h"
#include "routing/window_routing.h"
#include "session/sysmessage.h"
#include "testing/call_fixture.h"
#include "testing/environment.h"
#include "testing/stand_in_frame.h"
#include "ui/command.h"
#include "ui/command_ids.h"
#include "ui/window_registry.h"
#include "vidparse.h"
#include "viewer/viewer_window.h"

namespace zlvo {
void InitClientAreas();
}

namespace zlvo {
namespace {

[[maybe_unused]] const bool g_environment = test::UseTestEnvironment({"walk_tests", true, {&InitClientAreas}, {}, {}});

routing::WindowSlots& Slots() { return routing::Routing().windows; }
bool Idle() { return !IsBusyCursor(); }

int Lines(QWidget* pane) {
    auto* list = pane ? FindControlAs<QListWidget>(pane, ctl::MainList) : nullptr;
    return list ? list->count() : 0;
}

// What the frame shows after a press, in words; empty while nothing worth reading is there.
std::string Outcome(QWidget* departmentBefore) {
    const routing::WindowSlots& s = Slots();
    if (auto* viewer = qobject_cast<viewer::ViewerWindow*>(s.hwndHostViewer.data()))
        return viewer->Record().bFormatted && !viewer->Text().empty() ? "record" : std::string();
    if (s.hwndHitList) return Lines(s.hwndHitList) > 0 ? "list of " + std::to_string(Lines(s.hwndHitList)) : std::string();
    const struct {
        QWidget* pane;
        const char* name;
    } panes[] = {{s.hwndHoroscope, "horoscope chooser"}, {s.hwndListingsSearch, "listings search"},
                 {s.hwndCalSearch, "calendar search"},    {s.hwndGuideSearch, "guide search"},
                 {s.hwndGrid, "grid"},                    {s.hwndGroupChat, "chat room"},
                 {s.hwndTalkShow, "talk show"},           {s.hwndChatRooms, "chat rooms"},
                 {s.hwndForumList, "forums"},             {s.hwndMail, "mail"},
                 {s.hwndDownloadPane, "download"},        {s.hwndSearch, "search form"},
                 {s.hwndGuide, "guide"}};
    for (const auto& p : panes)
        if (p.pane) return p.name;
    if (s.hwndDeptPage != departmentBefore) return "department";
    return {};
}

class WalkTest : public test::CallFixture {
protected:
    WalkTest() {
        m_userId = "walker1";
        m_password = "pass123";
        m_settings = {{"MyListingArea", "2"}};
    }
    QWidget* Cover() const { return Slots().hwndCover; }
    QWidget* Department() const { return Slots().hwndDeptPage; }

    // Presses a control (or runs a frame command) from a clean page and waits for what it opens.
    void Press(const std::string& name, int id, const std::function<void()>& press) {
        if (Slots().hwndHostViewer)
            SendCommand(Slots().hwndHostViewer, cmd::ViewerClose);
        routing::CloseServicePanesAndPage();
        RunUntil([] { return Idle() && !Slots().hwndHostViewer; });
        m_messages.clear();
        Requests().clear();
        // The message bar keeps its text while hidden: clear it wherever it is.
        for (SysMessageBar* bar : m_frame->findChildren<SysMessageBar*>()) bar->Text()->clear();
        QPointer<QWidget> department = Department();
        press();
        QElapsedTimer settle;
        settle.start();
        std::string outcome;
        const bool opened = RunUntil([&] {
            if (!Idle() || settle.elapsed() < 150) return false;
            for (const std::string& m : m_messages)
                if (m.find("Under Construction") != std::string::npos) outcome = "under construction";
            if (m_frame->SysBar() && m_frame->SysBar()->Text()->text().contains(QStringLiteral("Under Construction")))
                outcome = "under construction";
            if (outcome.empty()) outcome = Outcome(department);
            return !outcome.empty();
        });
        EXPECT_TRUE(opened) << name << " " << id << " leads nowhere";
        EXPECT_NE(outcome, "under construction") << name << " " << id;
        m_outcomes.push_back(name + " " + std::to_string(id) + ": " + (opened ? outcome : "nothing"));
        std::string file = name + "-" + std::to_string(id);
        std::replace(file.begin(), file.end(), ' ', '-');
        test::Screenshot(m_frame, QString::fromStdString(file));
    }
    void PressControl(QWidget* window, int id, const std::string& name) {
        QWidget* w = FindControl(window, id);
        if (!w || !w->isVisibleTo(window)) return;
        Press(name, id, [window, id] { SendCommand(window, id); });
    }

    std::vector<std::string> m_outcomes;
};

TEST_F(WalkTest, EveryEntryOpensSomethingWorthReading) {
    PressConnect();
    LogRequests();
    ASSERT_TRUE(RunUntil([this] { return Cover() != nullptr && Idle(); }));
    SendCommand(m_frame, cmd::ShowCover); // as the splash does when it ends
    QWidget* cover = Cover();
    for (int id = pages::CoverControl::FeaturedButton; id <= pages::CoverControl::FeaturedButton + 3; ++id)
        PressControl(cover, id, "cover");
    // Horoscopes: the birthday text comes first; beneath it the chooser offers every sign.
    PressControl(cover, pages::CoverControl::FeaturedButton + 1, "horoscopes");
    ASSERT_NE(Slots().hwndHoroscope, nullptr);
    SendCommand(Slots().hwndHostViewer, cmd::ViewerClose);
    ASSERT_TRUE(RunUntil([] { return Idle() && !Slots().hwndHostViewer; }));
    // Closing the record gives way to the page it covered, not to the cover page.
    EXPECT_EQ(m_frame->Documents()->activeSubWindow(), routing::PageDocument(Slots().hwndPage));
    test::Screenshot(m_frame, QStringLiteral("horoscope-chooser"));
    for (int sign = HoroscopeAquarius; sign <= HoroscopeVirgo; ++sign)
        EXPECT_TRUE(FindControlAs<QAbstractButton>(Slots().hwndHoroscope, sign) != nullptr) << sign;
    SendCommand(Slots().hwndHoroscope, cmd::OpenMyGuide);
    ASSERT_TRUE(RunUntil([] {
        auto* viewer = qobject_cast<viewer::ViewerWindow*>(Slots().hwndHostViewer.data());
        return Idle() && viewer && viewer->Record().bFormatted;
    }));
    EXPECT_EQ(qobject_cast<viewer::ViewerWindow*>(Slots().hwndHostViewer.data())->Text().rfind("Leo", 0), 0u);
    test::Screenshot(m_frame, QStringLiteral("horoscope-leo"));
    QWidget* remote = dynamic_cast<pages::CoverPage*>(cover)->RemoteControl();
    for (int id = community::RemoteKey::Mail; id <= community::RemoteKey::Guide; ++id)
        PressControl(remote, id, "remote");
    for (int d = 1; d <= 4; ++d) {
        SendCommand(cover, pages::CoverControl::CoverTab + d);
        ASSERT_TRUE(RunUntil([this, d] {
            auto* page = dynamic_cast<pages::DepartmentPage*>(Department());
            return page && page->Department() == d;
        }));
        for (int id = pages::DepartmentControl::RowButton; id <= pages::DepartmentControl::MyGuideButton;
             ++id)
            if (id != pages::DepartmentControl::CoverPageButton &&
                id != pages::DepartmentControl::CoverPageButton + 1)
                PressControl(Department(), id, "department " + std::to_string(d));
    }
    // GoTo: Chat, Forums, Live Events.
    for (int id = cmd::GoToChat; id <= cmd::GoToLiveEvents; ++id)
        Press("goto", id, [this, id] { SendCommand(m_frame, id); });
    // Live Events opened the talk show; its Send with no question lists the week's shows and chat
    // events, and a chat event's line leads into its room.
    ASSERT_NE(Slots().hwndTalkShow, nullptr);
    SendCommand(Slots().hwndPage, 2314);
    ASSERT_TRUE(RunUntil([] { return Idle() && Lines(Slots().hwndHitList) > 0; }));
    test::Screenshot(m_frame, QStringLiteral("live-events"));
    auto* events = FindControlAs<QListWidget>(Slots().hwndHitList, 2129);
    int chatLine = -1;
    for (int row = 0; row < events->count() && chatLine < 0; ++row)
        if (events->item(row)->text().contains(QStringLiteral("Sports Bar"))) chatLine = row;
    ASSERT_GE(chatLine, 0) << "no chat event in the Sports Bar";
    m_outcomes.push_back("live events: list of " + std::to_string(events->count()));
    events->setCurrentRow(chatLine);
    emit events->itemDoubleClicked(events->item(chatLine));
    ASSERT_TRUE(RunUntil([] { return Idle() && Slots().hwndGroupChat != nullptr; }));
    m_outcomes.push_back("live events " + std::to_string(chatLine + 1) + ": chat room");
    test::Screenshot(m_frame, QStringLiteral("live-events-room"));
    if (!qEnvironmentVariableIsEmpty("ZELVO_SCREENSHOT_DIR"))
        for (const std::string& o : m_outcomes) std::printf("walk: %s\n", o.c_str());
    EXPECT_GE(m_outcomes.size(), 40u);
}

} // namespace
} // namespace zlvo
