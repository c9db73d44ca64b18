// Shared set-up of the page tests.
#include "pages_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <unistd.h>

#include "app/startup.h"
#include "routing/window_routing.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "zlvhost/host.h"

void ZlvoInitArea_pages();
void ZlvoInitArea_community();

namespace zlvo::pagetest {

namespace {
std::filesystem::path g_root;

class PagesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the name has to be a writable array and
        // not a literal.
        char name[] = "/tmp/zlvo-pages-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        g_root = name;
        // The variables are set before the application and the shell start, so code that reads
        // them from there on finds the temporary tree.
        setenv("ZELVO_HOME", (g_root / "home").c_str(), 1);
        setenv("ZELVO_CONFIG", (g_root / "config").c_str(), 1);
        setenv("ZELVO_NO_SOUND", "1", 1);
        std::filesystem::create_directories(g_root / "config");
        // QApplication keeps references to argc and argv for its whole life, so they are static
        // and outlast this function.
        static int argc = 1;
        static char arg0[] = "pages_tests";
        static char* argv[] = {arg0, nullptr};
        m_app = new QApplication(argc, argv);
        QString error;
        ASSERT_TRUE(EnterWorkingDirectory(InstalledDataDir(), &error)) << error.toStdString();
        ASSERT_TRUE(StartShell());
        ZlvoInitArea_pages();
        ZlvoInitArea_community();
        RegisterStandInPanes();
        zlvhost::HostOptions options;
        options.dataDir = (g_root / "demohost").string();
        options.passwordIterations = 1000;
        options.startDelay_ms = 50;
        zlvhost::SetDemoHostOptions(options);
    }
    void TearDown() override {
        // Reverses the order of SetUp: the shell stops while the application object still exists,
        // and the temporary tree goes last.
        StopShell();
        delete m_app;
        std::filesystem::current_path("/");
        std::filesystem::remove_all(g_root);
    }

private:
    QApplication* m_app = nullptr;
};
// Runs during static initialisation, before the tests start. GoogleTest takes ownership of the
// environment and deletes it.
[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(new PagesEnvironment);

const char* const kPaneClasses[] = {
    "vexaHoroScope",        "vexaListSearch",     "vexaComboSearch",      "vexaListingsSearch",
    "vexaCalSearch",        "vexaCalendar",       "vexaDownload",         "vexaPZLVOSearch",
    "vexaBlankSearch",      "vexaMultiComboSearch", "vexaTime",           "vexaGroupChatRoomsClass",
    "vexaGroupChatClass",   "vexaChatEditClass",  "vexaForumListClass",   "vexaHitlistClass",
    "vexaMailClass",        "vexaMailWriteClass", "vexaMailProfileClass", "vexaSearchClass",
    "vexaMessageClass",     "vexaGuideClass",     "vexaGuide1ChatClass",  "vexaGuideMailClass",
    "vexaListingsGrid",     "vexaListingsHitlist", "vexaTshow",           "vexaTVHitlistClass",
    "vexaViewerClass"};
} // namespace

