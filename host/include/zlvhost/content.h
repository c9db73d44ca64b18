// The service's content: the three listing areas and their channel tables, TV listings loaded from
// XMLTV files (or the generated sample week), horoscopes and the service menus.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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
    // Reads an XMLTV file. Channels are matched to areas (see the source); programmes on channels of
    // no area are skipped. False with a message when the file cannot be read or parsed.
    bool LoadXmltvFile(const std::string& path, std::string& error);
    bool LoadXmltv(std::string_view xml, std::string& error);

    std::size_t Size() const { return m_programmes.size(); }
    const Programme* At(int index) const;
    // The hits of a query, in order of start time and channel row, at most `limit`.
    std::vector<ListingHit> Search(const ListingQuery& q, std::int64_t today, std::size_t limit = 500) const;

private:
    std::vector<Programme> m_programmes;
    std::int64_t m_firstDay = 0, m_lastDay = -1;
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
