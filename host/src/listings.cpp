// Listing areas, channel tables, calendar helpers and the TV listings read from XMLTV files.
#include "zlvhost/content.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "zlvhost/videotex.h"
#include "text_util.h"

namespace zlvhost {

namespace {

// Gives the long name for a row's short name, or nullptr when the table has none, which MakeArea
// answers by using the short name itself. The lookup is by exact, case-sensitive text.
const char* LongName(std::string_view s, int area) {
    static const std::map<std::string_view, const char*> names = {
        {"A&E", "Arts & Entertainment Network"}, {"AMC", "American Movie Classic"},
        {"BET", "Black Entertainment Television"}, {"BRAV", "Bravo"}, {"CNN", "Cable News Network"},
        {"COM", "Comedy Central"}, {"CSPN", "C-SPAN"}, {"DIS", "The Disney Channel"},
        {"DSC", "The Discovery Channel"}, {"E!", "E! Entertainment Television"}, {"ENC", "Encore"},
        {"FAM", "The Family Channel"}, {"GALA", "Galavision"}, {"HBO", "Home Box Office"},
        {"HBO2", "Home Box Office2"}, {"HBO3", "Home Box Office3"}, {"HOT", "Hot Choice"},
        {"HSN", "Home Shopping Network"}, {"LIFE", "Lifetime"}, {"MAX", "Cinema"}, {"MAX2", "Cinema 2"},
        {"MSG", "Madison Square Garden Network"}, {"NICK", "Nickelodeon"}, {"PLAY", "Playboy"},
        {"REQ2", "Request 2"}, {"SCI", "Sci-Fi Channel"}, {"SHO", "Showtime"}, {"TBS", "WTBS"},
        {"TLC", "The Learning Channel"}, {"TMC", "The Movie Channel"}, {"TNN", "The Nashville Network"},
        {"TNT", "Turner Network Television"}, {"USA", "USA Network"}, {"VC", "Viewer's Choice"},
    };
    // This long name depends on the area, so it is settled before the shared table is asked: area
    // 0 gets one form, the other areas the other.
    if (s == "REQ1") return area == 0 ? "Request Television" : "Request 1";
    auto it = names.find(s);
    return it == names.end() ? nullptr : it->second;
}

// Builds one area's table. The order of the short names is the row number that Programme::channel,
// XmltvChannel::rows and the taken flags refer to, so inserting or moving a name renumbers the
// rows after it. The index must be the area's position in Areas(), since LongName chooses by it.
Area MakeArea(const char* name, const char* tag, int index, std::initializer_list<const char*> shorts) {
    Area a{name, tag, {}};
    for (const char* s : shorts) {
        const char* l = LongName(s, index);
        // Where long and short name end up equal, MatchRow skips the row in its long-name round,
        // as the short-name round has already tried it.
        a.channels.push_back({s, l ? l : s});
    }
    return a;
}

// Substring test that ignores case. An empty needle matches everything, so Search tests for an
// empty category or word itself before calling this.
bool Contains(std::string_view hay, std::string_view needle) {
    if (needle.empty()) return true;
    return Lower(hay).find(Lower(needle)) != std::string::npos;
}

// Collapses every run of white space to one blank and trims the ends.
std::string Collapse(std::string_view s) {
    std::string out;
    bool blank = false;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            // Only notes that a blank is due. At the start out is still empty, so nothing is
            // noted, and a blank still due at the end is never written: "  a \n b " becomes "a b".
            blank = !out.empty();
            continue;
        }
        if (blank) out.push_back(' ');
        blank = false;
        out.push_back(c);
    }
    return out;
}

// Outside text as the pages show it: white space collapsed, ASCII only.
std::string Field(std::string_view s) { return Collapse(vtx::Transliterate(s)); }

// Zone abbreviations grabbers write instead of offsets (minutes east of UTC).
bool NamedZone(std::string_view name, int& offset) {
    static const std::map<std::string_view, int> zones = {
        {"UTC", 0}, {"UT", 0}, {"GMT", 0}, {"Z", 0}, {"WET", 0}, {"BST", 60}, {"IST", 60}, {"WEST", 60},
        {"CET", 60}, {"MET", 60}, {"CEST", 120}, {"MEST", 120}, {"EET", 120}, {"EEST", 180}, {"MSK", 180},
        {"EST", -300}, {"EDT", -240}, {"CST", -360}, {"CDT", -300}, {"MST", -420}, {"MDT", -360},
        {"PST", -480}, {"PDT", -420}, {"AKST", -540}, {"AKDT", -480}, {"HST", -600}, {"AST", -240},
        {"NST", -210}, {"JST", 540}, {"AEST", 600}, {"AEDT", 660}, {"ACST", 570}, {"AWST", 480},
        {"NZST", 720}, {"NZDT", 780},
    };
    std::string upper;
    for (char c : name) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    const auto it = zones.find(upper);
    if (it == zones.end()) return false;
    offset = it->second;
    return true;
}

// An XMLTV time: "YYYYMMDD[hh[mm[ss]]]" and an optional zone ("+0100", "-05:00", "BST").
struct XmltvTime {
    std::int64_t minutes = 0; // as written (wall clock)
    bool zoned = false;
    int offset = 0;           // minutes east of UTC when zoned
};
// Reads the leading run of digits as date and time and whatever follows as the zone. Returns false
// only for a bad date or time; a zone it can't read still gives true with zoned false. Example:
// "20240310143000 +0100" gives that day's minutes plus 870 and offset 60, so 13:30 UTC.
bool ParseXmltvTime(std::string_view s, XmltvTime& t) {
    std::size_t digits = 0;
    while (digits < s.size() && std::isdigit(static_cast<unsigned char>(s[digits]))) ++digits;
    if (digits < 8) return false;
    // Reads up to len digits from position at and stops at the end of the digit run, so it can't
    // run into the zone text.
    auto num = [&](std::size_t at, std::size_t len) {
        int v = 0;
        for (std::size_t i = at; i < at + len && i < digits; ++i) v = v * 10 + (s[i] - '0');
        return v;
    };
    const Date d{num(0, 4), num(4, 2), num(6, 2)};
    // Hours and minutes count only when both of their digits are there; otherwise they are 0.
    // Seconds are passed over, as the listings work in whole minutes.
    const int h = digits >= 10 ? num(8, 2) : 0, m = digits >= 12 ? num(10, 2) : 0;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || h > 23 || m > 59) return false;
    t.minutes = DaysFromDate(d) * 1440 + h * 60 + m;
    // The zone starts right after the digits, so "202403101430Z" and "202403101430 Z" read the
    // same once the blanks are trimmed.
    std::string_view zone = s.substr(digits);
    while (!zone.empty() && zone.front() == ' ') zone.remove_prefix(1);
    while (!zone.empty() && zone.back() == ' ') zone.remove_suffix(1);
    t.zoned = false;
    if (zone.empty()) return true;
    if (zone[0] == '+' || zone[0] == '-') {
        // Keeping just the digits lets "-05:00" and "-0500" share one path: "0500" gives 5 hours
        // and 0 minutes, so offset -300. Two digits are whole hours: "+01" gives 60.
        std::string hhmm;
        for (char c : zone.substr(1))
            if (std::isdigit(static_cast<unsigned char>(c))) hhmm.push_back(c);
        if (hhmm.size() != 4 && hhmm.size() != 2) return true; // unreadable: taken as wall clock
        const int zh = std::stoi(hhmm.substr(0, 2)), zm = hhmm.size() == 4 ? std::stoi(hhmm.substr(2)) : 0;
        t.offset = (zone[0] == '-' ? -1 : 1) * (zh * 60 + zm);
        t.zoned = true;
    } else {
        // An unknown zone name leaves zoned false, so the time is taken as wall clock instead of
        // the programme being dropped.
        t.zoned = NamedZone(zone, t.offset);
    }
    return true;
}

