// The personal guide's show search over the listings.
#include "zlvhost/guide.h"

#include <algorithm>
#include <cctype>
#include "text_util.h"

namespace zlvhost {

namespace {


} // namespace

// Splits the field at each '^', turns underscores into spaces and trims every piece. Blank pieces
// are dropped, so "News_Hour^^_Quiz" gives "News Hour" and "Quiz". The loop also runs at start ==
// size, where it meets one last empty piece and then ends.
std::vector<std::string> GuideShowNames(std::string_view field) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= field.size()) {
        std::size_t end = field.find('^', start);
        if (end == std::string_view::npos) end = field.size();
        std::string name(field.substr(start, end - start));
        std::replace(name.begin(), name.end(), '_', ' ');
        const auto b = name.find_first_not_of(' ');
        if (b != std::string::npos) names.push_back(name.substr(b, name.find_last_not_of(' ') - b + 1));
        start = end + 1;
    }
    return names;
}

// Compares without regard to case and only from the start of the title. An empty name is refused
// first, since it would otherwise be a prefix of every title.
bool GuideTitleMatches(std::string_view title, std::string_view name) {
    if (name.empty()) return false;
    const std::string t = Lower(title), n = Lower(name);
    if (t.compare(0, n.size(), n) != 0) return false;
    // Names of 16 characters or more match as a bare prefix; shorter ones must end at a word
    // boundary, so "Star" fits "Star: Reborn" but not "Stargate".
    if (t.size() == n.size() || n.size() >= 16) return true;
    return std::isalnum(static_cast<unsigned char>(t[n.size()])) == 0;
}

std::vector<ListingHit> GuideSearch(const Listings& listings, int area, const std::vector<std::string>& names, int day,
                                    std::int64_t today) {
    ListingQuery q;
    q.area = area;
    q.day = day;
    std::vector<ListingHit> hits;
    for (const ListingHit& hit : listings.Search(q, today, std::size_t(-1))) {
        for (const std::string& name : names) {
            if (GuideTitleMatches(hit.programme->title, name)) {
                hits.push_back(hit);
                // One matching name is enough; going on would list the same programme again for a
                // second name.
                break;
            }
        }
    }
    return hits;
}

} // namespace zlvhost
