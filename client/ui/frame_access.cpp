// How the other areas of the client reach the frame window.
#include "ui/frame_access.h"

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

void InstallMenu(MenuKind kind) {
    if (g_installer) g_installer(kind);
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
