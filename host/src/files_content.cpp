// The files the demo service offers, drawn and packed by code: pictures in four bitmap forms with
// same-named sound bites, a viewer record, and zip archives of a picture with its sound.
#include <zip.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <sys/stat.h>

#include "generator.h"
#include "zlvhost/files.h"

namespace zlvhost::files {

namespace {

// Low byte first whatever the machine's byte order, as the bitmap and sound headers need. Bits
// above the sixteenth are dropped, so a bitmap width given to the core header must stay below
// 65536.
void Put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// "BM", file size, reserved, offset of the bits.
std::string FileHeader(std::size_t total, std::size_t bitsOffset) {
    // Always 14 bytes (2 + 4 + 4 + 4), the figure Finish counts on when it works out the offset of
    // the bits.
    std::string h = "BM";
    Put32(h, static_cast<std::uint32_t>(total));
    Put32(h, 0);
    Put32(h, static_cast<std::uint32_t>(bitsOffset));
    return h;
}

// The 40-byte info header. The height is written as a positive number, which in this format means
// that rows run from the bottom up; the writers' loops from height - 1 down to 0 depend on that.
// `colours` is the length of the table that follows, 0 where there is none.
std::string InfoHeader(int width, int height, int bits, std::uint32_t compression, std::size_t imageBytes, int colours) {
    std::string h;
    Put32(h, 40);
    Put32(h, static_cast<std::uint32_t>(width));
    Put32(h, static_cast<std::uint32_t>(height));
    Put16(h, 1);
    Put16(h, static_cast<unsigned>(bits));
    Put32(h, compression);
    Put32(h, static_cast<std::uint32_t>(imageBytes));
    // Pixels per metre across and down, about 72 to the inch.
    Put32(h, 2835);
    Put32(h, 2835);
    Put32(h, static_cast<std::uint32_t>(colours));
    Put32(h, 0);
    return h;
}

// A colour is 0xRRGGBB in the code but blue, green, red in the file: 0xFFE070 becomes 70 E0 FF.
// The info form adds a zero byte to each entry and the core form does not, so a wrong `core` would
// shift every colour after the first.
std::string Table(const std::vector<std::uint32_t>& palette, bool core) {
    std::string t;
    for (std::uint32_t rgb : palette) {
        t += static_cast<char>(rgb & 0xFF);
        t += static_cast<char>((rgb >> 8) & 0xFF);
        t += static_cast<char>((rgb >> 16) & 0xFF);
        if (!core) t += '\0';
    }
    return t;
}

std::string Finish(const std::string& header, const std::string& table, const std::string& bits) {
    // For the sunset: 14 + 40 + 162 colours of 4 bytes = 702, and with 160 x 120 bytes of pixels
    // the file is 19902 bytes long.
    const std::size_t offset = 14 + header.size() + table.size();
    return FileHeader(offset + bits.size(), offset) + header + table + bits;
}

// --- The pictures ----------------------------------------------------------------------------

constexpr int kW = 160, kH = 120;

// Sunset: a sky of 96 warm shades, a sun, and a sea of 64 blues with light on it.
std::vector<std::uint32_t> SunsetPalette() {
    // The order of the entries is a contract with SunsetPixel: 0 to 95 sky, 96 to 159 sea, then
    // the sun and the light. Changing the length of either run moves the indices that SunsetPixel
    // returns as plain numbers.
    std::vector<std::uint32_t> p;
    for (int i = 0; i < 96; ++i) { // sky: purple at the top to orange at the horizon
        const int r = 90 + i * 165 / 95, g = 30 + i * 110 / 95, b = 120 - i * 90 / 95;
        p.push_back(static_cast<std::uint32_t>(r << 16 | g << 8 | b));
    }
    for (int i = 0; i < 64; ++i) { // sea
        const int r = 10 + i, g = 40 + i * 2, b = 90 + i * 2;
        p.push_back(static_cast<std::uint32_t>(r << 16 | g << 8 | b));
    }
    p.push_back(0xFFE070); // 160: the sun
    p.push_back(0xFFC040); // 161: light on the water
    return p;
}
std::uint8_t SunsetPixel(int x, int y) {
    const int horizon = 78;
    const double dx = x - 80, dy = y - 70;
    // The horizon is tested before the sun's circle (radius 22 around 80,70), so the part of the
    // disc from row 78 down is never drawn and the sun appears to be setting.
    if (y < horizon) {
        if (dx * dx + dy * dy < 22 * 22) return 160;
        return static_cast<std::uint8_t>(y * 95 / horizon);
    }
    // The streak narrows by one pixel on each side every six rows, from 23 columns at the horizon
    // to 11 at the bottom. The x / 7 term shifts the every-fifth-row pattern a row at each seventh
    // column, which breaks it into glints.
    if (std::abs(x - 80) < 12 - (y - horizon) / 6 && (y + x / 7) % 5 == 0) return 161;
    // The min keeps the index within the 64 sea shades, so it can't run on into the sun's entry at
    // 160.
    return static_cast<std::uint8_t>(96 + std::min(63, (y - horizon) * 63 / (kH - horizon)));
}

// Parrot: 24-bit colour, a green body, red head, yellow beak, blue tail on a jungle gradient.
std::uint32_t ParrotPixel(int x, int y) {
    // Inside an ellipse with centre (cx, cy) and half-axes rx and ry; a point exactly on the edge
    // counts as outside.
    auto in = [](double px, double py, double cx, double cy, double rx, double ry) {
        const double a = (px - cx) / rx, b = (py - cy) / ry;
        return a * a + b * b < 1.0;
    };
    // The first test that matches wins, so the order of these lines is the layering from front to
    // back: head with its eye, beak, body, tail, branch, jungle. Moving the branch above the tail
    // would draw it across the feathers.
    if (in(x, y, 92, 36, 16, 15)) return in(x, y, 97, 32, 3, 3) ? 0x101010 : 0xE02020;
    if (in(x, y, 110, 40, 8, 5) && x > 104) return 0xF0D020;
    if (in(x, y, 84, 66, 22, 30)) return static_cast<std::uint32_t>((40 + y) << 8 | 0x20 << 16 | 0x30);
    // The tail's middle starts at x = 75 and moves left one pixel every three rows, which gives it
    // its slant.
    if (x > 60 && x < 90 && y > 88 && y < 118 && std::abs(x - 75 + (y - 88) / 3) < 8) return 0x2040E0;
    if (y > 104 && y < 108) return 0x805020; // the branch
    // Within 160 x 120 these stay at or below 39, 199 and 79, so no part spills into its neighbour
    // when they are shifted together. A larger picture would need the sums checked again.
    const int r = 20 + x / 8, g = 80 + (y * 120) / kH, b = 40 + ((x + y) % 40);
    return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

// Clown: sixteen colours, a face with a red nose and a striped hat.
const std::vector<std::uint32_t> kClownPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
// Returns an index into kClownPalette. BmpCore4 keeps four bits of it, so it must stay below 16.
std::uint8_t ClownPixel(int x, int y) {
    const double dx = x - 80, dy = y - 70;
    const double r2 = dx * dx / (38.0 * 38.0) + dy * dy / (42.0 * 42.0);
    // Tested before the face, so the hat covers the top of the head where the two overlap. The
    // pattern is made of six-pixel squares.
    if (y < 34 && std::abs(dx) < (34 - y) * 1.1) return ((x / 6 + y / 6) % 2) ? 12 : 11; // hat
    if (r2 < 1.0) {
        if ((x - 80) * (x - 80) + (y - 74) * (y - 74) < 64) return 9;                    // nose
        if (((x - 66) * (x - 66) + (y - 58) * (y - 58) < 20) || ((x - 94) * (x - 94) + (y - 58) * (y - 58) < 20)) return 4;
        if (y > 88 && y < 94 && std::abs(dx) < 20) return 1;                                  // mouth
        return 15;
    }
    return (x / 10) % 2 ? 14 : 6;
}

// Lighthouse: wide bands of colour (which compress well) and a striped tower.
std::vector<std::uint32_t> LighthousePalette() {
    // Sky bands 0 to 3, sea 4 and 5, tower 7 and 8, the light 9, cliff 10, lamp room 11:
    // LighthousePixel uses these positions as numbers, so new colours belong at the end.
    return {0x203060, 0x305080, 0x4070A0, 0x6090C0, 0x2050A0, 0x1A3A70, 0x606060, 0xFFFFFF,
            0xD02020, 0xFFF080, 0x3A5A2A, 0x222222};
}
std::uint8_t LighthousePixel(int x, int y) {
    // Every shape is a plain rectangle, which keeps runs long for BmpRle8: a row through the tower
    // is three runs (72, 16 and 72 pixels), six bytes in place of 160.
    if (x >= 72 && x < 88 && y >= 20 && y < 96) return (y / 12) % 2 ? 7 : 8; // tower
    if (x >= 68 && x < 92 && y >= 12 && y < 20) return 11;                    // lamp room
    if (x >= 74 && x < 86 && y >= 4 && y < 12) return 9;                      // the light
    if (y >= 96 && y < 104) return 10;                                         // the cliff
    if (y >= 104) return static_cast<std::uint8_t>(4 + (y / 4) % 2);          // sea
    // Only rows 0 to 95 get here, so the result is 0 to 3.
    return static_cast<std::uint8_t>(y / 24);                                  // sky
}

// One long line with the tilde codes in it, then short lines ended by CR LF. Nothing here
// interprets the codes; the text becomes the bytes of tonight.vur as it stands.
std::string ViewerRecord() {
    return "~C ~A Tonight on Zelvo Online ~B ~D ~~ ~~ "
           "Settle in: the week's best on television, picked by the Zelvo team. ~~ ~~ "
           "~A Movies ~B A classic western at eight, then a late-night mystery. ~~ "
           "~A Sports ~B The big game, live from the coast. ~~ "
           "~A Kids ~B Cartoons all morning on Saturday. ~~ ~~ "
           "Open the scrapbin to keep this record for later.\r\n"
           "A tip for the line: when your screen says\r\n"
           "NO CARRIER\r\n"
           "the call has dropped; dial again.\r\n";
}

// A new TV crossword, made by the crossword game's generator from its word list.
std::string NewsroomPuzzle() {
    // One word a line, the answer before the bar and its clue after it.
    static const char kWords[] =
        "BROADCAST|Sent out over the air to every set\n"
        "HEADLINE|The top story in a few words\n"
        "BULLETIN|Short report that interrupts the programme\n"
        "WEATHER|Sun, rain or snow: the forecast segment\n"
        "INTERVIEW|Questions and answers on camera\n"
        "TELEPROMPTER|Screen the anchor reads from\n"
        "SATELLITE|Link that carries the live pictures\n"
        "ANCHOR|Presenter at the news desk\n"
        "EDITOR|Who decides what goes on air\n"
        "LIVE|Happening as you watch\n";
    std::vector<zlvcp::WordClue> words;
    zlvcp::Puzzle puzzle;
    std::string error;
    // The puzzle is generated only if the list parsed; when either step fails the result is an
    // empty string and the error text is dropped.
    if (!zlvcp::ParseWordList(kWords, &words, &error) || !zlvcp::GeneratePuzzle(words, 13, &puzzle, nullptr, &error))
        return {};
    puzzle.SetProject(4);
    return puzzle.Encode();
}

// `parts` are the single pictures and sounds, with no title or description; `offered` is what
// callers are shown, made from them.
struct Catalogue {
    std::vector<File> parts;
    std::vector<File> offered;
};

// Built on the first call and kept until the program ends, so the references handed out by Offered
// and Parts stay valid. The language lets one thread build it while others wait, and nothing
// changes it afterwards.
const Catalogue& Made() {
    static const Catalogue c = [] {
        Catalogue k;
        k.parts = {
            {"sunset.bmp", "", "", Bmp8(kW, kH, SunsetPalette(), SunsetPixel)},
            {"sunset.wav", "", "", Wav({523, 659, 784}, 180)},
            {"parrot.bmp", "", "", Bmp24(kW, kH, ParrotPixel)},
            {"parrot.wav", "", "", Wav({880, 1175, 880, 1175}, 90)},
            {"clown.bmp", "", "", BmpCore4(kW, kH, kClownPalette, ClownPixel)},
            {"clown.wav", "", "", Wav({392, 330, 262}, 200)},
            {"lights.bmp", "", "", BmpRle8(kW, kH, LighthousePalette(), LighthousePixel)},
            {"lights.wav", "", "", Wav({220, 0, 220}, 300)},
        };
        // Gives a pointer into k.parts, so that vector must be complete before this is used and
        // must not grow while a pointer is held. An unknown name gives null: Zip skips it, but the
        // entries below that take ->bytes directly need a name that is in the list.
        auto part = [&k](const char* name) -> const File* {
            for (const File& f : k.parts)
                if (f.name == name) return &f;
            return nullptr;
        };
        k.offered = {
            {"sunset.zip", "sunset.zip  Sunset photo with sound",
             "A sunset over the bay, with the sound of the evening. A photo (256 colours) and its sound bite.",
             Zip({part("sunset.bmp"), part("sunset.wav")})},
            {"parrot.zip", "parrot.zip  Parrot photo with sound",
             "A parrot in the jungle in true colour, with its call. A photo and its sound bite.",
             Zip({part("parrot.bmp"), part("parrot.wav")})},
            {"clown.zip", "clown.zip   Clown photo with sound",
             "The circus clown in sixteen colours, with a fanfare. A photo and its sound bite.",
             Zip({part("clown.bmp"), part("clown.wav")})},
            {"lights.zip", "lights.zip  Lighthouse photo with sound",
             "A lighthouse on the cliff, with its foghorn. A photo and its sound bite.",
             Zip({part("lights.bmp"), part("lights.wav")})},
            {"tonight.vur", "tonight.vur Tonight's picks (record)",
             "The week's best on television, as a record for your scrapbin.", ViewerRecord()},
            {"sunset.bmp", "sunset.bmp  Sunset photo (picture only)", "The sunset photo on its own.", part("sunset.bmp")->bytes},
            {"parrot.wav", "parrot.wav  Parrot call (sound only)", "The parrot's call on its own.", part("parrot.wav")->bytes},
            {"newsroom.xwd", "newsroom.xwd TV crossword: the news",
             "A new TV crossword about the evening news. Save it in your clips folder, then open it from the clip "
             "library to play.",
             NewsroomPuzzle()},
        };
        return k;
    }();
    return c;
}

} // namespace

std::string Bmp8(int width, int height, const std::vector<std::uint32_t>& palette, std::uint8_t (*pixel)(int, int)) {
    // Rows are padded to a multiple of four bytes: width 160 stays 160, width 161 becomes 164.
    const int stride = (width + 3) & ~3;
    std::string bits;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) bits += static_cast<char>(pixel(x, y));
        bits.append(static_cast<std::size_t>(stride - width), '\0');
    }
    return Finish(InfoHeader(width, height, 8, 0, bits.size(), static_cast<int>(palette.size())), Table(palette, false), bits);
}

