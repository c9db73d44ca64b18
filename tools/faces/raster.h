// A small hard-edged rasteriser for the face pictures: pixel masks built from shapes, and a canvas.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "zlv/bitmap.h"

namespace faceart {

constexpr int kW = 67;
constexpr int kH = 75;

struct Pt {
    double x;
    double y;
};

// A set of pixels of the 67 x 75 picture. Shapes test pixel centres, so edges are crisp.
class Mask {
public:
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < kW && y < kH && m_bits[Index(x, y)]; }
    void Set(int x, int y, bool on = true) {
        if (x >= 0 && y >= 0 && x < kW && y < kH) m_bits[Index(x, y)] = on;
    }
    bool Empty() const;

    static Mask Ellipse(double cx, double cy, double rx, double ry);
    static Mask Circle(double cx, double cy, double r) { return Ellipse(cx, cy, r, r); }
    static Mask Rect(double x0, double y0, double x1, double y1);
    static Mask RoundRect(double x0, double y0, double x1, double y1, double r);
    static Mask Polygon(std::initializer_list<Pt> points);
    static Mask Polygon(const std::vector<Pt>& points);
    // Pixels within width/2 of the polyline.
    static Mask Stroke(const std::vector<Pt>& points, double width);
    static Mask Stroke(std::initializer_list<Pt> points, double width) { return Stroke(std::vector<Pt>(points), width); }
    // Half-planes, handy for cutting shapes.
    static Mask Below(double y);  // pixel centres with y > y
    static Mask Above(double y);  // pixel centres with y < y
    static Mask LeftOf(double x); // pixel centres with x < x
    static Mask RightOf(double x);

    Mask operator|(const Mask& o) const;
    Mask operator&(const Mask& o) const;
    Mask operator-(const Mask& o) const;
    Mask& operator|=(const Mask& o) { return *this = *this | o; }
    Mask& operator&=(const Mask& o) { return *this = *this & o; }
    Mask& operator-=(const Mask& o) { return *this = *this - o; }
    Mask Shifted(int dx, int dy) const;
    Mask Mirrored() const; // left-right about the picture's centre line
    Mask Grown() const;    // one pixel bigger (4-neighbours)
    Mask Shrunk() const;   // one pixel smaller
    Mask Border() const { return *this - Shrunk(); }

private:
    static int Index(int x, int y) { return y * kW + x; }
    std::array<bool, kW * kH> m_bits{};
};

// Quadratic and cubic Bezier curves as polylines.
std::vector<Pt> Quad(Pt a, Pt b, Pt c, int steps = 16);
std::vector<Pt> Cubic(Pt a, Pt b, Pt c, Pt d, int steps = 20);
std::vector<Pt> MirrorX(const std::vector<Pt>& points);

// A picture being drawn: starts transparent.
class Canvas {
public:
    Canvas();
    explicit Canvas(std::uint32_t background);
    void Fill(const Mask& m, std::uint32_t rgb);
    // Fill with a one-pixel outline of the shape's own edge.
    void FillOutlined(const Mask& m, std::uint32_t fill, std::uint32_t outline);
    // Fill, then shade the part of the shape away from the light (top-left), then outline.
    void FillShaded(const Mask& m, std::uint32_t fill, std::uint32_t shade, std::uint32_t outline, int depth = 2);
    void Set(int x, int y, std::uint32_t rgb) { m_bitmap.SetPixel(x, y, rgb); }
    const zlv::Bitmap& Bitmap() const { return m_bitmap; }

private:
    zlv::Bitmap m_bitmap;
};

constexpr std::uint32_t kTransparent = zlv::Rgb(132, 132, 0);

} // namespace faceart
