// The personal guide store: channel tables, listing keys, the profile file, the guide document,
// the picks file, the merged guide and the removal of past picks.
#include "guide/guide_store.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "zlv/atomic_file.h"

namespace zlvo::guide {

namespace {

// --- Channel tables ---------------------------------------------------------------------------

struct LongName {
    const char* call;
    const char* name;
};
// Call signs without an entry here need no placeholder row, since LongNameOf falls back to the
// call sign itself.
const LongName kLongNames[] = {
    {"A&E", "Arts & Entertainment Network"},
    {"AMC", "American Movie Classic"},
    {"BET", "Black Entertainment Television"},
    {"BRAV", "Bravo"},
    {"CNN", "Cable News Network"},
    {"COM", "Comedy Central"},
    {"CSPN", "C-SPAN"},
    {"DIS", "The Disney Channel"},
    {"DSC", "The Discovery Channel"},
    {"E!", "E! Entertainment Television"},
    {"ENC", "Encore"},
    {"FAM", "The Family Channel"},
    {"GALA", "Galavision"},
    {"HBO", "Home Box Office"},
    {"HBO2", "Home Box Office2"},
    {"HBO3", "Home Box Office3"},
    {"HOT", "Hot Choice"},
    {"HSN", "Home Shopping Network"},
    {"LIFE", "Lifetime"},
    {"MAX", "Cinema"},
    {"MAX2", "Cinema 2"},
    {"MSG", "Madison Square Garden Network"},
    {"NICK", "Nickelodeon"},
    {"PLAY", "Playboy"},
    {"REQ1", "Request 1"},
    {"REQ2", "Request 2"},
    {"SCI", "Sci-Fi Channel"},
    {"SHO", "Showtime"},
    {"TBS", "WTBS"},
    {"TLC", "The Learning Channel"},
    {"TMC", "The Movie Channel"},
    {"TNN", "The Nashville Network"},
    {"TNT", "Turner Network Television"},
    {"USA", "USA Network"},
    {"VC", "Viewer's Choice"},
};

// The first table has its own name for REQ1, tested before the shared list so that the shared
// "Request 1" does not win. A call sign not in the list, such as "CNBC" or a channel number, comes
// back unchanged, so its row shows the same text twice.
std::string LongNameOf(int table, const std::string& call) {
    if (table == 0 && call == "REQ1") return "Request Television";
    for (const LongName& n : kLongNames)
        if (call == n.call) return n.name;
    return call;
}

// Short names by table, in row order; the same rows as the demo host's areas.
const std::vector<std::string> kShortNames[3] = {
    {"2",    "4",   "5",    "7",   "9",    "11",   "13",   "21",  "25",  "31",  "41",  "47",
     "50",   "55",  "A&E",  "AMC", "BET",  "BRAV", "CH",   "CNBC", "CNN", "COM", "CRT", "CSPN",
     "DIS",  "DSC", "E!",   "ENC", "ESN2", "ESPN", "FAM",  "FLIX", "GALA", "HBO", "HOT", "LIFE",
     "MAX",  "MSG", "MTV",  "NICK", "NSP", "PLAY", "REQ1", "REQ2", "SC",  "SCI", "SHO", "SPCE",
     "STRZ", "TBS", "TLC",  "TMC", "TNN",  "TNT",  "TOON", "USA",  "VC",  "VH-1"},
    {"3",    "6",    "10",   "12",  "17",  "23",  "29",   "39",   "40",   "48",   "52",   "57",
     "61",   "A&E",  "AMC",  "BET", "BRAV", "CH", "CNBC", "CNN",  "COM",  "CRT",  "CSPN", "DIS",
     "DSC",  "E!",   "ENC",  "ESN2", "ESPN", "FAM", "FLIX", "HBO", "HBO2", "HBO3", "HOT",  "HSN",
     "LIFE", "MAX",  "MTV",  "NICK", "NOST", "PRSM", "QVC", "REQ1", "REQ2", "SC",   "SCI",  "SHO",
     "SPCE", "STRZ", "TBS",  "TLC", "TMC",  "TNN", "TNT",  "TOON", "USA",  "VC",   "VH-1", "WOR"},
    {"2",    "5",    "7",    "9",    "11",  "20",  "26",   "32",   "38",   "44",   "50",   "56",
     "66",   "A&E",  "AMC",  "BET",  "BRAV", "CH", "CNBC", "CNN",  "COM",  "CRT",  "CSPN", "DIS",
     "DSC",  "E!",   "ENC",  "ESN2", "ESPN", "FAM", "FLIX", "HBO", "HBO2", "HBO3", "HSN",  "LIFE",
     "MAX",  "MAX2", "MTV",  "NICK", "QVC", "REQ1", "REQ2", "SC",   "SCI",  "SPCE", "STRZ", "TBS",
     "TLC",  "TMC",  "TNN",  "TNT",  "TOON", "USA", "VC",   "VH-1", "WOR"},
};

// The second area's numbered channels carry the identifiers of the first area's.
const char* const kSecondAreaNumberedIds[13] = {"CHAN2",  "CHAN4",  "CHAN11", "CHAN13", "CHAN13", "CHAN21", "CHAN25",
                                                "CHAN31", "CHAN41", "CHAN47", "CHAN50", "CHAN55", "CHAN55"};

// Rows keep the order of kShortNames. That order must stay stable, because the network list is
// filled from these rows and a saved selection records row positions, not names. "AMC" in the
// first table gets the markup " ~K AMC ~L American Movie Classic" and the identifier "CHANAMC".
std::vector<ChannelRow> BuildTable(int table) {
    std::vector<ChannelRow> rows;
    const auto& names = kShortNames[table];
    rows.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& s = names[i];
        ChannelRow row;
        row.markup = " ~K " + s + " ~L " + LongNameOf(table, s);
        // The bound 13 is both the length of kSecondAreaNumberedIds and the count of numbered
        // channels that lead the second table, so the three must change together. Identifiers
        // there are not unique: rows "12" and "17" both get "CHAN13".
        row.identifier = (table == 1 && i < 13) ? std::string(kSecondAreaNumberedIds[i]) : "CHAN" + s;
        row.shortName = s;
        rows.push_back(std::move(row));
    }
    return rows;
}

// --- Small text helpers -----------------------------------------------------------------------

// The number in `text` after leading blanks (digits only); empty when there are no digits.
std::optional<int> NumberIn(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    int value = 0;
    bool any = false;
    // The bound on value ends the loop long before an int could overflow: at most 999999 can come
    // out, and "1234567" yields 123456. Whatever follows the digits is ignored, so "30 PM" gives
    // 30.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 100000) {
        value = value * 10 + (text[i] - '0');
        any = true;
        ++i;
    }
    if (!any) return std::nullopt;
    return value;
}

