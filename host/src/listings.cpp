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
#include <sstream>

#include "zlvhost/videotex.h"

namespace zlvhost {

namespace {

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
    if (s == "REQ1") return area == 0 ? "Request Television" : "Request 1";
    auto it = names.find(s);
    return it == names.end() ? nullptr : it->second;
}

Area MakeArea(const char* name, const char* tag, int index, std::initializer_list<const char*> shorts) {
    Area a{name, tag, {}};
    for (const char* s : shorts) {
        const char* l = LongName(s, index);
        a.channels.push_back({s, l ? l : s});
    }
    return a;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Contains(std::string_view hay, std::string_view needle) {
    if (needle.empty()) return true;
    return Lower(hay).find(Lower(needle)) != std::string::npos;
}

std::string Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1));
}

// "YYYYMMDDhhmm[ss] [+zzzz]" as wall-clock minutes since 1970; false when malformed.
bool ParseXmltvTime(std::string_view s, std::int64_t& minutes) {
    if (s.size() < 12) return false;
    for (int i = 0; i < 12; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[static_cast<std::size_t>(i)]))) return false;
    auto num = [&](int at, int len) { return std::stoi(std::string(s.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(len)))); };
    Date d{num(0, 4), num(4, 2), num(6, 2)};
    const int h = num(8, 2), m = num(10, 2);
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || h > 23 || m > 59) return false;
    minutes = DaysFromDate(d) * 1440 + h * 60 + m;
    return true;
}

struct XmltvChannel {
    std::vector<std::string> names;
    std::vector<std::pair<int, int>> rows; // (area, channel row)
};

struct ParseState {
    std::map<std::string, XmltvChannel> channels;
    std::string currentChannel;
    bool inProgramme = false;
    bool hasProgramme = false;
    std::string programmeChannel;
    std::int64_t start = 0, stop = -1;
    Programme p;
    std::string text;
    std::vector<Programme>* out = nullptr;
    int depth = 0;
};

const char* Attr(const XML_Char** atts, const char* name) {
    for (int i = 0; atts[i]; i += 2)
        if (std::strcmp(atts[i], name) == 0) return atts[i + 1];
    return nullptr;
}

void XMLCALL OnStart(void* user, const XML_Char* name, const XML_Char** atts) {
    auto* st = static_cast<ParseState*>(user);
    st->text.clear();
    if (std::strcmp(name, "channel") == 0) {
        const char* id = Attr(atts, "id");
        st->currentChannel = id ? id : "";
        st->channels[st->currentChannel];
    } else if (std::strcmp(name, "programme") == 0) {
        st->inProgramme = true;
        st->p = Programme{};
        st->stop = -1;
        const char* ch = Attr(atts, "channel");
        const char* start = Attr(atts, "start");
        const char* stop = Attr(atts, "stop");
        st->programmeChannel = ch ? ch : "";
        st->hasProgramme = start && ParseXmltvTime(start, st->start);
        if (stop && !ParseXmltvTime(stop, st->stop)) st->stop = -1;
    }
}

void XMLCALL OnEnd(void* user, const XML_Char* name) {
    auto* st = static_cast<ParseState*>(user);
    const std::string text = Trim(st->text);
    st->text.clear();
    if (!st->inProgramme) {
        if (std::strcmp(name, "display-name") == 0 && !st->currentChannel.empty())
            st->channels[st->currentChannel].names.push_back(text);
        else if (std::strcmp(name, "channel") == 0)
            st->currentChannel.clear();
        return;
    }
    Programme& p = st->p;
    if (std::strcmp(name, "title") == 0 && p.title.empty()) p.title = text;
    else if (std::strcmp(name, "sub-title") == 0 && p.subtitle.empty()) p.subtitle = text;
    else if (std::strcmp(name, "desc") == 0 && p.description.empty()) p.description = text;
    else if (std::strcmp(name, "category") == 0 && !text.empty()) p.categories.push_back(text);
    else if (std::strcmp(name, "actor") == 0 && !text.empty()) p.actors.push_back(text);
    else if (std::strcmp(name, "date") == 0) p.year = text.substr(0, 4);
    else if (std::strcmp(name, "programme") == 0) {
        st->inProgramme = false;
        auto it = st->channels.find(st->programmeChannel);
        if (!st->hasProgramme || it == st->channels.end() || p.title.empty()) return;
        p.start_min = st->start;
        p.duration_min = st->stop > st->start ? static_cast<int>(std::min<std::int64_t>(st->stop - st->start, 24 * 60)) : 30;
        for (auto [area, row] : it->second.rows) {
            Programme copy = p;
            copy.area = area;
            copy.channel = row;
            st->out->push_back(std::move(copy));
        }
    }
}

