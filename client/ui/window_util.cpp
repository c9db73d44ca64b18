// Window helpers: centring, the clip directory's open-file dialog, page documents that keep their page whole, closing slots.
#include "ui/window_util.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QPalette>
#include <QPixmap>
#include <QScreen>

#include "ui/bitmaps.h"
#include "ui/command.h"
#include "ui/command_ids.h"

namespace zlvo {

namespace {
// Helpers for placing, closing and dressing windows, plus the file dialog. The clip directory is
// the one piece of state: it is empty until SetClipDirectory stores a path, and ChooseFile opens
// its dialog there.
QString& ClipDir() {
    static QString dir;
    return dir;
}
} // namespace

void CentreWindow(QWidget* window) {
    if (!window) return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    // move() places the frame's corner, hence the frame size above. An 800 pixel wide frame on a
    // 1920 pixel screen starts 560 from the screen's left edge; adding area.x() keeps it on its
    // own screen when there are several.
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void SetClipDirectory(const QString& path) { ClipDir() = path; }
QString ClipDirectory() { return ClipDir(); }

QString ChooseFile(QWidget* owner, int kind) {
    QString filter;
    switch (kind) {
    case cmd::OpenRecord: filter = QStringLiteral("Viewer Files (*.VUR *.vur)"); break;
    case cmd::OpenSoundBite: filter = QStringLiteral("Soundbite Files (*.WAV *.wav)"); break;
    case cmd::OpenPhoto: filter = QStringLiteral("Picture Files (*.BMP *.bmp)"); break;
    // Any other command returns an empty name without showing a dialog.
    default: return {};
    }
    const QString startDir = QDir::currentPath();
    QFileDialog dialog(owner, QString(), ClipDirectory(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    QString chosen;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) chosen = dialog.selectedFiles().first();
    // Restored on cancel too, so relative paths elsewhere keep their meaning whatever the dialog
    // did to the current directory.
    QDir::setCurrent(startDir);
    return chosen;
}

// CloseSlot empties its slot before calling this, so code run by the command already finds the
// slot null. An empty slot arrives here as null and sends nothing.
void CloseSlotWindow(QWidget* window) {
    if (window) SendCommand(window, cmd::PaneClose);
}

void KeepPageWhole(QWidget* document, QWidget* page) {
    if (!document || !page) return;
    QLayout* layout = document->layout();
    // Pending layout work must finish first, since the page is then frozen at whatever size it
    // has.
    if (layout) layout->activate();
    // A fixed size: the document's layout neither stretches the page nor asks its size hint.
    page->setFixedSize(page->size());
    QPalette palette = document->palette();
    palette.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(LibraryImage(kBmpTile))));
    document->setPalette(palette);
    document->setAutoFillBackground(true);
}

} // namespace zlvo
