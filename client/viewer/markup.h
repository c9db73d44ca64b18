// The tilde markup of records: the layout engine that draws a record on a surface (screen or
// paper), the reformatting of a finished host record, and the removal of codes for raw display.
// No Qt here: the surface measures and draws, so the engine runs in tests with a fake surface.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zlvo::viewer {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// Which face a font description names.
enum class FontFace : std::uint8_t {
    Body,        // Times New Roman
    Fixed,       // Courier New, fixed pitch (the "~Z" blocks, the paper bullet label)
    SystemFixed, // the system's fixed font (the screen bullet label)
};

// A logical font: heights follow the usual convention (negative = character height, positive =
// cell height), in device units.
struct MarkupFont {
    FontFace face = FontFace::Body;
    int nHeight = -14;
    int nWeight = 400;
    bool bItalic = false;
    bool bUnderline = false;
    bool operator==(const MarkupFont&) const = default;
};

// The screen and printer base descriptions of the body face.
MarkupFont ScreenBaseFont();
MarkupFont PrinterBaseFont();

struct TextSize {
    int cx = 0;
    int cy = 0;
};

// The drawing state a text is drawn with.
struct TextStyle {
    Rgb colour;          // text colour
    Rgb background;      // background colour, used only when opaque
    bool bOpaque = false;
};

// Where the engine draws: measuring and drawing in the selected font, a few shapes, the caption.
class MarkupSurface {
public:
    virtual ~MarkupSurface() = default;
    virtual void SelectFont(const MarkupFont& font) = 0;
    // Width and height of `text` in the selected font (the height is the font's cell height).
    virtual TextSize MeasureText(std::string_view text) = 0;
    // Draws `text` with its top-left corner at (x, y).
    virtual void DrawText(int x, int y, std::string_view text, const TextStyle& style) = 0;
    virtual void FillRect(int left, int top, int right, int bottom, Rgb colour) = 0;
    // A rounded rectangle outlined in black and filled with `fill`.
    virtual void RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight,
                           Rgb fill) = 0;
    // The caption code's title for the window that shows the record.
    virtual void SetCaption(std::string_view title) = 0;
    // Paper only: ends the page; drawing continues on a fresh one.
    virtual void NewPage() {}
    // Asked after every line break and page end: false stops the render there (a cancelled print
    // job). Nothing more is drawn once it said false.
    virtual bool KeepGoing() { return true; }
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The result of one render.
struct RenderResult {
    int nLineCount = 0; // line breaks made (counted only when counting)
    int nEndY = 0;      // the pen's y when the render stopped
};

// The resolution the paper measures are given for; a paper of another resolution scales them.
inline constexpr int kPaperBaseDpi = 300;
// A paper measure (units of a 300 dpi page) in the units of a page of `dpi` dots per inch.
int PaperUnits(int measure, int dpi);

// Lays out and draws `text` (stops at a NUL or the end of the view) into `rect`, narrowed by 10
// units at each side. `printing` selects the paper sizes and page breaks; `counting` runs to the
// end of the text and counts the line breaks, otherwise drawing stops once the pen passes the
// bottom. Every render starts from `baseFont`, black text and a transparent background.
// On paper the pen starts every page at the rectangle's top, and every paper measure (the
// narrowing, type sizes, indent, tab columns, the extra line spacing, the bullet box) is scaled
// from 300 dpi to `paperDpi`; `baseFont` is passed already scaled.
RenderResult RenderMarkup(MarkupSurface& surface, std::string_view text, const Rect& rect, bool printing,
                          bool counting, const MarkupFont& baseFont, int paperDpi = kPaperBaseDpi);

// Reformats a finished host record: every CR LF becomes one space, or " ~~ " inside a fixed-pitch
// block ("~Z" up to "~Y"), so that a record is one stream whose line breaks are "~~" codes.
std::string JoinRecordLines(std::string_view text);

// The text with every code removed together with the single space or line feed that ends it; a
// tilde right after a removed code starts another code.
std::string StripMarkup(std::string_view text);

// The record as plain text for the clipboard: every code removed together with the space that
// ends it (or up to the end of the text), a code whose second character is a tilde ("~~") leaving
// one line feed in its place. No carriage returns are added.
std::string ClipboardText(std::string_view text);

// The longest caption, time label and bullet label the engine uses; longer ones are cut there and
// the text still continues after their end as usual. A colour code whose ")" is not within
// kMaxArgument characters has no effect.
inline constexpr std::size_t kMaxCaption = 215;
inline constexpr std::size_t kMaxArgument = 255;

} // namespace zlvo::viewer
