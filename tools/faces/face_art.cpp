// The face part pictures, drawn in one cartoon style: flat colours, a shaded rim and dark outlines.
//
// Geometry shared by every part (67 x 75, centre line x = 33.5): the head spans about y 14..56 with
// the eyes on y = 35 (centres x 26.5 and 40.5), the nose on y 36..44, the mouth on y = 49, the ears
// at x 13..20 and 47..54, the neck down to y 64 and the shoulders from y 60.
#include "face_art.h"

#include <algorithm>
#include <cmath>

#include "../../zlvface/src/face_tables.h"
#include "raster.h"

namespace faceart {

namespace {

using zlv::Rgb;
using zlvface::nBmpArray;

// The eyes sit 7 pixels either side of the centre line. Shapes given for the left side are
// mirrored across that line, so a change to one of these values must be matched in the literal
// coordinates further down.
constexpr double kCx = 33.5;
constexpr double kEyeY = 35.0;
constexpr double kEyeLeftX = 26.5;
constexpr double kEyeRightX = 40.5;

// One tone's colours: face surface, shaded side, outline, and the tint for the cheeks.
struct Skin {
    std::uint32_t fill, shade, line, blush;
};
// Ordered from light to dark, and the order is relied on: CharacterOf limits hair colours from
// tone 3 upwards and eye colours from tone 2 upwards. Heads, noses and ears share this table, so
// parts of equal tone match.
const Skin kSkins[kSkinTones] = {
    {Rgb(255, 224, 196), Rgb(238, 192, 160), Rgb(120, 70, 50), Rgb(250, 186, 170)},
    {Rgb(240, 196, 154), Rgb(218, 164, 122), Rgb(110, 62, 36), Rgb(236, 160, 130)},
    {Rgb(208, 154, 108), Rgb(180, 124, 82), Rgb(90, 50, 26), Rgb(200, 124, 90)},
    {Rgb(156, 102, 64), Rgb(128, 80, 48), Rgb(56, 30, 14), Rgb(150, 84, 60)},
    {Rgb(102, 66, 42), Rgb(78, 48, 30), Rgb(30, 16, 8), Rgb(104, 56, 40)},
};

// `light` colours the strands drawn over the hair, `line` the outline.
struct HairColour {
    std::uint32_t fill, light, line;
};
// The positions are used as numbers elsewhere: slots 3 and 4 are replaced on dark skin, 5 and 6
// count as grey or white, and DrawBrows treats 6 specially. Inserting a row would shift all
// picture indices of hair and brows.
const HairColour kHair[kHairColours] = {
    {Rgb(44, 36, 36), Rgb(86, 76, 78), Rgb(12, 8, 8)},
    {Rgb(82, 52, 30), Rgb(122, 84, 54), Rgb(34, 20, 10)},
    {Rgb(134, 88, 46), Rgb(178, 124, 74), Rgb(64, 38, 18)},
    {Rgb(186, 86, 36), Rgb(224, 130, 70), Rgb(96, 38, 12)},
    {Rgb(232, 198, 104), Rgb(250, 228, 160), Rgb(150, 110, 40)},
    {Rgb(150, 150, 154), Rgb(196, 196, 200), Rgb(76, 76, 80)},
    {Rgb(232, 230, 222), Rgb(252, 252, 248), Rgb(140, 138, 130)},
};

constexpr std::uint32_t kInk = Rgb(24, 20, 20);
constexpr std::uint32_t kWhite = Rgb(255, 255, 255);
constexpr std::uint32_t kEyeWhite = Rgb(250, 250, 246);

// Scales each channel and drops the fraction: (200, 100, 50) at 0.5 gives (100, 50, 25). f must
// lie in 0 to 1, since a larger product may not fit the byte.
std::uint32_t Darker(std::uint32_t c, double f) {
    return Rgb(static_cast<std::uint8_t>(zlv::RedOf(c) * f), static_cast<std::uint8_t>(zlv::GreenOf(c) * f),
               static_cast<std::uint8_t>(zlv::BlueOf(c) * f));
}
// Moves each channel the fraction f of its way to 255, so 155 at 0.4 becomes 195. With f in 0 to 1
// it cannot overflow.
std::uint32_t Lighter(std::uint32_t c, double f) {
    auto up = [f](std::uint8_t v) { return static_cast<std::uint8_t>(v + (255 - v) * f); };
    return Rgb(up(zlv::RedOf(c)), up(zlv::GreenOf(c)), up(zlv::BlueOf(c)));
}

// Lets a symmetric part be written for one side only.
Mask Sym(const Mask& m) { return m | m.Mirrored(); }

// A well-mixed 32-bit hash, for stipples and for picking the ready-made faces.
std::uint32_t Hash(std::uint32_t x) {
    // Xor-shifts and odd multipliers can each be undone, so different inputs give different
    // results. Zero stays zero, which is why a caller should add an offset first.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// ---------------------------------------------------------------------------------------------
// Heads

Mask FaceShape(int shape) {
    switch (shape) {
    case 0: return Mask::Ellipse(kCx, 35, 16, 21);                      // oval
    case 1: return Mask::Ellipse(kCx, 36, 17.5, 19.5);                  // round
    case 2: return Mask::Ellipse(kCx, 35, 14.5, 22);                    // long
    case 3:                                                             // square jaw
        // The skull curve is kept above y = 38 and a rounded box forms the broad jaw below it.
        return (Mask::Ellipse(kCx, 34, 16.5, 20) & Mask::Above(38)) | Mask::RoundRect(17, 30, 50, 55.5, 8);
    case 4:                                                             // heart
        return Mask::Ellipse(kCx, 33, 17, 18.5) |
               Mask::Polygon({{18, 38}, {49, 38}, {41, 52}, {kCx, 56.5}, {26, 52}});
    case 5:                                                             // pear
        return Mask::Ellipse(kCx, 33, 15, 19) | Mask::Ellipse(kCx, 43, 17.5, 13.5);
    default:                                                            // full cheeks
        return Mask::Ellipse(kCx, 36, 17, 19.5) | Mask::Circle(23, 44, 7.5) | Mask::Circle(44, 44, 7.5);
    }
}

// Tone and shape both come from the same index by remainder, so stepping through the indices
// changes both at once. Head 8, for example, has tone 7 % 5 = 2. The neck and its shadow are
// painted first so that the face covers their upper ends.
zlv::Bitmap DrawHead(int index) {
    const int i = index - 1;
    const Skin& s = kSkins[HeadTone(index)];
    const int shape = HeadShape(index);
    Canvas c;
    const Mask face = FaceShape(shape);
    // The neck ends in a rounded edge that reads as the collar line of any body; its top hides
    // under the face, and a soft shadow falls under the chin.
    const Mask neck = Mask::Rect(26.5, 40, 40.5, 62) | Mask::Ellipse(kCx, 61, 7, 4);
    c.FillOutlined(neck, s.shade, s.line);
    // Moving the face down by 3 and removing the face itself leaves a band 3 pixels deep under the
    // chin. Using the shrunken neck keeps its outline intact.
    c.Fill((neck.Shrunk() & face.Shifted(0, 3)) - face, Darker(s.shade, 0.92));
    c.FillShaded(face, s.fill, s.shade, s.line, 2);
    // A touch of colour on the cheeks of the lighter tones, and a chin line on some shapes.
    if (i % 3 == 0) {
        c.Fill(Mask::Ellipse(22.5, 44, 3, 1.5) | Mask::Ellipse(44.5, 44, 3, 1.5), s.blush);
    }
    if (shape == 3 || shape == 5) {
        c.Fill(Mask::Stroke(Quad({30, 55}, {kCx, 56.5}, {37, 55}), 0.9), s.shade);
    }
    return c.Bitmap();
}

// ---------------------------------------------------------------------------------------------
// Hair

// The face opening every hair style leaves: forehead line and cheeks.
Mask FaceOpening(double hairline) {
    // Styles subtract this from their hair mass. A larger hairline value lies lower in the picture
    // and so leaves a lower fringe.
    return Mask::Ellipse(kCx, 41, 14.5, 18) & Mask::Below(hairline);
}

// Long hair hugs the cheeks and the chin of every head shape, leaving the neck free.
Mask LongHairOpening(double hairline) {
    // Three pieces join up: the upper face to y = 41, a taper to the chin point at y = 57, and a
    // column as wide as the neck down to the bottom edge.
    return (Mask::Ellipse(kCx, 40, 12.8, 17) & Mask::Below(hairline) & Mask::Above(41)) |
           Mask::Polygon({{20.7, 40}, {46.3, 40}, {41.5, 51.5}, {kCx, 57}, {25.5, 51.5}}) |
           Mask::Rect(26.5, 50, 40.5, kH);
}

// Wider and higher than the ellipses of FaceShape, so hair cut from it covers the top rim of
// whichever head lies below.
Mask Skull() { return Mask::Ellipse(kCx, 33, 18, 21.5); }

// The inverse of HairIndex: colour varies fastest. HairIndex(3, 2) is 24, so i is 23, which splits
// into style 3 and colour 2. A style sets up the hair mass, cuts the face out of it and chooses
// the strands; the painting at the end is shared.
zlv::Bitmap DrawHair(int index) {
    const int i = index - 1;
    const int style = i / kHairColours;
    const HairColour& h = kHair[i % kHairColours];
    Canvas c;
    Mask hair;
    Mask streaks; // lighter strands over the hair
    switch (style) {
    case 0: { // short crop with sideburns
        hair = (Skull() & Mask::Above(27)) | Sym(Mask::Rect(16.5, 24, 20, 36));
        // The sideburns lie inside the opening, so they are taken out of what is subtracted;
        // otherwise the cut would remove them again.
        hair -= FaceOpening(24) - Sym(Mask::Rect(16.5, 24, 20, 36));
        streaks = Mask::Stroke(Quad({24, 18}, {30, 15}, {38, 16}), 1);
        break;
    }
    case 1: { // side parting with a swept fringe
        hair = (Skull() & Mask::Above(26)) | Sym(Mask::Rect(16.5, 22, 20.5, 35));
        hair |= Mask::Polygon({{17, 20}, {30, 14}, {48, 18}, {48, 24}, {38, 21}, {26, 27}, {18, 30}});
        // The rectangles and the polygon repeat those added above. They must be changed together,
        // or the opening will bite into the fringe.
        hair -= FaceOpening(27) - Sym(Mask::Rect(16.5, 22, 20.5, 35)) - Mask::Polygon({{17, 20}, {30, 14}, {48, 18}, {48, 24}, {38, 21}, {26, 27}, {18, 30}});
        streaks = Mask::Stroke(Quad({22, 24}, {30, 18}, {44, 18}), 1) | Mask::Stroke({{25, 13}, {27, 17}}, 1);
        break;
    }
    case 2: { // bald crown with a fringe over the ears
        // A band from y = 25 to 40, kept only at the outer sides. It is then thickened by a pixel
        // and trimmed by an ellipse so that its outer edge stays round.
        hair = (Skull() & Mask::Below(25) & Mask::Above(40)) & (Mask::LeftOf(21.5) | Mask::RightOf(45.5));
        hair = hair.Grown() & Mask::Ellipse(kCx, 34, 19, 22);
        // The cut is limited to x 19.5 to 47.5, which leaves hair standing beside the ears.
        hair -= FaceOpening(30) & Mask::RightOf(19.5) & Mask::LeftOf(47.5);
        streaks = Sym(Mask::Stroke({{16.5, 31}, {18, 35}}, 1));
        break;
    }
    case 3: { // long and straight, parted in the middle
        // A cap above y = 34 joined to a box reaching y = 66, past the top of the shoulders.
        hair = (Mask::Ellipse(kCx, 32, 19.5, 22) & Mask::Above(34)) | Mask::RoundRect(13.5, 28, 53.5, 66, 4);
        hair -= LongHairOpening(24);
        streaks = Sym(Mask::Stroke(Quad({kCx - 1, 13}, {22, 18}, {18, 34}), 1)) |
                  Sym(Mask::Stroke({{16, 40}, {16, 60}}, 1));
        break;
    }
    case 4: { // curls
        hair = Mask::Ellipse(kCx, 27, 18.5, 16) | (Mask::Ellipse(kCx, 34, 20, 16) & Mask::Above(38));
        for (int k = 0; k < 16; ++k) {
            // Angles run from 0.92 pi to 2.08 pi. With y pointing down this goes from just below
            // the left end of the arc, over the top, to just below the right end, and the 16
            // circles give a bumpy outline.
            const double a = 3.14159 * (0.92 + 1.16 * k / 15.0);
            hair |= Mask::Circle(kCx + 19.5 * std::cos(a), 30 + 18.5 * std::sin(a), 3.6);
        }
        hair -= FaceOpening(25);
        // Two rows of eight small arcs. The second row is 6 lower and shifted by 2.3, half the
        // spacing, and odd arcs sit 2 lower, so the curls do not line up in a grid.
        for (int k = 0; k < 16; ++k) {
            const double x = 17.0 + 4.6 * (k % 8) + (k / 8) * 2.3;
            const double y = 14.0 + (k / 8) * 6 + (k % 2) * 2;
            streaks |= Mask::Stroke(Quad({x - 1.5, y + 0.8}, {x, y - 1.5}, {x + 1.5, y + 0.8}), 0.9);
        }
        break;
    }
    case 5: { // bob with a straight fringe
        // The box ends at y = 52, which gives the straight lower edge at chin height.
        hair = (Mask::Ellipse(kCx, 33, 19, 21) & Mask::Above(52)) | Mask::Rect(14.5, 33, 52.5, 52);
        hair -= LongHairOpening(25);
        streaks = Sym(Mask::Stroke({{18, 30}, {18, 49}}, 1)) | Mask::Stroke(Quad({22, 17}, {kCx, 12}, {45, 17}), 1);
        break;
    }
    case 6: { // tied up in a bun
        // The cap stops at y = 27 and the bun is a separate circle whose top is at y = 2.5, just
        // inside the picture.
        hair = (Mask::Ellipse(kCx, 32, 17.5, 20) & Mask::Above(27)) | Mask::Circle(kCx, 9, 6.5);
        hair |= Sym(Mask::Rect(16.5, 22, 19.5, 32));
        hair -= FaceOpening(23) - Sym(Mask::Rect(16.5, 22, 19.5, 32));
        streaks = Mask::Stroke(Quad({26, 9}, {kCx, 5}, {40, 9}), 1) | Mask::Stroke({{kCx, 15}, {kCx, 21}}, 1);
        break;
    }
    case 7: { // spikes standing up from the crown
        hair = (Skull() & Mask::Above(26)) | Sym(Mask::Rect(16.5, 22, 19.5, 33));
        for (int k = 0; k < 7; ++k) {
            // Seven directions fan across the crown from 1.12 pi to 1.88 pi. The middle one points
            // straight up, with its base at y = 13 and its tip at y = 7.
            const double a = 3.14159 * (1.12 + 0.76 * k / 6.0);
            const double ca = std::cos(a);
            const double sa = std::sin(a);
            const Pt base{kCx + 17 * ca, 32 + 19 * sa};
            const Pt tip{kCx + 23.5 * ca, 32 + 25 * sa};
            // The two base corners lie 3.6 either side of the base point, at right angles to the
            // spike's direction, so neighbouring spikes overlap at the root.
            hair |= Mask::Polygon({{base.x - 3.6 * sa, base.y + 3.6 * ca}, tip, {base.x + 3.6 * sa, base.y - 3.6 * ca}});
        }
        hair -= FaceOpening(25) - Sym(Mask::Rect(16.5, 22, 19.5, 33));
        streaks = Mask::Stroke({{25, 19}, {24, 12}}, 1) | Mask::Stroke({{40, 19}, {42, 12}}, 1);
        break;
    }
    default: { // waves to the shoulders, parted at the side
        hair = (Mask::Ellipse(kCx, 31, 19.5, 21) & Mask::Above(36)) | Mask::RoundRect(14, 28, 53, 56, 5);
        // Circles at y 42, 48 and 54 bulge out of both sides to make the waves.
        for (int k = 0; k < 3; ++k) {
            hair |= Mask::Circle(16.5, 42 + 6.0 * k, 3.5) | Mask::Circle(50.5, 42 + 6.0 * k, 3.5);
        }
        hair |= Mask::Polygon({{16, 26}, {28, 13}, {50, 20}, {50, 27}, {36, 20}});
        // Keeps the side-swept fringe, whose polygon must stay equal to the one added in the line
        // above.
        hair -= LongHairOpening(25) - Mask::Polygon({{16, 26}, {28, 13}, {50, 20}, {50, 27}, {36, 20}});
        streaks = Mask::Stroke(Quad({20, 26}, {26, 16}, {40, 16}), 1) | Sym(Mask::Stroke(Quad({16, 34}, {14, 44}, {17, 54}), 1));
        break;
    }
    }
    // The strands go on after the shading and are clipped to the shrunken hair, so they cannot
    // break the dark outline.
    c.FillShaded(hair, h.fill, Darker(h.fill, 0.8), h.line, 1);
    c.Fill(streaks & hair.Shrunk(), h.light);
    return c.Bitmap();
}

// Ears are pasted after the hair when a character is put together, so with these styles
// CharacterOf leaves the ears out; otherwise they would show on top of the hair.
bool CoversEars(int style) { return style == 3 || style == 5 || style == 8 || style == 4; }

// ---------------------------------------------------------------------------------------------
// Noses (six shapes, in each skin tone)

zlv::Bitmap DrawNose(int index) {
    // Skin tone varies fastest: nose 12 gives i = 11, hence shape 2 in tone 1. The tone should
    // equal that of the head beneath, because the shading is made of skin colours.
    const int i = index - 1;
    const int shape = i / kSkinTones;
    const Skin& s = kSkins[i % kSkinTones];
    Canvas c;
    // A pair of dark ovals, `spread` pixels either side of the centre line.
    auto nostrils = [&](double spread, double y) {
        c.Fill(Mask::Ellipse(kCx - spread, y, 1.1, 0.7) | Mask::Ellipse(kCx + spread, y, 1.1, 0.7), s.line);
    };
    switch (shape) {
    case 0: // button
        // The shade goes on before the outline, so the line stays crisp where they overlap.
        c.Fill(Mask::Ellipse(kCx, 42, 3.2, 2.4) & Mask::Below(41.5), s.shade);
        c.Fill(Mask::Stroke(Quad({30, 41.5}, {kCx, 45.6}, {37, 41.5}), 1), s.line);
        // A highlight one pixel in size, left of the centre line.
        c.Fill(Mask::Rect(32, 40, 33, 41), Lighter(s.fill, 0.4));
        nostrils(1.6, 43.2);
        break;
    case 1: // straight with a small hook
        c.Fill(Mask::Polygon({{34, 36}, {36.5, 43}, {33, 43.5}, {33, 36}}), s.shade);
        c.Fill(Mask::Stroke({{34, 36}, {36.5, 42.5}, {34.5, 44}, {32, 43.5}}, 1), s.line);
        break;
    case 2: // broad
        c.Fill(Mask::Ellipse(kCx, 42.5, 4.8, 2.4) & Mask::Below(42), s.shade);
        c.Fill(Mask::Stroke(Quad({28.8, 40.5}, {28, 43.5}, {30.5, 44}), 1) | Mask::Stroke(Quad({38.2, 40.5}, {39, 43.5}, {36.5, 44}), 1), s.line);
        c.Fill(Mask::Stroke({{31.5, 44.6}, {35.5, 44.6}}, 1), s.line);
        nostrils(2.2, 43.4);
        break;
    case 3: // long and pointed
        // Shading just the right half suggests light falling from the left, in keeping with the
        // glints in the eyes.
        c.Fill(Mask::Polygon({{kCx, 34}, {37.5, 44}, {31, 44}}) & Mask::RightOf(kCx), s.shade);
        c.Fill(Mask::Stroke({{kCx, 34}, {37.5, 44}, {33, 45}}, 1), s.line);
        break;
    case 4: // soft and upturned
        c.Fill(Mask::Ellipse(kCx + 1, 41.5, 3.6, 3) & Mask::RightOf(kCx) & Mask::Below(39), s.shade);
        c.Fill(Mask::Stroke(Quad({31, 37}, {30.2, 40}, {31, 42}), 1), s.shade);
        c.Fill(Mask::Stroke(Quad({30, 42.5}, {kCx, 45}, {37.5, 42}), 1), s.line);
        nostrils(1.8, 42.6);
        break;
    default: // small
        c.Fill(Mask::Stroke(Quad({31, 42.5}, {kCx, 44.5}, {36, 42.5}), 1), s.line);
        c.Fill(Mask::Stroke({{34, 38}, {35, 41}}, 1), s.shade);
        break;
    }
    return c.Bitmap();
}

// ---------------------------------------------------------------------------------------------
// Eyes (ten shapes, five iris colours)

const std::uint32_t kIris[kEyeColours] = {Rgb(116, 72, 38), Rgb(56, 34, 22), Rgb(64, 124, 196), Rgb(70, 136, 76),
                                          Rgb(118, 128, 138)};

// Draws one eye around cx at the common eye height. `side` is -1 for the left eye and 1 for the
// right, and multiplying an x offset by it makes lashes and glances point away from the nose on
// both sides.
void OneEye(Canvas& c, double cx, int shape, std::uint32_t iris, bool right) {
    const double side = right ? 1 : -1;
    // The usual open eye, painted from back to front: white with outline, iris, pupil of half the
    // iris radius, glint. The iris and pupil are clipped to the inside of the white, so a large
    // iris looks cut by the lids and the outline survives.
    auto ball = [&](double rx, double ry, double r, double irisDx) {
        const Mask white = Mask::Ellipse(cx, kEyeY, rx, ry);
        c.FillOutlined(white, kEyeWhite, kInk);
        const Mask inner = white.Shrunk();
        c.Fill(Mask::Circle(cx + irisDx, kEyeY + 0.3, r) & inner, iris);
        c.Fill(Mask::Circle(cx + irisDx, kEyeY + 0.3, r * 0.5) & inner, kInk);
        // The offset is not mirrored, so both glints sit at the upper left as from one lamp. For
        // the left eye with r = 1.6 the pixel is (25, 34).
        c.Set(static_cast<int>(cx + irisDx - r * 0.4), static_cast<int>(kEyeY - r * 0.3), kWhite);
    };
    switch (shape) {
    case 0: ball(4.2, 2.8, 1.6, 0); break;
    case 1: { // almond
        // Two circles of radius 5, one set low and one high, overlap in a lens from about y = 33
        // to 37.8.
        const Mask lens = Mask::Circle(cx, kEyeY + 3, 5) & Mask::Circle(cx, kEyeY - 2.2, 5) & Mask::Rect(cx - 4.5, 0, cx + 4.5, kH);
        c.FillOutlined(lens, kEyeWhite, kInk);
        c.Fill(Mask::Circle(cx, kEyeY + 0.4, 1.8) & lens.Shrunk(), iris);
        c.Fill(Mask::Circle(cx, kEyeY + 0.4, 0.9) & lens.Shrunk(), kInk);
        c.Fill(Mask::Stroke(Quad({cx - 4.5, kEyeY}, {cx, kEyeY - 3.6}, {cx + 4.5, kEyeY}), 1), kInk);
        break;
    }
    case 2: ball(4, 3.5, 2.4, 0); break;
    case 3: ball(3.6, 1.6, 1.4, 0); break;
    case 4: // lashes
        ball(4.2, 2.8, 1.6, 0);
        // A heavier upper lid over the finished eye, then two lashes at the outer corner.
        c.Fill(Mask::Stroke(Quad({cx - 3.8, kEyeY - 0.5}, {cx, kEyeY - 3.8}, {cx + 3.8, kEyeY - 0.5}), 1.2), kInk);
        c.Fill(Mask::Stroke({{cx + side * 3.3, kEyeY - 1.5}, {cx + side * 5.3, kEyeY - 3.2}}, 0.9) |
                   Mask::Stroke({{cx + side * 1.8, kEyeY - 2.6}, {cx + side * 3.2, kEyeY - 4.6}}, 0.9),
               kInk);
        break;
    case 5: // narrow with a crease above
        // A flat ball for the narrow look; the crease above it is a separate brown line that does
        // not touch the lid.
        ball(3.9, 1.9, 1.5, 0);
        c.Fill(Mask::Stroke(Quad({cx - 3.4, kEyeY - 2.6}, {cx, kEyeY - 4.2}, {cx + 3.4, kEyeY - 2.6}), 1), Rgb(120, 80, 60));
        break;
    case 6: // big with lashes
        ball(4, 3.4, 2.4, 0);
        c.Fill(Mask::Stroke(Quad({cx - 4.2, kEyeY - 0.5}, {cx, kEyeY - 4.8}, {cx + 4.2, kEyeY - 0.5}), 1.3), kInk);
        c.Fill(Mask::Stroke({{cx + side * 3.6, kEyeY - 2}, {cx + side * 5.6, kEyeY - 3.6}}, 1), kInk);
        break;
    case 7: // dots
        // Ink and a glint only. The iris colour is not used, so the indices of this shape look
        // alike in every eye colour.
        c.Fill(Mask::Ellipse(cx, kEyeY, 1.5, 2), kInk);
        c.Set(static_cast<int>(cx - 0.5), static_cast<int>(kEyeY - 1), kWhite);
        break;
    case 8: ball(3.6, 2.6, 1.8, side * 1.4); break; // glancing outwards
    default: // smiling, closed
        // A closed lid hides the iris, so its colour shows only in the small tick at the outer
        // corner.
        c.Fill(Mask::Stroke(Quad({cx - 3.5, kEyeY + 1}, {cx, kEyeY - 3}, {cx + 3.5, kEyeY + 1}), 1.2), kInk);
        c.Fill(Mask::Stroke({{cx + side * 3.5, kEyeY + 1}, {cx + side * 4.5, kEyeY + 1.8}}, 0.8), iris);
        break;
    }
}

zlv::Bitmap DrawEyes(int index) {
    // Colour varies fastest: index 23 gives i = 22, hence shape 4 with iris 2. Both eyes get the
    // same values and differ only in position and side.
    const int i = index - 1;
    Canvas c;
    OneEye(c, kEyeLeftX, i / kEyeColours, kIris[i % kEyeColours], false);
    OneEye(c, kEyeRightX, i / kEyeColours, kIris[i % kEyeColours], true);
    return c.Bitmap();
}

// ---------------------------------------------------------------------------------------------
// Eyebrows (five shapes in the hair colours, a unibrow and raised brows)

zlv::Bitmap DrawBrows(int index) {
    // The indices form a block of shape times colour, followed by two single pictures with a fixed
    // colour: the joined brow and the raised pair. Only the left brow is described; it is mirrored
    // at the end.
    const int i = index - 1;
    Canvas c;
    Mask left;
    std::uint32_t colour;
    if (i < kBrowShapes * kHairColours) {
        const int shape = i / kHairColours;
        colour = kHair[i % kHairColours].fill;
        // Recognises the white hair colour by its fill, so another hair colour with the same fill
        // would be replaced as well.
        if (colour == kHair[6].fill) {
            colour = Rgb(200, 198, 190); // white brows still show on pale skin
        }
        switch (shape) {
        case 0: left = Mask::Stroke({{22.5, 30}, {30.5, 29.5}}, 2); break;
        case 1: left = Mask::Stroke(Quad({22, 31}, {25.5, 27.3}, {30.5, 29.5}), 1.8); break;
        case 2: left = Mask::Stroke(Quad({22.5, 30.5}, {26, 28}, {30, 29.8}), 1.1); break;
        case 3: left = Mask::Stroke({{22.5, 28.5}, {30.5, 31}}, 2); break; // stern
        default: left = Mask::Polygon({{22, 30.5}, {24, 27.5}, {30.5, 28.3}, {31, 31}, {24, 30.5}}); break; // bushy
        }
    } else if (i == kBrowShapes * kHairColours) {
        colour = kHair[0].fill;
        // The stroke runs half a pixel past the centre line, so it meets its mirror image and the
        // two read as one brow.
        left = Mask::Stroke(Quad({22, 30}, {26, 28}, {kCx + 0.5, 30}), 2.2);
    } else {
        colour = kHair[1].fill;
        left = Mask::Stroke(Quad({22.5, 29}, {26, 24.5}, {30.5, 27.5}), 1.6);
    }
    // Needed for the joined brow too, whose right half comes from this mirroring.
    const Mask both = left | left.Mirrored();
    c.FillOutlined(both, colour, Darker(colour, 0.7));
    c.Fill(both.Shrunk(), colour);
    return c.Bitmap();
}

// ---------------------------------------------------------------------------------------------
// Lips

zlv::Bitmap DrawLips(int index) {
    Canvas c;
    // Common height of the mouths. The shapes are given relative to it, so moving it moves them
    // together, but the cut-outs in DrawBeard have their own copy of the value.
    const double y = 49;
    const std::uint32_t lip = Rgb(196, 106, 98);
    const std::uint32_t lipLine = Rgb(92, 26, 24);
    // Here an index stands for one complete design with its own colours. CharacterOf lists the
    // picture numbers directly, so reordering the cases changes the ready-made faces.
    switch (index - 1) {
    case 0: // smile
        c.Fill(Mask::Stroke(Quad({28, y - 0.5}, {kCx, y + 3}, {39, y - 0.5}), 1.1), lipLine);
        c.Fill(Mask::Stroke({{27.5, y - 1.3}, {28.3, y - 0.2}}, 0.9) | Mask::Stroke({{39.5, y - 1.3}, {38.7, y - 0.2}}, 0.9), lipLine);
        break;
    case 1: { // grin showing teeth
        // Cutting the ellipse at y = 48 gives a flat upper edge with a round lower one.
        const Mask mouth = Mask::Ellipse(kCx, y, 6.5, 4) & Mask::Below(y - 1);
        c.FillOutlined(mouth, kWhite, lipLine);
        c.Fill(Mask::Stroke({{28, y + 1}, {39, y + 1}}, 0.6) & mouth.Shrunk(), Rgb(220, 210, 200));
        break;
    }
    case 2: { // neutral lips
        const Mask lips = Mask::Ellipse(kCx, y, 5, 1.8);
        c.FillOutlined(lips, lip, lipLine);
        c.Fill(Mask::Stroke({{29, y}, {38, y}}, 0.8), lipLine);
        break;
    }
    case 3: // smirk
        c.Fill(Mask::Stroke(Quad({28.5, y + 0.5}, {34, y + 1.5}, {39.5, y - 1.5}), 1.1), lipLine);
        break;
    case 4: { // full red lips
        // Two mirrored ovals form the upper lip with a dip between them, and a wider oval forms
        // the lower lip.
        const Mask lips = Sym(Mask::Ellipse(30.8, y - 0.8, 3.2, 1.8)) | Mask::Ellipse(kCx, y + 0.8, 5.3, 2.2);
        c.FillOutlined(lips, Rgb(204, 34, 50), Rgb(110, 10, 24));
        c.Fill(Mask::Stroke({{29, y}, {38, y}}, 0.8), Rgb(120, 14, 28));
        c.Set(35, static_cast<int>(y + 1), Rgb(240, 120, 130));
        break;
    }
    case 5: { // pink smile
        // Subtracting a second ellipse set higher leaves a crescent, about y 49.4 to 52.3 at the
        // centre and rising towards the corners.
        const Mask lips = (Mask::Ellipse(kCx, y - 1, 6, 4.3) - Mask::Ellipse(kCx, y - 3.6, 6.5, 4)) & Mask::Below(y - 2);
        c.FillOutlined(lips, Rgb(232, 120, 140), Rgb(140, 50, 70));
        break;
    }
    case 6: { // laughing
        const Mask mouth = Mask::Ellipse(kCx, y, 5.5, 4.2) & Mask::Below(y - 1.5);
        c.FillOutlined(mouth, Rgb(120, 30, 36), lipLine);
        // Teeth first and tongue after, both clipped to the inside of the mouth so that its
        // outline stays closed.
        c.Fill(Mask::Rect(29, y - 0.5, 38, y + 1) & mouth.Shrunk(), kWhite);
        c.Fill(Mask::Ellipse(kCx, y + 3, 3, 1.3) & mouth.Shrunk(), Rgb(220, 90, 100));
        break;
    }
    default: { // plum lipstick
        const Mask lips = Mask::Ellipse(kCx, y, 5.3, 2.3);
        c.FillOutlined(lips, Rgb(130, 40, 80), Rgb(70, 14, 40));
        c.Fill(Mask::Stroke(Quad({28.5, y}, {kCx, y + 0.8}, {38.5, y}), 0.8), Rgb(70, 14, 40));
        break;
    }
    }
    return c.Bitmap();
}

// ---------------------------------------------------------------------------------------------
// Ears (four shapes, in each skin tone)

zlv::Bitmap DrawEars(int index) {
    // Tone varies fastest, as with noses, so the ear can be matched to the head's tone. Ear and
    // fold are given for the left side and mirrored below.
    const int i = index - 1;
    const int shape = i / kSkinTones;
    const Skin& s = kSkins[i % kSkinTones];
    Canvas c;
    Mask ear;
    Mask fold;
    switch (shape) {
    case 0: ear = Mask::Ellipse(16.8, 38, 3.6, 6); fold = Mask::Stroke(Quad({17.5, 34.5}, {14.8, 37}, {17.5, 41}), 0.9); break;
    case 1: ear = Mask::Ellipse(17.3, 38.5, 2.9, 4.8); fold = Mask::Stroke(Quad({18, 36}, {16, 38}, {18, 40.5}), 0.9); break;
    case 2: ear = Mask::Ellipse(15.8, 37.5, 4.6, 6.6); fold = Mask::Stroke(Quad({17, 33.5}, {13.6, 37}, {17, 41.5}), 1); break;
    default: ear = Mask::Ellipse(16.8, 37, 3.4, 5) | Mask::Circle(17.3, 42.5, 2.4); fold = Mask::Stroke(Quad({17.5, 34}, {15, 37}, {17.5, 40}), 0.9); break;
    }
    // The part of the ear that any head covers stays transparent, so no seam crosses the face.
    const Mask hidden = Mask::Ellipse(kCx, 37, 14, 21);
    const Mask both = Sym(ear) - hidden;
    c.Fill(both, s.fill);
    c.Fill(Sym(fold) & both, s.shade);
    // The outline is taken from the whole ear and then cut. Taking it from the already cut shape
    // would draw a dark line along the cut, right beside the cheek.
    c.Fill(Sym(ear).Border() - hidden, s.line);
    return c.Bitmap();
}

// ---------------------------------------------------------------------------------------------
// Glasses

zlv::Bitmap DrawGlasses(int index) {
    Canvas c;
    const int style = index - 1;
    // Short side arms, from the frame towards the ears, on both sides.
    auto temples = [&](std::uint32_t colour, double y, double width) {
        c.Fill(Sym(Mask::Stroke({{15.5, y - 0.5}, {20.5, y}}, width)), colour);
    };
    // An arch over the nose whose control point lies 1.5 above its ends.
    auto bridge = [&](std::uint32_t colour, double y, double width) {
        c.Fill(Mask::Stroke(Quad({31, y}, {kCx, y - 1.5}, {36, y}), width), colour);
    };
    // Builds a matching pair from the left lens. The rim is painted after the lens fill, so a tint
    // cannot cover it. kTransparent as lens colour leaves the pixels unpainted, and the eyes of
    // the layer below stay visible.
    auto frames = [&](const Mask& lensLeft, std::uint32_t frame, std::uint32_t lens, int thickness) {
        const Mask lenses = Sym(lensLeft);
        // Thick frames grow outwards so that they never hide the eyes.
        const Mask rim = thickness > 1 ? lenses.Grown() - lenses.Shrunk() : lenses.Border();
        if (lens != kTransparent) c.Fill(lenses, lens);
        c.Fill(rim, frame);
    };
    switch (style) {
    case 0: { // round wire
        const std::uint32_t gold = Rgb(176, 140, 48);
        frames(Mask::Circle(kEyeLeftX, kEyeY, 5.2), gold, kTransparent, 1);
        bridge(gold, 35, 1);
        temples(gold, 34, 1);
        break;
    }
    case 1: // black squares
        frames(Mask::RoundRect(20.5, 31, 31.5, 39.5, 1.5), kInk, kTransparent, 2);
        bridge(kInk, 34, 1.5);
        temples(kInk, 33, 1.5);
        break;
    case 2: { // aviators with a light tint
        const std::uint32_t gold = Rgb(190, 160, 70);
        // The ellipse is cut at y = 30.5, which gives the flat upper edge.
        const Mask lens = Mask::Ellipse(kEyeLeftX, kEyeY + 0.5, 5.6, 4.6) & Mask::Below(30.5);
        const Mask lenses = Sym(lens);
        // Parts are pasted without blending, so a tinted pixel hides the eye completely. The tint
        // therefore covers only the lenses from y = 36.5 down.
        c.Fill(lenses & Mask::Below(kEyeY + 1.5), Rgb(150, 190, 200));
        c.Fill(lenses.Border(), gold);
        c.Fill(Mask::Stroke({{31.5, 31.5}, {35.5, 31.5}}, 1), gold);
        bridge(gold, 35, 1);
        temples(gold, 32, 1);
        break;
    }
    case 3: // sunglasses
        // The lens colour is opaque and hides the eyes; the two short strokes on it act as
        // reflections.
        frames(Mask::RoundRect(20, 31.5, 32, 39.5, 3), kInk, Rgb(36, 36, 44), 1);
        c.Fill(Mask::Stroke({{22, 33.5}, {24, 33.5}}, 0.9) | Mask::Stroke({{43, 33.5}, {45, 33.5}}, 0.9), Rgb(120, 120, 140));
        bridge(kInk, 34, 1.5);
        temples(kInk, 33, 1.5);
        break;
    case 4: { // cat-eye, red
        const std::uint32_t red = Rgb(200, 30, 40);
        frames(Mask::Polygon({{19.5, 31}, {32, 32}, {31, 38.5}, {23, 39}, {20.5, 36}}), red, kTransparent, 2);
        bridge(red, 34, 1.2);
        temples(red, 32, 1.2);
        break;
    }
    case 5: { // half rims
        const std::uint32_t brown = Rgb(110, 66, 36);
        const Mask lenses = Sym(Mask::Ellipse(kEyeLeftX, 35.5, 5.3, 3.8));
        // The brown rim covers the upper half. The next line repeats it one pixel lower, inside
        // the lens, to make the top heavier, and the lower half gets a thin grey line.
        c.Fill(lenses.Border() & Mask::Above(35.5), brown);
        c.Fill(lenses.Border().Shifted(0, 1) & lenses & Mask::Above(33.5), brown);
        c.Fill(lenses.Border() & Mask::Below(35.5), Rgb(150, 150, 150));
        bridge(brown, 34, 1.2);
        temples(brown, 33, 1.2);
        break;
    }
    case 6: { // horn rims
        const std::uint32_t horn = Rgb(92, 52, 30);
        frames(Mask::RoundRect(20, 30.5, 32, 39.5, 3.5), horn, kTransparent, 2);
        bridge(horn, 33.5, 2);
        temples(horn, 33, 2);
        break;
    }
    case 7: { // round blue
        const std::uint32_t blue = Rgb(40, 90, 190);
        frames(Mask::Circle(kEyeLeftX, kEyeY, 5.5), blue, kTransparent, 2);
        bridge(blue, 35, 1.3);
        temples(blue, 34, 1.3);
        break;
    }
    case 8: { // small reading ovals, low on the nose
        const std::uint32_t steel = Rgb(110, 110, 120);
        frames(Mask::Ellipse(kEyeLeftX + 0.5, 37.5, 4.2, 2.6), steel, kTransparent, 1);
        bridge(steel, 37, 1);
        temples(steel, 36, 1);
        break;
    }
    case 9: { // sports wrap
        // A single band over both eyes with a notch cut out for the nose, so no separate bridge is
        // needed.
        const Mask band = Mask::RoundRect(18.5, 31, 48.5, 39, 3.5) - Mask::Ellipse(kCx, 41, 2.5, 4);
        c.FillOutlined(band, Rgb(30, 150, 170), kInk);
        c.Fill(Mask::Stroke({{21, 33}, {28, 33}}, 1) | Mask::Stroke({{39, 33}, {46, 33}}, 1), Rgb(160, 230, 240));
        temples(kInk, 33, 1.5);
        break;
    }
    default: { // monocle with its chain
        const std::uint32_t gold = Rgb(196, 160, 60);
        // Deliberately one-sided: the lens sits over the right eye only and is not mirrored. The
        // shrunken border thickens the rim inwards.
        const Mask lens = Mask::Circle(kEyeRightX, kEyeY, 5);
        c.Fill(lens.Border() | lens.Border().Shrunk(), gold);
        // The chain hangs from the outer edge of the lens down to the shoulder.
        c.Fill(Mask::Stroke(Cubic({45.5, 36.5}, {52, 44}, {50, 56}, {46, 64}), 0.8), gold);
        break;
    }
    }
    return c.Bitmap();
}

// ---------------------------------------------------------------------------------------------
// Moustaches and beards (colours: black, brown, ginger, grey)

const int kFacialHairColour[4] = {0, 2, 3, 5};

zlv::Bitmap DrawMustache(int index) {
    // Four colours to a shape, colour fastest. MustacheIndex(1, 4) is 6, so i is 5: shape 1 in
    // facial colour 1, which is hair colour 2.
    const int i = index - 1;
    const HairColour& h = kHair[kFacialHairColour[i % 4]];
    Canvas c;
    Mask m;
    switch (i / 4) {
    case 0: m = Mask::Polygon({{25.5, 48.5}, {27.5, 44.8}, {30.5, 43.8}, {kCx, 44.6}, {36.5, 43.8}, {39.5, 44.8}, {41.5, 48.5}, {37.5, 47}, {kCx, 46.6}, {29.5, 47}}); break;
    case 1:
        // A small body with a curled end on each side; the ends are given for the left and
        // mirrored.
        m = Mask::Polygon({{28.5, 46.5}, {31, 44.3}, {kCx, 45}, {36, 44.3}, {38.5, 46.5}, {kCx, 46.5}}) |
            Sym(Mask::Stroke(Quad({29, 46.2}, {25.5, 47.5}, {24.5, 44}), 1.4));
        break;
    // Removing the column from x = 33 to 34 leaves a one-pixel parting in the middle.
    default: m = Mask::Stroke(Quad({28.5, 46}, {kCx, 44.7}, {38.5, 46}), 1.3) - Mask::Rect(33, 0, 34, kH); break;
    }
    c.FillOutlined(m, h.fill, h.line);
    // Lighter above y = 45.5 and plain below it, both inside the outline.
    c.Fill(m.Shrunk() & Mask::Above(45.5), h.light);
    c.Fill(m.Shrunk() & Mask::Below(45.5), h.fill);
    return c.Bitmap();
}

zlv::Bitmap DrawBeard(int index) {
    // Indices 1-4 are full beards, 5-8 goatees and 9-11 stubble. Stubble has three shades, so an
    // index above 11 would read past the `dots` table.
    const int i = index - 1;
    Canvas c;
    // The beard is pasted after the lips, so the mouth area is cut out of it to keep them visible.
    const Mask mouth = Mask::Ellipse(kCx, 49, 6.8, 3.2);
    if (i < 8) {
        const HairColour& h = kHair[kFacialHairColour[i % 4]];
        Mask beard;
        if (i < 4) { // full beard along the jaw, joined to the sideburns
            // The lower part of a slightly oversized head oval plus the sideburns. Subtracting an
            // inner oval then leaves a strip along the jaw that widens at the chin.
            beard = (Mask::Ellipse(kCx, 37, 18, 21.5) & Mask::Below(41)) | Sym(Mask::Rect(16.5, 31, 19.5, 42));
            beard -= Mask::Ellipse(kCx, 37.5, 13.5, 10.5);
            beard -= mouth;
            beard -= Mask::Below(60.5);
        } else { // goatee
            // An oval joined to a tapering polygon that reaches up to the lower lip.
            beard = Mask::Ellipse(kCx, 55, 5.5, 4.5) | Mask::Polygon({{29, 51}, {38, 51}, {36, 58}, {31, 58}});
            beard -= mouth;
        }
        c.FillShaded(beard, h.fill, Darker(h.fill, 0.8), h.line, 1);
        // Scattered light hairs: a dot at each fifth pixel of each fourth row, with alternate rows
        // starting at x = 2 instead of 0. The test against the shrunken beard spares the outline.
        for (int y = 0; y < kH; y += 4) {
            for (int x = (y / 4) % 2 * 2; x < kW; x += 5) {
                if (beard.Shrunk().At(x, y)) c.Set(x, y, h.light);
            }
        }
    } else { // stubble: a stipple over the jaw
        const std::uint32_t dots[3] = {Rgb(60, 52, 50), Rgb(110, 78, 56), Rgb(140, 140, 144)};
        // The jaw below y = 42 and a strip over the upper lip. The mouth is grown by a pixel
        // before it is cut out, which leaves clean skin around the lips.
        const Mask jaw = ((Mask::Ellipse(kCx, 38, 16, 19.5) & Mask::Below(42)) - mouth.Grown()) |
                         (Mask::Rect(27, 44.5, 40, 46.5) - mouth.Grown());
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                // Dots go on even rows, three pixels apart, shifted by one from row to row: x = 0,
                // 3, 6 on row 0, then 2, 5, 8 on row 2 and 1, 4, 7 on row 4. The pixels between
                // stay transparent and show the skin.
                if (jaw.At(x, y) && y % 2 == 0 && (x + y / 2) % 3 == 0) c.Set(x, y, dots[i - 8]);
            }
        }
    }
    return c.Bitmap();
}

// ---------------------------------------------------------------------------------------------
// Hats

zlv::Bitmap DrawHat(int index) {
    // The hat is the last layer pasted, so it hides the hair it overlaps. Each index is one design
    // in fixed colours.
    Canvas c;
    switch (index - 1) {
    case 0: { // baseball cap
        const Mask crown = Mask::Ellipse(kCx, 24, 18, 15) & Mask::Above(24);
        // The centre lies 6 right of the middle, so the peak points to the right. Its upper edge
        // overlaps the crown by two rows and is painted after it.
        const Mask brim = Mask::Ellipse(kCx + 6, 24, 19, 3.2) & Mask::Below(22);
        c.FillShaded(crown, Rgb(200, 36, 40), Rgb(160, 24, 30), kInk, 2);
        c.FillShaded(brim, Rgb(176, 28, 34), Rgb(130, 18, 24), kInk, 1);
        c.Fill(Mask::Stroke({{kCx, 10}, {kCx, 23}}, 0.8), Rgb(140, 20, 26));
        c.FillOutlined(Mask::Circle(kCx, 9.5, 1.6), Rgb(200, 36, 40), kInk);
        c.FillOutlined(Mask::Circle(27, 17, 3.2), kWhite, Rgb(140, 20, 26));
        break;
    }
    case 1: { // top hat
        // Starts at y = 0, so the hat uses the full height above the head. The brim is drawn last
        // and covers the lower edge of the crown.
        const Mask crown = Mask::Rect(21, 0, 46, 20);
        c.FillShaded(crown, Rgb(40, 40, 48), Rgb(20, 20, 26), kInk, 2);
        c.Fill(Mask::Rect(21, 14, 46, 18), Rgb(150, 30, 40));
        c.FillShaded(Mask::Ellipse(kCx, 20.5, 20, 3.3), Rgb(40, 40, 48), Rgb(20, 20, 26), kInk, 1);
        c.Fill(Mask::Stroke({{25, 2}, {25, 13}}, 1), Rgb(90, 90, 104));
        break;
    }
    case 2: { // cowboy hat
        const Mask crown = Mask::Polygon({{22, 22}, {23, 6}, {29, 3}, {kCx, 7}, {38, 3}, {44, 6}, {45, 22}});
        // Taking a higher ellipse out of a wide one leaves sides that curl upwards; the rectangle
        // fills the middle again, across the forehead.
        const Mask brim = (Mask::Ellipse(kCx, 19, 30, 7) - Mask::Ellipse(kCx, 14, 24, 6)) | Mask::Rect(10, 19, 57, 22);
        c.FillShaded(crown, Rgb(160, 106, 58), Rgb(126, 80, 40), Rgb(60, 36, 16), 2);
        // Clipping to the crown gives the hat band the crown's slanting sides.
        c.Fill(Mask::Rect(22, 16, 45, 19.5) & crown, Rgb(80, 50, 26));
        c.FillShaded(brim & Mask::Above(25) & Mask::Below(14), Rgb(170, 114, 64), Rgb(130, 84, 44), Rgb(60, 36, 16), 1);
        break;
    }
    case 3: { // knitted hat with a bobble
        const Mask crown = Mask::Ellipse(kCx, 24, 18.5, 17) & Mask::Above(22);
        const Mask band = Mask::RoundRect(14.5, 18, 52.5, 26, 2);
        c.FillShaded(crown, Rgb(50, 100, 190), Rgb(36, 76, 150), kInk, 2);
        // Eight slightly leaning ribs from x = 18 to 46. Crown, ribs, band and bobble are painted
        // in this order so that the band covers the lower ends of the ribs.
        for (int x = 18; x < 50; x += 4) {
            c.Fill(Mask::Stroke({{x + 0.5, 10}, {x + 1.5, 18}}, 0.8) & crown.Shrunk(), Rgb(80, 130, 220));
        }
        c.FillShaded(band, Rgb(240, 240, 240), Rgb(200, 200, 210), kInk, 1);
        c.FillShaded(Mask::Circle(kCx, 6, 4.2), Rgb(240, 240, 240), Rgb(200, 200, 210), kInk, 1);
        break;
    }
    default: { // beret, tilted
        // The large oval is centred at x = 30, left of the middle, while the flat one beneath
        // stays centred on the head. This offset makes the tilt.
        const Mask beret = Mask::Ellipse(30, 17, 20, 7.5) | Mask::Ellipse(kCx, 21, 17, 4);
        c.FillShaded(beret, Rgb(130, 24, 44), Rgb(96, 14, 30), kInk, 2);
        c.FillOutlined(Mask::Stroke({{30, 9.5}, {31, 7}}, 1.4), Rgb(130, 24, 44), kInk);
        break;
    }
    }
    return c.Bitmap();
}

// ---------------------------------------------------------------------------------------------
// Bodies (eight styles in three colourings)

struct Clothes {
    // A 0 in the table below marks a colour that the style does not read. A style that starts to
    // use one must first get real values.
    std::uint32_t main, second, accent;
};
// Rows follow the cases of the switch in DrawBody and columns are the three colourings, so both
// have to be reordered together.
const Clothes kClothes[kBodyStyles][3] = {
    {{Rgb(210, 50, 50), 0, 0}, {Rgb(60, 150, 80), 0, 0}, {Rgb(246, 200, 50), 0, 0}},                       // T-shirt
    {{Rgb(40, 46, 70), kWhite, Rgb(180, 30, 40)}, {Rgb(90, 90, 96), kWhite, Rgb(40, 80, 170)},
     {Rgb(30, 30, 34), kWhite, Rgb(30, 30, 34)}},                                                          // suit
    {{Rgb(90, 120, 190), kWhite, 0}, {Rgb(150, 40, 60), Rgb(220, 230, 250), 0}, {Rgb(90, 110, 60), kWhite, 0}}, // sweater
    {{Rgb(250, 250, 250), Rgb(200, 200, 210), 0}, {Rgb(40, 60, 140), Rgb(30, 44, 110), 0},
     {Rgb(240, 120, 40), Rgb(200, 90, 30), 0}},                                                            // polo
    {{Rgb(200, 80, 150), Rgb(250, 250, 250), Rgb(250, 240, 200)}, {Rgb(120, 60, 160), Rgb(240, 220, 250), Rgb(250, 220, 90)},
     {Rgb(40, 150, 150), Rgb(230, 250, 250), Rgb(250, 250, 250)}},                                        // blouse
    {{Rgb(120, 124, 130), Rgb(90, 94, 100), kWhite}, {Rgb(30, 90, 60), Rgb(20, 66, 44), kWhite},
     {Rgb(70, 40, 120), Rgb(50, 28, 90), kWhite}},                                                         // hoodie
    {{Rgb(250, 250, 250), Rgb(30, 50, 120), 0}, {Rgb(250, 250, 250), Rgb(200, 40, 40), 0},
     {Rgb(240, 220, 170), Rgb(110, 70, 40), 0}},                                                           // stripes
    {{Rgb(240, 200, 60), Rgb(50, 90, 160), Rgb(220, 220, 220)}, {Rgb(220, 60, 60), Rgb(60, 100, 60), Rgb(220, 220, 220)},
     {Rgb(250, 250, 250), Rgb(110, 80, 60), Rgb(220, 220, 220)}},                                          // dungarees
};

zlv::Bitmap DrawBody(int index) {
    // Unlike the other parts, the style varies fastest and the colouring slowest. Index 10 gives i
    // = 9: style 1, the suit, in colouring 1. Indices above 24 would read past the table.
    const int i = index - 1;
    const int style = i % kBodyStyles;
    const Clothes& k = kClothes[style][i / kBodyStyles];
    Canvas c;
    // The centre at y = 86 lies below the picture, so only the top of the ellipse shows, as
    // shoulders rising to y = 60.
    const Mask torso = Mask::Ellipse(kCx, 86, 35, 26) & Mask::Below(58);
    // The area around the neck. Growing it and subtracting the original gives a collar ring as
    // many pixels wide as the number of times it was grown.
    const Mask neckline = Mask::Ellipse(kCx, 60, 8.5, 5);
    // Clips a detail to the inside of the torso so that the body's outline stays unbroken.
    auto seam = [&](const Mask& m, std::uint32_t colour) { c.Fill(m & torso.Shrunk(), colour); };
    const std::uint32_t line = Darker(k.main, 0.45);
    c.FillShaded(torso, k.main, Darker(k.main, 0.82), line, 2);
    switch (style) {
    case 0: // T-shirt: ribbed collar and sleeve seams
        seam(neckline.Grown().Grown() - neckline, Darker(k.main, 0.8));
        seam(Sym(Mask::Stroke(Quad({10, 75}, {12, 69}, {11, 65}), 1)), line);
        break;
    case 1: { // suit, shirt and tie
        // The suit is built from back to front: shirt, lapels, lapel edge, tie. The shirt collar
        // comes last so that it covers the top of the tie's knot.
        const Mask shirt = Mask::Polygon({{24, 58}, {43, 58}, {kCx, 75}}) & torso;
        c.Fill(shirt, k.second);
        seam(Sym(Mask::Polygon({{22, 60}, {27.5, 62}, {kCx - 1, 75}, {26, 75}})), Darker(k.main, 0.75));
        seam(Sym(Mask::Stroke({{23, 60}, {kCx - 1, 75}}, 0.9)), line);
        const Mask tie = Mask::Polygon({{31.5, 63}, {35.5, 63}, {34.5, 66}, {36.5, 74}, {kCx, 76}, {30.5, 74}, {32.5, 66}});
        c.FillOutlined(tie, k.accent, Darker(k.accent, 0.5));
        seam(Sym(Mask::Polygon({{26, 59}, {kCx - 0.5, 63.5}, {29, 66}})), k.second);
        break;
    }
    case 2: // sweater over a collared shirt
        seam(neckline.Grown().Grown().Grown() - neckline, Darker(k.main, 0.78));
        c.FillOutlined(Sym(Mask::Polygon({{26, 59}, {kCx - 0.3, 63.5}, {28, 67.5}, {24, 62}})), k.second, Darker(k.second, 0.6));
        break;
    case 3: // polo shirt
        // The collar has the shirt's own colour and stands out through its outline alone.
        c.FillOutlined(Sym(Mask::Polygon({{25, 58.5}, {kCx - 0.3, 63.5}, {27, 68}, {22, 62}})), k.main, line);
        seam(Mask::Rect(32.5, 63, 34.5, 71), k.second);
        c.Fill(Mask::Circle(kCx, 66, 0.7) | Mask::Circle(kCx, 69, 0.7), line);
        break;
    case 4: // blouse with a frilled collar and a necklace
        // Nine overlapping circles from x = 23.5 to 43.5. The sine makes the row sag by 4.5 in the
        // middle, so it follows the neckline.
        for (int a = 0; a < 9; ++a) {
            const double t = a / 8.0;
            seam(Mask::Circle(23.5 + 20 * t, 61 + 4.5 * std::sin(t * 3.14159), 2.2), k.second);
        }
        // Seven beads on a similar curve, lower down, from y = 66 at the ends to 69.5 in the
        // middle.
        for (int a = 0; a < 7; ++a) {
            const double t = a / 6.0;
            c.FillOutlined(Mask::Circle(26 + 15 * t, 66 + 3.5 * std::sin(t * 3.14159), 1.1), k.accent, Darker(k.accent, 0.6));
        }
        break;
    case 5: { // hoodie with the hood behind the neck and its cords
        // Subtracting the smaller ellipse leaves a ring, open towards the head, that reads as the
        // folded hood.
        const Mask hood = (Mask::Ellipse(kCx, 60, 14, 6) - Mask::Ellipse(kCx, 58, 9, 4)) & Mask::Below(55);
        c.FillShaded(hood, k.second, Darker(k.second, 0.8), line, 1);
        c.Fill(Mask::Stroke({{30, 63}, {29, 71}}, 0.9) | Mask::Stroke({{37, 63}, {38, 71}}, 0.9), k.accent);
        seam(Mask::Rect(20, 70, 47, 71), Darker(k.main, 0.8));
        break;
    }
    case 6: // stripes
        // Two coloured rows followed by two plain ones, starting at y = 64. The collar ring is
        // painted afterwards so that the stripes do not run through it.
        for (int y = 64; y < kH; y += 4) seam(Mask::Rect(0, y, kW, y + 2), k.second);
        seam(neckline.Grown().Grown() - neckline, k.second);
        break;
    default: { // dungarees over a shirt
        // Bib and shoulder straps form one mask, so they share an outline without a seam between
        // them.
        const Mask bib = Mask::Rect(24, 67, 43, 76) | Sym(Mask::Stroke({{22, 58}, {26, 68}}, 3));
        c.FillOutlined(bib & torso, k.second, Darker(k.second, 0.5));
        c.FillOutlined(Mask::Circle(26, 68, 1.3) | Mask::Circle(41, 68, 1.3), k.accent, Darker(k.accent, 0.5));
        // The difference of two nested rectangles is a frame one pixel wide, which makes the
        // pocket.
        seam(Mask::Rect(29, 70, 38, 74) - Mask::Rect(30, 71, 37, 73), Darker(k.second, 0.6));
        break;
    }
    }
    return c.Bitmap();
}


} // namespace

