// Pure helpers over library bitmaps: the colour table of a packed DIB (the palette source) and the
// pressed-image numbering of bitmap buttons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zlvo {

// The colour table of a packed DIB as 0x00RRGGBB entries. Headers of 40 bytes or more have 4-byte
// entries (blue, green, red, 0) and as many as biClrUsed says, else 2, 16 or 256 for 1, 4 and 8
// bits per pixel; the old 12-byte header has 3-byte entries. Returns an empty table for more than 8
// bits per pixel (no palette is made for those), a truncated table or a malformed header.
std::vector<std::uint32_t> DibColourTable(const std::uint8_t* dib, std::size_t size);

// The bitmap shown while a bitmap button is pressed: 1205, 1207, ... 1223 give the next number,
// 1292 gives 1329, 1449 gives 1450, 1472 gives 1473, 1478 gives 1479, 1485 gives 1486; any other
// number gives itself.
int PressedBitmap(int id);

} // namespace zlvo
