// Tests of the bitmap resource library: loaded by name, every number the windows draw is present at
// the size their layout needs, missing numbers are reported missing, and all share one palette;
// also the program's own bitmaps and the shipped sounds.
#include "zlvo_program_bitmaps.h"
#include "zlvovga.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

std::uint32_t Read32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

struct Dib {
    const std::uint8_t* bytes = nullptr;
    std::uint32_t size = 0;
    int Width() const { return static_cast<int>(Read32(bytes + 4)); }
    int Height() const { return static_cast<int>(Read32(bytes + 8)); }
    int Bits() const { return Read16(bytes + 14); }
    std::uint32_t Colours() const { return Read32(bytes + 32); }
    const std::uint8_t* Table() const { return bytes + 40; }
    const std::uint8_t* Pixels() const { return bytes + 40 + Colours() * 4; }
};

class Library : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_module = dlopen(ZLVOVGA_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(s_module, nullptr) << dlerror();
        s_find = reinterpret_cast<ZlvovgaFindBitmapProc>(dlsym(s_module, "ZLVOVGA_FINDBITMAP"));
        s_count = reinterpret_cast<ZlvovgaBitmapCountProc>(dlsym(s_module, "ZLVOVGA_BITMAPCOUNT"));
        s_list = reinterpret_cast<ZlvovgaBitmapListProc>(dlsym(s_module, "ZLVOVGA_BITMAPLIST"));
    }
    static void TearDownTestSuite() {
        if (s_module != nullptr) {
            dlclose(s_module);
            s_module = nullptr;
        }
    }
    void SetUp() override {
        ASSERT_NE(s_find, nullptr);
        ASSERT_NE(s_count, nullptr);
        ASSERT_NE(s_list, nullptr);
    }
    static Dib Find(std::uint16_t id) {
        Dib d;
        d.bytes = s_find(id, &d.size);
        return d;
    }
    static std::vector<std::uint16_t> Ids() {
        std::vector<std::uint16_t> ids(s_count());
        s_list(ids.data(), static_cast<std::uint32_t>(ids.size()));
        return ids;
    }

    static void* s_module;
    static ZlvovgaFindBitmapProc s_find;
    static ZlvovgaBitmapCountProc s_count;
    static ZlvovgaBitmapListProc s_list;
};

void* Library::s_module = nullptr;
ZlvovgaFindBitmapProc Library::s_find = nullptr;
ZlvovgaBitmapCountProc Library::s_count = nullptr;
ZlvovgaBitmapListProc Library::s_list = nullptr;

// Checks the header, the colour table size and that the declared sizes fit the bytes.
void ExpectWellFormed(const Dib& d, std::uint16_t id) {
    ASSERT_NE(d.bytes, nullptr) << id;
    ASSERT_GE(d.size, 40u) << id;
    EXPECT_EQ(Read32(d.bytes), 40u) << id;
    EXPECT_EQ(Read16(d.bytes + 12), 1) << id;        // planes
    EXPECT_EQ(Read32(d.bytes + 16), 0u) << id;        // uncompressed
    ASSERT_TRUE(d.Bits() == 8 || d.Bits() == 4) << id;
    EXPECT_EQ(d.Colours(), d.Bits() == 8 ? 256u : 16u) << id;
    ASSERT_GT(d.Width(), 0) << id;
    ASSERT_GT(d.Height(), 0) << id;
    const std::uint32_t stride = ((static_cast<std::uint32_t>(d.Width()) * d.Bits() + 31) / 32) * 4;
    EXPECT_EQ(Read32(d.bytes + 20), stride * d.Height()) << id;
    EXPECT_EQ(d.size, 40 + d.Colours() * 4 + stride * d.Height()) << id;
}

// Every number the windows draw, with the size their layout requires: exact where a control or
// window takes the picture's size or a picture fills a fixed window, otherwise at most that size.
struct Expected {
    std::uint16_t id;
    int width;
    int height;
    bool exact;
};

