// Picture file headers, palettes and pixels, companion names and clip titles of the player page.
#include "media/dib_file.h"

#include <algorithm>

namespace zlvo::media {

namespace {
// Assembled byte by byte because the fields are little-endian and may lie at odd offsets: 0x34,
// 0x12 gives 0x1234. The caller must have checked the length.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
std::int32_t S32(const std::uint8_t* p) { return static_cast<std::int32_t>(U32(p)); }

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

// Rounds a row up to whole 32-bit units: five pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// units, so 16 bytes with one of padding. The 64-bit product keeps wide rows from overflowing.
std::uint32_t RowBytes(int width, int bitCount) {
    return static_cast<std::uint32_t>(((static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount) + 31) / 32) * 4);
}
} // namespace

// `pos` walks through the file and each block is checked against `size` before it is read. After a
// false return `info` may be half filled and must not be used.
bool ReadDibHeader(const std::uint8_t* data, std::size_t size, DibInfo& info) {
    info = DibInfo{};
    if (!data) return false;
    std::size_t pos = 0;
    std::uint32_t fileOffset = 0;
    if (size >= kFileHeaderSize && data[0] == 'B' && data[1] == 'M') {
        info.bFileHeader = true;
        fileOffset = U32(data + 10);
        pos = kFileHeaderSize;
    }
    if (size < pos + 4) return false;
    const std::uint32_t headerSize = U32(data + pos);
    std::uint32_t clrUsed = 0;
    int planes = 0;
    if (headerSize == kCoreHeaderSize) {
        if (size < pos + kCoreHeaderSize) return false;
        info.bCoreHeader = true;
        info.nWidth = U16(data + pos + 4);
        info.nHeight = U16(data + pos + 6);
        planes = U16(data + pos + 8);
        info.nBitCount = U16(data + pos + 10);
        info.dwCompression = kDibRgb;
    } else if (headerSize >= kInfoHeaderSize && headerSize <= 1024) {
        // With headerSize between 40 and 1024 the sum can't wrap, and this one test covers the
        // fixed offsets read below, the furthest being the four bytes at 32.
        if (size < pos + headerSize) return false;
        const std::int32_t width = S32(data + pos + 4);
        const std::int32_t height = S32(data + pos + 8);
        // INT32_MIN has no positive counterpart, so it must be refused before the height is
        // negated.
        if (width <= 0 || height == 0 || height == INT32_MIN) return false;
        // An oversized side is cut to kMaxSide + 1, which is just enough for the range test after
        // the branches to refuse it.
        info.nWidth = width > zlv::Bitmap::kMaxSide ? zlv::Bitmap::kMaxSide + 1 : width;
        info.bTopDown = height < 0;
        const std::int32_t absHeight = height < 0 ? -height : height;
        info.nHeight = absHeight > zlv::Bitmap::kMaxSide ? zlv::Bitmap::kMaxSide + 1 : absHeight;
        planes = U16(data + pos + 12);
        info.nBitCount = U16(data + pos + 14);
        info.dwCompression = U32(data + pos + 16);
        info.dwSizeImage = U32(data + pos + 20);
        clrUsed = U32(data + pos + 32);
    } else {
        return false;
    }
    info.dwHeaderSize = headerSize;
    if (planes != 1) return false;
    if (info.nWidth < 1 || info.nHeight < 1 || info.nWidth > zlv::Bitmap::kMaxSide || info.nHeight > zlv::Bitmap::kMaxSide)
        return false;
    switch (info.nBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    const bool compressed = info.dwCompression != kDibRgb;
    if (compressed) {
        const bool fits = (info.dwCompression == kDibRle8 && info.nBitCount == 8) ||
                          (info.dwCompression == kDibRle4 && info.nBitCount == 4);
        // Run-length pictures are stored bottom-up only.
        if (!fits || info.bTopDown) return false;
    }
    pos += headerSize;

    // The colour table: as many entries as the header says, else all the depth can index.
    if (info.nBitCount <= 8) {
        const std::uint32_t full = 1u << info.nBitCount;
        // A count of 0 or beyond the depth means a full table: at 4 bits, 10 stays 10 while 0 and
        // 200 both become 16.
        info.nColours = static_cast<int>(clrUsed != 0 && clrUsed < full ? clrUsed : full);
    }
    const std::size_t entryBytes = info.bCoreHeader ? 3 : 4;
    if (size < pos + entryBytes * static_cast<std::size_t>(info.nColours)) return false;
    info.colourTable.reserve(static_cast<std::size_t>(info.nColours));
    for (int i = 0; i < info.nColours; ++i) {
        const std::uint8_t* e = data + pos + entryBytes * static_cast<std::size_t>(i);
        info.colourTable.push_back(zlv::Rgb(e[2], e[1], e[0]));
    }
    pos += entryBytes * static_cast<std::size_t>(info.nColours);
    // A table of more than 8-bit pictures (an optimisation hint) is skipped by the file offset.
    if (info.nBitCount > 8 && !info.bCoreHeader && clrUsed != 0 && clrUsed <= 256) pos += 4 * clrUsed;

    if (!compressed || info.dwSizeImage == 0) {
        const std::uint64_t computed = std::uint64_t{RowBytes(info.nWidth, info.nBitCount)} * static_cast<std::uint64_t>(info.nHeight);
        // A run-length picture's size can't be worked out from its sides, so a 0 stays until the
        // pixel offset is known.
        if (!compressed) info.dwSizeImage = computed > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(computed);
    }
    // The file header's offset places the pixels; without one they follow the table.
    info.dwPixelOffset = info.bFileHeader && fileOffset >= pos && fileOffset <= size ? fileOffset : static_cast<std::uint32_t>(pos);
    if (compressed && info.dwSizeImage == 0) info.dwSizeImage = static_cast<std::uint32_t>(size - info.dwPixelOffset);
    return true;
}

std::vector<std::uint32_t> DibPalette(const DibInfo& info) {
    if (!info.colourTable.empty()) return info.colourTable;
    std::vector<std::uint32_t> palette;
    palette.reserve(256);
    // The nesting fixes each entry's place at r * 32 + g * 4 + b: levels 1, 2, 3 give entry 43
    // with the colour 32, 64, 192.
    for (int r = 0; r < 8; ++r)
        for (int g = 0; g < 8; ++g)
            for (int b = 0; b < 4; ++b)
                palette.push_back(zlv::Rgb(static_cast<std::uint8_t>(r * 32), static_cast<std::uint8_t>(g * 32),
                                           static_cast<std::uint8_t>(b * 64)));
    return palette;
}

namespace {
// A pixel can index past a short table, for example value 15 with 10 entries; it becomes black
// instead of a read out of bounds.
std::uint32_t TableColour(const DibInfo& info, unsigned index) {
    return index < info.colourTable.size() ? info.colourTable[index] : 0;
}

// One uncompressed row into the bitmap's row `y` (as much of it as the bitmap is wide).
void DecodeRow(const std::uint8_t* row, const DibInfo& info, zlv::Bitmap& out, int y) {
    std::uint32_t* dst = out.Data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.Width());
    for (int x = 0; x < out.Width(); ++x) {
        switch (info.nBitCount) {
        // The leftmost pixel is the top bit of its byte: x = 10 takes byte 1 and shifts it right
        // by 5.
        case 1: dst[x] = TableColour(info, (row[x >> 3] >> (7 - (x & 7))) & 1u); break;
        case 4: dst[x] = TableColour(info, (x & 1) ? row[x >> 1] & 0x0Fu : row[x >> 1] >> 4); break;
        case 8: dst[x] = TableColour(info, row[x]); break;
        case 16: {
            // 5 bits each of red, green and blue, each widened to 8 bits.
            const unsigned v = U16(row + 2 * x);
            // Repeating the top three bits at the bottom makes the range reach both ends: 0 stays
            // 0, 16 becomes 132 and 31 becomes 255, where a shift alone would stop at 248.
            const auto widen = [](unsigned c) { return static_cast<std::uint8_t>((c << 3) | (c >> 2)); };
            dst[x] = zlv::Rgb(widen((v >> 10) & 31u), widen((v >> 5) & 31u), widen(v & 31u));
            break;
        }
        case 24: dst[x] = zlv::Rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
        case 32: dst[x] = zlv::Rgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]); break;
        default: break;
        }
    }
}

