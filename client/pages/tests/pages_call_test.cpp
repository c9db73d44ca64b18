// The service browsed as a new user would, offscreen against the in-process demo host: the cover
// page from the host's frames block, the departments through their tabs without traffic, an entry's
// command with the listing area, and back to the cover page. With ZELVO_SCREENSHOT_DIR set, it
// saves pictures of the cover page and of every department page there.
#include <algorithm>
#include <cstdio>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>

#include "app/frame.h"
#include "app/services.h"
#include "community/remote_control.h"
#include "pages/pages.h"
#include "testing/pages_fixture.h"
#include "routing/callbacks.h"
#include "routing/window_routing.h"
#include "testing/call_fixture.h"
#include "session/dialogs.h"
#include "ui/message_box.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "zlv/profile.h"

using namespace zlvo;
using namespace zlvo::pagetest;

namespace {

class ServiceCallTest : public test::CallFixture {
protected:
    ServiceCallTest() { m_settings = {{"MyListingArea", "2"}}; }
    void SetUp() override {
        CallFixture::SetUp();
        // Every request is logged on its way to the parser; every byte written to the host counted.
        LogRequests();
        auto toHost = routing::Hooks().sendToHost;
        routing::Hooks().sendToHost = [this, toHost](const char* bytes, std::uint16_t count) {
            m_nBytesToHost += count;
            return toHost(bytes, count);
        };
    }
    bool Idle() { return !IsBusyCursor(); }
    static QString LabelText(QWidget* page, int id) {
        auto* label = FindControlAs<QLabel>(page, id);
        return label ? label->text() : QStringLiteral("<none>");
    }
    static bool Visible(QWidget* page, int id) {
        QWidget* w = FindControl(page, id);
        return w && w->isVisibleTo(page);
    }
    QWidget* Cover() const { return routing::Routing().windows.hwndCover; }
    QWidget* Department() const { return routing::Routing().windows.hwndDeptPage; }

