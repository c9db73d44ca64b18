// zlvcp: the TV crossword game, started by the client as "zlvcp /magic ID [FILE]".
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "game_window.h"
#include "ui/bitmaps.h"
#include "ui/resources.h"
#include "zlv/dirs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zlvcp"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zelvo Online TV Crossword"));

    // "/magic ID" names the client's frame, which takes commands back; FILE is a puzzle to open.
    unsigned long frameId = 0;
    QString file;
    QStringList args = QApplication::arguments();
    args.removeFirst();
    if (args.size() >= 2 && args.at(0).compare(QStringLiteral("/magic"), Qt::CaseInsensitive) == 0) {
        frameId = args.at(1).toULong();
        args.remove(0, 2);
    }
    if (!args.isEmpty()) file = args.at(0);
    // Started on its own (from the desktop), the game plays in the client's data folder, with the
    // shipped puzzles the folder lacks (an install's share/zelvo/data, or the source tree's data).
    if (frameId == 0 && !QFileInfo(QStringLiteral("clips")).isDir()) {
        if (!file.isEmpty()) file = QFileInfo(file).absoluteFilePath();
        const QString home = QString::fromStdString(zlv::DataDir());
        const QDir exe(QCoreApplication::applicationDirPath());
        for (const QString& shipped : {exe.absoluteFilePath(QStringLiteral("../share/zelvo/data/clips")),
                                       exe.absoluteFilePath(QStringLiteral("../../data/clips"))}) {
            if (QFileInfo(shipped).isDir()) {
                zlv::SeedDirectory(QDir(shipped).canonicalPath().toStdString(), home.toStdString() + "/clips");
                break;
            }
        }
        if (QFileInfo(home).isDir()) QDir::setCurrent(home);
    }

    zlvo::LoadBitmapLibrary();
    zlvo::CreateSharedResources(zlvo::PaletteFromBitmap(zlvo::kBmpLogo, nullptr));
    const QImage icon = zlvo::ProgramImage(zlvo::kBmpIcon);
    if (!icon.isNull()) QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));

    zlvcp::GameWindow window{zlvcp::FrameLink(frameId)};
    window.show();
    if (file.isEmpty() || !window.OpenPuzzle(file)) {
        if (file.isEmpty()) window.OpenLastPuzzle();
    }
    // ZELVO_COMPANION_SNAPSHOT=FILE.png: save a picture of the window (with the texts "Title" and
    // "Frame", the identifier received) and end; used by the tests that start the game as the client does.
    const QString snapshot = qEnvironmentVariable("ZELVO_COMPANION_SNAPSHOT");
    if (!snapshot.isEmpty())
        QTimer::singleShot(0, &window, [&window, snapshot, frameId]() {
            QImage picture = window.grab().toImage();
            picture.setText(QStringLiteral("Title"), window.windowTitle());
            picture.setText(QStringLiteral("Frame"), QString::number(frameId));
            const QString part = snapshot + QStringLiteral(".part");
            if (picture.save(part, "PNG")) QFile::rename(part, snapshot);
            QApplication::quit();
        });
    return QApplication::exec();
}
