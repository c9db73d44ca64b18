// The bitmap resource library, loaded by name at run time, and the drawing of its bitmaps.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace zlvo {

// Bitmap numbers the shell relies on.
enum : int {
    kBmpFallback = 1501,   // the program's own picture for a missing number
    kBmpIcon = 1502,
    kBmpPattern = 1264,    // dialog background (hbrPattern)
    kBmpLogo = 2009,       // the logo of the document area and the palette source
    kBmpTile = 2012,       // the document area's tile
};

// Loads the library (libzlvovga.so) by name: the normal library search first, then the lib folder
// beside the program's bin folder. False when it cannot be loaded; every bitmap then draws 1501.
bool LoadBitmapLibrary();
void FreeBitmapLibrary();
bool IsBitmapLibraryLoaded();

// Replaces the library by a lookup function (tests); a null function goes back to the library.
using BitmapLookup = std::function<const std::uint8_t*(std::uint16_t id, std::uint32_t* size)>;
void SetBitmapLookupForTesting(BitmapLookup lookup);

// True when the library has bitmap `id`.
bool HasLibraryBitmap(int id);
// The bitmap `id` as an image (decoded once and kept); the program's 1501 when the library lacks it.
QImage LibraryImage(int id);
// The program's own fall-back picture 1501.
QImage FallbackImage();
// One of the program's own bitmaps (1501, 1502 the icon, 1504); null when it has none.
QImage ProgramImage(int id);

// Draws bitmap `id` unscaled with its top-left corner at (x, y).
void DrawLibraryBitmap(QPainter& painter, int id, int x, int y);
// The same without touching the palette (there is no palette state to touch on this platform).
void DrawLibraryBitmapRaw(QPainter& painter, int id, int x, int y);
// Centred in `client`.
void DrawLibraryBitmapCentred(QPainter& painter, const QRect& client, int id);
// Stretched over `client`.
void StretchLibraryBitmap(QPainter& painter, const QRect& client, int id);
// Width in pixels (of 1501 when missing).
int LibraryBitmapWidth(int id);

// The face library (loaded by name at start-up): draws the face of `faceData` (a face vector)
// unscaled at (x, y); nothing without the library or for a face it cannot make.
void SetFaceLibrary(void* libraryHandle);
void DrawFace(QPainter& painter, int x, int y, const char* faceData);

// The palette: the colour table of bitmap `id`. When the library lacks it, shows "Cannot find
// bitmaps DLL.\n Please re-install software." (error icon, owned by `owner`) and uses 1501, which
// has no colour table. Empty for bitmaps of more than 8 bits per pixel.
QVector<QRgb> PaletteFromBitmap(int id, QWidget* owner);

} // namespace zlvo
