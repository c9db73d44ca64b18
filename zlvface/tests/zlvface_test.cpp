// Face vectors: ready-made and composed faces checked by pixels, kept elements, bad input, resources.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>
#include <string>
#include <vector>

#include "face.h"
#include "zlvface.h"

namespace {

using zlv::Bitmap;
using zlvface::kTransparent;

constexpr std::uint32_t kWhite = zlv::Rgb(255, 255, 255);
constexpr std::uint32_t kBlack = 0;

// A failed lookup is reported but does not stop the test; the caller then goes on with a null
// bitmap.
Bitmap Resource(std::uint16_t id) {
    Bitmap b;
    EXPECT_TRUE(zlvface::LoadResourceBitmap(id, b)) << id;
    return b;
}

// The white box with its outline and the given parts painted over it in order, and a check that every
// part shows somewhere in the result (so a missing or misplaced layer cannot go unnoticed).
Bitmap Expected(const std::vector<std::uint16_t>& ids) {
    // Painted here pixel by pixel instead of through DrawTransparentBitmap, so that comparing with
    // this picture also checks the library's own drawing.
    Bitmap face(ZLVFACE_WIDTH, ZLVFACE_HEIGHT, kBlack);
    face.FillRect(1, 1, ZLVFACE_WIDTH - 2, ZLVFACE_HEIGHT - 2, kWhite);
    std::vector<Bitmap> parts;
    for (std::uint16_t id : ids) parts.push_back(Resource(id));
    for (std::size_t k = 0; k < parts.size(); ++k) {
        int shown = 0;
        for (int y = 0; y < face.Height(); ++y) {
            for (int x = 0; x < face.Width(); ++x) {
                if (parts[k].Pixel(x, y) == kTransparent) continue;
                face.SetPixel(x, y, parts[k].Pixel(x, y));
                // A pixel counts as shown only if no later part paints over it; a part needs at
                // least five such pixels, otherwise its absence might not change the result.
                bool coveredLater = false;
                for (std::size_t later = k + 1; later < parts.size(); ++later) {
                    coveredLater = coveredLater || parts[later].Pixel(x, y) != kTransparent;
                }
                shown += !coveredLater;
            }
        }
        EXPECT_GT(shown, 4) << "part " << ids[k] << " hardly shows in the fixture";
    }
    return face;
}

// With one number in each argument this gives a full vector of thirteen, so no layer keeps an
// element from an earlier call.
std::string Twelve(const char* first, const char* rest) {
    std::string v = first;
    for (int i = 0; i < 12; ++i) v += rest;
    return v;
}

// Clears the kept elements before each case, because short vectors would otherwise pick up layers
// left by another case. The current picture is not reset.
class FaceVector : public ::testing::Test {
protected:
    void SetUp() override {
        // Every case starts from the state at load: all elements 0.
        std::fill(std::begin(zlvface::pnVector), std::end(zlvface::pnVector), std::int16_t{0});
    }
};

TEST_F(FaceVector, SingleNumberGivesTheReadyMadeFaceAtItsOwnSize) {
    const Bitmap* face = zlvface::BitmapFromVector("5,");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(*face, Resource(2106));
    EXPECT_EQ(zlvface::pnVector[0], 5);
    EXPECT_EQ(*zlvface::BitmapFromVector("0"), Resource(2101));
    // The carriage return forms a token of its own after the comma. If it counted, there would be
    // two numbers and a composed face would be built instead of 2101 + 80 = 2181.
    EXPECT_EQ(*zlvface::BitmapFromVector("80,\r\n"), Resource(2181)) << "a line end after the comma is no number";
    EXPECT_EQ(zlvface::BitmapFromVector("5,"), face) << "the current picture keeps its address";
}

TEST_F(FaceVector, EmptyLayersGiveTheOutlinedWhiteBox) {
    // The -1 is ignored because more numbers follow. Each 0 selects the empty part, which is drawn
    // but wholly transparent, so only the box remains.
    const Bitmap* face = zlvface::BitmapFromVector(Twelve("-1,", "0,").c_str());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(*face, Expected({}));
    EXPECT_EQ(face->Pixel(0, 0), kBlack);
    EXPECT_EQ(face->Pixel(66, 74), kBlack);
    EXPECT_EQ(face->Pixel(1, 1), kWhite);
    EXPECT_EQ(face->Pixel(33, 40), kWhite);
}

TEST_F(FaceVector, BodyHeadHairAndHatAreDrawnInLayerOrder) {
    // Body 3 is 11503, head 2 is 4502, hair 1 is 8501 and hat 1 is 11701; the zeros between them
    // leave no mark.
    const Bitmap* face = zlvface::BitmapFromVector("0,3,2,1,0,0,0,0,0,0,0,0,1,");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(*face, Expected({11503, 4502, 8501, 11701}));
    // Separated by line feeds, as in a face file, the vector means the same.
    EXPECT_EQ(*zlvface::BitmapFromVector("0\n3\n2\n1\n0\n0\n0\n0\n0\n0\n0\n0\n1\n"), Expected({11503, 4502, 8501, 11701}));
}

TEST_F(FaceVector, ShortVectorKeepsTheLaterLayers) {
    zlvface::BitmapFromVector("0,3,2,1,0,0,0,0,0,0,0,0,1,");
    // Three numbers set only body 5 (11505) and head 7 (4507); hair 1 and hat 1 remain from the
    // call before.
    const Bitmap* face = zlvface::BitmapFromVector("9,5,7,");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(*face, Expected({11505, 4507, 8501, 11701}));
    EXPECT_EQ(zlvface::pnVector[0], 0) << "element 0 of a composed face is ignored";
    // A ready-made face in between leaves the layer elements alone.
    zlvface::BitmapFromVector("7,");
    // The single 7 was stored in element 0 only, so hair and hat are still there for this composed
    // face.
    EXPECT_EQ(*zlvface::BitmapFromVector("0,5,7,"), Expected({11505, 4507, 8501, 11701}));
}

TEST_F(FaceVector, NumbersBeyondTwelveLayersAreIgnored) {
    // Parsing stops once thirteen numbers are stored, so the three nines are never read. Each 1
    // picks the first real picture of its table.
    const Bitmap* face = zlvface::BitmapFromVector("0,1,1,1,1,1,1,1,1,1,1,1,1,9,9,9,");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(*face, Expected({11501, 4501, 8501, 10501, 7501, 5501, 9501, 6501, 11601, 2901, 3001, 11701}));
}

TEST_F(FaceVector, ElementsOutsideTheirTablesDrawNothing) {
    struct Case {
        const char* vector;
        std::vector<std::uint16_t> shown;
    };
    // Tables of 25, 15, 64 and 6 entries end at 24, 14, 63 and 5, so the values 25, 15, 64 and 6
    // are the first ones outside. 99999 is clamped to 32767 and -99999 to -32768, both still
    // outside.
    const Case cases[] = {
        {"0,25,-1,64,", {}},                          // one past each table, and negative
        {"0,99999,2,-99999,", {4502}},                // clamped far outside
        {"0,3,15,0,0,0,0,0,0,0,0,0,6,", {11503}},
        {"0,abc,2,", {4502}},                         // a token without digits reads as 0
    };
    for (const Case& c : cases) {
        // Short vectors keep later elements, so each case needs its own reset to stay independent
        // of the one before.
        SetUp();
        const Bitmap* face = zlvface::BitmapFromVector(c.vector);
        ASSERT_NE(face, nullptr) << c.vector;
        EXPECT_EQ(*face, Expected(c.shown)) << c.vector;
    }
    // The last valid number is 80. Unlike an empty text, these return the library's object, but
    // holding a null bitmap.
    for (const char* ready : {"-1,", "81,", "32767,", "-32768"}) {
        const Bitmap* face = zlvface::BitmapFromVector(ready);
        ASSERT_NE(face, nullptr) << ready;
        EXPECT_TRUE(face->IsNull()) << ready << ": a ready-made face outside the table is no picture";
    }
}

TEST_F(FaceVector, EmptyTextsChangeNothing) {
    zlvface::BitmapFromVector("0,3,2,1,");
    // A copy is needed: a pointer would refer to the live picture and compare equal to itself
    // whatever the calls did.
    const Bitmap before = zlvface::bmCurrentFace;
    for (const char* text : {static_cast<const char*>(nullptr), "", ",", ",,\n", " \r\n"}) {
        EXPECT_EQ(zlvface::BitmapFromVector(text), nullptr) << (text ? text : "null");
    }
    EXPECT_EQ(zlvface::bmCurrentFace, before);
    EXPECT_EQ(zlvface::pnVector[3], 1);
}

TEST_F(FaceVector, OverlongTextIsReadOnlyUpToTheBuffer) {
    // The 7 stands at offset 4 + 400 = 404, past the 255 characters copied. What remains of its
    // token is only blanks and does not count, so element 2 stays 0; read in full, it would become
    // 7.
    std::string text = "0,4,";
    text += std::string(400, ' ');
    text += "7,"; // beyond the 255 characters read
    const Bitmap* face = zlvface::BitmapFromVector(text.c_str());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(zlvface::pnVector[1], 4);
    EXPECT_EQ(zlvface::pnVector[2], 0);
}

TEST(FaceDrawing, TransparentPixelsLeaveTheDestinationAndEdgesClip) {
    Bitmap dest(4, 3, zlv::Rgb(1, 1, 1));
    Bitmap part(2, 2, kTransparent);
    part.SetPixel(0, 0, zlv::Rgb(9, 0, 0));
    part.SetPixel(1, 1, zlv::Rgb(0, 9, 0));
    // The part's opaque corners land on (1, 1) and (2, 2); its transparent pixel (1, 0) falls on
    // (2, 1), which must keep the old colour.
    zlvface::DrawTransparentBitmap(dest, part, 1, 1, kTransparent);
    EXPECT_EQ(dest.Pixel(1, 1), zlv::Rgb(9, 0, 0));
    EXPECT_EQ(dest.Pixel(2, 2), zlv::Rgb(0, 9, 0));
    EXPECT_EQ(dest.Pixel(2, 1), zlv::Rgb(1, 1, 1));
    // Only part pixel (0, 1) falls inside, on (3, 0), and it is transparent.
    zlvface::DrawTransparentBitmap(dest, part, 3, -1, kTransparent); // mostly outside
    EXPECT_EQ(dest.Pixel(3, 0), zlv::Rgb(1, 1, 1));
    // Only part pixel (1, 0) falls inside, on (0, 2), and it is transparent too.
    zlvface::DrawTransparentBitmap(dest, part, -1, 2, kTransparent);
    EXPECT_EQ(dest.Pixel(0, 2), zlv::Rgb(1, 1, 1));
    // Only the opaque pixel (0, 0) falls inside; the other three are clipped at the right and
    // bottom edges.
    zlvface::DrawTransparentBitmap(dest, part, 3, 2, kTransparent);
    EXPECT_EQ(dest.Pixel(3, 2), zlv::Rgb(9, 0, 0));
}

// The 367 pictures: every number of every table is there, 67 x 75; parts are partly transparent and
// partly drawn, the empty part wholly transparent, ready-made faces wholly opaque.
TEST(FaceResources, EveryTableEntryHasItsPicture) {
    std::set<std::uint16_t> ids;
    for (const zlvface::PartTable& table : zlvface::nBmpArray) {
        ids.insert(table.ids, table.ids + table.count);
    }
    // The thirteen tables have 378 entries, and the empty part is shared by twelve of them: 378 -
    // 11 = 367 distinct numbers.
    EXPECT_EQ(ids.size(), 367u);
    // As each of the 367 numbers is also looked up below, equal counts mean that no resource lies
    // outside the tables.
    EXPECT_EQ(zlvface::kFaceResourceCount, 367u);
    for (std::uint16_t id : ids) {
        const Bitmap b = Resource(id);
        ASSERT_EQ(b.Width(), ZLVFACE_WIDTH) << id;
        ASSERT_EQ(b.Height(), ZLVFACE_HEIGHT) << id;
        int transparent = 0;
        for (int i = 0; i < b.Width() * b.Height(); ++i) transparent += b.Data()[i] == kTransparent;
        const int all = b.Width() * b.Height();
        if (id == zlvface::kEmptyPart) {
            EXPECT_EQ(transparent, all);
        } else if (id >= 2101 && id <= 2181) {
            EXPECT_EQ(transparent, 0) << id;
        } else {
            // Of 67 x 75 = 5025 pixels, more than 1675 must be transparent, so that lower layers
            // can show through.
            EXPECT_GT(transparent, all / 3) << id;
            EXPECT_LT(transparent, all) << id;
        }
    }
    Bitmap none;
    // 2100 is just below the first ready-made face, so the binary search stops at a neighbour and
    // must reject it by its number.
    EXPECT_FALSE(zlvface::LoadResourceBitmap(2100, none));
    EXPECT_TRUE(none.IsNull());
}

TEST(FaceLibrary, ExportsBitmapFromVectorByName) {
    // The returned face lives in the loaded library, so it has to be compared before dlclose.
    void* library = ::dlopen(ZLVFACE_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    auto proc = reinterpret_cast<ZlvfaceBitmapFromVectorProc>(::dlsym(library, "BITMAPFROMVECTOR"));
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(::dlsym(library, "LoadFace"), nullptr) << "only the interface is exported";
    // All thirteen numbers are given, so the result does not depend on elements kept in the
    // library.
    const Bitmap* face = proc("0,3,2,1,0,0,0,0,0,0,0,0,1,");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(*face, Expected({11503, 4502, 8501, 11701}));
    EXPECT_EQ(proc(""), nullptr);
    ::dlclose(library);
}

} // namespace
