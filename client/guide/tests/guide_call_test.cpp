// The personal guide as a new member uses it, against the in-process demo host with the clock
// fixed: My Guide off line, Update My Guide (the search page fills and submits, the guide document
// is written and opened), Add To My Guide from another record, Open My Guide after logoff with the
// pick in place, Edit My Picks removing it, and Export My Guide.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <fstream>

#include "app/frame.h"
#include "app/services.h"
#include "guide/guide_dialogs.h"
#include "guide/guide_export.h"
#include "guide/guide_lists.h"
#include "guide_fixture.h"
#include "listings/hit_lists.h"
#include "listings/search_forms.h"
#include "pages/area_keyword.h"
#include "routing/window_routing.h"
#include "session/dialogs.h"
#include "testing/call_fixture.h"
#include "ui/command_ids.h"
#include "ui/frame_access.h"
#include "ui/settings.h"
#include "vidparse.h"
#include "viewer/viewer_window.h"
#include "zlv/profile.h"

using namespace zlvo;
using namespace zlvo::guidetest;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class GuideCallTest : public test::CallFixture {
protected:
    GuideCallTest() { m_userId = "guider1"; }
    void SetUp() override {
        routing::SetSelectionCode(0);
        for (const char* name : {"guider1.dat", "guider1.ptv", "guider1.pck", "final.tmp"})
            std::filesystem::remove(name);
        guide::SetGuideClockForTesting([] { return Wednesday(); });
        listings::SetClockForTesting([] { return Wednesday(); });
        CallFixture::SetUp();
        // The host's listings are those of the day the guide's clock is fixed at.
        zlvhost::HostOptions options = test::DemoHostOptions();
        options.today = [] { return zlvhost::DaysFromDate({2026, 6, 10}); };
        zlvhost::SetDemoHostOptions(options);
        SetModalHook([this](QDialog* dialog) { return m_onModal ? m_onModal(dialog) : static_cast<int>(QDialog::Accepted); });
    }
    void TearDown() override {
        CallFixture::TearDown();
        guide::SetGuideClockForTesting({});
        listings::SetClockForTesting({});
        guide::SetExportPathHookForTesting({});
    }
    static bool Idle() { return !IsBusyCursor(); }
    // The document window showing the merged guide, if one is open.
    static QMdiSubWindow* GuideWindow() {
        if (QMdiArea* area = DocumentArea())
            for (QMdiSubWindow* sub : area->subWindowList())
                if (auto* v = dynamic_cast<viewer::ViewerWindow*>(sub->widget());
                    v && QFileInfo(QString::fromStdString(v->Record().szPath)).fileName() == QStringLiteral("final.tmp"))
                    return sub;
        return nullptr;
    }
    static void CloseGuideWindows() {
        while (QMdiSubWindow* sub = GuideWindow()) {
            sub->close();
            Pump();
        }
    }
    std::function<int(QDialog*)> m_onModal;
};

