// The RGB bitmap and the packed-DIB decoder and encoder (uncompressed 1, 4, 8 and 24 bits per pixel).
#include "zlv/bitmap.h"

#include <algorithm>
#include <unordered_map>

namespace zlv {

namespace {

// Converts between packed DIB bytes and a Bitmap, and implements the clipped drawing on that
// buffer. Both public decoders end in DecodeDib, which checks the header fields it relies on and
// the byte counts before it allocates the picture; DecodeBmpFile first checks the file header and
// makes its bits offset relative to the DIB. EncodeBmpFile likewise wraps what EncodePackedDib
// produced. RowStride serves both directions, so stored rows agree. A refusal leaves a null bitmap
// when decoding and gives an empty vector when encoding.
constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kBiRgb = 0;

// Assembling the value byte by byte makes it independent of host byte order and of the alignment
// of `p`; the caller must have checked that the bytes exist.
std::uint16_t Read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened to 32 bits before its shift; a bare uint8_t would be promoted to int, where
// a top byte of 0x80 or more would reach the sign bit.
std::uint32_t Read32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, so 2835 (0x0B13) is stored as 13 0B 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Bytes per stored row: the bits rounded up to whole 32-bit words.
std::size_t RowStride(int width, int bitsPerPixel) {
    // Adding 31 before the division rounds up: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 =
    // 4 words, so 16 bytes hold 15 bytes of pixels.
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32) * 4;
}

// Decodes the DIB in [data, data + size) whose bits start at `bitsOffset` from `data`, or just after
// the colour table when `bitsOffset` is 0.
bool DecodeDib(const std::uint8_t* data, std::size_t size, std::size_t bitsOffset, Bitmap& out) {
    // Cleared before any check, so every refusal below leaves `out` null whatever it held before.
    out = Bitmap();
    // The fixed fields are read up to offset 36, so this minimum must hold before the first
    // Read32.
    if (data == nullptr || size < kInfoHeaderBytes) {
        return false;
    }
    const std::uint32_t headerBytes = Read32(data);
    const auto width = static_cast<std::int32_t>(Read32(data + 4));
    const auto rawHeight = static_cast<std::int32_t>(Read32(data + 8));
    const std::uint16_t planes = Read16(data + 12);
    const std::uint16_t bitsPerPixel = Read16(data + 14);
    const std::uint32_t compression = Read32(data + 16);
    const std::uint32_t coloursUsed = Read32(data + 32);
    // A header no longer than `size` keeps `size - headerBytes` below from wrapping.
    if (headerBytes < kInfoHeaderBytes || headerBytes > size || planes != 1 || compression != kBiRgb) {
        return false;
    }
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24) {
        return false;
    }
    // INT32_MIN has no positive counterpart in 32 bits, so it must be refused before the negation
    // below.
    if (rawHeight == INT32_MIN) {
        return false;
    }
    const bool topDown = rawHeight < 0;
    const std::int32_t height = topDown ? -rawHeight : rawHeight;
    if (width < 1 || width > Bitmap::kMaxSide || height < 1 || height > Bitmap::kMaxSide) {
        return false;
    }

    // Colour table: biClrUsed entries, or the full 2^depth when it is 0.
    std::vector<std::uint32_t> palette;
    std::size_t tableEnd = headerBytes;
    if (bitsPerPixel <= 8) {
        const std::uint32_t maxColours = 1u << bitsPerPixel;
        const std::uint32_t colours = coloursUsed == 0 ? maxColours : coloursUsed;
        // Must come before the multiplication: with at most 256 colours the table is at most 1024
        // bytes, while an unchecked 32-bit count times 4 could wrap to a small number.
        if (colours > maxColours) {
            return false;
        }
        if (colours * 4u > size - headerBytes) {
            return false;
        }
        palette.reserve(colours);
        for (std::uint32_t i = 0; i < colours; ++i) {
            const std::uint8_t* q = data + headerBytes + 4 * i; // blue, green, red, reserved
            palette.push_back(Rgb(q[2], q[1], q[0]));
        }
        tableEnd += colours * 4u;
    }
    const std::size_t bitsStart = bitsOffset != 0 ? bitsOffset : tableEnd;
    const std::size_t stride = RowStride(width, bitsPerPixel);
    // Both factors are at most 16384 * 3 + 3 and 16384, so the product cannot overflow.
    const std::size_t bitsBytes = stride * static_cast<std::size_t>(height);
    // Compared by subtraction so that no sum can overflow; the first test keeps `size - bitsStart`
    // from wrapping. The padding of the last row must be present too.
    if (bitsStart > size || bitsBytes > size - bitsStart) {
        return false;
    }

