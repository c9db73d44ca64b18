// Packing of device-independent bitmaps in the BITMAPINFOHEADER layout, little-endian.
#include "dib.h"

namespace art {

namespace {

// Writes the low byte first by shifting, whatever the host's byte order: 0x0128 becomes 28 01.
void Put16(QByteArray& out, std::uint16_t v) {
    out.append(static_cast<char>(v & 0xff));
    out.append(static_cast<char>(v >> 8));
}

void Put32(QByteArray& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.append(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}

} // namespace

QByteArray PackDib(int width, int height, int bitsPerPixel, const std::vector<QRgb>& table,
                   const std::vector<std::uint8_t>& indices) {
    // Rows are padded to four bytes: 5 pixels at 4 bits are 20 bits and take 4 bytes.
    const int stride = ((width * bitsPerPixel + 31) / 32) * 4;
    QByteArray out;
    out.reserve(40 + static_cast<int>(table.size()) * 4 + stride * height);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    // A positive height tells readers that the rows are stored bottom-up, which the loop below
    // must match.
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(bitsPerPixel));
    Put32(out, 0);                                          // uncompressed
    Put32(out, static_cast<std::uint32_t>(stride * height)); // bytes of pixel data
    Put32(out, 2835);                                       // 72 dots per inch
    Put32(out, 2835);
    // The count is written out, so a reader can find the pixels behind a table of any length.
    Put32(out, static_cast<std::uint32_t>(table.size()));
    Put32(out, 0);
    for (QRgb c : table) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
    // The buffer is reused and cleared for each row. This keeps the padding zero and gives the
    // 4-bit branch, which only ORs bits in, an empty start.
    QByteArray row(stride, '\0');
    for (int y = height - 1; y >= 0; --y) {
        row.fill('\0');
        const std::uint8_t* src = indices.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            if (bitsPerPixel == 8) {
                row[x] = static_cast<char>(src[x]);
            } else {
                // Even pixels go into the high half of the byte, so the indices 5 and 9 are stored
                // as 0x59.
                const int shift = (x % 2) == 0 ? 4 : 0;
                row[x / 2] = static_cast<char>(static_cast<std::uint8_t>(row[x / 2]) | ((src[x] & 0x0f) << shift));
            }
        }
        out.append(row);
    }
    return out;
}

} // namespace art
