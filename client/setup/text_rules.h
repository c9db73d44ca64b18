// Text rules shared by the setup dialogs: blank stripping, character classes, dialling characters.
#pragma once

#include <string>
#include <string_view>

namespace zlvo::setup {

// Removes leading and trailing blanks (spaces and tabs).
std::string StripBlanks(std::string_view text);
// Strips, then turns every remaining blank into an underscore.
std::string StripAndUnderscore(std::string_view text);
bool HasBlank(std::string_view text);
// Letters A-Z, a-z and digits 0-9 only; an empty text passes.
bool IsAlphanumeric(std::string_view text);
// Digits 0-9 only; an empty text passes.
bool IsDigits(std::string_view text);
// Characters a modem takes as part of a number: digits, * # , W P T (either case), -, blanks and
// parentheses. Anything else could end the dial command and start another modem command.
bool IsDialling(std::string_view text);
std::string Upper(std::string_view text);
// Copies `text` into a field of `width` bytes (at most width - 1 characters kept).
std::string Fit(std::string_view text, std::size_t width);

} // namespace zlvo::setup
