// Viewer files (".vur"): the default file name offered when saving a record and the title a
// record file carries for the clip library.
#pragma once

#include <string>
#include <string_view>

namespace zlvo::viewer {

// The first 7 characters of the viewer's title, each one that is not a letter or digit replaced
// by "_" ("???" for an empty title), followed by ".vur".
std::string DefaultRecordName(std::string_view title);

// The clip-library title of a record file's contents: in its last 100 bytes, the text after the
// caption code "~I" and its space, up to the next tilde, without the space before that tilde
// (at most 78 characters); a single space when there is no caption code there.
std::string RecordFileTitle(std::string_view contents);

} // namespace zlvo::viewer
