// The readable description of every picture: number, size, colour depth, role and how it is drawn.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace art {

struct Picture {
    std::uint16_t wId;
    int nWidth;
    int nHeight;
    int nBitsPerPixel; // 8 (the shared palette) or 4 (the sixteen standard colours)
    bool fDither;      // error diffusion for pictures with wide gradients
    QString szRole;
    // Draws the picture into `r` (the whole picture; drawing scales with it).
    std::function<void(QPainter&, const QRectF&)> draw;
};

// Every bitmap of the bitmap resource library, sorted by number.
std::vector<Picture> LibraryPictures();
// The program's own bitmaps: 1501 fall-back, 1502 icon, 1504 empty seat.
std::vector<Picture> ProgramPictures();

} // namespace art
