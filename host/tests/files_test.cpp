// The files area's content and its block sender: the exchange with a client, fault by fault.
#include <gtest/gtest.h>

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "media/dib_file.h"
#include "puzzle.h"
#include "zlv/bitmap.h"
#include "zlvhost/files.h"

namespace zlvhost::files {
namespace {

bool WriteWhole(const std::string& path, const std::string& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && ok;
}

std::string B(std::uint8_t b) { return std::string(1, static_cast<char>(b)); }

// The host's bytes as a readable log: "b1" a block (with "!" when its checksum is wrong, "/2" when
// cut short), "E" EOT, "C" CAN; then "over"/"done"/"drop".
std::string Describe(const Sender::Output& o) {
    std::string log;
    std::size_t i = 0;
    while (i < o.bytes.size()) {
        const auto c = static_cast<std::uint8_t>(o.bytes[i]);
        if (c == kSOH && i + 3 <= o.bytes.size()) {
            const int number = static_cast<std::uint8_t>(o.bytes[i + 1]);
            const std::size_t left = o.bytes.size() - i;
            if (left < static_cast<std::size_t>(kBlockBytes + 4)) {
                log += "b" + std::to_string(number) + "/2 ";
                break;
            }
            unsigned sum = 0;
            for (int k = 0; k < kBlockBytes; ++k) sum += static_cast<std::uint8_t>(o.bytes[i + 3 + static_cast<std::size_t>(k)]);
            const bool good = static_cast<std::uint8_t>(sum) == static_cast<std::uint8_t>(o.bytes[i + 3 + kBlockBytes]);
            log += "b" + std::to_string(number) + (good ? " " : "! ");
            i += kBlockBytes + 4;
        } else {
            log += c == kEOT ? "E " : c == kCAN ? "C " : "? ";
            ++i;
        }
    }
    if (o.hangUp) log += "drop";
    else if (o.finished) log += "done";
    else if (o.over) log += "over";
    while (!log.empty() && log.back() == ' ') log.pop_back();
    return log;
}

TEST(FileSender, Exchanges) {
    const std::string file(3 * kBlockBytes - 10, 'x'); // three blocks, the last one padded
    const std::string nak = B(kNAK), ack = B(kACK), can = B(kCAN);
    const struct {
        const char* name;
        Faults faults;
        std::vector<std::string> client; // what the client sends, one piece at a time
        std::vector<const char*> host;   // the host's answer to each piece
    } cases[] = {
        {"a whole transfer", {}, {ack, nak, ack, ack, ack, ack}, {"", "b1", "b2", "b3", "E", "done"}},
        {"a NAK sends the block again", {}, {nak, nak, ack}, {"b1", "b1", "b2"}},
        {"a bad checksum once", {2, 0, 0, 0}, {nak, ack, nak, ack}, {"b1", "b2!", "b2", "b3"}},
        {"an ACK not heard", {0, 2, 0, 0}, {nak, ack, ack, ack}, {"b1", "b2", "b2", "b3"}},
        {"a cancel after two blocks", {0, 0, 2, 0}, {nak, ack, ack}, {"b1", "b2", "C C over"}},
        {"the line drops in block 2", {0, 0, 0, 2}, {nak, ack}, {"b1", "b2/2 drop"}},
        {"the client cancels", {}, {nak, can + can + can}, {"b1", "over"}},
        {"ten NAKs in a row end it", {},
         {nak, nak, nak, nak, nak, nak, nak, nak, nak, nak, nak},
         {"b1", "b1", "b1", "b1", "b1", "b1", "b1", "b1", "b1", "b1", "C C over"}},
    };
    for (const auto& c : cases) {
        Sender s(file, c.faults);
        for (std::size_t i = 0; i < c.client.size(); ++i)
            EXPECT_EQ(Describe(s.Feed(c.client[i])), c.host[i]) << c.name << " step " << i;
    }
}

TEST(FileSender, BlocksCarryTheFileAndZeroPadding) {
    std::string file;
    for (int i = 0; i < kBlockBytes + 5; ++i) file += static_cast<char>(i * 7);
    Sender s(file, {});
    std::string received = s.Feed(B(kNAK)).bytes.substr(3, kBlockBytes);
    received += s.Feed(B(kACK)).bytes.substr(3, kBlockBytes);
    EXPECT_EQ(received.substr(0, file.size()), file);
    EXPECT_EQ(received.substr(file.size()), std::string(kBlockBytes - 5, '\0'));
    EXPECT_EQ(BlockCount(0), 1);
    EXPECT_EQ(BlockCount(kBlockBytes), 1);
    EXPECT_EQ(BlockCount(kBlockBytes + 1), 2);
}

// What an archive holds, name by name.
std::vector<std::string> Members(const std::string& bytes) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    zip_error_fini(&ze);
    std::vector<std::string> names;
    if (!z) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) names.push_back(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
    zip_discard(z);
    return names;
}

TEST(FilesContent, PicturesSoundsAndArchives) {
    auto part = [](const std::string& name) -> const File* {
        for (const File& f : Parts())
            if (f.name == name) return &f;
        return nullptr;
    };
    // Header size and bit depth (and compression) of each picture form.
    const struct {
        const char* name;
        unsigned header, bits, compression;
    } pictures[] = {{"sunset.bmp", 40, 8, 0}, {"parrot.bmp", 40, 24, 0}, {"clown.bmp", 12, 4, 0}, {"lights.bmp", 40, 8, 1}};
    for (const auto& p : pictures) {
        const File* f = part(p.name);
        ASSERT_NE(f, nullptr) << p.name;
        const auto* b = reinterpret_cast<const std::uint8_t*>(f->bytes.data());
        ASSERT_GT(f->bytes.size(), 60u);
        EXPECT_EQ(f->bytes.substr(0, 2), "BM") << p.name;
        EXPECT_EQ(b[14], p.header) << p.name;
        EXPECT_EQ(b[14 + (p.header == 12 ? 10 : 14)], p.bits) << p.name;
        if (p.header == 40) {
            EXPECT_EQ(b[30], p.compression) << p.name;
        }
        // Every picture has a same-named sound bite.
        const std::string wav = std::string(p.name).substr(0, std::string(p.name).size() - 4) + ".wav";
        ASSERT_NE(part(wav), nullptr) << wav;
        EXPECT_EQ(part(wav)->bytes.substr(0, 4), "RIFF");
    }
    // The uncompressed forms decode with the platform's reader.
    zlv::Bitmap bmp;
    for (const char* name : {"sunset.bmp", "parrot.bmp"}) {
        const File* f = part(name);
        EXPECT_TRUE(zlv::DecodeBmpFile(reinterpret_cast<const std::uint8_t*>(f->bytes.data()), f->bytes.size(), bmp)) << name;
        EXPECT_EQ(bmp.Width(), 160);
    }
    for (const File& f : Offered()) {
        EXPECT_LE(f.name.size(), 15u) << f.name; // the client reads the name from the first 15 characters
        if (f.name.size() > 4 && f.name.substr(f.name.size() - 4) == ".zip") {
            const std::string stem = f.name.substr(0, f.name.size() - 4);
            EXPECT_EQ(Members(f.bytes), (std::vector<std::string>{stem + ".bmp", stem + ".wav"})) << f.name;
        }
    }
    // Made the same way every time.
    EXPECT_EQ(Zip({part("clown.bmp")}), Zip({part("clown.bmp")}));
}

// The department's puzzles load in the crossword game (padded with zeros as a block download leaves
// them), each with most of its list's words laid.
TEST(Files, DepartmentPuzzlesLoadInTheCrosswordGame) {
    char dir[] = "/tmp/zlvhost-puzzles-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    for (const File& f : DepartmentFiles()) {
        SCOPED_TRACE(f.name);
        EXPECT_LE(f.name.size(), 15u);
        ASSERT_FALSE(f.bytes.empty());
        const std::string path = std::string(dir) + "/" + f.name;
        std::string padded = f.bytes;
        padded.resize(static_cast<std::size_t>(BlockCount(f.bytes.size()) * kBlockBytes), '\0');
        ASSERT_TRUE(WriteWhole(path, padded));
        zlvcp::Puzzle puzzle;
        std::string error;
        ASSERT_TRUE(zlvcp::Puzzle::Load(path, &puzzle, &error)) << error;
        EXPECT_GE(puzzle.Clues().size(), 9u);
        EXPECT_LE(puzzle.Dimension(), 13);
        EXPECT_EQ(FindFile(f.name), &f);
    }
    EXPECT_NE(FindFile("newsroom.xwd"), nullptr);
    EXPECT_EQ(FindFile("nosuch.xwd"), nullptr);
    std::filesystem::remove_all(dir);
}