// Expands run-length encoded pixels (8 or 4 bits); false when the data ends before its end mark.
bool DecodeRle(const std::uint8_t* p, std::size_t size, const DibInfo& info, zlv::Bitmap& out) {
    const bool four = info.dwCompression == kDibRle4;
    int x = 0;
    int row = 0; // counted from the bottom
    std::size_t i = 0;
    // `x` moves on even when the pixel is not stored, so a run past the right edge does not spill
    // into the next row; only the end-of-line and move codes change the row.
    const auto put = [&](unsigned index) {
        if (x < info.nWidth && row < info.nHeight) out.SetPixel(x, info.nHeight - 1 - row, TableColour(info, index)); // clipped by the bitmap
        ++x;
    };
    while (i + 1 < size) {
        const unsigned count = p[i];
        const unsigned value = p[i + 1];
        i += 2;
        if (count > 0) {
            // In a 4-bit run the value holds two indices that take turns, high half first: count 3
            // with value 0x5A gives 5, 10, 5.
            for (unsigned k = 0; k < count; ++k) put(four ? ((k & 1) ? value & 0x0Fu : value >> 4) : value);
            continue;
        }
        switch (value) {
        case 0: x = 0; ++row; break;  // end of line
        case 1: return true;          // end of bitmap
        case 2:                        // move right and up
            if (i + 1 >= size) return false;
            x += p[i];
            row += p[i + 1];
            i += 2;
            break;
        default: {                     // `value` pixels stored as they are, padded to 16 bits
            // Five 4-bit pixels take 3 bytes and one of padding, so `i` moves on by 4.
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            if (i + bytes > size) return false;
            for (unsigned k = 0; k < value; ++k) put(four ? ((k & 1) ? p[i + k / 2] & 0x0Fu : p[i + k / 2] >> 4) : p[i + k]);
            i += bytes + (bytes & 1);
            break;
        }
        }
        // Above the top row nothing more can be stored, so the picture counts as complete even if
        // no end mark has been read.
        if (row >= info.nHeight) return true;
    }
    return false;
}
} // namespace

