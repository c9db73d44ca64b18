// Printing, preview, PDF, clipboard export and the clip library from the viewer: the paper layout
// on an image of fixed size at two resolutions, print jobs on a PDF printer read back with
// pdftotext, Cancel in the printing box, no printer at all, and the record into a clip folder.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <optional>

#include "scrapbin.h"
#include "ui/command_ids.h"
#include "ui/printer.h"
#include "ui/resources.h"
#include "viewer/paper.h"
#include "viewer/print_record.h"
#include "viewer_fixture.h"
#include "zlv/atomic_file.h"

namespace zlvo::viewer {
namespace {

// A record of numbered words w0001 ... in paragraphs with mixed markup, long enough for several
// pages; every word is unique, so their order on the printed pages can be checked.
std::string NumberedRecord(int words) {
    std::string text = "~I Printing test ~J ";
    for (int i = 1; i <= words; ++i) {
        char word[8];
        std::snprintf(word, sizeof word, "w%04d", i % 10000);
        if (i % 97 == 0)
            text += "~~ ~C ";
        if (i % 53 == 0)
            text += "~A ";
        text += word;
        text += ' ';
        if (i % 53 == 0)
            text += "~B ";
        if (i % 97 == 0)
            text += "~D ";
        if (i % 40 == 0)
            text += "~~ ";
    }
    return text;
}

// The words wNNNN of a text, in order.
std::vector<std::string> NumberedWords(const std::string& text) {
    std::vector<std::string> words;
    const auto digit = [&text](std::size_t i) {
        return std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    };
    for (std::size_t i = 0; i + 4 < text.size(); ++i)
        if (text[i] == 'w' && digit(i + 1) && digit(i + 2) && digit(i + 3) && digit(i + 4))
            words.push_back(text.substr(i, 5));
    return words;
}

// --- Paper layout on an image-backed page -----------------------------------------------------------

// What the renderer asked of the surface, passed on to the real paper surface underneath.
class RecordingSurface final : public MarkupSurface {
  public:
    struct Op {
        int page;
        std::string kind; // "text", "box"
        int x, y, right, bottom;
        std::string text;
        MarkupFont font;
    };
    explicit RecordingSurface(MarkupSurface& inner) : m_inner(inner) {}
    void SelectFont(const MarkupFont& font) override {
        m_font = font;
        m_inner.SelectFont(font);
    }
    TextSize MeasureText(std::string_view text) override { return m_inner.MeasureText(text); }
    void DrawText(int x, int y, std::string_view text, const TextStyle& style) override {
        const TextSize size = m_inner.MeasureText(text);
        ops.push_back({page, "text", x, y, x + size.cx, y + size.cy, std::string(text), m_font});
        m_inner.DrawText(x, y, text, style);
    }
    void FillRect(int l, int t, int r, int b, Rgb c) override { m_inner.FillRect(l, t, r, b, c); }
    void RoundRect(int l, int t, int r, int b, int ew, int eh, Rgb fill) override {
        ops.push_back({page, "box", l, t, r, b, "", m_font});
        m_inner.RoundRect(l, t, r, b, ew, eh, fill);
    }
    void SetCaption(std::string_view title) override { m_inner.SetCaption(title); }
    void NewPage() override {
        ++page;
        m_inner.NewPage();
    }
    bool KeepGoing() override { return m_inner.KeepGoing(); }
    std::vector<Op> ops;
    int page = 1;

