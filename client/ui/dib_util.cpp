// Pure helpers over library bitmaps: colour tables and pressed-image numbers.
#include "ui/dib_util.h"

namespace zlvo {

namespace {
// Building the value from single bytes works at any address alignment and on any host byte order.
// The caller must already know that four bytes are readable.
std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
} // namespace

std::vector<std::uint32_t> DibColourTable(const std::uint8_t* dib, std::size_t size) {
    std::vector<std::uint32_t> table;
    // Twelve bytes cover both the size field and the bit count of the short header, so those reads
    // stay in bounds.
    if (!dib || size < 12) return table;
    const std::uint32_t headerSize = Le32(dib);
    std::size_t entries = 0;
    std::size_t entrySize = 4;
    unsigned bitCount = 0;
    if (headerSize == 12) {
        bitCount = Le16(dib + 10);
        entrySize = 3;
        if (bitCount > 8) return table;
        entries = std::size_t{1} << bitCount;
    } else if (headerSize >= 40 && headerSize <= size) {
        bitCount = Le16(dib + 14);
        if (bitCount > 8) return table;
        const std::uint32_t used = Le32(dib + 32);
        entries = used != 0 ? used : (std::size_t{1} << bitCount);
        // The cap keeps the size sum below small: with 8 bits, a 40-byte header and `used` 0, 256
        // entries of 4 bytes need 40 + 1024 = 1064 bytes.
        if (entries > 256) return table;
    } else {
        return table;
    }
    // Without this check a bit count of 0 would pass as a one-entry table, since 1 << 0 is 1.
    if (bitCount == 0) return table;
    if (headerSize + entries * entrySize > size) return table;
    const std::uint8_t* p = dib + headerSize;
    table.reserve(entries);
    for (std::size_t i = 0; i < entries; ++i, p += entrySize)
        table.push_back((std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0]);
    return table;
}

int PressedBitmap(int id) {
    // Even numbers in this range, such as 1206, fall through to the default and return unchanged.
    if (id >= 1205 && id <= 1223 && (id % 2) == 1) return id + 1;
    switch (id) {
    case 1292: return 1329;
    case 1449: return 1450;
    case 1472: return 1473;
    case 1478: return 1479;
    case 1485: return 1486;
    default: return id;
    }
}

} // namespace zlvo
