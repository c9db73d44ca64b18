// The bitmap codec: a 32-bit RGB pixel buffer, and packed device-independent bitmaps (DIBs).
//
// A pixel is 0x00RRGGBB. Packed DIBs are the 40-byte BITMAPINFOHEADER, the colour table and the
// bits, all little-endian, rows bottom-up (or top-down for a negative height), each row padded to
// 4 bytes; a ".bmp" file is the same behind a 14-byte "BM" file header. Decoding takes uncompressed
// 1, 4, 8 and 24 bits per pixel (later, longer header versions are accepted and their extra fields
// skipped) and refuses anything else or anything that does not fit in the given bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "zlv/bitmap_export.h"

namespace zlv {

constexpr std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | std::uint32_t{b};
}
constexpr std::uint8_t RedOf(std::uint32_t rgb) { return static_cast<std::uint8_t>(rgb >> 16); }
constexpr std::uint8_t GreenOf(std::uint32_t rgb) { return static_cast<std::uint8_t>(rgb >> 8); }
constexpr std::uint8_t BlueOf(std::uint32_t rgb) { return static_cast<std::uint8_t>(rgb); }

// Width x height pixels, row-major from the top-left corner. A default bitmap is null (0 x 0).
class ZLV_BITMAP_API Bitmap {
public:
    // Largest width or height accepted anywhere (decoding refuses bigger pictures).
    static constexpr int kMaxSide = 16384;

    Bitmap() = default;
    // A width x height bitmap filled with `rgb`; null when a side is not in 1..kMaxSide.
    Bitmap(int width, int height, std::uint32_t rgb = 0);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    bool IsNull() const { return m_nWidth == 0; }

    // The pixel at (x, y); 0 outside the bitmap.
    std::uint32_t Pixel(int x, int y) const;
    // Sets the pixel at (x, y); ignored outside the bitmap.
    void SetPixel(int x, int y, std::uint32_t rgb);
    // Fills the part of the rectangle that lies inside the bitmap.
    void FillRect(int x, int y, int width, int height, std::uint32_t rgb);
    // Copies `source` with its top-left corner at (x, y), clipped to this bitmap.
    void Blit(const Bitmap& source, int x, int y);

    // Row-major pixels, Width() * Height() of them.
    const std::uint32_t* Data() const { return m_pixels.data(); }
    std::uint32_t* Data() { return m_pixels.data(); }

    bool operator==(const Bitmap& other) const = default;

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<std::uint32_t> m_pixels;
};

// Decodes a packed DIB (header, colour table, bits). Returns false, leaving `out` null, for a
// truncated or malformed DIB, a compressed one, or a depth other than 1, 4, 8 or 24.
// Palette indexes beyond the colour table decode as black.
ZLV_BITMAP_API bool DecodePackedDib(const std::uint8_t* data, std::size_t size, Bitmap& out);
// Decodes a ".bmp" file image ("BM" file header, then a DIB whose bits start at the header's offset).
ZLV_BITMAP_API bool DecodeBmpFile(const std::uint8_t* data, std::size_t size, Bitmap& out);

// Encodes `bitmap` as a packed DIB of `bitsPerPixel` (1, 4, 8 or 24; 0 picks the smallest depth
// that holds all its colours), bottom-up. Paletted depths carry a colour table of the bitmap's
// distinct colours in order of first appearance (top row first). Returns an empty vector for a
// null bitmap, a bad depth, or more colours than the depth can index.
ZLV_BITMAP_API std::vector<std::uint8_t> EncodePackedDib(const Bitmap& bitmap, int bitsPerPixel = 0);
// The same behind a 14-byte "BM" file header: the bytes of a ".bmp" file.
ZLV_BITMAP_API std::vector<std::uint8_t> EncodeBmpFile(const Bitmap& bitmap, int bitsPerPixel = 0);

} // namespace zlv
