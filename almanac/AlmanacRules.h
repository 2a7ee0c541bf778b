// The school's table read once into masks (which spirits stand on each day of
// each month, which an activity names, the rankings of each spirit), and the
// day's 宜 and 忌 judged by the school's weights and rankings. Used by
// Almanac.cpp and GoodDays.cpp.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "Almanac.h"
#include "AlmanacSchool.h"

namespace almanac {

using SpiritMask = std::bitset<MaxSpirits>;
using ActivityMask = std::uint64_t;  // bit i: activity i of the school

struct CompiledActivity {
    SpiritMask Suits, Forbids, Quiet;
};

struct CompiledRanking {
    unsigned Months = 0xFFF;  // bit b: the month of branch b
    SpiritMask With, Virtues;
    Verdict IfVirtue = Verdict::Common, Otherwise = Verdict::Pass;
    ActivityMask Activities = 0;  // OnlyForbids, AlsoForbids
    std::size_t Other = 0;        // JudgedAs
};

struct CompiledSchool {
    // [month from 寅][day pillar]: the spirits of Rule::Positions standing.
    std::array<std::array<SpiritMask, 60>, 12> Standing{};
    // On the days of 土王用事: the spirits whose positions change, and where they stand.
    SpiritMask EarthKingMoves;
    std::array<SpiritMask, 60> EarthKingStanding{};
    SpiritMask Quiet, Everything, Clears, Ranked, Blessings, ListedLucky, ListedUnlucky;
    std::vector<CompiledActivity> Activities;
    std::vector<std::vector<CompiledRanking>> Rankings;  // by spirit
    std::vector<std::size_t> RankedSpirits;              // the spirits that have rankings
    struct CompiledTie {
        std::size_t If;
        ActivityMask Then;
        bool WhenSuitable;
        SpiritMask Unless, Beside;
    };
    std::vector<CompiledTie> Ties;
    // The spirits of the other rules, with what their rule reads.
    struct Dynamic {
        std::size_t Spirit;
        Rule Kind;
        // Lunar days; 氣往亡's day counts for 寅 .. 丑; terms; pillars by year
        // stem (-1: none); month * 100 + day.
        std::vector<int> Numbers;
    };
    std::vector<Dynamic> Dynamics;
};

// Raises std::logic_error for a table that names a spirit it does not hold or
// has a malformed position; the tests read every school once.
const CompiledSchool& Compiled(const School& school);

// What a day brings to the judgement besides its pillars.
struct DayFacts {
    Pillar Day;
    int MonthFromTiger = 0;      // 寅 0 .. 丑 11
    int LunarDay = 0;            // 1..30, 0 unknown
    int LunarMonth = 0;          // 1..12 (a leap month as the month it repeats), 0 unknown
    bool LastLunarDay = false;   // 晦日
    int YearStem = 0;            // of the year begun at 立春: 0 甲 .. 9 癸
    int TermTomorrow = 0;        // the solar term that begins the next day, 0 none
    bool SolsticeEquinox = false;
    int Term = 0;                // the solar term last begun (1 小寒 .. 24 冬至), 0 unknown
    bool EarthKing = false;      // 土王用事 (from the Sun at 27°, 117°, 207°, 297° to the next 立)
    int DaysAfterJie = -1;       // days since this month's 節
    int DaysAfterPreviousJie = -1;
    int PreviousMonthFromTiger = 0;
};
DayFacts FactsOf(TDateTime day, const AlmanacMonth& month);

// The day (UTC+8) on which 土王用事 begins before the 立 of solar term `li`
// (3 立春, 9 立夏, 15 立秋, 21 立冬) of Gregorian year `year`: the day of the
// moment the Sun's apparent longitude is 18° short of the 立's (297° before
// 立春, 27° before 立夏, 117° before 立秋, 207° before 立冬). It lasts to the
// day before the 立.
TDateTime EarthKingBegins(int year, int li) noexcept;

struct SchoolVerdict {
    std::vector<std::u16string> Suitable, Avoid, LuckyGods, UnluckyGods;
};
SchoolVerdict Judge(const CompiledSchool& compiled, const School& school, const DayFacts& facts);

// Whether the day suits activity `index` of the school (and does not forbid it).
bool Suits(const CompiledSchool& compiled, const School& school, const DayFacts& facts, std::size_t index);

std::u16string FetusGodOf(const School& school, Pillar day);

}  // namespace almanac
