// The fixed tables and text rules of the search forms and hit lists, free of any window code: the
// category, airdate and network choices, the time slots, the calendar days, the fields a form
// submits and the split of a listings line for drawing.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace zlvo::listings {

// The 18 categories of the custom listings and calendar searches, in list order.
const std::vector<std::string>& Categories();

// The 14 airdate choices "SUN 07" for the day of `now` (local time) and the 13 following days
// (the personal guide's date list).
std::vector<std::string> AirdateChoices(std::time_t now);
// Two-digit day of month of `t` in local time ("07").
std::string DayOfMonth(std::time_t t);
// Weekday of `t` in local time, 0 = Sunday.
int Weekday(std::time_t t);

// The short names of the channel table of a listing area (the personal guide's tables): 0 the
// first table, 1 the second, any other value the third.
std::vector<std::string> NetworkNames(int listingArea);

// One half-hour slot of the time chooser.
struct TimeSlot {
    std::string label;   // on the button: "6:00", "12:30"
    std::string display; // after "Search Time: ": "6:00am", "12:30pm"; midnight is "12:00"
    std::string id;      // sent to the host: "ZLVT5" .. "ZLVT52"
};
// The four periods (0 Morning, 1 Mid Day, 2 Evening, 3 Late Nite): button 101 + period.
const char* PeriodName(int period);
std::string PeriodId(int period); // "ZLVT1" .. "ZLVT4"
// Slot `button` (105..110 the whole hours, 111..116 the half hours) of a period.
TimeSlot SlotOf(int period, int button);

// The calendar's 21 buttons (101 + k) for today `now`: the day shown on button k and whether it
// may be chosen (exactly today and the 13 days after it).
struct CalendarDay {
    std::string day;
    bool enabled;
};
std::vector<CalendarDay> CalendarDays(std::time_t now);
// The time a calendar button stands for: now + (k - weekday(now)) days.
std::time_t CalendarDate(std::time_t now, int k);

// Text read from a field: at most `limit` characters.
std::string Cut(std::string_view text, std::size_t limit);

// The five fields of a custom listings search (read limit 31 each): the title with its blanks as
// "_", the word, the category, the airdate's day (its text from the fifth character on) and the
// network.
std::vector<std::string> ListingsFields(std::string_view title, std::string_view word, std::string_view category,
                                        std::string_view airdate, std::string_view network);
// The five fields of a calendar search (read limit 15): empty, the word, the category and slot
// ("Drama ZLVT3", "Drama " without a slot, "ZLVT3" without a category), the day, empty.
std::vector<std::string> CalendarFields(std::string_view word, std::string_view category, std::string_view slot,
                                        std::string_view day);
// Today's search: four empty fields around the day of month in field 3.
std::vector<std::string> TodayFields(std::time_t now);

// A listings line split for drawing: the leading text, the channel badge and the rest with its
// tilde codes removed. Without a tilde the whole line is the leading text; with only one tilde
// there is no badge and no rest.
struct ListingsLine {
    std::string head;
    bool hasBadge = false;
    std::string badge;
    std::string rest;
};
ListingsLine SplitListingsLine(std::string_view line);

// Horoscope buttons 1037..1049 (1043 the birthday horoscope): the sign's name; empty for others.
const char* SignName(int button);

} // namespace zlvo::listings
