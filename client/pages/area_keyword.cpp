// Listing-area keywords and the pages' service commands.
#include "pages/area_keyword.h"

#include <cstring>
#include <string>

#include "ui/requests.h"
#include "ui/settings.h"
#include "vidparse.h"

namespace zlvo::pages {

namespace {
const char* const kAreaKeywords[] = {"zlv_lst", "spo_lst", "chi_lst", "mov_lst", "zlv_ptv",
                                     "zlv_gtv", "tshowup", "mostar",  "zlv_tpt"};
} // namespace

bool SendAreaKeyword(const char* keyword) {
    if (!keyword) return false;
    bool known = false;
    for (const char* k : kAreaKeywords) known = known || std::strcmp(k, keyword) == 0;
    if (!known) return false;
    // An unset area counts as 0. The text is cut from the right, so 12345678 becomes "1234567";
    // with area 12 the keyword "zlv_lst" is sent as "zlv_lst12".
    std::string area = std::to_string(settings::GetInt("MyListingArea", 0));
    if (area.size() > 7) area.resize(7);
    const std::string text = std::string(keyword) + area;
    SendRequest(ReqGotoService, KeywordServiceCommand, text.c_str());
    return true;
}

void SendServiceCommand(const char* command) {
    if (!command || !*command) return;
    // Must come first, or a listing keyword would go out without its area. The match is exact, so
    // "zlv_lst12" is not extended again and is sent unchanged below.
    if (SendAreaKeyword(command)) return;
    SendRequest(ReqGotoService, KeywordServiceCommand, command);
}

} // namespace zlvo::pages