  private:
    MarkupSurface& m_inner;
    MarkupFont m_font;
};

struct PaperRun {
    PaperPage page;
    std::vector<RecordingSurface::Op> ops;
    int pages = 0;
    int newPages = 0; // pages the device was asked to begin
};

// Renders `text` on a 4.25 x 5.5 inch page of `dpi`.
PaperRun RunOnPaper(const std::string& text, int dpi) {
    QImage image(dpi * 17 / 4, dpi * 11 / 2, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    PaperRun run;
    QPainter painter(&image);
    PaperSurface paper(
        painter, dpi, [&run]() { return ++run.newPages, true; }, nullptr);
    RecordingSurface recording(paper);
    run.page = PaperPageFor(image.width(), image.height(), dpi);
    RenderOnPaper(recording, text, run.page, true);
    run.ops = recording.ops;
    run.pages = paper.PagesBegun();
    return run;
}

const RecordingSurface::Op* FindText(const PaperRun& run, const std::string& text) {
    for (const auto& op : run.ops)
        if (op.kind == "text" && op.text.find(text) != std::string::npos)
            return &op;
    return nullptr;
}

class PaperLayout : public ::testing::TestWithParam<int> {};

TEST_P(PaperLayout, PaperMeasuresAtTheDevicesResolution) {
    const int dpi = GetParam();
    const auto units = [dpi](int measure) { return PaperUnits(measure, dpi); };
    const PaperRun run = RunOnPaper(
        "first ~~ second ~~ ~C big ~D small ~~ ~U indented ~~ ~T (03) tabbed ~~ ~K CNN ~L after", dpi);
    const int left = units(40) + units(10);
    EXPECT_EQ(run.page.rect.top, units(40));
    EXPECT_EQ(run.page.startFont.nHeight, units(70));
    const auto* first = FindText(run, "first");
    const auto* second = FindText(run, "second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->x, left);
    EXPECT_EQ(first->y, units(40));
    // "~~": down by the line's height and the paper's extra units.
    EXPECT_EQ(second->y - first->y, (first->bottom - first->y) + units(4));
    const auto* big = FindText(run, "big");
    const auto* small = FindText(run, "small");
    ASSERT_TRUE(big && small);
    EXPECT_EQ(big->font.nHeight, units(-60));
    EXPECT_EQ(small->font.nHeight, units(-42));
    const auto* indented = FindText(run, "indented");
    const auto* tabbed = FindText(run, "tabbed");
    ASSERT_TRUE(indented && tabbed);
    EXPECT_EQ(indented->x, left + units(258));
    EXPECT_EQ(tabbed->x, left + units(300));
    // The bullet box: "AAAA" of the paper label font and the gap, in the label font's height.
    const auto* label = FindText(run, "CNN");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font.nHeight, units(-46));
    const auto box =
        std::find_if(run.ops.begin(), run.ops.end(), [](const auto& op) { return op.kind == "box"; });
    ASSERT_NE(box, run.ops.end());
    EXPECT_EQ(box->x, left);
    EXPECT_GT(box->right - box->x, (label->right - label->x) * 4 / 3); // four letters' room and the gap
    EXPECT_EQ(box->bottom - box->y, label->bottom - label->y);
    EXPECT_GE(label->x, box->x);
    EXPECT_LE(label->right, box->right);
}

TEST_P(PaperLayout, LongRecordContinuesAtTheTopOfTheNextPage) {
    const int dpi = GetParam();
    const PaperRun run = RunOnPaper(NumberedRecord(700), dpi);
    ASSERT_GE(run.pages, 3);
    EXPECT_EQ(run.newPages, run.pages - 1);
    std::vector<std::string> all;
    for (int page = 1; page <= run.pages; ++page) {
        int top = -1, lowest = 0;
        for (const auto& op : run.ops) {
            if (op.page != page)
                continue;
            if (top < 0)
                top = op.y;
            lowest = std::max(lowest, op.bottom);
        }
        EXPECT_EQ(top, run.page.rect.top) << "page " << page; // the first line at the top edge
        EXPECT_LE(lowest, run.page.rect.bottom - PaperUnits(10, dpi)) << "page " << page;
    }
    for (const auto& op : run.ops) {
        const auto words = NumberedWords(op.text);
        all.insert(all.end(), words.begin(), words.end());
    }
    EXPECT_EQ(all, NumberedWords(NumberedRecord(700))); // every word once, in order, across pages
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PaperLayout, ::testing::Values(300, 600),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "dpi";
                         });

TEST(PaperScaling, SameRecordFillsTheSamePagesAtBothResolutions) {
    // Measures fitted to 300 dpi printers would print at half size on a 600 dpi one, fitting twice
    // the words on a page; scaled, the pages break at the same words.
    const std::string record = NumberedRecord(700);
    const PaperRun low = RunOnPaper(record, 300), high = RunOnPaper(record, 600);
    const auto wordsOfPage = [](const PaperRun& run, int page) {
        std::vector<std::string> words;
        for (const auto& op : run.ops)
            if (op.page == page)
                for (const auto& w : NumberedWords(op.text))
                    words.push_back(w);
        return words;
    };
    ASSERT_EQ(high.pages, low.pages);
    for (int page = 1; page <= low.pages; ++page)
        EXPECT_EQ(wordsOfPage(high, page), wordsOfPage(low, page)) << page;
}

// --- Print jobs ----------------------------------------------------------------------------------------

// The text of a PDF file, one entry per page; empty when pdftotext is missing.
std::optional<std::vector<std::string>> PdfPages(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    std::vector<std::string> pages;
    for (const QString& page : text.split(QLatin1Char('\f')))
        pages.push_back(page.toStdString());
    if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos)
        pages.pop_back();
    return pages;
}

#define REQUIRE_PDFTOTEXT()                                                                                  \
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())                               \
    GTEST_SKIP() << "pdftotext is not installed (Debian package poppler-utils)"