// The listing areas' clocks: Eastern for New York and Philadelphia, Central for Chicago, with the
// United States' daylight saving time (from 2007: second Sunday of March to first Sunday of
// November; before: first Sunday of April to last Sunday of October), changing at 2 AM local time.
std::int64_t NthSunday(int year, int month, int n) {
    const std::int64_t first = DaysFromDate({year, month, 1});
    return first + (7 - Weekday(first)) % 7 + 7 * (n - 1);
}
// Steps back from the month's last day, found as the day before the next month's first, by its
// weekday number. 31 October 2006 is a Tuesday (2), which gives 29 October.
std::int64_t LastSunday(int year, int month) {
    const std::int64_t last = DaysFromDate({year, month + 1, 1}) - 1;
    return last - Weekday(last);
}
// Turns UTC minutes into the area's wall clock. The comparison is made wholly in standard time,
// and the daylight hour is added only at the end. Example: 13:30 UTC on 10 March 2024 is 08:30
// standard time in New York, past that day's 02:00 change, so the result is 09:30.
std::int64_t AreaLocalMinutes(int area, std::int64_t utc_min) {
    const int standard = area == 2 ? -360 : -300;
    const std::int64_t local = utc_min + standard;
    // The year comes from the local time, since around New Year the UTC year may already be the
    // next one. Subtracting 1439 before dividing rounds negative minutes down to the right day.
    const int year = DateFromDays(local >= 0 ? local / 1440 : (local - 1439) / 1440).year;
    const std::int64_t start = (year >= 2007 ? NthSunday(year, 3, 2) : NthSunday(year, 4, 1)) * 1440 + 120;
    // The end is 1 AM here and not 2 AM, because 2 AM daylight time is 1 AM on the standard clock
    // that local is measured in.
    const std::int64_t end = (year >= 2007 ? NthSunday(year, 11, 1) : LastSunday(year, 10)) * 1440 + 60;
    return local >= start && local < end ? local + 60 : local;
}

// Division that rounds down, so minutes before 1970 fall on the right day: -1 gives day -1, where
// plain division would give 0.
std::int64_t DayOf(std::int64_t minutes) { return minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440; }

// One channel of the file, kept through both passes. The first pass fills in names, number and the
// programme count, PlaceChannels then sets rows and how, and the second pass only refers to it by
// index. Empty rows mean that its programmes are not loaded.
struct XmltvChannel {
    std::string id;
    std::vector<std::string> names; // display names, in file order
    std::string number;             // <lcn>
    int programmes = 0;
    std::vector<std::pair<int, int>> rows; // (area, channel row)
    // The wording for the load report of how the rows were found. It stays empty for an unplaced
    // channel without programmes, which the report then calls "no programmes".
    std::string how;
};

// A programme as read, before it is placed on the areas.
struct RawProgramme {
    // Index into ParseState::channels. It stays valid because entries are only appended there.
    std::size_t channel = 0;
    XmltvTime start;
    std::optional<XmltvTime> stop;
    // From <length>, in minutes; -1 when the file gives none that can be used.
    int length_min = -1;
    Programme p;
};

// Texts that may come in several languages: the first in the preferred language, else the first.
struct Localised {
    std::string text;
    bool preferred = false;
    bool set = false;
    // Empty values are ignored. The first value is taken whatever its language, and one in the
    // preferred language replaces it once. After that nothing replaces it, so of two preferred
    // texts the earlier stays.
    void Offer(const std::string& value, bool inLanguage) {
        if (value.empty()) return;
        if (!set || (inLanguage && !preferred)) {
            text = value;
            preferred = inLanguage;
            set = true;
        }
    }
};

// The state the expat callbacks share, passed to them as user data. One object serves both passes,
// so that the second finds the channels of the first with their rows. The out and report pointers
// belong to LoadXmltv and must be set before parsing, as OnEnd uses them without a test.
struct ParseState {
    int pass = 0;
    std::string language;
    std::vector<XmltvChannel> channels;
    std::map<std::string, std::size_t> channelIndex;
    // The open elements, with their names, own text and the attributes that matter.
    struct Open {
        std::string name, text, lang, system, units;
    };
    // OnStart pushes for each element and OnEnd pops, so the back is the innermost open element
    // and, after the pop, the closed element's parent.
    std::vector<Open> stack;
    bool inChannel = false, inProgramme = false;
    // Index of the channel in hand, whether from a <channel> element or from a programme's channel
    // attribute.
    std::size_t current = 0;
    RawProgramme raw;
    bool startOk = false;
    Localised title, subtitle, desc;
    std::string nsEpisode, onscreenEpisode;
    std::vector<std::string> ratings;
    std::vector<RawProgramme>* out = nullptr;
    ListingsLoadReport* report = nullptr;
};

// Expat passes attributes as alternating names and values ended by a null pointer, hence the step
// of two. The returned text belongs to the parser and lasts only for the callback, so callers copy
// or parse it at once.
const char* Attr(const XML_Char** atts, const char* name) {
    for (int i = 0; atts[i]; i += 2)
        if (std::strcmp(atts[i], name) == 0) return atts[i + 1];
    return nullptr;
}

// Finds the channel or adds it, so a programme may name a channel the file describes later or not
// at all. Indexes follow first appearance, which is the file order in which free rows are handed
// out. Elements without an id share the entry of the empty id.
std::size_t ChannelFor(ParseState& st, const std::string& id) {
    auto it = st.channelIndex.find(id);
    if (it != st.channelIndex.end()) return it->second;
    st.channels.push_back(XmltvChannel{id, {}, {}, 0, {}, {}});
    st.channelIndex[id] = st.channels.size() - 1;
    return st.channels.size() - 1;
}

// Accepts the wanted language itself or with a region after "-" or "_": "en" matches "en-GB" and
// "en_US" but not "eng". With no wanted language it is false for everything, so Localised keeps
// the first text.
bool InLanguage(const std::string& lang, const std::string& wanted) {
    if (wanted.empty() || lang.empty()) return false;
    const std::string l = Lower(lang), w = Lower(wanted);
    return l == w || l.rfind(w + "-", 0) == 0 || l.rfind(w + "_", 0) == 0;
}

