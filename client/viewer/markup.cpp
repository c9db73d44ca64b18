// The tilde markup engine: runs of text, line breaks, style codes, bullets, time boxes and tabs.
#include "viewer/markup.h"

#include <algorithm>

namespace zlvo::viewer {

MarkupFont ScreenBaseFont() { return MarkupFont{FontFace::Body, -14, 400, false, false}; }
MarkupFont PrinterBaseFont() { return MarkupFont{FontFace::Body, -42, 400, false, false}; }

int PaperUnits(int measure, int dpi) {
    if (dpi <= 0) dpi = kPaperBaseDpi;
    return static_cast<int>(static_cast<long long>(measure) * dpi / kPaperBaseDpi);
}

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kLightGrey{192, 192, 192};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

bool Is(std::string_view code, std::string_view a, std::string_view b = {}) {
    return code == a || (!b.empty() && code == b);
}

class Engine {
public:
    Engine(MarkupSurface& surface, std::string_view text, const Rect& rect, bool printing, bool counting,
           const MarkupFont& base, int paperDpi)
        : m_s(surface), m_text(text.substr(0, text.find('\0'))), m_printing(printing), m_counting(counting),
          m_dpi(paperDpi), m_left(rect.left + P(10)), m_top(printing ? rect.top : rect.top + 10),
          m_right(rect.right - P(10)), m_bottom(rect.bottom - P(10)), m_base(base), m_working(base),
          m_current(base), m_x(m_left), m_y(m_top) {}

    RenderResult Run() {
        Select(m_base);
        std::size_t pos = 0;
        while (!m_stopped && !Ended(pos) && (m_counting || m_y < m_bottom)) {
            const std::size_t start = pos;
            std::size_t scan = pos, lastWord = pos;
            int words = 0;
            bool control = false, atTilde = false;
            for (;;) {
                const std::size_t wordStart = scan;
                if (m_fixed) {
                    // A fixed-pitch word is a line: it ends just after a CR or after 81 characters.
                    std::size_t k = 0;
                    while (!Ended(scan) && At(scan) != '~' && k < 81) {
                        ++k;
                        if (At(scan++) == '\r') break;
                    }
                } else {
                    while (!Ended(scan) && At(scan) != '~' && At(scan) != ' ') ++scan;
                    if (At(scan) == ' ') ++scan;
                }
                // The scan stops (a control break) at a tilde or the end of the text, unless the
                // word was complete before it.
                const bool wordDone = m_fixed ? (scan > wordStart && (At(scan - 1) == '\r' || scan - wordStart >= 81))
                                              : (scan > wordStart && At(scan - 1) == ' ');
                const bool stopped = !wordDone && (Ended(scan) || At(scan) == '~');
                atTilde = stopped && At(scan) == '~';
                if (stopped) control = true;
                if (!atTilde) {
                    ++words;
                    lastWord = wordStart;
                    const int width = scan > start ? Measure(start, scan - 1).cx : 0;
                    if (width + m_x > m_right) break;
                }
                if (control) break;
                if (m_fixed && scan - wordStart >= 80) break;
            }
            const int breakCount = words - 1;
            const std::size_t end = (breakCount >= 2 && !control) ? lastWord : scan;
            if (!atTilde) {
                m_lines += DrawTextRun(start, end, false);
                if (Ended(end)) break;
                pos = end;
                continue;
            }
            m_lines += DrawTextRun(start, scan, false);
            pos = ApplyCode(scan);
            if (m_x == m_left && !Ended(pos) && At(pos) == ' ') ++pos;
        }
        return RenderResult{m_lines, m_y};
    }

private:
    // A measure of the layout: as given on screen, scaled to the paper's resolution on paper.
    int P(int measure) const { return m_printing ? PaperUnits(measure, m_dpi) : measure; }

    char At(std::size_t i) const { return i < m_text.size() ? m_text[i] : '\0'; }
    bool Ended(std::size_t i) const { return i >= m_text.size(); }
    std::string_view Slice(std::size_t from, std::size_t to) const {
        return from >= to ? std::string_view() : m_text.substr(from, to - from);
    }

    TextSize Measure(std::string_view text) {
        const TextSize size = m_s.MeasureText(text);
        m_nLastHeight = size.cy;
        return size;
    }
    TextSize Measure(std::size_t from, std::size_t to) { return Measure(Slice(from, to)); }
    int LastHeight() {
        if (m_nLastHeight < 0) Measure(std::string_view("A"));
        return m_nLastHeight;
    }