// Deferred deletions are sent explicitly because processEvents outside a running event loop does
// not deliver them. A handler may post further events or deletions, hence several rounds; a chain
// longer than four rounds is left for the next call.
void Pump() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void Screenshot(QWidget* window, const QString& name) {
    const QByteArray dir = qgetenv("ZELVO_SCREENSHOT_DIR");
    if (dir.isEmpty() || !window) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    window->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// GoogleTest finds this by argument-dependent lookup and uses it to print requests in failed
// comparisons.
void PrintTo(const Request& r, std::ostream* os) { *os << "{" << r.type << ", " << r.value << ", \"" << r.text << "\"}"; }

StandInFrame::StandInFrame() {
    m_area = new QMdiArea(this);
    setCentralWidget(m_area);
    resize(800, 600);
    SetMainFrame(this, m_area);
}

StandInFrame::~StandInFrame() {
    // Clears the registration only if it is still this frame's, so a frame registered later keeps
    // its own.
    if (MainFrame() == this) SetMainFrame(nullptr, nullptr);
}

std::intptr_t StandInFrame::OnCommand(int id, const CmdArg& arg) {
    // Logged before it runs, so an id is recorded whether or not RunFrameCommand acts on it.
    commands.push_back(id);
    std::intptr_t result = 0;
    RunFrameCommand(id, arg, &result);
    return result;
}

StandInPane::StandInPane(const QString& name, QWidget* parent) : QWidget(parent), className(name) {
    auto label = [this](int id) {
        auto* l = new QLabel(this);
        SetControlId(l, id);
    };
    for (int id : {1705, 1600, 1700, 1500, 3125, 4176}) label(id);
    for (int id = 2130; id <= 2136; ++id) label(id);
    for (int id = 2178; id <= 2183; ++id) label(id);
    const bool multi = name == QLatin1String("vexaMultiComboSearch");
    // In the multi search 2162 and 2163 are drop-downs, made below, so the line edits are skipped
    // and no id occurs twice in the pane.
    for (int id : {2162, 2163}) {
        if (multi) continue;
        auto* e = new QLineEdit(this);
        SetControlId(e, id);
    }
    for (int id : {2129, 2270, 2204, 1706}) {
        auto* l = new QListWidget(this);
        SetControlId(l, id);
    }
    auto* combo = new QComboBox(this);
    SetControlId(combo, 1707);
    if (multi)
        for (int id = 2162; id <= 2166; ++id) {
            auto* c = new QComboBox(this);
            SetControlId(c, id);
        }
    setGeometry(10, 10, 300, 300);
}

std::intptr_t StandInPane::OnCommand(int id, const CmdArg&) {
    commands.push_back(id);
    if (alsoLog) alsoLog->push_back(id);
    return 0;
}

void RegisterStandInPanes() {
    for (const char* name : kPaneClasses) {
        const QString cls = QString::fromLatin1(name);
        if (IsWindowClassRegistered(cls)) continue;
        RegisterWindowClass({cls, ClassBackground::Pattern,
                             [cls](QWidget* parent, const CmdArg&) -> QWidget* { return new StandInPane(cls, parent); }});
    }
}

void PagesTest::SetUp() {
    // Work left over from the preceding test runs first; otherwise it could alter the routing
    // state after the reset.
    routing::EndOfCall();
    Pump();
    routing::Routing() = routing::RoutingState{};
    routing::SetSelectionCode(0);
    m_frame = new StandInFrame;
    m_frame->show();
    SetRequestSink([this](std::uint16_t type, std::int16_t value, const char* text) {
        // A null text is logged as an empty string, so expectations write "" for both.
        m_requests.push_back({type, value, text ? text : ""});
        return 1;
    });
    SetMessageHook([this](const ShownMessage& m) {
        m_messages.push_back(m.text.toStdString());
        return m_nMessageAnswer;
    });
    routing::SetRoutingDebug([this](const std::string& line) { m_debug.push_back(line); });
    // With area 0 a listing keyword such as zlv_lst goes out as zlv_lst0 unless the test sets
    // another area.
    settings::Set("MyListingArea", "0");
}

void PagesTest::TearDown() {
    routing::EndOfCall();
    Pump();
    // The frame goes while the hooks are still in place, so what its pages emit on closing is
    // still caught. The hooks capture this fixture and must be cleared before it is destroyed.
    delete m_frame;
    Pump();
    SetRequestSink({});
    SetMessageHook({});
    routing::SetRoutingDebug({});
}

std::vector<Request> PagesTest::TakeRequests() {
    std::vector<Request> r;
    // The swap leaves m_requests empty, so each call returns just what was sent since the one
    // before.
    r.swap(m_requests);
    return r;
}

} // namespace zlvo::pagetest