void XMLCALL OnStart(void* user, const XML_Char* name, const XML_Char** atts) {
    auto* st = static_cast<ParseState*>(user);
    ParseState::Open open;
    open.name = name;
    if (const char* l = Attr(atts, "lang")) open.lang = l;
    if (const char* s = Attr(atts, "system")) open.system = s;
    if (const char* u = Attr(atts, "units")) open.units = u;
    // Pushed before any of the early returns below, since OnEnd pops once for each closing tag and
    // the two must stay in step.
    st->stack.push_back(std::move(open));
    if (std::strcmp(name, "channel") == 0 && !st->inProgramme) {
        const char* id = Attr(atts, "id");
        st->inChannel = true;
        st->current = ChannelFor(*st, id ? id : "");
    } else if (std::strcmp(name, "programme") == 0) {
        const char* ch = Attr(atts, "channel");
        st->inProgramme = true;
        st->current = ChannelFor(*st, ch ? ch : "");
        if (st->pass == 0) {
            // The first pass only counts. PlaceChannels needs the count to keep free rows for
            // channels that have programmes.
            ++st->channels[st->current].programmes;
            return;
        }
        st->raw = RawProgramme{};
        st->raw.channel = st->current;
        const char* start = Attr(atts, "start");
        const char* stop = Attr(atts, "stop");
        st->startOk = start && ParseXmltvTime(start, st->raw.start);
        XmltvTime t;
        // A stop time that can't be read leaves stop unset, and LoadXmltv then works out the
        // length in another way.
        if (stop && ParseXmltvTime(stop, t)) st->raw.stop = t;
        // These fields collect across the child elements, so each programme must begin with them
        // empty or it would take over texts from the one before.
        st->title = st->subtitle = st->desc = Localised{};
        st->nsEpisode.clear();
        st->onscreenEpisode.clear();
        st->ratings.clear();
    }
}

// "2 . 9 . 0/1" (zero-based season, episode and part, each with an optional total) in words.
std::string EpisodeFromNs(const std::string& ns) {
    std::vector<std::string> parts(1);
    for (char c : ns) {
        if (c == '.') parts.emplace_back();
        else if (c != ' ') parts.back().push_back(c);
    }
    auto item = [&](std::size_t i, const char* word, bool partOnly) -> std::string {
        if (i >= parts.size() || parts[i].empty()) return {};
        const auto slash = parts[i].find('/');
        const std::string n = parts[i].substr(0, slash), total = slash == std::string::npos ? "" : parts[i].substr(slash + 1);
        if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) return {};
        const int number = std::atoi(n.c_str()) + 1;
        const int of = total.empty() || total.find_first_not_of("0123456789") != std::string::npos ? 0 : std::atoi(total.c_str());
        // A part is named only when there are at least two, so the "0/1" of a programme in one
        // piece adds nothing.
        if (partOnly && of <= 1) return {};
        return std::string(word) + " " + std::to_string(number) + (of > 0 ? " of " + std::to_string(of) : "");
    };
    std::string out;
    for (const std::string& piece : {item(0, "Season", false), item(1, "Episode", false), item(2, "Part", true)})
        if (!piece.empty()) out += (out.empty() ? "" : ", ") + piece;
    return out;
}

// Handles an element when it closes, as its text is complete only then. Values go into st->raw or
// the collecting fields, and closing the programme puts them together and hands the record to out.
void XMLCALL OnEnd(void* user, const XML_Char* name) {
    auto* st = static_cast<ParseState*>(user);
    if (st->stack.empty()) return;
    const ParseState::Open open = std::move(st->stack.back());
    st->stack.pop_back();
    // A <value> element means different things under <rating> and <star-rating>, so the parent's
    // name is taken after the pop.
    const std::string parent = st->stack.empty() ? std::string() : st->stack.back().name;
    const std::string text = Field(open.text);
    if (std::strcmp(name, "channel") == 0 && !st->inProgramme) {
        st->inChannel = false;
        return;
    }
    // Names and numbers are stored in the first pass alone; doing it again in the second would
    // double the names.
    if (st->inChannel && st->pass == 0) {
        XmltvChannel& ch = st->channels[st->current];
        if (std::strcmp(name, "display-name") == 0 && !text.empty()) ch.names.push_back(text);
        else if (std::strcmp(name, "lcn") == 0 && !text.empty()) ch.number = text;
        return;
    }
    if (!st->inProgramme) return;
    if (std::strcmp(name, "programme") == 0) {
        st->inProgramme = false;
        if (st->pass == 0) return;
        RawProgramme& r = st->raw;
        // Counted before the checks below, so the report can set the number loaded against the
        // number read.
        ++st->report->programmesRead;
        r.p.title = st->title.text;
        r.p.subtitle = st->subtitle.text;
        r.p.description = st->desc.text;
        r.p.episode = EpisodeFromNs(st->nsEpisode);
        if (!st->onscreenEpisode.empty())
            r.p.episode = r.p.episode.empty() ? st->onscreenEpisode : r.p.episode + " (" + st->onscreenEpisode + ")";
        for (const auto& rating : st->ratings) r.p.rating += (r.p.rating.empty() ? "" : ", ") + rating;
        // A programme is counted under one reason only: without start and title it counts as
        // lacking a start. Moving r out is fine because OnStart assigns a new RawProgramme for the
        // next one.
        if (!st->startOk) ++st->report->withoutStart;
        else if (r.p.title.empty()) ++st->report->withoutTitle;
        else st->out->push_back(std::move(r));
        return;
    }
    if (st->pass == 0) return;
    Programme& p = st->raw.p;
    const bool inLanguage = InLanguage(open.lang, st->language);
    if (std::strcmp(name, "title") == 0) st->title.Offer(text, inLanguage);
    else if (std::strcmp(name, "sub-title") == 0) st->subtitle.Offer(text, inLanguage);
    else if (std::strcmp(name, "desc") == 0) st->desc.Offer(text, inLanguage);
    else if (std::strcmp(name, "category") == 0 && !text.empty()) {
        if (std::find(p.categories.begin(), p.categories.end(), text) == p.categories.end()) p.categories.push_back(text);
    } else if (std::strcmp(name, "actor") == 0 && !text.empty()) p.actors.push_back(text);
    else if (std::strcmp(name, "director") == 0 && !text.empty()) p.directors.push_back(text);
    else if (std::strcmp(name, "date") == 0) p.year = text.substr(0, 4);
    else if (std::strcmp(name, "length") == 0) {
        // The result of atoi is 0 for text that isn't a number, and the test for n > 0 then leaves
        // length_min at -1. Seconds round up, so 5401 seconds are 91 minutes; a missing or other
        // unit counts as minutes.
        const int n = std::atoi(text.c_str());
        const std::string units = Lower(open.units);
        if (n > 0) st->raw.length_min = units == "seconds" ? (n + 59) / 60 : units == "hours" ? n * 60 : n;
    } else if (std::strcmp(name, "episode-num") == 0 && !text.empty()) {
        const std::string system = Lower(open.system);
        // The first entry of each numbering system is kept. An entry without a system is read as
        // the dotted form, and EpisodeFromNs yields nothing if it doesn't fit.
        if (system == "onscreen" && st->onscreenEpisode.empty()) st->onscreenEpisode = text;
        else if ((system.empty() || system == "xmltv_ns") && st->nsEpisode.empty()) st->nsEpisode = text;
    } else if (std::strcmp(name, "value") == 0 && !text.empty()) {
        if (parent == "rating") {
            // The system attribute sits on the enclosing <rating>, which is the back of the stack
            // now that <value> is popped.
            const std::string system = st->stack.empty() ? std::string() : Field(st->stack.back().system);
            st->ratings.push_back(system.empty() ? text : text + " (" + system + ")");
        } else if (parent == "star-rating" && p.starRating.empty()) {
            p.starRating = text;
        }
    }
}

