// From a lunar date to its Gregorian day, within the caller's LunarExtent:
// the days of 1 January 1901 to 31 December 2050 (Tables), that is from the
// 11th day of the 11th month of lunar year 1900 to the 18th day of the 11th
// month of lunar year 2050, or on to 31 December 2100 (Computed), the 1st
// day of the 12th month of lunar year 2100.
// A lunar year Y is the one whose first month begins in Gregorian year Y.
#pragma once

#include <optional>

#include "DateCn.h"

// The Month of a lunar day kept every month ("*-15"), leap months included.
inline constexpr int EveryLunarMonth = 0;

struct LunarDate {
    int Year = 0;  // the lunar year
    int Month = 0;  // 1..12 (EveryLunarMonth in a day kept every month)
    bool Leap = false;  // the leap month that repeats Month
    int Day = 0;  // 1..30

    bool operator==(const LunarDate&) const = default;
};

// Why a lunar date has no Gregorian day.
enum class LunarDateProblem {
    None,
    MonthOutOfRange,  // not 1..12
    DayOutOfRange,  // not 1..30
    YearOutOfRange,  // not 1900..LastLunarYear
    BeforeTable,  // lies before 1 January 1901
    AfterTable,  // lies after 31 December of LastLunarYear
    NoSuchLeapMonth,  // the year has no leap month of that number
    ShortMonth,  // day 30 of a month of 29 days
};

struct LunarToSolarResult {
    std::optional<TDateTime> Date;
    LunarDateProblem Problem = LunarDateProblem::None;
};

// The lunar date of a day of the extent with its lunar year; nothing outside.
std::optional<LunarDate> LunarDateOf(TDateTime date, LunarExtent extent = LunarExtent::Tables) noexcept;

// The Gregorian day of a lunar date, or why there is none.
LunarToSolarResult LunarToSolar(const LunarDate& lunar, LunarExtent extent = LunarExtent::Tables) noexcept;

// The month of the leap month of a lunar year (0: none, or not known for the
// year within the extent).
int LeapMonthOfLunarYear(int lunarYear, LunarExtent extent = LunarExtent::Tables) noexcept;

// The day of a lunar anniversary in lunar year `lunarYear`. In a year without
// the leap month asked for, the ordinary month of that number stands in (also
// where the year's own leap month is another, even when that number's leap
// month would lie past the extent's end); the 30th of a month of 29 days
// falls on its 29th. Nothing where that day lies outside the extent.
std::optional<TDateTime> LunarAnniversary(int lunarYear, int month, bool leap, int day,
                                          LunarExtent extent = LunarExtent::Tables) noexcept;

// The first day on or after `from` of a lunar day kept once a year (Month
// 1..12, by the rule of LunarAnniversary) or every month (Month
// EveryLunarMonth: that day of every lunar month, leap months included, the
// 30th on the 29th of a month of 29 days). Day.Year is not used. Before the
// extent the search starts at its first day; nothing past its end.
std::optional<TDateTime> NextLunarAnniversary(const LunarDate& day, TDateTime from,
                                              LunarExtent extent = LunarExtent::Tables) noexcept;
