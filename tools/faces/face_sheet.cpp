// Review tool: renders a sheet of sample faces through the face library and writes it as a PNG.
//
// Usage: zlvface_sheet OUTPUT.png [COMPOSED_FACES [SEED [SCALE [READY_MADE]]]]
// Rows of composed faces (plausible people picked the way the ready-made faces are), then the 81
// ready-made faces (unless READY_MADE is 0), each shown at SCALE (default 2) times its size.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../zlvface/src/face.h"
#include "zlvface.h"
#include "face_art.h"
#include "zlv/atomic_file.h"

namespace {

// A PNG of 8-bit RGB rows, stored without compression (no library needed).
class PngWriter {
public:
    // Builds the whole PNG in memory: filtered rows first, then a zlib stream around them, then
    // the signature and the chunks. Each row takes 1 + 3 * width bytes, because the format wants a
    // filter byte before the pixels.
    static std::string Encode(const zlv::Bitmap& image) {
        std::string raw;
        for (int y = 0; y < image.Height(); ++y) {
            raw.push_back('\0'); // filter: none
            for (int x = 0; x < image.Width(); ++x) {
                const std::uint32_t p = image.Pixel(x, y);
                raw.push_back(static_cast<char>(zlv::RedOf(p)));
                raw.push_back(static_cast<char>(zlv::GreenOf(p)));
                raw.push_back(static_cast<char>(zlv::BlueOf(p)));
            }
        }
        // Zlib header: deflate with a 32K window, the second byte chosen so that 0x7801 is a
        // multiple of 31, as readers check.
        std::string z = "\x78\x01";
        std::size_t at = 0;
        // Testing at the end gives even an empty image one block, which the stream needs as its
        // final one.
        do { // stored deflate blocks of at most 65535 bytes
            const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
            // The low bit marks the last block and the zero bits above it mean "stored". 70000 raw
            // bytes give a block of 65535 with flag 0, then one of 4465 with flag 1.
            z.push_back(at + n == raw.size() ? '\1' : '\0');
            z.push_back(static_cast<char>(n & 0xFF));
            z.push_back(static_cast<char>(n >> 8));
            // The length is repeated as its complement, low byte first: 4465 is 0x1171, written 71
            // 11 8E EE.
            z.push_back(static_cast<char>(~n & 0xFF));
            z.push_back(static_cast<char>((~n >> 8) & 0xFF));
            z.append(raw, at, n);
            at += n;
        } while (at < raw.size());
        // Adler-32 of the uncompressed rows, without the block headers. It goes out high byte
        // first, unlike the block lengths.
        std::uint32_t a = 1, b = 0;
        for (unsigned char c : raw) {
            a = (a + c) % 65521;
            b = (b + a) % 65521;
        }
        Put32(z, (b << 16) | a);
        std::string ihdr;
        Put32(ihdr, static_cast<std::uint32_t>(image.Width()));
        Put32(ihdr, static_cast<std::uint32_t>(image.Height()));
        // Bit depth 8, colour type 2 (RGB), then three zero settings. The explicit length keeps
        // those zeros; without it the string would end after two bytes.
        ihdr += std::string("\x08\x02\x00\x00\x00", 5);
        std::string png = "\x89PNG\r\n\x1a\n";
        Chunk(png, "IHDR", ihdr);
        Chunk(png, "IDAT", z);
        Chunk(png, "IEND", "");
        return png;
    }

private:
    static void Put32(std::string& s, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
    // Bit-by-bit CRC-32 in the reflected form PNG prescribes; slow but free of tables.
    static std::uint32_t Crc(const std::string& data) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (unsigned char byte : data) {
            c ^= byte;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    }
    // The length counts the data alone, while the checksum covers type and data.
    static void Chunk(std::string& png, const char* type, const std::string& data) {
        Put32(png, static_cast<std::uint32_t>(data.size()));
        const std::string body = std::string(type, 4) + data;
        png += body;
        Put32(png, Crc(body));
    }
};

// Walks the enlarged pixels and divides back, so at scale 2 columns 0 and 1 both show source
// column 0. The scale must be at least 1, which main ensures.
void Place(zlv::Bitmap& sheet, const zlv::Bitmap& face, int left, int top, int scale) {
    for (int y = 0; y < face.Height() * scale; ++y)
        for (int x = 0; x < face.Width() * scale; ++x)
            sheet.SetPixel(left + x, top + y, face.Pixel(x / scale, y / scale));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [COMPOSED_FACES [SEED [SCALE [READY_MADE]]]]\n", argv[0]);
        return 2;
    }
    // COMPOSED_FACES may instead be "v:" and a list of face vectors separated by ";".
    std::vector<std::string> given;
    if (argc > 2 && std::string(argv[2]).rfind("v:", 0) == 0) {
        std::string list = std::string(argv[2]).substr(2);
        // A missing ";" makes the end of the list the end of the item, and the next start then
        // lies past the size and stops the loop. Empty items are skipped.
        for (std::size_t at = 0; at <= list.size();) {
            const std::size_t end = std::min(list.find(';', at), list.size());
            if (end > at) given.push_back(list.substr(at, end - at));
            at = end + 1;
        }
    }
    const int composed = !given.empty() ? static_cast<int>(given.size()) : argc > 2 ? std::atoi(argv[2]) : 40;
    const int seed = argc > 3 ? std::atoi(argv[3]) : 1;
    const int kScale = argc > 4 ? std::max(1, std::atoi(argv[4])) : 2;
    const int ready = argc > 5 ? std::atoi(argv[5]) : 1;
    // At least one column, because the row counts below divide by this.
    const int kColumns = ready ? 10 : std::clamp(composed, 1, 10);
    constexpr int kGap = 6;
    const int cellW = ZLVFACE_WIDTH * kScale + kGap;
    const int cellH = ZLVFACE_HEIGHT * kScale + kGap;
    // Rounds up: 40 faces in 10 columns take 4 rows, and the 81 ready-made ones take 9.
    const int composedRows = (composed + kColumns - 1) / kColumns;
    const int readyRows = ready ? (81 + kColumns - 1) / kColumns : 0;
    zlv::Bitmap sheet(kColumns * cellW + kGap, (composedRows + readyRows) * cellH + 3 * kGap, zlv::Rgb(96, 96, 104));

