// The lunar days a household keeps beside the festivals of the page: a day of
// every lunar month ("*-15") and the folk festivals, the latter checked
// against the sky's calendar (LunarSky) for 1901-2100.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Arguments.h"
#include "Astronomy.h"
#include "FolkFestivals.h"
#include "LunarSky.h"
#include "LunarToSolar.h"
#include "TestSupport.h"

namespace {

constexpr LunarExtent Computed = LunarExtent::Computed;

std::string Text(TDateTime t)
{
    return std::to_string(DateYear(t)) + "-" + std::to_string(DateMonth(t)) + "-" + std::to_string(DateDay(t));
}

// ---- the day forms --------------------------------------------------------------

TEST(LunarArgument, EveryMonthOnlyWithoutAYear)
{
    const struct {
        const char* text;
        bool withYear;
        std::optional<LunarDate> day;
        const char* error;
    } rows[]{
        {"*-1", false, LunarDate{0, EveryLunarMonth, false, 1}, ""},
        {"*-15", false, LunarDate{0, EveryLunarMonth, false, 15}, ""},
        {"*-30", false, LunarDate{0, EveryLunarMonth, false, 30}, ""},
        {"*-01", false, LunarDate{0, EveryLunarMonth, false, 1}, ""},
        {"6-3", false, LunarDate{0, 6, false, 3}, ""},
        {"閏6-3", false, LunarDate{0, 6, true, 3}, ""},
        {"*-0", false, std::nullopt, "'*-0' is not a lunar date: the day must be 1 to 30"},
        {"*-31", false, std::nullopt, "'*-31' is not a lunar date: the day must be 1 to 30"},
        // Month 0 is no way of writing every month.
        {"0-1", false, std::nullopt, "'0-1' is not a lunar date: the month must be 1 to 12"},
        {"L*-1", false, std::nullopt,
         "'L*-1' is not a lunar date (M-D, with 閏 or L before the month of a leap month, or *-D for every month)"},
        {"閏*-1", false, std::nullopt,
         "'閏*-1' is not a lunar date (M-D, with 閏 or L before the month of a leap month, or *-D for every month)"},
        {"**-1", false, std::nullopt,
         "'**-1' is not a lunar date (M-D, with 閏 or L before the month of a leap month, or *-D for every month)"},
        {"*-*", false, std::nullopt,
         "'*-*' is not a lunar date (M-D, with 閏 or L before the month of a leap month, or *-D for every month)"},
        // A lunar date with its year is one day: no month stands for all.
        {"2025-*-1", true, std::nullopt,
         "'2025-*-1' is not a lunar date (Y-M-D, with 閏 or L before the month of a leap month)"},
    };
    for (const auto& r : rows) {
        std::string error;
        const std::optional<LunarDate> got = ParseLunarArgument(r.text, r.withYear, error);
        EXPECT_EQ(got, r.day) << r.text;
        EXPECT_EQ(error, r.error) << r.text;
    }
}

// ---- a day of every lunar month -------------------------------------------------

TEST(EveryLunarMonth, NextDays)
{
    const auto every = [](int day) { return LunarDate{0, EveryLunarMonth, false, day}; };
    const struct {
        int day;
        TDateTime from;
        std::optional<TDateTime> next;
        LunarExtent extent;
    } rows[]{
        {1, D(2017, 7, 1), D(2017, 7, 23), LunarExtent::Tables},     // the 1st of the leap 6th month
        {15, D(2017, 7, 23), D(2017, 8, 6), LunarExtent::Tables},    // its 15th
        {1, D(2017, 7, 23), D(2017, 7, 23), LunarExtent::Tables},    // on the day itself: that day
        {30, D(2017, 6, 24), D(2017, 7, 22), LunarExtent::Tables},   // the 6th month has 29 days: its 29th
        {30, D(2017, 7, 23), D(2017, 8, 21), LunarExtent::Tables},   // the leap month has 30
        {29, D(2017, 7, 22), D(2017, 7, 22), LunarExtent::Tables},   // a 29th is a 29th
        {15, D(1800, 1, 1), D(1901, 1, 5), LunarExtent::Tables},     // before the calendar: from its first day
        {15, D(2050, 12, 31), std::nullopt, LunarExtent::Tables},    // past the tables
        {15, D(2050, 12, 31), D(2051, 1, 27), Computed},          // the 12th month of 2051's calendar
        {1, D(2100, 12, 31), D(2100, 12, 31), Computed},             // the calendar's last day
        {2, D(2100, 12, 31), std::nullopt, Computed},
        {30, D(2100, 12, 2), D(2100, 12, 30), Computed},            // the last whole month
        {30, D(2100, 12, 31), std::nullopt, Computed},               // the 12th month's end lies past 2100
    };
    for (const auto& r : rows)
        EXPECT_EQ(NextLunarAnniversary(every(r.day), r.from, r.extent), r.next) << r.day << " from " << Text(r.from);
}

// Every day 1..30 of every month over 1901-2100: exactly one day in each lunar
// month, leap months too, its own day or the 29th for the 30th of a short month.
TEST(EveryLunarMonth, OnceInEveryMonthOfTheCalendar)
{
    const auto dayOf = [](TDateTime t) { return std::abs(LunarDateCode(t, Computed)) % 100; };
    for (int day = 1; day <= 30; ++day) {
        TDateTime from = D(1901, 1, 1);
        std::optional<TDateTime> monthAfter;  // the first day of the month after the last one found
        std::size_t found = 0;
        while (const auto next = NextLunarAnniversary({0, EveryLunarMonth, false, day}, from, Computed)) {
            const int d = dayOf(*next);
            ASSERT_TRUE(d == day || (day == 30 && d == 29 && dayOf(*next + 1) == 1)) << day << " " << Text(*next);
            if (monthAfter) {
                ASSERT_EQ(Text(*next - (d - 1)), Text(*monthAfter)) << day;  // no month left out
            }
            TDateTime t = *next + 1;
            while (dayOf(t) > 1) t += 1;
            monthAfter = t;
            from = *next + 1;
            ++found;
        }
        // 2474 months begin from 20 January 1901 (a new moon) to 31 December 2100
        // (the next after 2473 synodic months of 29.5306 days); the last has only
        // its 1st in the calendar, the month running on 1 January 1901 its 11th on.
        EXPECT_EQ(found, day == 1 || day >= 11 ? 2474u : 2473u) << day;
    }
}

// ---- folk festivals -----------------------------------------------------------------

std::string Names(TDateTime t)
{
    std::string out;
    for (const FolkFestival& f : FolkFestivalsOn(t, Computed)) out += (out.empty() ? "" : " ") + U8(std::u16string(f.Name));
    return out;
}

TEST(FolkFestivals, KnownDays)
{
    const struct {
        TDateTime date;
        const char* names;
    } rows[]{
        {D(2024, 2, 18), "天公生"},          // 正月初九
        {D(2024, 3, 11), "土地公生 頭牙"},   // 二月初二
        {D(2024, 5, 1), "媽祖生"},           // 三月廿三
        {D(2024, 8, 4), "鬼門開"},
        {D(2024, 8, 18), "中元節"},
        {D(2024, 9, 2), "鬼門關"},           // 七月廿九, a month of 29 days
        {D(2024, 9, 3), ""},                 // 八月初一
        {D(2024, 1, 26), "尾牙"},            // 十二月十六 of lunar 2023
        {D(2024, 2, 3), "送神"},
        {D(2025, 9, 6), "中元節"},           // the 普渡
        {D(2025, 9, 21), "鬼門關"},          // 七月三十
        {D(2025, 9, 20), ""},                // 七月廿九 of a month of 30 days
        // 2006 repeats the 7th month: the ghost month is the ordinary one.
        {D(2006, 8, 23), "鬼門關"},          // the 7th month's 30th, the day before the leap month
        {D(2006, 8, 24), ""},                // 閏七月初一
        {D(2006, 9, 7), ""},                 // 閏七月十五
        {D(2006, 9, 21), ""},                // the leap month's last day
        {D(2075, 8, 26), "中元節"},           // computed years
        {D(1900, 12, 31), ""},
        {D(2101, 1, 1), ""},
    };
    for (const auto& r : rows) EXPECT_EQ(Names(r.date), r.names) << Text(r.date);
    EXPECT_TRUE(FolkFestivalsOn(D(2075, 8, 26)).empty());  // past the windows' tables
}

// Every folk festival of 1901-2100 where the sky's calendar puts it, and no
// other day; but where the tables date a month's first day across a midnight
// from the sky (the new moon within minutes of it), whose first month of 1916
// moves 天公生 by a day.
TEST(FolkFestivals, EveryDayIsTheSkys)
{
    std::set<std::pair<TDateTime, std::string>> sky;
    for (const SkyMonth& m : SkyMonths(D(1901, 1, 1), D(2100, 12, 31))) {
        if (m.Leap) continue;
        for (const FolkFestival& f : FolkFestivals) {
            if (f.Month != m.Number) continue;
            const TDateTime day = f.Day == LastDayOfLunarMonth ? m.Next - 1 : m.First + (f.Day - 1);
            ASSERT_LT(day, m.Next);
            if (day >= D(1901, 1, 1) && day <= D(2100, 12, 31)) sky.insert({day, U8(std::u16string(f.Name))});
        }
    }
    std::set<std::pair<TDateTime, std::string>> engine;
    for (TDateTime t = D(1901, 1, 1); t <= D(2100, 12, 31); t += 1)
        for (const FolkFestival& f : FolkFestivalsOn(t, Computed)) engine.insert({t, U8(std::u16string(f.Name))});
    // Lunar 1900's 尾牙 and 送神 lie in 1901, lunar 2100's in 2101.
    EXPECT_EQ(engine.size(), 200u * 9);

    std::vector<std::string> onlySky, onlyEngine;
    for (const auto& [day, name] : sky)
        if (!engine.count({day, name})) onlySky.push_back(name + " " + Text(day));
    for (const auto& [day, name] : engine)
        if (!sky.count({day, name})) onlyEngine.push_back(name + " " + Text(day));
    EXPECT_EQ(onlySky, std::vector<std::string>{"天公生 1916-2-12"});
    EXPECT_EQ(onlyEngine, std::vector<std::string>{"天公生 1916-2-11"});
}

}  // namespace