std::string Bmp24(int width, int height, std::uint32_t (*pixel)(int, int)) {
    // The rounding is done on bytes, not pixels: five pixels are 15 bytes and take a 16-byte row.
    const int stride = (width * 3 + 3) & ~3;
    std::string bits;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = pixel(x, y);
            bits += static_cast<char>(rgb & 0xFF);
            bits += static_cast<char>((rgb >> 8) & 0xFF);
            bits += static_cast<char>((rgb >> 16) & 0xFF);
        }
        bits.append(static_cast<std::size_t>(stride - width * 3), '\0');
    }
    // No colour table, so the bits start at 14 + 40 = 54.
    return Finish(InfoHeader(width, height, 24, 0, bits.size(), 0), std::string(), bits);
}

std::string BmpCore4(int width, int height, const std::vector<std::uint32_t>& palette, std::uint8_t (*pixel)(int, int)) {
    std::string header;
    // The older 12-byte core header: sizes in 16 bits, and no fields for compression or a colour
    // count.
    Put32(header, 12);
    Put16(header, static_cast<unsigned>(width));
    Put16(header, static_cast<unsigned>(height));
    Put16(header, 1);
    Put16(header, 4);
    // Two pixels to a byte, rounded up for an odd width, then to four bytes: width 5 needs 3 bytes
    // and takes 4.
    const int stride = ((width + 1) / 2 + 3) & ~3;
    std::string bits;
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; x += 2) {
            // The left pixel goes in the high half. With an odd width the last low half is filled
            // with 0, without asking `pixel` for a column outside the picture.
            const int hi = pixel(x, y) & 15, lo = x + 1 < width ? pixel(x + 1, y) & 15 : 0;
            row += static_cast<char>(hi << 4 | lo);
        }
        row.resize(static_cast<std::size_t>(stride), '\0');
        bits += row;
    }
    std::vector<std::uint32_t> table = palette;
    // With no count in the header, a reader expects all sixteen entries. A shorter palette is
    // filled up with black; otherwise the bits would be looked for too far on.
    table.resize(16, 0);
    return Finish(header, Table(table, true), bits);
}

