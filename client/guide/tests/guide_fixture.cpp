// Shared set-up of the guide window tests.
#include "guide_fixture.h"

#include <QApplication>
#include <QDir>
#include <filesystem>
#include <unistd.h>

#include "app/startup.h"
#include "guide/guide_lists.h"
#include "routing/window_routing.h"
#include "ui/frame_access.h"
#include "ui/settings.h"
#include "zlvhost/host.h"

void ZlvoInitArea_pages();
void ZlvoInitArea_listings();
void ZlvoInitArea_guide();
void ZlvoInitArea_viewer();

namespace zlvo::guidetest {

namespace {
std::filesystem::path g_root;

class GuideEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        char name[] = "/tmp/zlvo-guide-env-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        g_root = name;
        setenv("ZELVO_HOME", (g_root / "home").c_str(), 1);
        setenv("ZELVO_CONFIG", (g_root / "config").c_str(), 1);
        setenv("ZELVO_NO_SOUND", "1", 1);
        std::filesystem::create_directories(g_root / "config");
        static int argc = 1;
        static char arg0[] = "guide_tests";
        static char* argv[] = {arg0, nullptr};
        m_app = new QApplication(argc, argv);
        QString error;
        ASSERT_TRUE(EnterWorkingDirectory(InstalledDataDir(), &error)) << error.toStdString();
        ASSERT_TRUE(StartShell());
        ZlvoInitArea_pages();
        ZlvoInitArea_listings();
        ZlvoInitArea_guide();
        ZlvoInitArea_viewer();
        zlvhost::HostOptions options;
        options.dataDir = (g_root / "demohost").string();
        options.passwordIterations = 1000;
        options.startDelay_ms = 50;
        // The host's listings are those of the day the guide's clock is fixed at.
        options.today = [] { return zlvhost::DaysFromDate({2026, 6, 10}); };
        zlvhost::SetDemoHostOptions(options);
    }
    void TearDown() override {
        StopShell();
        delete m_app;
        std::filesystem::current_path("/");
        std::filesystem::remove_all(g_root);
    }

private:
    QApplication* m_app = nullptr;
};
[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(new GuideEnvironment);

std::time_t Noon(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}
} // namespace

std::time_t Wednesday() { return Noon(2026, 6, 10); }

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

void PrintTo(const Request& r, std::ostream* os) { *os << "{" << r.type << ", " << r.value << ", \"" << r.text << "\"}"; }

StandInFrame::StandInFrame() {
    m_area = new QMdiArea(this);
    setCentralWidget(m_area);
    resize(800, 600);
    SetMainFrame(this, m_area);
}

StandInFrame::~StandInFrame() {
    if (MainFrame() == this) SetMainFrame(nullptr, nullptr);
}

std::intptr_t StandInFrame::OnCommand(int id, const CmdArg& arg) {
    commands.push_back(id);
    std::intptr_t result = 0;
    RunFrameCommand(id, arg, &result);
    return result;
}

void GuideWindowTest::SetUp() {
    routing::EndOfCall();
    Pump();
    routing::Routing() = routing::RoutingState{};
    routing::SetSelectionCode(0);
    m_oldDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(m_dir.Path())));
    settings::Backend backend;
    backend.get = [this](const char* key, const std::string& def) {
        auto it = m_settings.find(key);
        return it == m_settings.end() ? def : it->second;
    };
    backend.set = [this](const char* key, const std::string& value) {
        m_settings[key] = value;
        return true;
    };
    settings::SetBackend(backend);
    m_settings["UserID"] = "bob";
    guide::SetGuideClockForTesting([] { return Wednesday(); });
    m_frame = new StandInFrame;
    m_frame->show();
    SetRequestSink([this](std::uint16_t type, std::int16_t value, const char* text) {
        m_requests.push_back({type, value, text ? text : ""});
        return 1;
    });
    SetMessageHook([this](const ShownMessage& m) {
        m_messages.push_back(m);
        return m.buttons == MsgButtons::YesNo ? m_nAnswer : static_cast<int>(kIdOk);
    });
    SetModalHook([this](QDialog* dialog) { return m_onModal ? m_onModal(dialog) : 0; });
    routing::SetRoutingDebug([](const std::string&) {});
}

void GuideWindowTest::TearDown() {
    routing::EndOfCall();
    Pump();
    delete m_frame;
    Pump();
    SetRequestSink({});
    SetMessageHook({});
    SetModalHook({});
    routing::SetRoutingDebug({});
    guide::SetGuideClockForTesting({});
    settings::SetBackend({});
    QDir::setCurrent(m_oldDir);
}

void GuideWindowTest::WriteShows(const std::vector<std::string>& shows, const std::string& selection) {
    std::string text = "0\r\n0\r\n" + std::to_string(shows.size()) + "\r\n";
    for (const auto& s : shows) text += s + "\r\n";
    text += " \r\n \r\n \r\n \r\n" + selection + "\r\n \r\n";
    m_dir.Write("bob.dat", text);
}

std::vector<std::string> GuideWindowTest::StoredShows() const {
    const guide::GuideProfile profile = guide::ParseGuideProfile(m_dir.Read("bob.dat"));
    return profile.sections[2];
}

std::string GuideWindowTest::StoredShowSelection() const {
    return guide::ParseGuideProfile(m_dir.Read("bob.dat")).selectionLines[4];
}

std::vector<Request> GuideWindowTest::TakeRequests() {
    std::vector<Request> r;
    r.swap(m_requests);
    return r;
}

} // namespace zlvo::guidetest
