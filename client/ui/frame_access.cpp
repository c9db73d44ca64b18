// How the other areas of the client reach the frame window.
#include "ui/frame_access.h"

#include <QCoreApplication>
#include <QPointer>
#include <map>

namespace zlvo {

namespace {
QPointer<QWidget> g_frame;
QPointer<QMdiArea> g_documentArea;
std::map<int, FrameCommandHandler>& Handlers() {
    static std::map<int, FrameCommandHandler> handlers;
    return handlers;
}
std::function<void(MenuKind)> g_installer;
std::function<MenuKind()> g_current;
} // namespace

QWidget* MainFrame() { return g_frame.data(); }
QMdiArea* DocumentArea() { return g_documentArea.data(); }
void SetMainFrame(QWidget* frame, QMdiArea* documentArea) {
    g_frame = frame;
    g_documentArea = documentArea;
}

void RegisterFrameCommand(int id, FrameCommandHandler handler) { Handlers()[id] = std::move(handler); }
bool HasFrameCommand(int id) { return Handlers().count(id) != 0; }
bool RunFrameCommand(int id, const CmdArg& arg, std::intptr_t* result) {
    auto it = Handlers().find(id);
    if (it == Handlers().end() || !it->second) return false;
    const std::intptr_t r = it->second(arg);
    if (result) *result = r;
    return true;
}

namespace {
// Counts the menus installed, so that a main menu that waited knows whether another came first.
unsigned g_menuInstalls = 0;
const char* const kMenuDocument = "zlvoMenuDocument";

// Another document of the area that installs a menu of its own is active (the area marks the next
// document active before it tells the last one that it is not).
bool MenuDocumentActive(const QMdiSubWindow* except) {
    const QMdiArea* area = except->mdiArea();
    if (!area) return false;
    for (const QMdiSubWindow* w : area->subWindowList())
        if (w != except && w->windowState().testFlag(Qt::WindowActive) && w->property(kMenuDocument).toBool())
            return true;
    return false;
}
} // namespace

void InstallMenu(MenuKind kind) {
    ++g_menuInstalls;
    if (g_installer) g_installer(kind);
}

void InstallMenuWhileActive(QMdiSubWindow* doc, QObject* owner, MenuKind kind) {
    doc->setProperty(kMenuDocument, true);
    QObject::connect(doc, &QMdiSubWindow::windowStateChanged, owner, [doc, kind](Qt::WindowStates before, Qt::WindowStates now) {
        const bool wasActive = before.testFlag(Qt::WindowActive), isActive = now.testFlag(Qt::WindowActive);
        if (isActive && !wasActive) InstallMenu(kind);
        if (!wasActive || isActive || MenuDocumentActive(doc)) return;
        if (doc->widget() && !doc->widget()->isVisible()) {
            // The document closes: the area activates the next one only after this. The main menu
            // comes once that is done, unless the next document installed its own.
            const unsigned installs = g_menuInstalls;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [installs]() {
                    if (g_menuInstalls == installs) InstallMenu(MenuKind::Main);
                },
                Qt::QueuedConnection);
            return;
        }
        InstallMenu(MenuKind::Main);
    });
}
MenuKind InstalledMenu() { return g_current ? g_current() : MenuKind::Main; }
void SetMenuInstaller(std::function<void(MenuKind)> installer, std::function<MenuKind()> current) {
    g_installer = std::move(installer);
    g_current = std::move(current);
}

namespace {
std::function<void(const QString&)> g_clipOpener;
} // namespace

void OpenClipItem(const QString& fileName) {
    if (g_clipOpener) g_clipOpener(fileName);
}
void SetClipItemOpener(std::function<void(const QString&)> opener) { g_clipOpener = std::move(opener); }

namespace {
std::function<QString()>& RecordingQuery() {
    static std::function<QString()> query;
    return query;
}
} // namespace
void SetCallRecordingQuery(std::function<QString()> query) { RecordingQuery() = std::move(query); }
QString CallRecordingFile() { return RecordingQuery() ? RecordingQuery()() : QString(); }

ShellHooks& Shell() {
    static ShellHooks hooks;
    return hooks;
}

} // namespace zlvo
