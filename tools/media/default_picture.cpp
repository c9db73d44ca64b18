// Draws "default.bmp": the player page's picture for a sound bite that has no photo of its own, a
// 1990s TV-guide card (cream paper, a set on the air with sound waves, "SOUND BITE" banner).
#include <QFile>
#include <QGuiApplication>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>

#include "canvas.h"
#include "dib.h"
#include "quantise.h"

namespace {

using namespace art;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A quaver: filled head and stem with a flag.
void Note(QPainter& p, const QPointF& head, qreal size, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.save();
    p.translate(head);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), size * 0.62, size * 0.44);
    p.restore();
    const QPointF top(head.x() + size * 0.52, head.y() - size * 2.6);
    p.setPen(QPen(colour, qMax(2.0, size * 0.18), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(top.x(), head.y() - size * 0.1), top);
    QPainterPath flag(top);
    flag.cubicTo(top + QPointF(size * 0.2, size * 0.7), top + QPointF(size * 1.2, size * 0.8), top + QPointF(size * 0.8, size * 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(flag);
}

QImage Draw() {
    QImage image = NewImage(kWidth, kHeight, ink::kPaper);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r(0, 0, kWidth, kHeight);

    // Paper with a halftone fade and a tomato band across the top, as the guide's pages.
    Halftone(p, QRectF(0, 40, kWidth, 150), ink::kPaperShade.darker(108), 9, 2.6, false, false);
    p.fillRect(QRectF(0, 0, kWidth, 34), ink::kTomato);
    p.fillRect(QRectF(0, 34, kWidth, 3), ink::kGold);
    ShadowText(p, QRectF(12, 0, kWidth - 24, 34), QStringLiteral("NOW PLAYING"), Sans(17, true), ink::kPaper,
               ink::kDarkRed, Qt::AlignLeft | Qt::AlignVCenter);
    Star(p, QPointF(kWidth - 30, 18), 13, 6, 5, ink::kGold, ink::kDarkRed);

    // The set, on the air: a navy screen with sound waves from a loudspeaker.
    const QRectF set(58, 50, 150, 124);
    const QRectF screen = TvSet(p, set, ink::kTeal, ink::kNavy);
    p.setPen(Qt::NoPen);
    p.setBrush(ink::kGold);
    const QPointF c = screen.center() + QPointF(-22, 0);
    QPainterPath speaker;
    speaker.moveTo(c + QPointF(-14, -8));
    speaker.lineTo(c + QPointF(-4, -8));
    speaker.lineTo(c + QPointF(10, -20));
    speaker.lineTo(c + QPointF(10, 20));
    speaker.lineTo(c + QPointF(-4, 8));
    speaker.lineTo(c + QPointF(-14, 8));
    speaker.closeSubpath();
    p.drawPath(speaker);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(i == 1 ? ink::kTomato.lighter(120) : ink::kGold, 3, Qt::SolidLine, Qt::RoundCap));
        const qreal radius = 14 + 9 * i;
        p.drawArc(QRectF(c.x() + 4 - radius, c.y() - radius, 2 * radius, 2 * radius), -50 * 16, 100 * 16);
    }

    // Notes rising beside the set.
    Note(p, QPointF(236, 118), 11, ink::kPlum);
    Note(p, QPointF(268, 92), 9, ink::kTomato);
    Note(p, QPointF(250, 66), 7, ink::kTeal);

    // The banner below: the kind of item, and what to do.
    const QRectF banner(20, 186, kWidth - 40, 36);
    Panel(p, banner, 8, ink::kNavy.lighter(130), ink::kMidnight, ink::kGold, 2);
    ShadowText(p, banner.adjusted(0, 0, 0, -12), QStringLiteral("SOUND BITE"), Serif(20, true), ink::kGold,
               ink::kBlack);
    Text(p, banner.adjusted(0, 22, 0, 0), QStringLiteral("press Play to hear it again"), Sans(10), ink::kPaper);
    p.end();
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zlvo_default_picture OUT.bmp\n");
        return 2;
    }
    QString error;
    if (!LoadFonts(&error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    const QImage image = Draw().convertToFormat(QImage::Format_RGB32);
    const std::vector<QRgb> palette = BuildPalette({&image}, {});
    const std::vector<std::uint8_t> indices = MapToPalette(image, palette, false);
    const QByteArray dib = PackDib(kWidth, kHeight, 8, palette, indices);
    // The 14-byte file header: "BM", file size, two reserved words, offset of the pixels.
    const std::uint32_t tableBytes = 256 * 4;
    const std::uint32_t fileSize = 14 + static_cast<std::uint32_t>(dib.size());
    const std::uint32_t offset = 14 + 40 + tableBytes;
    QByteArray file("BM");
    for (std::uint32_t v : {fileSize, 0u, offset})
        for (int i = 0; i < 4; ++i) file.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    file.append(dib);
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
