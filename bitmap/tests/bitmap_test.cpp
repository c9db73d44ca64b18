// The RGB bitmap's clipping and the packed-DIB codec: round trips at every depth, hand-made DIBs, refusals.
#include <gtest/gtest.h>

#include <cstring>

#include "zlv/bitmap.h"

namespace {

using zlv::Bitmap;
using zlv::Rgb;

// A bitmap using exactly `colours` distinct colours (when it has that many pixels), in raster order.
Bitmap Pattern(int width, int height, int colours) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Numbers pixels in raster order and wraps at `colours`: with 3 colours the pixels run
            // 0, 1, 2, 0, and so on.
            const int k = (y * width + x) % colours;
            // Red alone repeats after 256 values, so green steps from 3 to 103 at k = 256 to keep
            // colours distinct. Blue stays 200, so no pixel equals the black given for unknown
            // indexes.
            b.SetPixel(x, y, Rgb(static_cast<std::uint8_t>(k & 255), static_cast<std::uint8_t>((k >> 8) * 100 + 3),
                                 200));
        }
    }
    return b;
}

TEST(Bitmap, ClipsEveryAccessToItsArea) {
    Bitmap b(4, 3, Rgb(1, 2, 3));
    EXPECT_EQ(b.Pixel(3, 2), Rgb(1, 2, 3));
    EXPECT_EQ(b.Pixel(4, 0), 0u);
    EXPECT_EQ(b.Pixel(-1, 0), 0u);
    b.SetPixel(-1, -1, 5); // ignored
    // Only columns 0 and 1 of rows 1 and 2 lie inside, so (1, 2) changes and its neighbour (2, 2)
    // does not.
    b.FillRect(-10, 1, 12, 100, Rgb(9, 9, 9));
    EXPECT_EQ(b.Pixel(1, 2), Rgb(9, 9, 9));
    EXPECT_EQ(b.Pixel(2, 2), Rgb(1, 2, 3));
    Bitmap dot(3, 3, Rgb(7, 7, 7));
    // Only the source pixel (0, 2) lands inside, at (3, 0); the source ends there, so (3, 1) keeps
    // its colour.
    b.Blit(dot, 3, -2);
    EXPECT_EQ(b.Pixel(3, 0), Rgb(7, 7, 7));
    EXPECT_EQ(b.Pixel(3, 1), Rgb(1, 2, 3));
    EXPECT_TRUE(Bitmap(0, 5).IsNull());
    EXPECT_TRUE(Bitmap(5, Bitmap::kMaxSide + 1).IsNull());
}

struct DepthCase {
    int bitsPerPixel; // asked for (0: smallest that fits)
    int colours;      // colours in the picture
    int width;        // odd widths exercise the row padding
    int storedBits;   // depth written
};

// Runs one body over each DepthCase, so a new depth or width needs only another row in the list
// below.
class DibRoundTrip : public ::testing::TestWithParam<DepthCase> {};

TEST_P(DibRoundTrip, DecodesToTheSamePixels) {
    const DepthCase c = GetParam();
    const Bitmap picture = Pattern(c.width, 5, c.colours);
    const std::vector<std::uint8_t> dib = zlv::EncodePackedDib(picture, c.bitsPerPixel);
    ASSERT_FALSE(dib.empty());
    // Byte 14 is the low byte of the depth field, which shows what a request of 0 was resolved to.
    EXPECT_EQ(dib[14], c.storedBits);
    Bitmap back;
    ASSERT_TRUE(zlv::DecodePackedDib(dib.data(), dib.size(), back));
    // Compares sizes as well as pixels, so flipped rows or padding taken for pixels would show up
    // here.
    EXPECT_EQ(back, picture);

    const std::vector<std::uint8_t> file = zlv::EncodeBmpFile(picture, c.bitsPerPixel);
    ASSERT_EQ(file.size(), dib.size() + 14);
    ASSERT_TRUE(zlv::DecodeBmpFile(file.data(), file.size(), back));
    EXPECT_EQ(back, picture);
}

// The cases with depth 0 probe the thresholds: 1 colour gives 1 bit, 9 give 4, 17 give 8 and 257
// give 24. The last needs 67 x 5 = 335 pixels to show all its colours.
INSTANTIATE_TEST_SUITE_P(Depths, DibRoundTrip,
                         ::testing::Values(DepthCase{1, 2, 13, 1}, DepthCase{4, 16, 7, 4}, DepthCase{8, 200, 67, 8},
                                           DepthCase{24, 300, 5, 24}, DepthCase{0, 1, 3, 1}, DepthCase{0, 9, 9, 4},
                                           DepthCase{0, 17, 9, 8}, DepthCase{0, 257, 67, 24},
                                           DepthCase{8, 2, 1, 8}));

TEST(Dib, RefusesDepthsTooSmallForTheColours) {
    // In order: 3 colours against the 2 of one bit, 17 against the 16 of four bits, a depth that
    // is not supported, and a null bitmap.
    EXPECT_TRUE(zlv::EncodePackedDib(Pattern(6, 6, 3), 1).empty());
    EXPECT_TRUE(zlv::EncodePackedDib(Pattern(9, 9, 17), 4).empty());
    EXPECT_TRUE(zlv::EncodePackedDib(Pattern(4, 4, 2), 16).empty());
    EXPECT_TRUE(zlv::EncodePackedDib(Bitmap(), 0).empty());
}

