// Pictograms of the house style, drawn with paths in a square that fits the given rectangle.
#include "icons.h"

#include "canvas.h"

#include <QPainterPath>
#include <QtMath>

namespace art {

namespace {

// The largest centred square of `r`, so every pictogram keeps its proportions.
QRectF Square(const QRectF& r) {
    // The shorter side decides: a 60 x 40 rectangle gives a square of 40 with 10 pixels free on
    // the left and right.
    const qreal s = qMin(r.width(), r.height());
    return QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
}

// A point of the unit square mapped into `q`.
QPointF At(const QRectF& q, qreal x, qreal y) { return {q.left() + x * q.width(), q.top() + y * q.height()}; }
// Position and size are both fractions of the square. Values outside 0 to 1 are allowed, and the
// ball uses them for arcs whose ellipses reach beyond its edge.
QRectF Box(const QRectF& q, qreal x, qreal y, qreal w, qreal h) {
    return {q.left() + x * q.width(), q.top() + y * q.height(), w * q.width(), h * q.height()};
}

} // namespace

// Each case starts with the foreground brush and no pen, and paints back to front: the main shape
// first, then details in the accent colour on top. A case that needs strokes sets its own pen. All
// coordinates are fractions of the square, so a pictogram scales as a whole.
void DrawIcon(QPainter& p, const QRectF& r, Icon icon, const QColor& fg, const QColor& accent) {
    const QRectF q = Square(r);
    const qreal s = q.width();
    // Strokes are an eleventh of the side but at least one unit: 4 for a square of 44, and 1 for
    // one of 8, where they would otherwise fade away.
    const qreal line = qMax(1.0, s / 11.0);
    // The cases change pen and brush freely; the restore at the end gives the caller its painter
    // back unchanged, so a case must leave by break and not by return.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(fg, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(Qt::NoPen);
    p.setBrush(fg);
    switch (icon) {
    case Icon::Tv:
    case Icon::Antenna: {
        // Both icons share the set below; only this one gets the two rods. They are drawn first
        // and end at 0.3, just inside the body that starts at 0.28, so the body covers the joint.
        if (icon == Icon::Antenna) {
            p.setPen(pen);
            p.drawLine(At(q, 0.5, 0.3), At(q, 0.28, 0.04));
            p.drawLine(At(q, 0.5, 0.3), At(q, 0.72, 0.04));
            // Without this the body and the details that follow would also be outlined and come
            // out larger than in the plain set.
            p.setPen(Qt::NoPen);
        }
        const QRectF body = Box(q, 0.05, 0.28, 0.9, 0.6);
        p.drawRoundedRect(body, s * 0.1, s * 0.1);
        p.setBrush(accent);
        p.drawRoundedRect(Box(q, 0.14, 0.36, 0.56, 0.44), s * 0.07, s * 0.07);
        p.drawEllipse(At(q, 0.81, 0.46), s * 0.05, s * 0.05);
        p.drawEllipse(At(q, 0.81, 0.66), s * 0.05, s * 0.05);
        // Back to the foreground colour for the feet, which start at 0.88, exactly where the body
        // ends.
        p.setBrush(fg);
        p.drawRect(Box(q, 0.2, 0.88, 0.1, 0.08));
        p.drawRect(Box(q, 0.7, 0.88, 0.1, 0.08));
        break;
    }
    case Icon::Star:
        Star(p, At(q, 0.5, 0.54), s * 0.5, s * 0.21, 5, fg);
        break;
    case Icon::Sparkle:
        Star(p, At(q, 0.5, 0.5), s * 0.5, s * 0.26, 10, fg);
        // The smaller star has to follow the larger one, or it would be painted over.
        Star(p, At(q, 0.5, 0.5), s * 0.24, s * 0.12, 5, accent);
        break;
    case Icon::Film: {
        p.drawRoundedRect(Box(q, 0.1, 0.04, 0.8, 0.92), s * 0.06, s * 0.06);
        p.setBrush(accent);
        // The holes are painted in the accent colour, not cut out. They start at 0.1, 0.32, 0.54
        // and 0.76, so the last one ends at 0.86, inside the strip's edge at 0.96.
        for (int i = 0; i < 4; ++i) {
            p.drawRect(Box(q, 0.15, 0.1 + 0.22 * i, 0.09, 0.1));
            p.drawRect(Box(q, 0.76, 0.1 + 0.22 * i, 0.09, 0.1));
        }
        p.drawRect(Box(q, 0.32, 0.12, 0.36, 0.34));
        p.drawRect(Box(q, 0.32, 0.54, 0.36, 0.34));
        break;
    }
    case Icon::Ball: {
        p.drawEllipse(q.adjusted(s * 0.06, s * 0.06, -s * 0.06, -s * 0.06));
        p.setPen(QPen(accent, line));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This
        // takes the right-hand side of an ellipse centred at x = 0.1 and the next line the
        // left-hand side of one centred at 0.9, so both seams curve in to touch the middle line at
        // 0.5.
        p.drawArc(Box(q, -0.3, 0.06, 0.8, 0.88), -60 * 16, 120 * 16);
        p.drawArc(Box(q, 0.5, 0.06, 0.8, 0.88), 120 * 16, 120 * 16);
        p.drawLine(At(q, 0.5, 0.08), At(q, 0.5, 0.92));
        break;
    }
    case Icon::News: {
        p.drawRect(Box(q, 0.1, 0.12, 0.8, 0.76));
        p.setBrush(accent);
        p.drawRect(Box(q, 0.18, 0.2, 0.64, 0.14));
        p.drawRect(Box(q, 0.18, 0.42, 0.28, 0.3));
        // The last text line ends at 0.42 + 0.255 + 0.04 = 0.715, about level with the foot of the
        // picture beside it at 0.72.
        for (int i = 0; i < 4; ++i) {
            p.drawRect(Box(q, 0.52, 0.42 + 0.085 * i, 0.3, 0.04));
        }
        break;
    }
    case Icon::Moon: {
        QPainterPath moon;
        moon.addEllipse(Box(q, 0.06, 0.1, 0.72, 0.8));
        QPainterPath bite;
        bite.addEllipse(Box(q, 0.3, 0.02, 0.66, 0.74));
        // The second ellipse is subtracted from the path instead of being painted over, so the
        // background shows through the hollow of the crescent.
        p.drawPath(moon.subtracted(bite));
        Star(p, At(q, 0.78, 0.62), s * 0.17, s * 0.07, 5, accent);
        break;
    }
    case Icon::Chat: {
        p.drawRoundedRect(Box(q, 0.02, 0.1, 0.62, 0.44), s * 0.16, s * 0.16);
        // The tail starts at 0.5, above the bubble's lower edge at 0.54, so that the two shapes
        // merge without a seam. The path is left open because filling closes it.
        QPainterPath tail;
        tail.moveTo(At(q, 0.14, 0.5));
        tail.lineTo(At(q, 0.1, 0.7));
        tail.lineTo(At(q, 0.32, 0.5));
        p.drawPath(tail);
        // The second bubble overlaps the first and must be drawn after it to appear in front.
        p.setBrush(accent);
        p.drawRoundedRect(Box(q, 0.36, 0.42, 0.62, 0.42), s * 0.16, s * 0.16);
        QPainterPath tail2;
        tail2.moveTo(At(q, 0.86, 0.8));
        tail2.lineTo(At(q, 0.92, 0.98));
        tail2.lineTo(At(q, 0.68, 0.8));
        p.drawPath(tail2);
        break;
    }
    case Icon::Mail: {
        const QRectF env = Box(q, 0.04, 0.2, 0.92, 0.62);
        p.drawRect(env);
        p.setPen(QPen(accent, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath flap;
        // The fold starts one line width in from each corner, which keeps the round stroke ends
        // within the envelope.
        flap.moveTo(env.topLeft() + QPointF(line, line));
        flap.lineTo(At(q, 0.5, 0.56));
        flap.lineTo(env.topRight() + QPointF(-line, line));
        p.drawPath(flap);
        break;
    }
    case Icon::Dice: {
        p.drawRoundedRect(Box(q, 0.08, 0.08, 0.84, 0.84), s * 0.16, s * 0.16);
        p.setBrush(accent);
        const qreal d = s * 0.085;
        for (const QPointF& c : {At(q, 0.3, 0.3), At(q, 0.7, 0.3), At(q, 0.5, 0.5), At(q, 0.3, 0.7),
                                 At(q, 0.7, 0.7)}) {
            p.drawEllipse(c, d, d);
        }
        break;
    }
    case Icon::Disk: {
        p.drawRoundedRect(Box(q, 0.08, 0.08, 0.84, 0.84), s * 0.06, s * 0.06);
        p.setBrush(accent);
        p.drawRect(Box(q, 0.26, 0.08, 0.48, 0.3));
        p.drawRect(Box(q, 0.2, 0.54, 0.6, 0.38));
        // The slot lies on the accent-coloured plate, so the brush has to change back for it.
        p.setBrush(fg);
        p.drawRect(Box(q, 0.56, 0.12, 0.1, 0.2));
        break;
    }
    case Icon::Heart: {
        QPainterPath h;
        h.moveTo(At(q, 0.5, 0.92));
        // Two curves lead up the left side and down to the notch at (0.5, 0.3); the next two
        // repeat them with x replaced by 1 - x. The control points at -0.06 and 1.06 lie outside
        // the square, but the curves themselves stay inside it. A change on one side needs the
        // same change on the other.
        h.cubicTo(At(q, 0.1, 0.62), At(q, -0.06, 0.3), At(q, 0.26, 0.12));
        h.cubicTo(At(q, 0.4, 0.06), At(q, 0.5, 0.2), At(q, 0.5, 0.3));
        h.cubicTo(At(q, 0.5, 0.2), At(q, 0.6, 0.06), At(q, 0.74, 0.12));
        h.cubicTo(At(q, 1.06, 0.3), At(q, 0.9, 0.62), At(q, 0.5, 0.92));
        p.drawPath(h);
        break;
    }
    case Icon::Calendar: {
        p.drawRoundedRect(Box(q, 0.08, 0.14, 0.84, 0.8), s * 0.08, s * 0.08);
        p.setBrush(accent);
        p.drawRect(Box(q, 0.14, 0.36, 0.72, 0.52));
        p.setBrush(fg);
        // Twelve day marks stay within the accent-coloured sheet: the last column ends at 0.77 and
        // the last row at 0.80, against sheet edges of 0.86 and 0.88.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 4; ++col) {
                p.drawRect(Box(q, 0.2 + 0.16 * col, 0.42 + 0.15 * row, 0.09, 0.08));
            }
        }
        p.drawRect(Box(q, 0.26, 0.04, 0.08, 0.18));
        p.drawRect(Box(q, 0.66, 0.04, 0.08, 0.18));
        break;
    }
    case Icon::Search: {
        p.setPen(QPen(fg, s * 0.13, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(accent);
        p.drawEllipse(Box(q, 0.1, 0.08, 0.56, 0.56));
        // The handle is thicker than the rim and starts at the rim's outer edge, where its round
        // cap closes the join.
        p.setPen(QPen(fg, s * 0.17, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(At(q, 0.6, 0.62), At(q, 0.86, 0.88));
        break;
    }
    case Icon::Home: {
        QPainterPath roof;
        roof.moveTo(At(q, 0.5, 0.06));
        roof.lineTo(At(q, 0.98, 0.5));
        roof.lineTo(At(q, 0.02, 0.5));
        roof.closeSubpath();
        p.drawPath(roof);
        // The walls begin at 0.46, slightly above the roof's lower edge at 0.5, so no gap opens
        // between them when edges are smoothed.
        p.drawRect(Box(q, 0.16, 0.46, 0.68, 0.46));
        p.setBrush(accent);
        p.drawRect(Box(q, 0.42, 0.62, 0.18, 0.3));
        break;
    }
    case Icon::Help: {
        p.drawEllipse(q.adjusted(s * 0.04, s * 0.04, -s * 0.04, -s * 0.04));
        // The size of the question mark is taken from the side of the square, so it grows and
        // shrinks with the disc.
        Text(p, q.adjusted(0, -s * 0.02, 0, 0), QStringLiteral("?"), Sans(s * 0.78, true), accent);
        break;
    }
    case Icon::People: {
        // The rear figure is drawn first, because the front one covers part of its shoulders.
        p.setBrush(accent);
        p.drawEllipse(At(q, 0.68, 0.3), s * 0.15, s * 0.15);
        p.drawRoundedRect(Box(q, 0.46, 0.5, 0.44, 0.4), s * 0.18, s * 0.18);
        p.setBrush(fg);
        p.drawEllipse(At(q, 0.36, 0.36), s * 0.17, s * 0.17);
        p.drawRoundedRect(Box(q, 0.1, 0.58, 0.52, 0.38), s * 0.2, s * 0.2);
        break;
    }
    case Icon::Mic: {
        p.drawRoundedRect(Box(q, 0.34, 0.04, 0.32, 0.52), s * 0.16, s * 0.16);
        p.setPen(QPen(fg, line, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Starting at 180 degrees and turning another 180 anticlockwise gives the lower half of
        // the ellipse. Its lowest point is at 0.7, where the stem begins.
        p.drawArc(Box(q, 0.22, 0.2, 0.56, 0.5), 180 * 16, 180 * 16);
        p.drawLine(At(q, 0.5, 0.7), At(q, 0.5, 0.88));
        p.drawLine(At(q, 0.3, 0.92), At(q, 0.7, 0.92));
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        for (int i = 0; i < 3; ++i) {
            p.drawRect(Box(q, 0.4, 0.14 + 0.1 * i, 0.2, 0.04));
        }
        break;
    }
    case Icon::Survey: {
        p.drawRoundedRect(Box(q, 0.14, 0.1, 0.72, 0.86), s * 0.06, s * 0.06);
        p.setBrush(accent);
        p.drawRect(Box(q, 0.2, 0.2, 0.6, 0.7));
        p.drawRoundedRect(Box(q, 0.34, 0.02, 0.32, 0.14), s * 0.04, s * 0.04);
        p.setPen(QPen(fg, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Each row is a tick and a line at y = 0.34, 0.54 and 0.74. The tick goes down by 0.06 and
        // then up past its starting height, and all parts derive from y, so a row moves as one.
        for (int i = 0; i < 3; ++i) {
            const qreal y = 0.34 + 0.2 * i;
            p.drawLine(At(q, 0.26, y), At(q, 0.32, y + 0.06));
            p.drawLine(At(q, 0.32, y + 0.06), At(q, 0.4, y - 0.05));
            p.drawLine(At(q, 0.48, y), At(q, 0.74, y));
        }
        break;
    }
    case Icon::Phone: {
        QPainterPath h;
        h.moveTo(At(q, 0.1, 0.3));
        h.cubicTo(At(q, 0.1, 0.7), At(q, 0.3, 0.9), At(q, 0.7, 0.9));
        h.lineTo(At(q, 0.88, 0.72));
        h.lineTo(At(q, 0.68, 0.54));
        h.lineTo(At(q, 0.56, 0.64));
        h.cubicTo(At(q, 0.44, 0.6), At(q, 0.38, 0.52), At(q, 0.34, 0.42));
        h.lineTo(At(q, 0.44, 0.3));
        h.lineTo(At(q, 0.26, 0.12));
        h.closeSubpath();
        p.drawPath(h);
        break;
    }
    case Icon::Clock: {
        p.drawEllipse(q.adjusted(s * 0.04, s * 0.04, -s * 0.04, -s * 0.04));
        p.setBrush(accent);
        // Covering the disc with a smaller one leaves a rim a tenth of the side wide.
        p.drawEllipse(q.adjusted(s * 0.14, s * 0.14, -s * 0.14, -s * 0.14));
        p.setPen(QPen(fg, line * 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(At(q, 0.5, 0.5), At(q, 0.5, 0.24));
        p.drawLine(At(q, 0.5, 0.5), At(q, 0.7, 0.6));
        break;
    }
    case Icon::Music: {
        p.drawEllipse(At(q, 0.26, 0.78), s * 0.14, s * 0.11);
        p.drawEllipse(At(q, 0.74, 0.68), s * 0.14, s * 0.11);
        // The stems end flush with the right edges of the note heads: 0.33 + 0.07 equals 0.26 +
        // 0.14, and 0.81 + 0.07 equals 0.74 + 0.14. The beam below joins them from 0.33 to 0.88,
        // so these numbers must change together.
        p.drawRect(Box(q, 0.33, 0.16, 0.07, 0.62));
        p.drawRect(Box(q, 0.81, 0.06, 0.07, 0.62));
        QPainterPath beam;
        beam.moveTo(At(q, 0.33, 0.16));
        beam.lineTo(At(q, 0.88, 0.06));
        beam.lineTo(At(q, 0.88, 0.22));
        beam.lineTo(At(q, 0.33, 0.32));
        p.drawPath(beam);
        break;
    }
    case Icon::Crossword: {
        p.drawRect(Box(q, 0.06, 0.06, 0.88, 0.88));
        p.setBrush(accent);
        const qreal cell = 0.88 / 4.0;
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                // Skipped cells keep the foreground colour and become the black squares. The rule
                // picks one in each row: column 3 in row 0, then columns 0, 1 and 2 in rows 1 to
                // 3.
                if ((row * 5 + col * 3) % 4 == 1) {
                    continue;
                }
                // Each cell is inset by 0.025 on all sides, so grid lines of 0.05 remain between
                // neighbours.
                p.drawRect(Box(q, 0.06 + cell * col + 0.025, 0.06 + cell * row + 0.025, cell - 0.05, cell - 0.05));
            }
        }
        break;
    }
    case Icon::Forum: {
        p.drawRect(Box(q, 0.04, 0.1, 0.92, 0.66));
        p.drawRect(Box(q, 0.2, 0.76, 0.08, 0.2));
        p.drawRect(Box(q, 0.72, 0.76, 0.08, 0.2));
        p.setBrush(accent);
        p.drawRect(Box(q, 0.12, 0.18, 0.34, 0.24));
        p.drawRect(Box(q, 0.54, 0.24, 0.34, 0.22));
        p.drawRect(Box(q, 0.2, 0.48, 0.36, 0.2));
        break;
    }
    case Icon::Book: {
        QPainterPath left;
        left.moveTo(At(q, 0.5, 0.24));
        left.cubicTo(At(q, 0.36, 0.12), At(q, 0.16, 0.12), At(q, 0.02, 0.18));
        left.lineTo(At(q, 0.02, 0.86));
        left.cubicTo(At(q, 0.16, 0.8), At(q, 0.36, 0.8), At(q, 0.5, 0.92));
        left.closeSubpath();
        QTransform mirror;
        // Reflects about the vertical centre line by x' = 2 * centre - x. With the centre at 50, a
        // point at 2 lands on 98, while the spine at 50 stays put, so the two pages meet. The
        // shift uses painter coordinates, because the path already does.
        mirror.translate(q.center().x() * 2, 0);
        mirror.scale(-1, 1);
        p.drawPath(left);
        p.drawPath(mirror.map(left));
        p.setBrush(accent);
        Star(p, At(q, 0.26, 0.5), s * 0.13, s * 0.055, 5, accent);
        break;
    }
    case Icon::Party: {
        p.setPen(QPen(fg, line * 0.7));
        // The strings come first, so the balloons hide their upper ends; both strings meet at the
        // bottom centre.
        p.drawLine(At(q, 0.32, 0.56), At(q, 0.5, 0.98));
        p.drawLine(At(q, 0.7, 0.5), At(q, 0.5, 0.98));
        p.setPen(Qt::NoPen);
        p.drawEllipse(Box(q, 0.06, 0.08, 0.5, 0.52));
        p.setBrush(accent);
        p.drawEllipse(Box(q, 0.46, 0.02, 0.48, 0.5));
        break;
    }
    case Icon::Close: {
        // The stroke is a fifth of the side, and its round caps reach 0.1 beyond the end points,
        // still inside the square.
        p.setPen(QPen(fg, s * 0.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(At(q, 0.24, 0.24), At(q, 0.76, 0.76));
        p.drawLine(At(q, 0.76, 0.24), At(q, 0.24, 0.76));
        break;
    }
    case Icon::More: {
        QPainterPath t;
        t.moveTo(At(q, 0.28, 0.16));
        t.lineTo(At(q, 0.82, 0.5));
        t.lineTo(At(q, 0.28, 0.84));
        t.closeSubpath();
        p.drawPath(t);
        break;
    }
    case Icon::Cake: {
        p.drawRoundedRect(Box(q, 0.08, 0.5, 0.84, 0.42), s * 0.06, s * 0.06);
        p.setBrush(accent);
        p.drawRect(Box(q, 0.08, 0.62, 0.84, 0.08));
        for (int i = 0; i < 3; ++i) {
            // The brush alternates within the loop, since every candle has a foreground stick and
            // an accent flame. The flame's centre, 0.275, is the stick's left edge of 0.24 plus
            // half its width of 0.07.
            p.setBrush(fg);
            p.drawRect(Box(q, 0.24 + 0.24 * i, 0.28, 0.07, 0.22));
            p.setBrush(accent);
            p.drawEllipse(At(q, 0.275 + 0.24 * i, 0.2), s * 0.05, s * 0.08);
        }
        break;
    }
    case Icon::Printer: {
        p.drawRoundedRect(Box(q, 0.06, 0.36, 0.88, 0.4), s * 0.08, s * 0.08);
        p.setBrush(accent);
        // Both sheets overlap the body, the upper one by 0.02 and the lower one by 0.12, so they
        // seem to pass through it.
        p.drawRect(Box(q, 0.24, 0.08, 0.52, 0.3));
        p.drawRect(Box(q, 0.24, 0.64, 0.52, 0.3));
        break;
    }
    case Icon::Bag: {
        p.drawRoundedRect(Box(q, 0.12, 0.32, 0.76, 0.62), s * 0.06, s * 0.06);
        p.setPen(QPen(fg, line, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The upper half of an ellipse centred at height 0.31. The ends stop just above the bag's
        // top edge at 0.32, and the thickness of the stroke bridges the difference.
        p.drawArc(Box(q, 0.3, 0.06, 0.4, 0.5), 0, 180 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawEllipse(At(q, 0.34, 0.46), s * 0.05, s * 0.05);
        p.drawEllipse(At(q, 0.66, 0.46), s * 0.05, s * 0.05);
        break;
    }
    case Icon::Bullet: {
        p.drawEllipse(q.adjusted(s * 0.06, s * 0.06, -s * 0.06, -s * 0.06));
        p.setBrush(accent);
        // The insets leave a highlight 0.4 of the side across; the larger one at the bottom lifts
        // its centre to 0.42, above the middle of the disc.
        p.drawEllipse(q.adjusted(s * 0.3, s * 0.22, -s * 0.3, -s * 0.38));
        break;
    }
    }
    p.restore();
}

} // namespace art