// The text of one line: up to, not including, its CR or LF.
std::string_view LineAt(std::string_view text, std::size_t start) {
    // A start at or past the end gives an empty view, where substr would throw for a start beyond
    // the size. FindListingPosition relies on this when it skips six characters into a short line.
    if (start >= text.size()) return {};
    const std::size_t end = text.find_first_of("\r\n", start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Converts to local time in the caller's own buffer, so no static tm is shared between callers.
void LocalTm(std::time_t t, std::tm& tm) { localtime_r(&t, &tm); }

const char* const kDayAbbrev[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
// Indexed by the zero-based month, as in tm_mon. ParseListingTime compares exactly against these
// capitals, so a month written "Jan" is not recognised.
const char* const kMonthAbbrev[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The clear drops the caller's earlier contents before the read, so they cannot pass for the
// file's.
bool ReadFile(const std::string& path, std::string& text) {
    text.clear();
    return zlv::ReadWholeFile(path, text);
}

// The error_code overload does not throw. A path that cannot be examined counts as absent.
bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// A file that is missing or cannot be removed is passed over without a report, and nothing is
// thrown.
void RemoveFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// Lines of the profile text: CR LF, LF or a lone CR end a line; the last empty piece after a final
// line end is no line.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(pos));
            break;
        }
        lines.emplace_back(text.substr(pos, end - pos));
        // Steps over the LF of a CR LF pair so that it does not produce an extra empty line. Real
        // empty lines are kept: "a", CR LF, CR LF, "b" gives "a", "" and "b".
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        pos = end + 1;
    }
    return lines;
}

// Used on text bound for a line-based file or the guide markup, where an embedded line end would
// split one item into two and shift what follows. Each CR or LF becomes one blank, so the length
// stays the same.
std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

} // namespace

// --- Channel tables ---------------------------------------------------------------------------

int ChannelTableIndex(int listingArea) { return listingArea == 0 ? 0 : listingArea == 1 ? 1 : 2; }

const std::vector<ChannelRow>& ChannelTable(int listingArea) {
    // All three tables are built together on the first call and then live until the program ends,
    // so the returned reference may be kept. Initialisation of a local static is thread-safe.
    static const std::vector<ChannelRow> tables[3] = {BuildTable(0), BuildTable(1), BuildTable(2)};
    return tables[ChannelTableIndex(listingArea)];
}

// The match is exact, including case. The result is a zero-based row, or -1 when the area does not
// have the channel.
int ChannelRowOf(int listingArea, std::string_view shortName) {
    const auto& table = ChannelTable(listingArea);
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].shortName == shortName) return static_cast<int>(i);
    return -1;
}

// --- Listing keys -----------------------------------------------------------------------------

