// Drawing helpers of the house style: fonts, section colours, panels, buttons, wordmark.
#include "canvas.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainterPath>
#include <QtMath>

namespace art {

namespace {

// Holds the three font family names that LoadFonts fills and Sans, Serif and Symbols read, so
// LoadFonts has to succeed before text can be set in the intended faces. The painters below build
// on each other: Panel, Text and Star do the plain shapes, while Button, Wordmark and TvSet
// combine them. Each restores the painter's state after its own drawing, so callers keep their
// pen, brush and font across calls. Button and TvSet hand back the rectangle in which the caller
// goes on drawing.
QString g_sans;
QString g_serif;
QString g_symbols;

QString AddFont(const QString& path, QString* error) {
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) {
        // Keeps the first failure only: a message already in the string is not overwritten by
        // later files.
        if (error != nullptr && error->isEmpty()) {
            *error = QStringLiteral("cannot load the font file ") + path;
        }
        return {};
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

QFont MakeFont(const QString& family, qreal px, bool bold, bool italic) {
    QFont f(family);
    // Qt rejects pixel sizes of zero or less, so tiny requests such as 0.3 become 1.
    f.setPixelSize(qMax(1, qRound(px)));
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setKerning(true);
    return f;
}

} // namespace

const Theme& SectionTheme(int k) {
    static const Theme kThemes[] = {
        {ink::kNavy, QColor(92, 108, 170), QColor(14, 18, 46), QStringLiteral("COVER")},
        {ink::kTomato, QColor(240, 128, 96), QColor(140, 34, 18), QStringLiteral("LISTINGS")},
        {ink::kTeal, QColor(88, 186, 176), QColor(10, 82, 80), QStringLiteral("DEPARTMENTS")},
        {ink::kAmber, QColor(250, 190, 98), QColor(156, 78, 8), QStringLiteral("CHAT & MAIL")},
        {ink::kPlum, QColor(178, 122, 194), QColor(76, 30, 90), QStringLiteral("FUN & GAMES")},
        {QColor(96, 96, 112), QColor(170, 170, 186), QColor(48, 48, 60), QStringLiteral("OFF LINE")},
    };
    // Out-of-range sections are clamped, so -1 gives the cover and 9 the offline section.
    return kThemes[qBound(0, k, 5)];
}

bool LoadFonts(QString* error) {
    if (!g_sans.isEmpty()) {
        return true;
    }
    const QString lib = QStringLiteral("/usr/share/fonts/truetype/liberation2/");
    g_sans = AddFont(lib + QStringLiteral("LiberationSans-Regular.ttf"), error);
    // Bold and italic files are registered without keeping their names: they belong to the same
    // family as the regular face, and QFont's bold and italic flags then select them.
    AddFont(lib + QStringLiteral("LiberationSans-Bold.ttf"), error);
    g_serif = AddFont(lib + QStringLiteral("LiberationSerif-Regular.ttf"), error);
    AddFont(lib + QStringLiteral("LiberationSerif-Bold.ttf"), error);
    AddFont(lib + QStringLiteral("LiberationSerif-BoldItalic.ttf"), error);
    AddFont(lib + QStringLiteral("LiberationSerif-Italic.ttf"), error);
    const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
    g_symbols = AddFont(dejavu + QStringLiteral("DejaVuSans.ttf"), error);
    AddFont(dejavu + QStringLiteral("DejaVuSans-Bold.ttf"), error);
    return !g_sans.isEmpty() && !g_serif.isEmpty() && !g_symbols.isEmpty();
}

QFont Sans(qreal px, bool bold) { return MakeFont(g_sans, px, bold, false); }
QFont Serif(qreal px, bool bold, bool italic) { return MakeFont(g_serif, px, bold, italic); }
QFont Symbols(qreal px, bool bold) { return MakeFont(g_symbols, px, bold, false); }

QImage NewImage(int width, int height, const QColor& fill) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// Blends channel by channel: t = 0 gives a, t = 1 gives b, and red 100 to 200 at 0.25 gives 125.
// Alpha is not blended; the result is opaque.
QColor Mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

void Panel(QPainter& p, const QRectF& r, qreal radius, const QColor& top, const QColor& bottom,
           const QColor& border, qreal borderWidth) {
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    if (border.alpha() > 0) {
        p.setPen(QPen(border, borderWidth));
    } else {
        p.setPen(Qt::NoPen);
    }
    p.setBrush(g);
    // A stroke is centred on its outline, so half its width would fall outside r; a border of 2
    // moves the shape in by 1.
    const qreal inset = border.alpha() > 0 ? borderWidth / 2.0 : 0.0;
    p.drawRoundedRect(r.adjusted(inset, inset, -inset, -inset), radius, radius);
    p.restore();
}

void Text(QPainter& p, const QRectF& r, const QString& text, const QFont& font, const QColor& colour,
          int flags) {
    p.save();
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, flags, text);
    p.restore();
}

void ShadowText(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                const QColor& colour, const QColor& shadow, int flags, qreal offset) {
    Text(p, r.translated(offset, offset), text, font, shadow, flags);
    Text(p, r, text, font, colour, flags);
}

void FitText(QPainter& p, const QRectF& r, const QString& text, QFont font, const QColor& colour,
             int flags) {
    // Works on its own copy of the font and steps down one pixel at a time. If even 7 pixels is
    // too wide, the text is drawn at 7 all the same; sizes of 6 or less are left alone.
    for (int px = font.pixelSize(); px > 6; --px) {
        font.setPixelSize(px);
        if (QFontMetricsF(font).horizontalAdvance(text) <= r.width()) {
            break;
        }
    }
    Text(p, r, text, font, colour, flags);
}

void Halftone(QPainter& p, const QRectF& r, const QColor& dot, qreal spacing, qreal maxRadius,
              bool horizontal, bool growing) {
    p.save();
    p.setClipRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(dot);
    int row = 0;
    for (qreal y = r.top(); y < r.bottom() + spacing; y += spacing, ++row) {
        const qreal shift = (row % 2) != 0 ? spacing / 2.0 : 0.0;
        // Starts one step left of r and ends one step beyond it, with the clip cutting the
        // overhang, so edge dots are partial rather than missing. Shifting odd rows by half a step
        // gives the staggered pattern.
        for (qreal x = r.left() - spacing + shift; x < r.right() + spacing; x += spacing) {
            qreal t = horizontal ? (x - r.left()) / r.width() : (y - r.top()) / r.height();
            // Position becomes a size from 0 to 1, reversed when not growing: a quarter of the way
            // along, a maximum of 2 gives radius 0.5, or 1.5 reversed. The clamp covers the dots
            // outside r.
            t = qBound(0.0, growing ? t : 1.0 - t, 1.0);
            const qreal radius = maxRadius * t;
            if (radius > 0.25) {
                p.drawEllipse(QPointF(x, y), radius, radius);
            }
        }
    }
    p.restore();
}

void Star(QPainter& p, const QPointF& centre, qreal outer, qreal inner, int points,
          const QColor& fill, const QColor& border, qreal rotationDeg) {
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const qreal radius = (i % 2) == 0 ? outer : inner;
        // Tips and notches alternate every 180 / points degrees, 36 for five points. The default
        // of -90 starts at the top because y grows downwards.
        const qreal angle = qDegreesToRadians(rotationDeg + 180.0 * i / points);
        const QPointF pt(centre.x() + radius * qCos(angle), centre.y() + radius * qSin(angle));
        if (i == 0) {
            path.moveTo(pt);
        } else {
            path.lineTo(pt);
        }
    }
    path.closeSubpath();
    p.save();
    p.setPen(border.alpha() > 0 ? QPen(border, 1.0) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

QRectF Button(QPainter& p, const QRectF& r, const QColor& base, bool pressed, qreal radius) {
    // A negative radius asks for 0.3 of the shorter side, so 9 for a button of 100 by 30.
    if (radius < 0) {
        radius = qMin(r.width(), r.height()) * 0.3;
    }
    p.save();
    // Dark rim, then the lit body, then a soft highlight across the upper half.
    Panel(p, r, radius, base.darker(230), base.darker(260));
    // A raised button leaves two rows of dark rim below and a pressed one leaves one; together
    // with the darker, reversed gradient this makes it look sunk.
    const QRectF body = r.adjusted(1, 1, -1, pressed ? -1 : -2);
    if (pressed) {
        Panel(p, body, radius - 1, base.darker(150), base.darker(115));
    } else {
        Panel(p, body, radius - 1, base.lighter(135), base.darker(112));
        QRectF shine = body.adjusted(2, 1, -2, -body.height() * 0.52);
        QLinearGradient g(shine.topLeft(), shine.bottomLeft());
        g.setColorAt(0, QColor(255, 255, 255, 150));
        g.setColorAt(1, QColor(255, 255, 255, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(shine, radius * 0.8, radius * 0.8);
    }
    p.restore();
    // Only the returned rectangle moves; the caption drawn in it appears to go down with the
    // button.
    return pressed ? body.translated(1, 1) : body;
}

void Wordmark(QPainter& p, const QPointF& centre, qreal size, bool onDark) {
    p.save();
    const QFont big = Serif(size, true, true);
    const QFont small = Sans(size * 0.30, true);
    const QFontMetricsF bm(big);
    const qreal width = bm.horizontalAdvance(QStringLiteral("Zelvo"));
    // Wider than the measured name by size on either side, so the overhang of the heavy italic
    // letters has room.
    const QRectF top(centre.x() - width / 2 - size, centre.y() - size * 0.78, width + 2 * size, size);
    const QColor face = onDark ? ink::kGold : ink::kTomato;
    const QColor shadow = onDark ? QColor(0, 0, 0) : ink::kNavy;
    // A small star sits over the "o" like a studio light.
    ShadowText(p, top, QStringLiteral("Zelvo"), big, face, shadow, Qt::AlignCenter,
               qMax(1.0, size / 18.0));
    Star(p, QPointF(centre.x() + width / 2 + size * 0.12, centre.y() - size * 0.62), size * 0.16,
         size * 0.065, 5, onDark ? ink::kWhite : ink::kGold, shadow);
    QFont spaced = small;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, size * 0.12);
    const QRectF bottom(centre.x() - width, centre.y() + size * 0.06, width * 2, size * 0.38);
    Text(p, bottom, QStringLiteral("ONLINE"), spaced, onDark ? ink::kWhite : ink::kNavy);
    p.restore();
}

QRectF TvSet(QPainter& p, const QRectF& r, const QColor& cabinet, const QColor& screen) {
    p.save();
    // The legs take 8 percent of the height and the rest is measured from the box above them: a
    // 430 by 300 set has a 276 high box and a screen of about 292 by 221.
    const qreal legs = r.height() * 0.08;
    const QRectF box = r.adjusted(0, 0, 0, -legs);
    // Legs, cabinet, screen with a glassy sheen, a knob column on the right.
    p.setPen(Qt::NoPen);
    p.setBrush(cabinet.darker(170));
    // Legs start two pixels inside the box and are painted before it, so no gap shows.
    p.drawRect(QRectF(box.left() + box.width() * 0.15, box.bottom() - 2, box.width() * 0.06, legs + 2));
    p.drawRect(QRectF(box.right() - box.width() * 0.21, box.bottom() - 2, box.width() * 0.06, legs + 2));
    Panel(p, box, box.height() * 0.12, cabinet.lighter(120), cabinet.darker(125), cabinet.darker(200), 1.5);
    const QRectF scr(box.left() + box.width() * 0.07, box.top() + box.height() * 0.1,
                     box.width() * 0.68, box.height() * 0.8);
    Panel(p, scr.adjusted(-2, -2, 2, 2), box.height() * 0.12, cabinet.darker(220), cabinet.darker(220));
    Panel(p, scr, box.height() * 0.1, screen.lighter(115), screen);
    // Halfway between the screen's right edge, at 75 percent of the box, and the box's own edge.
    const qreal kx = box.left() + box.width() * 0.875;
    const qreal kr = box.width() * 0.045;
    for (int i = 0; i < 2; ++i) {
        const QPointF c(kx, box.top() + box.height() * (0.3 + 0.28 * i));
        p.setBrush(cabinet.darker(200));
        p.drawEllipse(c, kr + 1, kr + 1);
        p.setBrush(ink::kGold);
        p.drawEllipse(c, kr, kr);
    }
    p.setBrush(cabinet.darker(160));
    for (int i = 0; i < 3; ++i) {
        p.drawRect(QRectF(kx - kr, box.top() + box.height() * (0.74 + 0.05 * i), kr * 2, 1.2));
    }
    p.restore();
    return scr;
}

} // namespace art
