// View > Zoom: the factor the whole program is drawn at (pages, panes and dialogs alike, fonts by
// size, bitmaps by the painter), applied as Qt's scale factor when the program starts.
#pragma once

#include <functional>

class QMenu;
class QWidget;

namespace zlvo::zoom {

// Before the application object exists: reads the "Zoom" setting and sets the factor; "Fit" (the
// default) looks at the primary screen through a short-lived application object first. A scale
// factor the user set (QT_SCALE_FACTOR) is kept as the base the zoom multiplies.
void ApplyAtStart(int argc, char** argv);

// What this run is drawn at, in percent, and what the setting asks for (a step or kFit).
int Current();
int Chosen();

// Adds the Zoom submenu to `menu` (View). `offline` tells whether the program may start again at once.
void AddZoomMenu(QMenu* menu, QWidget* frame, std::function<bool()> offline);
// Adds View > Full Screen (F11), which toggles the frame between full screen and its window.
void AddFullScreenItem(QMenu* menu, QWidget* frame);
// Gives `frame` Ctrl+plus (and Ctrl+=), Ctrl+minus, Ctrl+0 (100 %) and F11 from any of the
// program's windows.
void InstallZoomKeys(QWidget* frame, std::function<bool()> offline);

// Saves a new choice. Off line the frame closes and the program starts again at the new zoom; on
// line the user learns it applies at the next start.
void Choose(int percentOrFit, QWidget* frame, bool offline);

// After the event loop ended: starts the program again (same arguments) when a zoom change asked it.
void RestartIfRequested();

} // namespace zlvo::zoom