std::optional<ListingKey> ParseListingTime(std::string_view text) {
    // The month sits at offsets 4 to 6 and the day at 8 and 9, as in "SUN JAN 05  8:00 PM". The
    // length check guarantees three month characters and keeps substr(4, 3) in range. The first
    // four characters are not looked at, which lets PurgeKeyText put "xxx " there.
    if (text.size() < 7) return std::nullopt;
    ListingKey key;
    int month = -1;
    for (int m = 0; m < 12; ++m)
        if (text.substr(4, 3) == kMonthAbbrev[m]) month = m;
    if (month < 0) return std::nullopt;
    key.month = month;
    // A text of seven characters would make substr(8, 2) throw, hence the second length check. The
    // day must have a digit but is not checked against the length of the month.
    const auto day = NumberIn(text.size() > 8 ? text.substr(8, 2) : std::string_view{});
    if (!day) return std::nullopt;
    key.day = *day;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    // At most two characters before the first colon are read as the hour, so " 8:00" and "12:30"
    // both work. An hour or minute without digits counts as 0 and does not make the text invalid.
    const std::size_t hourStart = colon >= 2 ? colon - 2 : 0;
    int hours = NumberIn(text.substr(hourStart, colon - hourStart)).value_or(0);
    const int minutes = NumberIn(text.substr(colon + 1)).value_or(0);
    // Reads past the end as a NUL character, so a text that stops right after its minutes can
    // still be tested for a half-day marker.
    auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
    // "8:00 PM" and "8:00PM" both count as afternoon (the fourth character after the colon).
    const bool afternoon = at(colon + 4) == 'P' || at(colon + 4) == 'M';
    // On a twelve-hour clock 12 o'clock starts the half day: 12:30 AM is just after midnight,
    // 12:30 PM just after noon.
    const bool twelveHour = at(colon + 3) == 'A' || at(colon + 3) == 'P' || at(colon + 4) == 'A' ||
                            at(colon + 4) == 'P';
    if (twelveHour && hours == 12) hours = 0;
    // "8:00 PM" gives 480 + 720 = 1200 and "12:30 AM" gives 30. A time without a marker is taken
    // on the 24-hour clock, so "20:00" also gives 1200.
    key.minuteOfDay = hours * 60 + minutes + (afternoon ? 720 : 0);
    return key;
}

// Negative when a comes first, zero when both name the same minute, positive otherwise. The year
// is not part of a key, so the order holds for listings close together in time but does not form
// one consistent order over a whole year.
int CompareListingKeys(const ListingKey& a, const ListingKey& b) {
    if (a.month != b.month) {
        // Listings span two weeks, so months far apart are December and January of the next year.
        const int diff = a.month - b.month;
        // For December (11) against January (0) the difference is 11, so the result is -1 and
        // December comes first. A difference of six months or less follows the calendar.
        if (diff > 6 || diff < -6) return diff > 0 ? -1 : 1;
        return diff;
    }
    if (a.day != b.day) return a.day - b.day;
    return a.minuteOfDay - b.minuteOfDay;
}

std::optional<ListingPosition> FindListingPosition(std::string_view keyText, std::string_view document,
                                                   SearchKind kind) {
    // Just the first line of keyText counts, so a caller may pass a whole record. A key that does
    // not parse gives no position at all.
    const auto key = ParseListingTime(LineAt(keyText, 0));
    if (!key) return std::nullopt;
    // The picks must already be in time order: the scan ends at the first line that is not earlier
    // than the key. Lines behind that point are therefore not checked here, and PurgedPicksText
    // checks them itself.
    if (kind == SearchKind::Picks) {
        std::size_t line = 0;
        while (line < document.size()) {
            // A line: "~~ " and the record's three leading characters, then the listing text.
            const auto entry = ParseListingTime(LineAt(document, line + 6));
            if (!entry) return std::nullopt;
            const int cmp = CompareListingKeys(*entry, *key);
            // The offset is the start of the line, not of its time text, so a new line can be
            // inserted there and a purge can cut there.
            if (cmp >= 0) return ListingPosition{line, cmp == 0};
            const std::size_t end = document.find("\r\n", line);
            if (end == std::string_view::npos) break;
            line = end + 2;
        }
        // Each pick is earlier than the key, or there are none. The end of the document is the
        // position, which means append for an insertion and drop everything for a purge.
        return ListingPosition{document.size(), false};
    }

    // Guide document: each programme entry follows the colour code "~(r,g,b) ".
    std::size_t pos = 0;
    std::size_t stop = std::string_view::npos;
    bool equal = false;
    for (;;) {
        const std::size_t code = document.find("~(", pos);
        if (code == std::string_view::npos) break;
        const std::size_t close = document.find(')', code);
        if (close == std::string_view::npos) return std::nullopt;
        // Steps over the closing bracket and the blank after it. For "~(0,0,255) SUN JAN 05" the
        // entry starts at the "S".
        const std::size_t entry = close + 2;
        if (entry > document.size()) return std::nullopt;
        std::string_view text = document.substr(entry);
        const std::size_t next = text.find("~~");
        // Cuts the text at the next "~~" so that a colon in a later part of the document is not
        // taken for this entry's time.
        if (next != std::string_view::npos) text = text.substr(0, next);
        const auto entryKey = ParseListingTime(text);
        if (!entryKey) return std::nullopt;
        const int cmp = CompareListingKeys(*entryKey, *key);
        if (cmp >= 0) {
            stop = entry;
            equal = cmp == 0;
            break;
        }
        pos = entry;
    }
    auto trailer = [&]() -> std::optional<ListingPosition> {
        // The date trailer opens with the last "~I" of the document, hence the search from the
        // back. A document without one is treated as damaged.
        const std::size_t i = document.rfind("~I");
        if (i == std::string_view::npos || i < 1) return std::nullopt;
        return ListingPosition{i, false};
    };
    if (stop == std::string_view::npos) return trailer();
    if (!equal) {
        // Looks backwards for the "~A" that opens the later entry, so the new text lands ahead of
        // that entry's whole markup and not between "~A" and its colour code. An offset below 2 is
        // the "~A" that opens the document, which means the entry has none of its own.
        const std::size_t a = document.rfind("~A", stop);
        if (a == std::string_view::npos || a < 2) return std::nullopt;
        return ListingPosition{a, false};
    }
    // With an equal time the pick joins the existing entry. The next "~A" opens the block after
    // the heading, and inserting there puts the pick's channel directly below the programme it
    // belongs to.
    const std::size_t a = document.find("~A", stop);
    if (a != std::string_view::npos) return ListingPosition{a, true};
    // The entry of the same time is the last one: the pick goes before the date trailer.
    auto t = trailer();
    if (t) t->equalKey = true;
    return t;
}

