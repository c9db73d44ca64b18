// Names around a download, free of windows: the offered file's name from the host's description,
// made safe for a save name, the ".part" name a file has while it arrives, and the kinds of file
// the client opens after a download.
#pragma once

#include <string>
#include <string_view>

namespace zlvo::download {

// The offered name: the first 15 characters of the description cut at the first blank, reduced
// to its base name (after the last '/', '\\' or ':') and to letters, digits, '.', '-' and '_'
// (others become '_'); leading dots are dropped. "download.dat" when nothing is left.
std::string OfferedFileName(std::string_view description);
// True when the name ends in "zip" in any case.
bool IsZipName(std::string_view name);
// The name a file has while it arrives and after an unfinished transfer.
std::string PartName(const std::string& path);
// True for the kinds opened after a download: viewer files, guides, sound bites and pictures.
bool OpensAfterDownload(std::string_view name);

} // namespace zlvo::download
