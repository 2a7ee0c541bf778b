// The lunar calendar from the sky, by the rules of the official calendar:
// a month begins on the day (UTC+8) of its new moon; the month in which the
// winter solstice (冬至) falls is the 11th; when 13 months lie from one 11th
// month to the next, the first of them in which no principal term (中氣)
// falls is a leap month and repeats the number of the month before it. A term
// falls in a month when its day (UTC+8) lies from the month's first day up to
// the day before the next month's first.
//
// This makes the calendar's tables for the years after the published ones
// (tools/lunar-tables writes ComputedTables.h from it) and checks the
// published ones; nothing at run time calls it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DatePlatform.h"

struct SkyMonth {
    TDateTime First = 0;   // the day of its new moon
    TDateTime Next = 0;    // the first day of the month after it
    double NewMoon = 0;    // the new moon's instant, JDE
    int Number = 0;        // 1..12
    bool Leap = false;     // the leap month that repeats Number
};

// The numbered months that run through the days `from` to `to`, in order.
std::vector<SkyMonth> SkyMonths(TDateTime from, TDateTime to);

// A new moon or a solar term closer to midnight (UTC+8) than this makes
// the days on both sides of that midnight doubtful: the theory is good to well
// under a minute, but ΔT after today is a forecast, uncertain by a minute or
// two by 2100.
inline constexpr double DoubtfulMinutes = 5.0;

struct SkyDoubtfulDay {
    TDateTime Day = 0;
    std::string Reason;  // "新月 2057-09-28 23:59:58", "春分 2051-03-20 23:58:53"
};

// The Gregorian years `firstYear` to `lastYear` in the encodings of
// LunarYearTable (4 bytes a year) and SolarTermTable (12 bytes a year), and
// their doubtful days in order.
struct SkyTables {
    std::vector<std::uint8_t> LunarYears;
    std::vector<std::uint8_t> SolarTerms;
    std::vector<SkyDoubtfulDay> Doubtful;
};
SkyTables TablesFromSky(int firstYear, int lastYear);

// The text of engine/ComputedTables.h for the years.
std::string ComputedTablesHeader(int firstYear, int lastYear);
