// The Shopping catalogue's pictures: a simple drawing of each item (filled shapes in sixteen
// colours), made by code once at start and offered as 8-bit ".bmp" files for download.
#include <algorithm>
#include <cmath>
#include <functional>

#include "zlvhost/files.h"

namespace zlvhost::files {

namespace {

// Draws small pictures from filled rectangles, ellipses and thick lines, and packs each one as an
// 8-bit bitmap. A table pairs every file name with a drawing function; the list builder gives each
// function a fresh canvas, then lets the bitmap packer read the pixels back through a file-level
// pointer. Shapes simply overwrite what is under them, so in the drawing functions the order of
// calls decides what is seen. The finished files are built on the first request and kept for later
// ones.
constexpr int kW = 160, kH = 120;

// The values are indexes into kPalette, so both lists must keep the same order: kRed is 5, and
// entry 5 there is 0xC82828.
enum Colour : std::uint8_t {
    kPaper, kBlack, kDarkGrey, kGrey, kLightGrey, kRed, kDarkRed, kBlue, kLightBlue, kGreen, kYellow, kOrange,
    kBrown, kTan, kWhite, kPurple
};
// Colours are written as 0xRRGGBB, one for each Colour value in turn.
const std::vector<std::uint32_t> kPalette = {0xF4EEDC, 0x101010, 0x404040, 0x8C8C8C, 0xC8C8C8, 0xC82828,
                                             0x801818, 0x2850B4, 0x88B4E4, 0x308C38, 0xF0D030, 0xE88420,
                                             0x7C4C24, 0xC8966A, 0xFFFFFF, 0x703090};

// A picture being drawn: palette indexes, row 0 at the top.
class Canvas {
public:
    // The canvas starts filled with kPaper, so drawing in kPaper later works as an eraser.
    Canvas() : m_px(static_cast<std::size_t>(kW * kH), kPaper) {}
    // Does no range check, unlike Dot: x must be 0 to 159 and y 0 to 119.
    std::uint8_t At(int x, int y) const { return m_px[static_cast<std::size_t>(y * kW + x)]; }
    void Dot(int x, int y, std::uint8_t c) {
        // Points off the canvas are dropped here, which lets the shapes run over an edge without
        // checks of their own.
        if (x >= 0 && x < kW && y >= 0 && y < kH) m_px[static_cast<std::size_t>(y * kW + x)] = c;
    }
    void Rect(int x0, int y0, int x1, int y1, std::uint8_t c) { // inclusive corners
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Dot(x, y, c);
    }
    void Frame(int x0, int y0, int x1, int y1, std::uint8_t c) {
        Rect(x0, y0, x1, y0, c);
        Rect(x0, y1, x1, y1, c);
        Rect(x0, y0, x0, y1, c);
        Rect(x1, y0, x1, y1, c);
    }
    // Tests each pixel of the surrounding box against the ellipse equation. Both radii must be
    // above zero, as they are divisors.
    void Ellipse(double cx, double cy, double rx, double ry, std::uint8_t c) {
        // The box is cut to whole pixels and widened by one at the far side, and the test below
        // rejects the surplus. With cx 70 and rx 3.5, x runs from 66 to 74, but only 67 to 73 are
        // painted.
        for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry) + 1; ++y)
            for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx) + 1; ++x) {
                const double a = (x - cx) / rx, b = (y - cy) / ry;
                if (a * a + b * b <= 1.0) Dot(x, y, c);
            }
    }
    // A line `width` pixels thick, as a row of discs.
    void Line(double x0, double y0, double x1, double y1, double width, std::uint8_t c) {
        // One step more than the longer side keeps neighbouring discs less than a pixel apart, so
        // the line has no gaps. From (74, 86) to (26, 14) the sides are 48 and 72, giving 73
        // steps. A line of no length still has one step, so t never divides by zero.
        const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            Ellipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, width / 2, c);
        }
    }
    // The shadow the item stands on.
    void Floor(int cx, int y, int rx) { Ellipse(cx, y, rx, 6, kLightGrey); }

private:
    std::vector<std::uint8_t> m_px;
};

void Mug(Canvas& c) {
    c.Floor(78, 104, 44);
    // The handle is a black ellipse with a paper one inside it; the body drawn next covers its
    // left part.
    c.Ellipse(104, 66, 20, 22, kBlack);
    c.Ellipse(104, 66, 13, 15, kPaper);
    c.Rect(48, 34, 102, 102, kBlack);
    // Inset by two pixels on every side, which leaves the black below as an outline.
    c.Rect(50, 36, 100, 100, kWhite);
    c.Ellipse(75, 36, 26, 5, kBrown);
    c.Ellipse(75, 68, 14, 14, kRed);
    c.Ellipse(75, 68, 8, 8, kYellow);
}

