#include "LunarToSolar.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace {

const TDateTime FirstDay = MakeDate(1901, 1, 1);

TDateTime LastDay(LunarExtent extent) { return MakeDate(static_cast<std::uint16_t>(LastLunarYear(extent)), 12, 31); }

// Lunar dates in the order of days: a leap month follows the ordinary month
// it repeats.
auto Key(const LunarDate& d) noexcept { return std::make_tuple(d.Year, d.Month, d.Leap, d.Day); }

// The first day of the extent whose lunar date is not before `target`; one day
// past the extent when there is none. Lunar dates only ever grow from day to day.
TDateTime FirstNotBefore(const LunarDate& target, LunarExtent extent) noexcept
{
    auto lo = static_cast<long>(FirstDay), hi = static_cast<long>(LastDay(extent)) + 1;  // [lo, hi)
    while (lo < hi) {
        const long mid = lo + (hi - lo) / 2;
        if (Key(*LunarDateOf(static_cast<TDateTime>(mid), extent)) < Key(target)) lo = mid + 1;
        else hi = mid;
    }
    return static_cast<TDateTime>(lo);
}

std::optional<TDateTime> Find(const LunarDate& target, LunarExtent extent) noexcept
{
    const TDateTime day = FirstNotBefore(target, extent);
    if (day > LastDay(extent) || *LunarDateOf(day, extent) != target) return std::nullopt;
    return day;
}

}  // namespace

std::optional<LunarDate> LunarDateOf(TDateTime date, LunarExtent extent) noexcept
{
    const std::int32_t code = LunarDateCode(date, extent);
    if (code == 0) return std::nullopt;
    const DateParts g = SplitDate(date);
    const int year = BeforeLunarNewYear(g.Month, code) ? g.Year - 1 : g.Year;
    return LunarDate{year, std::abs(code) / 100, code < 0, std::abs(code) % 100};
}

LunarToSolarResult LunarToSolar(const LunarDate& lunar, LunarExtent extent) noexcept
{
    if (lunar.Month < 1 || lunar.Month > 12) return {std::nullopt, LunarDateProblem::MonthOutOfRange};
    if (lunar.Day < 1 || lunar.Day > 30) return {std::nullopt, LunarDateProblem::DayOutOfRange};
    if (lunar.Year < 1900 || lunar.Year > LastLunarYear(extent)) return {std::nullopt, LunarDateProblem::YearOutOfRange};
    if (Key(lunar) < Key(*LunarDateOf(FirstDay, extent))) return {std::nullopt, LunarDateProblem::BeforeTable};
    if (Key(lunar) > Key(*LunarDateOf(LastDay(extent), extent))) return {std::nullopt, LunarDateProblem::AfterTable};
    if (const auto day = Find(lunar, extent)) return {day, LunarDateProblem::None};
    LunarDate first = lunar;
    first.Day = 1;
    if (lunar.Leap && !Find(first, extent)) return {std::nullopt, LunarDateProblem::NoSuchLeapMonth};
    return {std::nullopt, LunarDateProblem::ShortMonth};  // only the 30th can be missing from a month
}

int LeapMonthOfLunarYear(int lunarYear, LunarExtent extent) noexcept
{
    if (lunarYear < 1900 || lunarYear > LastLunarYear(extent)) return 0;
    for (int month = 1; month <= 12; ++month)
        if (Find(LunarDate{lunarYear, month, true, 1}, extent)) return month;
    return 0;
}

std::optional<TDateTime> LunarAnniversary(int lunarYear, int month, bool leap, int day, LunarExtent extent) noexcept
{
    // A year has at most one leap month: without a first day of the leap month
    // asked for, the year has none of that number, whether the lookup met
    // another leap month or the extent's end (the leap 11th month of a year
    // whose leap month was the 3rd lies past 2050, yet the 11th month of that
    // year lies within it).
    LunarDate wanted{lunarYear, month, leap && Find(LunarDate{lunarYear, month, true, 1}, extent).has_value(), day};
    LunarToSolarResult r = LunarToSolar(wanted, extent);
    if (r.Problem == LunarDateProblem::ShortMonth) {
        wanted.Day = 29;
        r = LunarToSolar(wanted, extent);
    }
    return r.Date;
}

std::optional<TDateTime> NextLunarAnniversary(const LunarDate& day, TDateTime from, LunarExtent extent) noexcept
{
    const TDateTime last = LastDay(extent);
    if (day.Day < 1 || day.Day > 30 || from > last) return std::nullopt;
    from = std::max(from, FirstDay);
    if (day.Month == EveryLunarMonth) {
        const auto dayOf = [extent](TDateTime t) { return std::abs(LunarDateCode(t, extent)) % 100; };
        for (TDateTime t = from; t <= last; t += 1) {  // a lunar month is 29 or 30 days: a short walk
            const int d = dayOf(t);
            if (d == day.Day || (day.Day == 30 && d == 29 && t < last && dayOf(t + 1) == 1)) return t;
        }
        return std::nullopt;
    }
    // The day in the lunar year of `from`, or else in the next one.
    const int year = LunarDateOf(from, extent)->Year;
    for (int y = year; y <= year + 1; ++y)
        if (const auto date = LunarAnniversary(y, day.Month, day.Leap, day.Day, extent); date && *date >= from)
            return date;
    return std::nullopt;
}
