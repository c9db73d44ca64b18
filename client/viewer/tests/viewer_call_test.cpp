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
#include <QMdiSubWindow>

#include "app/frame.h"
#include "app/services.h"
#include "routing/window_routing.h"
#include "session/signon.h"
#include "testing/call_fixture.h"
#include "testing/environment.h"
#include "testing/stand_in_frame.h"
#include "ui/command.h"
#include "ui/command_ids.h"
#include "ui/message_box.h"
#include "ui/printer.h"
#include "ui/requests.h"
#include "ui/settings.h"
#include "vidparse.h"
#include "viewer/markup.h"
#include "viewer/print_record.h"
#include "viewer/viewer_window.h"
#include "zlv/profile.h"

void ZlvoInitArea_pages();
void ZlvoInitArea_community();
void ZlvoInitArea_viewer();

namespace zlvo::viewer {
namespace {

[[maybe_unused]] const bool g_environment = test::UseTestEnvironment(
    {"viewer_call_tests", true, {&ZlvoInitArea_pages, &ZlvoInitArea_community, &ZlvoInitArea_viewer}, {}, {}});

class ViewerCallTest : public test::CallFixture {
protected:
    ViewerCallTest() {
        m_userId = "viewer9";
        m_password = "pass999";
    }
    // Signs on and asks for a horoscope; the viewer once its record is finished, else null.
    ViewerWindow* OpenHoroscope() {
        if (!RunUntil([this] { return m_frame->SignOn() != nullptr; })) return nullptr;
        SendCommand(m_frame->SignOn(), SignOnButton::Connect);
        if (!RunUntil([] { return routing::Routing().windows.hwndCover != nullptr; })) return nullptr;
        SendCommand(m_frame, cmd::ShowCover);
        if (!RunUntil([] { return !IsBusyCursor(); })) return nullptr;
        SendRequest(ReqGotoService, KeywordServiceCommand, "horo1");
        if (!RunUntil([] { return !IsBusyCursor(); })) return nullptr;
        SendRequest(ReqHoroscopeSign, HoroscopeAquarius, nullptr);
        ViewerWindow* viewer = nullptr;
        RunUntil([&viewer] {
            viewer = qobject_cast<ViewerWindow*>(routing::Routing().windows.hwndHostViewer.data());
            return viewer && viewer->Record().bFormatted && !IsBusyCursor();
        });
        return viewer && viewer->Record().bFormatted ? viewer : nullptr;
    }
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

    test::Screenshot(m_frame, QStringLiteral("frame-viewer"));
}

TEST_F(ViewerCallTest, HoroscopePrintsAndExportsFromTheFramesMenu) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed (Debian package poppler-utils)";
    ViewerWindow* viewer = OpenHoroscope();
    ASSERT_NE(viewer, nullptr) << "phase " << m_frame->Phase();
    auto* doc = qobject_cast<QMdiSubWindow*>(viewer->parentWidget());
    ASSERT_NE(doc, nullptr);
    doc->mdiArea()->setActiveSubWindow(doc);
    const QString pdf = QString::fromStdString((test::TestRoot() / "horoscope.pdf").string());
    SetPrinterSource([pdf] { return MakePdfPrinter(pdf, kPdfDpi); });
    // File > Print, while the call goes on (the frame's clock and the link keep running).
    SendCommand(m_frame, cmd::PrintActive);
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
    SendCommand(m_frame, cmd::ExportActive);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(ClipboardText(viewer->Text()).c_str()));
    EXPECT_FALSE(QGuiApplication::clipboard()->text().contains(QLatin1Char('\r')));
}

} // namespace
} // namespace zlvo::viewer
