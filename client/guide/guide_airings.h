// The airings of a merged personal guide (or a guide document), read back from its markup: what
// Export My Guide writes. No Qt, so that the fuzz and sanitizer builds cover it.
#pragma once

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

} // namespace zlvo::guide