std::string BmpRle8(int width, int height, const std::vector<std::uint32_t>& palette, std::uint8_t (*pixel)(int, int)) {
    std::string bits;
    for (int y = height - 1; y >= 0; --y) {
        int x = 0;
        while (x < width) {
            const std::uint8_t v = pixel(x, y);
            // A run is a count byte and a colour byte, so it stops at 255: 300 equal pixels become
            // 255 and 45. It starts at 1 because a count of 0 marks an escape such as the end of a
            // line.
            int run = 1;
            while (x + run < width && run < 255 && pixel(x + run, y) == v) ++run;
            bits += static_cast<char>(run);
            bits += static_cast<char>(v);
            x += run;
        }
        // The length is given because a plain literal would end at its first zero byte and add
        // nothing.
        bits += std::string("\0\0", 2); // end of line
    }
    bits += std::string("\0\1", 2); // end of bitmap
    // Compression 1 is the 8-bit run-length form. The image size must be the packed length here,
    // since it can't be worked out from width and height.
    return Finish(InfoHeader(width, height, 8, 1, bits.size(), static_cast<int>(palette.size())), Table(palette, false), bits);
}

std::string Wav(const std::vector<int>& tones_hz, int tone_ms) {
    constexpr int kRate = 11025;
    std::string samples;
    // Samples in each tone, rounded down: 180 ms gives 1984.
    const int perTone = kRate * tone_ms / 1000;
    for (int hz : tones_hz) {
        for (int i = 0; i < perTone; ++i) {
            // A soft start and end on each tone so it does not click.
            const double edge = std::min(1.0, std::min(i, perTone - i) / 200.0);
            // `edge` climbs from 0 to 1 over 200 samples, about 18 ms, and falls the same way at
            // the end. A tone of 0 Hz is a rest of the same length, as between the two blasts of
            // lights.wav.
            const double v = hz ? std::sin(2 * M_PI * hz * i / kRate) * 90 * edge : 0;
            // Eight-bit samples are unsigned with silence at 128; an amplitude of 90 keeps them
            // between 38 and 218.
            samples += static_cast<char>(static_cast<int>(128 + v));
        }
    }
    std::string w = "RIFF";
    // The bytes after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data chunk's
    // header, then the samples. Sunset's three tones are 5952 samples, so it holds 5988.
    Put32(w, static_cast<std::uint32_t>(36 + samples.size()));
    w += "WAVEfmt ";
    Put32(w, 16);
    Put16(w, 1); // PCM
    Put16(w, 1); // mono
    Put32(w, kRate);
    // Bytes a second, equal to the sample rate because a mono 8-bit sample is one byte. Stereo or
    // 16 bits would change this and the block size after it.
    Put32(w, kRate);
    Put16(w, 1);
    Put16(w, 8);
    w += "data";
    Put32(w, static_cast<std::uint32_t>(samples.size()));
    return w + samples;
}