// Expat may deliver one text in several calls, so the pieces are appended to the innermost open
// element. Appending stops once 8192 bytes are reached; the last piece is taken whole, so the text
// can end somewhat longer.
void XMLCALL OnText(void* user, const XML_Char* s, int len) {
    auto* st = static_cast<ParseState*>(user);
    if (!st->stack.empty() && st->stack.back().text.size() < 8192) st->stack.back().text.append(s, static_cast<std::size_t>(len));
}

// windows-1252's characters at 0x80..0x9F (its other bytes are Latin-1); ISO-8859-15's changes.
constexpr int kCp1252[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                             0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// Expat calls this for encodings it doesn't know itself. The map gives the Unicode code point for
// each byte value. Returning the error status makes the parse fail, which LoadXmltv reports.
int XMLCALL OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    const std::string n = Lower(name);
    const bool cp1252 = n == "windows-1252" || n == "cp1252" || n == "x-cp1252";
    const bool latin9 = n == "iso-8859-15" || n == "iso8859-15" || n == "latin-9" || n == "latin9";
    if (!cp1252 && !latin9) return XML_STATUS_ERROR;
    // Starts with each byte standing for the code point of the same value, so only the bytes that
    // differ need changing below.
    for (int i = 0; i < 256; ++i) info->map[i] = i;
    if (cp1252)
        for (int i = 0; i < 32; ++i) info->map[0x80 + i] = kCp1252[i];
    if (latin9) {
        const std::pair<int, int> changes[] = {{0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161}, {0xB4, 0x017D},
                                               {0xB8, 0x017E}, {0xBC, 0x0152}, {0xBD, 0x0153}, {0xBE, 0x0178}};
        for (auto [byte, cp] : changes) info->map[byte] = cp;
    }
    info->data = nullptr;
    // No conversion function is needed, as both encodings use one byte for each character and the
    // map alone is enough.
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// How a channel's names meet an area's table: the row, or -1.
int MatchRow(const XmltvChannel& ch, const Area& area, std::string& how) {
    const auto& rows = area.channels;
    auto find = [&](auto&& pred) -> int {
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (pred(rows[r])) return static_cast<int>(r);
        return -1;
    };
    for (const auto& n : ch.names) {
        const std::string ln = Lower(n);
        if (int r = find([&](const Channel& c) { return Lower(c.shortName) == ln; }); r >= 0) {
            how = "display name";
            return r;
        }
    }
    for (const auto& n : ch.names) {
        const std::string ln = Lower(n);
        if (int r = find([&](const Channel& c) { return c.longName != c.shortName && Lower(c.longName) == ln; }); r >= 0) {
            how = "call sign";
            return r;
        }
    }
    // A channel number: <lcn>, or a display name that starts with the number ("2 WCBS") or with the
    // call sign ("HBO East").
    std::vector<std::string> numbers;
    // The <lcn> comes first, ahead of numbers taken from the display names.
    if (!ch.number.empty()) numbers.push_back(ch.number);
    // With no blank in the name the whole name is taken, since substr up to npos runs to the end.
    for (const auto& n : ch.names) numbers.push_back(n.substr(0, n.find(' ')));
    for (const auto& n : numbers) {
        const std::string ln = Lower(n);
        if (int r = find([&](const Channel& c) { return Lower(c.shortName) == ln; }); r >= 0) {
            // Tells the two kinds apart for the report by the first character. It exists, because
            // an empty text matches no row's short name.
            how = std::isdigit(static_cast<unsigned char>(ln[0])) ? "number" : "call sign";
            return r;
        }
    }
    return -1;
}

// Places the file's channels on the areas' tables: the operator's map first, then an id naming an
// area's tag keeps to that area, names match rows, and channels that have programmes but no match
// take the free rows in file order.
bool PlaceChannels(std::vector<XmltvChannel>& channels, const std::vector<ChannelMapEntry>& map,
                   std::vector<std::vector<bool>>& taken, std::string& error) {
    // The flags outlive one file: the caller passes the same table for each load, so a second file
    // doesn't receive free rows the first has used. The table is built here on first use.
    if (taken.size() != static_cast<std::size_t>(kAreaCount)) {
        taken.assign(kAreaCount, {});
        for (int a = 0; a < kAreaCount; ++a) taken[static_cast<std::size_t>(a)].assign(Areas()[static_cast<std::size_t>(a)].channels.size(), false);
    }
    auto rowOf = [](int area, const std::string& shortName) {
        const auto& rows = Areas()[static_cast<std::size_t>(area)].channels;
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (Lower(rows[r].shortName) == Lower(shortName)) return static_cast<int>(r);
        return -1;
    };
    std::vector<int> onlyArea(channels.size(), -1);
    std::vector<bool> mapped(channels.size(), false);
    for (std::size_t i = 0; i < channels.size(); ++i) {
        XmltvChannel& ch = channels[i];
        // This gives MatchRow something to compare and the report a name to show when the file has
        // no display name.
        if (ch.names.empty()) ch.names.push_back(Field(ch.id)); // named by its id
        for (const auto& e : map) {
            if (e.id != ch.id) continue;
            // Set for left-out channels too, which keeps them from being matched by name or given
            // a free row further down.
            mapped[i] = true;
            ch.how = e.rows.empty() ? "left out" : "map";
            // Area -1 stands for any area. Areas lacking the row are passed over as long as one
            // has it: "66" is found in Chicago alone, "2" in New York and Chicago. A name found
            // nowhere is an error.
            for (const auto& [area, name] : e.rows) {
                bool any = false;
                for (int a = 0; a < kAreaCount; ++a) {
                    if (area >= 0 && a != area) continue;
                    const int r = rowOf(a, name);
                    if (r < 0) continue;
                    ch.rows.emplace_back(a, r);
                    taken[static_cast<std::size_t>(a)][static_cast<std::size_t>(r)] = true;
                    any = true;
                }
                if (!any) {
                    error = "channel map: no channel \"" + name + "\" in " +
                            (area >= 0 ? Areas()[static_cast<std::size_t>(area)].name : std::string("any listing area")) +
                            " for " + ch.id;
                    return false;
                }
            }
        }
        if (mapped[i]) continue;
        // If the lower-case id contains an area's tag, both the name matching and the free rows
        // are limited to that area. Should several tags occur in it, the last in table order
        // counts.
        const std::string lid = Lower(ch.id);
        for (int a = 0; a < kAreaCount; ++a)
            if (lid.find(Areas()[static_cast<std::size_t>(a)].tag) != std::string::npos) onlyArea[i] = a;
        for (int a = 0; a < kAreaCount; ++a) {
            if (onlyArea[i] >= 0 && a != onlyArea[i]) continue;
            std::string how;
            // Matched for each area by itself, since one name can be on different rows: "2" is row
            // 0 in both New York and Chicago, but "5" is row 2 in one and row 1 in the other.
            const int r = MatchRow(ch, Areas()[static_cast<std::size_t>(a)], how);
            if (r < 0) continue;
            ch.rows.emplace_back(a, r);
            ch.how = how;
            taken[static_cast<std::size_t>(a)][static_cast<std::size_t>(r)] = true;
        }
    }
    // A second loop, because free rows may be given out only after the map and the names of all
    // channels have claimed theirs. In a single loop an early unknown channel could take the row
    // of a later one that matches by name.
    for (std::size_t i = 0; i < channels.size(); ++i) {
        XmltvChannel& ch = channels[i];
        if (mapped[i] || !ch.rows.empty() || ch.programmes == 0) continue;
        for (int a = 0; a < kAreaCount; ++a) {
            // The row is sought in each allowed area by itself, so the channel may sit on
            // different rows, or be missing from an area that is full.
            if (onlyArea[i] >= 0 && a != onlyArea[i]) continue;
            auto& free = taken[static_cast<std::size_t>(a)];
            const auto it = std::find(free.begin(), free.end(), false);
            if (it == free.end()) continue;
            *it = true;
            ch.rows.emplace_back(a, static_cast<int>(it - free.begin()));
        }
        ch.how = ch.rows.empty() ? "no room" : "free row";
    }
    return true;
}

} // namespace