void XMLCALL OnText(void* user, const XML_Char* s, int len) {
    auto* st = static_cast<ParseState*>(user);
    if (st->text.size() < 8192) st->text.append(s, static_cast<std::size_t>(len));
}

// Channels are tied to areas once their names are known: an id naming an area's tag belongs to that
// area only; any other channel to every area whose table holds one of its display names.
void ResolveChannels(ParseState& st) {
    for (auto& [id, ch] : st.channels) {
        const std::string lid = Lower(id);
        int onlyArea = -1;
        for (int a = 0; a < kAreaCount; ++a)
            if (lid.find(Areas()[static_cast<std::size_t>(a)].tag) != std::string::npos) onlyArea = a;
        for (int a = 0; a < kAreaCount; ++a) {
            if (onlyArea >= 0 && a != onlyArea) continue;
            const auto& rows = Areas()[static_cast<std::size_t>(a)].channels;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                bool match = false;
                for (const auto& n : ch.names)
                    if (Lower(n) == Lower(rows[r].shortName)) match = true;
                if (match) {
                    ch.rows.emplace_back(a, static_cast<int>(r));
                    break;
                }
            }
        }
    }
}

} // namespace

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

std::int64_t DaysFromDate(const Date& d) {
    // Days from civil (proleptic Gregorian).
    const int y = d.year - (d.month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned mp = static_cast<unsigned>(d.month + (d.month > 2 ? -3 : 9));
    const unsigned doy = (153 * mp + 2) / 5 + static_cast<unsigned>(d.day) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<std::int64_t>(era) * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

Date DateFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe) + static_cast<int>(era) * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

int Weekday(std::int64_t days) { return static_cast<int>(((days % 7) + 11) % 7); }

std::int64_t TodayLocal() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return DaysFromDate({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday});
}

std::string ListingTime(std::int64_t start_min) {
    static const char* const kDays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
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

bool Listings::LoadXmltvFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadXmltv(ss.str(), error);
}

bool Listings::LoadXmltv(std::string_view xml, std::string& error) {
    // Two passes: channels first (they may follow the programmes), then the programmes.
    ParseState st;
    std::vector<Programme> parsed;
    st.out = &parsed;
    for (int pass = 0; pass < 2; ++pass) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &st);
        XML_SetElementHandler(parser, OnStart, OnEnd);
        XML_SetCharacterDataHandler(parser, OnText);
        const bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) != XML_STATUS_ERROR;
        if (!ok) {
            error = std::string("XMLTV parse error at line ") + std::to_string(XML_GetCurrentLineNumber(parser)) +
                    ": " + XML_ErrorString(XML_GetErrorCode(parser));
            XML_ParserFree(parser);
            return false;
        }
        XML_ParserFree(parser);
        if (pass == 0) {
            ResolveChannels(st);
            parsed.clear();
        }
    }
    for (auto& p : parsed) {
        const std::int64_t day = p.start_min / 1440;
        if (m_programmes.empty() && m_lastDay < m_firstDay) m_firstDay = m_lastDay = day;
        m_firstDay = std::min(m_firstDay, day);
        m_lastDay = std::max(m_lastDay, day);
        m_programmes.push_back(std::move(p));
    }
    return true;
}

const Programme* Listings::At(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_programmes.size()) return nullptr;
    return &m_programmes[static_cast<std::size_t>(index)];
}