// Packs the members into an archive held in memory and returns its bytes, or an empty string if
// the archive can't be opened or closed. Null members are left out.
std::string Zip(const std::vector<const File*>& members) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_t* z = out ? zip_open_from_source(out, ZIP_TRUNCATE, &ze) : nullptr;
    zip_error_fini(&ze);
    if (!z) {
        // The archive takes over `out` only when the open succeeds, so on failure it is still ours
        // to free.
        if (out) zip_source_free(out);
        return {};
    }
    // zip_close gives up the archive's hold on `out`. This second hold keeps the finished bytes
    // readable after it, and is the one released at the end.
    zip_source_keep(out);
    for (const File* f : members) {
        if (!f) continue;
        // The final 0 leaves the bytes owned by the File. libzip reads them only in zip_close, so
        // the members must outlive that call.
        zip_source_t* src = zip_source_buffer(z, f->bytes.data(), f->bytes.size(), 0);
        const zip_int64_t i = zip_file_add(z, f->name.c_str(), src, ZIP_FL_ENC_RAW);
        if (i < 0) {
            // A successful add hands `src` to the archive; only a failed one leaves it to be freed
            // here. The other members are still packed.
            zip_source_free(src);
            continue;
        }
        // A fixed time so that the archive's bytes are the same on every run.
        zip_file_set_dostime(z, static_cast<zip_uint64_t>(i), 0x6000, 0x5A21, 0);
    }
    std::string bytes;
    if (zip_close(z) != 0) {
        // A failed close leaves the archive open, so it has to be discarded before our own hold on
        // `out` goes.
        zip_discard(z);
        zip_source_free(out);
        return {};
    }
    // The archive's bytes exist only once zip_close has succeeded; the length is found by seeking
    // to the end and then back before the read.
    if (zip_source_open(out) == 0) {
        zip_source_seek(out, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(out);
        zip_source_seek(out, 0, SEEK_SET);
        if (size > 0) {
            bytes.resize(static_cast<std::size_t>(size));
            zip_source_read(out, bytes.data(), static_cast<zip_uint64_t>(size));
        }
        zip_source_close(out);
    }
    zip_source_free(out);
    return bytes;
}