    // Allocated only now, so a short input that declares a huge picture is refused without
    // reserving memory for it.
    Bitmap image(width, height);
    const std::uint8_t* bits = data + bitsStart;
    auto colourAt = [&palette](unsigned index) {
        return index < palette.size() ? palette[index] : 0u;
    };
    for (std::int32_t row = 0; row < height; ++row) {
        const std::uint8_t* src = bits + stride * static_cast<std::size_t>(row);
        // Bottom-up storage puts stored row 0 at the bottom of the image: with height 5 it lands
        // in image row 4, while a top-down DIB keeps the row number.
        std::uint32_t* dst = image.Data() + static_cast<std::size_t>(topDown ? row : height - 1 - row) *
                                                static_cast<std::size_t>(width);
        for (std::int32_t x = 0; x < width; ++x) {
            switch (bitsPerPixel) {
            // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 and shifts right by
            // 7 - 2 = 5.
            case 1: dst[x] = colourAt((src[x >> 3] >> (7 - (x & 7))) & 1u); break;
            // Even x takes the high four bits and odd x the low four, so byte 0x2F gives index 2,
            // then 15.
            case 4: dst[x] = colourAt((x & 1) ? (src[x >> 1] & 0x0Fu) : (src[x >> 1] >> 4)); break;
            case 8: dst[x] = colourAt(src[x]); break;
            default: {
                const std::uint8_t* q = src + 3 * static_cast<std::size_t>(x);
                dst[x] = Rgb(q[2], q[1], q[0]);
                break;
            }
            }
        }
    }
    out = std::move(image);
    return true;
}

} // namespace

// On a bad side the members keep their defaults, which preserves the rule that m_pixels holds
// exactly width * height entries.
Bitmap::Bitmap(int width, int height, std::uint32_t rgb) {
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) {
        return;
    }
    m_nWidth = width;
    m_nHeight = height;
    // Dropping the top byte keeps the 0x00RRGGBB form; operator== compares whole words, so a stray
    // top byte would make equal colours differ.
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), rgb & 0xFFFFFFu);
}

// A null bitmap has both sides 0, so every coordinate fails this test and the empty vector is
// never indexed.
std::uint32_t Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) {
        return 0;
    }
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) +
                    static_cast<std::size_t>(x)];
}

void Bitmap::SetPixel(int x, int y, std::uint32_t rgb) {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) {
        return;
    }
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) +
             static_cast<std::size_t>(x)] = rgb & 0xFFFFFFu;
}

// Clips to half-open edges: on a bitmap 4 wide, x = -10 with width 12 gives x0 = 0 and x1 = 2, so
// columns 0 and 1 are filled.
void Bitmap::FillRect(int x, int y, int width, int height, std::uint32_t rgb) {
    const long x0 = std::max<long>(x, 0);
    const long y0 = std::max<long>(y, 0);
    const long x1 = std::min<long>(static_cast<long>(x) + width, m_nWidth);
    const long y1 = std::min<long>(static_cast<long>(y) + height, m_nHeight);
    for (long row = y0; row < y1; ++row) {
        std::uint32_t* line = m_pixels.data() + row * m_nWidth;
        // The max turns a right edge left of x0 into an empty range, as happens with a negative
        // width or a rectangle wholly to the left.
        std::fill(line + x0, line + std::max(x0, x1), rgb & 0xFFFFFFu);
    }
}

void Bitmap::Blit(const Bitmap& source, int x, int y) {
    const long x0 = std::max<long>(x, 0);
    const long y0 = std::max<long>(y, 0);
    const long x1 = std::min<long>(static_cast<long>(x) + source.m_nWidth, m_nWidth);
    const long y1 = std::min<long>(static_cast<long>(y) + source.m_nHeight, m_nHeight);
    // Copying a bitmap onto itself does nothing. Rows need no such test, because the loop does not
    // run when y0 >= y1.
    if (&source == this || x0 >= x1) {
        return;
    }
    for (long row = y0; row < y1; ++row) {
        // `row - y` and `x0 - x` skip the part of the source that was clipped away: with y = -2,
        // target row 0 takes source row 2.
        const std::uint32_t* from = source.m_pixels.data() + (row - y) * source.m_nWidth + (x0 - x);
        std::copy(from, from + (x1 - x0), m_pixels.data() + row * m_nWidth + x0);
    }
}

bool DecodePackedDib(const std::uint8_t* data, std::size_t size, Bitmap& out) {
    return DecodeDib(data, size, 0, out);
}

bool DecodeBmpFile(const std::uint8_t* data, std::size_t size, Bitmap& out) {
    // Cleared here as well, because the checks below can return before DecodeDib is reached.
    out = Bitmap();
    if (data == nullptr || size < kFileHeaderBytes + kInfoHeaderBytes || data[0] != 'B' || data[1] != 'M') {
        return false;
    }
    const std::uint32_t bitsOffset = Read32(data + 10);
    // The offset counts from the start of the file, so it cannot be below 14 + 40 = 54.
    if (bitsOffset < kFileHeaderBytes + kInfoHeaderBytes || bitsOffset > size) {
        return false;
    }
    // The smallest offset passed on is 54 - 14 = 40, so a file never triggers the meaning that
    // DecodeDib gives to 0.
    return DecodeDib(data + kFileHeaderBytes, size - kFileHeaderBytes, bitsOffset - kFileHeaderBytes, out);
}