// --- Guide lists ------------------------------------------------------------------------------

const char* GuideListName(int list) {
    static const char* const kNames[kGuideListCount] = {"Date", "Time", "Category", "Actor Name", "Show Name", "Network"};
    // An index outside the six lists gives an empty string, never a null pointer.
    return list >= 0 && list < kGuideListCount ? kNames[list] : "";
}

// Fourteen items with today first, each a weekday and a two-digit day such as "SUN 05". They are
// computed from now, so a given row stands for a different date tomorrow.
std::vector<std::string> DateItems(std::time_t now) {
    std::vector<std::string> items;
    for (int i = 0; i < 14; ++i) {
        std::tm tm{};
        LocalTm(now + static_cast<std::time_t>(i) * 86400, tm);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%s %02d", kDayAbbrev[tm.tm_wday % 7], tm.tm_mday);
        items.emplace_back(buf);
    }
    return items;
}

std::vector<std::string> TimeItems() {
    std::vector<std::string> items;
    for (int i = 0; i < 24; ++i) {
        // The rows run in half hours from 6:00 am to 5:30 pm: row 12 gives hour 12 and "12:00 pm",
        // and row 23 gives 6 + 11 = 17 and "5:30 pm".
        const int h = 6 + i / 2;
        const char* minutes = i % 2 ? "30" : "00";
        char buf[16];
        if (h < 12)
            std::snprintf(buf, sizeof buf, "%d:%s am", h, minutes);
        else
            std::snprintf(buf, sizeof buf, "%d:%s pm", h == 12 ? 12 : h - 12, minutes);
        items.emplace_back(buf);
    }
    return items;
}

// --- Paths ------------------------------------------------------------------------------------

std::string GuidePaths::Profile() const { return dir + "/" + userId + ".dat"; }
std::string GuidePaths::GuideDocument() const { return dir + "/" + userId + ".ptv"; }
std::string GuidePaths::Picks() const { return dir + "/" + userId + ".pck"; }
std::string GuidePaths::Template() const { return dir + "/pzlvo.dat"; }
// The name does not contain the user id, so all users of one directory share this file and each
// merge replaces the previous result.
std::string GuidePaths::MergedGuide() const { return dir + "/final.tmp"; }

// The id becomes part of a file name. A slash would lead to another directory, a leading dot would
// allow names like "..", and a NUL would cut the path short in the system call. Functions that
// open a user's files test this first.
bool UsableUserId(std::string_view userId) {
    return !userId.empty() && userId.find('/') == std::string_view::npos && userId.front() != '.' &&
           userId.find('\0') == std::string_view::npos;
}

// --- Profile file -----------------------------------------------------------------------------

GuideProfile ParseGuideProfile(std::string_view text) {
    // The layout is purely positional: for each section a count line and that many items, then one
    // line per selection, then the tail. A text that ends early is accepted, and whatever was not
    // reached stays empty.
    GuideProfile profile;
    std::vector<std::string> lines = SplitLines(text);
    // Caps each line at 255 bytes before anything is interpreted, so the limit also holds for
    // selection lines and the tail.
    for (auto& l : lines)
        if (l.size() > 255) l.resize(255);
    std::size_t i = 0;
    for (auto& section : profile.sections) {
        if (i >= lines.size()) break;
        // A count line without a number counts as 0, so the next line is then read as the
        // following section's count. A count larger than the remaining lines takes what is there.
        const int count = std::max(0, NumberIn(lines[i++]).value_or(0));
        for (int k = 0; k < count && i < lines.size(); ++k) section.push_back(lines[i++]);
    }
    for (auto& selection : profile.selectionLines) {
        if (i >= lines.size()) break;
        selection = lines[i++];
    }
    // Lines beyond the known layout are carried along, so reading and rewriting a profile does not
    // lose them.
    profile.tail.assign(lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end());
    return profile;
}

