// The record on paper: the printed page of a paper device and the markup surface that prints on
// it, beginning each new page only when something is drawn there.
#pragma once

#include <QFontMetrics>
#include <QPainter>
#include <functional>
#include <optional>
#include <string_view>

#include "viewer/markup.h"
#include "viewer/qt_surface.h"

namespace zlvo::viewer {

// Where a record goes on a page of `width` x `height` device units at `dpi`: the rectangle from
// (40, 40) to (width - 120, height) and the printed body font (the printer base with cell height
// 70), every measure given for 300 dpi and scaled to the page's resolution.
struct PaperPage {
    Rect rect;
    MarkupFont startFont;
    int dpi = kPaperBaseDpi;
};
PaperPage PaperPageFor(int width, int height, int dpi);

// The markup surface of a print job: draws with `painter` on a page of `dpi` in fonts without
// screen hinting. Text is measured in the type of a 300 dpi page and the measures scaled, so
// that the same record fills the same lines and pages at every resolution; ends a page by
// asking for the next one only when the renderer draws on it (so a cancelled or finished record
// leaves no blank page behind), and asks `keepGoing` between lines and pages.
class PaperSurface final : public PainterSurface {
  public:
    using NewPageFn = std::function<bool()>;
    using KeepGoingFn = std::function<bool()>;
    PaperSurface(QPainter& painter, int dpi, NewPageFn newPage, KeepGoingFn keepGoing);
    void SelectFont(const MarkupFont& font) override;
    TextSize MeasureText(std::string_view text) override;
    void DrawText(int x, int y, std::string_view text, const TextStyle& style) override;
    void FillRect(int left, int top, int right, int bottom, Rgb colour) override;
    void RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight,
                   Rgb fill) override;
    void NewPage() override;
    bool KeepGoing() override;
    // Pages begun so far (the first counts as soon as anything is drawn), and pages the renderer
    // ended.
    int PagesBegun() const { return m_nPages; }
    int PagesEnded() const { return m_nEnded; }
    // True once a new page could not be begun.
    bool Failed() const { return m_bFailed; }

  private:
    bool BeginPage();
    int m_nDpi;
    std::optional<QFontMetrics> m_measure; // the 300 dpi type of the selected font, off 300 dpi
    NewPageFn m_newPage;
    KeepGoingFn m_keepGoing;
    int m_nPages = 0;
    int m_nEnded = 0;
    bool m_bPending = false;
    bool m_bFailed = false;
};

// Renders `text` on paper over `surface` in `page`; `counting` as for the screen.
RenderResult RenderOnPaper(MarkupSurface& surface, std::string_view text, const PaperPage& page,
                           bool counting);

} // namespace zlvo::viewer