// Reads one entry per line, with "#" starting a comment. Entries are appended to what the caller
// passes in, and on an error those of the earlier lines have been added already. Row names are not
// checked here; PlaceChannels does that against the tables.
bool ParseChannelMap(std::string_view text, std::vector<ChannelMapEntry>& entries, std::string& error) {
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counts blank and comment lines too, so the number in a message is the line in the text.
        ++number;
        line = line.substr(0, line.find('#'));
        if (TrimSpace(line).empty()) continue;
        const auto eq = line.find('=');
        ChannelMapEntry e;
        // Without an "=" the id is made empty, and both mistakes meet in the one test below. The
        // first "=" divides the line.
        e.id = TrimSpace(line.substr(0, eq == std::string::npos ? 0 : eq));
        if (eq == std::string::npos || e.id.empty()) {
            error = "channel map line " + std::to_string(number) + ": expected \"CHANNEL-ID = ROW ...\"";
            return false;
        }
        std::istringstream rows(line.substr(eq + 1));
        bool leftOut = false;
        for (std::string row; rows >> row;) {
            if (row == "-") {
                leftOut = true;
                continue;
            }
            const auto slash = row.find('/');
            // Remains -1 for a row without an area in front, which PlaceChannels reads as any area
            // that has it. "chicago/5" gives area 2 and row "5".
            int area = -1;
            if (slash != std::string::npos) {
                const std::string tag = Lower(row.substr(0, slash));
                for (int a = 0; a < kAreaCount; ++a)
                    if (Areas()[static_cast<std::size_t>(a)].tag == tag) area = a;
                if (area < 0) {
                    error = "channel map line " + std::to_string(number) + ": no listing area \"" + row.substr(0, slash) +
                            "\" (newyork, philadelphia or chicago)";
                    return false;
                }
                row = row.substr(slash + 1);
            }
            e.rows.emplace_back(area, row);
        }
        // An empty right side is refused, so that leaving a channel out has to be written as "-"
        // and can't come from an unfinished line.
        if (e.rows.empty() && !leftOut) {
            error = "channel map line " + std::to_string(number) + ": no row for " + e.id + " (\"-\" leaves it out)";
            return false;
        }
        // A "-" outweighs rows on the same line. Empty rows are what PlaceChannels takes as left
        // out.
        if (leftOut) e.rows.clear();
        entries.push_back(std::move(e));
    }
    return true;
}

// Writes the channels in the syntax ParseChannelMap reads, with the remarks behind "#", so the
// text can serve as the start of a channel map. The totals line begins with "#" as well.
std::string FormatLoadReport(const ListingsLoadReport& r) {
    std::string out;
    for (const auto& ch : r.channels) {
        std::string rows;
        // One short name for every area when they agree, else each area's own.
        bool same = ch.rows.size() == static_cast<std::size_t>(kAreaCount);
        // The short form without an area is used only when there are as many rows as areas and the
        // names agree, because such a name read back would apply to any area that has it.
        for (const auto& [a, row] : ch.rows)
            same = same && Areas()[static_cast<std::size_t>(a)].channels[static_cast<std::size_t>(row)].shortName ==
                               Areas()[static_cast<std::size_t>(ch.rows[0].first)].channels[static_cast<std::size_t>(ch.rows[0].second)].shortName;
        if (ch.rows.empty()) rows = "-";
        else if (same) rows = Areas()[static_cast<std::size_t>(ch.rows[0].first)].channels[static_cast<std::size_t>(ch.rows[0].second)].shortName;
        else
            for (const auto& [a, row] : ch.rows)
                rows += (rows.empty() ? "" : " ") + Areas()[static_cast<std::size_t>(a)].tag + "/" +
                        Areas()[static_cast<std::size_t>(a)].channels[static_cast<std::size_t>(row)].shortName;
        out += ch.id + " = " + rows + "    # \"" + ch.name + "\", " + ch.how;
        if (ch.programmes > 0) out += ", " + std::to_string(ch.programmes) + " programme" + (ch.programmes == 1 ? "" : "s");
        out += "\n";
    }
    out += "# " + r.source + ": " + std::to_string(r.programmesLoaded) + " of " + std::to_string(r.programmesRead) +
           " programmes loaded";
    if (r.withoutStart) out += ", " + std::to_string(r.withoutStart) + " without a valid start time";
    if (r.withoutTitle) out += ", " + std::to_string(r.withoutTitle) + " without a title";
    if (r.withoutRow) out += ", " + std::to_string(r.withoutRow) + " on channels left out";
    // Printed only when the days form a range; a load that placed nothing returns before setting
    // them.
    if (r.lastDay >= r.firstDay) {
        const Date f = DateFromDays(r.firstDay), l = DateFromDays(r.lastDay);
        char buf[64];
        std::snprintf(buf, sizeof buf, "; %04d-%02d-%02d to %04d-%02d-%02d", f.year, f.month, f.day, l.year, l.month, l.day);
        out += buf;
    }
    if (r.shiftedWeeks) out += " (moved by " + std::to_string(r.shiftedWeeks) + " weeks to the current week)";
    return out + "\n";
}