const std::vector<File>& Offered() { return Made().offered; }
const std::vector<File>& Parts() { return Made().parts; }

// Writes every list into `dir` and stops at the first failure with the path in `error`; files
// already written stay. The result of mkdir isn't looked at: a directory that exists is fine, and
// one that couldn't be made shows up when the first file fails to open. Only the last level of the
// path is created.
bool WriteFiles(const std::string& dir, std::string& error) {
    ::mkdir(dir.c_str(), 0755);
    // sunset.bmp and parrot.wav are in both of the first two lists; they are written twice with
    // the same bytes.
    for (const auto* list : {&Offered(), &Parts(), &DepartmentFiles()}) {
        for (const File& f : *list) {
            const std::string path = dir + "/" + f.name;
            FILE* out = std::fopen(path.c_str(), "wb");
            if (!out || std::fwrite(f.bytes.data(), 1, f.bytes.size(), out) != f.bytes.size()) {
                if (out) std::fclose(out);
                error = "cannot write " + path;
                return false;
            }
            // Buffered bytes may reach the disk only now, so a full disk can first show here,
            // after fwrite has reported success.
            if (std::fclose(out) != 0) {
                error = "cannot write " + path;
                return false;
            }
        }
    }
    return true;
}

} // namespace zlvhost::files
