// The fonts, brushes and palette every window shares, created once at start-up.
#pragma once

#include <QBrush>
#include <QFont>
#include <QString>
#include <QVector>
#include <QRgb>

namespace zlvo {

struct SharedResources {
    QFont hfSans10Bold, hfSans14, hfSerif36Heavy, hfSans18, hfSans15Bold, hfSans16Bold, hfSans16Heavy,
        hfSerif14, hfSerif12, hfSerif14Bold, hfSmall7Bold, hfSmall12Bold, hfFixed46Bold;
    // Descriptions for windows that make their own fonts from them.
    QFont lfSerif14, lfSerif42;
    QBrush hbrBlack, hbrBlue, hbrBlue2, hbrRed, hbrDarkRed, hbrNavy, hbrYellow, hbrLightGray, hbrPattern;
    QVector<QRgb> palette;
    QString appName = QStringLiteral("Zelvo Online");
};

// The shared set. Before CreateSharedResources it holds fonts and solid brushes already (so that
// windows made in tests look right), but the pattern brush is plain grey until the bitmaps are in.
SharedResources& Shared();
// Makes the fonts and brushes (the pattern from bitmap 1264) and keeps `palette`.
void CreateSharedResources(const QVector<QRgb>& palette);
void ReleaseSharedResources();

// A font on the metric-compatible families: "Arial" gives Liberation Sans, "Times New Roman"
// Liberation Serif, "Courier New" Liberation Mono, "Small Fonts" Liberation Sans; `pixels` is the
// character height.
QFont MakeFont(const QString& face, int pixels, int weight);

} // namespace zlvo