// Built on the first call and kept until the program ends, so references into it stay valid. The
// order is fixed by other code: AreaLocalMinutes takes 2 for Central time and LongName singles out
// 0. There must be at least kAreaCount entries, as loops index up to it.
const std::vector<Area>& Areas() {
    static const std::vector<Area> areas = {
        MakeArea("New York", "newyork", 0,
                 {"2", "4", "5", "7", "9", "11", "13", "21", "25", "31", "41", "47", "50", "55", "A&E", "AMC",
                  "BET", "BRAV", "CH", "CNBC", "CNN", "COM", "CRT", "CSPN", "DIS", "DSC", "E!", "ENC", "ESN2",
                  "ESPN", "FAM", "FLIX", "GALA", "HBO", "HOT", "LIFE", "MAX", "MSG", "MTV", "NICK", "NSP",
                  "PLAY", "REQ1", "REQ2", "SC", "SCI", "SHO", "SPCE", "STRZ", "TBS", "TLC", "TMC", "TNN",
                  "TNT", "TOON", "USA", "VC", "VH-1"}),
        MakeArea("Philadelphia", "philadelphia", 1,
                 {"3", "6", "10", "12", "17", "23", "29", "39", "40", "48", "52", "57", "61", "A&E", "AMC",
                  "BET", "BRAV", "CH", "CNBC", "CNN", "COM", "CRT", "CSPN", "DIS", "DSC", "E!", "ENC", "ESN2",
                  "ESPN", "FAM", "FLIX", "HBO", "HBO2", "HBO3", "HOT", "HSN", "LIFE", "MAX", "MTV", "NICK",
                  "NOST", "PRSM", "QVC", "REQ1", "REQ2", "SC", "SCI", "SHO", "SPCE", "STRZ", "TBS", "TLC",
                  "TMC", "TNN", "TNT", "TOON", "USA", "VC", "VH-1", "WOR"}),
        MakeArea("Chicago", "chicago", 2,
                 {"2", "5", "7", "9", "11", "20", "26", "32", "38", "44", "50", "56", "66", "A&E", "AMC", "BET",
                  "BRAV", "CH", "CNBC", "CNN", "COM", "CRT", "CSPN", "DIS", "DSC", "E!", "ENC", "ESN2", "ESPN",
                  "FAM", "FLIX", "HBO", "HBO2", "HBO3", "HSN", "LIFE", "MAX", "MAX2", "MTV", "NICK", "QVC",
                  "REQ1", "REQ2", "SC", "SCI", "SPCE", "STRZ", "TBS", "TLC", "TMC", "TNN", "TNT", "TOON", "USA",
                  "VC", "VH-1", "WOR"}),
    };
    return areas;
}

// Returns days since 1970-01-01, which is 0. Years are counted from March, so that the leap day
// falls at the very end and months before it need no correction.
std::int64_t DaysFromDate(const Date& d) {
    // Days from civil (proleptic Gregorian).
    const int y = d.year - (d.month <= 2 ? 1 : 0);
    // An era is 400 years, or 146097 days, after which the calendar repeats. Subtracting 399 first
    // makes negative years round down, which keeps yoe within 0 to 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned mp = static_cast<unsigned>(d.month + (d.month > 2 ? -3 : 9));
    // The days before month mp, counted from March, follow from (153 * mp + 2) / 5: April, mp = 1,
    // gives 31.
    const unsigned doy = (153 * mp + 2) / 5 + static_cast<unsigned>(d.day) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 era is 4 and doe is 135080, so 584388 + 135080 - 719468 = 0.
    return static_cast<std::int64_t>(era) * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromDate, by the same March-based years and eras.
Date DateFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. For day 0 doe is 135080: (135080 - 92 + 3 -
    // 0) / 365 = 369, and era 4 with January then gives 369 + 1600 + 1 = 1970.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe) + static_cast<int>(era) * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

// 0 is Sunday. Day 0 was a Thursday, and (0 + 11) % 7 = 4. The remainder of a negative day is at
// least -6, so adding 11 keeps it positive: day -1 gives 10 % 7 = 3, Wednesday.
int Weekday(std::int64_t days) { return static_cast<int>(((days % 7) + 11) % 7); }

// The date by the host's own time zone, not by the clock of a listing area. The fields of tm count
// years from 1900 and months from 0.
std::int64_t TodayLocal() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return DaysFromDate({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday});
}

// Formats wall-clock minutes in a fixed width of 19 characters, with the hour padded by a blank:
// 845 gives "THU JAN 01  2:05 PM". Midnight and noon show as 12.
std::string ListingTime(std::int64_t start_min) {
    static const char* const kDays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // Rounds down, so minute stays within 0 to 1439 for times before 1970 too.
    const std::int64_t days = start_min >= 0 ? start_min / 1440 : (start_min - 1439) / 1440;
    const int minute = static_cast<int>(start_min - days * 1440);
    const Date d = DateFromDays(days);
    int h = minute / 60;
    const bool pm = h >= 12;
    h %= 12;
    if (h == 0) h = 12;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s %s %02d %2d:%02d %s", kDays[Weekday(days)], kMonths[d.month - 1], d.day, h,
                  minute % 60, pm ? "PM" : "AM");
    return buf;
}

// Opened as binary so that the bytes reach expat unchanged, which decodes them by the encoding the
// file declares. The path becomes the source named in errors and in the report.
bool Listings::LoadXmltvFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadXmltv(ss.str(), error, path);
}

