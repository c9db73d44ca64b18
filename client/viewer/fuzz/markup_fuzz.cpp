// Fuzz target: any record text through the markup engine (screen and paper, counting), the
// reformatting of host records and the removal of codes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "viewer/markup.h"

namespace {
using namespace zlvo::viewer;

// Metrics that depend on the font, so that style codes change the layout.
class NullSurface final : public MarkupSurface {
public:
    void SelectFont(const MarkupFont& font) override { m_font = font; }
    TextSize MeasureText(std::string_view text) override {
        const int h = m_font.nHeight < 0 ? -m_font.nHeight : m_font.nHeight;
        return TextSize{static_cast<int>(text.size()) * (h / 2 + 1), h + 2};
    }
    void DrawText(int, int, std::string_view, const TextStyle&) override {}
    void FillRect(int, int, int, int, Rgb) override {}
    void RoundRect(int, int, int, int, int, int, Rgb) override {}
    void SetCaption(std::string_view title) override { m_captionLength += title.size(); }

private:
    MarkupFont m_font;
    std::size_t m_captionLength = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    NullSurface surface;
    RenderMarkup(surface, text, Rect{0, 0, 300, 200}, false, true, ScreenBaseFont());
    RenderMarkup(surface, text, Rect{0, 0, 300, 200}, false, false, ScreenBaseFont());
    RenderMarkup(surface, text, Rect{0, 0, 1800, 900}, true, true, PrinterBaseFont());
    RenderMarkup(surface, text, Rect{0, 0, 20, 20}, false, true, ScreenBaseFont()); // narrower than its margins
    const std::string joined = JoinRecordLines(text);
    RenderMarkup(surface, joined, Rect{0, 0, 300, 200}, false, true, ScreenBaseFont());
    StripMarkup(text);
    return 0;
}
