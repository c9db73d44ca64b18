// Text rules shared by the setup dialogs.
#include "text_rules.h"

#include <algorithm>

namespace zlvo::setup {
namespace {
// Strips, checks and rewrites short texts for the dialogs, comparing plain character ranges so
// that the locale plays no part. Blanks are spaces and tabs alone, so a line break is kept by the
// stripping and fails the class checks. The functions share no state and return new strings,
// leaving the caller's text as it was.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
} // namespace

std::string StripBlanks(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string StripAndUnderscore(std::string_view text) {
    // Stripping comes first, so " a b " becomes "a_b" and not "_a_b_".
    std::string out = StripBlanks(text);
    std::replace_if(out.begin(), out.end(), IsBlank, '_');
    return out;
}

bool HasBlank(std::string_view text) { return std::any_of(text.begin(), text.end(), IsBlank); }

bool IsAlphanumeric(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

bool IsDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsDialling(std::string_view text) {
    static constexpr std::string_view kAllowed = "0123456789*#,WPTwpt-() ";
    return std::all_of(text.begin(), text.end(), [](char c) { return kAllowed.find(c) != std::string_view::npos; });
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string Fit(std::string_view text, std::size_t width) {
    // Without this, width - 1 would wrap round to the largest size and keep the whole text.
    if (width == 0) return {};
    // With width 5, "ABCDEFG" becomes "ABCD".
    return std::string(text.substr(0, std::min(text.size(), width - 1)));
}

} // namespace zlvo::setup