// Parses, places, times and then appends one file. Programmes are added only at the very end, so a
// failed load leaves m_programmes as it was. A failed parse or channel map adds no report; a file
// from which nothing could be placed does, so its counts can still be read.
bool Listings::LoadXmltv(std::string_view xml, std::string& error, const std::string& source) {
    // Two passes: channels first (they may follow the programmes), then the programmes.
    ListingsLoadReport report;
    report.source = source;
    ParseState st;
    st.language = m_options.language;
    st.report = &report;
    std::vector<RawProgramme> raws;
    st.out = &raws;
    for (int pass = 0; pass < 2; ++pass) {
        st.pass = pass;
        // The positions are reset for each pass, but the channels with their index and rows are
        // kept, as the second pass builds on them.
        st.stack.clear();
        st.inChannel = st.inProgramme = false;
        // A new parser for each pass, because the last argument of XML_Parse marks the input as
        // finished.
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &st);
        XML_SetElementHandler(parser, OnStart, OnEnd);
        XML_SetCharacterDataHandler(parser, OnText);
        XML_SetUnknownEncodingHandler(parser, OnUnknownEncoding, nullptr);
        const bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) != XML_STATUS_ERROR;
        if (!ok) {
            // The line number and error code are read from the parser, so the message must be made
            // before it is freed.
            error = "XMLTV parse error in " + source + " at line " + std::to_string(XML_GetCurrentLineNumber(parser)) +
                    ": " + XML_ErrorString(XML_GetErrorCode(parser));
            XML_ParserFree(parser);
            return false;
        }
        XML_ParserFree(parser);
        // Placement waits for the end of the first pass, when all names and programme counts are
        // known.
        if (pass == 0 && !PlaceChannels(st.channels, m_options.channelMap, m_taken, error)) return false;
    }

    // Lengths: the stop time, else <length>, else up to the channel's next programme, else 30 minutes.
    auto absolute = [](const XmltvTime& t) { return t.zoned ? t.minutes - t.offset : t.minutes; };
    // Sorts indexes instead of the programmes, so raws keeps its file order and length can be
    // looked up by the same index below.
    std::vector<std::size_t> order(raws.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Groups by channel and then by start, so the programme that follows on the same channel is
    // found by looking ahead. Equal starts stay in file order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (raws[a].channel != raws[b].channel) return raws[a].channel < raws[b].channel;
        return absolute(raws[a].start) < absolute(raws[b].start);
    });
    std::vector<int> length(raws.size(), 30);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const RawProgramme& r = raws[order[k]];
        const std::int64_t start = absolute(r.start);
        std::int64_t minutes = -1;
        // A stop before the start is ignored and the next source is tried. When looking ahead,
        // programmes with the same start are skipped: with starts at 20:00, 20:00 and 21:30, both
        // of the first two get 90 minutes.
        if (r.stop && absolute(*r.stop) >= start) minutes = absolute(*r.stop) - start;
        else if (r.length_min > 0) minutes = r.length_min;
        else
            for (std::size_t n = k + 1; n < order.size() && raws[order[n]].channel == r.channel; ++n)
                if (absolute(raws[order[n]].start) > start) {
                    minutes = absolute(raws[order[n]].start) - start;
                    break;
                }
        // Anything over a day is dropped in favour of the 30 already there, such as when the
        // channel's next programme comes two days later.
        if (minutes >= 0 && minutes <= 24 * 60) length[order[k]] = static_cast<int>(minutes);
    }

    std::vector<Programme> placed;
    for (std::size_t i = 0; i < raws.size(); ++i) {
        RawProgramme& r = raws[i];
        const auto& rows = st.channels[r.channel].rows;
        if (rows.empty()) {
            ++report.withoutRow;
            continue;
        }
        // Counts the programme once, although it may be placed on several rows.
        ++report.programmesLoaded;
        r.p.duration_min = length[i];
        for (auto [area, row] : rows) {
            // Copied for each row instead of moved, as the next area needs the same texts.
            Programme copy = r.p;
            copy.area = area;
            copy.channel = row;
            // With a zone, the start is worked out on each area's clock, so one broadcast shows an
            // hour earlier in Chicago than in New York. Without one, the written time is used
            // unchanged in all areas.
            copy.start_min = r.start.zoned ? AreaLocalMinutes(area, absolute(r.start)) : r.start.minutes;
            placed.push_back(std::move(copy));
        }
    }
    for (const auto& ch : st.channels)
        report.channels.push_back({ch.id, ch.names.empty() ? ch.id : ch.names.front(), ch.rows,
                                   ch.how.empty() ? "no programmes" : ch.how, ch.programmes});
    if (placed.empty()) {
        error = "no programme could be loaded from " + source + ": " + std::to_string(report.programmesRead) +
                " programme" + (report.programmesRead == 1 ? "" : "s") + " read";
        if (report.withoutStart) error += ", " + std::to_string(report.withoutStart) + " without a valid start time";
        if (report.withoutTitle) error += ", " + std::to_string(report.withoutTitle) + " without a title";
        if (report.withoutRow) error += ", " + std::to_string(report.withoutRow) + " on channels left out or without a free row";
        m_reports.push_back(std::move(report));
        return false;
    }

    // A file that does not cover today moves by whole weeks to the current week (weekdays kept).
    std::int64_t first = DayOf(placed.front().start_min), last = first;
    for (const auto& p : placed) {
        // Taken from the area-local times, so the range covers the days as the viewer sees them.
        first = std::min(first, DayOf(p.start_min));
        last = std::max(last, DayOf(p.start_min));
    }
    // A day set in the options replaces the host's clock; a negative one means today.
    const std::int64_t today = m_options.today >= 0 ? m_options.today : TodayLocal();
    if (today < first || today > last) {
        const std::int64_t diff = today - first;
        // Rounds down, so the first day lands on today or up to 6 days before it. 10 days behind
        // moves 1 week, leaving it 3 days back; 3 days ahead gives -((3 + 6) / 7) = -1, leaving it
        // 4 days back.
        const std::int64_t weeks = diff >= 0 ? diff / 7 : -((-diff + 6) / 7);
        report.shiftedWeeks = static_cast<int>(weeks);
        for (auto& p : placed) p.start_min += weeks * 7 * 1440;
        first += weeks * 7;
        last += weeks * 7;
    }
    report.firstDay = first;
    report.lastDay = last;
    // The first load sets the range outright. Going straight to min and max would mix in the
    // values the empty range started with.
    if (m_programmes.empty() && m_lastDay < m_firstDay) {
        m_firstDay = first;
        m_lastDay = last;
    }
    m_firstDay = std::min(m_firstDay, first);
    m_lastDay = std::max(m_lastDay, last);
    for (auto& p : placed) m_programmes.push_back(std::move(p));
    m_reports.push_back(std::move(report));
    return true;
}

// Looks up by position in load order, the index Search puts in its hits. Out-of-range values give
// nullptr, including the -1 HitIndexFromCode returns for a bad code.
const Programme* Listings::At(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_programmes.size()) return nullptr;
    return &m_programmes[static_cast<std::size_t>(index)];
}