TEST_F(GuideCallTest, UpdatePickOpenEditAndExport) {
    ASSERT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));

    // Off line, Settings > My Guide: two shows the demo listings air today, typed in and chosen.
    m_onModal = [](QDialog* dialog) {
        auto* shows = dynamic_cast<guide::FavoriteShowsDialog*>(dialog);
        if (!shows) return 0;
        FindControlAs<QListWidget>(shows, ctl::MainList)->clearSelection();
        for (const char* name : {"City Hospital", "Evening News"}) {
            FindControlAs<QLineEdit>(shows, ctl::Input)->setText(QString::fromLatin1(name));
            SendCommand(shows, guide::GuideControl::AddShow);
        }
        Screenshot(shows, QStringLiteral("guide-my-favorite-shows"));
        SendCommand(shows, guide::GuideControl::Done);
        return shows->result();
    };
    SendCommand(m_frame, cmd::MyGuideDialog);
    m_onModal = nullptr;
    const guide::GuideProfile profile = guide::ParseGuideProfile(ReadFile("guider1.dat"));
    EXPECT_EQ(guide::BuildShowSearch(profile.sections[2], guide::StoredSelection(profile, guide::kListShow))[4],
              "City_Hospital^Evening_News");

    // Update My Guide: the host's search page submits the shows, every page of the hit list is
    // collected, the guide document is written and opened.
    SendCommand(m_frame, cmd::UpdateMyGuide);
    ASSERT_TRUE(RunUntil([] { return Idle() && GuideWindow() != nullptr; }))
        << "no guide opened; search page " << (routing::Routing().windows.hwndGuideSearch != nullptr) << ", hit list "
        << (routing::Routing().windows.hwndHitList != nullptr) << ", guide document "
        << std::filesystem::exists("guider1.ptv") << ", messages " << ::testing::PrintToString(m_messages);
    std::string expected = ReadFile(ZELVO_SOURCE_DIR "/client/guide/tests/data/update_guide.ptv");
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r')) expected.pop_back();
    const std::string written = ReadFile("guider1.ptv");
    EXPECT_EQ(written, expected);
    EXPECT_EQ(ReadFile("final.tmp"), written); // no picks yet
    ASSERT_NE(routing::Routing().windows.hwndGuideSearch, nullptr);
    Screenshot(routing::PageDocument(routing::Routing().windows.hwndPage), QStringLiteral("guide-search-updated"));
    Screenshot(GuideWindow(), QStringLiteral("guide-opened"));
    EXPECT_TRUE(std::find(m_messages.begin(), m_messages.end(), "No personal guide yet: choose Update My Guide while connected") ==
                m_messages.end());

    // Another record, from the listings search: Add To My Guide says it was added.
    CloseGuideWindows();
    pages::SendServiceCommand("zlv_lst");
    auto hits = [] { return dynamic_cast<listings::HitList*>(routing::Routing().windows.hwndHitList.data()); };
    ASSERT_TRUE(RunUntil([&] {
        auto* list = hits() ? FindControlAs<QListWidget>(hits(), ctl::MainList) : nullptr;
        return Idle() && routing::Routing().windows.hwndListingsSearch && list && list->count() > 0;
    })) << "listings search "
        << (routing::Routing().windows.hwndListingsSearch != nullptr) << ", guide search "
        << (routing::Routing().windows.hwndGuideSearch != nullptr) << ", hit list " << (hits() != nullptr)
        << ", busy " << !Idle() << ", messages " << ::testing::PrintToString(m_messages);
    QListWidget* list = FindControlAs<QListWidget>(hits(), ctl::MainList);
    int row = 0;
    while (row < list->count() && (!hits()->LineText(row).startsWith(QLatin1Char('~')) ||
                                   hits()->LineText(row).contains(QStringLiteral("City Hospital")) ||
                                   hits()->LineText(row).contains(QStringLiteral("Evening News"))))
        ++row;
    ASSERT_LT(row, list->count());
    const QString line = hits()->LineText(row);
    const std::string pickTitle = line.mid(line.lastIndexOf(QStringLiteral("~L ")) + 3).toStdString();
    list->setCurrentRow(row);
    SendCommand(hits(), ctl::MainList, 2);
    auto viewer = [] { return dynamic_cast<viewer::ViewerWindow*>(routing::Routing().windows.hwndHostViewer.data()); };
    ASSERT_TRUE(RunUntil([&] { return Idle() && viewer() && !viewer()->Text().empty(); }));
    m_messages.clear();
    SendCommand(viewer(), cmd::ViewerAddToGuide);
    EXPECT_EQ(m_messages, (std::vector<std::string>{"This listing has been successfully added to your personal Zelvo"}));
    const std::string picks = ReadFile("guider1.pck");
    EXPECT_NE(picks.find("~L " + pickTitle), std::string::npos) << picks;

    // After logoff, Open My Guide shows the pick in its place among today's airings.
    SendCommand(m_frame, cmd::Logoff);
    ASSERT_TRUE(RunUntil([this] { return m_frame->Phase() == 0 && Idle(); }));
    CloseGuideWindows();
    SendCommand(m_frame, cmd::OpenMyGuide);
    Pump();
    ASSERT_NE(GuideWindow(), nullptr);
    const std::string merged = ReadFile("final.tmp");
    EXPECT_NE(merged.find("~L " + pickTitle), std::string::npos);
    const auto airings = guide::ParseGuideAirings(merged);
    ASSERT_EQ(airings.size(), guide::ParseGuideAirings(written).size() + 1);
    for (std::size_t i = 1; i < airings.size(); ++i)
        EXPECT_LE(airings[i - 1].minuteOfDay, airings[i].minuteOfDay) << "airing " << i << " out of place";

    // Export My Guide: a calendar file with one event per airing.
    const std::string ics = (std::filesystem::temp_directory_path() / "guider1-export.ics").string();
    guide::SetExportPathHookForTesting([&ics](const QString&) { return QString::fromStdString(ics); });
    SendCommand(m_frame, cmd::ExportMyGuide);
    const std::string calendar = ReadFile(ics);
    std::filesystem::remove(ics);
    EXPECT_EQ(calendar.rfind("BEGIN:VCALENDAR", 0), 0u);
    std::size_t events = 0;
    for (std::size_t at = calendar.find("BEGIN:VEVENT"); at != std::string::npos; at = calendar.find("BEGIN:VEVENT", at + 1))
        ++events;
    EXPECT_EQ(events, airings.size());

    // Edit My Picks removes the pick; the guide opens as the update wrote it.
    m_onModal = [](QDialog* dialog) {
        auto* edit = dynamic_cast<guide::EditPicksDialog*>(dialog);
        if (!edit) return 0;
        EXPECT_EQ(FindControlAs<QListWidget>(edit, ctl::MainList)->count(), 1);
        Screenshot(edit, QStringLiteral("guide-edit-my-picks"));
        SendCommand(edit, guide::GuideControl::Delete);
        SendCommand(edit, 1);
        return edit->result();
    };
    SendCommand(m_frame, cmd::EditMyPicks);
    EXPECT_EQ(ReadFile("guider1.pck"), "");
    CloseGuideWindows();
    SendCommand(m_frame, cmd::OpenMyGuide);
    Pump();
    EXPECT_EQ(ReadFile("final.tmp"), written);

    // A show that is not on today: the update writes an empty guide instead of keeping this one.
    CloseGuideWindows();
    m_onModal = [](QDialog* dialog) {
        auto* shows = dynamic_cast<guide::FavoriteShowsDialog*>(dialog);
        if (!shows) return 0;
        auto* list = FindControlAs<QListWidget>(shows, ctl::MainList);
        list->clearSelection();
        list->findItems(QStringLiteral("Roommates"), Qt::MatchExactly).value(0)->setSelected(true);
        SendCommand(shows, guide::GuideControl::Done);
        return shows->result();
    };
    SendCommand(m_frame, cmd::MyGuideDialog);
    SendCommand(m_frame, cmd::UpdateMyGuide);
    ASSERT_TRUE(RunUntil([] { return Idle() && GuideWindow() != nullptr; })) << "no guide opened";
    EXPECT_EQ(ReadFile("guider1.ptv"), "~A ~C guider1's Personal Zelvo ~B ~D ~~ ~I Wednesday June 10, 2026 ~J");
}

TEST_F(GuideCallTest, OpenMyGuideWithoutAGuideKeepsTheSignOnPanel) {
    ASSERT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
    SendCommand(m_frame, cmd::OpenMyGuide);
    Pump();
    EXPECT_NE(m_frame->SignOn(), nullptr);
    EXPECT_EQ(m_messages, (std::vector<std::string>{"No personal guide yet: choose Update My Guide while connected"}));
}

} // namespace
