// Every listings search form of the departments at line speed: the same forms opened in a call at
// full speed (the in-process demo host) and in a call to a demo host paced at 2400 bit/s over TCP
// show the same first page of hits; My Guide the same airings of the favourite shows, My Grid the
// same boxes of the chosen channels.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <atomic>
#include <filesystem>
#include <thread>

#include "app/frame.h"
#include "app/services.h"
#include "guide/guide_lists.h"
#include "guide/guide_store.h"
#include "listings/grid_control.h"
#include "listings/grid_window.h"
#include "listings/hit_lists.h"
#include "pages/area_keyword.h"
#include "routing/window_routing.h"
#include "session/dialogs.h"
#include "testing/call_fixture.h"
#include "testing/environment.h"
#include "testing/run_until.h"
#include "ui/command_ids.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "vidparse.h"
#include "zlv/comm.h"
#include "zlv/dirs.h"
#include "zlv/profile.h"
#include "zlvhost/host.h"

using namespace zlvo;

namespace zlvo {
void InitClientAreas();
}

namespace {

[[maybe_unused]] const bool g_environment = test::UseTestEnvironment({"paced_tests", true, {&InitClientAreas}, {}, {}});

// What a form's search answers with: a hit list, the personal guide (every page of the hit list
// collected and the guide opened) or the grid's boxes.
enum class Kind { Hits, Guide, Grid };

// One form as a department page's entry opens it: the entry's picture code and its keyword.
struct FormCase {
    const char* name;
    int selectionCode; // the entry's picture + 1105, as the page buttons record it
    const char* keyword;
    Kind kind = Kind::Hits;
};
constexpr FormCase kForms[] = {
    {"Tonight's Primetime", code::PrimetimeButton, "zlv_lst"},
    {"Extended Listings", code::ExtendedListingsButton, "zlv_lst"},
    {"Custom Listings", 1108, "zlv_lst"},
    {"Movies", 1109, "mov_lst"},
    {"Sports", 1110, "spo_lst"},
    {"Kids", 1111, "chi_lst"},
    {"My Guide", 1112, "zlv_ptv", Kind::Guide},
    {"My Grid", 1114, "zlv_gtv", Kind::Grid},
};

// What a form's first answer showed: the hit list's lines, or the message instead.
struct Answer {
    std::vector<std::string> lines;
    std::vector<std::string> messages;
};

class PacedCallTest : public test::CallFixture {
protected:
    PacedCallTest() { m_userId = "pacer1"; }
    void SetUp() override {
        CallFixture::SetUp();
        routing::SetSelectionCode(0);
    }
    void TearDown() override {
        if (m_frame->Phase() != 0) SendCommand(m_frame, cmd::DropCall);
        RunUntil([this] { return m_frame->Phase() == 0; });
        CallFixture::TearDown();
        zlv::comm::SetPortTarget("COM2", "");
        m_stop = true;
        if (m_server.joinable()) m_server.join();
    }
    bool RunUntil(const std::function<bool()>& done, int timeout_ms = 180000) {
        return CallFixture::RunUntil(done, timeout_ms);
    }
    static bool Idle() { return !IsBusyCursor(); }
    static listings::HitList* Hits() {
        return dynamic_cast<listings::HitList*>(routing::Routing().windows.hwndHitList.data());
    }
    static int Count() {
        auto* list = Hits() ? FindControlAs<QListWidget>(Hits(), ctl::MainList) : nullptr;
        return list ? list->count() : 0;
    }
    static listings::GridControl* Boxes() {
        auto* grid = dynamic_cast<listings::ListingsGrid*>(routing::Routing().windows.hwndGrid.data());
        return grid ? grid->CellArea() : nullptr;
    }
    // A viewer, such as the personal guide opened once it is written.
    static QMdiSubWindow* Viewer() {
        if (QMdiArea* area = DocumentArea())
            for (QMdiSubWindow* sub : area->subWindowList())
                if (sub->widget() && sub->widget()->inherits("zlvo::viewer::ViewerWindow")) return sub;
        return nullptr;
    }
    static bool GuideWritten() { return std::filesystem::exists(guide::CurrentGuidePaths().GuideDocument()); }
    // Two favourite shows the demo listings air every day, and three channels for the grid.
    static void ChooseShowsAndChannels() {
        const guide::GuidePaths paths = guide::CurrentGuidePaths();
        ASSERT_TRUE(guide::SaveGuideList(paths, guide::kListShow, {"City Hospital", "Evening News"}));
        ASSERT_TRUE(guide::SaveGuideSelection(paths, guide::kListShow, {0, 1}));
        ASSERT_TRUE(guide::SaveGuideSelection(paths, guide::kListNetwork, {0, 1, 2}));
    }
    static bool Answered(Kind kind) {
        if (kind == Kind::Guide) return GuideWritten() && Count() > 0;
        if (kind == Kind::Grid) return Boxes() && Boxes()->CellCount() > 0;
        return Count() > 0;
    }