// The counterpart of ParseGuideProfile; the order of sections, selections and tail must match it.
// Counts are taken from the actual section sizes, and OneLine keeps an item from occupying more
// lines than its count allows for.
std::string FormatGuideProfile(const GuideProfile& profile) {
    std::string out;
    auto line = [&out](std::string_view text) {
        out += OneLine(text);
        out += "\r\n";
    };
    for (const auto& section : profile.sections) {
        line(std::to_string(section.size()));
        for (const auto& item : section) line(item);
    }
    // An empty selection is written as a single blank, the same form SelectionLine gives for no
    // selection. StoredSelection reads it back as nothing selected.
    for (const auto& selection : profile.selectionLines) line(selection.empty() ? std::string(" ") : selection);
    for (const auto& extra : profile.tail) line(extra);
    return out;
}

GuideProfile ReadGuideProfile(const GuidePaths& paths) {
    if (!UsableUserId(paths.userId)) return {};
    std::string text;
    // On first use the profile starts from the shared template. Without a readable template the
    // result is an empty profile and no file is created.
    if (!Exists(paths.Profile())) {
        std::string templ;
        if (!ReadFile(paths.Template(), templ)) return {};
        // The copy is what later operations rewrite; when it cannot be made the template's
        // contents still serve this read.
        zlv::WriteFileAtomic(paths.Profile(), templ);
        return ParseGuideProfile(templ);
    }
    if (!ReadFile(paths.Profile(), text)) return {};
    return ParseGuideProfile(text);
}

// Replaces the whole file, so the caller must pass a complete profile, including the tail it read
// earlier.
bool WriteGuideProfile(const GuidePaths& paths, const GuideProfile& profile) {
    if (!UsableUserId(paths.userId)) return false;
    return zlv::WriteFileAtomic(paths.Profile(), FormatGuideProfile(profile));
}

std::vector<std::string> GuideListItems(const GuideProfile& profile, int list, int listingArea, std::time_t now) {
    switch (list) {
    case kListDate: return DateItems(now);
    case kListTime: return TimeItems();
    case kListCategory:
    case kListActor:
    // The subtraction maps the three editable lists to sections 0 to 2, which requires their
    // constants to be consecutive. The other lists are computed and have no section in the
    // profile.
    case kListShow: return profile.sections[static_cast<std::size_t>(list - kListCategory)];
    case kListNetwork: {
        std::vector<std::string> names;
        for (const auto& row : ChannelTable(listingArea)) names.push_back(row.shortName);
        return names;
    }
    default: return {};
    }
}

// Turns stored one-based positions into zero-based rows: "3|7" gives 2 and 6. Pieces without a
// number and zeros are dropped. Rows are not compared with the length of the list, which may have
// changed since the save.
std::vector<int> StoredSelection(const GuideProfile& profile, int list) {
    std::vector<int> selected;
    if (list < 0 || list >= kGuideListCount) return selected;
    std::string_view line = profile.selectionLines[static_cast<std::size_t>(list)];
    std::size_t pos = 0;
    // The comparison includes the end, so an empty line still makes one pass, and that pass adds
    // nothing. After the last piece pos is one past the end and the loop stops.
    while (pos <= line.size()) {
        std::size_t bar = line.find('|', pos);
        if (bar == std::string_view::npos) bar = line.size();
        const int k = NumberIn(line.substr(pos, bar - pos)).value_or(0);
        if (k > 0) selected.push_back(k - 1);
        pos = bar + 1;
    }
    return selected;
}

// Takes its argument by value because it sorts it. The rows 6, 2, 2 become "3|7": sorted, without
// duplicates and counted from one. Negative rows are left out.
std::string SelectionLine(std::vector<int> selected) {
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    std::string line;
    for (int k : selected) {
        if (k < 0) continue;
        if (!line.empty()) line += '|';
        line += std::to_string(k + 1);
    }
    return line.empty() ? std::string(" ") : line;
}

// Reads the profile, changes one list and writes everything back, so the other lists and the tail
// survive. For date, time and network the items are ignored and just the selection is reset.
bool SaveGuideList(const GuidePaths& paths, int list, const std::vector<std::string>& items) {
    if (list < 0 || list >= kGuideListCount) return false;
    GuideProfile profile = ReadGuideProfile(paths);
    if (list >= kListCategory && list <= kListShow) {
        auto& section = profile.sections[static_cast<std::size_t>(list - kListCategory)];
        section.clear();
        for (const auto& item : items) section.push_back(OneLine(item));
    }
    // The stored positions referred to the previous items and could now point at different ones,
    // so the selection goes together with them. A caller that wants to keep one must call
    // SaveGuideSelection afterwards.
    profile.selectionLines[static_cast<std::size_t>(list)] = " ";
    return WriteGuideProfile(paths, profile);
}

