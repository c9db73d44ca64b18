// Tests of the picture-file reading: headers, palettes, pixels, run-length pictures, companion names
// and clip titles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "media/dib_file.h"

namespace zlvo::media {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low byte first, so the built files are little-endian on any host. Bits above the
// sixteenth are dropped.
void Put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A picture file: optional "BM" header, an information (40) or core (12) header, a colour table
// of `colours` (blue, green, red order in the file) and `pixels` as stored.
struct DibLayout {
    // The test cases fill this aggregate by position, as in {true, false, 2, 2, 8, kDibRgb, 0, 4,
    // ...}, so reordering or inserting a field silently changes what they mean.
    bool fileHeader = true;
    bool core = false;
    int width = 2, height = 2, bitCount = 8;
    std::uint32_t compression = kDibRgb, sizeImage = 0, clrUsed = 0;
    std::vector<std::uint32_t> colours;
    Bytes pixels;
};

// Writes the fields as given, without checking them, so that the tests can also build files that
// must be refused. A core header has no room for compression, sizeImage and clrUsed, which are
// then ignored.
Bytes Make(const DibLayout& s) {
    Bytes dib;
    if (s.core) {
        Put32(dib, 12);
        Put16(dib, static_cast<unsigned>(s.width));
        Put16(dib, static_cast<unsigned>(s.height));
        Put16(dib, 1);
        Put16(dib, static_cast<unsigned>(s.bitCount));
    } else {
        Put32(dib, 40);
        Put32(dib, static_cast<std::uint32_t>(s.width));
        Put32(dib, static_cast<std::uint32_t>(s.height));
        Put16(dib, 1);
        Put16(dib, static_cast<unsigned>(s.bitCount));
        Put32(dib, s.compression);
        Put32(dib, s.sizeImage);
        Put32(dib, 0);
        Put32(dib, 0);
        Put32(dib, s.clrUsed);
        Put32(dib, 0);
    }
    // Entries take 4 bytes after an information header but 3 after a core header, so the fourth
    // byte is added only for the former.
    for (std::uint32_t c : s.colours) {
        dib.push_back(zlv::BlueOf(c));
        dib.push_back(zlv::GreenOf(c));
        dib.push_back(zlv::RedOf(c));
        if (!s.core) dib.push_back(0);
    }
    // Taken before the pixels are appended, because the file header stores where they begin. With
    // a core header and 16 colours this is 12 + 48 = 60, written below as 14 + 60 = 74.
    const std::size_t pixelStart = dib.size();
    dib.insert(dib.end(), s.pixels.begin(), s.pixels.end());
    if (!s.fileHeader) return dib;
    Bytes file{'B', 'M'};
    Put32(file, static_cast<std::uint32_t>(14 + dib.size()));
    Put32(file, 0);
    Put32(file, static_cast<std::uint32_t>(14 + pixelStart));
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

const std::uint32_t kRed = zlv::Rgb(255, 0, 0), kGreen = zlv::Rgb(0, 255, 0), kBlue = zlv::Rgb(0, 0, 255),
                    kWhite = zlv::Rgb(255, 255, 255), kBlack = 0;

// Entries 4 to 14 stay black; the tests use only indexes 1, 2, 3 and 15.
std::vector<std::uint32_t> Sixteen() {
    std::vector<std::uint32_t> table(16, kBlack);
    table[1] = kRed;
    table[2] = kGreen;
    table[3] = kBlue;
    table[15] = kWhite;
    return table;
}

// Decodes a file image, expecting success, and returns its pixels top row first.
std::vector<std::uint32_t> Pixels(const Bytes& file, DibInfo* infoOut = nullptr) {
    // EXPECT is used rather than ASSERT because the latter returns without a value, which a
    // function returning a vector cannot do.
    DibInfo info;
    EXPECT_TRUE(ReadDibHeader(file.data(), file.size(), info));
    zlv::Bitmap bitmap;
    EXPECT_TRUE(DecodeDibPixels(file.data(), file.size(), info, bitmap));
    if (infoOut) *infoOut = info;
    return std::vector<std::uint32_t>(bitmap.Data(), bitmap.Data() + bitmap.Width() * bitmap.Height());
}

struct PixelCase {
    const char* name;
    DibLayout layout;
    std::vector<std::uint32_t> expected; // 2 x 2, top row first
};

// In the 8-bit cases the first stored row {3, 2} is blue and green and becomes the bottom row; {1,
// 0} is red and black on top. In the 1-bit case 0x40 starts with bits 01, black then white, and
// 0x80 with 10. A 24-bit row has 6 bytes of colour and 2 of padding.
TEST(DibFile, DecodesEveryDepthBottomUp) {
    // Rows are stored bottom row first and padded to 4 bytes.
    const PixelCase cases[] = {
        {"8 bits with file header", {true, false, 2, 2, 8, kDibRgb, 0, 4, {kBlack, kRed, kGreen, kBlue}, {3, 2, 0, 0, 1, 0, 0, 0}},
         {kRed, kBlack, kBlue, kGreen}},
        {"8 bits, packed DIB without file header", {false, false, 2, 2, 8, kDibRgb, 0, 4, {kBlack, kRed, kGreen, kBlue}, {3, 2, 0, 0, 1, 0, 0, 0}},
         {kRed, kBlack, kBlue, kGreen}},
        {"1 bit", {true, false, 2, 2, 1, kDibRgb, 0, 0, {kBlack, kWhite}, {0x40, 0, 0, 0, 0x80, 0, 0, 0}},
         {kWhite, kBlack, kBlack, kWhite}},
        {"core header, 16 colours with 3-byte entries", {true, true, 2, 2, 4, kDibRgb, 0, 0, Sixteen(), {0x3F, 0, 0, 0, 0x12, 0, 0, 0}},
         {kRed, kGreen, kBlue, kWhite}},
        {"24 bits", {true, false, 2, 2, 24, kDibRgb, 0, 0, {}, {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0}},
         {kRed, kWhite, kBlue, kGreen}},
        {"colour index beyond the table is black", {true, false, 2, 2, 8, kDibRgb, 0, 2, {kRed, kGreen}, {7, 1, 0, 0, 0, 0, 0, 0}},
         {kRed, kRed, kBlack, kGreen}},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Pixels(Make(c.layout)), c.expected);
    }
}

TEST(DibFile, HeaderFacts) {
    // A core header is widened; the image size is computed when the header gives 0.
    DibInfo info;
    // Three pixels of 4 bits need 12 bits, which is 2 bytes padded to 4. Five such rows give the
    // 20 pixel bytes passed here and the image size expected below.
    const Bytes core = Make({true, true, 3, 5, 4, kDibRgb, 0, 0, Sixteen(), Bytes(20, 0)});
    ASSERT_TRUE(ReadDibHeader(core.data(), core.size(), info));
    EXPECT_TRUE(info.bCoreHeader);
    EXPECT_EQ(info.nColours, 16);
    EXPECT_EQ(info.dwSizeImage, 4u * 5u);
    EXPECT_EQ(info.dwPixelOffset, 14u + 12u + 16u * 3u);
    EXPECT_EQ(info.colourTable[1], kRed);

    // 24-bit pictures have no table: the palette is 8 x 8 x 4 levels.
    const Bytes truecolour = Make({true, false, 1, 1, 24, kDibRgb, 0, 0, {}, Bytes(4, 0)});
    ASSERT_TRUE(ReadDibHeader(truecolour.data(), truecolour.size(), info));
    // The expected entries follow index = red * 32 + green * 4 + blue, with red and green in steps
    // of 32 and blue in steps of 64. Index 4 is therefore green level 1, and 255 = 7 * 32 + 7 * 4
    // + 3 gives 224, 224, 192.
    const std::vector<std::uint32_t> palette = DibPalette(info);
    ASSERT_EQ(palette.size(), 256u);
    EXPECT_EQ(palette[0], zlv::Rgb(0, 0, 0));
    EXPECT_EQ(palette[1], zlv::Rgb(0, 0, 64));
    EXPECT_EQ(palette[4], zlv::Rgb(0, 32, 0));
    EXPECT_EQ(palette[255], zlv::Rgb(224, 224, 192));
}

TEST(DibFile, RefusesWhatIsNoPicture) {
    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes badHeader = Make({});
    badHeader[14] = 20; // a header size that is neither 12 nor 40
    Bytes twoPlanes = Make({});
    // The plane count follows the 14-byte file header and the 4-byte size, width and height, hence
    // 14 + 12.
    twoPlanes[14 + 12] = 2;
    const Case cases[] = {
        {"empty", {}},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!', '!'}},
        {"only a file header", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"unknown header size", badHeader},
        {"two planes", twoPlanes},
        {"depth 5", Make({true, false, 2, 2, 5, kDibRgb, 0, 0, {}, Bytes(8, 0)})},
        {"width 0", Make({true, false, 0, 2, 8, kDibRgb, 0, 0, {}, {}})},
        {"run-length code on a 24-bit picture", Make({true, false, 2, 2, 24, kDibRle8, 0, 0, {}, Bytes(16, 0)})},
        {"colour table cut short", Make({true, false, 2, 2, 8, kDibRgb, 0, 0, {kRed, kGreen}, {}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DibInfo info;
        EXPECT_FALSE(ReadDibHeader(c.file.data(), c.file.size(), info));
    }
}

TEST(DibFile, ShortPixelDataKeepsTheRowsRead) {
    // Two of four rows present: the bottom rows are drawn, the rest stays black.
    const Bytes file = Make({true, false, 1, 4, 8, kDibRgb, 0, 2, {kBlack, kRed}, {1, 0, 0, 0, 1, 0, 0, 0}});
    DibInfo info;
    ASSERT_TRUE(ReadDibHeader(file.data(), file.size(), info));
    zlv::Bitmap bitmap;
    EXPECT_FALSE(DecodeDibPixels(file.data(), file.size(), info, bitmap));
    // Stops the test here if the bitmap was not made at full height, as the pixel reads below rely
    // on it.
    ASSERT_EQ(bitmap.Height(), 4);
    EXPECT_EQ(bitmap.Pixel(0, 0), kBlack);
    EXPECT_EQ(bitmap.Pixel(0, 2), kRed);
    EXPECT_EQ(bitmap.Pixel(0, 3), kRed);
}

TEST(DibFile, RunLengthPictures) {
    const std::vector<std::uint32_t> table{kBlack, kRed, kGreen, kBlue};
    // 8 bits, 4 x 2: bottom row runs of 3 red and 1 blue; top row a move right by 2, then green.
    const Bytes rle8 = Make({true, false, 4, 2, 8, kDibRle8, 0, 4, table,
                             {3, 1, 1, 3, 0, 0, 0, 2, 2, 0, 1, 2, 0, 1}});
    // The codes read: 3 times red, 1 blue, 0 0 ends the row, 0 2 2 0 moves right by 2 and up by 0,
    // 1 green, 0 1 ends the picture. Pixels that no code reaches are expected to be black.
    EXPECT_EQ(Pixels(rle8), (std::vector<std::uint32_t>{kBlack, kBlack, kGreen, kBlack, kRed, kRed, kRed, kBlue}));
    // 4 bits, 4 x 1: an absolute run of 3 (indexes 1 2 3, padded to 16 bits), then a run of one 0.
    const Bytes rle4 = Make({true, false, 4, 1, 4, kDibRle4, 0, 4, table, {0, 3, 0x12, 0x30, 1, 0x00, 0, 1}});
    // The absolute run takes its indexes from the half bytes of 0x12 and 0x30; the last half byte
    // only fills up the 16 bits.
    EXPECT_EQ(Pixels(rle4), (std::vector<std::uint32_t>{kRed, kGreen, kBlue, kBlack}));
    // Data that stops before its end mark is reported.
    const Bytes cut = Make({true, false, 4, 2, 8, kDibRle8, 0, 4, table, {3, 1}});
    DibInfo info;
    ASSERT_TRUE(ReadDibHeader(cut.data(), cut.size(), info));
    zlv::Bitmap bitmap;
    EXPECT_FALSE(DecodeDibPixels(cut.data(), cut.size(), info, bitmap));
}

TEST(DibFile, CompanionNames) {
    struct Case {
        const char* path;
        const char* extension;
        const char* expected;
    };
    const Case cases[] = {
        {"clips/tonight.bmp", "wav", "clips/tonight.wav"},
        {"clips/tonight.wav", "bmp", "clips/tonight.bmp"},
        {"clips/late.show.bmp", "wav", "clips/late.wav"},          // the part before the first dot
        {"/home/u/.local/share/clips/x.bmp", "wav", "/home/u/.local/share/clips/x.wav"}, // folders' dots do not count
        {"clips/noextension", "wav", "clips/noextension.wav"},
        {"tonight.WAV", "bmp", "tonight.bmp"},
    };
    // The extension is passed without its dot. What follows the first dot of the file name is
    // replaced whatever its case, and a name without a dot gets the extension appended.
    for (const Case& c : cases) EXPECT_EQ(CompanionPath(c.path, c.extension), c.expected) << c.path;
}

// The title is the text between "~I" and "~J" without the blanks around it. When none is found the
// result is a single blank, not an empty string.
TEST(DibFile, ClipTitles) {
    struct Case {
        const char* name;
        std::string contents;
        const char* expected;
    };
    const Case cases[] = {
        {"caption at the end", "RIFF....data~~ ~I Late Night Laughs ~J", "Late Night Laughs"},
        {"no caption code", "BM......pixels", " "},
        {"caption too far from the end", "~I Early ~J" + std::string(120, 'x'), " "},
        {"empty", "", " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClipTitle(reinterpret_cast<const std::uint8_t*>(c.contents.data()), c.contents.size()), c.expected);
    }
}

} // namespace
} // namespace zlvo::media
