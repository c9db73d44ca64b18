// The merged guide read back into airings.
#include "guide/guide_airings.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "guide/guide_store.h"

namespace zlvo::guide {

namespace {

std::string Trim(std::string_view s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// The document's lines: the text between "~~" codes (a "~~" that stands as a whole word).
std::vector<std::string> MarkupLines(std::string_view doc) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t pos = 0;
    while ((pos = doc.find("~~", pos)) != std::string_view::npos) {
        const bool wordStart = pos == 0 || doc[pos - 1] == ' ';
        const bool wordEnd = pos + 2 >= doc.size() || doc[pos + 2] == ' ';
        if (!wordStart || !wordEnd) {
            pos += 2;
            continue;
        }
        lines.push_back(Trim(doc.substr(start, pos - start)));
        pos += 2;
        start = pos;
    }
    lines.push_back(Trim(doc.substr(start)));
    return lines;
}

// Removes tilde codes (a tilde up to and including the next blank) and collapses blanks.
std::string PlainText(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '~') {
            while (i < s.size() && s[i] != ' ') ++i;
            continue;
        }
        if (s[i] == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += s[i];
    }
    return Trim(out);
}

// "~K HBO ~L Title ..." from `k` (the "~K"): the channel, the title, and the rest as the text.
void ReadAiring(std::string_view line, std::size_t k, GuideAiring& airing) {
    std::size_t p = k + 2;
    while (p < line.size() && line[p] == ' ') ++p;
    std::size_t end = line.find(' ', p);
    if (end == std::string_view::npos) end = line.size();
    airing.channel = std::string(line.substr(p, end - p));
    const std::size_t l = line.find("~L", end);
    if (l == std::string_view::npos) {
        airing.title = PlainText(line.substr(end));
        return;
    }
    const std::size_t titleStart = std::min(line.size(), l + 3);
    // The title ends at the next code, or where a record's next line began (a line end that the
    // picks file keeps as two blanks).
    std::size_t titleEnd = std::min(line.find('~', titleStart), line.find("  ", titleStart));
    if (titleEnd == std::string_view::npos) titleEnd = line.size();
    airing.title = Trim(line.substr(titleStart, titleEnd - titleStart));
    airing.text = PlainText(line.substr(titleEnd));
}

int MonthFromName(std::string_view name) {
    static const char* const kNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 0; m < 12; ++m)
        if (name.substr(0, 3) == kNames[m]) return m;
    return -1;
}

int LengthFromText(std::string_view text) {
    const std::size_t at = text.find("Length: ");
    if (at == std::string_view::npos) return 0;
    const int minutes = std::atoi(std::string(text.substr(at + 8, 5)).c_str());
    return minutes > 0 && minutes <= 24 * 60 ? minutes : 0;
}

} // namespace

std::vector<GuideAiring> ParseGuideAirings(std::string_view guide) {
    std::vector<GuideAiring> airings;
    std::optional<ListingKey> heading;
    int trailerYear = 0, trailerMonth = -1;
    bool inAiring = false;
    for (const std::string& line : MarkupLines(guide)) {
        if (line.empty()) continue;
        if (line.rfind("~A ~C", 0) == 0) continue; // the title line
        if (line.rfind("~I ", 0) == 0) {
            // "~I Friday December 25, 2026 ~J": the month name and the year.
            const std::string date = PlainText(line);
            const std::size_t first = date.find(' ');
            if (first != std::string::npos) trailerMonth = MonthFromName(date.substr(first + 1));
            const std::size_t last = date.rfind(' ');
            trailerYear = std::atoi(date.c_str() + (last == std::string::npos ? 0 : last + 1));
            inAiring = false;
            continue;
        }
        const std::size_t colour = line.find("~(");
        const std::size_t k = line.find("~K");
        if (colour != std::string::npos && (k == std::string::npos || colour < k)) {
            // A heading: the date and time after the colour code.
            const std::size_t close = line.find(')', colour);
            const std::size_t start = close == std::string::npos ? line.size() : std::min(line.size(), close + 2);
            heading = ParseListingTime(std::string_view(line).substr(start));
            inAiring = false;
            if (k == std::string::npos) continue;
        }
        if (k != std::string::npos) {
            if (!heading) continue;
            GuideAiring a;
            a.month = heading->month + 1;
            a.day = heading->day;
            a.minuteOfDay = heading->minuteOfDay;
            ReadAiring(line, k, a);
            airings.push_back(std::move(a));
            inAiring = true;
            continue;
        }
        if (inAiring) {
            const std::string more = PlainText(line);
            if (more.empty()) continue;
            std::string& text = airings.back().text;
            text += (text.empty() ? "" : "\n") + more;
        }
    }
    if (trailerYear <= 0) {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        trailerYear = tm.tm_year + 1900;
        trailerMonth = tm.tm_mon;
    }
    for (GuideAiring& a : airings) {
        a.year = trailerYear;
        if (trailerMonth >= 0 && a.month - 1 < trailerMonth - 6) ++a.year;
        if (trailerMonth >= 0 && a.month - 1 > trailerMonth + 6) --a.year;
        if (const int length = LengthFromText(a.text); length > 0) a.lengthMinutes = length;
    }
    return airings;
}

} // namespace zlvo::guide