std::vector<Expected> Named() {
    std::vector<Expected> v;
    auto add = [&v](int first, int last, int w, int h, bool exact) {
        for (int id = first; id <= last; ++id) {
            v.push_back({static_cast<std::uint16_t>(id), w, h, exact});
        }
    };
    add(999, 999, 48, 64, true);         // clip library icons, 3 x 4 of 16 x 16
    add(1037, 1049, 37, 37, true);       // horoscope buttons, 37 x 37
    add(1347, 1359, 37, 37, true);       // and their pressed images
    add(1107, 1107, 22, 17, false);      // extended listings entry
    add(1205, 1224, 22, 17, false);      // menu pictures with pressed images
    add(1292, 1292, 22, 17, false);      // tonight's primetime entry
    add(1329, 1329, 22, 17, false);
    add(1472, 1473, 22, 17, false);
    add(1478, 1479, 22, 17, false);
    add(1485, 1486, 22, 17, false);
    add(1264, 1264, 64, 64, false);      // dialog pattern
    add(1330, 1330, 270, 40, false);     // divider under the form titles
    add(1437, 1437, 638, 480, true);     // TV page and player backgrounds fill the page
    add(1439, 1446, 30, 480, true);      // tab strips
    add(1447, 1447, 612, 480, false);    // department page background, from x 20
    add(1448, 1448, 598, 400, false);    // featured panel, from (40, 80)
    add(1449, 1450, 28, 32, false);      // list row buttons, rows 32 apart, labels from x 390
    add(1451, 1470, 26, 84, true);       // tabs: 86 apart, on a 30-pixel strip
    add(1471, 1471, 319, 80, false);     // department banners
    add(1474, 1476, 319, 80, false);
    add(1484, 1484, 319, 80, false);
    add(1477, 1477, 340, 480, true);     // cover artwork from x 298 to the page's edge
    add(1480, 1480, 618, 480, false);    // blank page
    add(1481, 1481, 341, 480, false);
    add(1482, 1482, 618, 480, false);
    add(1487, 1487, 638 - 60, 480, false); // remote control on the cover page
    add(1488, 1497, 125, 24, true);      // remote keys
    add(1498, 1499, 44 - 18, 40 - 14, false); // remote lamp, inside the lamp window from (18, 14)
    add(1500, 1500, 640, 480, false);    // dialog backgrounds
    add(1501, 1508, 100, 40, false);     // dialog buttons
    add(1509, 1509, 640, 480, false);
    add(1510, 1513, 640, 440, true);     // welcome splash, 640 x 440
    add(1514, 1514, 485 - 75, 336, false); // dialing box, drawn at (75, 0) of 485 x 336
    add(1515, 1515, 482, 356, false);
    add(1516, 1519, 482, 356, false);    // sign-on buttons
    add(1520, 1524, 640, 480, false);    // offline mail buttons, address book
    add(1525, 1526, 29, 34, true);       // home button 29 x 34
    add(1527, 1528, 75, 37, true);       // bottom buttons
    add(1529, 1532, 75, 38, true);
    add(1533, 1538, 46, 38, true);
    add(1542, 1543, 28, 32, false);      // viewer Cancel, in a button the size of 1449
    add(1546, 1547, 270, 200, false);
    add(1548, 1549, 138, 480 - 364, false); // remote guide key at (10, 364)
    add(1550, 1550, 249, 104, true);     // calendar face
    add(1551, 1552, 12, 11, true);       // small Cancel 12 x 11
    add(1553, 1556, 19, 18, true);       // Cancel, More and Search 19 x 18
    add(1557, 1558, 482, 356, false);
    add(2009, 2009, 1024, 768, false);   // logo
    add(2012, 2012, 256, 256, false);    // document area tile
    return v;
}

TEST_F(Library, EveryNamedNumberIsPresentAtItsSize) {
    for (const Expected& e : Named()) {
        const Dib d = Find(e.id);
        ASSERT_NE(d.bytes, nullptr) << "bitmap " << e.id << " is missing";
        ExpectWellFormed(d, e.id);
        if (e.exact) {
            EXPECT_EQ(d.Width(), e.width) << e.id;
            EXPECT_EQ(d.Height(), e.height) << e.id;
        } else {
            EXPECT_LE(d.Width(), e.width) << e.id;
            EXPECT_LE(d.Height(), e.height) << e.id;
        }
    }
}

TEST_F(Library, PressedImagesMatchTheirButtons) {
    // The pairs of the pressed-image rule, the tabs and the named normal/pressed pairs.
    std::vector<std::pair<int, int>> pairs = {{1292, 1329}, {1449, 1450}, {1472, 1473}, {1478, 1479}, {1485, 1486},
                                              {1516, 1517}, {1518, 1519}, {1557, 1558}, {1548, 1549}, {1525, 1526},
                                              {1542, 1543}, {1520, 1521}, {1523, 1524}, {1553, 1554}, {1555, 1556}};
    for (int id = 1205; id <= 1223; id += 2) {
        pairs.emplace_back(id, id + 1);
    }
    for (int id = 1451; id <= 1469; id += 2) {
        pairs.emplace_back(id, id + 1);
    }
    for (int i = 0; i < 5; ++i) {
        pairs.emplace_back(1488 + i, 1493 + i);
    }
    for (int i = 0; i < 4; ++i) {
        pairs.emplace_back(1501 + i, 1505 + i);
    }
    for (int id = 1527; id <= 1537; id += 2) {
        pairs.emplace_back(id, id + 1);
    }
    for (int i = 0; i < 13; ++i) {
        pairs.emplace_back(1037 + i, 1347 + i);
    }
    for (const auto& [normal, pressed] : pairs) {
        const Dib a = Find(static_cast<std::uint16_t>(normal));
        const Dib b = Find(static_cast<std::uint16_t>(pressed));
        ASSERT_NE(a.bytes, nullptr) << normal;
        ASSERT_NE(b.bytes, nullptr) << pressed;
        EXPECT_EQ(a.Width(), b.Width()) << normal << " / " << pressed;
        EXPECT_EQ(a.Height(), b.Height()) << normal << " / " << pressed;
        EXPECT_NE(0, std::memcmp(a.Pixels(), b.Pixels(), a.size - 40 - a.Colours() * 4))
            << "pressed image " << pressed << " looks the same as " << normal;
    }
}

