// Export My Guide: the merged guide's airings written with libical (iCalendar) and Qt's XML stream
// writer (XMLTV).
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

// Strips spaces only, so tabs and other whitespace stay. For "  ab " the first non-space is at 2
// and the last at 3, giving a length of 3 - 2 + 1 = 2. A text of spaces alone returns early,
// because b would otherwise be npos in that sum.
std::string Trim(std::string_view s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// Works because Latin-1 byte values equal the first 256 Unicode code points, so a byte needs at
// most two UTF-8 bytes. The loop variable must be unsigned: with a signed char the accented
// letters would be negative and pass the test below 0x80.
std::string Latin1ToUtf8(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // The top two bits go into the lead byte and the low six into the continuation byte:
            // 0xE9 becomes 0xC3 0xA9.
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
    // The name is whatever follows the "~L " tag up to the end of the markup, hence the 3 added
    // for the tag's own length. A row without the tag falls back to the call letters, like an
    // unknown channel.
    const std::size_t l = markup.find("~L ");
    return l == std::string::npos ? call : markup.substr(l + 3);
}

std::tm WallClock(const GuideAiring& a, int addMinutes) {
    std::tm tm{};
    tm.tm_year = a.year - 1900;
    tm.tm_mon = a.month - 1;
    tm.tm_mday = a.day;
    tm.tm_hour = 0;
    // The minutes may exceed a day or even an hour here; mktime carries them over. A show at
    // minute 1410 (23:30) lasting 60 minutes gives 1470, which becomes 00:30 of the next day.
    tm.tm_min = a.minuteOfDay + addMinutes;
    // -1 lets mktime decide whether daylight saving applies on that date; a fixed 0 or 1 could
    // shift the hour.
    tm.tm_isdst = -1;
    std::mktime(&tm); // normalises the date (a show past midnight) and finds the zone offset
    return tm;
}

// Expects a tm already normalised by WallClock, since the fields are copied as they are. Setting
// the zone only labels the time and does not convert the hour; with a null zone the result is a
// floating time.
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

// Adds the TZID parameter and hands the same property back, so the call can be nested in the add.
// The id comes from the same zone whose VTIMEZONE the calendar carries, so the two match.
icalproperty* WithZone(icalproperty* property, icaltimezone* zone) {
    if (zone) icalproperty_add_parameter(property, icalparameter_new_tzid(icaltimezone_get_tzid(zone)));
    return property;
}

// A stable identifier of an airing: the same guide exported twice gives the same UIDs, so that a
// calendar updates rather than duplicates its events.
std::string AiringUid(const GuideAiring& a) {
    // Day, minute, channel and title all enter the key, so two shows at the same minute on
    // different channels get different keys. Changing the key's format would change the UID of
    // every airing already exported.
    const std::string key = std::to_string(a.year) + "-" + std::to_string(a.month) + "-" + std::to_string(a.day) + "-" +
                            std::to_string(a.minuteOfDay) + "-" + a.channel + "-" + a.title;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016zx", std::hash<std::string>{}(key));
    char when[32];
    // Minute 1230 of 5 March 2024 gives "20240305T2030": 1230 / 60 is 20 and the remainder 30.
    std::snprintf(when, sizeof when, "%04d%02d%02dT%02d%02d", a.year, a.month, a.day, a.minuteOfDay / 60,
                  a.minuteOfDay % 60);
    return std::string(when) + "-" + hex + "@personal-guide.zelvo-online";
}

// An XMLTV channel identifier: the call letters' letters and digits, lower case, and the service.
std::string XmltvChannelId(const std::string& call) {
    std::string id;
    // The unsigned type matters, as isalnum and tolower are undefined for negative values. "WX-Y
    // 1" becomes "wxy1".
    for (unsigned char c : call)
        if (std::isalnum(c)) id += static_cast<char>(std::tolower(c));
    // Call letters without a single letter or digit would otherwise leave an id that starts with
    // the dot.
    if (id.empty()) id = "channel";
    return id + ".zelvo-online.tv";
}

// Reads the zone offset that mktime stored in the tm, so it must be given a result of WallClock.
QString XmltvTime(const std::tm& tm) {
    char text[64];
    // The offset is turned from seconds into minutes and its sign is printed separately, so that
    // hours and minutes are both formatted as positive numbers: -12600 seconds is -210 minutes and
    // prints as "-0330".
    const long offset = tm.tm_gmtoff / 60;
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d00 %c%02ld%02ld", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, offset < 0 ? '-' : '+', std::labs(offset) / 60, std::labs(offset) % 60);
    return QString::fromLatin1(text);
}

} // namespace