    for (int n = 0; n < composed; ++n) {
        std::string vector = "0,";
        if (!given.empty()) {
            vector = given[static_cast<std::size_t>(n)];
        } else {
            // Seeds step by 1000, so seed 1 starts at character 1000 and seed 2 at 2000; runs of
            // up to 1000 faces do not overlap.
            for (int part : faceart::CharacterOf(1000 * seed + n).parts) vector += std::to_string(part) + ",";
        }
        const zlv::Bitmap* face = zlvface::BitmapFromVector(vector.c_str());
        if (face == nullptr || face->IsNull()) return 1;
        Place(sheet, *face, kGap + (n % kColumns) * cellW, kGap + (n / kColumns) * cellH, kScale);
        // Printed in the form the "v:" argument accepts, so one face can be rendered again by
        // itself.
        std::printf("%s\n", vector.c_str());
    }
    // Leaves three gaps between the last composed row and the first ready-made one, matching the
    // height given to the sheet.
    const int readyTop = composedRows * cellH + 3 * kGap;
    for (int k = 0; ready && k < 81; ++k) {
        const std::string vector = std::to_string(k) + ",";
        const zlv::Bitmap* face = zlvface::BitmapFromVector(vector.c_str());
        if (face == nullptr || face->IsNull()) return 1;
        Place(sheet, *face, kGap + (k % kColumns) * cellW, readyTop + (k / kColumns) * cellH, kScale);
    }
    std::string error;
    // Reached only when every face was drawn, so a bad vector leaves the output path untouched.
    if (!zlv::WriteFileAtomic(argv[1], PngWriter::Encode(sheet), &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
