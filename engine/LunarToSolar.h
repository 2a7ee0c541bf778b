// From a lunar date to its Gregorian day, within the lunar table: the days of
// 1 January 1901 to 31 December 2050, that is from the 11th day of the 11th
// month of lunar year 1900 to the 18th day of the 11th month of lunar year 2050.
// A lunar year Y is the one whose first month begins in Gregorian year Y.
#pragma once

#include <optional>

#include "DatePlatform.h"

struct LunarDate {
    int Year = 0;  // the lunar year
    int Month = 0;  // 1..12
    bool Leap = false;  // the leap month that repeats Month
    int Day = 0;  // 1..30

    bool operator==(const LunarDate&) const = default;
};

// Why a lunar date has no Gregorian day.
enum class LunarDateProblem {
    None,
    MonthOutOfRange,  // not 1..12
    DayOutOfRange,  // not 1..30
    YearOutOfRange,  // not 1900..2050
    BeforeTable,  // lies before 1 January 1901
    AfterTable,  // lies after 31 December 2050
    NoSuchLeapMonth,  // the year has no leap month of that number
    ShortMonth,  // day 30 of a month of 29 days
};

struct LunarToSolarResult {
    std::optional<TDateTime> Date;
    LunarDateProblem Problem = LunarDateProblem::None;
};

// The lunar date of a day of 1901..2050 with its lunar year; nothing outside.
std::optional<LunarDate> LunarDateOf(TDateTime date) noexcept;

// The Gregorian day of a lunar date, or why there is none.
LunarToSolarResult LunarToSolar(const LunarDate& lunar) noexcept;

// The month of the leap month of a lunar year (0: none, or not known for the
// year from the table).
int LeapMonthOfLunarYear(int lunarYear) noexcept;

// The day of a lunar anniversary in lunar year `lunarYear`. In a year without
// the leap month asked for, the ordinary month of that number stands in; the
// 30th of a month of 29 days falls on its 29th. Nothing where that day lies
// outside the table.
std::optional<TDateTime> LunarAnniversary(int lunarYear, int month, bool leap, int day) noexcept;