std::vector<std::uint8_t> EncodePackedDib(const Bitmap& bitmap, int bitsPerPixel) {
    std::vector<std::uint8_t> out;
    if (bitmap.IsNull()) {
        return out;
    }
    const std::size_t count = static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height());
    const std::uint32_t* pixels = bitmap.Data();

    // Distinct colours in order of first appearance, up to one more than an 8-bit table holds.
    std::vector<std::uint32_t> palette;
    std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
    // Stops once 257 colours are listed, which is enough to know that no paletted depth fits.
    for (std::size_t i = 0; i < count && palette.size() <= 256; ++i) {
        if (indexOf.find(pixels[i]) == indexOf.end()) {
            // The 257th colour gets no index, since 256 would wrap to 0 in a uint8_t.
            if (palette.size() < 256) {
                indexOf.emplace(pixels[i], static_cast<std::uint8_t>(palette.size()));
            }
            palette.push_back(pixels[i]);
        }
    }
    if (bitsPerPixel == 0) {
        bitsPerPixel = palette.size() <= 2 ? 1 : palette.size() <= 16 ? 4 : palette.size() <= 256 ? 8 : 24;
    }
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24) {
        return out;
    }
    // Past this point a paletted depth has an index for each pixel's colour, so the indexOf[]
    // lookups below find an entry instead of inserting index 0.
    if (bitsPerPixel <= 8 && palette.size() > (1u << bitsPerPixel)) {
        return out;
    }
    const std::size_t colours = bitsPerPixel <= 8 ? palette.size() : 0;
    const std::size_t stride = RowStride(bitmap.Width(), bitsPerPixel);

    out.reserve(kInfoHeaderBytes + colours * 4 + stride * static_cast<std::size_t>(bitmap.Height()));
    Put32(out, kInfoHeaderBytes);
    Put32(out, static_cast<std::uint32_t>(bitmap.Width()));
    Put32(out, static_cast<std::uint32_t>(bitmap.Height()));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bitsPerPixel));
    Put32(out, kBiRgb);
    // The largest possible value is 49152 * 16384 = 805306368, which fits in 32 bits.
    Put32(out, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(bitmap.Height())));
    Put32(out, 2835); // 72 dots per inch, in dots per metre
    Put32(out, 2835);
    Put32(out, static_cast<std::uint32_t>(colours));
    Put32(out, 0);
    for (std::size_t i = 0; i < colours; ++i) {
        out.push_back(BlueOf(palette[i]));
        out.push_back(GreenOf(palette[i]));
        out.push_back(RedOf(palette[i]));
        out.push_back(0);
    }
    for (int row = bitmap.Height() - 1; row >= 0; --row) {
        const std::uint32_t* line = pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.Width());
        const std::size_t start = out.size();
        // The zero fill supplies the padding and is also needed by the 1 and 4 bit cases, which
        // only OR their bits in.
        out.resize(start + stride, 0);
        std::uint8_t* dst = out.data() + start;
        for (int x = 0; x < bitmap.Width(); ++x) {
            switch (bitsPerPixel) {
            // Mirrors the decoder: x = 10 with index 1 sets bit 5 of byte 1.
            case 1: dst[x >> 3] |= static_cast<std::uint8_t>(indexOf[line[x]] << (7 - (x & 7))); break;
            case 4: dst[x >> 1] |= static_cast<std::uint8_t>((x & 1) ? indexOf[line[x]] : indexOf[line[x]] << 4); break;
            case 8: dst[x] = indexOf[line[x]]; break;
            default:
                dst[3 * x] = BlueOf(line[x]);
                dst[3 * x + 1] = GreenOf(line[x]);
                dst[3 * x + 2] = RedOf(line[x]);
                break;
            }
        }
    }
    return out;
}

std::vector<std::uint8_t> EncodeBmpFile(const Bitmap& bitmap, int bitsPerPixel) {
    std::vector<std::uint8_t> dib = EncodePackedDib(bitmap, bitsPerPixel);
    std::vector<std::uint8_t> out;
    if (dib.empty()) {
        return out;
    }
    // Offset 32 is where EncodePackedDib wrote the number of table entries. It is 0 at 24 bits,
    // which puts the bits at 54; 4 colours put them at 70.
    const std::uint32_t colours = Read32(dib.data() + 32);
    out.reserve(kFileHeaderBytes + dib.size());
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<std::uint32_t>(kFileHeaderBytes + dib.size()));
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(kFileHeaderBytes + kInfoHeaderBytes + colours * 4));
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

} // namespace zlv
