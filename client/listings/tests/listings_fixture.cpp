// Shared set-up of the listings tests.
#include "listings_fixture.h"

#include <QApplication>
#include <QDir>
#include <filesystem>
#include <unistd.h>

#include "app/startup.h"
#include "listings/search_forms.h"
#include "routing/window_routing.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/settings.h"
#include "zlvhost/host.h"

void ZlvoInitArea_pages();
void ZlvoInitArea_listings();
void ZlvoInitArea_community();

namespace zlvo::listingstest {

namespace {
std::filesystem::path g_root;
std::time_t g_today = 0;

class ListingsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        char name[] = "/tmp/zlvo-listings-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        g_root = name;
        setenv("ZELVO_HOME", (g_root / "home").c_str(), 1);
        setenv("ZELVO_CONFIG", (g_root / "config").c_str(), 1);
        setenv("ZELVO_NO_SOUND", "1", 1);
        std::filesystem::create_directories(g_root / "config");
        static int argc = 1;
        static char arg0[] = "listings_tests";
        static char* argv[] = {arg0, nullptr};
        m_app = new QApplication(argc, argv);
        QString error;
        ASSERT_TRUE(EnterWorkingDirectory(InstalledDataDir(), &error)) << error.toStdString();
        ASSERT_TRUE(StartShell());
        ZlvoInitArea_pages();
        ZlvoInitArea_community();
        ZlvoInitArea_listings();
        zlvhost::HostOptions options;
        options.dataDir = (g_root / "demohost").string();
        options.passwordIterations = 1000;
        options.startDelay_ms = 50;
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
[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ListingsEnvironment);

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
std::time_t Saturday() { return Noon(2026, 6, 13); }
void SetToday(std::time_t t) { g_today = t; }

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

void ListingsTest::SetUp() {
    routing::EndOfCall();
    Pump();
    routing::Routing() = routing::RoutingState{};
    routing::SetSelectionCode(0);
    SetToday(Wednesday());
    listings::SetClockForTesting([] { return g_today; });
    m_frame = new StandInFrame;
    m_frame->show();
    SetRequestSink([this](std::uint16_t type, std::int16_t value, const char* text) {
        m_requests.push_back({type, value, text ? text : ""});
        return 1;
    });
    SetMessageHook([](const ShownMessage&) { return static_cast<int>(kIdOk); });
    routing::SetRoutingDebug([](const std::string&) {});
    settings::Set("MyListingArea", "0");
}

void ListingsTest::TearDown() {
    routing::EndOfCall();
    Pump();
    delete m_frame;
    Pump();
    SetRequestSink({});
    SetMessageHook({});
    routing::SetRoutingDebug({});
    listings::SetClockForTesting({});
}

void ListingsTest::Route(int id, std::intptr_t value, const char* text) {
    SendCommandText(m_frame, id, text, value);
}

std::vector<Request> ListingsTest::TakeRequests() {
    std::vector<Request> r;
    r.swap(m_requests);
    return r;
}

} // namespace zlvo::listingstest