    void Select(const MarkupFont& font) {
        m_current = font;
        m_s.SelectFont(font);
    }
    void SelectWorkingFont() { Select(m_working); }

    // Pen to the left edge and down by `height` (plus 4 on paper); on paper a new page when less
    // than a line's height is left above the bottom. Then the surface may stop the render.
    void LineBreak(int height) {
        m_x = m_left;
        m_y += height + (m_printing ? P(4) : 0);
        if (m_printing && m_bottom - m_y < height) {
            m_s.NewPage();
            m_y = m_top;
        }
        if (!m_stopped && !m_s.KeepGoing()) m_stopped = true;
    }

    // On paper, something `height` high that would cross the bottom edge (a taller type than the
    // line break allowed for) goes to the top of a new page instead of off the paper.
    void FitOnPage(int height) {
        if (!m_printing || m_stopped || m_y <= m_top || m_y + height <= m_bottom) return;
        m_s.NewPage();
        m_y = m_top;
        if (!m_s.KeepGoing()) m_stopped = true;
    }

    void Draw(std::size_t from, std::size_t to) {
        if (m_stopped) return;
        const std::string_view run = Slice(from, to);
        const TextSize size = Measure(run);
        FitOnPage(size.cy);
        if (m_stopped) return;
        m_s.DrawText(m_x, m_y, run, m_style);
        m_x += size.cx;
    }

    // Draws one run in the current font, splitting off its last word when it crosses the right
    // edge (never in a fixed-pitch block). Returns the line breaks made (0 to 3). A label run of
    // one character is drawn; an ordinary run needs two.
    int DrawTextRun(std::size_t from, std::size_t to, bool label) {
        const std::size_t length = to > from ? to - from : 0;
        if (label ? length < 1 : length <= 1) return 0;
        int breaks = 0;
        if (m_x > m_right) {
            LineBreak(LastHeight());
            ++breaks;
        }
        if (!m_fixed && m_x + Measure(from, to).cx > m_right) {
            std::size_t e = to;
            while (e > from && At(e - 1) == ' ') --e;
            std::size_t w = e;
            while (w > from && At(w - 1) != ' ') --w;
            if (w > from) {
                Draw(from, w);
                LineBreak(LastHeight());
                ++breaks;
                while (w < to && At(w) == ' ') ++w;
                from = w;
                if (m_x + Measure(from, to).cx > m_right) {
                    LineBreak(LastHeight());
                    ++breaks;
                }
            } else if (m_x > m_left) {
                // One word that no longer fits after text on this line goes to the next line.
                LineBreak(LastHeight());
                ++breaks;
            }
        }
        Draw(from, to);
        return breaks;
    }

    // The position after the next space that follows the tilde at or after `from` (the argument
    // codes end at the next code, which they consume with its separator).
    std::size_t PastNextCode(std::size_t tilde) const {
        if (Ended(tilde)) return tilde;
        std::size_t q = tilde;
        while (!Ended(q) && At(q) != ' ') ++q;
        return Ended(q) ? q : q + 1;
    }
    std::size_t NextTilde(std::size_t from) const {
        while (!Ended(from) && At(from) != '~') ++from;
        return from;
    }