// Picture indices start at 1. An index of 0 would give a remainder of -1, which is no valid table
// position, so callers must rule out "no part" first.
int HeadTone(int index) { return (index - 1) % kSkinTones; }
int HeadShape(int index) { return (index - 1) % kHeadShapes; }
// This and the next four functions must mirror the way the drawing functions split an index.
// Changing the order or the size of a table changes what existing indices mean.
int HairIndex(int style, int colour) { return style * kHairColours + colour + 1; }
int NoseIndex(int shape, int tone) { return shape * kSkinTones + tone + 1; }
int EyesIndex(int shape, int colour) { return shape * kEyeColours + colour + 1; }
int BrowIndex(int shape, int colour) { return shape * kHairColours + colour + 1; }
int EarIndex(int shape, int tone) { return shape * kSkinTones + tone + 1; }
bool HairCoversEars(int style) { return CoversEars(style); }

// Reduces the seven hair colours to the four of facial hair: the two darkest become black,
// mid-brown and blond become brown, ginger stays, grey and white become grey. The result is a
// position in kFacialHairColour, not in kHair.
int FacialHairColour(int hairColour) {
    switch (hairColour) {
    case 0: case 1: return 0;
    case 2: case 4: return 1;
    case 3: return 2;
    default: return 3;
    }
}