std::string LocalZoneName() {
    // TZ wins over the system files, as it does for mktime. The leading colon that POSIX allows is
    // dropped. The value need not be a zone name; the iCalendar export then finds no such zone and
    // writes floating times.
    if (const char* tz = std::getenv("TZ"); tz && *tz) return tz[0] == ':' ? std::string(tz + 1) : std::string(tz);
    std::ifstream file("/etc/timezone");
    std::string name;
    if (std::getline(file, name) && !Trim(name).empty()) return Trim(name);
    std::error_code ec;
    // The error_code overload does not throw: when the link is missing or is a plain file, ec is
    // set and the result is empty.
    const std::string target = std::filesystem::read_symlink("/etc/localtime", ec).string();
    const std::size_t at = target.find("zoneinfo/");
    // The name starts after the 9 characters of "zoneinfo/": "/usr/share/zoneinfo/Europe/Berlin"
    // gives "Europe/Berlin".
    return ec || at == std::string::npos ? std::string() : target.substr(at + 9);
}

std::string GuideToICalendar(const std::vector<GuideAiring>& airings, int listingArea, std::time_t now) {
    // The argument list of icalcomponent_vanew must end with a null pointer. The calendar owns the
    // properties passed to it.
    icalcomponent* calendar = icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
                                                  icalproperty_new_prodid("-//Zelvo Online//Personal Guide//EN"),
                                                  icalproperty_new_calscale("GREGORIAN"), nullptr);
    const std::string zoneName = LocalZoneName();
    icaltimezone* zone = zoneName.empty() ? nullptr : icaltimezone_get_builtin_timezone(zoneName.c_str());
    // A zone counts only if it has a VTIMEZONE to include; otherwise it is reset to null so that
    // no event names a TZID the file does not define. The component is cloned because the built-in
    // one belongs to libical, while the calendar frees what it holds.
    if (zone && icaltimezone_get_component(zone))
        icalcomponent_add_component(calendar, icalcomponent_new_clone(icaltimezone_get_component(zone)));
    else
        zone = nullptr;
    // DTSTAMP has to be in UTC, unlike the start and end times; one stamp serves all events.
    const icaltimetype stamp = icaltime_from_timet_with_zone(now, 0, icaltimezone_get_utc_timezone());
    for (const GuideAiring& a : airings) {
        icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(event, icalproperty_new_uid(AiringUid(a).c_str()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
        icalcomponent_add_property(event, WithZone(icalproperty_new_dtstart(IcalTime(WallClock(a, 0), zone)), zone));
        icalcomponent_add_property(
            event, WithZone(icalproperty_new_dtend(IcalTime(WallClock(a, a.lengthMinutes), zone)), zone));
        icalcomponent_add_property(event, icalproperty_new_summary(Latin1ToUtf8(a.title).c_str()));
        // Joined first and converted to UTF-8 once as a whole. A channel without a long name shows
        // its call letters on both sides of the dash.
        const std::string where = a.channel + " - " + ChannelName(listingArea, a.channel);
        icalcomponent_add_property(event, icalproperty_new_location(Latin1ToUtf8(where).c_str()));
        if (!a.text.empty())
            icalcomponent_add_property(event, icalproperty_new_description(Latin1ToUtf8(a.text).c_str()));
        icalcomponent_add_property(event, icalproperty_new_categories("TV"));
        // Transparent events do not mark the user as busy in the calendar.
        icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        // From here the calendar owns the event, so the single free at the end releases
        // everything.
        icalcomponent_add_component(calendar, event);
    }
    // The _r variant returns a buffer that the caller must free, so the text is copied into the
    // string first. A null result yields an empty string.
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
    // Call letters that reduce to the same id, such as "WX-Y" and "wxy", share one channel
    // element; emplace keeps the letters met first.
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
        // Start and stop each get their own offset, so a show that runs across a clock change can
        // carry two different ones.
        xml.writeAttribute(QStringLiteral("start"), XmltvTime(WallClock(a, 0)));
        xml.writeAttribute(QStringLiteral("stop"), XmltvTime(WallClock(a, a.lengthMinutes)));
        // Must be built by the same function as the channel elements' ids, or the programme would
        // refer to a channel that is not in the document.
        xml.writeAttribute(QStringLiteral("channel"), QString::fromLatin1(XmltvChannelId(a.channel).c_str()));
        // Texts pass through QString here, not Latin1ToUtf8, because the writer itself encodes to
        // UTF-8; converting first would encode the accented letters twice.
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