TEST_F(Library, TabsAndStripsAgreeOnTheirColumn) {
    // Every tab and every strip has one size, so the page layouts built from bitmap 1439 hold.
    const Dib strip = Find(1439);
    const Dib tab = Find(1451);
    ASSERT_NE(strip.bytes, nullptr);
    ASSERT_NE(tab.bytes, nullptr);
    for (int id = 1440; id <= 1446; ++id) {
        EXPECT_EQ(Find(static_cast<std::uint16_t>(id)).Width(), strip.Width()) << id;
    }
    for (int id = 1452; id <= 1470; ++id) {
        EXPECT_EQ(Find(static_cast<std::uint16_t>(id)).Width(), tab.Width()) << id;
        EXPECT_EQ(Find(static_cast<std::uint16_t>(id)).Height(), tab.Height()) << id;
    }
    // Right-hand tabs sit 2 to 4 pixels into the strip and must end inside the page (638).
    EXPECT_LE(4 + tab.Width(), strip.Width());
    EXPECT_LE(632 - strip.Width() + 4 + tab.Width(), 638);
    // The department rows (label from x 390, 210 wide) end left of the right strip.
    EXPECT_LE(390 + 210, 632 - strip.Width());
}

TEST_F(Library, MissingNumbersAreReportedMissing) {
    const std::vector<std::uint16_t> ids = Ids();
    const std::set<std::uint16_t> present(ids.begin(), ids.end());
    for (std::uint16_t id : {0, 1, 1000, 1104, 1503 - 400, 2010, 65535}) {
        ASSERT_EQ(present.count(id), 0u) << id;
        std::uint32_t size = 1234;
        EXPECT_EQ(s_find(id, &size), nullptr) << id;
        EXPECT_EQ(size, 0u) << id;
        EXPECT_EQ(s_find(id, nullptr), nullptr) << id;
    }
}

TEST_F(Library, ListIsSortedAndMatchesTheCount) {
    const std::vector<std::uint16_t> ids = Ids();
    ASSERT_EQ(ids.size(), s_count());
    for (size_t i = 1; i < ids.size(); ++i) {
        EXPECT_LT(ids[i - 1], ids[i]);
    }
    for (std::uint16_t id : ids) {
        ExpectWellFormed(Find(id), id);
    }
    std::uint16_t two[3] = {0, 0, 7};
    EXPECT_EQ(s_list(two, 2), s_count());
    EXPECT_EQ(two[0], ids[0]);
    EXPECT_EQ(two[1], ids[1]);
    EXPECT_EQ(two[2], 7) << "wrote past the given count";
    EXPECT_EQ(s_list(nullptr, 0), s_count());
}

TEST_F(Library, AllBitmapsShareThePaletteOfTheLogo) {
    const Dib logo = Find(ZLVOVGA_PALETTE_BITMAP);
    ASSERT_NE(logo.bytes, nullptr);
    ASSERT_EQ(logo.Bits(), 8);
    ASSERT_LE(logo.Colours(), 256u);
    std::set<std::uint32_t> palette;
    for (std::uint32_t i = 0; i < logo.Colours(); ++i) {
        palette.insert(Read32(logo.Table() + 4 * i) & 0xffffffu);
    }
    for (std::uint16_t id : Ids()) {
        const Dib d = Find(id);
        if (d.Bits() == 8) {
            EXPECT_EQ(0, std::memcmp(d.Table(), logo.Table(), 256 * 4)) << id << " has a palette of its own";
        } else {
            for (std::uint32_t i = 0; i < d.Colours(); ++i) {
                EXPECT_EQ(palette.count(Read32(d.Table() + 4 * i) & 0xffffffu), 1u)
                    << "colour " << i << " of " << id << " is not in the palette";
            }
        }
    }
    // The client's own text and brush colours are exact entries.
    for (std::uint32_t rgb : {0x000000u, 0xffffffu, 0xff0000u, 0x00ff00u, 0x0000ffu, 0xffff00u, 0x990000u, 0x000080u,
                              0xffffe8u}) {
        EXPECT_EQ(palette.count(rgb), 1u) << std::hex << rgb; // entries read back as 0x00RRGGBB
    }
}

