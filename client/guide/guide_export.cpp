// Export My Guide: the merged guide's airings, written with libical (iCalendar) and Qt's XML
// stream writer (XMLTV).
#include "guide/guide_export.h"

#include <libical/ical.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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

std::string Latin1ToUtf8(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The channel's long name in the area's table, or the call letters themselves.
std::string ChannelName(int listingArea, const std::string& call) {
    const int row = ChannelRowOf(listingArea, call);
    if (row < 0) return call;
    const std::string& markup = ChannelTable(listingArea)[static_cast<std::size_t>(row)].markup;
    const std::size_t l = markup.find("~L ");
    return l == std::string::npos ? call : markup.substr(l + 3);
}

std::tm WallClock(const GuideAiring& a, int addMinutes) {
    std::tm tm{};
    tm.tm_year = a.year - 1900;
    tm.tm_mon = a.month - 1;
    tm.tm_mday = a.day;
    tm.tm_hour = 0;
    tm.tm_min = a.minuteOfDay + addMinutes;
    tm.tm_isdst = -1;
    std::mktime(&tm); // normalises the date (a show past midnight) and finds the zone offset
    return tm;
}

icaltimetype IcalTime(const std::tm& tm, icaltimezone* zone) {
    icaltimetype t = icaltime_null_time();
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = 0;
    t.is_date = 0;
    return zone ? icaltime_set_timezone(&t, zone) : t;
}

icalproperty* WithZone(icalproperty* property, icaltimezone* zone) {
    if (zone) icalproperty_add_parameter(property, icalparameter_new_tzid(icaltimezone_get_tzid(zone)));
    return property;
}

// A stable identifier of an airing: the same guide exported twice gives the same UIDs, so that a
// calendar updates rather than duplicates its events.
std::string AiringUid(const GuideAiring& a) {
    const std::string key = std::to_string(a.year) + "-" + std::to_string(a.month) + "-" + std::to_string(a.day) + "-" +
                            std::to_string(a.minuteOfDay) + "-" + a.channel + "-" + a.title;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016zx", std::hash<std::string>{}(key));
    char when[32];
    std::snprintf(when, sizeof when, "%04d%02d%02dT%02d%02d", a.year, a.month, a.day, a.minuteOfDay / 60,
                  a.minuteOfDay % 60);
    return std::string(when) + "-" + hex + "@personal-guide.zelvo-online";
}

// An XMLTV channel identifier: the call letters' letters and digits, lower case, and the service.
std::string XmltvChannelId(const std::string& call) {
    std::string id;
    for (unsigned char c : call)
        if (std::isalnum(c)) id += static_cast<char>(std::tolower(c));
    if (id.empty()) id = "channel";
    return id + ".zelvo-online.tv";
}

QString XmltvTime(const std::tm& tm) {
    char text[64];
    const long offset = tm.tm_gmtoff / 60;
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d00 %c%02ld%02ld", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, offset < 0 ? '-' : '+', std::labs(offset) / 60, std::labs(offset) % 60);
    return QString::fromLatin1(text);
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

std::string LocalZoneName() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) return tz[0] == ':' ? std::string(tz + 1) : std::string(tz);
    std::ifstream file("/etc/timezone");
    std::string name;
    if (std::getline(file, name) && !Trim(name).empty()) return Trim(name);
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink("/etc/localtime", ec).string();
    const std::size_t at = target.find("zoneinfo/");
    return ec || at == std::string::npos ? std::string() : target.substr(at + 9);
}

std::string GuideToICalendar(const std::vector<GuideAiring>& airings, int listingArea, std::time_t now) {
    icalcomponent* calendar = icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
                                                  icalproperty_new_prodid("-//Zelvo Online//Personal Guide//EN"),
                                                  icalproperty_new_calscale("GREGORIAN"), nullptr);
    const std::string zoneName = LocalZoneName();
    icaltimezone* zone = zoneName.empty() ? nullptr : icaltimezone_get_builtin_timezone(zoneName.c_str());
    if (zone && icaltimezone_get_component(zone))
        icalcomponent_add_component(calendar, icalcomponent_new_clone(icaltimezone_get_component(zone)));
    else
        zone = nullptr;
    const icaltimetype stamp = icaltime_from_timet_with_zone(now, 0, icaltimezone_get_utc_timezone());
    for (const GuideAiring& a : airings) {
        icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(event, icalproperty_new_uid(AiringUid(a).c_str()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
        icalcomponent_add_property(event, WithZone(icalproperty_new_dtstart(IcalTime(WallClock(a, 0), zone)), zone));
        icalcomponent_add_property(
            event, WithZone(icalproperty_new_dtend(IcalTime(WallClock(a, a.lengthMinutes), zone)), zone));
        icalcomponent_add_property(event, icalproperty_new_summary(Latin1ToUtf8(a.title).c_str()));
        const std::string where = a.channel + " - " + ChannelName(listingArea, a.channel);
        icalcomponent_add_property(event, icalproperty_new_location(Latin1ToUtf8(where).c_str()));
        if (!a.text.empty())
            icalcomponent_add_property(event, icalproperty_new_description(Latin1ToUtf8(a.text).c_str()));
        icalcomponent_add_property(event, icalproperty_new_categories("TV"));
        icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        icalcomponent_add_component(calendar, event);
    }
    char* text = icalcomponent_as_ical_string_r(calendar);
    std::string result = text ? text : "";
    std::free(text);
    icalcomponent_free(calendar);
    return result;
}

std::string GuideToXmltv(const std::vector<GuideAiring>& airings, int listingArea) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE tv SYSTEM \"xmltv.dtd\">"));
    xml.writeStartElement(QStringLiteral("tv"));
    xml.writeAttribute(QStringLiteral("generator-info-name"), QStringLiteral("Zelvo Online personal guide"));
    std::map<std::string, std::string> channels; // id -> call letters, in id order
    for (const GuideAiring& a : airings) channels.emplace(XmltvChannelId(a.channel), a.channel);
    for (const auto& [id, call] : channels) {
        xml.writeStartElement(QStringLiteral("channel"));
        xml.writeAttribute(QStringLiteral("id"), QString::fromLatin1(id.c_str()));
        xml.writeTextElement(QStringLiteral("display-name"), QString::fromLatin1(ChannelName(listingArea, call).c_str()));
        xml.writeTextElement(QStringLiteral("display-name"), QString::fromLatin1(call.c_str()));
        xml.writeEndElement();
    }
    for (const GuideAiring& a : airings) {
        xml.writeStartElement(QStringLiteral("programme"));
        xml.writeAttribute(QStringLiteral("start"), XmltvTime(WallClock(a, 0)));
        xml.writeAttribute(QStringLiteral("stop"), XmltvTime(WallClock(a, a.lengthMinutes)));
        xml.writeAttribute(QStringLiteral("channel"), QString::fromLatin1(XmltvChannelId(a.channel).c_str()));
        xml.writeTextElement(QStringLiteral("title"), QString::fromLatin1(a.title.data(), static_cast<qsizetype>(a.title.size())));
        if (!a.text.empty())
            xml.writeTextElement(QStringLiteral("desc"), QString::fromLatin1(a.text.data(), static_cast<qsizetype>(a.text.size())));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes.toStdString();
}

} // namespace zlvo::guide
