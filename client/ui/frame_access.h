// How the other areas of the client reach the frame window: the frame and its document area,
// frame commands they handle for it, the menus they install, and the shell's hooks.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "ui/command.h"

namespace zlvo {

// The frame window ("vexaAppMainClass") and its document area; null before the frame exists.
QWidget* MainFrame();
QMdiArea* DocumentArea();
void SetMainFrame(QWidget* frame, QMdiArea* documentArea);

// A frame command that another area carries out (a service window's routing, a dialog of a later
// area). Registering replaces an earlier handler. The frame runs its own commands first and asks
// here for the rest; menu commands nobody handles show the under-construction dialog.
using FrameCommandHandler = std::function<std::intptr_t(const CmdArg& arg)>;
void RegisterFrameCommand(int id, FrameCommandHandler handler);
bool HasFrameCommand(int id);
// Runs a registered handler; false when none is registered.
bool RunFrameCommand(int id, const CmdArg& arg, std::intptr_t* result = nullptr);

// Opens an item of the clip library by its file name (frame's OpenClipItem): a viewer file (VUR,
// PTV), a sound bite (WAV), a picture (BMP) or a puzzle (XWD). The handlers of frame commands OpenSoundBite
// and OpenPhoto take the file name as their text when one is given (no open-file dialog then).
void OpenClipItem(const QString& fileName);
void SetClipItemOpener(std::function<void(const QString&)> opener);

// The file of the call recording that runs, for the Help menu; empty when none runs. The replay
// area sets the query; without one no recording can run.
void SetCallRecordingQuery(std::function<QString()> query);
QString CallRecordingFile();

// The three menus: "MainMenu" while no page or viewer is active, "ViewMenu" for an active viewer,
// "ServiceMenu" for an active service page. Windows install theirs when they become active and the
// main menu when they stop being active.
enum class MenuKind { Main, View, Service };
void InstallMenu(MenuKind kind);
MenuKind InstalledMenu();
void SetMenuInstaller(std::function<void(MenuKind)> installer, std::function<MenuKind()> current);
// While `doc` is the active document `kind` is installed, and the main menu once it stops being
// active, unless another document with a menu of its own takes its place: that one installs its menu
// at once, so the bar changes once, not twice. The watch ends with `owner`.
void InstallMenuWhileActive(QMdiSubWindow* doc, QObject* owner, MenuKind kind);

// Steps of the end of a call that belong to other areas. Unset hooks do nothing.
struct ShellHooks {
    // Close every service pane and page, the cover page and the department page (routing).
    std::function<void()> closeServiceWindows;
    // Ask every viewer to close; those that agree are closed (logoff).
    std::function<void()> closeViewers;
    // The client went offline: viewers drop their page tabs.
    std::function<void()> wentOffline;
    // Forget a pending cover-page mark (logoff).
    std::function<void()> forgetCoverMark;
    // The call ended: the download's receive dialog closes without a word to the host.
    std::function<void()> closeDownload;
    // A download block count announced by the host (DataDownloadFile).
    std::function<void(int blocks)> downloadBlocks;
    // Phase 5 bytes (the download receiver). Returns the count it consumed when the transfer ended
    // inside these bytes (the rest belongs to the page phase), else 0.
    std::function<int(const std::uint8_t* data, int length)> downloadBytes;
};
ShellHooks& Shell();

} // namespace zlvo
