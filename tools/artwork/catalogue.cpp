// The readable description of every picture of the client, by number: what it is and how it is drawn.
//
// The look: cream paper, tomato red, sunflower gold, teal and plum on midnight navy; heavy italic
// serif for the name, bold sans for captions; rounded "remote-control" buttons lit from above;
// halftone dots and small stars as ornament. Sections have their own colour: Listings tomato,
// Departments teal, Chat & Mail amber, Fun & Games plum, the cover navy.
#include "catalogue.h"

#include "canvas.h"
#include "icons.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>

namespace art {

namespace {

using Draw = std::function<void(QPainter&, const QRectF&)>;

// The colour of the wells the remote's keys sit in.
const QColor kRemoteWell(30, 28, 38);

// ---- Families -----------------------------------------------------------------------------

// Cream paper with a faint halftone in the top right corner.
void Paper(QPainter& p, const QRectF& r, bool dots = true) {
    // The paper fills the rectangle first; the ornament is a strip 35 percent wide and 25 percent
    // high at the top right, whose dots swell from left to right up to 2.6 pixels. Pages that want
    // plain paper pass false, as the cover and the side panels do.
    p.fillRect(r, ink::kPaper);
    if (dots) {
        Halftone(p, QRectF(r.right() - r.width() * 0.35, r.top(), r.width() * 0.35, r.height() * 0.25),
                 ink::kPaperShade, 8, 2.6, true);
    }
}

// A small menu picture: an icon on a rounded chip of the section colour.
Draw MenuIcon(Icon icon, int section, bool pressed) {
    // Captures everything by copy, because the returned function is stored in a Picture and may
    // run long after this call has ended. The other families below are built the same way: the
    // call fixes the look, and painting happens when the function is given a painter and a
    // rectangle.
    return [=](QPainter& p, const QRectF& r) {
        const Theme& t = SectionTheme(section);
        p.fillRect(r, ink::kWhite); // they sit on the white featured cards
        // Drawing inside the rectangle Button returns makes the icon follow the pressed button by
        // one pixel without any case of its own here.
        const QRectF face = Button(p, r, t.base, pressed, 4);
        DrawIcon(p, face.adjusted(2, 1, -2, -1), icon, pressed ? ink::kGold : ink::kWhite,
                 pressed ? t.dark : t.base.darker(130));
    };
}

// A captioned push button of the house style, with an optional icon on the left.
Draw CaptionButton(const QString& caption, const QColor& base, bool pressed, const QColor& ground,
                   bool withIcon = false, Icon icon = Icon::Star, qreal fontPx = 0,
                   const QColor& text = ink::kWhite) {
    return [=](QPainter& p, const QRectF& r) {
        // Button has rounded corners, so whatever lies behind it shows there; ground must match
        // the page or panel the finished picture is placed on.
        p.fillRect(r, ground);
        const QRectF face = Button(p, r, base, pressed);
        QRectF textRect = face.adjusted(4, 0, -4, 0);
        if (withIcon) {
            // Icon size and margin scale with the face. On the 220 by 44 connect button the raised
            // face is 41 high, which gives an icon of about 25 pixels starting about 11 from the
            // face's left edge.
            const qreal s = face.height() * 0.62;
            const QRectF iconRect(face.left() + face.height() * 0.28, face.center().y() - s / 2, s, s);
            DrawIcon(p, iconRect, icon, pressed ? ink::kGold : text, base.darker(140));
            textRect.setLeft(iconRect.right() + 3);
        }
        // Zero asks for an automatic size, half the face height but at most 14: a 30 high raised
        // button gives 13.5, a 22 high one 9.5, and MakeFont rounds to whole pixels.
        const qreal px = fontPx > 0 ? fontPx : qMin(14.0, face.height() * 0.5);
        QFont f = Sans(px, true);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        FitText(p, textRect.translated(0, -0.5), caption, f, pressed ? ink::kGold : text);
    };
}

// A bottom button of the department pages: icon over a small caption.
Draw PanelButton(const QString& caption, Icon icon, int section, bool pressed) {
    return [=](QPainter& p, const QRectF& r) {
        p.fillRect(r, ink::kPaper);
        const Theme& t = SectionTheme(section);
        const QRectF face = Button(p, r, t.base, pressed, 7);
        // The caption's strip is taken from the bottom and the icon stops exactly where it begins:
        // a 75 by 38 raised button has a face 35 high, with 21 for the icon after its top margin
        // of 2 and 12 at the bottom.
        const qreal captionH = 11;
        const QRectF iconRect = face.adjusted(4, 2, -4, -captionH - 1);
        DrawIcon(p, iconRect, icon, pressed ? ink::kGold : ink::kWhite, t.dark);
        QFont f = Sans(9.5, true);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        FitText(p, QRectF(face.left() + 1, face.bottom() - captionH - 1, face.width() - 2, captionH), caption, f,
                pressed ? ink::kGold : ink::kWhite);
    };
}

// A round jewel (list bullets, the small sign-on button).
Draw Jewel(const QColor& base, bool pressed, const QColor& ground, Icon mark = Icon::Bullet, bool withMark = false) {
    return [=](QPainter& p, const QRectF& r) {
        p.fillRect(r, ground);
        const qreal s = qMin(r.width(), r.height());
        // Centres a circle on the shorter side, half a pixel in so the smooth edge is not cut off.
        // In a 24 by 20 picture it is 19 across and starts at (2.5, 0.5).
        const QRectF c(r.center().x() - s / 2 + 0.5, r.center().y() - s / 2 + 0.5, s - 1, s - 1);
        p.setPen(Qt::NoPen);
        p.setBrush(base.darker(260));
        p.drawEllipse(c);
        // The bright point lies up and to the left of the centre, as if lit from there. Pressed
        // loses the lightened centre and the white highlight further down, and its body shifts by
        // half a pixel, so it looks unlit and sunk.
        QRadialGradient g(c.center() + QPointF(-s * 0.15, -s * 0.2), s * 0.7);
        g.setColorAt(0, pressed ? base : base.lighter(150));
        g.setColorAt(1, pressed ? base.darker(180) : base.darker(120));
        p.setBrush(g);
        const QRectF body = c.adjusted(1.2, 1.2, -1.2, -1.2).translated(pressed ? 0.5 : 0, pressed ? 0.5 : 0);
        p.drawEllipse(body);
        if (!pressed) {
            p.setBrush(QColor(255, 255, 255, 150));
            p.drawEllipse(QRectF(body.left() + body.width() * 0.25, body.top() + body.height() * 0.1,
                                 body.width() * 0.5, body.height() * 0.32));
        }
        if (withMark) {
            DrawIcon(p, body.adjusted(s * 0.2, s * 0.2, -s * 0.2, -s * 0.2), mark, ink::kWhite, base);
        }
    };
}

// A tab of the page binders: 0 cover, 1..4 departments; the right-hand form sticks out to the
// right (rounded there), the left-hand form to the left. Captions run along the tab.
Draw Tab(int k, bool rightHand, bool pressed) {
    return [=](QPainter& p, const QRectF& r) {
        const Theme& t = SectionTheme(k);
        p.fillRect(r, ink::kMidnight);
        const qreal rad = 9;
        // Leaves a one-pixel margin on three sides only: the side that joins the page runs to the
        // picture's edge, left for a right-hand tab and right for a left-hand one.
        const QRectF body = r.adjusted(rightHand ? 0 : 1, 1, rightHand ? -1 : 0, -1);
        // The cover's tab is gold so "home" stands out on the dark strip.
        const QColor base = k == 0 ? ink::kGold : t.base;
        const QColor face = pressed ? base.darker(125) : base;
        // Rounded on the outer edge, square where the tab joins the page.
        auto shapeOf = [&](const QRectF& b) {
            // Unites a rounded rectangle with a square-cornered strip as wide as the radius on the
            // page side, which fills in the two round corners there and leaves only the outer ones
            // round.
            QPainterPath round;
            round.addRoundedRect(b, rad, rad);
            QPainterPath flat;
            flat.addRect(rightHand ? QRectF(b.left(), b.top(), rad, b.height())
                                   : QRectF(b.right() - rad, b.top(), rad, b.height()));
            return round.united(flat);
        };
        p.setPen(Qt::NoPen);
        p.setBrush(base.darker(220));
        p.drawPath(shapeOf(body));
        // A lit rim on the outer edge, the face, and a dark seam where it meets the page.
        p.setBrush(pressed ? face : base.lighter(135));
        // Three nested shapes form the edge. For a right-hand tab the rim is one pixel inside the
        // outline and the face three, so one dark and two light pixels show on the outer edge, and
        // one of each above and below. Pressed, the rim takes the face's colour and disappears.
        p.drawPath(shapeOf(body.adjusted(rightHand ? 0 : 1, 1, rightHand ? -1 : 0, -1)));
        p.setBrush(face);
        p.drawPath(shapeOf(body.adjusted(rightHand ? 0 : 3, 2, rightHand ? -3 : 0, -2)));
        const QColor textColour = k == 0 ? (pressed ? ink::kWhite : ink::kNavy) : (pressed ? ink::kGold : ink::kWhite);
        // A gold spark near the outer edge, then the caption.
        const QPointF spark(rightHand ? body.right() - 8 : body.left() + 8, body.top() + 9);
        Star(p, spark, 4.2, 1.8, 5, k == 0 ? ink::kTomato : (pressed ? ink::kWhite : ink::kGold));
        p.save();
        // Moves the origin to the tab's middle before turning, so the caption rotates about that
        // point: downwards on a right-hand tab, upwards on a left-hand one. From here x runs along
        // the tab, which is why height and width change places in the next rectangle.
        p.translate(body.center());
        p.rotate(rightHand ? 90 : -90);
        QFont f = Sans(10, true);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        // Keeps 14 pixels free at the spark's end and 3 at the other. With an 84 high picture the
        // body is 82, so a right-hand caption runs from -27 to 38 and a left-hand one from -38 to
        // 27; in both the free end is at the top.
        const QRectF along(-body.height() / 2 + (rightHand ? 14 : 3), -body.width() / 2,
                           body.height() - 17, body.width());
        // FitText would have to shrink the full section name to the 65 pixels available, so a
        // short form is used.
        const QString name = k == 2 ? QStringLiteral("DEPTS.") : t.name;
        FitText(p, along.translated(pressed ? 1 : 0, 0), name, f, textColour);
        p.restore();
    };
}

// The binder strip behind a column of tabs; the inner edge carries the section colour.
Draw Strip(int k, bool rightHand) {
    return [=](QPainter& p, const QRectF& r) {
        const Theme& t = SectionTheme(k);
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, rightHand ? ink::kNavy : ink::kMidnight);
        g.setColorAt(1, rightHand ? ink::kMidnight : ink::kNavy);
        p.fillRect(r, g);
        Halftone(p, r.adjusted(3, 0, -3, 0), t.base.darker(160), 7, 2.2, false, false);
        // The page side is the left of a right-hand strip and the right of a left-hand one. In a
        // 30 wide left-hand strip the colour fills 27 to 30 and the dark line beside it 26 to 27.
        const qreal x = rightHand ? r.left() : r.right() - 3;
        p.fillRect(QRectF(x, r.top(), 3, r.height()), t.base);
        p.fillRect(QRectF(rightHand ? x + 3 : x - 1, r.top(), 1, r.height()), t.base.darker(200));
    };
}

// A section banner: the section's name on a ribbon of its colour, for the top of its pages.
Draw Banner(int k, const QString& name) {
    return [=](QPainter& p, const QRectF& r) {
        const Theme& t = SectionTheme(k);
        p.fillRect(r, ink::kPaper);
        QPainterPath ribbon;
        // Starts eight pixels above the rectangle, so the upper rounded corners fall outside it
        // and the ribbon seems to hang from the top edge.
        ribbon.addRoundedRect(r.adjusted(8, -8, -8, 0), 8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(t.dark);
        p.drawPath(ribbon);
        p.setBrush(t.base);
        p.drawRoundedRect(r.adjusted(9, -8, -9, -1.5), 7, 7);
        p.fillRect(QRectF(r.left() + 12, r.bottom() - 4, r.width() - 24, 1), t.base.darker(115));
        QFont f = Sans(12, true);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 2.2);
        ShadowText(p, r.adjusted(20, -1, -20, -1), name, f, ink::kWhite, t.dark);
        Star(p, QPointF(r.left() + 24, r.center().y() - 1), 5, 2.1, 5, ink::kGold);
        Star(p, QPointF(r.right() - 24, r.center().y() - 1), 5, 2.1, 5, ink::kGold);
    };
}

// The home key of the TV page: a house on a navy key.
Draw MenuIconHome(bool pressed) {
    return [=](QPainter& p, const QRectF& r) {
        // The same colour as the top of the control strip in DrawTvPage, where this key is placed,
        // so the corners left free by the button do not stand out.
        p.fillRect(r, QColor(46, 42, 56));
        const QRectF face = Button(p, r.adjusted(1, 1, -1, -1), ink::kNavy.lighter(130), pressed, 6);
        DrawIcon(p, face.adjusted(4, 6, -4, -6), Icon::Home, pressed ? ink::kGold : ink::kWhite, ink::kNavy);
    };
}

// A remote-control key: section colour, icon at the left, caption.
Draw RemoteKey(const QString& caption, Icon icon, const QColor& base, bool pressed) {
    // Fills the corners with the well colour that DrawRemote paints under each key, and fixes the
    // caption at 12 pixels so the keys match unless a long caption has to shrink.
    return CaptionButton(caption, base, pressed, kRemoteWell, true, icon, 12);
}

// A horoscope medallion: a zodiac sign (or the birthday cake) in gold on plum; gold when pressed.
Draw Medallion(const QString& glyph, bool cake, bool pressed) {
    return [=](QPainter& p, const QRectF& r) {
        const QColor base = pressed ? ink::kGold : ink::kPlum;
        const QColor mark = pressed ? ink::kPlum.darker(130) : ink::kGold;
        p.fillRect(r, ink::kPaper);
        const QRectF c = r.adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(base.darker(220));
        p.drawEllipse(c);
        QRadialGradient g(c.center() + QPointF(-5, -6), c.width() * 0.7);
        g.setColorAt(0, base.lighter(140));
        g.setColorAt(1, base.darker(125));
        p.setBrush(g);
        p.drawEllipse(c.adjusted(1.5, 1.5, -1.5, -1.5));
        p.setPen(QPen(mark, 1.0, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c.adjusted(3.5, 3.5, -3.5, -3.5));
        // The birthday entry is an icon drawn by DrawIcon; the signs are characters and depend on
        // the symbol font that LoadFonts registers.
        if (cake) {
            DrawIcon(p, c.adjusted(9, 8, -9, -10), Icon::Cake, mark, base);
        } else {
            Text(p, c.adjusted(0, -1, 0, 0), glyph, Symbols(21, true), mark);
        }
    };
}

// A scene of the welcome splash: a television warming up, one step further each second.
Draw SplashStep(int step) {
    // Draws a 640 by 440 scene whose vertical positions are fixed numbers, so it expects a
    // rectangle starting at the top-left corner. step must be 0 to 3, since it indexes the
    // captions directly.
    return [=](QPainter& p, const QRectF& r) {
        QLinearGradient sky(r.topLeft(), r.bottomLeft());
        sky.setColorAt(0, ink::kMidnight);
        sky.setColorAt(1, ink::kNavy);
        p.fillRect(r, sky);
        Halftone(p, QRectF(r.left(), r.bottom() - 120, r.width(), 120), ink::kNavy.lighter(150), 12, 3.2, false);
        // Rays behind the set, brighter with each step.
        p.save();
        p.translate(r.center().x(), 190);
        // The painter turns 15 degrees on each of the 24 rounds, a full circle, but a wedge is
        // drawn only on the even ones, which leaves 12 rays with equal gaps.
        for (int i = 0; i < 24; ++i) {
            QPainterPath ray;
            ray.moveTo(0, 0);
            ray.lineTo(-22, -420);
            ray.lineTo(22, -420);
            ray.closeSubpath();
            p.setPen(Qt::NoPen);
            // Opacity grows with the step: 12, 21, 30, then 39 of 255.
            p.setBrush(QColor(246, 184, 28, 12 + 9 * step));
            p.rotate(15);
            if (i % 2 == 0) {
                p.drawPath(ray);
            }
        }
        p.restore();
        const QRectF set(r.center().x() - 215, 40, 430, 300);
        const QRectF scr = TvSet(p, set, QColor(150, 84, 44), step == 0 ? QColor(10, 12, 20) : ink::kNavy);
        p.save();
        QPainterPath clip;
        clip.addRoundedRect(scr, 22, 22);
        // The contents are plain rectangles; the clip gives them round corners so they stay off
        // the cabinet. It holds until the restore after the sheen.
        p.setClipPath(clip);
        if (step == 0) {
            // The tube warms up: a bright line across a dark screen.
            QLinearGradient line(scr.topLeft(), scr.bottomLeft());
            // The stops at 0.47, 0.5 and 0.53 squeeze the light into about 6 percent of the
            // height, some 13 of the 221 pixels.
            line.setColorAt(0.0, QColor(10, 12, 20));
            line.setColorAt(0.47, QColor(60, 80, 120));
            line.setColorAt(0.5, QColor(230, 240, 255));
            line.setColorAt(0.53, QColor(60, 80, 120));
            line.setColorAt(1.0, QColor(10, 12, 20));
            p.fillRect(scr, line);
        } else if (step == 1) {
            // Colour bars.
            const QColor bars[] = {QColor(235, 235, 235), ink::kGold, ink::kTeal.lighter(140), QColor(60, 170, 60),
                                   ink::kPlum.lighter(130), ink::kTomato, QColor(40, 60, 200)};
            const qreal w = scr.width() / 7.0;
            for (int i = 0; i < 7; ++i) {
                // Each bar is one pixel wider than its share, so rounding leaves no gap between
                // neighbours; the next bar covers the extra pixel and the clip cuts the last.
                p.fillRect(QRectF(scr.left() + i * w, scr.top(), w + 1, scr.height() * 0.72), bars[i]);
            }
            p.fillRect(QRectF(scr.left(), scr.top() + scr.height() * 0.72, scr.width(), scr.height() * 0.28),
                       QColor(20, 24, 40));
            Text(p, QRectF(scr.left(), scr.top() + scr.height() * 0.72, scr.width(), scr.height() * 0.28),
                 QStringLiteral("PLEASE STAND BY"), Sans(18, true), ink::kWhite);
        } else {
            QRadialGradient glow(scr.center(), scr.width() * 0.6);
            glow.setColorAt(0, ink::kNavy.lighter(150));
            glow.setColorAt(1, ink::kMidnight);
            p.fillRect(scr, glow);
            // Steps 2 and 3 share the glow and the wordmark. The last adds a translucent 16-point
            // star, which has to come before the wordmark to lie behind it, then enlarges the name
            // from 62 to 70 and raises it by 12 to clear the line below.
            if (step == 3) {
                Star(p, QPointF(scr.center().x(), scr.center().y() - 8), 120, 80, 16, QColor(246, 184, 28, 60));
            }
            Wordmark(p, QPointF(scr.center().x(), scr.center().y() + (step == 2 ? 6 : -6)), step == 2 ? 62 : 70, true);
            if (step == 3) {
                Text(p, QRectF(scr.left(), scr.bottom() - 46, scr.width(), 30),
                     QStringLiteral("Your TV service is on the air"), Serif(17, false, true), ink::kPaper);
            }
        }
        // Glass sheen.
        QLinearGradient sheen(scr.topLeft(), scr.bottomLeft());
        sheen.setColorAt(0, QColor(255, 255, 255, 40));
        sheen.setColorAt(0.4, QColor(255, 255, 255, 0));
        p.fillRect(scr, sheen);
        p.restore();
        // The caption under the set.
        const QString captions[] = {QStringLiteral("Tuning in\u2026"), QStringLiteral("Warming up the picture\u2026"),
                                    QStringLiteral("Almost there\u2026"), QStringLiteral("Welcome to Zelvo Online!")};
        QFont f = Serif(step == 3 ? 30 : 22, true, true);
        ShadowText(p, QRectF(r.left(), 356, r.width(), 50), captions[step], f,
                   step == 3 ? ink::kGold : ink::kPaper, QColor(0, 0, 0), Qt::AlignCenter, 2);
        // Four dots: how far the splash has come.
        for (int i = 0; i < 4; ++i) {
            p.setPen(Qt::NoPen);
            // Step 0 lights one dot and step 3 all four. Their centres sit 18 apart, from 27 left
            // of the middle to 27 right of it.
            p.setBrush(i <= step ? ink::kGold : ink::kNavy.lighter(170));
            p.drawEllipse(QPointF(r.center().x() - 27 + 18 * i, 418), 5, 5);
        }
    };
}

// A light dialog background with a big faint pictogram in the corner.
Draw DialogBackground(Icon watermark, const QColor& accent) {
    return [=](QPainter& p, const QRectF& r) {
        Paper(p, r);
        // Opacity applies to everything drawn afterwards, so it is set back to 1 before the
        // border; otherwise the frame would be as faint as the pictogram.
        p.setOpacity(0.09);
        DrawIcon(p, QRectF(r.right() - 170, r.bottom() - 160, 150, 150), watermark, accent, ink::kPaper);
        p.setOpacity(1.0);
        p.setPen(QPen(accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(1, 1, -1, -1));
        p.setPen(QPen(accent.lighter(150), 1));
        p.drawRect(r.adjusted(4.5, 4.5, -4.5, -4.5));
    };
}

// ---- Single pictures ------------------------------------------------------------------------

void DrawDocumentTile(QPainter& p, const QRectF& r);

void DrawLogo(QPainter& p, const QRectF& r) {
    // A title card: the wordmark at the top, a framed stage where the sign-on panel sits
    // (80..562 x 80..436), rays of light around it, small sets along the bottom. Its ground is the
    // document area's own tile at the same phase, and the rays fade out before the edges, so the
    // card sits seamlessly on the tiled document area it is drawn over.
    for (qreal y = r.top(); y < r.bottom(); y += 64) {
        // Tiles are laid from the rectangle's own corner in steps of 64. At 640 by 480 that is ten
        // columns and eight rows, the last row half outside the picture.
        for (qreal x = r.left(); x < r.right(); x += 64) {
            DrawDocumentTile(p, QRectF(x, y, 64, 64));
        }
    }
    const QPointF centre(r.center().x(), 250);
    // Transparent at 228 pixels from (320, 250), so the light ends at y 22 above and y 478 below,
    // within the 480 pixels of height. The wedges are 240 long, which puts their straight outer
    // ends in the part that is already invisible.
    QRadialGradient fade(centre, 228);
    fade.setColorAt(0, QColor(246, 184, 28, 46));
    fade.setColorAt(0.7, QColor(246, 184, 28, 22));
    fade.setColorAt(1, QColor(246, 184, 28, 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(fade);
    for (int i = 0; i < 36; i += 2) {
        QPainterPath ray;
        const qreal a0 = qDegreesToRadians(10.0 * i - 3.0);
        const qreal a1 = qDegreesToRadians(10.0 * i + 3.0);
        ray.moveTo(centre);
        ray.lineTo(centre + QPointF(qCos(a0), qSin(a0)) * 240);
        ray.lineTo(centre + QPointF(qCos(a1), qSin(a1)) * 240);
        ray.closeSubpath();
        p.drawPath(ray);
    }
    p.restore();
    Wordmark(p, QPointF(r.center().x(), 52), 46, true);
    // The stage frame.
    const QRectF stage(74, 80 - 6, 494, 368);
    p.setPen(QPen(ink::kGold, 2));
    p.setBrush(QColor(10, 12, 28));
    p.drawRoundedRect(stage, 14, 14);
    p.setPen(QPen(ink::kTomato, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(stage.adjusted(4, 4, -4, -4), 11, 11);
    Text(p, stage.adjusted(0, 150, 0, -150), QStringLiteral("The TV guide that talks back"), Serif(22, false, true),
         ink::kPaper);
    // Stars in the corners of the card.
    const QPointF stars[] = {{28, 30}, {612, 30}, {34, 460}, {606, 460}, {40, 250}, {600, 250}};
    for (const QPointF& s : stars) {
        Star(p, s, 9, 3.8, 5, ink::kGold);
    }
    // Section colours as a strip of small sets along the bottom edge.
    for (int k = 1; k <= 4; ++k) {
        const QRectF set(80 + (k - 1) * 128 + 30, 450, 40, 26);
        TvSet(p, set, SectionTheme(k).base, ink::kMidnight);
    }
}

void DrawDocumentTile(QPainter& p, const QRectF& r) {
    p.fillRect(r, ink::kMidnight);
    p.setPen(Qt::NoPen);
    p.setBrush(ink::kNavy);
    // A 4 by 4 grid at 16 pixels fills the 64 pixel tile, and odd rows are shifted by half a step.
    // Grid and tile size belong together: changing one without the other breaks the repeat.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const qreal shift = (y % 2) != 0 ? 8 : 0;
            p.drawEllipse(QPointF(r.left() + 8 + 16 * x + shift, r.top() + 8 + 16 * y), 2.4, 2.4);
        }
    }
    Star(p, QPointF(r.left() + 20, r.top() + 44), 3.2, 1.3, 5, QColor(80, 90, 150));
    Star(p, QPointF(r.left() + 52, r.top() + 14), 2.4, 1.0, 5, QColor(80, 90, 150));
}

void DrawPattern(QPainter& p, const QRectF& r) {
    // The dialog background: warm paper with a quiet diagonal of dots; tiles seamlessly at 32.
    p.fillRect(r, ink::kPaper);
    p.setPen(Qt::NoPen);
    p.setBrush(ink::kPaperShade);
    // Every other place of a 4 by 4 grid at 8 pixels gets a dot. Because four is even, the
    // alternation carries on correctly into the next tile on each side.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if ((i + j) % 2 == 0) {
                p.drawEllipse(QPointF(r.left() + 4 + 8 * i, r.top() + 4 + 8 * j), 1.3, 1.3);
            }
        }
    }
}

void DrawDepartmentBackground(QPainter& p, const QRectF& r) {
    Paper(p, r);
    // The list column (page x 350..602) with twelve ruled rows at y = 30 + 32 i.
    const QRectF list(r.left() + 328, r.top(), r.width() - 328, r.height());
    QFont head = Sans(10, true);
    head.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    Text(p, QRectF(list.left() + 14, 6, list.width() - 20, 16), QStringLiteral("IN THIS SECTION"), head,
         ink::kTeal.darker(130), Qt::AlignLeft | Qt::AlignVCenter);
    p.fillRect(QRectF(list.left() + 14, 23, list.width() - 28, 2), ink::kTomato);
    for (int i = 0; i < 12; ++i) {
        const qreal y = 27 + 32 * i;
        p.fillRect(QRectF(list.left() + 14, y + 29, list.width() - 28, 1), QColor(232, 212, 176));
    }
    // A dotted rule between the columns.
    p.setPen(Qt::NoPen);
    p.setBrush(ink::kTomato.lighter(140));
    for (qreal y = 14; y < 404; y += 6) {
        p.drawEllipse(QPointF(r.left() + 316, y), 1.1, 1.1);
    }
    // The tray of quick trips under the featured panel (page 40..290 x 296..390).
    const QRectF tray(r.left() + 14, 292, 262, 102);
    p.setPen(QPen(ink::kPaperShade.darker(115), 1.5, Qt::DashLine));
    // Cleared because the dotted rule's tomato brush is still set and would fill the tray.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(tray, 12, 12);
    // The footer: the wordmark and a line of what the service offers.
    p.fillRect(QRectF(r.left(), 404, r.width(), 2), ink::kTomato);
    Wordmark(p, QPointF(r.left() + 145, 446), 30, false);
    QFont small = Sans(10, true);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    Text(p, QRectF(list.left(), 416, list.width(), 56),
         QStringLiteral("LISTINGS \u2022 CHAT \u2022 MAIL\nFORUMS \u2022 GAMES \u2022 MORE"), small,
         ink::kNavy, Qt::AlignCenter);
}

void DrawFeaturedPanel(QPainter& p, const QRectF& r) {
    p.fillRect(r, ink::kPaper);
    p.setPen(QPen(ink::kTomato, 2));
    p.setBrush(ink::kWhite);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 10, 10);
    p.setPen(QPen(ink::kTomato.lighter(150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(4.5, 4.5, -4.5, -4.5), 7, 7);
    // "FEATURED" across the top edge.
    QFont f = Sans(9, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    const QRectF tag(r.center().x() - 50, r.top() + 2, 100, 12);
    Text(p, tag, QStringLiteral("\u2605 FEATURED \u2605"), f, ink::kTomato);
    // Dotted dividers between the four entries (columns 126 apart, rows 94 apart).
    p.setPen(Qt::NoPen);
    p.setBrush(ink::kGold);
    // Starts at 18, below the FEATURED line, which ends at 14. Dots every 5 pixels form the
    // vertical divider at x 131; the loop after it draws the horizontal one at y 108.
    for (qreal y = r.top() + 18; y < r.bottom() - 8; y += 5) {
        p.drawEllipse(QPointF(r.left() + 131, y), 0.9, 0.9);
    }
    for (qreal x = r.left() + 12; x < r.right() - 10; x += 5) {
        p.drawEllipse(QPointF(x, r.top() + 108), 0.9, 0.9);
    }
}

void DrawCoverArt(QPainter& p, const QRectF& r) {
    // Page x 298..638: masthead, four featured cards, a ticker band, and the tab strip at the right.
    const qreal stripX = r.left() + 304;
    Paper(p, QRectF(r.left(), r.top(), stripX - r.left(), r.height()), false);
    const QRectF mast(r.left(), r.top(), stripX - r.left(), 128);
    QLinearGradient g(mast.topLeft(), mast.bottomLeft());
    g.setColorAt(0, ink::kNavy.lighter(115));
    g.setColorAt(1, ink::kMidnight);
    p.fillRect(mast, g);
    Halftone(p, mast, ink::kNavy.lighter(160), 9, 2.4, true, false);
    Wordmark(p, QPointF(mast.center().x(), 58), 44, true);
    QFont tag = Sans(10, true);
    tag.setLetterSpacing(QFont::AbsoluteSpacing, 1.8);
    Text(p, QRectF(mast.left(), 96, mast.width(), 16), QStringLiteral("THIS WEEK ON YOUR TV SERVICE"), tag,
         ink::kGold);
    p.fillRect(QRectF(mast.left(), mast.bottom(), mast.width(), 3), ink::kTomato);
    // The four featured cards: button at (32 + 146 i, 142 + 150 j), label beside it, text below.
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            // Cards start at x 26 and 172 and at y 136 and 286, six pixels up and left of the
            // button positions given above, so each button sits just inside its card's corner.
            const QRectF card(r.left() + 26 + 146 * i, 136 + 150 * j, 130, 134);
            Panel(p, card.translated(2, 2), 9, ink::kPaperShade, ink::kPaperShade);
            // 1 + i * 2 + j numbers the cards down the columns: sections 1 and 2 on the left, 3
            // and 4 on the right.
            Panel(p, card, 9, ink::kWhite, ink::kWhite, SectionTheme(1 + i * 2 + j).base, 1.5);
            p.fillRect(QRectF(card.left() + 8, card.top() + 33, card.width() - 16, 1),
                       SectionTheme(1 + i * 2 + j).light);
        }
    }
    // The ticker band.
    const QRectF band(r.left(), 436, stripX - r.left(), 44);
    p.fillRect(band, ink::kTomato);
    p.fillRect(QRectF(band.left(), band.top(), band.width(), 2), ink::kGold);
    QFont t = Sans(11, true);
    t.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    Text(p, band, QStringLiteral("\u2605 LISTINGS  \u2605 CHAT  \u2605 MAIL  \u2605 GAMES"), t, ink::kWhite);
    // Strip returns a painting function, which is called at once here, so the cover carries the
    // same kind of strip as the section pages but in section 0's navy.
    Strip(0, true)(p, QRectF(stripX, r.top(), r.right() - stripX, r.height()));
}

void DrawBlankBackground(QPainter& p, const QRectF& r) {
    Paper(p, r);
    p.fillRect(QRectF(r.left(), r.bottom() - 42, r.width(), 2), ink::kTomato);
    Wordmark(p, QPointF(r.center().x(), r.bottom() - 18), 22, false);
}

void DrawSidePanel(QPainter& p, const QRectF& r, const QString& label, const QColor& accent) {
    Paper(p, r, false);
    p.setPen(QPen(accent, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(4, 4, -4, -44), 10, 10);
    QFont f = Sans(11, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    Text(p, QRectF(r.left(), r.bottom() - 40, r.width(), 36), label, f, accent);
}

void DrawTvPage(QPainter& p, const QRectF& r) {
    // The community pages: a big set whose screen holds the panes (x 120..534, y 50..376), the
    // button row below it (y 380) and the home key at (0, 402).
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, ink::kMidnight);
    g.setColorAt(1, QColor(8, 8, 18));
    p.fillRect(r, g);
    Halftone(p, QRectF(r.left(), r.top(), 110, r.height()), ink::kNavy, 10, 2.8, false, false);
    // Coordinates from here on are fixed to the 638 by 480 page rather than taken from r's corner,
    // so the rectangle has to start at (0, 0).
    const QRectF cabinet(104, 30, 448, 374);
    Panel(p, cabinet, 26, QColor(150, 84, 44), QColor(104, 56, 28), QColor(60, 30, 14), 2);
    // Wood grain.
    p.setPen(QPen(QColor(120, 66, 34, 120), 1));
    // Fourteen strokes down each side, 26 apart, from y 40 to 378. Even the lowest ends at 396,
    // still on the cabinet, whose bottom is at 404.
    for (int i = 0; i < 14; ++i) {
        const qreal y = cabinet.top() + 10 + i * 26;
        p.drawLine(QPointF(cabinet.left() + 14, y), QPointF(cabinet.left() + 24, y + 12));
        p.drawLine(QPointF(cabinet.right() - 24, y + 6), QPointF(cabinet.right() - 14, y + 18));
    }
    // Leaves a black margin of 4 to 6 pixels around the panes on every side.
    const QRectF screen(116, 44, 424, 336);
    Panel(p, screen.adjusted(-3, -3, 3, 3), 20, QColor(30, 16, 8), QColor(30, 16, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(ink::kBlack);
    p.drawRoundedRect(screen, 18, 18);
    // The control strip along the bottom.
    const QRectF strip(0, 398, r.width(), 82);
    QLinearGradient sg(strip.topLeft(), strip.bottomLeft());
    sg.setColorAt(0, QColor(46, 42, 56));
    sg.setColorAt(1, QColor(22, 20, 30));
    p.fillRect(strip, sg);
    p.fillRect(QRectF(0, 398, r.width(), 2), ink::kGold);
    Wordmark(p, QPointF(r.width() - 92, 444), 26, true);
    // Knobs on the right of the set.
    for (int i = 0; i < 2; ++i) {
        const QPointF c(578, 120 + 70 * i);
        p.setBrush(QColor(30, 16, 8));
        p.drawEllipse(c, 15, 15);
        p.setBrush(ink::kGold);
        p.drawEllipse(c, 12, 12);
        p.setBrush(ink::kGold.darker(150));
        p.drawRect(QRectF(c.x() - 1.5, c.y() - 11, 3, 9));
    }
    // Rabbit ears behind the set.
    p.setPen(QPen(QColor(180, 180, 190), 3, Qt::SolidLine, Qt::RoundCap));
    // Both rods start at y 30, the cabinet's top edge, so they can be drawn after it without
    // running over its front.
    p.drawLine(QPointF(300, 30), QPointF(230, 4));
    p.drawLine(QPointF(356, 30), QPointF(430, 4));
}

void DrawDialingBox(QPainter& p, const QRectF& r) {
    // Black, as the dialing box itself; the big text sits at (65..265, 140..184) of this picture.
    p.fillRect(r, ink::kBlack);
    Wordmark(p, QPointF(165, 48), 34, true);
    // Surrounds the text area with 13 pixels at the sides and 16 above and below. The coloured
    // panel, six larger all round, becomes the frame once the black screen is drawn over it.
    const QRectF screen(52, 124, 226, 76);
    Panel(p, screen.adjusted(-6, -6, 6, 6), 16, ink::kNavy.lighter(130), ink::kNavy, ink::kGold, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(ink::kBlack);
    p.drawRoundedRect(screen, 10, 10);
    // A telephone with its call going out.
    const QRectF phone(300, 128, 76, 66);
    DrawIcon(p, phone, Icon::Phone, ink::kTomato, ink::kBlack);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(246, 184, 28, 230 - 60 * i), 3, Qt::SolidLine, Qt::RoundCap));
        const qreal s = 22 + 16 * i;
        // Qt counts arc angles in sixteenths of a degree, starting at three o'clock and going
        // anticlockwise, so this is the upper right quarter.
        p.drawArc(QRectF(354 - s, 132 - s, 2 * s, 2 * s), 0 * 16, 90 * 16);
    }
    Text(p, QRectF(0, 226, r.width(), 24), QStringLiteral("Calling the service \u2014 one moment, please"),
         Serif(15, false, true), QColor(200, 200, 215));
    p.fillRect(QRectF(40, 262, r.width() - 80, 1), ink::kNavy.lighter(160));
}

// At its listed size of 482 by 356 it fills exactly the area that DrawLogo's stage leaves for the
// sign-on panel.
void DrawSignOnBackdrop(QPainter& p, const QRectF& r) {
    p.fillRect(r, ink::kBlack);
    p.setPen(QPen(ink::kGold, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 14, 14);
    QFont f = Sans(11, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    Text(p, QRectF(r.left(), 10, r.width(), 20), QStringLiteral("SIGN ON"), f, ink::kGold);
}

void DrawRemote(QPainter& p, const QRectF& r) {
    p.fillRect(r, ink::kBlack);
    const QRectF body = r.adjusted(1, 0, -1, -1);
    Panel(p, body, 20, QColor(62, 58, 74), QColor(30, 28, 38), QColor(12, 12, 18), 1.5);
    // Lamp window (the lamp pictures, 24 x 24, are drawn at (9, 7) and (18, 14)).
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(44, 14, 16));
    // The window spans 4 to 48 by 2 to 43 and so contains both lamp positions, the second of which
    // ends at (42, 38). Its colour equals the glass in DrawLamp and must stay equal, or the lamp's
    // square picture would show.
    p.drawRoundedRect(QRectF(4, 2, 44, 41), 6, 6);
    QFont lab = Sans(9, true);
    lab.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
    Text(p, QRectF(52, 10, 92, 14), QStringLiteral("MESSAGES"), lab, ink::kGold, Qt::AlignLeft | Qt::AlignVCenter);
    Text(p, QRectF(52, 24, 92, 12), QStringLiteral("WAITING"), lab, QColor(170, 166, 190),
         Qt::AlignLeft | Qt::AlignVCenter);
    // The notice display (texts at (22, 54) and (22, 74), green on black).
    Panel(p, QRectF(16, 48, 120, 52), 6, QColor(90, 86, 104), QColor(20, 20, 26));
    p.setBrush(ink::kBlack);
    p.drawRect(QRectF(19, 51, 114, 46));
    Wordmark(p, QPointF(r.center().x(), 112), 14, true);
    // Wells for the five area keys (13, 121 + 51 i, 125 x 24) and the guide key (10, 364, 132 x 40).
    for (int i = 0; i < 5; ++i) {
        // Each well is three pixels larger than its key on every side: the first runs from (10,
        // 118) to (141, 148) around a key from (13, 121) to (138, 145). The guide key's well below
        // follows the same rule.
        Panel(p, QRectF(10, 118 + 51 * i, 131, 30), 12, kRemoteWell, kRemoteWell);
    }
    Panel(p, QRectF(7, 361, 138, 46), 14, kRemoteWell, kRemoteWell);
    // Speaker holes between the keys.
    p.setBrush(QColor(20, 18, 26));
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 9; ++k) {
            // Nine holes centred on the remote's middle at x 76, in the gap between one well's end
            // at 148 and the next one's start at 169, repeated every 51 pixels.
            p.drawEllipse(QPointF(36 + 10 * k, 157 + 51 * i), 1.2, 1.2);
        }
    }
}

// The lamp pictures: dark glass, with a glowing bulb in the lit one. The remote blinks them at
// (9, 7) and puts the dark one at (18, 14) when the blinking stops, so the bulb sits in the part
// both placements of the dark picture cover (from (9, 7) of the picture on): no lit remnant stays.
void DrawLamp(QPainter& p, const QRectF& r, bool lit) {
    p.fillRect(r, QColor(44, 14, 16));
    // The unlit picture is the glass alone, which is what lets it wipe out the bulb when drawn
    // over it.
    if (!lit) {
        return;
    }
    // At 24 by 24 the bulb fills 9.5 to 23 across and 8 to 23 down, inside the part starting at
    // (9, 7) that both placements cover. Moving or enlarging it to the upper left would leave a
    // lit edge behind.
    const QRectF bulb(r.left() + 9.5, r.top() + 8, r.width() - 10.5, r.height() - 9);
    QRadialGradient g(bulb.center(), bulb.width() * 0.5);
    g.setColorAt(0, QColor(255, 244, 214));
    g.setColorAt(0.3, QColor(255, 120, 70));
    g.setColorAt(0.6, QColor(240, 40, 28));
    g.setColorAt(0.88, QColor(150, 20, 16));
    // Ends in the glass colour, so the glow melts into its surroundings instead of showing an oval
    // rim.
    g.setColorAt(1, QColor(44, 14, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(bulb);
}

void DrawDivider(QPainter& p, const QRectF& r) {
    p.fillRect(r, ink::kPaper);
    const qreal y = r.center().y();
    // The bars stop 12 pixels short of the middle on either side to make room for the star. At 250
    // wide they run from 4 to 113 and from 137 to 246, with a gold dot beyond each outer end.
    p.fillRect(QRectF(r.left() + 4, y - 1, r.width() / 2 - 16, 2), ink::kTomato);
    p.fillRect(QRectF(r.center().x() + 12, y - 1, r.width() / 2 - 16, 2), ink::kTomato);
    Star(p, QPointF(r.center().x(), y + 0.5), 4.5, 1.9, 5, ink::kGold, ink::kTomato.darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(ink::kGold);
    p.drawEllipse(QPointF(r.left() + 2, y), 1.6, 1.6);
    p.drawEllipse(QPointF(r.right() - 2, y), 1.6, 1.6);
}

void DrawCalendar(QPainter& p, const QRectF& r) {
    // The day picker's face: a header ribbon, then a light field under the 3 x 7 day buttons.
    p.fillRect(r, ink::kPaper);
    Panel(p, r, 8, ink::kWhite, ink::kWhite, ink::kTomato, 1.5);
    Panel(p, QRectF(r.left() + 2, r.top() + 2, r.width() - 4, 19), 6, ink::kTomato.lighter(110), ink::kTomato.darker(110));
    QFont f = Sans(10, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.8);
    Text(p, QRectF(r.left(), r.top() + 2, r.width(), 19), QStringLiteral("PICK A DAY"), f, ink::kWhite);
    Star(p, QPointF(r.left() + 16, r.top() + 11.5), 4, 1.7, 5, ink::kGold);
    Star(p, QPointF(r.right() - 16, r.top() + 11.5), 4, 1.7, 5, ink::kGold);
}

void DrawEmblem(QPainter& p, const QRectF& r, Icon icon, const QColor& base) {
    p.fillRect(r, ink::kPaper);
    p.setPen(Qt::NoPen);
    p.setBrush(base.darker(200));
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    QRadialGradient g(r.center() + QPointF(-5, -6), r.width() * 0.7);
    g.setColorAt(0, base.lighter(140));
    g.setColorAt(1, base.darker(115));
    p.setBrush(g);
    p.drawEllipse(r.adjusted(2, 2, -2, -2));
    DrawIcon(p, r.adjusted(9, 9, -9, -9), icon, ink::kWhite, base.darker(130));
}

// The 16-colour list icons of the clip library: 3 columns x 4 rows of 16 x 16, on white (the
// white is swapped for the window colour by the library, so no icon uses white inside).
void DrawClipIcons(QPainter& p, const QRectF& r) {
    p.fillRect(r, Qt::white);
    // Smooth edges would create in-between shades that the 16-colour picture cannot hold, and
    // near-white pixels that the library's swap of pure white would miss.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor kBlack(0, 0, 0), kYellow(255, 255, 0), kOlive(128, 128, 0), kSilver(192, 192, 192),
        kGrey(128, 128, 128), kRed(255, 0, 0), kNavy(0, 0, 128), kTeal(0, 128, 128), kBlue(0, 0, 255);
    // Turns a column and row into the corner of a 16 by 16 cell; the shapes below add offsets that
    // stay within 0 to 15.
    auto cell = [&](int col, int row) { return QPointF(r.left() + 16 * col, r.top() + 16 * row); };
    auto folder = [&](QPointF o, bool open) {
        p.setPen(kBlack);
        p.setBrush(open ? kOlive : kYellow);
        p.drawRect(QRectF(o + QPointF(1, 4), QSizeF(13, 9)));
        p.setBrush(kYellow);
        p.drawRect(QRectF(o + QPointF(1, 2), QSizeF(5, 2)));
        if (open) {
            QPolygonF flap;
            flap << o + QPointF(3, 7) << o + QPointF(15, 7) << o + QPointF(13, 13) << o + QPointF(1, 13);
            p.drawPolygon(flap);
        }
    };
    // mark is the colour of the four text lines and is all that tells the record, listing and
    // guide icons apart.
    auto page = [&](QPointF o, const QColor& mark) {
        p.setPen(kBlack);
        p.setBrush(kSilver);
        p.drawRect(QRectF(o + QPointF(3, 1), QSizeF(9, 13)));
        p.setPen(mark);
        for (int i = 0; i < 4; ++i) {
            p.drawLine(o + QPointF(5, 4 + 2 * i), o + QPointF(10, 4 + 2 * i));
        }
    };
    // Row 0: record, picture, sound bite.
    page(cell(0, 0), kNavy);
    p.setPen(kBlack);
    p.setBrush(kTeal);
    p.drawRect(QRectF(cell(1, 0) + QPointF(1, 3), QSizeF(13, 10)));
    p.setBrush(kYellow);
    p.drawEllipse(QRectF(cell(1, 0) + QPointF(9, 5), QSizeF(3, 3)));
    p.setPen(kBlack);
    p.setBrush(kRed);
    p.drawRect(QRectF(cell(2, 0) + QPointF(2, 6), QSizeF(3, 4)));
    QPolygonF cone;
    cone << cell(2, 0) + QPointF(5, 6) << cell(2, 0) + QPointF(10, 2) << cell(2, 0) + QPointF(10, 14)
         << cell(2, 0) + QPointF(5, 10);
    p.drawPolygon(cone);
    // Row 1: folder closed, folder open, crossword.
    folder(cell(0, 1), false);
    folder(cell(1, 1), true);
    p.setPen(kBlack);
    p.setBrush(kSilver);
    p.drawRect(QRectF(cell(2, 1) + QPointF(2, 2), QSizeF(11, 11)));
    p.setBrush(kBlack);
    p.drawRect(QRectF(cell(2, 1) + QPointF(5, 5), QSizeF(2, 2)));
    p.drawRect(QRectF(cell(2, 1) + QPointF(9, 9), QSizeF(2, 2)));
    // Row 2: listing, guide, clip item.
    page(cell(0, 2), kRed);
    page(cell(1, 2), kTeal);
    p.setPen(kBlack);
    p.setBrush(kYellow);
    QPolygonF star;
    // Ten points alternate between radius 6.5 and 2.8 at 36 degrees each, starting at the top; the
    // centre at (7.5, 8) keeps the tips inside the cell.
    for (int i = 0; i < 10; ++i) {
        const qreal rad = (i % 2) == 0 ? 6.5 : 2.8;
        const qreal a = qDegreesToRadians(-90.0 + 36.0 * i);
        star << cell(2, 2) + QPointF(7.5 + rad * qCos(a), 8 + rad * qSin(a));
    }
    p.drawPolygon(star);
    // Row 3: mail, disk, empty.
    p.setPen(kBlack);
    p.setBrush(kSilver);
    p.drawRect(QRectF(cell(0, 3) + QPointF(1, 4), QSizeF(13, 8)));
    p.drawLine(cell(0, 3) + QPointF(1, 4), cell(0, 3) + QPointF(7.5, 9));
    p.drawLine(cell(0, 3) + QPointF(14, 4), cell(0, 3) + QPointF(7.5, 9));
    p.setBrush(kBlue);
    p.drawRect(QRectF(cell(1, 3) + QPointF(2, 2), QSizeF(11, 11)));
    p.setBrush(kGrey);
    p.drawRect(QRectF(cell(1, 3) + QPointF(4, 2), QSizeF(6, 4)));
}

// ---- The program's own pictures -----------------------------------------------------------

void DrawFallback(QPainter& p, const QRectF& r) {
    p.fillRect(r, QColor(60, 60, 72));
    p.setPen(QPen(QColor(150, 150, 164), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the one-pixel pen on the middle of the outermost pixels, so the
    // dashes are crisp and none is cut off.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    DrawIcon(p, r.adjusted(r.width() * 0.2, r.height() * 0.2, -r.width() * 0.2, -r.height() * 0.2), Icon::Tv,
             QColor(150, 150, 164), QColor(60, 60, 72));
}

void DrawProgramIcon(QPainter& p, const QRectF& r) {
    // A little set in tomato with a gold "Z" on a navy screen.
    const qreal s = r.width();
    p.setPen(Qt::NoPen);
    p.setBrush(ink::kTomato.darker(160));
    p.drawRoundedRect(r.adjusted(s * 0.02, s * 0.16, -s * 0.02, -s * 0.06), s * 0.16, s * 0.16);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, ink::kTomato.lighter(125));
    g.setColorAt(1, ink::kTomato.darker(110));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(s * 0.05, s * 0.19, -s * 0.05, -s * 0.09), s * 0.13, s * 0.13);
    // The wider right margin, 28 percent against 13 on the left, holds the two knobs, which sit 17
    // percent in from the right edge.
    const QRectF scr = r.adjusted(s * 0.13, s * 0.28, -s * 0.28, -s * 0.18);
    p.setBrush(ink::kNavy);
    p.drawRoundedRect(scr, s * 0.08, s * 0.08);
    Text(p, scr.adjusted(0, -s * 0.02, 0, 0), QStringLiteral("Z"), Serif(s * 0.5, true, true), ink::kGold);
    p.setBrush(ink::kGold);
    p.drawEllipse(QPointF(r.right() - s * 0.17, r.top() + s * 0.42), s * 0.05, s * 0.05);
    p.drawEllipse(QPointF(r.right() - s * 0.17, r.top() + s * 0.6), s * 0.05, s * 0.05);
    // Keeps the aerial visible at small sizes: 4 percent of 32 is 1.28, while below 25 pixels the
    // pen stays at 1.
    p.setPen(QPen(QColor(90, 90, 100), qMax(1.0, s * 0.04), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.center().x(), r.top() + s * 0.18), QPointF(r.left() + s * 0.3, r.top() + s * 0.03));
    p.drawLine(QPointF(r.center().x(), r.top() + s * 0.18), QPointF(r.right() - s * 0.3, r.top() + s * 0.03));
}

void DrawEmptySeat(QPainter& p, const QRectF& r) {
    p.fillRect(r, QColor(28, 28, 36));
    p.setPen(QPen(QColor(90, 90, 110), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 64, 80));
    p.drawEllipse(QPointF(r.center().x(), r.top() + 26), 12, 13);
    p.drawRoundedRect(QRectF(r.center().x() - 22, r.top() + 42, 44, 24), 12, 12);
    QFont f = Sans(9, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    Text(p, QRectF(r.left(), r.bottom() - 13, r.width(), 11), QStringLiteral("EMPTY"), f, QColor(120, 120, 140));
}

// ---- Tables ---------------------------------------------------------------------------------

struct MenuPicture {
    int nCode;    // picture code: the bitmap is code + 1105
    int nPressed; // code of the pressed picture, or -1 when it is the same bitmap
    Icon icon;
    int section;
    const char* role;
};

// The pictures the host's menus can name, with their pressed images where they have their own.
const MenuPicture kMenuPictures[] = {
    {1, -1, Icon::Tv, 0, "menu: Zelvo Online (the main entry)"},
    {2, -1, Icon::Calendar, 1, "menu: extended listings"},
    {3, -1, Icon::Search, 1, "menu: custom listings"},
    {4, -1, Icon::Film, 1, "menu: movies"},
    {5, -1, Icon::Ball, 1, "menu: sports"},
    {6, -1, Icon::Party, 1, "menu: kids"},
    {7, -1, Icon::Book, 1, "menu: my guide"},
    {8, -1, Icon::Mic, 1, "menu: talk and variety"},
    {9, -1, Icon::Antenna, 1, "menu: channels"},
    {10, -1, Icon::Heart, 2, "menu: soaps"},
    {11, -1, Icon::News, 2, "menu: TV news"},
    {12, -1, Icon::Chat, 2, "menu: grapevine"},
    {13, -1, Icon::Bag, 2, "menu: shopping"},
    {14, -1, Icon::Phone, 2, "menu: customer service"},
    {15, -1, Icon::Survey, 2, "menu: questionnaire"},
    {16, -1, Icon::Help, 2, "menu: help"},
    {40, -1, Icon::Chat, 3, "menu: chat rooms"},
    {41, -1, Icon::Mail, 3, "menu: mail"},
    {42, -1, Icon::Forum, 3, "menu: forums"},
    {43, -1, Icon::Mic, 3, "menu: talk show"},
    {44, -1, Icon::Party, 3, "menu: party"},
    {45, -1, Icon::People, 3, "menu: member profiles"},
    {60, -1, Icon::Moon, 4, "menu: horoscopes"},
    {70, -1, Icon::Crossword, 4, "menu: TV crossword"},
    {71, -1, Icon::Help, 4, "menu: trivia"},
    {72, -1, Icon::Dice, 4, "menu: games"},
    {73, -1, Icon::Disk, 4, "menu: downloads"},
    {100, 101, Icon::Tv, 1, "menu: TV listings"},
    {102, 103, Icon::Film, 1, "menu: movies on TV"},
    {104, 105, Icon::Ball, 1, "menu: sports events"},
    {106, 107, Icon::Chat, 3, "menu: chat rooms"},
    {108, 109, Icon::Mail, 3, "menu: mail"},
    {110, 111, Icon::Forum, 3, "menu: forums"},
    {112, 113, Icon::Mic, 3, "menu: talk show"},
    {114, 115, Icon::Dice, 4, "menu: games"},
    {116, 117, Icon::Moon, 4, "menu: horoscopes"},
    {118, 119, Icon::Book, 2, "menu: my guide (also the viewer's Add to My Guide button)"},
    {187, 224, Icon::Star, 1, "menu: tonight's primetime"},
    {367, 368, Icon::Sparkle, 0, "menu: what's new"},
    {373, 374, Icon::Disk, 2, "menu: downloads"},
    {380, 381, Icon::Help, 0, "menu: help"},
};

// Indexed together with kSignNames, and the index also gives the picture number, so the order is
// fixed by the numbering: entry 0 is 1037, entry 6, the birthday, 1043. Reordering one table alone
// puts the wrong name on a sign.
const char* const kZodiac[] = {
    "\u2652", "\u2648", "\u264B", "\u2651", "\u264A", "\u264C", "", "\u264E", "\u2653", "\u264F", "\u2650", "\u2649", "\u264D",
};
// Must keep the order of kZodiac, including Scorpio before Sagittarius, which is not alphabetical.
const char* const kSignNames[] = {"Aquarius", "Aries",  "Cancer",  "Capricorn",   "Gemini", "Leo",  "Birthday",
                                  "Libra",    "Pisces", "Scorpio", "Sagittarius", "Taurus", "Virgo"};

} // namespace

// Collects the table of library bitmaps by topic and sorts it at the end. Nothing is painted here:
// each entry stores number, size, colour depth, dither flag, role text and a function that paints
// on demand. The sizes must agree with the fixed coordinates inside the painting functions, so
// change both together.
std::vector<Picture> LibraryPictures() {
    std::vector<Picture> all;
    // Defaults cover the usual case, 8 bits per pixel without dithering; the list icons are the
    // one entry that asks for 4 bits.
    auto add = [&all](int id, int w, int h, const QString& role, Draw draw, bool dither = false, int bpp = 8) {
        // The number is narrowed to 16 bits, so ids have to stay below 65536.
        all.push_back({static_cast<std::uint16_t>(id), w, h, bpp, dither, role, std::move(draw)});
    };
    auto name = [](const char* s) { return QString::fromUtf8(s); };

    // Clip library list icons, 16 colours.
    add(999, 48, 64, name("clip library list icons, 3 x 4 of 16 x 16"), DrawClipIcons, false, 4);

    // Horoscope signs: buttons 1037..1049 show their own number, pressed 1347..1359.
    for (int i = 0; i < 13; ++i) {
        const QString glyph = QString::fromUtf8(kZodiac[i]);
        // Normal and pressed pictures are 310 numbers apart: Aries is 1038 and 1348. Index 6 is
        // the birthday, which selects the cake.
        add(1037 + i, 37, 37, name("horoscope button: ") + name(kSignNames[i]), Medallion(glyph, i == 6, false));
        add(1347 + i, 37, 37, name("horoscope button pressed: ") + name(kSignNames[i]), Medallion(glyph, i == 6, true));
    }

    // Pictures the host's menus name, 22 x 17 (they fit the featured buttons and the row buttons).
    for (const MenuPicture& m : kMenuPictures) {
        // Adds the fixed offset to the menu code: 1 becomes 1106, 187 becomes 1292 and its pressed
        // code 224 becomes 1329. Codes 367 to 381 fall between the pictures listed further down,
        // for instance 1472 and 1473 between the banners 1471 and 1474, so new numbers must be
        // checked against this table too.
        add(m.nCode + 1105, 22, 17, name(m.role), MenuIcon(m.icon, m.section, false));
        // -1 means the menu shows the same bitmap in both states, so no second picture is made.
        if (m.nPressed >= 0) {
            add(m.nPressed + 1105, 22, 17, name(m.role) + name(", pressed"), MenuIcon(m.icon, m.section, true));
        }
    }

    add(1264, 32, 32, name("dialog background pattern (hbrPattern)"), DrawPattern);
    add(1330, 250, 8, name("divider of the search forms and guide panes"), DrawDivider);
    add(1437, 638, 480, name("TV page and player page background"), DrawTvPage, true);
    for (int k = 1; k <= 4; ++k) {
        // Right and left strips alternate: section 1 has 1439 and 1440, section 4 has 1445 and
        // 1446. The cover needs none because DrawCoverArt paints its strip into the page itself.
        add(1437 + 2 * k, 30, 480, name("right tab strip of ") + SectionTheme(k).name, Strip(k, true));
        add(1438 + 2 * k, 30, 480, name("left tab strip of ") + SectionTheme(k).name, Strip(k, false));
    }
    add(1447, 582, 480, name("department page background"), DrawDepartmentBackground);
    add(1448, 252, 204, name("featured entries panel"), DrawFeaturedPanel);
    add(1449, 24, 20, name("list row button (also viewer Print and Save)"), Jewel(ink::kTomato, false, ink::kPaper));
    add(1450, 24, 20, name("list row button, pressed"), Jewel(ink::kTomato, true, ink::kPaper));
    for (int k = 0; k < 5; ++k) {
        const QString n = SectionTheme(k).name;
        // Four pictures per section fill 1451 to 1470 without a gap: left-hand, left-hand pressed,
        // right-hand, right-hand pressed. Section 2 therefore starts at 1459.
        add(1451 + 4 * k, 26, 84, name("tab, left-hand: ") + n, Tab(k, false, false));
        add(1452 + 4 * k, 26, 84, name("tab, left-hand, pressed: ") + n, Tab(k, false, true));
        add(1453 + 4 * k, 26, 84, name("tab, right-hand: ") + n, Tab(k, true, false));
        add(1454 + 4 * k, 26, 84, name("tab, right-hand, pressed: ") + n, Tab(k, true, true));
    }
    add(1471, 240, 20, name("department banner: Listings"), Banner(1, name("LISTINGS")));
    add(1474, 240, 20, name("department banner: Departments"), Banner(2, name("DEPARTMENTS")));
    add(1475, 240, 20, name("department banner: Chat & Mail"), Banner(3, name("CHAT & MAIL")));
    add(1476, 240, 20, name("department banner: Fun & Games"), Banner(4, name("FUN & GAMES")));
    add(1477, 340, 480, name("cover page artwork"), DrawCoverArt, true);
    add(1480, 582, 480, name("blank page background"), DrawBlankBackground);
    // The lambda supplies the label and colour that a plain painting function has no parameters
    // for. This panel and the next are 305 and 277 wide, together the 582 of the blank background.
    add(1481, 305, 480, name("blank page right panel"),
        [](QPainter& p, const QRectF& r) { DrawSidePanel(p, r, QStringLiteral("RESULTS"), ink::kTeal); });
    add(1482, 277, 480, name("blank page left panel"),
        [](QPainter& p, const QRectF& r) { DrawSidePanel(p, r, QStringLiteral("SEARCH"), ink::kTomato); });
    // Takes section 5's grey, but with a caption of its own instead of the theme's name.
    add(1484, 240, 20, name("banner of the offline section"), Banner(5, name("MY ZELVO")));
    add(1487, 152, 420, name("remote control"), DrawRemote);
    // Row order is part of the numbering, since the index is added to 1488 for the normal key and
    // to 1493 for the pressed one. TALK SHOW, index 3, is 1491 and 1496.
    const struct {
        const char* caption;
        Icon icon;
        QColor base;
    } kRemoteKeys[] = {{"MAIL", Icon::Mail, ink::kAmber},
                       {"CHAT", Icon::Chat, ink::kTeal},
                       {"PARTY", Icon::Party, ink::kTomato},
                       {"TALK SHOW", Icon::Mic, ink::kPlum},
                       {"FORUMS", Icon::Forum, ink::kNavy.lighter(150)}};
    for (int i = 0; i < 5; ++i) {
        add(1488 + i, 125, 24, name("remote key: ") + name(kRemoteKeys[i].caption),
            RemoteKey(name(kRemoteKeys[i].caption), kRemoteKeys[i].icon, kRemoteKeys[i].base, false));
        add(1493 + i, 125, 24, name("remote key, pressed: ") + name(kRemoteKeys[i].caption),
            RemoteKey(name(kRemoteKeys[i].caption), kRemoteKeys[i].icon, kRemoteKeys[i].base, true));
    }
    add(1498, 24, 24, name("remote lamp, lit"), [](QPainter& p, const QRectF& r) { DrawLamp(p, r, true); });
    add(1499, 24, 24, name("remote lamp, dark"), [](QPainter& p, const QRectF& r) { DrawLamp(p, r, false); });
    add(1500, 480, 360, name("My Favorite Shows background"), DialogBackground(Icon::Heart, ink::kTomato));
    // Each row carries its own size because OK is smaller than the other three. The index leads to
    // 1501 to 1504 for the normal buttons and 1505 to 1508 for the pressed ones.
    const struct {
        const char* caption;
        QColor base;
        int w, h;
    } kDialogButtons[] = {{"DONE", ink::kTeal, 73, 30},
                          {"CANCEL", ink::kTomato, 73, 30},
                          {"DELETE", ink::kPlum, 73, 30},
                          {"OK", ink::kTeal, 36, 22}};
    for (int i = 0; i < 4; ++i) {
        const auto& b = kDialogButtons[i];
        add(1501 + i, b.w, b.h, name("dialog button: ") + name(b.caption), CaptionButton(name(b.caption), b.base, false, ink::kPaper));
        add(1505 + i, b.w, b.h, name("dialog button, pressed: ") + name(b.caption),
            CaptionButton(name(b.caption), b.base, true, ink::kPaper));
    }
    add(1509, 480, 360, name("My Primetime Grid background"), DialogBackground(Icon::Tv, ink::kTeal));
    for (int step = 0; step < 4; ++step) {
        // The step counts from 0 for SplashStep and the number, but from 1 in the role text: step
        // 0 is picture 1510, "step 1".
        add(1510 + step, 640, 440, name("welcome splash, step ") + QString::number(step + 1), SplashStep(step), true);
    }
    add(1514, 410, 336, name("dialing box artwork"), DrawDialingBox);
    add(1515, 482, 356, name("sign-on panel backdrop"), DrawSignOnBackdrop);
    add(1516, 28, 28, name("sign-on and preferences button"), Jewel(ink::kTomato, false, ink::kBlack));
    add(1517, 28, 28, name("sign-on and preferences button, pressed"), Jewel(ink::kTomato, true, ink::kBlack));
    add(1518, 220, 44, name("CONNECT TO SERVICE"),
        CaptionButton(name("CONNECT TO SERVICE"), ink::kTomato, false, ink::kBlack, true, Icon::Phone, 14));
    add(1519, 220, 44, name("CONNECT TO SERVICE, pressed"),
        CaptionButton(name("CONNECT TO SERVICE"), ink::kTomato, true, ink::kBlack, true, Icon::Phone, 14));
    add(1520, 100, 30, name("offline mail: Address Book"),
        CaptionButton(name("ADDRESSES"), ink::kAmber, false, ink::kPaper, true, Icon::Book, 11));
    add(1521, 100, 30, name("offline mail: Address Book, pressed"),
        CaptionButton(name("ADDRESSES"), ink::kAmber, true, ink::kPaper, true, Icon::Book, 11));
    add(1522, 480, 360, name("address book background"), DialogBackground(Icon::Mail, ink::kAmber));
    add(1523, 36, 22, name("address book: OK"), CaptionButton(name("OK"), ink::kTeal, false, ink::kPaper));
    add(1524, 36, 22, name("address book: OK, pressed"), CaptionButton(name("OK"), ink::kTeal, true, ink::kPaper));
    add(1525, 29, 34, name("TV page home button"), MenuIconHome(false));
    add(1526, 29, 34, name("TV page home button, pressed"), MenuIconHome(true));
    const struct {
        const char* caption;
        Icon icon;
        int section;
        int w, h;
    } kBottom[] = {{"PARTY", Icon::Party, 3, 75, 37}, {"FORUMS", Icon::Forum, 3, 75, 38},
                   {"TALK SHOW", Icon::Mic, 4, 75, 38}, {"HOME", Icon::Home, 0, 46, 38},
                   {"SEARCH", Icon::Search, 1, 46, 38}, {"MY TV", Icon::Heart, 2, 46, 38}};
    for (int i = 0; i < 6; ++i) {
        const auto& b = kBottom[i];
        // Two numbers per row: row i has 1527 + 2i and the next one, so SEARCH, row 4, is 1535 and
        // 1536.
        add(1527 + 2 * i, b.w, b.h, name("page button: ") + name(b.caption),
            PanelButton(name(b.caption), b.icon, b.section, false));
        add(1528 + 2 * i, b.w, b.h, name("page button, pressed: ") + name(b.caption),
            PanelButton(name(b.caption), b.icon, b.section, true));
    }
    add(1542, 24, 20, name("viewer Cancel"), Jewel(ink::kPlum, false, ink::kPaper, Icon::Close, true));
    add(1543, 24, 20, name("viewer Cancel, pressed"), Jewel(ink::kPlum, true, ink::kPaper, Icon::Close, true));
    add(1546, 40, 40, name("My Guide emblem"), [](QPainter& p, const QRectF& r) { DrawEmblem(p, r, Icon::Heart, ink::kTomato); });
    add(1547, 40, 40, name("listings grid emblem"), [](QPainter& p, const QRectF& r) { DrawEmblem(p, r, Icon::Crossword, ink::kTeal); });
    // Navy replaces the default white for caption and icon, as white would be hard to read on
    // gold. The 132 by 40 size is the one DrawRemote's lowest well is cut for.
    add(1548, 132, 40, name("remote: My TV Guide"),
        CaptionButton(name("MY TV GUIDE"), ink::kGold, false, kRemoteWell, true, Icon::Heart, 13, ink::kNavy));
    add(1549, 132, 40, name("remote: My TV Guide, pressed"),
        CaptionButton(name("MY TV GUIDE"), ink::kGold, true, kRemoteWell, true, Icon::Heart, 13, ink::kNavy));
    add(1550, 249, 104, name("calendar face"), DrawCalendar);
    add(1551, 12, 11, name("small Cancel"), Jewel(ink::kTomato, false, ink::kPaper));
    add(1552, 12, 11, name("small Cancel, pressed"), Jewel(ink::kTomato, true, ink::kPaper));
    add(1553, 19, 18, name("Cancel"), Jewel(ink::kTomato, false, ink::kPaper, Icon::Close, true));
    add(1554, 19, 18, name("Cancel, pressed"), Jewel(ink::kTomato, true, ink::kPaper, Icon::Close, true));
    add(1555, 19, 18, name("More and Search"), Jewel(ink::kTeal, false, ink::kPaper, Icon::More, true));
    add(1556, 19, 18, name("More and Search, pressed"), Jewel(ink::kTeal, true, ink::kPaper, Icon::More, true));
    add(1557, 160, 32, name("Your Preferences"),
        CaptionButton(name("YOUR PREFERENCES"), ink::kTeal, false, ink::kBlack, true, Icon::Star, 12));
    add(1558, 160, 32, name("Your Preferences, pressed"),
        CaptionButton(name("YOUR PREFERENCES"), ink::kTeal, true, ink::kBlack, true, Icon::Star, 12));
    add(2009, 640, 480, name("logo of the document area, source of the palette"), DrawLogo, true);
    // The logo paints this same tile as its ground, so a change to DrawDocumentTile alters both
    // pictures and keeps them matched.
    add(2012, 64, 64, name("document area tile"), DrawDocumentTile);

    // Entries are added by topic, so 1347 for instance comes before 1106; the sort puts them in
    // ascending order. Numbers have to be unique, since std::sort gives equal ones no fixed order.
    std::sort(all.begin(), all.end(), [](const Picture& a, const Picture& b) { return a.wId < b.wId; });
    return all;
}

std::vector<Picture> ProgramPictures() {
    // These numbers belong to a separate list: 1501, 1502 and 1504 also occur among the library's
    // dialog buttons with other contents, so the two lists cannot be merged by number.
    return {
        {1501, 32, 32, 8, false, QStringLiteral("fall-back for a missing library bitmap"), DrawFallback},
        {1502, 32, 32, 8, false, QStringLiteral("program icon"), DrawProgramIcon},
        {1504, 67, 75, 8, false, QStringLiteral("empty chat seat"), DrawEmptySeat},
    };
}

} // namespace art
