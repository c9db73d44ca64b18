// Entry point of the client: start-up in order, the frame window, the event loop, and clean-up.
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "app/frame.h"
#include "app/startup.h"
#include "ui/bitmaps.h"
#include "ui/sound.h"
#include "ui/window_registry.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelvo Online"));

    QString error;
    if (!zlvo::EnterWorkingDirectory(zlvo::InstalledDataDir(), &error)) {
        QMessageBox::critical(nullptr, QStringLiteral("Zelvo Online"), error);
        return 1;
    }
    if (!zlvo::StartShell()) return 0;
    zlvo::InitClientAreas();

    QWidget* frame = zlvo::CreateWindowOfClass(QStringLiteral("vexaAppMainClass"), nullptr);
    if (!frame) return 0;
    if (auto* shell = dynamic_cast<zlvo::FrameWindow*>(frame)) shell->SetQuitOnClose(true);
    frame->setWindowIcon(QIcon(QPixmap::fromImage(zlvo::ProgramImage(zlvo::kBmpIcon))));
    if (QScreen* screen = QGuiApplication::primaryScreen()) frame->setGeometry(screen->availableGeometry());
    zlvo::StartSounds();
    frame->show();

    const int result = app.exec();
    delete frame;
    zlvo::StopShell();
    return result;
}
