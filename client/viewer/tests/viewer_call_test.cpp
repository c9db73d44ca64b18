// A record from the demo host in a viewer: the real frame, link and parser, offscreen. The user
// signs on, asks for a horoscope, and the record streams into a viewer and is finished there; then
// prints it with the frame's Print (on a PDF printer) and exports it with the frame's Export.
// With ZELVO_SCREENSHOT_DIR set, it saves a picture of the frame with the viewer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <filesystem>
#include <unistd.h>

#include "app/frame.h"
#include "app/services.h"
#include "app/startup.h"
#include "routing/window_routing.h"
#include "session/dialogs.h"
#include "ui/command.h"
#include "ui/message_box.h"
#include "ui/printer.h"
#include "ui/settings.h"
#include "viewer/markup.h"
#include "viewer/print_record.h"
#include "viewer/viewer_window.h"
#include "zlv/profile.h"
#include "zlvhost/host.h"

void ZlvoInitArea_pages();
void ZlvoInitArea_community();
void ZlvoInitArea_viewer();

namespace zlvo::viewer {
namespace {

std::filesystem::path g_root;

class CallEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        char name[] = "/tmp/zlvo-viewer-call-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        g_root = name;
        setenv("ZELVO_HOME", (g_root / "home").c_str(), 1);
        setenv("ZELVO_CONFIG", (g_root / "config").c_str(), 1);
        setenv("ZELVO_NO_SOUND", "1", 1);
        std::filesystem::create_directories(g_root / "config");
        static int argc = 1;
        static char arg0[] = "viewer_call_tests";
        static char* argv[] = {arg0, nullptr};
        m_app = new QApplication(argc, argv);
        QString error;
        ASSERT_TRUE(EnterWorkingDirectory(InstalledDataDir(), &error)) << error.toStdString();
        ASSERT_TRUE(StartShell());
        ZlvoInitArea_pages();
        ZlvoInitArea_community();
        ZlvoInitArea_viewer();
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
[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CallEnvironment);

class ViewerCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        routing::Routing() = routing::RoutingState{};
        for (auto [key, value] : {std::pair{"UserID", "viewer9"}, {"UserPSW", "pass9"}, {"PhoneNumber", "(212)555-0100"},
                                  {"NetworkScript", "0"}, {"FirstTimeMessage", "0"}, {"MyListingArea", "0"}})
            ASSERT_TRUE(zlv::profile::WriteUserString("Zelvo Online", key, value));
        SetServiceWaitForTesting([](std::uint32_t) {});
        SetMessageHook([](const ShownMessage&) { return static_cast<int>(kIdOk); });
        SetModalHook([](QDialog*) { return static_cast<int>(QDialog::Accepted); });
        m_frame = new FrameWindow(RealServices(), nullptr);
        m_frame->resize(800, 600);
        m_frame->show();
        m_frame->TimerTick();
        m_frame->TimerTick();
    }
    void TearDown() override {
        if (m_frame->Phase() != 0) SendCommand(m_frame, 2301);
        QCoreApplication::processEvents();
        delete m_frame;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMessageHook({});
        SetModalHook({});
        SetServiceWaitForTesting({});
    }
    // Runs the event loop until `done` holds, answering host prompts; false after 30 s.
    bool RunUntil(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (auto* prompt = dynamic_cast<HostPromptDialog*>(m_frame->HostPrompt())) {
                if (prompt->Field()) prompt->Field()->setText(QStringLiteral("pass9"));
                SendCommand(prompt, prompt->Form().okButton);
            }
            if (done()) return true;
        }
        return false;
    }
    // Signs on and asks for a horoscope; the viewer once its record is finished, else null.
    ViewerWindow* OpenHoroscope() {
        if (!RunUntil([this] { return m_frame->SignOn() != nullptr; })) return nullptr;
        SendCommand(m_frame->SignOn(), 4006);
        if (!RunUntil([] { return routing::Routing().windows.hwndCover != nullptr; })) return nullptr;
        SendCommand(m_frame, 3171);
        if (!RunUntil([] { return !IsBusyCursor(); })) return nullptr;
        SendRequest(1007, 1017, "horo1");
        if (!RunUntil([] { return !IsBusyCursor(); })) return nullptr;
        SendRequest(1010, 1037, nullptr);
        ViewerWindow* viewer = nullptr;
        RunUntil([&viewer] {
            viewer = qobject_cast<ViewerWindow*>(routing::Routing().windows.hwndHostViewer.data());
            return viewer && viewer->Record().bFormatted && !IsBusyCursor();
        });
        return viewer && viewer->Record().bFormatted ? viewer : nullptr;
    }
    FrameWindow* m_frame = nullptr;
};

TEST_F(ViewerCallTest, HoroscopeRecordFromTheHost) {
    ViewerWindow* viewer = OpenHoroscope();
    ASSERT_NE(viewer, nullptr) << "phase " << m_frame->Phase();
    const std::string text = viewer->Text();
    EXPECT_GT(text.size(), 40u);
    EXPECT_EQ(text.find('\r'), std::string::npos); // one stream after the finish
    EXPECT_EQ(text.find("END_RECORD"), std::string::npos);
    viewer->Pane()->grab();
    EXPECT_GE(viewer->Record().nLineCount, 1);

    const QByteArray dir = qgetenv("ZELVO_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        m_frame->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/frame-viewer.png"));
    }
}

TEST_F(ViewerCallTest, HoroscopePrintsAndExportsFromTheFramesMenu) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed (Debian package poppler-utils)";
    ViewerWindow* viewer = OpenHoroscope();
    ASSERT_NE(viewer, nullptr) << "phase " << m_frame->Phase();
    auto* doc = qobject_cast<QMdiSubWindow*>(viewer->parentWidget());
    ASSERT_NE(doc, nullptr);
    doc->mdiArea()->setActiveSubWindow(doc);
    const QString pdf = QString::fromStdString((g_root / "horoscope.pdf").string());
    SetPrinterSource([pdf] { return MakePdfPrinter(pdf, kPdfDpi); });
    // File > Print, while the call goes on (the frame's clock and the link keep running).
    SendCommand(m_frame, 1016);
    SetPrinterSource(nullptr);
    EXPECT_TRUE(m_frame->isEnabled());
    EXPECT_FALSE(PrintJobRunning());
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("Latin1"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString printed = QString::fromLatin1(process.readAllStandardOutput()).simplified();
    const QString plain = QString::fromLatin1(ClipboardText(viewer->Text()).c_str()).simplified();
    EXPECT_FALSE(plain.isEmpty());
    EXPECT_EQ(printed, plain); // every word of the record, in order

    // File > Export: the record as plain text, its line breaks as line feeds.
    SendCommand(m_frame, 1045);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(ClipboardText(viewer->Text()).c_str()));
    EXPECT_FALSE(QGuiApplication::clipboard()->text().contains(QLatin1Char('\r')));
}

} // namespace
} // namespace zlvo::viewer
