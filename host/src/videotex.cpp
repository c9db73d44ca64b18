// Videotex page buffer and the cleaning of outside text before it is drawn.
#include "zlvhost/videotex.h"

#include <algorithm>

namespace zlvhost::vtx {

namespace {

// Latin-1 supplement U+00A0..U+00FF.
constexpr const char* kLatin1[96] = {
    " ", "!", "c", "GBP", "$", "JPY", "|", "S", "\"", "(C)", "a", "<<", "!", "-", "(R)", "-",
    " deg", "+/-", "2", "3", "'", "u", "P", ".", ",", "1", "o", ">>", " 1/4", " 1/2", " 3/4", "?",
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "x", "O", "U", "U", "U", "U", "Y", "TH", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", "/", "o", "u", "u", "u", "u", "y", "th", "y",
};
// Latin Extended-A U+0100..U+017F: base letters ('#' marks the ligatures handled apart).
constexpr char kLatinA[128 + 1] =
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "Ii##JjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo"
    "Oo##RrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";

// A code point and the ASCII text drawn in its place, which may be longer than one character.
struct Spelled {
    std::uint32_t cp;
    const char* text;
};
// Searched from front to back, so the order is free. The four ligatures marked '#' in kLatinA must
// have their entries here, or they would be drawn as '?'.
constexpr Spelled kOthers[] = {
    {0x0132, "IJ"}, {0x0133, "ij"}, {0x0152, "OE"}, {0x0153, "oe"}, {0x0192, "f"}, {0x02C6, "^"},
    {0x02DC, "~"}, {0x2010, "-"}, {0x2011, "-"}, {0x2012, "-"}, {0x2013, "-"}, {0x2014, "-"},
    {0x2015, "-"}, {0x2018, "'"}, {0x2019, "'"}, {0x201A, "'"}, {0x201B, "'"}, {0x201C, "\""},
    {0x201D, "\""}, {0x201E, "\""}, {0x2020, "+"}, {0x2022, "*"}, {0x2026, "..."}, {0x2030, " per mille"},
    {0x2039, "<"}, {0x203A, ">"}, {0x2044, "/"}, {0x20AC, "EUR"}, {0x2122, "TM"}, {0x2212, "-"},
};

// Decodes one UTF-8 sequence at text[i]; false (and nothing consumed but the byte) when invalid.
bool DecodeUtf8(std::string_view text, std::size_t& i, std::uint32_t& cp) {
    // The high bits of the first byte tell how many bytes follow, and the rest start the code
    // point. For C3 A9 one byte follows: 3 shifted left by six, with 0x29 added, is 0xE9.
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    if ((b & 0xE0) == 0xC0) { extra = 1; cp = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { extra = 2; cp = b & 0x0F; }
    else if ((b & 0xF8) == 0xF0) { extra = 3; cp = b & 0x07; }
    else { ++i; return false; }
    // The whole sequence must lie inside the text before any following byte is read.
    if (i + static_cast<std::size_t>(extra) >= text.size()) { ++i; return false; }
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        // Only the first byte is skipped, so decoding starts again at the byte that did not fit,
        // and an ordinary letter there is kept. `cp` then holds a partial value, so callers must
        // look at the result first.
        if ((c & 0xC0) != 0x80) { ++i; return false; }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return true;
}

} // namespace

// Adds ASCII only, but ASCII controls pass through unchanged; callers that must not let them out
// filter them first. One code point can add several characters or none.
void AppendAscii(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
        return;
    }
    if (cp >= 0xA0 && cp <= 0xFF) {
        // U+00A3 has index 3 and becomes "GBP".
        out += kLatin1[cp - 0xA0];
        return;
    }
    if (cp >= 0x0300 && cp <= 0x036F) return; // a combining accent: its letter came before it
    // A '#' entry falls through to the table of spelled-out characters, where U+0152 becomes "OE".
    if (cp >= 0x0100 && cp <= 0x017F && kLatinA[cp - 0x100] != '#') {
        out.push_back(kLatinA[cp - 0x100]);
        return;
    }
    for (const Spelled& s : kOthers)
        if (s.cp == cp) {
            out += s.text;
            return;
        }
    out.push_back('?');
}

// Unlike CleanText, this keeps control characters and shows each undecodable byte as '?' instead
// of dropping it.
std::string Transliterate(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        std::uint32_t cp = 0;
        if (DecodeUtf8(text, i, cp)) AppendAscii(cp, out);
        else out.push_back('?');
    }
    return out;
}

namespace {

// The reader's parser ends a record at "END_RECORD#" wherever it stands; outside text that spells
// it gets a blank before the '#'.
constexpr std::string_view kTerminatorWord = "END_RECORD";

bool EndsWithTerminatorWord(std::string_view s) {
    return s.size() >= kTerminatorWord.size() && s.substr(s.size() - kTerminatorWord.size()) == kTerminatorWord;
}

} // namespace

