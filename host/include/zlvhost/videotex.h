// Videotex drawing primitives of the demo host: control bytes, a page buffer and text cleaning.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zlvhost::vtx {

// Control bytes of the 40-column videotex terminal.
inline constexpr char BEL = 0x07;
inline constexpr char BS = 0x08;
inline constexpr char LF = 0x0A;
inline constexpr char VT = 0x0B;
inline constexpr char FF = 0x0C;  // clear screen, cursor home
inline constexpr char CR = 0x0D;
inline constexpr char SO = 0x0E;  // semigraphic set
inline constexpr char SI = 0x0F;  // alphanumeric set
inline constexpr char DC1 = 0x11; // cursor on
inline constexpr char DC2 = 0x12; // repeat the previous character
inline constexpr char DC3 = 0x13; // keyboard function-key prefix
inline constexpr char DC4 = 0x14; // cursor off
inline constexpr char CAN = 0x18; // erase to end of row
inline constexpr char ESC = 0x1B;
inline constexpr char RS = 0x1E;  // cursor home
inline constexpr char US = 0x1F;  // cursor to row, column
inline constexpr char DEL = 0x7F;

inline constexpr int kColumns = 40;
inline constexpr int kRows = 24;

// Attribute letters after ESC.
inline constexpr char kRed = 'A';
inline constexpr char kGreen = 'B';
inline constexpr char kYellow = 'C';
inline constexpr char kBlue = 'D';
inline constexpr char kMagenta = 'E';
inline constexpr char kCyan = 'F';
inline constexpr char kWhite = 'G';
inline constexpr char kNormalSize = 'L';
inline constexpr char kDoubleHeight = 'M';
inline constexpr char kYellowBackground = 'S';

// Keeps only what is safe to draw from outside text: printable ASCII. Control bytes (C0 and C1),
// DEL and invalid bytes are dropped; other UTF-8 characters are transliterated (AppendAscii). The
// record terminator "END_RECORD#" never passes: a blank goes before its '#' (also where the word
// ends the page's bytes so far and the text begins with '#').
std::string CleanText(std::string_view text);

// The ASCII the pages show for one character: letters without their accents ("e" for e acute,
// "ss", "AE", "OE"), signs spelled out ("GBP", "EUR", "(C)", "1/2"), typographic quotes and dashes
// as plain ones; "?" for anything else, so that no character is lost. Combining accents add nothing.
void AppendAscii(std::uint32_t codePoint, std::string& out);
// UTF-8 text as ASCII through AppendAscii; control bytes are kept, invalid bytes become "?".
std::string Transliterate(std::string_view utf8);

// As CleanText, and also replaces the characters that carry structure in the page stream's fields
// ('|' item separator, '~' markup and group mark) by a blank.
std::string CleanField(std::string_view text);

// A member's text (a forum post, a mail preview) where the reader's client takes every '~' as the
// start of a markup code that runs to the next blank (a style, a caption, a time box, a line of its
// own that ends a muted part of a record) or as the end of the field: as CleanText, each '~' shown
// as '-', the closest character that means nothing there ("~5 pm" reads "-5 pm").
std::string CleanMarkupText(std::string_view text);

// Builds the bytes of one page. Every method appends; Text() cleans what it is given.
class PageWriter final {
public:
    PageWriter& ClearScreen();
    // Cursor to row 1..24 (0 is the status row), column 1..40.
    PageWriter& MoveTo(int row, int column);
    PageWriter& Attribute(char letter);
    // Outside or own text, cleaned first.
    PageWriter& Text(std::string_view text);
    // Bytes exactly as given (for sequences the caller has built).
    PageWriter& Raw(std::string_view bytes);
    PageWriter& Byte(char byte);
    // `c` followed by a repetition making `count` copies in all (count 1..64).
    PageWriter& Repeat(char c, int count);
    // Semigraphic characters between SO and SI.
    PageWriter& Mosaic(std::string_view cells);
    // The invisible page marker SO x SO y.
    PageWriter& Marker(char x, char y);
    PageWriter& CursorOn();
    PageWriter& CursorOff();
    PageWriter& NewLine(); // CR LF

    const std::string& Bytes() const { return m_bytes; }
    std::string Take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

} // namespace zlvhost::vtx