// The Shopping pictures open in the client's picture viewer (padded as a block download leaves
// them): 160 x 120, with a drawing on the paper, each under a name of its own.
TEST(Files, ShopPicturesOpenInThePictureViewer) {
    std::set<std::string> names;
    for (const File& f : ShopPictures()) {
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(names.insert(f.name).second);
        EXPECT_LE(f.name.size(), 12u); // eight letters and ".bmp"
        EXPECT_EQ(FindFile(f.name), &f);
        std::string padded = f.bytes;
        padded.resize(static_cast<std::size_t>(BlockCount(f.bytes.size()) * kBlockBytes), '\0');
        const auto* data = reinterpret_cast<const std::uint8_t*>(padded.data());
        zlvo::media::DibInfo info;
        ASSERT_TRUE(zlvo::media::ReadDibHeader(data, padded.size(), info));
        zlv::Bitmap picture;
        ASSERT_TRUE(zlvo::media::DecodeDibPixels(data, padded.size(), info, picture));
        ASSERT_EQ(picture.Width(), 160);
        ASSERT_EQ(picture.Height(), 120);
        std::set<std::uint32_t> colours;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) colours.insert(picture.Pixel(x, y));
        EXPECT_GE(colours.size(), 4u) << "hardly a drawing";
    }
    EXPECT_EQ(names.size(), 12u);
}

} // namespace
} // namespace zlvhost::files
