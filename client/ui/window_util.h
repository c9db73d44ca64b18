// Window helpers: centring, the open-file dialog of the clip directory, the clip directory itself.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace zlvo {

// Moves the window, keeping its size, to the centre of its screen.
void CentreWindow(QWidget* window);

// The clip directory: the start directory followed by "/clips".
void SetClipDirectory(const QString& path);
QString ClipDirectory();

// The open-file dialog in the clip directory for frame command OpenRecord (viewer files), OpenSoundBite
// (sound bites) or OpenPhoto (pictures). Returns the chosen file, empty when cancelled. The current directory
// is left as it was.
QString ChooseFile(QWidget* owner, int kind);

// A page's document of the document area: the page keeps the size it has now when the document
// grows (maximised, or a larger frame), and the room around it shows the document area's tile
// rather than the page's black.
void KeepPageWhole(QWidget* document, QWidget* page);

// Closes the window in a slot: sends it command PaneClose and empties the slot.
template <typename T>
void CloseSlot(QPointer<T>& slot);
void CloseSlotWindow(QWidget* window);
template <typename T>
void CloseSlot(QPointer<T>& slot) {
    QWidget* w = slot.data();
    slot = nullptr;
    CloseSlotWindow(w);
}

} // namespace zlvo