void Remote(Canvas& c) {
    c.Floor(80, 112, 30);
    c.Rect(62, 10, 98, 110, kDarkGrey);
    c.Frame(62, 10, 98, 110, kBlack);
    c.Ellipse(70, 20, 4, 4, kRed);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col) c.Ellipse(70 + col * 10, 38 + row * 12, 3.5, 3, row < 2 ? kGreen : kYellow);
    c.Rect(70, 100, 90, 104, kLightBlue);
}

void Tapes(Canvas& c) {
    c.Floor(80, 108, 56);
    for (int i = 0; i < 5; ++i) {
        // Each tape lies 6 pixels right of and 16 below the last but is 23 rows high, so it hides
        // the bottom seven rows of the one before, lower half of the reels included.
        const int x = 28 + i * 6, y = 20 + i * 16;
        c.Rect(x, y, x + 96, y + 22, kBlack);
        c.Rect(x + 22, y + 4, x + 74, y + 10, kWhite);
        c.Ellipse(x + 34, y + 16, 4, 3, kGrey);
        c.Ellipse(x + 62, y + 16, 4, 3, kGrey);
    }
}

void Trays(Canvas& c) {
    c.Floor(80, 110, 66);
    for (int i = 0; i < 2; ++i) {
        const int x = 14 + i * 70;
        c.Rect(x, 40, x + 60, 50, kBrown);
        c.Rect(x + 2, 42, x + 58, 46, kTan);
        c.Line(x + 8, 52, x + 52, 106, 4, kBrown);
        c.Line(x + 52, 52, x + 8, 106, 4, kBrown);
    }
}

void Cushion(Canvas& c) {
    c.Floor(80, 104, 60);
    c.Ellipse(80, 68, 62, 34, kBrown);
    // Smaller and shifted up and left, so the brown shows as a thicker rim at the lower right.
    c.Ellipse(74, 62, 54, 26, kTan);
    // Only the first element names its type; the other pairs take theirs from it.
    for (const auto& [x, y] : {std::pair{50, 56}, {72, 74}, {98, 58}, {112, 76}, {60, 84}}) c.Ellipse(x, y, 3, 2, kBrown);
}

void Antenna(Canvas& c) {
    c.Floor(80, 110, 40);
    c.Line(74, 86, 26, 14, 3, kGrey);
    c.Line(86, 86, 134, 14, 3, kGrey);
    c.Ellipse(26, 14, 5, 5, kBlack);
    c.Ellipse(134, 14, 5, 5, kBlack);
    // Drawn after the rods so that it covers their feet, which start at row 86 inside the base.
    c.Ellipse(80, 100, 36, 16, kDarkGrey);
    c.Rect(44, 100, 116, 108, kDarkGrey);
    c.Ellipse(80, 98, 6, 6, kOrange); // the fine-tuning dial
}

void Book(Canvas& c) {
    c.Floor(80, 112, 46);
    c.Rect(44, 12, 120, 108, kRed);
    c.Rect(44, 12, 52, 108, kDarkRed);
    c.Rect(62, 26, 110, 34, kYellow);
    c.Rect(62, 40, 100, 44, kYellow);
    // A question mark.
    c.Ellipse(86, 70, 14, 14, kWhite);
    // Turns the white disc into a ring.
    c.Ellipse(86, 70, 8, 8, kRed);
    // Wipes out the lower left quarter of the ring, leaving the hook; the stem and the dot must
    // come after this.
    c.Rect(72, 70, 86, 86, kRed);
    c.Rect(84, 78, 89, 88, kWhite);
    c.Ellipse(86, 96, 3, 3, kWhite);
}

void Disc(Canvas& c) {
    c.Floor(80, 112, 56);
    c.Rect(22, 18, 98, 100, kLightBlue);
    c.Frame(22, 18, 98, 100, kBlue);
    c.Rect(30, 26, 90, 44, kPurple);
    c.Ellipse(100, 64, 42, 42, kGrey);
    c.Ellipse(100, 64, 38, 38, kLightGrey);
    c.Ellipse(100, 64, 24, 24, kWhite);
    c.Ellipse(100, 64, 10, 10, kGrey);
    // The hole is painted in the paper colour, as part of the case lies beneath it.
    c.Ellipse(100, 64, 5, 5, kPaper);
}