std::string CleanText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            // The test looks at the cleaned output, not the input: a control character between the
            // word and the '#' is dropped, which would otherwise bring the two together.
            if (b == '#' && EndsWithTerminatorWord(out)) out.push_back(' ');
            // Drops every ASCII control, line ends and ESC included, so outside text cannot move
            // the cursor or start an attribute.
            if (b >= 0x20 && b != 0x7F) out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        // A UTF-8 sequence: transliterated; a stray byte is dropped on its own, C1 controls too.
        std::uint32_t cp = 0;
        // The lower bound also stops two-byte spellings of ASCII: C0 A3 decodes to 0x23, a '#'
        // that would miss the blank put in above.
        if (DecodeUtf8(text, i, cp) && cp >= 0xA0) AppendAscii(cp, out);
    }
    return out;
}

// The replacements must follow the cleaning, because transliteration itself can produce these
// characters: U+00A6 becomes '|' and U+02DC becomes '~'.
std::string CleanField(std::string_view text) {
    std::string out = CleanText(text);
    std::replace(out.begin(), out.end(), '|', ' ');
    std::replace(out.begin(), out.end(), '~', ' ');
    return out;
}

// Here '|' is kept and only '~' is replaced, again after the cleaning, which can bring in a '~' of
// its own.
std::string CleanMarkupText(std::string_view text) {
    std::string out = CleanText(text);
    std::replace(out.begin(), out.end(), '~', '-');
    return out;
}

PageWriter& PageWriter::ClearScreen() { return Byte(FF); }

// Positions out of range are moved to the nearest edge; row 0 is allowed, but columns start at 1.
// Each number is sent as one byte above 0x40, so row 5, column 10 goes out as US, 0x45, 0x4A.
PageWriter& PageWriter::MoveTo(int row, int column) {
    row = std::clamp(row, 0, kRows);
    column = std::clamp(column, 1, kColumns);
    m_bytes.push_back(US);
    m_bytes.push_back(static_cast<char>(0x40 + row));
    m_bytes.push_back(static_cast<char>(0x40 + column));
    return *this;
}

// The letter goes out unchecked, so it must come from the program and not from outside text.
PageWriter& PageWriter::Attribute(char letter) {
    m_bytes.push_back(ESC);
    m_bytes.push_back(letter);
    return *this;
}

PageWriter& PageWriter::Text(std::string_view text) {
    const std::string clean = CleanText(text);
    // CleanText sees only this piece, so a word that ended the bytes written before and a '#' that
    // opens this piece are kept apart here.
    if (!clean.empty() && clean[0] == '#' && EndsWithTerminatorWord(m_bytes)) m_bytes += ' ';
    m_bytes += clean;
    return *this;
}

// Nothing is cleaned or checked here; outside text belongs in Text().
PageWriter& PageWriter::Raw(std::string_view bytes) {
    m_bytes += bytes;
    return *this;
}

PageWriter& PageWriter::Byte(char byte) {
    m_bytes.push_back(byte);
    return *this;
}

// Sends the character once and then the number of further copies: a count of 10 gives the
// character, DC2 and 0x49. The limit of 64 keeps that last byte within 0x7F, and a count below 1
// still draws one.
PageWriter& PageWriter::Repeat(char c, int count) {
    count = std::clamp(count, 1, 64);
    m_bytes.push_back(c);
    if (count > 1) {
        m_bytes.push_back(DC2);
        m_bytes.push_back(static_cast<char>(0x40 + count - 1));
    }
    return *this;
}

PageWriter& PageWriter::Mosaic(std::string_view cells) {
    m_bytes.push_back(SO);
    // A control byte among the cells, such as SI, would end the mosaic run early, so controls and
    // DEL are left out.
    for (char c : cells)
        if (static_cast<unsigned char>(c) >= 0x20 && c != DEL) m_bytes.push_back(c);
    m_bytes.push_back(SI);
    return *this;
}

// Each of the two bytes gets an SO of its own and no SI follows, unlike in Mosaic(). Neither byte
// is checked.
PageWriter& PageWriter::Marker(char x, char y) {
    m_bytes.push_back(SO);
    m_bytes.push_back(x);
    m_bytes.push_back(SO);
    m_bytes.push_back(y);
    return *this;
}

PageWriter& PageWriter::CursorOn() { return Byte(DC1); }
PageWriter& PageWriter::CursorOff() { return Byte(DC4); }

PageWriter& PageWriter::NewLine() {
    m_bytes.push_back(CR);
    m_bytes.push_back(LF);
    return *this;
}

} // namespace zlvhost::vtx