bool SaveGuideSelection(const GuidePaths& paths, int list, const std::vector<int>& selected) {
    if (list < 0 || list >= kGuideListCount) return false;
    GuideProfile profile = ReadGuideProfile(paths);
    profile.selectionLines[static_cast<std::size_t>(list)] = SelectionLine(selected);
    return WriteGuideProfile(paths, profile);
}

// Fills just the fifth of the six form fields; the others stay empty. Rows outside showItems are
// dropped, which covers a stored selection that outlived a shorter list.
std::array<std::string, 6> BuildShowSearch(const std::vector<std::string>& showItems, const std::vector<int>& selected) {
    std::array<std::string, 6> fields;
    std::vector<int> chosen;
    for (int k : selected)
        if (k >= 0 && static_cast<std::size_t>(k) < showItems.size()) chosen.push_back(k);
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    // Runs after sorting and removing duplicates, so the 20 kept are the lowest rows and a
    // repeated row does not use up a place.
    if (chosen.size() > 20) chosen.resize(20);
    std::string& shows = fields[4];
    for (int k : chosen) {
        // Names are cut to 16 bytes before blanks are replaced: "Star Trek Voyager" becomes
        // "Star_Trek_Voyage". Names are then joined with "^".
        std::string name = showItems[static_cast<std::size_t>(k)].substr(0, 16);
        std::replace(name.begin(), name.end(), ' ', '_');
        if (!shows.empty()) shows += '^';
        shows += name;
    }
    return fields;
}

// --- Guide document ---------------------------------------------------------------------------

