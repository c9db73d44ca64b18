// Text and file helpers shared by the client's windows.
#include "ui/text_util.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace zlvo {

// These helpers work on plain bytes and share no state. The conversions build a new string in one
// pass, looking one character ahead where a pair matters. SplitBadgeLine is the one that builds on
// others, passing its last part through StripTildeCodes and then DropLast. The file copy reports
// its outcome as a number instead of throwing.
bool HasExtension(std::string_view fileName, std::string_view extension) {
    if (fileName.size() < 3 || extension.size() != 3) return false;
    std::string_view tail = fileName.substr(fileName.size() - 3);
    for (std::size_t i = 0; i < 3; ++i) {
        // Only the file name is upper-cased, so an extension given in lower-case letters never
        // matches. No dot is looked for.
        if (std::toupper(static_cast<unsigned char>(tail[i])) != static_cast<unsigned char>(extension[i]))
            return false;
    }
    return true;
}

std::string LineBreaksToTildes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR or LF on its own is copied unchanged; only the pair is replaced, and the extra step
        // skips its LF.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "~~";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string TildesToLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Pairs are taken from the left, so "~~~" gives CR LF followed by one "~".
        if (text[i] == '~' && i + 1 < text.size() && text[i + 1] == '~') {
            out += "\r\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool IsLettersAndDigits(std::string_view text) {
    for (char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!ok) return false;
    }
    return true;
}

std::string StripTildeCodes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The inner loop stops on the blank or line feed and the outer step passes it, so "one ~A
        // two" becomes "one two".
        if (text[i] == '~') {
            while (i < text.size() && text[i] != ' ' && text[i] != '\n') ++i;
            continue; // the blank or line feed that ends the code goes with it
        }
        out += text[i];
    }
    return out;
}

namespace {
std::string DropLast(std::string_view s) {
    return std::string(s.empty() ? s : s.substr(0, s.size() - 1));
}
} // namespace

// Each early return leaves hasBadge false with only the head filled, which is the whole line when
// it has no tilde. For "Ab~12Gold!~Rest!" the first tilde is at 2 and the badge starts at 5,
// giving "Ab", "Gold" and "Rest". A tilde among the two skipped characters does not count as the
// second one.
BadgeLine SplitBadgeLine(std::string_view line) {
    BadgeLine result;
    const std::size_t first = line.find('~');
    result.head = std::string(line.substr(0, first));
    if (first == std::string_view::npos) return result;
    const std::size_t badgeStart = first + 3;
    if (badgeStart > line.size()) return result;
    const std::size_t second = line.find('~', badgeStart);
    if (second == std::string_view::npos) return result;
    result.hasBadge = true;
    result.badge = DropLast(line.substr(badgeStart, second - badgeStart));
    result.rest = DropLast(StripTildeCodes(line.substr(second + 1)));
    return result;
}

int CopyFileBlocks(const std::string& source, const std::string& target) {
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) return 1;
    // The source is opened first because "wb" empties an existing target; a missing source thus
    // leaves the target untouched.
    std::FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return 2;
    }
    std::vector<char> block(32000);
    int result = 0;
    for (;;) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), in);
        if (got > 0 && std::fwrite(block.data(), 1, got, out) != got) {
            result = 5;
            break;
        }
        // A short block means the end of the file or a read error, and ferror tells them apart. A
        // file of exactly 64000 bytes takes a third read that returns 0.
        if (got < block.size()) {
            if (std::ferror(in)) result = 5;
            break;
        }
    }
    std::fclose(in);
    // Closing flushes buffered bytes, so a write can still fail here and must count as an error.
    if (std::fclose(out) != 0) result = 5;
    if (result != 0) std::remove(target.c_str());
    return result;
}

void CopyBounded(char* buf, std::size_t size, std::string_view text) {
    if (size == 0) return;
    // One byte is kept for the terminator: size 5 and "abcdef" store "abcd". The zero check above
    // keeps size - 1 from wrapping round.
    const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
}

} // namespace zlvo
