// Viewer files: default names and clip-library titles.
#include "viewer/record_file.h"

#include <algorithm>
#include <cctype>

#include "viewer/markup.h"

namespace zlvo::viewer {

std::string DefaultRecordName(std::string_view title) {
    std::string name;
    for (std::size_t i = 0; i < title.size() && i < 7; ++i) {
        const unsigned char c = static_cast<unsigned char>(title[i]);
        // The 0x80 test keeps out accented letters that isalnum may accept in some locales. "My
        // Guide" becomes "My_Guid".
        name += std::isalnum(c) && c < 0x80 ? static_cast<char>(c) : '_';
    }
    if (name.empty()) name = "???";
    return name + ".vur";
}

std::string RecordFileTitle(std::string_view contents) {
    const std::size_t start = contents.size() > 100 ? contents.size() - 100 : 0;
    const std::string_view tail = contents.substr(start);
    const std::size_t code = tail.find("~I");
    if (code == std::string_view::npos) return " ";
    // Skip the code and its separating space; read up to 80 characters up to and including the
    // next tilde; the space before that tilde and the tilde itself are not part of the title.
    std::string_view rest = tail.substr(code + 2);
    // The check matters when the code ends the contents and no space follows.
    if (!rest.empty()) rest.remove_prefix(1);
    std::string read;
    for (char c : rest) {
        if (read.size() >= 80) break;
        read += c;
        if (c == '~') break;
    }
    // Takes off the space and the tilde: "My Guide ~" gives "My Guide". A read that stopped at 80
    // characters loses two as well, which makes the limit 78.
    if (read.size() >= 2) read.resize(read.size() - 2);
    else read.clear();
    return read;
}

std::string RecordTitleFromText(std::string_view record) {
    constexpr std::size_t kMaxTitle = 60;
    const std::string plain = ClipboardText(record);
    std::size_t start = 0;
    while (start < plain.size()) {
        // Without a further line feed find gives npos, and min turns that into the end of the
        // text.
        const std::size_t end = std::min(plain.find('\n', start), plain.size());
        std::string line;
        for (std::size_t i = start; i < end; ++i) {
            const unsigned char c = static_cast<unsigned char>(plain[i]);
            // A space is added only after other text, so leading blanks vanish and runs collapse.
            if (std::isspace(c) || c < 0x20) {
                if (!line.empty() && line.back() != ' ') line += ' ';
            } else {
                line += static_cast<char>(c);
            }
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty()) {
            if (line.size() <= kMaxTitle) return line;
            // Searching back from 57 leaves room for the three dots within 60.
            std::size_t cut = line.rfind(' ', kMaxTitle - 3);
            // No space, or one before position 30, would waste too much of the title, so the word
            // itself is cut at 57.
            if (cut == std::string::npos || cut < kMaxTitle / 2) cut = kMaxTitle - 3;
            return line.substr(0, cut) + "...";
        }
        // After the last line this passes the size and ends the loop.
        start = end + 1;
    }
    return {};
}

} // namespace zlvo::viewer