TEST_F(Library, ClipIconBackgroundComesFirst) {
    // The clip library replaces the colour named by the high four bits of the first pixel byte
    // with the window colour: that must be the icons' white background and nothing else.
    const Dib d = Find(999);
    ASSERT_EQ(d.Bits(), 4);
    const int background = d.Pixels()[0] >> 4;
    EXPECT_EQ(Read32(d.Table() + 4 * background) & 0xffffffu, 0xffffffu);
    EXPECT_EQ(d.Width() % 3, 0);
    EXPECT_EQ(d.Height() % 4, 0);
}

TEST(ProgramBitmaps, FallbackIconAndEmptySeat) {
    void* module = dlopen(ZLVOVGA_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr);
    auto find = reinterpret_cast<ZlvovgaFindBitmapProc>(dlsym(module, "ZLVOVGA_FINDBITMAP"));
    ASSERT_NE(find, nullptr);
    Dib logo;
    logo.bytes = find(ZLVOVGA_PALETTE_BITMAP, &logo.size);
    ASSERT_NE(logo.bytes, nullptr);
    const struct {
        std::uint16_t id;
        int width;
        int height;
    } kOwn[] = {{ZLVO_BITMAP_FALLBACK, 32, 32}, {ZLVO_BITMAP_ICON, 32, 32}, {ZLVO_BITMAP_EMPTY_SEAT, 67, 75}};
    for (const auto& own : kOwn) {
        Dib d;
        d.bytes = ZlvoProgramBitmap(own.id, &d.size);
        ExpectWellFormed(d, own.id);
        EXPECT_EQ(d.Width(), own.width) << own.id;
        EXPECT_EQ(d.Height(), own.height) << own.id;
        // The fall-back also stands in as the palette source, so it uses the shared palette.
        EXPECT_EQ(0, std::memcmp(d.Table(), logo.Table(), 256 * 4)) << own.id;
    }
    std::uint32_t size = 99;
    EXPECT_EQ(ZlvoProgramBitmap(1503, &size), nullptr);
    EXPECT_EQ(size, 0u);
    dlclose(module);
}

TEST(Sounds, ShortPcmWaveFiles) {
    // The sound routine plays these through the wave device: plain PCM, short enough to block the
    // interface only briefly, small enough to ship in the data folder.
    for (const char* name : {"system.wav", "welcome.wav", "goodbye.wav", "tabs.wav", "button.wav", "beeper.wav"}) {
        std::ifstream in(std::string(ZLVOVGA_SOUNDS_DIR) + "/" + name, std::ios::binary);
        ASSERT_TRUE(in.good()) << name;
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GE(bytes.size(), 44u) << name;
        EXPECT_LT(bytes.size(), 100u * 1024u) << name;
        EXPECT_EQ(0, std::memcmp(bytes.data(), "RIFF", 4)) << name;
        EXPECT_EQ(0, std::memcmp(bytes.data() + 8, "WAVEfmt ", 8)) << name;
        EXPECT_EQ(Read32(bytes.data() + 4), bytes.size() - 8) << name;
        EXPECT_EQ(Read16(bytes.data() + 20), 1) << name;  // PCM
        EXPECT_EQ(Read16(bytes.data() + 22), 1) << name;  // mono
        const std::uint32_t rate = Read32(bytes.data() + 24);
        EXPECT_EQ(Read16(bytes.data() + 34), 16) << name; // bits per sample
        EXPECT_EQ(0, std::memcmp(bytes.data() + 36, "data", 4)) << name;
        const std::uint32_t data = Read32(bytes.data() + 40);
        EXPECT_EQ(data, bytes.size() - 44) << name;
        const double seconds = static_cast<double>(data) / 2.0 / rate;
        EXPECT_GT(seconds, 0.05) << name;
        EXPECT_LT(seconds, 2.0) << name;
    }
}

TEST(Help, ContentsReachEveryPageAndNoLinkIsBroken) {
    const std::filesystem::path dir = std::filesystem::path(ZLVOVGA_HELP_DIR);
    ASSERT_TRUE(std::filesystem::exists(dir / "index.html"));
    const std::regex href("href=\"([^\"#]+)");
    std::set<std::string> pages, linkedFromIndex;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".html") {
            pages.insert(entry.path().filename().string());
        }
    }
    for (const std::string& page : pages) {
        std::ifstream in(dir / page);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), href); it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[1].str();
            EXPECT_TRUE(std::filesystem::exists(dir / target)) << page << " links to missing " << target;
            if (page == "index.html") {
                linkedFromIndex.insert(target);
            }
        }
    }
    for (const std::string& page : pages) {
        if (page != "index.html") {
            EXPECT_EQ(linkedFromIndex.count(page), 1u) << page << " is not listed in the contents";
        }
    }
}

} // namespace