// A hand-made 2 x 2 top-down 4-bit DIB with a 3-colour table, one index beyond it, and a stride of 4.
std::vector<std::uint8_t> SmallTopDownDib() {
    // Header, three table entries of 4 bytes, and two rows of 4 bytes: 60 bytes with nothing to
    // spare, which the truncation test relies on.
    std::vector<std::uint8_t> d(40 + 12 + 8, 0);
    d[0] = 40;
    d[4] = 2;                       // width
    // All four bytes become FF first, so changing the lowest to FE gives 0xFFFFFFFE, which is -2.
    std::memset(d.data() + 8, 0xFF, 4);
    d[8] = 0xFE;                    // height -2: top-down
    d[12] = 1;                      // planes
    d[14] = 4;                      // bits per pixel
    d[32] = 3;                      // colours used
    const std::uint8_t table[12] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0}; // red, green, blue
    std::memcpy(d.data() + 40, table, 12);
    d[52] = 0x01;                   // row 0: red, green
    d[56] = 0x2F;                   // row 1: blue, index 15 (beyond the table)
    return d;
}

TEST(Dib, DecodesTopDownRowsAndBlacksOutUnknownIndexes) {
    const std::vector<std::uint8_t> d = SmallTopDownDib();
    Bitmap b;
    ASSERT_TRUE(zlv::DecodePackedDib(d.data(), d.size(), b));
    EXPECT_EQ(b.Pixel(0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(b.Pixel(1, 0), Rgb(0, 255, 0));
    EXPECT_EQ(b.Pixel(0, 1), Rgb(0, 0, 255));
    EXPECT_EQ(b.Pixel(1, 1), 0u);
}

TEST(Dib, RefusesMalformedInputWithoutReadingPastIt) {
    const std::vector<std::uint8_t> good = SmallTopDownDib();
    struct Damage {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
    };
    // Each row breaks one byte of a valid DIB. The last sets the second byte of the header size,
    // making it 40 + 256 = 296, more than the 60 bytes given.
    const Damage rows[] = {
        {"header size below 40", 0, 12},   {"width 0", 4, 0},           {"two planes", 12, 2},
        {"16 bits per pixel", 14, 16},     {"RLE compression", 16, 2},  {"colour table too long", 32, 17},
        {"header larger than the data", 1, 1},
    };
    for (const Damage& row : rows) {
        std::vector<std::uint8_t> d = good;
        d[row.offset] = row.value;
        // Starts as a non-null bitmap, so the IsNull check proves that a refusal clears the
        // output.
        Bitmap b(1, 1);
        EXPECT_FALSE(zlv::DecodePackedDib(d.data(), d.size(), b)) << row.what;
        EXPECT_TRUE(b.IsNull()) << row.what;
    }
    // Every truncation of a valid DIB is refused, and so is a huge declared size.
    for (std::size_t n = 0; n < good.size(); ++n) {
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        Bitmap b;
        EXPECT_FALSE(zlv::DecodePackedDib(cut.data(), cut.size(), b)) << n;
    }
    std::vector<std::uint8_t> huge = good;
    // A width of 0x7F7F7F7F is positive but far beyond kMaxSide.
    std::memset(huge.data() + 4, 0x7F, 4);
    Bitmap b;
    EXPECT_FALSE(zlv::DecodePackedDib(huge.data(), huge.size(), b));
    huge = good;
    const std::uint8_t minHeight[4] = {0, 0, 0, 0x80}; // INT32_MIN
    std::memcpy(huge.data() + 8, minHeight, 4);
    EXPECT_FALSE(zlv::DecodePackedDib(huge.data(), huge.size(), b));
}

TEST(Dib, FileHeaderMustSayBmAndPointInsideTheFile) {
    // Four colours select 4 bits, so the bits start at 14 + 40 + 16 = 70 and three rows of 4 bytes
    // end the file at 82.
    std::vector<std::uint8_t> file = zlv::EncodeBmpFile(Pattern(3, 3, 4));
    Bitmap b;
    ASSERT_TRUE(zlv::DecodeBmpFile(file.data(), file.size(), b));
    std::vector<std::uint8_t> bad = file;
    bad[0] = 'X';
    EXPECT_FALSE(zlv::DecodeBmpFile(bad.data(), bad.size(), b));
    bad = file;
    // Together the two bytes make the offset 65535, past the end of the 82-byte file.
    bad[10] = 0xFF;
    bad[11] = 0xFF;
    EXPECT_FALSE(zlv::DecodeBmpFile(bad.data(), bad.size(), b));
    // The offset is still valid here, but only 11 of the 12 bytes of bits remain.
    bad.assign(file.begin(), file.end() - 1);
    EXPECT_FALSE(zlv::DecodeBmpFile(bad.data(), bad.size(), b));
}

} // namespace