std::vector<ListingHit> Listings::Search(const ListingQuery& q, std::int64_t today, std::size_t limit) const {
    std::vector<ListingHit> hits;
    // The days asked for: one day of month within the next fortnight, or the whole fortnight.
    std::vector<std::int64_t> days;
    for (std::int64_t d = today; d < today + 14; ++d)
        if (q.day < 0 || DateFromDays(d).day == q.day) days.push_back(d);
    if (q.day >= 0 && days.size() > 1) days.resize(1);
    const bool weekOnly = m_lastDay >= m_firstDay && m_lastDay - m_firstDay < 7;
    std::string title = q.title;
    std::replace(title.begin(), title.end(), '_', ' ');
    std::vector<std::string> titleWords;
    {
        std::istringstream ws(title);
        for (std::string w; ws >> w;) titleWords.push_back(w);
    }
    const auto& area = Areas()[static_cast<std::size_t>(std::clamp(q.area, 0, kAreaCount - 1))];
    for (std::size_t i = 0; i < m_programmes.size(); ++i) {
        const Programme& p = m_programmes[i];
        if (p.area != q.area) continue;
        const std::int64_t pday = p.start_min / 1440;
        const int minute = static_cast<int>(p.start_min - pday * 1440);
        std::int64_t shown = -1;
        for (std::int64_t d : days) {
            if (d == pday) { shown = d; break; }
            // A day the file does not cover repeats the sample week's same weekday.
            if (weekOnly && (d < m_firstDay || d > m_lastDay) && Weekday(d) == Weekday(pday)) { shown = d; break; }
        }
        if (shown < 0) continue;
        if (q.from_min >= 0 && (minute < q.from_min || minute >= q.to_min)) continue;
        if (!q.network.empty() && Lower(area.channels[static_cast<std::size_t>(p.channel)].shortName) != Lower(Trim(q.network))) continue;
        bool ok = true;
        for (const auto& w : titleWords)
            if (!Contains(p.title, w)) ok = false;
        if (!ok) continue;
        if (!q.category.empty()) {
            bool cat = false;
            for (const auto& c : p.categories)
                if (Contains(c, Trim(q.category))) cat = true;
            if (!cat) continue;
        }
        if (!q.word.empty()) {
            const std::string w = Trim(q.word);
            bool any = Contains(p.title, w) || Contains(p.subtitle, w) || Contains(p.description, w);
            for (const auto& c : p.categories) any = any || Contains(c, w);
            for (const auto& a : p.actors) any = any || Contains(a, w);
            if (!any) continue;
        }
        hits.push_back({&p, shown * 1440 + minute, static_cast<int>(i)});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const ListingHit& a, const ListingHit& b) {
        if (a.start_min != b.start_min) return a.start_min < b.start_min;
        return a.programme->channel < b.programme->channel;
    });
    if (hits.size() > limit) hits.resize(limit);
    return hits;
}

std::string HitCode(int index) {
    static const char* const kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string code = "P0000";
    for (int i = 4; i >= 1 && index > 0; --i) {
        code[static_cast<std::size_t>(i)] = kDigits[index % 36];
        index /= 36;
    }
    return code;
}

int HitIndexFromCode(std::string_view text) {
    const std::string t = Trim(text);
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

std::string ListingLine(const Area& area, const ListingHit& hit) {
    const Programme& p = *hit.programme;
    const std::string& chan = area.channels[static_cast<std::size_t>(p.channel)].shortName;
    return ListingTime(hit.start_min) + "~K " + vtx::CleanField(chan) + " ~L " + vtx::CleanField(p.title);
}

std::vector<std::string> ListingRecord(const Area& area, const ListingHit& hit) {
    const Programme& p = *hit.programme;
    const Channel& ch = area.channels[static_cast<std::size_t>(p.channel)];
    std::vector<std::string> lines;
    lines.push_back("~A " + ListingTime(hit.start_min) + " ~K " + vtx::CleanField(ch.shortName) + " ~L " +
                    vtx::CleanField(p.title));
    auto add = [&](const std::string& text) {
        for (auto& l : pages::WrapText(vtx::CleanField(text))) lines.push_back(l);
    };
    if (!p.subtitle.empty()) add(p.subtitle);
    add("Channel: " + ch.longName + " (" + ch.shortName + ")");
    std::string length = "Length: " + std::to_string(p.duration_min) + " minutes";
    if (!p.year.empty()) length += "   Year: " + p.year;
    add(length);
    if (!p.categories.empty()) {
        std::string cats;
        for (const auto& c : p.categories) cats += (cats.empty() ? "" : ", ") + c;
        add("Category: " + cats);
    }
    if (!p.description.empty()) {
        lines.emplace_back();
        add(p.description);
    }
    if (!p.actors.empty()) {
        std::string cast;
        for (const auto& a : p.actors) cast += (cast.empty() ? "" : ", ") + a;
        lines.emplace_back();
        add("Starring: " + cast);
    }
    return lines;
}

} // namespace zlvhost
