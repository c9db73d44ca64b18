// Packing of device-independent bitmaps: the 40-byte header, the colour table and bottom-up rows.
#pragma once

#include <QByteArray>
#include <QRgb>

#include <cstdint>
#include <vector>

namespace art {

// A packed DIB of `width` x `height` pixels at 8 or 4 bits per pixel. `indices` holds one palette
// index per pixel, rows top-down (they are stored bottom-up); `table` is the colour table written
// (256 entries for 8 bits, 16 for 4; every index must be below its size).
QByteArray PackDib(int width, int height, int bitsPerPixel, const std::vector<QRgb>& table,
                   const std::vector<std::uint8_t>& indices);

} // namespace art