bool DecodeDibPixels(const std::uint8_t* data, std::size_t size, const DibInfo& info, zlv::Bitmap& out,
                     int maxWidth, int maxHeight) {
    out = zlv::Bitmap(std::min(info.nWidth, maxWidth), std::min(info.nHeight, maxHeight), 0);
    if (out.IsNull() || !data) return false;
    const std::size_t start = info.dwPixelOffset;
    const std::size_t available = start <= size ? size - start : 0;
    if (info.dwCompression != kDibRgb) {
        out.FillRect(0, 0, out.Width(), out.Height(), TableColour(info, 0));
        return DecodeRle(data + start, std::min<std::size_t>(available, info.dwSizeImage), info, out);
    }
    // The stride follows the full picture width even when the bitmap is narrower, or the rows
    // would drift apart.
    const std::size_t stride = RowBytes(info.nWidth, info.nBitCount);
    for (int r = 0; r < info.nHeight; ++r) {
        // Rows are counted in file order, so a bottom-up picture that ends early lacks its upper
        // part. Rows outside a smaller bitmap count too: the file must hold them for the result to
        // be true.
        if (available < stride * static_cast<std::size_t>(r + 1)) return false;
        const int y = info.bTopDown ? r : info.nHeight - 1 - r;
        if (y < out.Height()) DecodeRow(data + start + stride * static_cast<std::size_t>(r), info, out, y);
    }
    return true;
}

std::string CompanionPath(std::string_view path, std::string_view extension) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    // Searching from the start of the name turns a.b/c.d.bmp with wav into a.b/c.wav: the folder's
    // dot is passed over and the name is cut at its first dot, not its last.
    const std::size_t dot = path.find('.', nameStart);
    std::string companion(path.substr(0, dot == std::string_view::npos ? path.size() : dot));
    companion += '.';
    companion += extension;
    return companion;
}

std::string ClipTitle(const std::uint8_t* data, std::size_t size) {
    if (!data) return " ";
    const std::size_t from = size > 100 ? size - 100 : 0;
    std::size_t i = from;
    while (i + 1 < size && !(data[i] == '~' && data[i + 1] == 'I')) ++i;
    if (i + 1 >= size) return " ";
    i += 3; // the tilde, "I" and the separating space
    std::string read;
    while (i < size && read.size() < 80) {
        const char c = static_cast<char>(data[i++]);
        read += c;
        if (c == '~') break;
    }
    if (read.size() < 2) return " ";
    // The closing tilde was read along with the text: "~I Song ~" leaves "Song ~" here, and
    // dropping two characters gives "Song".
    read.resize(read.size() - 2);
    return read;
}

} // namespace zlvo::media
