// Picture files of the player page: device-independent bitmap headers, their palette and pixels,
// and the names of a photo's and a sound bite's companion files. No Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zlv/bitmap.h"

namespace zlvo::media {

// Compression codes of the bitmap information header.
enum : std::uint32_t { kDibRgb = 0, kDibRle8 = 1, kDibRle4 = 2 };

// What the header of a picture file says, in the 40-byte information header's terms (a 12-byte
// core header is widened to them).
struct DibInfo {
    std::uint32_t dwHeaderSize = 0;  // 40 (or more), or 12 for a core header
    bool bCoreHeader = false;
    bool bFileHeader = false;        // the file starts with the 14-byte "BM" header
    int nWidth = 0;
    int nHeight = 0;                 // always positive; see bTopDown
    bool bTopDown = false;           // a negative height in the file: rows top-down
    int nBitCount = 0;               // 1, 4, 8, 16, 24 or 32
    std::uint32_t dwCompression = kDibRgb;
    std::uint32_t dwSizeImage = 0;   // computed (rows padded to 32 bits) when the header gives 0
    int nColours = 0;                // entries of the colour table (0 above 8 bits per pixel)
    std::vector<std::uint32_t> colourTable; // 0x00RRGGBB, 4-byte entries widened from 3 for core headers
    std::uint32_t dwPixelOffset = 0; // file offset of the first pixel byte
};

// Reads the header of a picture file image: an optional 14-byte file header (recognised by "BM";
// otherwise the header starts at byte 0), then a 12-byte core header or an information header of
// 40 bytes or more, then the colour table. False for anything else: an unknown header, a depth
// other than 1, 4, 8, 16, 24 or 32, a compression that does not fit the depth, a side of 0 or above
// zlv::Bitmap::kMaxSide, a colour table that does not fit the file.
bool ReadDibHeader(const std::uint8_t* data, std::size_t size, DibInfo& info);

// The picture's palette: its colour table when it has one, otherwise 256 entries of 8 red x 8 green
// x 4 blue levels (red and green in steps of 32, blue in steps of 64; red varies slowest).
std::vector<std::uint32_t> DibPalette(const DibInfo& info);

// Decodes the pixels of the file image described by `info` into `out`: the picture's top-left part
// of at most `maxWidth` x `maxHeight` pixels (the whole picture by default), so that a window
// showing only that part holds no more. Uncompressed rows are read from the bottom up (top down for
// bTopDown); run-length encoded pictures are expanded, pixels they skip keeping colour table entry
// 0. Returns false when the pixel data ends early: the rows read so far are kept, the rest black.
bool DecodeDibPixels(const std::uint8_t* data, std::size_t size, const DibInfo& info, zlv::Bitmap& out,
                     int maxWidth = zlv::Bitmap::kMaxSide, int maxHeight = zlv::Bitmap::kMaxSide);

// The companion of a photo or sound bite: the path cut after the first "." of its file name, with
// `extension` ("bmp" or "wav") appended; a file name without a dot gets "." and the extension.
// Dots in folder names do not count.
std::string CompanionPath(std::string_view path, std::string_view extension);

// The clip-library title of a file: in its last 100 bytes, the text after "~I " up to the next
// tilde less the space before it (at most 80 characters read); a single space when there is none.
std::string ClipTitle(const std::uint8_t* data, std::size_t size);

} // namespace zlvo::media