// Counts the frame's changes back to enabled.
class EnableCounter final : public QObject {
  public:
    explicit EnableCounter(QWidget* watched) { watched->installEventFilter(this); }
    int enabled = 0;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(object)->isEnabled())
            ++enabled;
        return false;
    }
};

class PrintTest : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        m_pdf = QString::fromStdString((g_root / "printed.pdf").string());
        QFile::remove(m_pdf);
        SetPrinterSource([this]() { return MakePdfPrinter(m_pdf, kPdfDpi); });
    }
    void TearDown() override {
        SetPrinterSource(nullptr);
        SetPageEndObserver(nullptr);
        ViewerTest::TearDown();
    }
    ViewerWindow* OpenRecord(const std::string& record) {
        ViewerWindow* viewer = OpenViewer();
        if (viewer)
            SendCommandText(viewer, cmd::ViewerOpenFile, WriteFile("record.vur", record).c_str());
        return viewer;
    }
    static void PressCancel() {
        if (QWidget* box = PrintingBox())
            if (auto* cancel = box->findChild<QPushButton*>(QStringLiteral("Cancel")))
                cancel->click();
    }
    QString m_pdf;
};

TEST_F(PrintTest, RecordPrintsOnTheDefaultPrinterPageByPage) {
    REQUIRE_PDFTOTEXT();
    const std::string record = NumberedRecord(2400);
    ViewerWindow* viewer = OpenRecord(record);
    ASSERT_NE(viewer, nullptr);
    EnableCounter counter(m_frame);
    bool frameDisabled = false;
    QString boxTitle, boxText;
    SetPageEndObserver([&](int) {
        frameDisabled = !m_frame->isEnabled();
        if (QWidget* box = PrintingBox()) {
            boxTitle = box->windowTitle();
            if (auto* label = box->findChild<QLabel*>())
                boxText = label->text();
        }
    });
    EXPECT_EQ(SendCommand(viewer, cmd::ViewerPrint), 0);
    EXPECT_TRUE(frameDisabled);
    EXPECT_EQ(boxTitle, Shared().appName);
    EXPECT_EQ(boxText, QStringLiteral("Printing..."));
    EXPECT_TRUE(m_frame->isEnabled());
    EXPECT_EQ(counter.enabled, 1);
    EXPECT_EQ(PrintingBox(), nullptr);
    EXPECT_TRUE(m_messages.empty());

    const auto pages = PdfPages(m_pdf);
    ASSERT_TRUE(pages);
    ASSERT_GE(pages->size(), 2u);
    std::vector<std::string> printed;
    for (const std::string& page : *pages) {
        const auto words = NumberedWords(page);
        EXPECT_FALSE(words.empty()); // no blank page, none at the end either
        printed.insert(printed.end(), words.begin(), words.end());
    }
    EXPECT_EQ(printed, NumberedWords(record));
}

