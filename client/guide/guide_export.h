// Export My Guide: the merged personal guide read back into airings and written as an iCalendar
// file (one VEVENT per airing) or as an XMLTV listing, for calendar and EPG programs.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "guide/guide_airings.h"

namespace zlvo::guide {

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
