// The shared fonts, brushes and palette.
#include "ui/resources.h"

#include <QPixmap>

#include "ui/bitmaps.h"

namespace zlvo {

// Faces are compared exactly, case included; a name that matches neither test, "Arial" and "Small
// Fonts" among them, keeps the sans family set first.
QFont MakeFont(const QString& face, int pixels, int weight) {
    QString family = QStringLiteral("Liberation Sans");
    QFont::StyleHint hint = QFont::SansSerif;
    if (face == QLatin1String("Times New Roman")) {
        family = QStringLiteral("Liberation Serif");
        hint = QFont::Serif;
    } else if (face == QLatin1String("Courier New")) {
        family = QStringLiteral("Liberation Mono");
        hint = QFont::TypeWriter;
    }
    QFont font(family);
    // The hint steers Qt to a font of the same kind when the family is not installed.
    font.setStyleHint(hint);
    font.setPixelSize(pixels);
    // Tested from heavy to light: 900 gives Black, 700 Bold, 400 Normal, and a value in between
    // falls to the lower step, so 650 is Normal.
    font.setWeight(weight >= 900 ? QFont::Black : weight >= 700 ? QFont::Bold : QFont::Normal);
    return font;
}

namespace {
void FillFontsAndBrushes(SharedResources& r) {
    const QString arial = QStringLiteral("Arial"), times = QStringLiteral("Times New Roman"),
                  small = QStringLiteral("Small Fonts"), courier = QStringLiteral("Courier New");
    r.hfSans10Bold = MakeFont(arial, 10, 700);
    r.hfSans14 = MakeFont(arial, 14, 400);
    r.hfSerif36Heavy = MakeFont(times, 36, 900);
    r.hfSans18 = MakeFont(arial, 18, 400);
    r.hfSans15Bold = MakeFont(arial, 15, 700);
    r.hfSans16Bold = MakeFont(arial, 16, 700);
    r.hfSans16Heavy = MakeFont(arial, 16, 900);
    r.hfSerif14 = MakeFont(times, 14, 400);
    r.hfSerif12 = MakeFont(times, 12, 400);
    r.hfSerif14Bold = MakeFont(times, 14, 700);
    r.hfSmall7Bold = MakeFont(small, 7, 700);
    r.hfSmall12Bold = MakeFont(small, 12, 700);
    r.hfFixed46Bold = MakeFont(courier, 46, 700);
    r.lfSerif14 = MakeFont(times, 14, 400);
    r.lfSerif42 = MakeFont(times, 42, 400);
    r.hbrBlack = QBrush(Qt::black);
    r.hbrBlue = QBrush(QColor(0, 0, 255));
    r.hbrBlue2 = QBrush(QColor(0, 0, 255));
    r.hbrRed = QBrush(QColor(255, 0, 0));
    r.hbrDarkRed = QBrush(QColor(153, 0, 0));
    r.hbrNavy = QBrush(QColor(0, 0, 128));
    r.hbrYellow = QBrush(QColor(255, 255, 0));
    r.hbrLightGray = QBrush(QColor(192, 192, 192));
    // Plain grey needs no pixmap, so Shared() can run this before the bitmaps are in.
    r.hbrPattern = QBrush(QColor(192, 192, 192));
}
} // namespace

SharedResources& Shared() {
    // Built on the first call; later calls return the same object, so changes made through the
    // reference are seen by whoever reads it next.
    static SharedResources resources = [] {
        SharedResources r;
        FillFontsAndBrushes(r);
        return r;
    }();
    return resources;
}

void CreateSharedResources(const QVector<QRgb>& palette) {
    SharedResources& r = Shared();
    FillFontsAndBrushes(r);
    // Has to follow FillFontsAndBrushes, which sets the pattern brush back to grey.
    r.hbrPattern = QBrush(QPixmap::fromImage(LibraryImage(kBmpPattern)));
    r.palette = palette;
}

// Drops the pixmap and the palette, which the static set would otherwise hold until the program
// ends; fonts and solid brushes stay usable.
void ReleaseSharedResources() {
    SharedResources& r = Shared();
    r.hbrPattern = QBrush(QColor(192, 192, 192));
    r.palette.clear();
}

} // namespace zlvo
