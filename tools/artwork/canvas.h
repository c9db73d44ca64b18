// Drawing helpers of the house style shared by the artwork descriptions: fonts, colours, panels, buttons.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace art {

// The house colours: cream paper, tomato red, sunflower gold, teal, plum, midnight navy.
namespace ink {
inline const QColor kPaper{255, 246, 222};
inline const QColor kPaperShade{243, 228, 194};
inline const QColor kTomato{214, 69, 43};
inline const QColor kGold{246, 184, 28};
inline const QColor kTeal{22, 131, 128};
inline const QColor kPlum{124, 62, 140};
inline const QColor kAmber{232, 133, 30};
inline const QColor kNavy{30, 38, 84};
inline const QColor kMidnight{17, 20, 44};
inline const QColor kCharcoal{40, 37, 48};
inline const QColor kDarkRed{153, 0, 0};
inline const QColor kWhite{255, 255, 255};
inline const QColor kBlack{0, 0, 0};
} // namespace ink

// The colours of one section of the service: 0 cover, 1 Listings, 2 Departments, 3 Chat & Mail,
// 4 Fun & Games, 5 the offline section.
struct Theme {
    QColor base;
    QColor light;
    QColor dark;
    QString name;
};
const Theme& SectionTheme(int k);

// Loads the font files (Liberation Sans and Serif for text, DejaVu Sans for a few symbols) once.
// Returns false with a message when one is missing.
bool LoadFonts(QString* error);
QFont Sans(qreal px, bool bold = false);
QFont Serif(qreal px, bool bold = false, bool italic = false);
QFont Symbols(qreal px, bool bold = false);

// A new opaque picture filled with `fill`.
QImage NewImage(int width, int height, const QColor& fill);

// A rounded panel with a vertical gradient from `top` to `bottom` and an optional border.
void Panel(QPainter& p, const QRectF& r, qreal radius, const QColor& top, const QColor& bottom,
           const QColor& border = Qt::transparent, qreal borderWidth = 1.0);

// Text in a rectangle (flags as QPainter::drawText).
void Text(QPainter& p, const QRectF& r, const QString& text, const QFont& font, const QColor& colour,
          int flags = Qt::AlignCenter);
// The same with a one-pixel drop shadow below and to the right.
void ShadowText(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                const QColor& colour, const QColor& shadow, int flags = Qt::AlignCenter,
                qreal offset = 1.0);
// Text shrunk until it fits the rectangle's width on one line.
void FitText(QPainter& p, const QRectF& r, const QString& text, QFont font, const QColor& colour,
             int flags = Qt::AlignCenter);

// A field of halftone dots whose radius grows from 0 at `from` to `maxRadius` at `to` (along x when
// `horizontal`, else along y).
void Halftone(QPainter& p, const QRectF& r, const QColor& dot, qreal spacing, qreal maxRadius,
              bool horizontal, bool growing = true);

// A star with `points` points.
void Star(QPainter& p, const QPointF& centre, qreal outer, qreal inner, int points,
          const QColor& fill, const QColor& border = Qt::transparent, qreal rotationDeg = -90.0);

// The house button: a rounded, lit-from-above pill in `base`, sunk and darker when pressed.
// Returns the rectangle for the caption (moved one pixel down and right when pressed).
QRectF Button(QPainter& p, const QRectF& r, const QColor& base, bool pressed, qreal radius = -1.0);

// The wordmark: "Zelvo" in heavy serif over "ONLINE" in spaced sans, centred on `centre`;
// `size` is the height of "Zelvo" in pixels.
void Wordmark(QPainter& p, const QPointF& centre, qreal size, bool onDark);

// A television set outline with a rounded screen; returns the screen rectangle.
QRectF TvSet(QPainter& p, const QRectF& r, const QColor& cabinet, const QColor& screen);

QColor Mix(const QColor& a, const QColor& b, qreal t);

} // namespace art
