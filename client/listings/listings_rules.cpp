// The fixed tables and text rules of the search forms and hit lists.
#include "listings/listings_rules.h"

#include <cstdio>

#include "guide/guide_store.h"

namespace zlvo::listings {

namespace {
constexpr std::time_t kDay = 86400;

// localtime_r fills the caller's structure, so the result cannot be overwritten by another time
// conversion.
std::tm Local(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Without a further comma, substr takes all that is left. "A,,B" gives an empty middle item, but
// "A," gives only "A", and an empty text gives no items.
std::vector<std::string> Split(const char* names) {
    std::vector<std::string> out;
    std::string_view s(names);
    while (!s.empty()) {
        const auto comma = s.find(',');
        out.emplace_back(s.substr(0, comma));
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
    }
    return out;
}

// Only spaces are removed; tabs and line breaks stay.
std::string TrimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}
} // namespace

const std::vector<std::string>& Categories() {
    // Split on the first call and kept, so the returned reference stays valid between calls.
    static const std::vector<std::string> list = Split(
        "Adventure,Cartoon,Comedy,Comedy-Drama,Discussion,Documentary,Drama,Fantasy,Music,Musical,Mystery,"
        "Profile,Religion,Report,Science Fiction,Thriller,Travel,Western");
    return list;
}

std::string DayOfMonth(std::time_t t) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", Local(t).tm_mday);
    return buf;
}

int Weekday(std::time_t t) { return Local(t).tm_wday; }

std::vector<std::string> AirdateChoices(std::time_t now) { return guide::DateItems(now); }

std::vector<std::string> NetworkNames(int listingArea) {
    std::vector<std::string> names;
    for (const guide::ChannelRow& row : guide::ChannelTable(listingArea)) names.push_back(row.shortName);
    return names;
}

const char* PeriodName(int period) {
    static const char* const kNames[] = {"Morning", "Mid Day", "Evening", "Late Nite"};
    return period >= 0 && period < 4 ? kNames[period] : "";
}

// A period out of range becomes "ZLVT1", whereas PeriodName returns an empty text for it.
std::string PeriodId(int period) { return "ZLVT" + std::to_string(period >= 0 && period < 4 ? period + 1 : 1); }

// Period 2 with button 112: k is 7, so a half hour, and the hour is 18 + 1 = 19. That gives
// "7:30", "7:30pm" and "ZLVT44" (5 + 38 + 1).
TimeSlot SlotOf(int period, int button) {
    static const int kFirstHour[] = {6, 12, 18, 0};
    if (period < 0 || period > 3) period = 0;
    const int k = button - 105;
    // A button outside 105..116 gives a slot of three empty texts, while a wrong period was taken
    // as Morning above.
    if (k < 0 || k > 11) return {};
    const bool half = k >= 6;
    const int hour = kFirstHour[period] + k % 6; // 0..23 from midnight
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    TimeSlot slot;
    slot.label = std::to_string(shown) + (half ? ":30" : ":00");
    // Only midnight itself goes without a suffix; half past is "12:30am".
    slot.display = hour == 0 && !half ? slot.label : slot.label + (hour < 12 ? "am" : "pm");
    // The numbers 1 to 4 belong to the periods, so the slots start at 5 for midnight and end at 5
    // + 46 + 1 = 52 for 23:30.
    slot.id = "ZLVT" + std::to_string(5 + 2 * hour + (half ? 1 : 0));
    return slot;
}

// The first button is the Sunday of the current week. On a Wednesday (w = 3) buttons 3 to 16 are
// enabled; on a Saturday 6 to 19, still within the 21.
std::vector<CalendarDay> CalendarDays(std::time_t now) {
    const int w = Weekday(now);
    std::vector<CalendarDay> out;
    for (int k = 0; k < 21; ++k) out.push_back({DayOfMonth(now + (k - w) * kDay), k >= w && k <= w + 13});
    return out;
}

// Must use the same offset as CalendarDays, or a button would send another day than it shows.
std::time_t CalendarDate(std::time_t now, int k) { return now + (k - Weekday(now)) * kDay; }

std::string Cut(std::string_view text, std::size_t limit) { return std::string(text.substr(0, limit)); }

std::vector<std::string> ListingsFields(std::string_view title, std::string_view word, std::string_view category,
                                        std::string_view airdate, std::string_view network) {
    std::string t = Cut(title, 31);
    for (char& c : t)
        if (c == ' ') c = '_';
    const std::string date = Cut(airdate, 31);
    // "SUN 07" is sent as "07". The length test keeps substr from throwing on a shorter text, such
    // as the empty one of an airdate not chosen.
    return {t, Cut(word, 31), Cut(category, 31), date.size() > 4 ? date.substr(4) : std::string(), Cut(network, 31)};
}

std::vector<std::string> CalendarFields(std::string_view word, std::string_view category, std::string_view slot,
                                        std::string_view day) {
    // Each part is cut before joining, so the combined field can reach 15 + 1 + 15 = 31
    // characters.
    const std::string c = Cut(category, 15), s = Cut(slot, 15);
    return {std::string(), Cut(word, 15), c.empty() ? s : c + " " + s, Cut(day, 15), std::string()};
}

std::vector<std::string> TodayFields(std::time_t now) { return {"", "", "", DayOfMonth(now), ""}; }

// "7:00 ~b CH07 ~c News" gives the head "7:00 ", the badge "CH07" and the rest "News".
ListingsLine SplitListingsLine(std::string_view line) {
    ListingsLine out;
    const std::size_t first = line.find('~');
    out.head = std::string(line.substr(0, first));
    if (first == std::string_view::npos) return out;
    // The tilde, its code letter and the blank after it come before the channel label.
    const std::size_t labelStart = first + 3;
    if (labelStart > line.size()) return out;
    const std::size_t second = line.find('~', labelStart);
    if (second == std::string_view::npos) return out;
    out.hasBadge = true;
    out.badge = TrimBlanks(line.substr(labelStart, second - labelStart));
    // The rest starts after the second tilde's code letter; further tilde codes are dropped.
    std::string rest;
    // When the line ends right at the second tilde there is no code letter to skip, and substr
    // would throw past the end.
    const std::string_view tail = second + 2 <= line.size() ? line.substr(second + 2) : std::string_view();
    for (std::size_t i = 0; i < tail.size(); ++i) {
        // The inner loop stops on the blank or line break that ends the code, and `continue` then
        // steps over that character too: " News ~d Live" becomes " News Live".
        if (tail[i] == '~') {
            while (i < tail.size() && tail[i] != ' ' && tail[i] != '\n' && tail[i] != '\r') ++i;
            continue;
        }
        rest += tail[i];
    }
    out.rest = TrimBlanks(rest);
    return out;
}

// The names stand in button order, so Birthday has to keep its place between Leo and Libra: 1043 -
// 1037 = 6.
const char* SignName(int button) {
    static const char* const kSigns[] = {"Aquarius", "Aries",   "Cancer",  "Capricorn", "Gemini",
                                         "Leo",      "Birthday", "Libra",  "Pisces",    "Scorpio",
                                         "Sagittarius", "Taurus", "Virgo"};
    return button >= 1037 && button <= 1049 ? kSigns[button - 1037] : "";
}

} // namespace zlvo::listings