std::string GuideDocumentText(std::string_view userId, const std::vector<std::string>& lines, std::time_t now) {
    static const char* const kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static const char* const kMonths[12] = {"January", "Feburary", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
    std::string doc = "~A ~C ";
    doc += userId;
    doc += "'s Personal Zelvo ~B ~D ";
    for (const auto& raw : lines) {
        const std::string line = OneLine(raw);
        // A line that already starts with markup is a block below a programme and gets just a
        // break and "~A". Any other line is a programme heading and gets the colour code by which
        // FindListingPosition and GuideEntriesValid recognise entries, so its text must start with
        // a listing time.
        if (!line.empty() && line[0] == '~')
            doc += "~~ ~A " + line + " ";
        else
            doc += "~~ ~~ ~A ~M ~(0,0,255) " + line + " ~N ~B ";
    }
    std::tm tm{};
    LocalTm(now, tm);
    char date[64];
    std::snprintf(date, sizeof date, "%s %s %d, %d", kDays[tm.tm_wday % 7], kMonths[tm.tm_mon % 12], tm.tm_mday,
                  tm.tm_year + 1900);
    // The trailer has to come last, because FindListingPosition takes the last "~I" as the end of
    // the programmes and places late picks before it.
    doc += "~~ ~I ";
    doc += date;
    doc += " ~J";
    return doc;
}

bool WriteGuideDocument(const GuidePaths& paths, const std::vector<std::string>& lines, std::time_t now) {
    if (!UsableUserId(paths.userId)) return false;
    return zlv::WriteFileAtomic(paths.GuideDocument(), GuideDocumentText(paths.userId, lines, now));
}

// --- Picks ------------------------------------------------------------------------------------

bool IsPickableRecord(std::string_view record) {
    // A record has three leading characters before its listing text. The size tests come first,
    // and the time must parse because the pick is later sorted by it.
    return record.size() <= 1024 && record.size() > 3 && ParseListingTime(LineAt(record, 3)).has_value();
}

// Expects a record that passed IsPickableRecord, since skipping three characters throws on
// anything shorter. No result means that a stored line before the insertion point could not be
// parsed.
std::optional<std::string> InsertPick(std::string_view picksText, std::string_view record) {
    const std::string rec = OneLine(record);
    if (picksText.empty()) return "~~ " + rec + "\r\n";
    const auto pos = FindListingPosition(std::string_view(rec).substr(3), picksText, SearchKind::Picks);
    if (!pos) return std::nullopt;
    std::string out;
    // A new time gets its own line at the sorted position, which keeps the file in the order that
    // later searches depend on.
    if (!pos->equalKey) {
        out.append(picksText.substr(0, pos->offset));
        out += "~~ " + rec + "\r\n";
        out.append(picksText.substr(pos->offset));
        return out;
    }
    // A pick at an existing time extends that line, so one line holds all channels picked for the
    // same minute. The title already stored there stays.
    std::size_t lineEnd = picksText.find('\r', pos->offset);
    if (lineEnd == std::string_view::npos) lineEnd = picksText.size();
    std::size_t k = rec.find("~K");
    // Without "~K" the whole listing text after the three leading characters is appended, so no
    // part of the listing is lost.
    if (k == std::string::npos) k = 3;
    out.append(picksText.substr(0, lineEnd));
    out += " ~~ ~A ";
    out += rec.substr(k);
    out.append(picksText.substr(lineEnd));
    return out;
}

PickResult AddPick(const GuidePaths& paths, std::string_view record) {
    if (!IsPickableRecord(record)) return PickResult::NotListing;
    if (!UsableUserId(paths.userId)) return PickResult::CannotOpen;
    std::string text;
    // A missing file means no picks yet and leaves text empty. A file that exists but cannot be
    // read stops here, because going on would replace it with the new pick alone.
    if (Exists(paths.Picks()) && !ReadFile(paths.Picks(), text)) return PickResult::CannotOpen;
    const auto updated = InsertPick(text, record);
    if (!updated) return PickResult::Damaged;
    if (!zlv::WriteFileAtomic(paths.Picks(), *updated)) return PickResult::CannotOpen;
    return PickResult::Added;
}

// --- Merged guide -----------------------------------------------------------------------------

namespace {

// Every programme entry of the guide (the text after each colour code) has a valid key.
bool GuideEntriesValid(std::string_view guide) {
    // Stands in for the check that FindListingPosition makes along the way: with no picks to
    // place, MergeGuideText would otherwise pass a damaged guide through.
    std::size_t pos = 0;
    for (;;) {
        const std::size_t code = guide.find("~(", pos);
        if (code == std::string_view::npos) return true;
        const std::size_t close = guide.find(')', code);
        if (close == std::string_view::npos || close + 2 > guide.size()) return false;
        if (!ParseListingTime(guide.substr(close + 2))) return false;
        pos = close + 2;
    }
}

// A view into the picks text, which must outlive the list that PickLines returns.
struct PickLine {
    std::string_view text; // the line without its CR LF
    std::size_t next;      // where the next line starts
};

std::vector<PickLine> PickLines(std::string_view picks) {
    std::vector<PickLine> lines;
    std::size_t pos = 0;
    while (pos < picks.size()) {
        // Just CR LF ends a line here. A final CR LF adds no empty line, and a last line without
        // one is still returned.
        const std::size_t end = picks.find("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.push_back({picks.substr(pos), picks.size()});
            break;
        }
        lines.push_back({picks.substr(pos, end - pos), end + 2});
        pos = end + 2;
    }
    return lines;
}

} // namespace

std::optional<std::string> MergeGuideText(std::string_view guide, std::string_view picks) {
    if (guide.find('\0') != std::string_view::npos) return std::nullopt;
    if (picks.empty()) {
        if (!GuideEntriesValid(guide)) return std::nullopt;
        return std::string(guide);
    }
    struct Placed {
        std::size_t at;
        bool equal;
        std::string_view line;
    };
    std::vector<Placed> placed;
    for (const PickLine& pick : PickLines(picks)) {
        // Picks beyond the limit are left out without an error. As the file is in time order,
        // these are the latest ones.
        if (placed.size() >= static_cast<std::size_t>(kMaxMergedPicks)) break;
        if (pick.text.size() < 6) return std::nullopt;
        const auto pos = FindListingPosition(pick.text.substr(6), guide, SearchKind::Guide);
        if (!pos) return std::nullopt;
        // Offsets refer to the unchanged guide, which is why all picks are placed before any text
        // is inserted.
        placed.push_back({pos->offset, pos->equalKey, pick.text});
    }
    // The copy loop needs ascending offsets, since p.at - from would wrap around otherwise. The
    // sort is stable so that picks landing at the same offset keep their time order from the file.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.at < b.at; });
    std::string out;
    std::size_t from = 0;
    for (const Placed& p : placed) {
        out.append(guide.substr(from, p.at - from));
        from = p.at;
        const std::string_view line = p.line;
        // Splits the pick after its six leading characters into heading and channels. Without "~K"
        // the whole line is heading and the channel part stays empty.
        std::size_t k = line.find("~K", 6);
        if (k == std::string_view::npos) k = line.size();
        std::string_view channelPart = line.substr(k);
        // The stored record ends with its own blank; the pick's closing " ~~ " supplies one.
        if (!channelPart.empty() && channelPart.back() == ' ') channelPart.remove_suffix(1);
        // A time the guide does not have needs a complete entry: colour code, heading, break, then
        // the channel. At an equal time the heading is already there, so the channel part alone is
        // added. The closing " ~~ " separates it from the "~A" it was put in front of.
        if (!p.equal) {
            out += "~A ~M ~(0,0,255) ";
            out.append(line.substr(6, k - 6));
            out += "~N ~~ ";
        } else {
            out += "~A ";
        }
        out.append(channelPart);
        out += " ~~ ";
    }
    out.append(guide.substr(from));
    return out;
}

MergeResult MergeGuide(const GuidePaths& paths) {
    if (!UsableUserId(paths.userId) || !Exists(paths.GuideDocument())) return MergeResult::NoGuide;
    std::string guide, picks;
    if (!ReadFile(paths.GuideDocument(), guide)) return MergeResult::ReadError;
    // Having no picks file is normal and leaves picks empty, in which case the merged guide is the
    // checked guide itself.
    if (Exists(paths.Picks()) && !ReadFile(paths.Picks(), picks)) return MergeResult::ReadError;
    const auto merged = MergeGuideText(guide, picks);
    if (!merged) {
        // Removing the document makes the next call answer NoGuide, until WriteGuideDocument
        // produces a new one.
        RemoveFile(paths.GuideDocument());
        return MergeResult::FormatError;
    }
    if (!zlv::WriteFileAtomic(paths.MergedGuide(), *merged)) return MergeResult::WriteError;
    return MergeResult::Ready;
}

// --- Guide dialogs ----------------------------------------------------------------------------

std::string CountingText(int selected, std::string_view noun) {
    // Two over the limit reads "You have selected 2 too many". Exactly at the limit the second
    // form is used, with 0 left.
    if (selected > kMaxGuideSelection) return "You have selected " + std::to_string(selected - kMaxGuideSelection) + " too many";
    return "Select up to " + std::to_string(kMaxGuideSelection - std::max(selected, 0)) + " " + std::string(noun);
}

// Splits like PickLines but returns copies, so the result may outlive the text and be edited
// before WritePickLines stores it.
std::vector<std::string> PicksFileLines(std::string_view picks) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < picks.size()) {
        const std::size_t end = picks.find("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.emplace_back(picks.substr(pos));
            break;
        }
        lines.emplace_back(picks.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

// Lines are stored in the order given, so the caller must keep them in time order. An empty list
// leaves an empty file, which the other functions treat as no picks.
bool WritePickLines(const GuidePaths& paths, const std::vector<std::string>& lines) {
    if (!UsableUserId(paths.userId)) return false;
    std::string text;
    for (const auto& line : lines) text += OneLine(line) + "\r\n";
    return zlv::WriteFileAtomic(paths.Picks(), text);
}

// --- Removing past picks ------------------------------------------------------------------------

std::string PurgeKeyText(std::time_t now) {
    std::tm tm{};
    LocalTm(now - 86400, tm);
    char buf[32];
    // The last minute of yesterday, 11 * 60 + 59 + 720 = 1439, so everything from today on is
    // kept. The text follows the listing layout because FindListingPosition parses it like any
    // other key.
    std::snprintf(buf, sizeof buf, "xxx %s %d 11:59 PM", kMonthAbbrev[tm.tm_mon % 12], tm.tm_mday);
    return buf;
}

// The error number tells the cause: 1 for a NUL character, 2 when no cut position can be found, 3
// for a line that is too short or has no valid time. It is 0 on success, and the pointer may be
// null.
std::optional<std::string> PurgedPicksText(std::string_view picks, std::string_view keyText, int* error) {
    auto fail = [error](int n) -> std::optional<std::string> {
        if (error) *error = n;
        return std::nullopt;
    };
    if (error) *error = 0;
    if (picks.find('\0') != std::string_view::npos) return fail(1);
    const auto pos = FindListingPosition(keyText, picks, SearchKind::Picks);
    if (!pos) return fail(2);
    // Checks all lines, because the position search stopped at the first one it keeps. Damage
    // further back would otherwise go unnoticed until a merge.
    for (const PickLine& line : PickLines(picks))
        if (line.text.size() < 6 || !ParseListingTime(line.text.substr(6))) return fail(3);
    // Time order makes the picks to keep one piece at the end. When all are past, the offset is
    // the text's size and the result is an empty string, which is still a success.
    return std::string(picks.substr(pos->offset));
}

std::vector<PurgeProblem> PurgeOldPicks(const std::string& dir, std::time_t now) {
    std::vector<PurgeProblem> problems;
    // Computed once, so all files get the same cut-off even if midnight passes during the run.
    const std::string key = PurgeKeyText(now);
    std::error_code ec;
    // Names are collected before any file is touched, because renaming and rewriting change the
    // directory being iterated. Sorting then gives the problems a fixed order.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::error_code fec;
        if (!entry.is_regular_file(fec)) continue;
        std::string ext = entry.path().extension().string();
        // Lower-cases the extension so that ".PCK" is found too. A file set aside ends in ".bad"
        // and is not picked up by the next run.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".pck") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string text;
        // Files that cannot be read or are empty are passed over without being reported as a
        // problem.
        if (!ReadFile(file.string(), text) || text.empty()) continue;
        int error = 0;
        const auto kept = PurgedPicksText(text, key, &error);
        if (!kept) {
            // Set aside, so that it is no longer merged and the user's picks are not lost.
            std::error_code rec;
            std::filesystem::rename(file, file.string() + ".bad", rec);
            problems.push_back({file.filename().string(), error});
            continue;
        }
        // The kept text is the tail of the original, so an equal size means nothing was dropped
        // and the file need not be rewritten.
        if (kept->size() != text.size()) zlv::WriteFileAtomic(file.string(), *kept);
    }
    return problems;
}

} // namespace zlvo::guide
