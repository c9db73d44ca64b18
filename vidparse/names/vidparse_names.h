// The names of the parser's status codes, data ids, page, dialog and menu ids (vidparse.h without
// their prefix: StatusName(1007) is "Busy"), for the output of tests and debugging.
#pragma once

#include <string>

#include "vidparse.h"

namespace vid {

// The name, empty when the number has none.
const char* StatusName(int code);
const char* DataName(int id);
const char* PageName(int id);
const char* DialogName(int id);
const char* MenuName(int id);
// "Busy (1007)", or "(1099)" for a number without a name.
std::string StatusLabel(int code);
std::string DataLabel(int id);
std::string PageLabel(int id);
std::string DialogLabel(int id);
std::string MenuLabel(int id);

} // namespace vid
