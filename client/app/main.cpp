// Entry point of the client: start-up in order, the frame window, the event loop, and clean-up.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <string>

#include "app/frame.h"
#include "app/shared_demo.h"
#include "app/startup.h"
#include "app/zoom.h"
#include "replay/call_options.h"
#include "ui/accessible_names.h"
#include "ui/bitmaps.h"
#include "ui/sound.h"
#include "ui/window_registry.h"

int main(int argc, char** argv) {
    zlvo::replay::CallOptions callOptions;
    std::string optionError;
    if (!zlvo::replay::ParseCallOptions(argc, argv, callOptions, optionError)) {
        std::fprintf(stderr, "zlvo: %s\nUsage: zlvo [--record FILE | --replay FILE [--fast] [--headless] | "
                             "--export-vdt RECORDING OUT.vdt]\n", optionError.c_str());
        return 2;
    }
    if (int code = 0; zlvo::replay::RunExport(callOptions, code)) return code;
    zlvo::MarkProgramStart();
    // The zoom is Qt's scale factor, which has to be set before the application object exists.
    zlvo::zoom::ApplyAtStart(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelvo Online"));
    // Every control of every window gets a name for screen readers (the label beside it).
    zlvo::InstallAccessibleNaming();

    QString error;
    const QString dataDir = zlvo::InstalledDataDir();
    if (dataDir.isEmpty())
        QMessageBox::warning(nullptr, QStringLiteral("Zelvo Online"), zlvo::MissingDataText());
    if (!zlvo::EnterWorkingDirectory(dataDir, &error)) {
        QMessageBox::critical(nullptr, QStringLiteral("Zelvo Online"), error);
        return 1;
    }
    // The "demo" port reaches the user's shared demo service (the tests keep the in-process host).
    // ZELVO_DEMO_IN_PROCESS=1 keeps a private host inside this client instead.
    if (qEnvironmentVariableIntValue("ZELVO_DEMO_IN_PROCESS") != 1) zlvo::RegisterSharedDemoService();
    if (!zlvo::StartShell()) return 0;
    zlvo::InitClientAreas();

    QWidget* frame = zlvo::CreateWindowOfClass(QStringLiteral("vexaAppMainClass"), nullptr);
    if (!frame) return 0;
    auto* shell = dynamic_cast<zlvo::FrameWindow*>(frame);
    if (shell) shell->SetQuitOnClose(true);
    frame->setWindowIcon(QIcon(QPixmap::fromImage(zlvo::ProgramImage(zlvo::kBmpIcon))));
    if (shell) shell->PlaceOnScreen();
    frame->show();
    // The sign-on panel comes first; the sounds start while it is on screen.
    if (shell) shell->StartNow();
    QMetaObject::invokeMethod(&app, [] { zlvo::StartSounds(); }, Qt::QueuedConnection);
    if (int code = 0; !zlvo::replay::StartCallOptions(callOptions, frame, code)) return code;

    const int result = app.exec();
    delete frame;
    zlvo::StopShell();
    // A new zoom chosen off line: the program starts again at it.
    zlvo::zoom::RestartIfRequested();
    return result;
}
