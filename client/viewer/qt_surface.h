// The markup engine's surface on a QPainter: the record fonts on the metric-compatible families.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <optional>

#include "viewer/markup.h"

namespace zlvo::viewer {

// The Qt font for a logical font description (negative heights are character heights, positive
// ones cell heights).
QFont FontFor(const MarkupFont& font);
// The viewer's line height: height plus external leading of the screen body font.
int ScreenLineHeight();

class PainterSurface : public MarkupSurface {
public:
    explicit PainterSurface(QPainter& painter);
    void SelectFont(const MarkupFont& font) override;
    TextSize MeasureText(std::string_view text) override;
    void DrawText(int x, int y, std::string_view text, const TextStyle& style) override;
    void FillRect(int left, int top, int right, int bottom, Rgb colour) override;
    void RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight, Rgb fill) override;
    void SetCaption(std::string_view title) override;
    // The last caption the record set during the render, if any.
    const std::optional<QString>& Caption() const { return m_caption; }

protected:
    // Makes `font` the painter's font and the one text is measured in.
    void UseFont(const QFont& font);
    QPainter& m_painter;

private:
    QFontMetrics m_metrics;
    std::optional<QString> m_caption;
};

} // namespace zlvo::viewer
