// The face pictures' rasteriser: shape masks by pixel-centre tests, mask algebra, and the canvas.
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace faceart {

namespace {

// The loop behind the shape functions: asks the test about each pixel's centre, so column 10 is
// tested at 10.5. Parts of a shape outside the picture are simply never asked about.
template <typename Test>
Mask Where(Test test) {
    Mask m;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (test(x + 0.5, y + 0.5)) {
                m.Set(x, y);
            }
        }
    }
    return m;
}

// Projects the point on the segment and clamps to its ends, which gives strokes round caps. From
// (0,0) to (10,0), the point (13,4) gets t = 1.3, clamped to 1, and distance 5. A segment of no
// length counts as its start point.
double SegmentDistance(Pt p, Pt a, Pt b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x;
    const double ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

} // namespace

bool Mask::Empty() const {
    return std::none_of(m_bits.begin(), m_bits.end(), [](bool b) { return b; });
}

// The edge itself is included: radius 1 about (5.5, 5.5) sets the centre pixel and its four
// neighbours. A zero radius sets nothing, as the division gives infinity or NaN and the comparison
// fails.
Mask Mask::Ellipse(double cx, double cy, double rx, double ry) {
    return Where([=](double x, double y) {
        const double u = (x - cx) / rx;
        const double v = (y - cy) / ry;
        return u * u + v * v <= 1.0;
    });
}

// Half-open, so two rectangles sharing an edge neither overlap nor leave a gap.
Mask Mask::Rect(double x0, double y0, double x1, double y1) {
    return Where([=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
}

Mask Mask::RoundRect(double x0, double y0, double x1, double y1, double r) {
    return Where([=](double x, double y) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1) {
            return false;
        }
        // Nearest point of the rectangle inset by r; only near the corners do both axes differ.
        // For 0..10 with r = 3, the centre (0.5, 0.5) gives 12.5 > 9 and is cut, while (0.5, 1.5)
        // gives 8.5 and stays. No side may be shorter than 2 * r, or the clamp bounds cross.
        const double cx = std::clamp(x, x0 + r, x1 - r);
        const double cy = std::clamp(y, y0 + r, y1 - r);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    });
}

Mask Mask::Polygon(std::initializer_list<Pt> points) { return Polygon(std::vector<Pt>(points)); }

// Even-odd rule: counts the edges crossed to the right of the point, so areas a self-crossing
// outline covers twice become holes. The outline closes itself from last point to first.
Mask Mask::Polygon(const std::vector<Pt>& pts) {
    return Where([&pts](double x, double y) {
        bool inside = false;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Pt a = pts[i];
            const Pt b = pts[j];
            // The first comparison counts a vertex shared by two edges consistently and skips
            // horizontal edges, which keeps the division from meeting zero.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
        return inside;
    });
}

Mask Mask::Stroke(const std::vector<Pt>& pts, double width) {
    if (width <= 1.0) {
        // Hairlines: walk each segment in small steps so the line stays connected.
        Mask m;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Pt a = pts[i];
            // The last point is paired with itself, so a list of one point still draws its pixel.
            const Pt b = i + 1 < pts.size() ? pts[i + 1] : pts[i];
            // Four samples per pixel along the longer axis, so neighbouring samples never skip a
            // column or row: a run of 10 by 3 takes 41 steps.
            const int steps = 1 + static_cast<int>(4 * std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)));
            for (int k = 0; k <= steps; ++k) {
                const double t = static_cast<double>(k) / steps;
                // Floor, not a plain cast, which would pull -0.5 to column 0 and draw a point that
                // lies outside. Set drops what is off the picture.
                m.Set(static_cast<int>(std::floor(a.x + t * (b.x - a.x))), static_cast<int>(std::floor(a.y + t * (b.y - a.y))));
            }
        }
        return m;
    }
    const double r = width / 2.0;
    return Where([&pts, r](double x, double y) {
        // A single point has no segment for the loop below, so it is drawn as a disc.
        if (pts.size() == 1) {
            return SegmentDistance({x, y}, pts[0], pts[0]) <= r;
        }
        for (std::size_t i = 1; i < pts.size(); ++i) {
            if (SegmentDistance({x, y}, pts[i - 1], pts[i]) <= r) {
                return true;
            }
        }
        return false;
    });
}

