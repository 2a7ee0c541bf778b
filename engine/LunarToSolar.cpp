#include "LunarToSolar.h"

#include <cstdlib>
#include <tuple>

#include "DateCn.h"

namespace {

const TDateTime FirstDay = MakeDate(1901, 1, 1);
const TDateTime LastDay = MakeDate(2050, 12, 31);

// Lunar dates in the order of days: a leap month follows the ordinary month
// it repeats.
auto Key(const LunarDate& d) noexcept { return std::make_tuple(d.Year, d.Month, d.Leap, d.Day); }

// The first day of the table whose lunar date is not before `target`; one day
// past the table when there is none. Lunar dates only ever grow from day to day.
TDateTime FirstNotBefore(const LunarDate& target) noexcept
{
    auto lo = static_cast<long>(FirstDay), hi = static_cast<long>(LastDay) + 1;  // [lo, hi)
    while (lo < hi) {
        const long mid = lo + (hi - lo) / 2;
        if (Key(*LunarDateOf(static_cast<TDateTime>(mid))) < Key(target)) lo = mid + 1;
        else hi = mid;
    }
    return static_cast<TDateTime>(lo);
}

std::optional<TDateTime> Find(const LunarDate& target) noexcept
{
    const TDateTime day = FirstNotBefore(target);
    if (day > LastDay || *LunarDateOf(day) != target) return std::nullopt;
    return day;
}

}  // namespace

std::optional<LunarDate> LunarDateOf(TDateTime date) noexcept
{
    const std::int32_t code = LunarDateCode(date);
    if (code == 0) return std::nullopt;
    const DateParts g = SplitDate(date);
    const int year = BeforeLunarNewYear(g.Month, code) ? g.Year - 1 : g.Year;
    return LunarDate{year, std::abs(code) / 100, code < 0, std::abs(code) % 100};
}

LunarToSolarResult LunarToSolar(const LunarDate& lunar) noexcept
{
    if (lunar.Month < 1 || lunar.Month > 12) return {std::nullopt, LunarDateProblem::MonthOutOfRange};
    if (lunar.Day < 1 || lunar.Day > 30) return {std::nullopt, LunarDateProblem::DayOutOfRange};
    if (lunar.Year < 1900 || lunar.Year > 2050) return {std::nullopt, LunarDateProblem::YearOutOfRange};
    if (Key(lunar) < Key(*LunarDateOf(FirstDay))) return {std::nullopt, LunarDateProblem::BeforeTable};
    if (Key(lunar) > Key(*LunarDateOf(LastDay))) return {std::nullopt, LunarDateProblem::AfterTable};
    if (const auto day = Find(lunar)) return {day, LunarDateProblem::None};
    LunarDate first = lunar;
    first.Day = 1;
    if (lunar.Leap && !Find(first)) return {std::nullopt, LunarDateProblem::NoSuchLeapMonth};
    return {std::nullopt, LunarDateProblem::ShortMonth};  // only the 30th can be missing from a month
}

int LeapMonthOfLunarYear(int lunarYear) noexcept
{
    if (lunarYear < 1900 || lunarYear > 2050) return 0;
    for (int month = 1; month <= 12; ++month)
        if (Find(LunarDate{lunarYear, month, true, 1})) return month;
    return 0;
}

std::optional<TDateTime> LunarAnniversary(int lunarYear, int month, bool leap, int day) noexcept
{
    LunarDate wanted{lunarYear, month, leap, day};
    if (leap && LunarToSolar(LunarDate{lunarYear, month, true, 1}).Problem == LunarDateProblem::NoSuchLeapMonth)
        wanted.Leap = false;
    LunarToSolarResult r = LunarToSolar(wanted);
    if (r.Problem == LunarDateProblem::ShortMonth) {
        wanted.Day = 29;
        r = LunarToSolar(wanted);
    }
    return r.Date;
}