TEST_F(PrintTest, CancelAfterTheFirstPageStopsTheJob) {
    REQUIRE_PDFTOTEXT();
    ViewerWindow* viewer = OpenRecord(NumberedRecord(2400));
    ASSERT_NE(viewer, nullptr);
    EnableCounter counter(m_frame);
    int pagesEnded = 0;
    SetPageEndObserver([&](int ended) {
        pagesEnded = ended;
        if (ended == 1)
            QTimer::singleShot(0, &PressCancel);
    });
    EXPECT_EQ(SendCommand(viewer, cmd::ViewerPrint), 1);
    EXPECT_EQ(pagesEnded, 1);
    EXPECT_TRUE(m_frame->isEnabled());
    EXPECT_EQ(counter.enabled, 1); // by the box, not a second time by the job
    EXPECT_EQ(PrintingBox(), nullptr);
    EXPECT_FALSE(PrintJobRunning());
    const auto pages = PdfPages(m_pdf);
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->size(), 1u);
}

TEST_F(PrintTest, ViewerClosedDuringTheJobClosesAfterIt) {
    REQUIRE_PDFTOTEXT();
    const std::string record = NumberedRecord(2400);
    ViewerWindow* viewer = OpenRecord(record);
    ASSERT_NE(viewer, nullptr);
    QPointer<QWidget> doc = viewer->parentWidget();
    QPointer<ViewerWindow> alive(viewer);
    SetPageEndObserver([&](int ended) {
        // The host ends the call while the first page is out: the viewers are asked to close.
        if (ended == 1)
            QTimer::singleShot(0, [] { Shell().closeViewers(); });
    });
    EXPECT_EQ(SendCommand(viewer, cmd::ViewerPrint), 0);
    ASSERT_FALSE(alive.isNull());
    const auto pages = PdfPages(m_pdf);
    ASSERT_TRUE(pages);
    std::vector<std::string> printed;
    for (const std::string& page : *pages)
        for (const auto& w : NumberedWords(page))
            printed.push_back(w);
    EXPECT_EQ(printed, NumberedWords(record));
    Pump();
    EXPECT_TRUE(doc.isNull()); // the deferred close, once the job ended
}

TEST_F(PrintTest, WithoutAPrinterTheRecordMaySaveAsPdf) {
    REQUIRE_PDFTOTEXT();
    SetPrinterSource([] { return std::unique_ptr<QPrinter>(); });
    const std::string record = "~I Horoscopes - Leo ~J ~A Leo~B ~~ A week for bold plans.";
    ViewerWindow* viewer = OpenRecord(record);
    ASSERT_NE(viewer, nullptr);
    Paint(viewer); // the caption titles the viewer
    int answer = kIdNo;
    SetMessageHook([&](const ShownMessage& m) {
        m_messages.push_back(m.text.toStdString());
        return answer;
    });
    // No: nothing printed, nothing saved, no file dialog.
    EXPECT_EQ(SendCommand(viewer, cmd::ViewerPrint), 1);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("No printer is set up"), std::string::npos);
    EXPECT_EQ(m_offeredName, "");
    // Yes: the save dialog offers the record's name, and the PDF holds the record.
    answer = kIdYes;
    m_saveAs = (g_root / "leo.pdf").string();
    EXPECT_EQ(SendCommand(viewer, cmd::ViewerPrint), 0);
    EXPECT_EQ(m_offeredName, "Horosco.pdf");
    const auto pages = PdfPages(QString::fromStdString(m_saveAs));
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 1u);
    EXPECT_NE(pages->front().find("A week for bold plans."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_saveAs + ".part"));
    EXPECT_FALSE(QFile::exists(m_pdf));
}