    // Reads the code at `tilde`, applies it and returns where the text continues (the code's
    // separating space for codes without an argument).
    std::size_t ApplyCode(std::size_t tilde) {
        std::size_t p = tilde;
        while (!Ended(p) && At(p) != ' ') ++p;
        std::string_view code = Slice(tilde, p);
        if (Ended(p) && !code.empty()) code.remove_suffix(1); // the last code of the text loses a character
        if (code.size() > 2 && code.substr(0, 3) == "~~~") code = "~~";

        if (code == "~~") {
            LineBreak(LastHeight());
            ++m_lines;
        } else if (code == "~Z") {
            if (!m_bAside) m_aside = m_current;
            m_bAside = true;
            Select(MarkupFont{FontFace::Fixed, m_printing ? P(42) : 14, 400, false, false});
            m_fixed = true;
        } else if (code == "~Y") {
            if (m_bAside) Select(m_aside);
            m_bAside = false;
            m_fixed = false;
        } else if (Is(code, "~SCAPTION", "~I")) {
            const std::size_t t = NextTilde(p);
            m_s.SetCaption(Slice(p, std::min(t, p + kMaxCaption)));
            return PastNextCode(t);
        } else if (Is(code, "~SCOLOR", "~M")) {
            return Colour(p);
        } else if (Is(code, "~ECOLOR", "~N")) {
            m_style.colour = m_saved;
        } else if (code == "~STIME") {
            return TimeBox(p);
        } else if (Is(code, "~SBLT", "~K")) {
            return Bullet(p);
        } else if (code == "~SREV") {
            m_saved = m_style.colour;
            m_style.background = m_style.colour;
            m_style.colour = kLightGrey;
            m_style.bOpaque = true;
        } else if (code == "~EREV") {
            m_style.colour = m_saved;
            m_style.background = kLightGrey;
            m_style.bOpaque = false;
        } else if (Is(code, "~SBOLD", "~A")) {
            m_working.nWeight = 900;
            SelectWorkingFont();
        } else if (Is(code, "~EBOLD", "~B")) {
            m_working.nWeight = m_base.nWeight;
            SelectWorkingFont();
        } else if (Is(code, "~SUNDL", "~E")) {
            m_working.bUnderline = true;
            SelectWorkingFont();
        } else if (Is(code, "~EUNDL", "~F")) {
            m_working.bUnderline = m_base.bUnderline;
            SelectWorkingFont();
        } else if (Is(code, "~SITAL", "~G")) {
            m_working.bItalic = true;
            SelectWorkingFont();
        } else if (Is(code, "~EITAL", "~H")) {
            m_working.bItalic = m_base.bItalic;
            SelectWorkingFont();
        } else if (Is(code, "~SBIG", "~C")) {
            m_working.nHeight = m_printing ? P(PrinterBaseFont().nHeight - 18) : ScreenBaseFont().nHeight - 6;
            SelectWorkingFont();
        } else if (Is(code, "~EBIG", "~D")) {
            m_working.nHeight = m_printing ? P(PrinterBaseFont().nHeight) : ScreenBaseFont().nHeight;
            SelectWorkingFont();
        } else if (code == "~U") {
            m_x = m_left + (m_printing ? P(258) : 86);
        } else if (code == "~T") {
            return Tab(p);
        }
        return p; // unknown codes are skipped
    }

    // "(r,g,b)" up to the next ")": the colour, or black when it is the colour in use already.
    std::size_t Colour(std::size_t p) {
        std::size_t close = p;
        while (!Ended(close) && At(close) != ')' && close - p < kMaxArgument) ++close;
        if (At(close) != ')') return p; // no argument within reach: no effect
        std::string_view arg = Slice(p, close);
        if (const std::size_t open = arg.find('('); open != std::string_view::npos) arg.remove_prefix(open + 1);
        int values[3] = {0, 0, 0};
        for (int& v : values) {
            std::size_t i = 0;
            while (i < arg.size() && arg[i] == ' ') ++i;
            long n = 0;
            while (i < arg.size() && arg[i] >= '0' && arg[i] <= '9' && n < 1000) n = n * 10 + (arg[i++] - '0');
            v = static_cast<int>(std::min<long>(n, 255));
            const std::size_t comma = arg.find(',');
            if (comma == std::string_view::npos) break;
            arg.remove_prefix(comma + 1);
        }
        const Rgb wanted{static_cast<std::uint8_t>(values[0]), static_cast<std::uint8_t>(values[1]),
                         static_cast<std::uint8_t>(values[2])};
        m_saved = m_style.colour;
        m_style.colour = wanted == m_style.colour ? kBlack : wanted;
        return close + 1;
    }

    // A label in green on a black box, in the bold working font.
    std::size_t TimeBox(std::size_t p) {
        const std::size_t t = NextTilde(p);
        const std::size_t labelEnd = std::min(t, p + kMaxArgument);
        m_saved = m_style.colour;
        m_working.nWeight = 900;
        SelectWorkingFont();
        const TextSize size = Measure(p, labelEnd);
        FitOnPage(size.cy);
        if (!m_stopped) m_s.FillRect(m_x, m_y, m_x + size.cx + P(6), m_y + size.cy, kBlack);
        const Rgb before = m_style.colour;
        m_style.colour = kGreen;
        m_lines += DrawTextRun(p, labelEnd, false);
        m_style.colour = before;
        m_working.nWeight = m_base.nWeight;
        SelectWorkingFont();
        return PastNextCode(t);
    }