int MustacheIndex(int shape, int hairColour) { return shape * 4 + FacialHairColour(hairColour) + 1; }

int BeardIndex(int kind, int hairColour) {
    const int colour = FacialHairColour(hairColour);
    if (kind == 0) return colour + 1;
    if (kind == 1) return colour + 5;
    // Stubble has no ginger shade: black gives 9, grey gives 11, and brown and ginger share 10.
    return 9 + (colour == 0 ? 0 : colour == 3 ? 2 : 1);
}

// Derives a complete face from k alone, so the same k gives the same face each time. Different bit
// ranges of two hashes decide the features. parts[n] holds the picture index for layer n + 1 and 0
// means the layer is left out. k must not be negative, since it also selects the background by
// remainder.
Character CharacterOf(int k) {
    // The added constant keeps k = 0 away from the input that Hash would leave at zero. Changing a
    // constant, a shift or a list length below alters the ready-made faces.
    const std::uint32_t h = Hash(static_cast<std::uint32_t>(k) * 2654435761u + 12345u);
    const std::uint32_t g = Hash(h);
    // Zeroes the slots, which the moustache and beard rely on because they are assigned only under
    // a condition.
    Character ch{};
    // Alternates, so that a run of consecutive k values is evenly mixed.
    const bool feminine = (k % 2) == 1;
    const int tone = static_cast<int>(h % kSkinTones);
    // Heads of this tone: index = tone + 1 + 5 * j.
    int head = tone + 1 + 5 * static_cast<int>((h >> 3) % 3);
    // Only tone 4 with the highest step reaches 15. Going back by 5 gives 10, which has the same
    // tone, (10 - 1) % 5 = 4, so the other skin-coloured parts still match.
    if (head > 14) head -= 5;
    int hairColour = static_cast<int>((h >> 6) % kHairColours);
    // On the two darkest tones ginger becomes black and blond becomes dark brown.
    if (tone >= 3 && hairColour >= 3 && hairColour <= 4) hairColour = (hairColour == 3) ? 0 : 1;
    const int femaleStyles[5] = {3, 5, 6, 8, 4};
    // Style 0 is listed twice and so comes up twice as often as the others.
    const int maleStyles[6] = {0, 1, 2, 7, 4, 0};
    int style = feminine ? femaleStyles[(h >> 9) % 5] : maleStyles[(h >> 9) % 6];
    // Half of the bald picks with hair that is neither grey nor white turn into a crop, which
    // makes baldness more common among the older-looking faces.
    if (style == 2 && hairColour < 5 && ((h >> 12) & 1)) style = 0;
    // 24 is the eight body styles times the three colourings.
    ch.parts[0] = static_cast<int>((h >> 13) % 24) + 1;
    ch.parts[1] = head;
    ch.parts[2] = HairIndex(style, hairColour);
    ch.parts[3] = NoseIndex(static_cast<int>((h >> 17) % kNoseShapes), tone);
    // These are shape numbers counted from 0, to be turned into a picture index by EyesIndex.
    const int femaleEyes[5] = {1, 4, 6, 0, 9};
    const int maleEyes[6] = {0, 1, 3, 5, 8, 7};
    const int eyeShape = feminine ? femaleEyes[(h >> 20) % 5] : maleEyes[(h >> 20) % 6];
    // From tone 2 upwards the choice is limited to the first two iris colours, both brown.
    const int eyeColour = tone >= 2 ? static_cast<int>((h >> 23) % 2) : static_cast<int>((h >> 23) % kEyeColours);
    ch.parts[4] = EyesIndex(eyeShape, eyeColour);
    ch.parts[5] = BrowIndex(feminine ? 2 : static_cast<int>((g >> 1) % kBrowShapes), hairColour);
    // In contrast to the eye lists, these are finished picture indices counted from 1.
    const int femaleLips[4] = {5, 6, 8, 7};
    const int maleLips[5] = {1, 2, 3, 4, 7};
    ch.parts[6] = feminine ? femaleLips[(g >> 4) % 4] : maleLips[(g >> 4) % 5];
    // No ears when the hair hides them; otherwise an ear in the head's tone.
    ch.parts[7] = HairCoversEars(style) ? 0 : EarIndex(static_cast<int>((g >> 7) % kEarShapes), tone);
    // About one face in three wears glasses, chosen from the eleven designs.
    ch.parts[8] = ((g >> 9) % 3 == 0) ? static_cast<int>((g >> 11) % 11) + 1 : 0;
    // Moustache and beard are drawn from separate bits, so a face may have both, one or neither.
    if (!feminine && (g >> 15) % 3 == 0) {
        ch.parts[9] = MustacheIndex(static_cast<int>((g >> 17) % 3), hairColour);
    }
    if (!feminine && (g >> 19) % 3 == 0) {
        ch.parts[10] = BeardIndex(static_cast<int>((g >> 21) % 3), hairColour);
    }
    // About one face in six gets one of the five hats.
    ch.parts[11] = ((g >> 23) % 6 == 0) ? static_cast<int>((g >> 25) % 5) + 1 : 0;
    // Under a hat, tall hair gives way to a crop (or a bob for long-haired faces).
    if (ch.parts[11] != 0 && (style == 4 || style == 6 || style == 7)) {
        ch.parts[2] = HairIndex(feminine ? 5 : 0, hairColour);
        // Ears have to be decided again for the new style: curls had none, but the crop shows
        // them. The same bits are used as before, so a face that already had ears keeps their
        // shape.
        ch.parts[7] = feminine ? 0 : EarIndex(static_cast<int>((g >> 7) % kEarShapes), tone);
    }
    const std::uint32_t backgrounds[9] = {Rgb(190, 220, 250), Rgb(250, 220, 190), Rgb(210, 240, 200),
                                          Rgb(240, 210, 240), Rgb(250, 246, 200), Rgb(200, 236, 236),
                                          Rgb(226, 226, 236), Rgb(250, 206, 206), Rgb(220, 210, 250)};
    ch.background = backgrounds[k % 9];
    return ch;
}

