// The download page, the receive dialog and the download area's hooks into the shell.
#include "listings/download_window.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPushButton>

#include <cerrno>
#include <cstring>
#include <optional>

#include "link.h"
#include "listings/download_names.h"
#include "listings/download_unzip.h"
#include "listings/search_forms.h"
#include "routing/window_routing.h"
#include "ui/bitmaps.h"
#include "ui/colours.h"
#include "ui/dib_util.h"
#include "ui/focus_ring.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/pane_placement.h"
#include "ui/requests.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "ui/window_util.h"
#include "vidparse.h"

namespace zlvo::download {

namespace {

// The transfer the user has asked for but the host has not begun. It holds an open descriptor:
// ForgetPending closes it while the job waits here, and the receive dialog does so once the job
// has been handed over.
std::optional<PendingDownload> g_pending;
// Becomes null by itself when the dialog is deleted, which WA_DeleteOnClose brings about after a
// close.
QPointer<ReceiveDialog> g_dialog;
int g_idleTimeout_ms = kIdleTimeout_ms;
std::function<bool(const void*, std::size_t)> g_lineWriter;

bool WriteLine(const std::string& bytes) {
    if (g_lineWriter) return g_lineWriter(bytes.data(), bytes.size());
    return zlvo::WriteLink(bytes.data(), bytes.size());
}

void Tell(const QString& text, MsgIcon icon = MsgIcon::Warning) {
    ShowMessage(MainFrame(), text, Shared().appName, icon);
}

// Shown once the current commands are done, so that no message box runs inside the link's pump.
void TellLater(const QString& text, MsgIcon icon = MsgIcon::Warning) {
    // The queued call is dropped if its context object is destroyed first. The application object
    // stands in when there is no main frame.
    QObject* context = MainFrame() ? static_cast<QObject*>(MainFrame()) : static_cast<QObject*>(QCoreApplication::instance());
    QMetaObject::invokeMethod(context, [text, icon] { Tell(text, icon); }, Qt::QueuedConnection);
}

// Closes the descriptor but leaves the ".part" file on disk. After a hand-over to the dialog there
// is no job here, so the dialog's descriptor is not touched.
void ForgetPending() {
    if (g_pending && g_pending->fd >= 0) ::close(g_pending->fd);
    g_pending.reset();
}

QLabel* MakeLabel(QWidget* parent, int id, const QRect& geometry, const QString& text, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    // Must be plain text, because file names are shown in these labels and could otherwise be read
    // as markup. An id of 0 leaves the label without a control id.
    label->setTextFormat(Qt::PlainText);
    if (id) SetControlId(label, id);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    label->setText(text);
    return label;
}

QPushButton* MakeButton(QWidget* parent, int id, const QRect& geometry, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    SetControlId(button, id);
    button->setGeometry(geometry);
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return button;
}

} // namespace

// --- The download page ---------------------------------------------------------------------------

DownloadPage::DownloadPage(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("vexaDownload"));
    setAccessibleName(QStringLiteral("File download"));
    setGeometry(PanePlacementOf(parent).sidePanelWidth + 54, 8, 270, listings::PaneHeight(parent));
    const int w = width(), h = height();
    QLabel* title = MakeLabel(this, kIdTitle, QRect(0, 0, w, 40), QString(), Qt::AlignCenter);
    title->setWordWrap(true);
    title->setFont(Shared().hfSans14);
    title->setAccessibleName(QStringLiteral("Title"));
    auto* description = new QPlainTextEdit(this);
    SetControlId(description, kIdDescription);
    description->setReadOnly(true);
    // Leaves room for the title above and the buttons below. With h = 400 the text covers 80 to
    // 330 and the buttons start at 360.
    description->setGeometry(0, 80, w, h - 150);
    description->setAccessibleName(QStringLiteral("Description"));
    QPushButton* cancel = MakeButton(this, kIdPageCancel, QRect(6, h - 40, 73, 30), QStringLiteral("Cancel"));
    QPushButton* receive = MakeButton(this, kIdReceive, QRect(86, h - 40, 73, 30), QStringLiteral("Receive"));
    connect(cancel, &QPushButton::clicked, this, [this] { SendCommand(this, kIdPageCancel); });
    connect(receive, &QPushButton::clicked, this, [this] { SendCommand(this, kIdReceive); });
    receive->setDefault(true);
    LightColours(this);
    MakeFocusRing(this, {kIdDescription, kIdPageCancel, kIdReceive});
}

