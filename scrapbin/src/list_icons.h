// The list icons: the 3 x 4 icon grid of bitmap 999, its background set to the window colour.
#pragma once

#include <cstdint>
#include <vector>

#include <QColor>
#include <QImage>

namespace scrapbin {

constexpr std::uint16_t kIconGridBitmap = 999;

// The packed DIB of the icon grid: bitmap 999 of the bitmap resource library when it is loaded and
// has it, else the library's own drawing of the same grid (DrawnIconGrid).
std::vector<std::uint8_t> IconGridDib();
// Our own drawing of the grid as a 4-bit packed DIB: closed folder at row 1 column 0, open folder
// at row 1 column 1, item at row 2 column 2, background everywhere else.
std::vector<std::uint8_t> DrawnIconGrid();
// Decodes the grid after replacing the colour-table entry named by the high bits of its first pixel
// byte (its background) with `window`. A null image when the DIB cannot be decoded.
QImage IconGridImage(std::vector<std::uint8_t> dib, QColor window);

// The icons as the lists draw them, made while a clip library dialog is open.
class ListIcons final {
public:
    // Makes the icons with the current window colour. False when no grid could be decoded.
    static bool Load();
    static void Release();
    static bool IsLoaded();
    // The icon at (row, column); null when not loaded.
    static QImage Icon(int row, int column);
    static int IconWidth();
};

} // namespace scrapbin