// Rejects what the tables do not list and returns an empty bitmap. Entry 0 of a layer's list
// stands for no drawing, so valid indices run from 1 to count - 1. The drawing functions rely on
// this check, as they do not test the index themselves.
zlv::Bitmap DrawPart(int layer, int index) {
    if (layer < 1 || layer > zlvface::kLayers || index < 1 || index >= nBmpArray[layer].count) {
        return zlv::Bitmap();
    }
    switch (layer) {
    case zlvface::kBody: return DrawBody(index);
    case zlvface::kHead: return DrawHead(index);
    case zlvface::kHair: return DrawHair(index);
    case zlvface::kNose: return DrawNose(index);
    case zlvface::kEyes: return DrawEyes(index);
    case zlvface::kEyeBrows: return DrawBrows(index);
    case zlvface::kLips: return DrawLips(index);
    case zlvface::kEars: return DrawEars(index);
    case zlvface::kGlasses: return DrawGlasses(index);
    case zlvface::kMustache: return DrawMustache(index);
    case zlvface::kBeard: return DrawBeard(index);
    // The layer has been range-checked above, so this takes the one the other cases leave over.
    default: return DrawHat(index);
    }
}

namespace {

zlv::Bitmap DrawCharacter(int k) {
    const Character ch = CharacterOf(k);
    zlv::Bitmap face(kW, kH, ch.background);
    // A soft disc behind the head and a dark frame, so the ready-made faces read as portraits.
    Canvas disc(ch.background);
    // Filled 45 percent of the way from the background colour to white.
    disc.Fill(Mask::Ellipse(kCx, 34, 28, 30), Lighter(ch.background, 0.45));
    face = disc.Bitmap();
    // Layer order is painting order: body and head come first, and the glasses, facial hair and
    // hat cover what lies beneath.
    for (int layer = 1; layer <= zlvface::kLayers; ++layer) {
        if (ch.parts[layer - 1] == 0) continue;
        const zlv::Bitmap part = DrawPart(layer, ch.parts[layer - 1]);
        // Pixels are copied whole or skipped, without blending, so the edges of the parts stay
        // hard and transparent areas leave the lower layers untouched.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (part.Pixel(x, y) != kTransparent) face.SetPixel(x, y, part.Pixel(x, y));
    }
    // The frame is drawn last because wide parts such as the body reach the picture's edge and
    // would cover it.
    for (int x = 0; x < kW; ++x) {
        face.SetPixel(x, 0, kInk);
        face.SetPixel(x, kH - 1, kInk);
    }
    for (int y = 0; y < kH; ++y) {
        face.SetPixel(0, y, kInk);
        face.SetPixel(kW - 1, y, kInk);
    }
    return face;
}

} // namespace

