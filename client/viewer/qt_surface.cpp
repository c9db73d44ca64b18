// The markup engine's surface on a QPainter.
#include "viewer/qt_surface.h"

#include <QColor>
#include <map>
#include <tuple>

#include "ui/resources.h"

namespace zlvo::viewer {

namespace {
QColor ToColour(Rgb c) { return QColor(c.r, c.g, c.b); }
// Gives one QChar for each byte, so a run measures and draws with as many characters as the record
// has bytes. The length is passed because a string_view need not end in a null.
QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }
} // namespace

QFont FontFor(const MarkupFont& desc) {
    using Key = std::tuple<int, int, int, bool, bool>;
    // Saves repeating the height search below for a description seen before. A new field that
    // changes the look must join the key, or two descriptions would share one font.
    static std::map<Key, QFont> cache;
    const Key key{static_cast<int>(desc.face), desc.nHeight, desc.nWeight, desc.bItalic, desc.bUnderline};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // The system's fixed font is a bold, fixed-pitch screen face of 13 pixels.
    const QString face = desc.face == FontFace::Body ? QStringLiteral("Times New Roman") : QStringLiteral("Courier New");
    QFont font;
    if (desc.face == FontFace::SystemFixed) {
        font = MakeFont(face, 13, 700);
    } else if (desc.nHeight <= 0) {
        // A height of 0 falls back to 14 pixels; -42 gives a 42 pixel font.
        font = MakeFont(face, desc.nHeight == 0 ? 14 : -desc.nHeight, desc.nWeight);
    } else {
        // A cell height: the largest character height whose line fits in it.
        int pixels = desc.nHeight;
        // Starts with the whole cell height and shrinks a pixel at a time until the line fits,
        // stopping at 4 pixels even if it still does not.
        font = MakeFont(face, pixels, desc.nWeight);
        while (pixels > 4 && QFontMetrics(font).height() > desc.nHeight) font = MakeFont(face, --pixels, desc.nWeight);
    }
    // Set after the search, so neither takes part in fitting the height.
    font.setItalic(desc.bItalic);
    font.setUnderline(desc.bUnderline);
    cache.emplace(key, font);
    return font;
}

int ScreenLineHeight() {
    const QFontMetrics metrics(FontFor(ScreenBaseFont()));
    return metrics.height() + metrics.leading();
}

PainterSurface::PainterSurface(QPainter& painter) : m_painter(painter), m_metrics(painter.font()) {}

void PainterSurface::SelectFont(const MarkupFont& font) { UseFont(FontFor(font)); }

// Painter font and metrics change together; otherwise runs would be placed by the widths of
// another font.
void PainterSurface::UseFont(const QFont& font) {
    m_painter.setFont(font);
    m_metrics = QFontMetrics(font);
}

TextSize PainterSurface::MeasureText(std::string_view text) {
    return TextSize{m_metrics.horizontalAdvance(Latin1(text)), m_metrics.height()};
}

void PainterSurface::DrawText(int x, int y, std::string_view text, const TextStyle& style) {
    const QString s = Latin1(text);
    // The background goes down first, or it would cover the text.
    if (style.bOpaque)
        m_painter.fillRect(QRect(x, y, m_metrics.horizontalAdvance(s), m_metrics.height()), ToColour(style.background));
    m_painter.setPen(ToColour(style.colour));
    // Callers give the top of the line while QPainter wants the baseline, hence the ascent.
    m_painter.drawText(x, y + m_metrics.ascent(), s);
}

void PainterSurface::FillRect(int left, int top, int right, int bottom, Rgb colour) {
    // Right and bottom are exclusive: 10 to 58 fills 48 units.
    m_painter.fillRect(QRect(left, top, right - left, bottom - top), ToColour(colour));
}

void PainterSurface::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight,
                               Rgb fill) {
    // Keeps the pen, brush and antialiasing of the box from reaching later runs.
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setPen(QPen(Qt::black, 1));
    m_painter.setBrush(ToColour(fill));
    // The half-unit inset keeps the one-unit outline inside the rectangle: 10 to 49 becomes 10.5
    // to 48.5.
    const QRectF box(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1);
    // The ellipse sizes are diameters and Qt takes radii, held to half the box. A 16 high corner
    // on a 16 high box gives 7.5, not 8.
    m_painter.drawRoundedRect(box, std::min(ellipseWidth / 2.0, box.width() / 2),
                              std::min(ellipseHeight / 2.0, box.height() / 2));
    m_painter.restore();
}

void PainterSurface::SetCaption(std::string_view title) { m_caption = Latin1(title); }

} // namespace zlvo::viewer
