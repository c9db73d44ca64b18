// Noon of a local date as a time, for the tests that set a clock to a day (header only, no Qt).
#pragma once

#include <ctime>

namespace zlvo::test {

// Noon of `day`.`month`.`year` in the local time zone (noon: a summer-time change never moves the day).
inline std::time_t LocalNoon(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

} // namespace zlvo::test