TEST_F(PrintTest, PdfThatCannotBeWrittenSaysSoAndLeavesNothing) {
    ViewerWindow* viewer = OpenRecord("Some text");
    ASSERT_NE(viewer, nullptr);
    m_saveAs = (g_root / "no-such-folder" / "x.pdf").string();
    EXPECT_EQ(SendCommand(viewer, cmd::ViewerSavePdf), 1);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("could not be written"), std::string::npos);
    EXPECT_TRUE(m_frame->isEnabled());
    EXPECT_EQ(PrintingBox(), nullptr);
}

TEST_F(PrintTest, ViewerIdsOfPrintAndSave) {
    REQUIRE_PDFTOTEXT();
    ViewerWindow* viewer = OpenRecord("Some text to print");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(SendCommand(viewer, ViewerControl::PrintButton), 0);
    EXPECT_TRUE(QFile::exists(m_pdf));
    EXPECT_EQ(SendCommand(viewer, ViewerControl::SaveButton), 0); // the save dialog, cancelled
    EXPECT_EQ(m_offeredName, "record_.vur");
}

TEST_F(PrintTest, ExportPutsPlainTextOnTheClipboard) {
    ViewerWindow* viewer = OpenRecord("~I Caf\xe9 ~J ~A Menu~B ~~ Soup ~~ ~~ Bread ~EBOLD");
    ASSERT_NE(viewer, nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    EXPECT_EQ(SendCommand(viewer, cmd::ViewerCopy), 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Café Menu\nSoup \n\nBread "));
}

// --- The clip library ------------------------------------------------------------------------------------

// The owner the clip library's dialog 100 hands the opened item to.
class ClipOwner final : public QWidget {
    Q_OBJECT
  public:
    Q_INVOKABLE void command(int id, quintptr param) {
        if (id == SCRAPBIN_CMD_OPEN_ITEM && param)
            opened = reinterpret_cast<const char*>(param);
    }
    std::string opened;
};

// Runs `step` on the modal dialog the next call shows.
void OnNextModal(std::function<void(QWidget*)> step) {
    QTimer::singleShot(0, [step]() {
        if (QWidget* dialog = QApplication::activeModalWidget())
            step(dialog);
    });
}

TEST_F(PrintTest, AddToClipLibraryPutsTheRecordInTheChosenFolder) {
    ASSERT_TRUE(zlv::WriteFileAtomic("./scrapbin.ini", "[System]\r\nMaxEntry=1\r\nFolder1=Stars\r\n"
                                                       "[Folder1]\r\nMaxEntry=0\r\n"));
    // A host record has no file yet: it is saved first, and cancelling the save adds nothing.
    routing::RouteCommand(cmd::OpenHostViewer, {});
    auto* hostRecord = qobject_cast<ViewerWindow*>(routing::Routing().windows.hwndHostViewer.data());
    ASSERT_NE(hostRecord, nullptr);
    routing::RouteCommand(cmd::ViewerRecordText, CmdArg{0, "Tonight ~~ News\r\n"});
    routing::RouteCommand(cmd::ViewerRecordComplete, {});
    m_frame->Area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(hostRecord->parentWidget()));
    std::intptr_t result = -1;
    EXPECT_TRUE(RunFrameCommand(cmd::AddRecordToClips, {}, &result));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(m_offeredName.empty());

    const std::string record = "Leo ~~ A week for bold plans. ~~ ~I  Leo this week  ~J ";
    ViewerWindow* viewer = OpenRecord(record);
    ASSERT_NE(viewer, nullptr);
    m_frame->Area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(viewer->parentWidget()));
    OnNextModal([](QWidget* dialog) { SCRAPBINDLGPROC(dialog, 1000, 0); }); // double-click "Stars"
    EXPECT_TRUE(RunFrameCommand(cmd::AddRecordToClips, {}, &result));
    EXPECT_EQ(result, 1);

    // The clip library lists it: open the folder, open the item.
    ClipOwner owner;
    OnNextModal([](QWidget* dialog) {
        HLDIALOG_DLGPROC(dialog, 101, 0);
        HLDIALOG_DLGPROC(dialog, 101, 1);
    });
    EXPECT_EQ(_SCRAPBINOPEN(&owner), 1);
    EXPECT_EQ(owner.opened, viewer->Record().szPath);
    std::string ini;
    ASSERT_TRUE(zlv::ReadWholeFile("./scrapbin.ini", ini));
    EXPECT_NE(ini.find(viewer->Record().szPath + "; Leo this week "), std::string::npos) << ini;
}

