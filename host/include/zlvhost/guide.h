// The personal guide's show search: which of the day's airings a member's favourite shows are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zlvhost/content.h"

namespace zlvhost {

// The show names of the search's first field: names of at most 16 characters joined by "^", blanks
// written as "_". Empty names are dropped.
std::vector<std::string> GuideShowNames(std::string_view field);
// True when a programme title is one of the shows: the same title (without case), a title that
// goes on after the name at a word's end ("Harbor Lights: The Reunion"), or, for a name cut to 16
// characters, a title that starts with it.
bool GuideTitleMatches(std::string_view title, std::string_view name);
// The airings on day of month `day` (today or one of the 13 following days) of area `area` whose
// titles match one of `names`, in order of time and channel row.
std::vector<ListingHit> GuideSearch(const Listings& listings, int area, const std::vector<std::string>& names, int day,
                                    std::int64_t today);

} // namespace zlvhost