// Returns hits by time and then by channel row, at most limit of them. Each holds a pointer to its
// programme, so the Listings object must outlive them. Filters left empty or negative don't narrow
// the result; the others must all hold.
std::vector<ListingHit> Listings::Search(const ListingQuery& q, std::int64_t today, std::size_t limit) const {
    std::vector<ListingHit> hits;
    // The days asked for: one day of month within the next fortnight, or the whole fortnight.
    std::vector<std::int64_t> days;
    for (std::int64_t d = today; d < today + 14; ++d)
        if (q.day < 0 || DateFromDays(d).day == q.day) days.push_back(d);
    if (q.day >= 0 && days.size() > 1) days.resize(1);
    // True when the loaded days span a week or less, so that no weekday occurs twice and a
    // repeated day has one source.
    const bool weekOnly = m_lastDay >= m_firstDay && m_lastDay - m_firstDay < 7;
    std::string title = q.title;
    // Lets "_" stand for a blank in the title asked for, so it separates words as well.
    std::replace(title.begin(), title.end(), '_', ' ');
    std::vector<std::string> titleWords;
    {
        std::istringstream ws(title);
        for (std::string w; ws >> w;) titleWords.push_back(w);
    }
    // The clamp only keeps the table lookup in range. Programmes are still compared with the area
    // as asked, so an area outside the tables finds nothing.
    const auto& area = Areas()[static_cast<std::size_t>(std::clamp(q.area, 0, kAreaCount - 1))];
    for (std::size_t i = 0; i < m_programmes.size(); ++i) {
        const Programme& p = m_programmes[i];
        if (p.area != q.area) continue;
        const std::int64_t pday = p.start_min / 1440;
        const int minute = static_cast<int>(p.start_min - pday * 1440);
        std::int64_t shown = -1;
        // Stops at the first day that fits, so a programme gives at most one hit. With days 3 to 9
        // loaded and today at 10, one from day 3 shows on day 10 and isn't repeated on 17.
        for (std::int64_t d : days) {
            if (d == pday) { shown = d; break; }
            // A day the file does not cover repeats the sample week's same weekday.
            if (weekOnly && (d < m_firstDay || d > m_lastDay) && Weekday(d) == Weekday(pday)) { shown = d; break; }
        }
        if (shown < 0) continue;
        // The end is exclusive: from 1200 to 1260 takes 20:00 to 20:59. A negative from_min means
        // any time of day.
        if (q.from_min >= 0 && (minute < q.from_min || minute >= q.to_min)) continue;
        if (!q.network.empty() && Lower(area.channels[static_cast<std::size_t>(p.channel)].shortName) != Lower(TrimSpace(q.network))) continue;
        bool ok = true;
        // All words must occur in the title, in any order and also as parts of longer words.
        for (const auto& w : titleWords)
            if (!Contains(p.title, w)) ok = false;
        if (!ok) continue;
        if (!q.category.empty()) {
            bool cat = false;
            for (const auto& c : p.categories)
                if (Contains(c, TrimSpace(q.category))) cat = true;
            if (!cat) continue;
        }
        if (!q.word.empty()) {
            const std::string w = TrimSpace(q.word);
            bool any = Contains(p.title, w) || Contains(p.subtitle, w) || Contains(p.description, w);
            for (const auto& c : p.categories) any = any || Contains(c, w);
            for (const auto& a : p.actors) any = any || Contains(a, w);
            if (!any) continue;
        }
        // Uses the day shown and not the stored one, so a repeated programme carries the date
        // asked for. The index lets HitCode name it and At find it again.
        hits.push_back({&p, shown * 1440 + minute, static_cast<int>(i)});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const ListingHit& a, const ListingHit& b) {
        if (a.start_min != b.start_min) return a.start_min < b.start_min;
        return a.programme->channel < b.programme->channel;
    });
    // Cut after sorting, so the earliest hits remain and not those loaded first.
    if (hits.size() > limit) hits.resize(limit);
    return hits;
}

// Writes the index in base 36, filled from the right. 1234 is 34 * 36 + 10, which gives "P00YA".
// Four digits reach to 1679615; higher indexes would lose their leading digits.
std::string HitCode(int index) {
    static const char* const kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string code = "P0000";
    for (int i = 4; i >= 1 && index > 0; --i) {
        code[static_cast<std::size_t>(i)] = kDigits[index % 36];
        index /= 36;
    }
    return code;
}

// Undoes HitCode, also accepting small letters and blanks around the code. Wrong length, first
// letter or digit gives -1. It doesn't check that the index exists; At does. "P00YA" gives 34 * 36
// + 10 = 1234.
int HitIndexFromCode(std::string_view text) {
    const std::string t = TrimSpace(text);
    if (t.size() != 5 || (t[0] != 'P' && t[0] != 'p')) return -1;
    int v = 0;
    for (std::size_t i = 1; i < 5; ++i) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[i])));
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'Z') d = c - 'A' + 10;
        if (d < 0) return -1;
        v = v * 36 + d;
    }
    return v;
}

// The area must be the one the programme was placed on, as p.channel is a row of that area's
// table.
std::string ListingLine(const Area& area, const ListingHit& hit) {
    const Programme& p = *hit.programme;
    const std::string& chan = area.channels[static_cast<std::size_t>(p.channel)].shortName;
    return ListingTime(hit.start_min) + "~K " + vtx::CleanField(chan) + " ~L " + vtx::CleanField(p.title);
}

// The record in the viewer's markup: the bold heading with the channel badge, then each field on a
// line of its own ("~~" breaks the line; the viewer joins the lines as they arrive), the
// description as a paragraph, and the cast as an indented list.
std::vector<std::string> ListingRecord(const Area& area, const ListingHit& hit) {
    const Programme& p = *hit.programme;
    const Channel& ch = area.channels[static_cast<std::size_t>(p.channel)];
    std::vector<std::string> lines;
    // The first line stays the listing's key: the personal guide reads the time from it.
    lines.push_back("~A " + ListingTime(hit.start_min) + " ~K " + vtx::CleanField(ch.shortName) + " ~L " +
                    vtx::CleanField(p.title));
    lines.push_back("~B ~~");
    // One line of the record: wrapped to the page, the break after its last piece.
    auto add = [&](const std::string& text) {
        // Wrapped before the break is added, so the pieces of one field run on and only the
        // field's end breaks the line. Text that wraps to nothing adds no line.
        auto wrapped = pages::WrapText(vtx::CleanField(text), 35);
        if (wrapped.empty()) return;
        wrapped.back() += " ~~";
        for (auto& l : wrapped) lines.push_back(l);
    };
    auto gap = [&] { lines.emplace_back("~~"); };
    if (!p.subtitle.empty()) add(p.subtitle);
    if (!p.episode.empty()) add("Episode: " + p.episode);
    // A row without a long name of its own shows the short name twice, as in "21 (21)".
    add("Channel: " + ch.longName + " (" + ch.shortName + ")");
    std::string length = "Length: " + std::to_string(p.duration_min) + " minutes";
    if (!p.year.empty()) length += "   Year: " + p.year;
    add(length);
    if (!p.categories.empty()) {
        std::string cats;
        for (const auto& c : p.categories) cats += (cats.empty() ? "" : ", ") + c;
        add("Category: " + cats);
    }
    if (!p.rating.empty() || !p.starRating.empty()) {
        // Rating and stars share one line, and the blanks between them are added only when both
        // are present.
        std::string r = p.rating.empty() ? "" : "Rating: " + p.rating;
        if (!p.starRating.empty()) r += (r.empty() ? "" : "   ") + std::string("Stars: ") + p.starRating;
        add(r);
    }
    if (!p.description.empty()) {
        gap();
        add(p.description);
    }
    if (!p.directors.empty()) {
        std::string names;
        for (const auto& d : p.directors) names += (names.empty() ? "" : ", ") + d;
        gap();
        add((p.directors.size() == 1 ? "Director: " : "Directors: ") + names);
    }
    if (!p.actors.empty()) {
        gap();
        lines.emplace_back("Starring: ~~");
        for (const auto& a : p.actors) {
            // Wrapped at 32 instead of 35 to leave room for the three characters of "~U ", which
            // go in front of the name's first piece only.
            auto wrapped = pages::WrapText(vtx::CleanField(a), 32);
            if (wrapped.empty()) continue;
            wrapped.front() = "~U " + wrapped.front();
            wrapped.back() += " ~~";
            for (auto& l : wrapped) lines.push_back(l);
        }
    }
    // No break after the last line: the record ends there.
    if (lines.back().size() >= 3 && lines.back().compare(lines.back().size() - 3, 3, " ~~") == 0)
        lines.back().resize(lines.back().size() - 3);
    return lines;
}

} // namespace zlvhost
