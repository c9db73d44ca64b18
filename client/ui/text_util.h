// Text and file helpers shared by the client's windows: extensions, line breaks as tildes, the
// letters-and-digits check, tilde-code stripping, the badge line split and block-wise file copies.
#pragma once

#include <string>
#include <string_view>

namespace zlvo {

// True when the last three characters of `fileName`, upper-cased, equal `extension` (given
// upper-case, three characters). Names shorter than three characters never match.
bool HasExtension(std::string_view fileName, std::string_view extension);

// Every CR LF pair becomes "~~" (stored messages and records keep line breaks this way).
std::string LineBreaksToTildes(std::string_view text);
// Every "~~" becomes CR LF.
std::string TildesToLineBreaks(std::string_view text);

// True when every character is A-Z, a-z or 0-9; an empty text passes.
bool IsLettersAndDigits(std::string_view text);

// Removes tilde codes: each "~" up to and including the next blank or line feed (or the end).
std::string StripTildeCodes(std::string_view text);

// A list line with a badge, split as the badge drawing needs it:
//   head "~" x x badge+1 "~" rest+1   (the "+1" is one trailing character that is not drawn)
// `head` is everything before the first "~". With a second "~", `badge` is the text from three
// characters after the first "~" up to the second "~" less its last character, and `rest` the
// text after the second "~" with tilde codes removed, less its last character.
struct BadgeLine {
    std::string head;
    bool hasBadge = false;
    std::string badge;
    std::string rest;
};
BadgeLine SplitBadgeLine(std::string_view line);

// Copies `source` to `target` in blocks of 32000 bytes. Results: 0 copied; 1 the source cannot be
// opened; 2 the target cannot be created; 5 a read or write error (the target is then removed,
// so no half-copied file is left behind).
int CopyFileBlocks(const std::string& source, const std::string& target);

// Copies at most size - 1 characters of `text` and a terminator into `buf` (size > 0).
void CopyBounded(char* buf, std::size_t size, std::string_view text);

} // namespace zlvo