    // Starts a demo host paced at `bps` on a loopback port and maps COM2 to it.
    void StartPacedHost(unsigned bps) {
        zlvhost::HostOptions options;
        options.dataDir = zlv::DataDir() + "/pacedhost";
        options.passwordIterations = 1000;
        options.startDelay_ms = 50;
        options.pace_bps = bps;
        std::string error;
        ASSERT_TRUE(m_host.Open(options, error)) << error;
        m_server = std::thread([this] {
            std::string e;
            zlvhost::RunTcpServer(m_host, "127.0.0.1", 0, m_stop, e, &m_port);
        });
        QElapsedTimer t;
        t.start();
        while (m_port.load() == 0 && t.elapsed() < 5000) std::this_thread::yield();
        ASSERT_NE(m_port.load(), 0);
        ASSERT_TRUE(zlv::comm::SetPortTarget("COM2", "tcp:127.0.0.1:" + std::to_string(m_port.load())));
    }

    // Signs on, opens every form in turn from the cover page and notes each first answer.
    std::vector<Answer> WalkForms() {
        std::vector<Answer> answers;
        ChooseShowsAndChannels();
        PressConnect();
        EXPECT_TRUE(RunUntil([] { return routing::Routing().windows.hwndCover != nullptr && Idle(); })) << "no cover page";
        for (const FormCase& form : kForms) {
            while (QMdiSubWindow* viewer = Viewer()) {
                viewer->close();
                test::Pump();
            }
            std::filesystem::remove(guide::CurrentGuidePaths().GuideDocument());
            // From the cover page, with the last form's panes put away.
            SendCommand(m_frame, cmd::ShowCover);
            routing::CloseServicePanesAndPage();
            RunUntil([] { return Idle(); }, 2000);
            m_messages.clear();
            routing::SetSelectionCode(form.selectionCode);
            pages::SendServiceCommand(form.keyword);
            const bool answered = RunUntil([this, &form] { return Idle() && (Answered(form.kind) || !m_messages.empty()); });
            EXPECT_TRUE(answered) << form.name << ": no answer; hit list lines " << Count() << ", guide search "
                                  << (routing::Routing().windows.hwndGuideSearch != nullptr) << ", guide written "
                                  << GuideWritten() << ", grid boxes " << (Boxes() ? Boxes()->CellCount() : -1);
            Answer a;
            if (form.kind == Kind::Grid)
                for (int box = 0; Boxes() && box < Boxes()->CellCount(); ++box) a.lines.push_back(Boxes()->CellText(box).toStdString());
            else
                for (int row = 0; row < Count(); ++row) a.lines.push_back(Hits()->LineText(row).toStdString());
            a.messages = m_messages;
            answers.push_back(a);
        }
        SendCommand(m_frame, cmd::DropCall);
        EXPECT_TRUE(RunUntil([this] { return m_frame->Phase() == 0; }));
        test::Pump();
        return answers;
    }

    zlvhost::Host m_host;
    std::thread m_server;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_port{0};
};

TEST_F(PacedCallTest, EverySearchFormShowsTheSameHitsAt2400BitsASecond) {
    const std::vector<Answer> full = WalkForms();
    ASSERT_EQ(full.size(), std::size(kForms));
    StartPacedHost(2400);
    const std::vector<Answer> paced = WalkForms();
    ASSERT_EQ(paced.size(), std::size(kForms));
    for (std::size_t i = 0; i < std::size(kForms); ++i) {
        SCOPED_TRACE(kForms[i].name);
        EXPECT_TRUE(full[i].messages.empty()) << full[i].messages.front();
        EXPECT_FALSE(full[i].lines.empty());
        EXPECT_TRUE(paced[i].messages.empty()) << paced[i].messages.front();
        EXPECT_EQ(paced[i].lines, full[i].lines);
    }
}

} // namespace
