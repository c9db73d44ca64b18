// Names around a download.
#include "listings/download_names.h"

#include <cctype>

namespace zlvo::download {

namespace {
// Compares the last tail.size() characters with case folded, so "A.ZIP" ends with "zip".
bool EndsWithNoCase(std::string_view name, std::string_view tail) {
    // Without this check the unsigned subtraction below would wrap and index outside the name.
    if (name.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(name[name.size() - tail.size() + i])) !=
            std::toupper(static_cast<unsigned char>(tail[i])))
            return false;
    return true;
}
} // namespace

// For example, "a/b:..x+y.zip 20K" is cut to "a/b:..x+y.zip", then "..x+y.zip", then "..x_y.zip",
// and returns "x_y.zip". A description that starts with a blank gives "download.dat".
std::string OfferedFileName(std::string_view description) {
    std::string_view head = description.substr(0, 15);
    if (const auto blank = head.find_first_of(" \t\r\n"); blank != std::string_view::npos) head = head.substr(0, blank);
    if (const auto sep = head.find_last_of("/\\:"); sep != std::string_view::npos) head = head.substr(sep + 1);
    std::string name;
    for (char c : head) {
        // isalnum is undefined for negative values, which a plain char above 127 can have.
        const auto u = static_cast<unsigned char>(c);
        name += std::isalnum(u) || c == '.' || c == '-' || c == '_' ? c : '_';
    }
    // A name of nothing but dots, such as "..", becomes empty here and takes the fallback.
    const auto first = name.find_first_not_of('.');
    name = first == std::string::npos ? std::string() : name.substr(first);
    return name.empty() ? "download.dat" : name;
}

bool IsZipName(std::string_view name) { return EndsWithNoCase(name, "zip"); }

std::string PartName(const std::string& path) { return path + ".part"; }

// The tails include the dot, so "a.WAV" matches but "awav" does not, nor does a name still ending
// in ".part".
bool OpensAfterDownload(std::string_view name) {
    for (std::string_view ext : {".vur", ".ptv", ".wav", ".bmp"})
        if (EndsWithNoCase(name, ext)) return true;
    return false;
}

} // namespace zlvo::download
