// The service's content: the three listing areas and their channel tables, TV listings loaded from
// XMLTV files (or the generated sample week), horoscopes and the service menus.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zlvhost/page_writer.h"

namespace zlvhost {

// --- Areas and channels (the same tables as the client's, in the same row order) ---------------
struct Channel {
    std::string shortName; // "HBO", "2"
    std::string longName;  // "Home Box Office"
};
struct Area {
    std::string name; // "New York", "Philadelphia", "Chicago"
    std::string tag;  // "newyork", "philadelphia", "chicago"
    std::vector<Channel> channels;
};
const std::vector<Area>& Areas();
inline constexpr int kAreaCount = 3;

// --- Calendar helpers: days since 1970-01-01 and minutes of local wall-clock time --------------
struct Date {
    int year = 1970, month = 1, day = 1;
};
std::int64_t DaysFromDate(const Date& d);
Date DateFromDays(std::int64_t days);
int Weekday(std::int64_t days); // 0 Sunday
std::int64_t TodayLocal();      // today's day number in local time
// "THU DEC 24  8:00 PM": the listing heading for a start time in minutes since 1970.
std::string ListingTime(std::int64_t start_min);

// --- Listings -----------------------------------------------------------------------------------
struct Programme {
    int area = 0;
    int channel = 0;          // row in the area's channel table
    std::int64_t start_min = 0; // wall-clock minutes since 1970 as written in the file
    int duration_min = 30;
    std::string title, subtitle, description, year;
    std::vector<std::string> categories;
    std::vector<std::string> actors;
    std::vector<std::string> directors;
    std::string episode;    // "Season 3, Episode 10" and/or the on-screen number
    std::string rating;     // "PG (MPAA)", several joined by ", "
    std::string starRating; // "3/5"
};

// How the channels of a listings file are placed on the areas' channel tables. An operator's map
// file has lines "CHANNEL-ID = ROW ...", where ROW is a short name of the tables ("HBO": every area
// that has it) or "AREA/NAME" with the area's tag ("chicago/WGN"), or "-" to leave the channel out;
// '#' starts a comment. Channels the map does not name are matched by display name, call sign or
// number, and the rest take free rows in file order.
struct ChannelMapEntry {
    std::string id;
    std::vector<std::pair<int, std::string>> rows; // (area or -1 for every area, short name); empty: left out
};
// Reads a channel map; false with a message naming the line when it is malformed.
bool ParseChannelMap(std::string_view text, std::vector<ChannelMapEntry>& entries, std::string& error);

// What one file gave: for the operator's log.
struct ChannelPlacement {
    std::string id, name;                  // the file's channel id and first display name
    std::vector<std::pair<int, int>> rows; // (area, row)
    std::string how;                       // "map", "display name", "call sign", "number", "free row", "left out", "no room"
    int programmes = 0;
};
struct ListingsLoadReport {
    std::string source;             // file name, or "(text)"
    int programmesRead = 0;         // programme elements
    int programmesLoaded = 0;       // of them, on at least one row
    int withoutStart = 0, withoutTitle = 0, withoutRow = 0;
    std::int64_t firstDay = 0, lastDay = -1; // as loaded (after any shift)
    int shiftedWeeks = 0;           // whole weeks added to bring the file to the current week
    std::vector<ChannelPlacement> channels;
};
// The report as the operator reads it: one line per channel in channel-map syntax, then a summary.
std::string FormatLoadReport(const ListingsLoadReport& report);

struct ListingsOptions {
    std::int64_t today = -1;      // the day the listings must cover; -1: today's local date
    std::string language = "en";  // titles, sub-titles and descriptions in this language come first
    std::vector<ChannelMapEntry> channelMap;
};

struct ListingQuery {
    int area = 0;
    std::string title;    // words of the title ('_' stands for a blank)
    std::string word;     // any word of the title, description, categories or cast
    std::string category; // a category name
    int day = -1;         // day of month within today and the 13 following days; -1 any of them
    std::string network;  // a channel short name
    int from_min = -1, to_min = -1; // minute-of-day window [from, to); -1 none
};

struct ListingHit {
    const Programme* programme = nullptr;
    std::int64_t start_min = 0; // as shown: the sample week repeats on dates it does not cover
    int index = 0;              // position in the store, for the hit's code
};

class Listings final {
public:
    void SetOptions(ListingsOptions options) { m_options = std::move(options); }
    // Reads an XMLTV file (UTF-8, UTF-16, ISO-8859-1, ISO-8859-15 or windows-1252; text the pages
    // cannot show is transliterated to ASCII). Channels are placed on the areas' tables (see
    // ChannelMapEntry); times with a zone are converted to each area's local time (Eastern for New
    // York and Philadelphia, Central for Chicago), times without one are the area's wall clock; a
    // file that does not cover today is moved by whole weeks to the current week. False with a
    // message when the file cannot be read or parsed, or gives no programme at all.
    bool LoadXmltvFile(const std::string& path, std::string& error);
    bool LoadXmltv(std::string_view xml, std::string& error, const std::string& source = "(text)");
    // One report per file loaded, in order.
    const std::vector<ListingsLoadReport>& Reports() const { return m_reports; }

    std::size_t Size() const { return m_programmes.size(); }
    const Programme* At(int index) const;
    // The hits of a query, in order of start time and channel row, at most `limit`.
    std::vector<ListingHit> Search(const ListingQuery& q, std::int64_t today, std::size_t limit = 500) const;

private:
    std::vector<Programme> m_programmes;
    std::int64_t m_firstDay = 0, m_lastDay = -1;
    ListingsOptions m_options;
    std::vector<ListingsLoadReport> m_reports;
    std::vector<std::vector<bool>> m_taken; // rows given to a channel, per area, across files
};

// The sample week: an XMLTV document of seven days from `firstDay` for the three areas.
std::string SampleWeekXmltv(std::int64_t firstDay);

// The code of a listing hit (5 characters) and back; -1 when the text is not a hit code.
std::string HitCode(int index);
int HitIndexFromCode(std::string_view text);
// The listings line of a hit: heading '~K ' channel ' ~L ' title (the heading is the airing time).
std::string ListingLine(const Area& area, const ListingHit& hit);
// The record text of a hit, as lines for the record pages.
std::vector<std::string> ListingRecord(const Area& area, const ListingHit& hit);

// Categories searched by the category keywords ("mov_lst", "spo_lst", "chi_lst").
inline constexpr std::string_view kMovieCategory = "Movie";
inline constexpr std::string_view kSportsCategory = "Sports";
inline constexpr std::string_view kChildrenCategory = "Children";

// --- Horoscopes ---------------------------------------------------------------------------------
// Sign names as the client sends them: "Aquarius" ... "Virgo" and "Birthday".
const std::vector<std::string>& HoroscopeSigns();
// Index of a sign (case-insensitive), or -1.
int HoroscopeSign(std::string_view name);
// The day's text of a sign, paragraphs separated by "\n".
std::string HoroscopeText(int sign, std::int64_t day);

// --- Menus --------------------------------------------------------------------------------------
// The frames record: the cover page and the four departments (Listings, Departments, Chat & Mail,
// Fun & Games).
pages::FramesMenu ServiceMenu();

} // namespace zlvhost