// Gathers the ids from the list of ready-made faces, element 0, and from the lists of the layers.
std::vector<std::uint16_t> AllPictureIds() {
    std::vector<std::uint16_t> ids;
    for (int t = 0; t < zlvface::kVectorElements; ++t) {
        for (int k = 0; k < nBmpArray[t].count; ++k) ids.push_back(nBmpArray[t].ids[k]);
    }
    // An id may be listed more than once, and std::unique only removes neighbours, so the sort
    // must come first. It also gives callers ascending ids.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Finds where an id is listed and draws what that place stands for. The first match wins if the id
// occurs in several lists.
zlv::Bitmap DrawPicture(std::uint16_t id) {
    // Answered before the search, so the empty part comes back as an untouched canvas and not as
    // the empty bitmap that means failure.
    if (id == zlvface::kEmptyPart) {
        return Canvas().Bitmap();
    }
    for (int t = 0; t < zlvface::kVectorElements; ++t) {
        for (int k = 0; k < nBmpArray[t].count; ++k) {
            if (nBmpArray[t].ids[k] != id) continue;
            // In list 0 the position is a character number counted from 0. In the others the list
            // number is the layer and the position is the picture index, where position 0 makes
            // DrawPart return an empty bitmap.
            return t == 0 ? DrawCharacter(k) : DrawPart(t, k);
        }
    }
    // An id found in no list gives an empty bitmap, which the caller has to tell apart from a
    // drawn picture.
    return zlv::Bitmap();
}

} // namespace faceart
