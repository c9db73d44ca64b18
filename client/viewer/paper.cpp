// The record on paper: the printed page and the print job's markup surface.
#include "viewer/paper.h"

#include <algorithm>

namespace zlvo::viewer {

// Places a record on a printed page and draws it there at the printer's resolution. The page
// rectangle and start font go into RenderOnPaper, which runs the markup engine against the
// surface. The engine selects a font before it measures or draws; off 300 dpi that choice sets up
// a 300 dpi font for measuring and a scaled one for drawing. A page break is only noted, and the
// next drawing call begins the page. Once a page cannot be begun, all later drawing is dropped and
// the engine is told to stop.
PaperPage PaperPageFor(int width, int height, int dpi) {
    PaperPage page;
    page.dpi = dpi > 0 ? dpi : kPaperBaseDpi;
    page.rect =
        Rect{PaperUnits(40, page.dpi), PaperUnits(40, page.dpi), width - PaperUnits(120, page.dpi), height};
    page.startFont = PrinterBaseFont();
    page.startFont.nHeight = PaperUnits(70, page.dpi);
    return page;
}

PaperSurface::PaperSurface(QPainter& painter, int dpi, NewPageFn newPage, KeepGoingFn keepGoing)
    : PainterSurface(painter), m_nDpi(dpi > 0 ? dpi : kPaperBaseDpi), m_newPage(std::move(newPage)),
      m_keepGoing(std::move(keepGoing)) {}

namespace {
// Rounds to the nearest unit, halves away from zero: half the divisor is added with the value's
// own sign because division truncates. From 600 to 300 dpi, 29 gives 15 and -29 gives -15. `from`
// must be positive.
int Scale(int value, int to, int from) {
    return static_cast<int>((static_cast<long long>(value) * to + (value < 0 ? -from / 2 : from / 2)) / from);
}
} // namespace

void PaperSurface::SelectFont(const MarkupFont& font) {
    if (m_nDpi == kPaperBaseDpi) {
        // With no measuring font set, MeasureText measures in the drawing font itself.
        m_measure.reset();
        QFont qfont = FontFor(font);
        // Paper is not a screen: the outlines unhinted, so that type scales with the resolution.
        qfont.setHintingPreference(QFont::PreferNoHinting);
        UseFont(qfont);
        return;
    }
    // The type of a 300 dpi page measures; the same type scaled draws.
    MarkupFont base = font;
    base.nHeight = Scale(font.nHeight, kPaperBaseDpi, m_nDpi);
    // A small height may round to zero; one unit with the old sign keeps the choice between
    // character and cell height.
    if (base.nHeight == 0)
        base.nHeight = font.nHeight < 0 ? -1 : 1;
    QFont measure = FontFor(base);
    measure.setHintingPreference(QFont::PreferNoHinting);
    m_measure.emplace(measure);
    QFont draw = measure;
    draw.setPixelSize(std::max(1, Scale(measure.pixelSize(), m_nDpi, kPaperBaseDpi)));
    UseFont(draw);
}

TextSize PaperSurface::MeasureText(std::string_view text) {
    if (!m_measure)
        return PainterSurface::MeasureText(text);
    const QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    return TextSize{Scale(m_measure->horizontalAdvance(s), m_nDpi, kPaperBaseDpi),
                    Scale(m_measure->height(), m_nDpi, kPaperBaseDpi)};
}

bool PaperSurface::BeginPage() {
    if (m_bFailed)
        return false;
    if (m_nPages == 0) {
        // The painter opened the first page already, so it is counted without asking for a new
        // one.
        m_nPages = 1;
    } else if (m_bPending) {
        m_bPending = false;
        if (m_newPage && !m_newPage()) {
            m_bFailed = true;
            return false;
        }
        ++m_nPages;
    }
    return true;
}

void PaperSurface::DrawText(int x, int y, std::string_view text, const TextStyle& style) {
    if (BeginPage())
        PainterSurface::DrawText(x, y, text, style);
}

void PaperSurface::FillRect(int left, int top, int right, int bottom, Rgb colour) {
    if (BeginPage())
        PainterSurface::FillRect(left, top, right, bottom, colour);
}

void PaperSurface::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight,
                             Rgb fill) {
    if (BeginPage())
        PainterSurface::RoundRect(left, top, right, bottom, ellipseWidth, ellipseHeight, fill);
}

void PaperSurface::NewPage() {
    // A page break before anything was drawn (an empty first page) still ends that page.
    if (m_nPages == 0)
        m_nPages = 1;
    // Breaks with no drawing between them raise this count each time but lead to one new page.
    ++m_nEnded;
    m_bPending = true;
}

bool PaperSurface::KeepGoing() {
    // A failed page stops the render without asking the callback; an empty callback means nobody
    // can cancel.
    return !m_bFailed && (!m_keepGoing || m_keepGoing());
}

RenderResult RenderOnPaper(MarkupSurface& surface, std::string_view text, const PaperPage& page,
                           bool counting) {
    return RenderMarkup(surface, text, page.rect, true, counting, page.startFont, page.dpi);
}

} // namespace zlvo::viewer