// --- Screenshots -----------------------------------------------------------------------------------------

TEST_F(PrintTest, Screenshots) {
    // The printed record (for page 1 as a picture), the printing box while it prints, and the
    // preview. ZELVO_SCREENSHOT_DIR=DIR keeps them in DIR.
    const QByteArray dirEnv = qgetenv("ZELVO_SCREENSHOT_DIR");
    const QString dir =
        dirEnv.isEmpty() ? QString::fromStdString(g_root.string()) : QString::fromLocal8Bit(dirEnv);
    QDir().mkpath(dir);
    m_pdf = dir + QStringLiteral("/record.pdf");
    routing::Routing().nPageCode = code::ListingsArea;
    routing::RouteCommand(cmd::OpenHostViewer, {});
    auto* viewer = qobject_cast<ViewerWindow*>(routing::Routing().windows.hwndHostViewer.data());
    ASSERT_NE(viewer, nullptr);
    std::string longText; // long enough for a second page
    for (int i = 0; i < 50; ++i)
        longText += "A week for bold plans: the stars favour travel, new friendships and the courage to say "
                    "what you think. Money matters settle by the weekend; a letter brings good news. ~~ ";
    const std::string chunks[] = {
        "~SCAPTION Horoscopes - Leo ~J ~SBIG ~SBOLD Leo~EBOLD ~EBIG (July 23 - August 22)\r\n",
        "~~ " + longText + "\r\n",
        "~M (153,0,0) Lucky day:~N Thursday. ~~ ~U Lucky numbers: 4, 12, 31 ~~\r\n",
        "~Z\r\nMON  8:00  News at Eight\r\nTUE  9:30  Movie of the Week\r\n~Y\r\n",
        "~~ ~K CNN ~L Cable News Network ~~ ~STIME 8:00pm ~J ~SITAL Friends~EITAL (1994) ~T (09) Comedy\r\n",
    };
    for (const std::string& chunk : chunks)
        routing::RouteCommand(cmd::ViewerRecordText, CmdArg{0, chunk.c_str()});
    routing::RouteCommand(cmd::ViewerRecordComplete, {});
    Paint(viewer);

    QImage box;
    QTimer::singleShot(0, [&box]() { // at the first abort check, after the first line
        if (QWidget* w = PrintingBox())
            box = w->grab().toImage();
    });
    EXPECT_EQ(SendCommand(viewer, cmd::ViewerPrint), 0);
    ASSERT_FALSE(box.isNull());
    EXPECT_TRUE(box.save(dir + QStringLiteral("/printing_box.png")));
    EXPECT_TRUE(QFile::exists(m_pdf));
    if (const auto pages = PdfPages(m_pdf)) {
        EXPECT_EQ(pages->size(), 2u);
    }

    int previewPages = 0;
    SetModalHook([&](QDialog* dialog) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog);
        if (!preview)
            return 0;
        preview->show();
        Pump();
        if (auto* widget = preview->findChild<QPrintPreviewWidget*>())
            previewPages = widget->pageCount();
        preview->grab().save(dir + QStringLiteral("/print_preview.png"));
        return 0;
    });
    m_frame->Area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(viewer->parentWidget()));
    RunFrameCommand(cmd::PrintPreview, {});
    EXPECT_EQ(previewPages, 2);
}

} // namespace
} // namespace zlvo::viewer

#include "print_test.moc"
#include "vidparse.h"