std::intptr_t DownloadPage::OnCommand(int id, const CmdArg&) {
    switch (id) {
    case kIdPageCancel:
        SendRequest(1065, 0, nullptr);
        PostCommand(MainFrame(), cmd::CloseDownload);
        break;
    case kIdReceive: Receive(); break;
    default: break;
    }
    return 0;
}

// Asks for a name, checks it, opens the ".part" file, stores the job and then sends request 1066.
// The early returns before ForgetPending leave a job that is already waiting as it was.
void DownloadPage::Receive() {
    auto* description = FindControlAs<QPlainTextEdit>(this, kIdDescription);
    const std::string offered = OfferedFileName(description ? description->toPlainText().toLatin1().toStdString() : "");
    const QString startDir = QDir::currentPath();
    // Makes the folder first so that the dialog can open in it.
    QDir().mkpath(ClipDirectory());
    QFileDialog dialog(this, QStringLiteral("Save Download As"), ClipDirectory(), QStringLiteral("Download Files (*.*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true); // asked below, also for typed names
    dialog.selectFile(QString::fromLatin1(offered.c_str()));
    QString chosen;
    if (RunModal(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) chosen = dialog.selectedFiles().first();
    // Puts the working directory back whatever happened while the dialog was open, so relative
    // paths used elsewhere keep their meaning.
    QDir::setCurrent(startDir);
    if (chosen.isEmpty()) return;
    // The absolute form is needed further down: it guarantees a '/' in the path, from which the
    // job's directory is cut.
    chosen = QFileInfo(chosen).absoluteFilePath();
    if (chosen.size() > 260) {
        Tell(QStringLiteral("The file name is too long. Please choose a shorter name or folder."));
        return;
    }
    if (QFileInfo(chosen).isDir()) {
        Tell(QStringLiteral("%1 is a folder. Please choose a file name.").arg(chosen));
        return;
    }
    if (QFileInfo::exists(chosen) &&
        ShowMessage(this, QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(chosen), Shared().appName,
                    MsgIcon::Question, MsgButtons::YesNo) != kIdYes)
        return;

    // The file arrives under its ".part" name and takes the chosen name only when it is whole.
    ForgetPending();
    PendingDownload job;
    job.path = QFile::encodeName(chosen).toStdString();
    job.shownName = QFileInfo(chosen).fileName().toStdString();
    // Keeps the closing '/', since item names are appended to it directly after unpacking.
    // "/home/u/a.zip" gives "/home/u/".
    job.directory = job.path.substr(0, job.path.rfind('/') + 1);
    const std::string part = PartName(job.path);
    // O_TRUNC empties what an earlier attempt left under this name, and O_NOFOLLOW refuses a link
    // there. A file under the chosen name itself is not touched yet.
    job.fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (job.fd < 0) {
        Tell(QStringLiteral("The file %1 cannot be created: %2.\nPlease choose another folder.")
                 .arg(QString::fromLocal8Bit(part.c_str()), QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    // The default "1" is neither "0" nor "2", so an unset profile gives 9600.
    job.speed = SpeedValue(settings::Get("BaudRate", "1"));
    // Must be stored before the request goes out: a StartDownload command that finds no job
    // cancels the transfer.
    g_pending = std::move(job);
    SendRequest(1066, 0, nullptr);
}

// --- The receive dialog --------------------------------------------------------------------------

ReceiveDialog::ReceiveDialog(QWidget* frame, PendingDownload job) : QDialog(frame), m_job(std::move(job)) {
    setObjectName(QStringLiteral("DOWNLOADDLG"));
    setWindowTitle(QStringLiteral("File Download In Progress"));
    // Not modal, because the bytes come in through Feed while the dialog is on screen.
    setModal(false);
    // Qt defers this deletion to the event loop, so a method that calls close() may still use its
    // members until it returns.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(340, 230);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    const QColor blue(0, 0, 255);
    auto blueText = [&blue](QLabel* label) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, blue);
        label->setPalette(p);
        return label;
    };
    MakeLabel(this, 0, QRect(10, 48, 110, 20), QStringLiteral("File Name:"), Qt::AlignLeft | Qt::AlignVCenter);
    m_name = blueText(MakeLabel(this, kIdFileName, QRect(120, 48, 210, 20), QString::fromLocal8Bit(m_job.shownName.c_str()),
                                Qt::AlignLeft | Qt::AlignVCenter));
    m_name->setAccessibleName(QStringLiteral("File name"));
    // A long chosen name is cut with an ellipsis; the whole name is its tool tip.
    const QString shown = QString::fromLocal8Bit(m_job.shownName.c_str());
    m_name->setText(m_name->fontMetrics().elidedText(shown, Qt::ElideMiddle, m_name->width()));
    m_name->setToolTip(shown);
    MakeLabel(this, 0, QRect(10, 72, 110, 20), QStringLiteral("Time Remaining:"), Qt::AlignLeft | Qt::AlignVCenter);
    m_estimate = blueText(MakeLabel(this, kIdEstimate, QRect(120, 72, 130, 20), QString(), Qt::AlignLeft | Qt::AlignVCenter));
    m_estimate->setAccessibleName(QStringLiteral("Time remaining"));
    m_percent = blueText(MakeLabel(this, kIdPercent, QRect(260, 72, 70, 20), QStringLiteral("0%"), Qt::AlignRight | Qt::AlignVCenter));
    m_percent->setAccessibleName(QStringLiteral("Percent received"));
    m_status = MakeLabel(this, kIdStatus, QRect(10, 128, 320, 20), QStringLiteral("Waiting for the service..."),
                         Qt::AlignLeft | Qt::AlignVCenter);
    m_status->setAccessibleName(QStringLiteral("Status"));
    m_openAfter = new QCheckBox(QStringLiteral("Open after download"), this);
    SetControlId(m_openAfter, kIdOpenAfter);
    m_openAfter->setGeometry(10, 154, 320, 22);
    // The user's last choice is kept (checked the first time).
    m_openAfter->setChecked(settings::Get("OpenAfterDownload", "1") != "0");
    connect(m_openAfter, &QCheckBox::toggled, this, [](bool on) { settings::Set("OpenAfterDownload", on ? "1" : "0"); });
    QPushButton* cancel = MakeButton(this, kIdDialogCancel, QRect(130, 188, 80, 28), QStringLiteral("Cancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { SendCommand(this, kIdDialogCancel); });
    setAccessibleName(windowTitle());

    // The interval is taken once, here. The timer first runs when Apply carries out the
    // RestartTimer action that Start yields below.
    m_timer.setInterval(g_idleTimeout_ms);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        Actions out;
        OnTimeout(m_state, out);
        Apply(out);
    });
    Actions out;
    m_state = Start(m_job.totalBlocks, m_job.speed, out);
    // Uses the state's total, not the job's, because Start turns 0 into 1. Example: 960 blocks at
    // 9600 give 170 * 960 / 9600 = 17, shown as "17 mins"; 20 blocks give 0, shown as "< 1 min".
    m_estimate->setText(QString::fromStdString(EstimateText(EstimateMinutes(m_state.nTotal, 0, m_job.speed))));
    Apply(out);
}

// Covers the ways out that have not closed the file already. CloseFile does nothing the second
// time.
ReceiveDialog::~ReceiveDialog() { CloseFile(); }

std::intptr_t ReceiveDialog::OnCommand(int id, const CmdArg&) {
    // Once the transfer is over the Cancel button has no effect, so a late click sends no further
    // CAN bytes.
    if (id == kIdDialogCancel && !m_bOver) {
        Actions out;
        OnUserCancel(m_state, out);
        Apply(out);
    } else if (id == 2125) {
        // Ends without a word to the host: Dismiss sends neither CAN bytes nor a request.
        Dismiss();
    }
    return 0;
}

// Runs the bytes through the state machine one at a time. If the transfer ends on a byte, the
// result is the number of bytes used: an end at index 4 of 12 returns 5, leaving 7 for someone
// else. Otherwise it is 0, also when DiscardRest drops the remainder or the transfer was over
// before the call.
int ReceiveDialog::Feed(const std::uint8_t* data, int length) {
    if (m_bOver) return 0;
    Actions out;
    out.reserve(8);
    for (int i = 0; i < length && !m_bOver; ++i) {
        out.clear();
        OnByte(m_state, data[i], out);
        if (out.empty()) continue;
        if (!Apply(out)) break;
        // Apply may have closed the dialog by now. Reading the member still works because the
        // deletion is deferred.
        if (m_bOver) return i + 1;
    }
    return 0;
}

// Carries out the actions in order until the list ends or the transfer is over. The list can grow
// on the way, so it is walked by index and its size is read anew each round; an iterator would not
// survive the insert. The result is false after DiscardRest, though the actions behind it are
// still carried out.
bool ReceiveDialog::Apply(Actions& actions) {
    bool keepGoing = true;
    for (std::size_t i = 0; i < actions.size() && !m_bOver; ++i) {
        switch (actions[i].kind) {
        case Action::Kind::Send: WriteLine(actions[i].bytes); break;
        case Action::Kind::WriteBlock: {
            // A missing descriptor counts as a failed write, so the state machine hears of it in
            // the same way as of a full disk.
            bool ok = m_job.fd >= 0;
            std::size_t done = 0;
            // One write may take less than the block: after 600 of 1018 bytes the next round asks
            // for 418. An interrupted call is repeated, and a result of 0 counts as failure so
            // that the loop cannot spin.
            while (ok && done < m_state.block.size()) {
                const ssize_t n = ::write(m_job.fd, m_state.block.data() + done, m_state.block.size() - done);
                if (n < 0 && errno == EINTR) continue;
                ok = n > 0;
                if (ok) done += static_cast<std::size_t>(n);
            }
            Actions more;
            OnBlockWritten(m_state, ok, more);
            // The answer to the block joins the end of the same list, and this loop goes on to
            // send the ACK or end the transfer.
            actions.insert(actions.end(), more.begin(), more.end());
            break;
        }
        case Action::Kind::Progress:
            SetPercent(actions[i].percent);
            m_estimate->setText(QString::fromStdString(EstimateText(actions[i].minutes)));
            m_status->setText(QStringLiteral("Receiving block %1 of %2").arg(actions[i].received).arg(actions[i].total));
            break;
        // Starting a running QTimer begins its interval again, so each such action grants the host
        // a full period.
        case Action::Kind::RestartTimer: m_timer.start(); break;
        case Action::Kind::DiscardRest: keepGoing = false; break;
        case Action::Kind::End: Finish(actions[i].reason); break;
        }
    }
    return keepGoing;
}

void ReceiveDialog::SetPercent(int percent) {
    // paintEvent scales the bar by this value, so it must stay within 0 to 100. The update covers
    // just the strip from y = 96 to 128 that holds the bar.
    m_nPercent = std::clamp(percent, 0, 100);
    m_percent->setText(QStringLiteral("%1%").arg(m_nPercent));
    update(QRect(0, 96, width(), 32));
}

void ReceiveDialog::CloseFile() {
    if (m_job.fd >= 0) ::close(m_job.fd);
    // Marks the file as closed. Without this a second call could close a descriptor that has since
    // been given to something else.
    m_job.fd = -1;
}

void ReceiveDialog::Finish(EndReason reason) {
    // Set before anything else: closeEvent and reject refuse to close while this is false, and the
    // loops in Feed and Apply stop on it.
    m_bOver = true;
    m_timer.stop();
    const QString part = QString::fromLocal8Bit(PartName(m_job.path).c_str());
    switch (reason) {
    case EndReason::Finished: FinishReceived(); return;
    case EndReason::UserCancelled:
        Close();
        SendRequest(ReqBusy, 0, nullptr);
        Beep();
        return;
    // Host cancel, sequence error, failed write and timeout end here. The message is queued, not
    // shown at once, because this can run inside Feed while the link is still delivering bytes.
    default:
        SendRequest(ReqBusy, 0, nullptr);
        Close();
        TellLater(QStringLiteral("The file was not received: %1.\nWhat arrived is kept as %2. Please try the download again.")
                      .arg(QString::fromLatin1(EndReasonText(reason)), part));
        return;
    }
}

// Saves the file under its chosen name, unpacks it if it is a zip, hands the result to the frame,
// and then ends the download. Any failure is gathered in `problem`, so the closing steps at the
// end run in every case.
void ReceiveDialog::FinishReceived() {
    const std::string part = PartName(m_job.path);
    // The data is forced to disk before the rename, so the chosen name does not appear for a file
    // that is not yet stored.
    bool ok = m_job.fd >= 0 && ::fsync(m_job.fd) == 0;
    // close stands on the left of && so that it runs even when fsync has failed.
    ok = ::close(m_job.fd) == 0 && ok;
    m_job.fd = -1;
    QString problem;
    if (!ok || ::rename(part.c_str(), m_job.path.c_str()) != 0) {
        problem = QStringLiteral("The file %1 could not be saved: %2.\nPlease check the disk and try the download again.")
                      .arg(QString::fromLocal8Bit(m_job.path.c_str()), QString::fromLocal8Bit(std::strerror(errno)));
    }
    // What to open afterwards: the file itself, or the first item once a zip is unpacked. It is
    // cleared when unpacking fails or is declined.
    std::string open = m_job.path;
    if (problem.isEmpty() && IsZipName(m_job.shownName)) {
        m_status->setText(QStringLiteral("Unpacking..."));
        const auto progress = [this](const std::string& item, int percent) {
            // Unzip reports 0 once as an item starts, which is the moment to show its name.
            if (percent == 0) m_status->setText(QString::fromLocal8Bit(item.c_str()));
            SetPercent(percent);
            // Unzip runs inside this call without returning to the event loop, so a mere update()
            // would not show until the end. repaint() draws at once.
            repaint();
        };
        const auto replace = [this](const std::vector<std::string>& existing) {
            QString names;
            for (std::size_t i = 0; i < existing.size() && i < 5; ++i)
                names += QStringLiteral("\n    ") + QString::fromLocal8Bit(existing[i].c_str());
            // At most five names are listed: seven existing files give five lines and then "...".
            if (existing.size() > 5) names += QStringLiteral("\n    ...");
            // The host's next page stays queued in the port while the question is open (the link is
            // still in the download phase and would hand it to this finished dialog).
            SetReceiveWatch(false);
            const bool yes = ShowMessage(this,
                               QStringLiteral("The archive holds files that are already in %1:%2\nDo you want to replace them?")
                                   .arg(QString::fromLocal8Bit(m_job.directory.c_str()), names),
                               Shared().appName, MsgIcon::Question, MsgButtons::YesNo) == kIdYes;
            // Reached for both answers. Leaving the watch off would keep later bytes from being
            // taken from the port.
            SetReceiveWatch(true);
            return yes;
        };
        // The empty limits mean the defaults, 1000 items and 256 MB. The archive stays on disk
        // whatever the outcome.
        const UnzipResult r = Unzip(m_job.path, m_job.directory, progress, {}, replace);
        if (r.ok) {
            open = m_job.directory + r.firstItem;
        } else if (r.declined) {
            open.clear();
            problem = QStringLiteral("The archive %1 was received; its files were not unpacked, so the older ones stay as "
                                     "they were.")
                          .arg(QString::fromLocal8Bit(m_job.path.c_str()));
        } else {
            open.clear();
            problem = QStringLiteral("The file %1 was received but could not be unpacked: %2.")
                          .arg(QString::fromLocal8Bit(m_job.path.c_str()), QString::fromLocal8Bit(r.error.c_str()));
        }
    }
    if (problem.isEmpty() && m_openAfter->isChecked() && OpensAfterDownload(open))
        SendCommandText(MainFrame(), cmd::PendingClip, open.c_str());
    SendCommand(MainFrame(), cmd::EndDownload);
    SendRequest(ReqBusy1068, 0, nullptr);
    // Queued before the close, with its own copy of the text, so the message outlives the dialog.
    if (!problem.isEmpty()) TellLater(problem);
    close();
}

// Gives up the transfer: closes the file, tells the frame and then calls Qt's close(). m_bOver has
// to be true by then, or closeEvent would refuse and send the cancel command again.
void ReceiveDialog::Close() {
    CloseFile();
    m_timer.stop();
    m_bOver = true;
    SendCommand(MainFrame(), cmd::EndDownload);
    close();
}

// Used when the call ends. Unlike Close it does not send EndDownload to the frame, and it may be
// called on a transfer that is already over.
void ReceiveDialog::Dismiss() {
    if (!m_bOver) {
        m_bOver = true;
        m_timer.stop();
        CloseFile();
    }
    close();
}

// Escape arrives here. During a transfer it becomes the same command as the Cancel button, so the
// host is told.
void ReceiveDialog::reject() {
    if (!m_bOver) {
        SendCommand(this, kIdDialogCancel);
        return;
    }
    QDialog::reject();
}

void ReceiveDialog::closeEvent(QCloseEvent* event) {
    if (!m_bOver) {
        event->ignore();
        SendCommand(this, kIdDialogCancel);
        return;
    }
    // For a visible dialog the base class calls reject() in turn, so both methods have to test the
    // same flag.
    QDialog::closeEvent(event);
}

void ReceiveDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The header of the department the user came from; the downloads picture when none is known.
    constexpr int kBmpDownloadsPressed = 1479;
    // A selection code above 0 picks the department's picture. The result is checked again before
    // drawing, as that bitmap may be missing; then there is no header.
    const int header = routing::SelectionCode() > 0 ? PressedBitmap(routing::SelectionCode()) : kBmpDownloadsPressed;
    if (header > 0 && HasLibraryBitmap(header))
        DrawLibraryBitmap(painter, header, (width() - LibraryBitmapWidth(header)) / 2, 0);
    const QRect bar(10, 100, width() - 20, 22);
    painter.fillRect(bar, Qt::white);
    // The dialog is 340 wide, so the bar has 320 pixels and 50 percent fills 160 of them.
    painter.fillRect(QRect(bar.left(), bar.top(), bar.width() * m_nPercent / 100, bar.height()), Qt::black);
    painter.setPen(Qt::black);
    // drawRect with a one-pixel pen reaches one pixel further than the rectangle's size, hence the
    // -1. It comes last so that the frame lies over the filling.
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
}

// --- The area's hooks ----------------------------------------------------------------------------

ReceiveDialog* CurrentReceiveDialog() { return g_dialog.data(); }
// Zero or less restores the default. A dialog already open keeps the interval it was built with.
void SetIdleTimeoutForTesting(int timeout_ms) { g_idleTimeout_ms = timeout_ms > 0 ? timeout_ms : kIdleTimeout_ms; }
void SetLineWriterForTesting(std::function<bool(const void*, std::size_t)> writer) { g_lineWriter = std::move(writer); }

// Connects the area to the shell. DownloadPage::Receive leaves a job in g_pending, downloadBlocks
// adds its length, StartDownload turns it into a dialog, downloadBytes feeds that dialog, and
// closeDownload clears up whichever of the two is there.
void RegisterDownloadArea() {
    RegisterWindowClass({QStringLiteral("vexaDownload"), ClassBackground::White,
                         [](QWidget* parent, const CmdArg&) -> QWidget* { return new DownloadPage(parent); }});
    // The host starts the transfer (status 1019): the frame has flushed the port and set the
    // download phase. Without a transfer the user asked for, the host is told to stop.
    RegisterFrameCommand(cmd::StartDownload, [](const CmdArg&) -> std::intptr_t {
        // A second start while a dialog exists is ignored, so a running transfer keeps its file
        // and state.
        if (g_dialog) return 0;
        if (!g_pending) {
            WriteLine(std::string(2, static_cast<char>(kCAN)));
            SendRequest(ReqBusy, 0, nullptr);
            SendCommand(MainFrame(), cmd::EndDownload);
            return 0;
        }
        PendingDownload job = *g_pending;
        // Reset directly, not through ForgetPending, which would close the descriptor the copied
        // job now carries.
        g_pending.reset();
        g_dialog = new ReceiveDialog(MainFrame(), std::move(job));
        g_dialog->show();
        return 0;
    });
    Shell().downloadBlocks = [](int blocks) {
        // Has to come before StartDownload, because the dialog reads the total once, as it is
        // built. Without a waiting job the number is dropped.
        if (g_pending) g_pending->totalBlocks = blocks;
    };
    Shell().downloadBytes = [](const std::uint8_t* data, int length) {
        // Without a dialog nothing is used up, and the result is 0 as for a transfer still
        // running.
        return g_dialog ? g_dialog->Feed(data, length) : 0;
    };
    // Every end of call closes the receive dialog and forgets a transfer not yet begun.
    Shell().closeDownload = [] {
        if (g_dialog) g_dialog->Dismiss();
        // The dialog is deleted later, from the event loop. Clearing the pointer now lets a new
        // transfer start before that happens.
        g_dialog = nullptr;
        ForgetPending();
    };
}

} // namespace zlvo::download
