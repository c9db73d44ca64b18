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

// The title of a record that names none: its first line holding more than spaces, without the
// markup, its runs of spaces made one, and cut after a word to at most 60 characters ("..." then
// ends it). Empty when the record holds no text.
std::string RecordTitleFromText(std::string_view record);

} // namespace zlvo::viewer
