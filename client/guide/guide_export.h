// Export My Guide: the merged personal guide read back into airings and written as an iCalendar
// file (one VEVENT per airing) or as an XMLTV listing, for calendar and EPG programs.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace zlvo::guide {

// One airing of the merged guide: its date and time (local wall clock), channel call letters,
// title and the listing's further text (a pick carries the record's lines, "\n" between them).
struct GuideAiring {
    int year = 0;
    int month = 1; // 1..12
    int day = 1;
    int minuteOfDay = 0;
    int lengthMinutes = 30; // from the record's "Length: N minutes", else the half-hour slot
    std::string channel;
    std::string title;
    std::string text;
};

// The airings of a merged guide (or a guide document) in document order. The year comes from the
// date trailer ("~I Friday December 25, 2026 ~J"); an airing more than six months before the
// trailer's month lies in the next year. Lines that are neither headings nor airings are the
// previous airing's text.
std::vector<GuideAiring> ParseGuideAirings(std::string_view guide);

// The airings as an iCalendar object (RFC 5545), UTF-8 with CR LF line ends. Times are in the
// local zone: with its VTIMEZONE and TZID when the zone is known by name, otherwise as floating
// local times. `listingArea` names the channels by the area's table; `now` stamps the events.
std::string GuideToICalendar(const std::vector<GuideAiring>& airings, int listingArea, std::time_t now);

// The airings as an XMLTV document (UTF-8): one channel element per channel used, then one
// programme per airing with its local offset.
std::string GuideToXmltv(const std::vector<GuideAiring>& airings, int listingArea);

// The local zone's name ("Europe/Berlin") from TZ, /etc/timezone or the /etc/localtime link;
// empty when none is found.
std::string LocalZoneName();

} // namespace zlvo::guide
