// Every listings search form of the departments at line speed: the same forms opened in a call at
// full speed (the in-process demo host) and in a call to a demo host paced at 2400 bit/s over TCP
// show the same first page of hits.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>

#include <atomic>
#include <thread>

#include "app/frame.h"
#include "app/services.h"
#include "listings/hit_lists.h"
#include "listings_fixture.h"
#include "pages/area_keyword.h"
#include "routing/window_routing.h"
#include "session/dialogs.h"
#include "ui/message_box.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "zlv/comm.h"
#include "zlv/dirs.h"
#include "zlv/profile.h"
#include "zlvhost/host.h"

using namespace zlvo;
using namespace zlvo::listingstest;

namespace {

// One form as a department page's entry opens it: the entry's picture code and its keyword.
struct FormCase {
    const char* name;
    int selectionCode; // the entry's picture + 1105, as the page buttons record it
    // The first three forms share the keyword zlv_lst, so only the selection code tells them
    // apart.
    const char* keyword;
};
constexpr FormCase kForms[] = {
    {"Tonight's Primetime", 1292, "zlv_lst"}, {"Extended Listings", 1107, "zlv_lst"},
    {"Custom Listings", 1108, "zlv_lst"},     {"Movies", 1109, "mov_lst"},
    {"Sports", 1110, "spo_lst"},              {"Kids", 1111, "chi_lst"},
};

// What a form's first answer showed: the hit list's lines, or the message instead.
struct Answer {
    std::vector<std::string> lines;
    std::vector<std::string> messages;
};

class PacedCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        routing::EndOfCall();
        Pump();
        routing::Routing() = routing::RoutingState{};
        routing::SetSelectionCode(0);
        // The profile is written before the frame window is created, so the values are in place
        // when it starts.
        for (auto [key, value] : {std::pair{"UserID", "pacer1"}, {"UserPSW", "pass777"}, {"PhoneNumber", "(212)555-0100"},
                                  {"NetworkScript", "0"}, {"FirstTimeMessage", "0"}, {"MyListingArea", "0"}})
            ASSERT_TRUE(zlv::profile::WriteUserString("Zelvo Online", key, value));
        // Waits asked for through this hook return at once.
        SetServiceWaitForTesting([](std::uint32_t) {});
        // Messages are answered OK and kept, so a form that answers with a message instead of hits
        // ends its wait rather than blocking the walk.
        SetMessageHook([this](const ShownMessage& m) {
            m_messages.push_back(m.text.toStdString());
            return static_cast<int>(kIdOk);
        });
        SetModalHook([](QDialog*) { return static_cast<int>(QDialog::Accepted); });
        m_frame = new FrameWindow(RealServices(), nullptr);
        m_frame->resize(800, 600);
        m_frame->show();
        m_frame->TimerTick();
        m_frame->TimerTick();
    }
    void TearDown() override {
        // A test that stopped halfway may still be in a call, so the call is ended and phase 0
        // awaited before the frame is deleted.
        if (m_frame->Phase() != 0) SendCommand(m_frame, 2301);
        RunUntil([this] { return m_frame->Phase() == 0; });
        Pump();
        delete m_frame;
        Pump();
        zlv::comm::SetPortTarget("COM2", "");
        // The flag must be set before the join, because the server thread runs until it sees it.
        // Without a paced host there is no thread to join.
        m_stop = true;
        if (m_server.joinable()) m_server.join();
        // The message hook holds a pointer to this fixture and must not outlive it.
        SetMessageHook({});
        SetModalHook({});
        SetServiceWaitForTesting({});
    }
    // Pumps events until `done` holds or the time is up, and returns which of the two happened.
    // Host prompts that come up on the way are answered here, so callers need not expect them;
    // `done` is tested after at least one round of events.
    bool RunUntil(const std::function<bool()>& done, int timeout_ms = 60000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeout_ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (auto* prompt = dynamic_cast<HostPromptDialog*>(m_frame->HostPrompt())) {
                if (prompt->Field()) prompt->Field()->setText(QStringLiteral("pass777"));
                SendCommand(prompt, prompt->Form().okButton);
            }
            if (done()) return true;
        }
        return false;
    }
    static bool Idle() { return !IsBusyCursor(); }
    static listings::HitList* Hits() {
        // Gives null when no hit list is open, since a dynamic_cast of a null pointer is null.
        return dynamic_cast<listings::HitList*>(routing::Routing().windows.hwndHitList.data());
    }
    static int Count() {
        // Counts 0 both without a hit list and with an empty one, so it can be polled while the
        // list is still to come.
        auto* list = Hits() ? FindControlAs<QListWidget>(Hits(), 2129) : nullptr;
        return list ? list->count() : 0;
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
        // The thread has its own error string because `error` is gone once this function returns.
        // Port 0 lets the system pick a free port, whose number comes back through m_port.
        m_server = std::thread([this] {
            std::string e;
            zlvhost::RunTcpServer(m_host, "127.0.0.1", 0, m_stop, e, &m_port);
        });
        QElapsedTimer t;
        t.start();
        while (m_port.load() == 0 && t.elapsed() < 5000) std::this_thread::yield();
        // The mapping below needs the real port number, hence the wait of up to 5 seconds for a
        // value other than 0.
        ASSERT_NE(m_port.load(), 0);
        ASSERT_TRUE(zlv::comm::SetPortTarget("COM2", "tcp:127.0.0.1:" + std::to_string(m_port.load())));
    }

    // Signs on, opens every form in turn from the cover page and notes each first answer.
    std::vector<Answer> WalkForms() {
        std::vector<Answer> answers;
        EXPECT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
        SendCommand(m_frame->SignOn(), 4006);
        EXPECT_TRUE(RunUntil([] { return routing::Routing().windows.hwndCover != nullptr && Idle(); })) << "no cover page";
        for (const FormCase& form : kForms) {
            SendCommand(m_frame, 3171);
            // The previous form's hit list has to be gone first, or its lines would pass for the
            // next form's answer.
            RunUntil([] { return Idle() && !routing::Routing().windows.hwndHitList; }, 2000);
            m_messages.clear();
            // The code is set before the keyword goes out, so that it is in place when the answer
            // opens a form.
            routing::SetSelectionCode(form.selectionCode);
            pages::SendServiceCommand(form.keyword);
            // Idle is required as well as a first line: at 2400 bit/s the lines trickle in, and
            // reading at the first one would give a partial page.
            const bool answered = RunUntil([this] { return Idle() && (Count() > 0 || !m_messages.empty()); });
            EXPECT_TRUE(answered) << form.name << ": no answer";
            Answer a;
            for (int row = 0; row < Count(); ++row) a.lines.push_back(Hits()->LineText(row).toStdString());
            a.messages = m_messages;
            answers.push_back(a);
        }
        SendCommand(m_frame, 2301);
        // Back at phase 0 the same frame can sign on again, which the second walk relies on.
        EXPECT_TRUE(RunUntil([this] { return m_frame->Phase() == 0; }));
        Pump();
        return answers;
    }

    FrameWindow* m_frame = nullptr;
    std::vector<std::string> m_messages;
    zlvhost::Host m_host;
    std::thread m_server;
    // Shared with the server thread, as is m_port, hence atomic.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_port{0};
};

TEST_F(PacedCallTest, EverySearchFormShowsTheSameHitsAt2400BitsASecond) {
    // This walk must come before StartPacedHost, which maps COM2 to the slow host for the calls
    // that follow.
    const std::vector<Answer> full = WalkForms();
    ASSERT_EQ(full.size(), std::size(kForms));
    StartPacedHost(2400);
    const std::vector<Answer> paced = WalkForms();
    ASSERT_EQ(paced.size(), std::size(kForms));
    for (std::size_t i = 0; i < std::size(kForms); ++i) {
        SCOPED_TRACE(kForms[i].name);
        // The streamed front() is evaluated only when the check fails, that is, when there is a
        // message to show.
        EXPECT_TRUE(full[i].messages.empty()) << full[i].messages.front();
        // Without this check two empty lists would compare equal below and the test would prove
        // nothing.
        EXPECT_FALSE(full[i].lines.empty());
        EXPECT_TRUE(paced[i].messages.empty()) << paced[i].messages.front();
        EXPECT_EQ(paced[i].lines, full[i].lines);
    }
}

} // namespace
