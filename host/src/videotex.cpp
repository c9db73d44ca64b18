// Videotex page buffer and the cleaning of outside text before it is drawn.
#include "zlvhost/videotex.h"

#include <algorithm>

namespace zlvhost::vtx {

namespace {

// Base letters of U+00C0..U+00FF; 0 where there is none worth drawing.
constexpr char kLatin1Base[64 + 1] =
    "AAAAAAACEEEEIIII"  // C0..CF
    "DNOOOOO*OUUUUYTs"  // D0..DF
    "aaaaaaaceeeeiiii"  // E0..EF
    "dnooooo/ouuuuyty"; // F0..FF

} // namespace

std::string CleanText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (b >= 0x20 && b != 0x7F) out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        // A UTF-8 sequence: decode it; a stray byte is dropped on its own.
        int extra = 0;
        std::uint32_t cp = 0;
        if ((b & 0xE0) == 0xC0) { extra = 1; cp = b & 0x1F; }
        else if ((b & 0xF0) == 0xE0) { extra = 2; cp = b & 0x0F; }
        else if ((b & 0xF8) == 0xF0) { extra = 3; cp = b & 0x07; }
        else { ++i; continue; }
        if (i + static_cast<std::size_t>(extra) >= text.size()) { ++i; continue; }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) { ++i; continue; }
        i += static_cast<std::size_t>(extra) + 1;
        if (cp >= 0xC0 && cp <= 0xFF) {
            out.push_back(kLatin1Base[cp - 0xC0]);
        } else if (cp == 0x2018 || cp == 0x2019) {
            out.push_back('\'');
        } else if (cp == 0x201C || cp == 0x201D) {
            out.push_back('"');
        } else if (cp == 0x2013 || cp == 0x2014) {
            out.push_back('-');
        } else if (cp == 0xA0) {
            out.push_back(' ');
        }
    }
    return out;
}

std::string CleanField(std::string_view text) {
    std::string out = CleanText(text);
    std::replace(out.begin(), out.end(), '|', ' ');
    std::replace(out.begin(), out.end(), '~', ' ');
    return out;
}

PageWriter& PageWriter::ClearScreen() { return Byte(FF); }

PageWriter& PageWriter::MoveTo(int row, int column) {
    row = std::clamp(row, 0, kRows);
    column = std::clamp(column, 1, kColumns);
    m_bytes.push_back(US);
    m_bytes.push_back(static_cast<char>(0x40 + row));
    m_bytes.push_back(static_cast<char>(0x40 + column));
    return *this;
}

PageWriter& PageWriter::Attribute(char letter) {
    m_bytes.push_back(ESC);
    m_bytes.push_back(letter);
    return *this;
}

PageWriter& PageWriter::Text(std::string_view text) {
    m_bytes += CleanText(text);
    return *this;
}

PageWriter& PageWriter::Raw(std::string_view bytes) {
    m_bytes += bytes;
    return *this;
}

PageWriter& PageWriter::Byte(char byte) {
    m_bytes.push_back(byte);
    return *this;
}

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
    for (char c : cells)
        if (static_cast<unsigned char>(c) >= 0x20 && c != DEL) m_bytes.push_back(c);
    m_bytes.push_back(SI);
    return *this;
}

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
