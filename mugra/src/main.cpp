// mugra: the face composer, started by the client as "mugra FILE" with the user's face file.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>

#include "composer_window.h"
#include "ui/bitmaps.h"
#include "ui/message_box.h"
#include "ui/resources.h"
#include "zlv/dirs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mugra"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zelvo Online Face Composer"));
    // The client's look: its bitmaps, palette, fonts and brushes.
    zlvo::LoadBitmapLibrary();
    zlvo::CreateSharedResources(zlvo::PaletteFromBitmap(zlvo::kBmpLogo, nullptr));
    const QImage icon = zlvo::ProgramImage(zlvo::kBmpIcon);
    if (!icon.isNull()) QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));

    QString path;
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) {
        path = args.at(1);
    } else {
        // Started on its own: the user picks a face file in the client's data folder.
        path = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Open a face file"),
                                            QString::fromStdString(zlv::DataDir()),
                                            QStringLiteral("Face Files (*.fce)"));
        if (path.isEmpty()) return 0;
    }
    mugra::ComposerWindow window(path);
    window.show();
    if (!window.LoadError().isEmpty())
        zlvo::ShowMessage(&window, window.LoadError(), QStringLiteral("Zelvo Online Face Composer"), zlvo::MsgIcon::Warning);
    // ZELVO_COMPANION_SNAPSHOT=FILE.png: save a picture of the window (its title in the picture's
    // text "Title") and end; used by the tests that start the program as the client does.
    const QString snapshot = qEnvironmentVariable("ZELVO_COMPANION_SNAPSHOT");
    if (!snapshot.isEmpty())
        QTimer::singleShot(0, &window, [&window, snapshot]() {
            QImage picture = window.grab().toImage();
            picture.setText(QStringLiteral("Title"), window.windowTitle());
            const QString part = snapshot + QStringLiteral(".part");
            if (picture.save(part, "PNG")) QFile::rename(part, snapshot);
            QApplication::quit();
        });
    return QApplication::exec();
}