    // A rounded box with a short label, ended by the next code.
    std::size_t Bullet(std::size_t p) {
        const int gap = Measure(std::string_view("i")).cx;
        const MarkupFont previous = m_current;
        Select(m_printing ? MarkupFont{FontFace::Fixed, P(-46), 700, false, false}
                          : MarkupFont{FontFace::SystemFixed, -14, 400, false, false});
        const Rgb fill = m_printing ? kLightGrey : kRed;
        std::size_t q = p;
        while (At(q) == ' ') ++q;
        const std::size_t labelStart = q;
        while (!Ended(q) && At(q) != ' ') ++q;
        const std::size_t labelEnd = std::min(q, labelStart + kMaxArgument);
        std::size_t next = PastNextCode(NextTilde(q));
        while (At(next) == ' ') ++next;

        const TextSize box = Measure(std::string_view("AAAA"));
        const int width = box.cx + gap, height = box.cy;
        if (m_x + width > m_right) {
            LineBreak(height);
            ++m_lines;
        }
        FitOnPage(height);
        if (!m_stopped)
            m_s.RoundRect(m_x, m_y, m_x + width, m_y + height, std::max(0, width / 2 - P(8)), height / 2 + P(8),
                          fill);
        const int boxRight = m_x + width;
        const int labelWidth = Measure(labelStart, labelEnd).cx;
        m_x += width / 2 - labelWidth / 2;
        const Rgb before = m_style.colour;
        m_style.colour = m_printing ? kBlack : kWhite;
        if (DrawTextRun(labelStart, labelEnd, true) > 0) ++m_lines;
        m_x = boxRight + gap;
        m_style.colour = before;
        Select(previous);
        return next;
    }

    // "~T" and up to five characters ending in ")": the column from the fourth character on.
    std::size_t Tab(std::size_t p) {
        std::size_t q = p;
        std::string read;
        bool closed = false;
        while (read.size() < 5 && !Ended(q)) {
            if (At(q) == ')') {
                closed = true;
                break;
            }
            read += At(q++);
        }
        int column = 1;
        std::size_t next = p; // without a ")" the characters are text
        if (closed) {
            column = 0;
            for (std::size_t i = 3; i < read.size() && read[i] >= '0' && read[i] <= '9'; ++i)
                column = column * 10 + (read[i] - '0');
            next = q + 1;
        }
        m_x = m_left + (m_printing ? P(column * 100) : column * 20);
        return next;
    }

    MarkupSurface& m_s;
    std::string_view m_text;
    bool m_printing, m_counting;
    int m_dpi;
    int m_left, m_top, m_right, m_bottom;
    bool m_stopped = false; // the surface asked to stop
    MarkupFont m_base, m_working, m_current, m_aside;
    bool m_bAside = false;
    bool m_fixed = false;
    TextStyle m_style;
    Rgb m_saved = kBlack; // what "~ECOLOR" and "~EREV" restore when nothing was saved: black
    int m_x, m_y;
    int m_nLastHeight = -1;
    int m_lines = 0;
};

} // namespace

RenderResult RenderMarkup(MarkupSurface& surface, std::string_view text, const Rect& rect, bool printing,
                          bool counting, const MarkupFont& baseFont, int paperDpi) {
    return Engine(surface, text, rect, printing, counting, baseFont, paperDpi).Run();
}

std::string JoinRecordLines(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    bool fixed = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '~' && i + 1 < text.size()) {
            if (text[i + 1] == 'Z') fixed = true;
            if (text[i + 1] == 'Y') fixed = false;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += fixed ? " ~~ " : " ";
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

std::string StripMarkup(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '~') {
            out += text[i];
            continue;
        }
        while (i < text.size() && text[i] != ' ' && text[i] != '\n') ++i;
        // the loop's ++i steps over the space or line feed that ends the code
    }
    return out;
}

std::string ClipboardText(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '~') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '~') out += '\n';
        while (i < text.size() && text[i] != ' ') ++i;
        // the loop's ++i steps over the space that ends the code
    }
    return out;
}

} // namespace zlvo::viewer