    int m_nBytesToHost = 0;
};

TEST_F(ServiceCallTest, CoverPageDepartmentsAndBack) {
    ASSERT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
    SendCommand(m_frame->SignOn(), 4006);
    ASSERT_TRUE(RunUntil([this] { return Cover() != nullptr; })) << "phase " << m_frame->Phase();
    auto* cover = dynamic_cast<pages::CoverPage*>(Cover());
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(routing::PageDocument(cover)->isVisible()); // hidden until the splash has shown

    // The host's first frame: slots 0..3 at buttons 2030..2033 with their labels and descriptions.
    const struct {
        int slot;
        int picture;
        const char* label;
        const char* description;
        const char* command;
    } cover_entries[] = {{0, 187, "Tonight", "What is on tonight in your area", "zlv_lst"},
                         {1, 60, "Horoscopes", "Your stars for today", "horo1"},
                         {2, 40, "Chat", "Talk with other members", "chat"},
                         {3, 70, "Crossword", "The TV crossword puzzle", "cross_wd"}};
    for (const auto& e : cover_entries) {
        EXPECT_TRUE(Visible(cover, 2030 + e.slot)) << e.slot;
        EXPECT_EQ(LabelText(cover, 2046 + e.slot).toStdString(), e.label);
        EXPECT_EQ(LabelText(cover, 2062 + e.slot).toStdString(), e.description);
        EXPECT_EQ(cover->Entry(5 + e.slot).nPicture, e.picture);
        EXPECT_STREQ(cover->Entry(5 + e.slot).szCommand, e.command);
    }
    ASSERT_NE(cover->RemoteControl(), nullptr);

    SendCommand(m_frame, 3171); // as the splash does when it ends
    Pump();
    EXPECT_TRUE(routing::PageDocument(cover)->isVisible());
    ASSERT_TRUE(RunUntil([this] { return Idle(); }));
    EXPECT_EQ(m_frame->CurrentMenu(), MenuKind::Service); // the active page's menu
    Screenshot(cover, QStringLiteral("cover"));
    Screenshot(m_frame, QStringLiteral("frame-cover"));

    // Each tab opens its department from the local submenu block, without traffic to the host.
    for (int d = 1; d <= 4; ++d) {
        QWidget* from = d == 1 ? static_cast<QWidget*>(cover) : Department();
        ASSERT_NE(from, nullptr);
        m_nBytesToHost = 0;
        SendCommand(from, (d == 1 ? 2025 : 4000) + d);
        EXPECT_EQ(m_nBytesToHost, 0) << d;
        ASSERT_TRUE(RunUntil([this, d] {
            auto* page = dynamic_cast<pages::DepartmentPage*>(Department());
            return page && page->Department() == d;
        })) << d;
        EXPECT_EQ(routing::Routing().nPageCode, pages::DepartmentOf(d).nPageCode);
        Pump();
        Screenshot(Department(), QStringLiteral("department%1").arg(d));
    }
    // Only one department page lives at a time.
    int departments = 0;
    for (QMdiSubWindow* sub : m_frame->Documents()->subWindowList())
        departments += dynamic_cast<pages::DepartmentPage*>(sub->widget()) != nullptr;
    EXPECT_EQ(departments, 1);

    // Back to Listings; its first row sends its command with the listing area.
    SendCommand(Department(), 4001);
    ASSERT_TRUE(RunUntil([this] {
        auto* page = dynamic_cast<pages::DepartmentPage*>(Department());
        return page && page->Department() == 1;
    }));
    auto* listings = Department();
    EXPECT_EQ(LabelText(listings, 1705), QStringLiteral("Listings"));
    EXPECT_EQ(LabelText(listings, 4130), QStringLiteral("Tonight's Primetime"));
    Requests().clear();
    SendCommand(listings, 4005);
    ASSERT_FALSE(Requests().empty());
    EXPECT_EQ(Requests().front(), (Request{1007, 1017, "zlv_lst2"}));
    EXPECT_EQ(routing::SelectionCode(), 1292);
    ASSERT_TRUE(RunUntil([this] { return Idle() && routing::Routing().windows.hwndPage != nullptr; }));

    // The cover tab brings the cover page forward.
    SendCommand(listings, 4000);
    Pump();
    EXPECT_EQ(m_frame->Documents()->activeSubWindow(), routing::PageDocument(cover));

    // Logoff closes the pages.
    SendCommand(m_frame, 1004);
    Pump();
    EXPECT_EQ(Cover(), nullptr);
    EXPECT_EQ(Department(), nullptr);
    EXPECT_EQ(routing::Routing().windows.hwndPage, nullptr);
    EXPECT_EQ(m_frame->CurrentMenu(), MenuKind::Main);
}

// Every picture button of the cover page, the remote control and the department pages leads
// somewhere: a page of the service, or the service's under-construction notice.
TEST_F(ServiceCallTest, EveryPictureButtonLeadsSomewhere) {
    ASSERT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
    SendCommand(m_frame->SignOn(), 4006);
    ASSERT_TRUE(RunUntil([this] { return Cover() != nullptr && Idle(); }));
    SendCommand(m_frame, 3171);
    std::vector<std::string> outcomes;
    auto press = [&](QWidget* window, int id, const std::string& name) {
        QWidget* w = FindControl(window, id);
        if (!w || !w->isVisibleTo(window)) return;
        routing::CloseServicePanesAndPage();
        Pump();
        if (m_frame->SysBar()) m_frame->SysBar()->Text()->clear();
        m_modals.clear();
        m_messages.clear();
        QPointer<QWidget> department = Department();
        SendCommand(window, id);
        QElapsedTimer settle;
        settle.start();
        std::string outcome;
        ASSERT_TRUE(RunUntil([&] {
            if (!Idle() || settle.elapsed() < 80) return false;
            const routing::WindowSlots& s = routing::Routing().windows;
            if (s.hwndPage) outcome = "page " + WindowClassName(s.hwndPage).toStdString();
            else if (s.hwndHostViewer) outcome = "viewer";
            else if (Department() != department) outcome = "department";
            else if (!m_modals.empty()) outcome = "dialog " + m_modals.front();
            else if (m_frame->SysBar() && m_frame->SysBar()->Text()->text().contains(QStringLiteral("Under Construction")))
                outcome = "under construction";
            return !outcome.empty();
        })) << name << " " << id << " leads nowhere";
        outcomes.push_back(name + " " + std::to_string(id) + ": " + outcome);
        // scripts/walk-service looks at every page it reached.
        std::string file = name + "-" + std::to_string(id);
        std::replace(file.begin(), file.end(), ' ', '-');
        Screenshot(m_frame, QString::fromStdString(file));
    };
    auto* cover = Cover();
    for (int id = 2030; id <= 2033; ++id) press(cover, id, "cover");
    QWidget* remote = dynamic_cast<pages::CoverPage*>(cover)->RemoteControl();
    for (int id = 4000; id <= 4005; ++id) press(remote, id, "remote");
    for (int d = 1; d <= 4; ++d) {
        SendCommand(cover, 2025 + d);
        ASSERT_TRUE(RunUntil([this, d] {
            auto* page = dynamic_cast<pages::DepartmentPage*>(Department());
            return page && page->Department() == d;
        }));
        for (int id = 4005; id <= 4026; ++id)
            if (id != 4024 && id != 4025) press(Department(), id, "department " + std::to_string(d));
    }
    if (!qEnvironmentVariableIsEmpty("ZELVO_SCREENSHOT_DIR"))
        for (const std::string& o : outcomes) std::printf("walk: %s\n", o.c_str());
    EXPECT_GE(outcomes.size(), 40u);
}

} // namespace