// Rows count downwards, so Below(40) holds rows 40 and on and Above(40) rows 0 to 39.
Mask Mask::Below(double y0) { return Where([=](double, double y) { return y > y0; }); }
Mask Mask::Above(double y0) { return Where([=](double, double y) { return y < y0; }); }
Mask Mask::LeftOf(double x0) { return Where([=](double x, double) { return x < x0; }); }
Mask Mask::RightOf(double x0) { return Where([=](double x, double) { return x > x0; }); }

Mask Mask::operator|(const Mask& o) const {
    Mask m;
    for (std::size_t i = 0; i < m_bits.size(); ++i) m.m_bits[i] = m_bits[i] || o.m_bits[i];
    return m;
}
Mask Mask::operator&(const Mask& o) const {
    Mask m;
    for (std::size_t i = 0; i < m_bits.size(); ++i) m.m_bits[i] = m_bits[i] && o.m_bits[i];
    return m;
}
Mask Mask::operator-(const Mask& o) const {
    Mask m;
    for (std::size_t i = 0; i < m_bits.size(); ++i) m.m_bits[i] = m_bits[i] && !o.m_bits[i];
    return m;
}

// Positive values move right and down. Pixels pushed off the picture are lost, and shifting back
// does not restore them.
Mask Mask::Shifted(int dx, int dy) const {
    Mask m;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (At(x - dx, y - dy)) m.Set(x, y);
    return m;
}

// Column x swaps with 66 - x, and column 33 stays in place.
Mask Mask::Mirrored() const {
    Mask m;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (At(kW - 1 - x, y)) m.Set(x, y);
    return m;
}

Mask Mask::Grown() const {
    Mask m;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (At(x, y) || At(x - 1, y) || At(x + 1, y) || At(x, y - 1) || At(x, y + 1)) m.Set(x, y);
    return m;
}

// Outside the picture counts as empty, so a shape touching the picture's edge loses pixels there
// too and Border outlines it along that edge. A one-pixel line shrinks to nothing, making its
// border the whole line.
Mask Mask::Shrunk() const {
    Mask m;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (At(x, y) && At(x - 1, y) && At(x + 1, y) && At(x, y - 1) && At(x, y + 1)) m.Set(x, y);
    return m;
}

// Gives steps + 1 points, both ends included; steps must be at least 1. The curve is only pulled
// towards b: (0,0), (10,20), (20,0) peaks at y = 10.
std::vector<Pt> Quad(Pt a, Pt b, Pt c, int steps) {
    std::vector<Pt> out;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double u = 1 - t;
        out.push_back({u * u * a.x + 2 * u * t * b.x + t * t * c.x, u * u * a.y + 2 * u * t * b.y + t * t * c.y});
    }
    return out;
}

std::vector<Pt> Cubic(Pt a, Pt b, Pt c, Pt d, int steps) {
    std::vector<Pt> out;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double u = 1 - t;
        out.push_back({u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
                       u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y});
    }
    return out;
}

// Uses 67 - x, since these are positions and not column numbers: 10.5 goes to 56.5, the centre of
// column 56, in step with Mirrored. The points keep their order.
std::vector<Pt> MirrorX(const std::vector<Pt>& points) {
    std::vector<Pt> out;
    for (const Pt& p : points) out.push_back({kW - p.x, p.y});
    return out;
}

// Transparency is an ordinary colour here, so anything filled with kTransparent looks like
// untouched background.
Canvas::Canvas() : m_bitmap(kW, kH, kTransparent) {}
Canvas::Canvas(std::uint32_t background) : m_bitmap(kW, kH, background) {}

void Canvas::Fill(const Mask& m, std::uint32_t rgb) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (m.At(x, y)) m_bitmap.SetPixel(x, y, rgb);
}

// The outline replaces the shape's own outer pixels, so the shape does not grow, and one up to two
// pixels wide shows only outline.
void Canvas::FillOutlined(const Mask& m, std::uint32_t fill, std::uint32_t outline) {
    Fill(m, fill);
    Fill(m.Border(), outline);
}

void Canvas::FillShaded(const Mask& m, std::uint32_t fill, std::uint32_t shade, std::uint32_t outline, int depth) {
    Fill(m, fill);
    // Keeps the pixels whose neighbour depth to the right and down is outside the shape. In a 10 x
    // 10 square with depth 2 that is the last two columns and rows; the outline drawn next covers
    // the outermost, leaving a band one pixel wide.
    Fill(m - m.Shifted(-depth, -depth), shade);
    Fill(m.Border(), outline);
}

} // namespace faceart
