// Printing the record: the print job with its printing box and abort check, the print preview and
// the record saved as a PDF file.
#include "viewer/print_record.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QWindow>

#include "ui/command_ids.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/printer.h"
#include "ui/resources.h"
#include "ui/window_util.h"
#include "viewer/paper.h"
#include "viewer/record_file.h"
#include "viewer/viewer_window.h"

namespace zlvo::viewer {

namespace {

// The printing box "PRINTDLG": "Printing..." above Cancel. Any command from it cancels the job.
class PrintBox final : public QDialog {
  public:
    // The owner only serves to keep the box in front of its window. The box has no parent widget,
    // so CloseBox has to delete it.
    explicit PrintBox(QWidget* owner);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Command();
};

// One job at a time.
struct PrintState {
    // Set from the start of RunJob to its end. Events are handled during the job, so a second
    // print command can arrive while the first is still drawing; this flag turns it away.
    bool bRunning = false;
    // Set by PrintBox::Command and cleared only when the next job starts, so RunJob can still read
    // it after the box is gone.
    bool bCancelled = false;
    QPointer<PrintBox> box;
    QPointer<QWidget> frame; // disabled while the job runs
};
PrintState g_print;
// Told the number of ended pages while a job runs; the preview does not call it.
PageEndObserver g_pageEndObserver;

void EnableFrame() {
    if (g_print.frame)
        g_print.frame->setEnabled(true);
}

// The pointer is cleared before the box is hidden, so a late event of the box no longer matches in
// Command and cannot cancel anything. Deletion is deferred because this may run inside the box's
// own button or close handler.
void CloseBox() {
    PrintBox* box = g_print.box.data();
    g_print.box = nullptr;
    if (!box)
        return;
    box->hide();
    box->deleteLater();
}

PrintBox::PrintBox(QWidget* owner) : QDialog(nullptr) {
    // Not a child of the viewer: the frame is disabled during the job and would disable the box
    // with it. It stays in front of the viewer's window all the same.
    setObjectName(QStringLiteral("PRINTDLG"));
    setWindowTitle(Shared().appName);
    setModal(false);
    setAccessibleName(QStringLiteral("Printing"));
    // 119 x 53 dialog units at the box font's base units.
    const QFontMetrics metrics(font());
    // A horizontal dialog unit is a quarter of the average character width, a vertical one an
    // eighth of the font height. With a 7 x 16 font, 119 x 53 units become 208 x 106 pixels, the
    // fraction cut off.
    const int unitX = std::max(1, metrics.averageCharWidth()), unitY = std::max(1, metrics.height());
    const auto x = [unitX](int du) { return du * unitX / 4; };
    const auto y = [unitY](int du) { return du * unitY / 8; };
    setFixedSize(x(119), y(53));
    auto* text = new QLabel(QStringLiteral("Printing..."), this);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setAccessibleName(QStringLiteral("Printing..."));
    text->setGeometry(x(4), y(8), x(111), std::max(y(10), metrics.height() + 4));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    // The dialog-unit size is a minimum; a wider caption widens the button so that its text is not
    // clipped.
    const int buttonWidth = std::max(x(40), metrics.horizontalAdvance(cancel->text()) + 24);
    cancel->setGeometry((width() - buttonWidth) / 2, y(30), buttonWidth,
                        std::max(y(14), metrics.height() + 10));
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, [this]() { Command(); });
    CentreWindow(this);
    if (owner && owner->window()->windowHandle()) {
        // Asking for the window id creates the native window; before that windowHandle() may be
        // null and there would be nothing to attach to the owner.
        winId();
        if (QWindow* handle = windowHandle())
            handle->setTransientParent(owner->window()->windowHandle());
    }
}

// The common end of the Cancel button, the close box and Escape. It does nothing unless this is
// the current job's box, so a second command has no effect. The frame is enabled before the box is
// hidden, so that an enabled window is there to take the focus.
void PrintBox::Command() {
    if (g_print.box != this)
        return;
    g_print.bCancelled = true;
    EnableFrame();
    CloseBox();
}

void PrintBox::closeEvent(QCloseEvent* event) {
    Command();
    event->accept();
}

void PrintBox::keyPressEvent(QKeyEvent* event) {
    // Escape takes the same path as Cancel instead of the dialog's own reject, which would not
    // mark the job as cancelled.
    if (event->key() == Qt::Key_Escape) {
        Command();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Between lines and pages: every waiting event is handled (the box's Cancel among them); false
// once the job was cancelled.
bool AbortCheck() {
    if (!g_print.bCancelled)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The flag is read again because the events just handled may have set it.
    return !g_print.bCancelled;
}

void Warn(QWidget* owner, const QString& text) {
    ShowMessage(owner, text, Shared().appName, MsgIcon::Warning);
}

enum class JobEnd { Completed, Cancelled, StartFailed, Failed, NoMemory };

// Runs a whole job: locks the frame, shows the box, renders a copy of the record and undoes the
// lock on every outcome. A job already running or a null viewer gives StartFailed before any state
// is touched.
JobEnd RunJob(ViewerWindow* viewer, QPrinter& printer) {
    if (g_print.bRunning || !viewer)
        return JobEnd::StartFailed;
    // Events handled during the job may destroy the viewer; the guard turns null then, and
    // EndPrintJob is skipped.
    QPointer<ViewerWindow> guard(viewer);
    const bool counting = viewer->Record().bRecount;
    g_print.bRunning = true;
    g_print.bCancelled = false;
    viewer->BeginPrintJob();
    g_print.frame = MainFrame();
    if (g_print.frame)
        g_print.frame->setEnabled(false);
    g_print.box = new PrintBox(viewer);
    g_print.box->show();

    JobEnd end = JobEnd::Failed;
    printer.setDocName(QString::fromLatin1(kPrintDocumentName));
    QPainter painter;
    std::string text;
    if (!painter.begin(&printer)) {
        end = JobEnd::StartFailed;
    } else if (!viewer->CopyText(text)) {
        Warn(viewer, QStringLiteral("Memory allocation error!"));
        // The job is aborted while the painter is still active, so that ending the painter does
        // not send out an empty document.
        printer.abort();
        painter.end();
        end = JobEnd::NoMemory;
    } else {
        painter.setBackgroundMode(Qt::TransparentMode);
        const PaperPage page =
            PaperPageFor(painter.device()->width(), painter.device()->height(), printer.resolution());
        // The callback is built before the surface it asks about exists, so it goes through this
        // pointer, which is set right after construction.
        const PaperSurface* observed = nullptr;
        int pagesSeen = 0;
        PaperSurface surface(
            painter, page.dpi, [&printer]() { return printer.newPage(); },
            [&observed, &pagesSeen]() {
                // The render asks after every line too, so the observer is called only when the
                // count of ended pages has risen. It runs before the abort check, so a cancel it
                // causes stops the job at once.
                if (observed && observed->PagesEnded() > pagesSeen && g_pageEndObserver) {
                    pagesSeen = observed->PagesEnded();
                    g_pageEndObserver(pagesSeen);
                }
                return AbortCheck();
            });
        observed = &surface;
        RenderOnPaper(surface, text, page, counting);
        // Both cases leave an incomplete document, so it is aborted rather than finished. If both
        // hold, the job counts as cancelled.
        if (g_print.bCancelled || surface.Failed()) {
            printer.abort();
            painter.end();
            end = g_print.bCancelled ? JobEnd::Cancelled : JobEnd::Failed;
        } else {
            // Ends the last page and the document.
            end = painter.end() ? JobEnd::Completed : JobEnd::Failed;
        }
    }
    // A cancelled job's box is gone and the frame enabled already.
    if (!g_print.bCancelled) {
        EnableFrame();
        CloseBox();
    } else {
        // A cancel overrides the outcome recorded above, for example when it came while the memory
        // message was open.
        end = JobEnd::Cancelled;
    }
    g_print.frame = nullptr;
    g_print.bRunning = false;
    if (guard)
        guard->EndPrintJob();
    return end;
}

// The callers' codes: 0 for a finished job, -1 for missing memory, 1 for everything else, a
// cancelled job included.
int ResultOf(JobEnd end) {
    switch (end) {
    case JobEnd::Completed:
        return 0;
    case JobEnd::NoMemory:
        return -1;
    default:
        return 1;
    }
}

// The record's pages on `printer` without a job around them (the preview).
void RenderPages(QPrinter& printer, const std::string& text) {
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    painter.setBackgroundMode(Qt::TransparentMode);
    const PaperPage page =
        PaperPageFor(painter.device()->width(), painter.device()->height(), printer.resolution());
    // Without a keep-going callback the render handles no events and runs until the engine is done
    // or a page fails.
    PaperSurface surface(
        painter, page.dpi, [&printer]() { return printer.newPage(); }, nullptr);
    RenderOnPaper(surface, text, page, false);
    painter.end();
}

QString PdfDirectory() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home directory stands in when there is no documents folder or it does not exist on disk.
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

} // namespace

bool PrintJobRunning() {
    return g_print.bRunning;
}
QWidget* PrintingBox() {
    return g_print.box.data();
}
void SetPageEndObserver(PageEndObserver observer) {
    g_pageEndObserver = std::move(observer);
}

int PrintRecordOn(ViewerWindow* viewer, QPrinter& printer) {
    return ResultOf(RunJob(viewer, printer));
}

int PrintRecord(ViewerWindow* viewer) {
    if (!viewer || g_print.bRunning)
        return 1;
    std::unique_ptr<QPrinter> printer = OpenDefaultPrinter(true);
    if (!printer) {
        const int answer =
            ShowMessage(viewer,
                        QStringLiteral("No printer is set up on this computer, so the record cannot be "
                                       "printed.\nDo you want to save it as a PDF file instead?"),
                        Shared().appName, MsgIcon::Question, MsgButtons::YesNo);
        // Declining the PDF gives 1, the same result as a cancelled job.
        return answer == kIdYes ? SaveRecordAsPdf(viewer) : 1;
    }
    return PrintRecordOn(viewer, *printer);
}

int SaveRecordAsPdf(ViewerWindow* viewer) {
    if (!viewer || g_print.bRunning)
        return 1;
    // The record file's default name, from the title without the blanks a caption keeps around it.
    QString name =
        QString::fromStdString(DefaultRecordName(viewer->windowTitle().trimmed().toLatin1().toStdString()));
    // Exactly four characters are replaced, so the default name has to end in a dot and a
    // three-letter extension.
    name.replace(name.size() - 4, 4, QStringLiteral(".pdf"));
    const QString startDir = QDir::currentPath();
    QFileDialog dialog(viewer, QStringLiteral("Save as PDF"), PdfDirectory(),
                       QStringLiteral("PDF Files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.selectFile(name);
    const int answer = RunModal(&dialog);
    // The working directory is put back whatever the answer, so that browsing in the dialog cannot
    // move it for the rest of the program.
    QDir::setCurrent(startDir);
    if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return 1;
    const QString chosen = dialog.selectedFiles().first();
    // Written beside the chosen name first: a cancelled or failed job leaves an existing file as
    // it was and no half-written one.
    const QString partial = chosen + QStringLiteral(".part");
    std::unique_ptr<QPrinter> printer = MakePdfPrinter(partial, kPdfDpi);
    const JobEnd end = RunJob(viewer, *printer);
    if (end == JobEnd::StartFailed) {
        Warn(viewer, QStringLiteral(
                         "The PDF file could not be written:\n%1\nChoose a folder where you may save files.")
                         .arg(QDir::toNativeSeparators(chosen)));
        return 1;
    }
    // Cancelled, failed or out of memory: the partial file goes and the chosen name has not been
    // touched yet.
    if (end != JobEnd::Completed) {
        QFile::remove(partial);
        return ResultOf(end);
    }
    // QFile::rename does not overwrite, so an existing file has to make way first.
    if (QFile::exists(chosen))
        QFile::remove(chosen);
    if (!QFile::rename(partial, chosen)) {
        QFile::remove(partial);
        Warn(viewer, QStringLiteral(
                         "The PDF file could not be written:\n%1\nChoose a folder where you may save files.")
                         .arg(QDir::toNativeSeparators(chosen)));
        return 1;
    }
    return 0;
}

void PreviewRecord(ViewerWindow* viewer) {
    if (!viewer || g_print.bRunning)
        return;
    // The paint handler below holds this text by reference. That works because RunModal returns
    // only after the dialog is closed, and one copy serves every repaint.
    std::string text;
    if (!viewer->CopyText(text)) {
        Warn(viewer, QStringLiteral("Memory allocation error!"));
        return;
    }
    std::unique_ptr<QPrinter> printer = OpenDefaultPrinter(true);
    if (!printer)
        printer = MakePdfPrinter(QString(), kPdfDpi);
    printer->setDocName(QString::fromLatin1(kPrintDocumentName));
    QPrintPreviewDialog dialog(printer.get(), viewer);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    dialog.setWindowTitle(QStringLiteral("Print Preview - ") + viewer->windowTitle().trimmed());
    // The dialog asks again whenever its page settings change, and each request lays out the whole
    // record anew for the target's current size and resolution.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&text](QPrinter* target) { RenderPages(*target, text); });
    dialog.resize(820, 900);
    RunModal(&dialog);
}

void RegisterViewerFrameCommands() {
    RegisterFrameCommand(cmd::AddRecordToClips, [](const CmdArg&) { return AddActiveRecordToClipLibrary(); });
    // Makes a handler for one command number. The active document is looked up when the command
    // arrives, not at registration; with no document area, no active window or one that is not a
    // viewer, the handler returns 0.
    const auto toActiveViewer = [](int command) {
        return [command](const CmdArg&) -> std::intptr_t {
            QMdiArea* area = DocumentArea();
            QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr;
            auto* viewer = active ? qobject_cast<ViewerWindow*>(active->widget()) : nullptr;
            return viewer ? SendCommand(viewer, command) : 0;
        };
    };
    RegisterFrameCommand(cmd::PrintPreview, toActiveViewer(1114));
    RegisterFrameCommand(cmd::SaveAsPdf, toActiveViewer(1115));
}

} // namespace zlvo::viewer