void Shirt(Canvas& c) {
    c.Floor(80, 112, 46);
    c.Rect(50, 30, 110, 106, kGrey);
    c.Line(50, 32, 24, 56, 16, kGrey); // the sleeves
    c.Line(110, 32, 136, 56, 16, kGrey);
    // A paper ellipse across the top edge at row 30 cuts out the neckline.
    c.Ellipse(80, 28, 14, 8, kPaper);
    c.Ellipse(80, 64, 14, 14, kRed);
    c.Ellipse(80, 64, 8, 8, kYellow);
}

void Binder(Canvas& c) {
    c.Floor(80, 112, 46);
    c.Rect(42, 10, 118, 108, kBlue);
    c.Rect(42, 10, 54, 108, kDarkGrey);
    for (int y : {28, 58, 88}) c.Ellipse(48, y, 4, 4, kLightGrey);
    c.Rect(68, 30, 108, 52, kWhite);
    c.Rect(72, 36, 104, 38, kBlack);
    c.Rect(72, 44, 96, 46, kBlack);
}

void CleaningKit(Canvas& c) {
    c.Floor(80, 110, 64);
    c.Rect(30, 40, 62, 104, kLightBlue); // the spray
    c.Rect(38, 24, 54, 40, kWhite);
    c.Rect(54, 26, 66, 30, kWhite);
    c.Rect(34, 60, 58, 80, kBlue);
    c.Rect(76, 74, 136, 104, kYellow); // the folded cloth
    c.Rect(76, 88, 136, 90, kOrange);
    for (int i = 0; i < 4; ++i) c.Ellipse(86 + i * 14, 60 - i * 6, 3, 3, kLightBlue); // sparkles
}

void Popper(Canvas& c) {
    c.Ellipse(80, 78, 40, 50, kLightBlue); // the dome, whose lower half the base hides
    // Clears everything from row 80 down, so the shadow and the base have to be drawn after it.
    c.Rect(0, 80, kW - 1, kH - 1, kPaper);
    c.Floor(80, 112, 54);
    c.Rect(30, 79, 130, 80, kDarkRed);
    c.Rect(38, 81, 122, 106, kRed);
    for (const auto& [x, y] : {std::pair{64, 62}, {78, 56}, {92, 64}, {70, 44}, {86, 40}, {100, 52}, {60, 50}, {80, 70}})
        c.Ellipse(x, y, 6, 5, kYellow);
    c.Ellipse(80, 94, 6, 6, kWhite); // the switch
}

struct Drawing {
    const char* name;
    // Follows "Picture of" in the texts, so it carries its own "the".
    const char* item;
    void (*draw)(Canvas&);
};
const Drawing kDrawings[] = {
    {"mug.bmp", "the Zelvo Online mug", Mug},          {"remote.bmp", "the universal remote control", Remote},
    {"vhstapes.bmp", "the VHS tape five-pack", Tapes}, {"trays.bmp", "the TV tray tables", Trays},
    {"cushion.bmp", "the couch potato cushion", Cushion}, {"antenna.bmp", "the rabbit-ear antenna", Antenna},
    {"trivbook.bmp", "the soap opera trivia book", Book}, {"themescd.bmp", "the TV theme songs CD", Disc},
    {"tshirt.bmp", "the Zelvo Online T-shirt", Shirt},  {"binder.bmp", "the TV Guide binder", Binder},
    {"cleankit.bmp", "the screen cleaning kit", CleaningKit}, {"popper.bmp", "the popcorn popper", Popper},
};

// DrawnPixel receives only x and y, so the canvas has to reach it this way. Only the one-time
// setup in ShopPictures sets it, so two pictures are never packed at once; outside that call it is
// null and DrawnPixel must not be used.
const Canvas* g_drawn = nullptr; // the canvas Bmp8 reads while one picture is packed
std::uint8_t DrawnPixel(int x, int y) { return g_drawn->At(x, y); }

} // namespace

const std::vector<File>& ShopPictures() {
    static const std::vector<File> files = [] {
        std::vector<File> v;
        for (const Drawing& d : kDrawings) {
            Canvas c;
            d.draw(c);
            // Points at a local canvas, so it is cleared again before that canvas goes out of
            // scope.
            g_drawn = &c;
            std::string bytes = Bmp8(kW, kH, kPalette, DrawnPixel);
            g_drawn = nullptr;
            v.push_back({d.name, std::string(d.name) + "  Picture of " + d.item,
                         std::string("A picture of ") + d.item + " from the Zelvo store. Once received it opens in "
                                                                 "the picture viewer; the File menu opens it again "
                                                                 "later.",
                         std::move(bytes)});
        }
        return v;
    }();
    return files;
}

} // namespace zlvhost::files
