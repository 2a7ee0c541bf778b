// The almanac day (農民曆): what a Taiwanese almanac prints for a day, derived
// from its rules with no date-keyed data. The day's pillar runs in one
// unbroken 60-day cycle; the almanac's month runs from 節 to 節 and changes on
// the calendar day (UTC+8) on which its 節 falls; the rest follows from the
// day and month pillars (AlmanacSchool.h holds every choice a school makes).
//
// Years 1901..2100 (the computed years 2051..2100 included); see InAlmanacRange.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DatePlatform.h"

namespace almanac {

inline constexpr std::array<char16_t, 10> Stems{u'甲', u'乙', u'丙', u'丁', u'戊', u'己', u'庚', u'辛', u'壬', u'癸'};
inline constexpr std::array<char16_t, 12> Branches{u'子', u'丑', u'寅', u'卯', u'辰', u'巳',
                                                   u'午', u'未', u'申', u'酉', u'戌', u'亥'};
inline constexpr std::array<char16_t, 12> Animals{u'鼠', u'牛', u'虎', u'兔', u'龍', u'蛇',
                                                  u'馬', u'羊', u'猴', u'雞', u'狗', u'豬'};

// A stem-branch pair as its place in the 60-cycle: 0 甲子 .. 59 癸亥.
struct Pillar {
    int Index = 0;  // 0..59

    constexpr int Stem() const noexcept { return Index % 10; }
    constexpr int Branch() const noexcept { return Index % 12; }
    std::u16string Text() const { return {Stems[Stem()], Branches[Branch()]}; }
    bool operator==(const Pillar&) const = default;
};
// The pillar of a stem and a branch of the same parity.
constexpr Pillar PillarOf(int stem, int branch) noexcept
{
    // The index i = stem + 10k with i % 12 == branch: 10k ≡ d, so 2k ≡ -d (mod 12).
    const int d = ((branch - stem) % 12 + 12) % 12;  // [0, 11], even for a true pair
    return Pillar{(stem + 10 * ((12 - d) % 12 / 2)) % 60};
}

// The day's pillar: 2026-12-18 is 丙寅 (serial 46374, index 2).
constexpr Pillar DayPillar(TDateTime day) noexcept
{
    const auto serial = static_cast<std::int64_t>(day);
    return Pillar{static_cast<int>(((serial + 8) % 60 + 60) % 60)};
}

// The day's lunar mansion, 0 角 .. 27 軫: 2026-12-18 is 牛 (7th after 角).
constexpr int MansionIndex(TDateTime day) noexcept
{
    const auto serial = static_cast<std::int64_t>(day);
    return static_cast<int>(((serial + 2) % 28 + 28) % 28);
}

// Whether the almanac covers the day: 1901-01-01 .. 2100-12-31.
bool InAlmanacRange(TDateTime day) noexcept;

// The almanac's month of a day: its branch (寅 for the month begun on 立春),
// its pillar, and the day its 節 fell on.
struct AlmanacMonth {
    Pillar Month;             // stem and branch
    TDateTime JieDay = 0;     // the calendar day of the month's 節 (0 before 1901-01-06: 大雪 of 1900)
    int JieTerm = 0;          // 1 小寒, 3 立春, .. 23 大雪 (odd terms), 0 if unknown
};
AlmanacMonth AlmanacMonthOf(TDateTime day) noexcept;

// 建除十二值: 0 建 .. 11 閉.
inline constexpr std::array<char16_t, 12> Officers{u'建', u'除', u'滿', u'平', u'定', u'執',
                                                   u'破', u'危', u'成', u'收', u'開', u'閉'};
// 十二值神 in their order; 黃道 (lucky) are 青龍 明堂 金匱 天德 玉堂 司命.
inline constexpr std::array<std::u16string_view, 12> DayGods{u"青龍", u"明堂", u"天刑", u"朱雀", u"金匱", u"天德",
                                                             u"白虎", u"玉堂", u"天牢", u"玄武", u"司命", u"勾陳"};
constexpr bool IsYellowPath(int god) noexcept
{
    return god == 0 || god == 1 || god == 4 || god == 5 || god == 7 || god == 10;
}
// The god of branch `branch` when 青龍 starts from the branch the reference
// (the month's branch for a day, the day's branch for an hour) gives it:
// 寅/申 → 子, 卯/酉 → 寅, 辰/戌 → 辰, 巳/亥 → 午, 子/午 → 申, 丑/未 → 戌.
constexpr int GodOfBranch(int referenceBranch, int branch) noexcept
{
    const int start = ((referenceBranch - 2 + 12) % 6) * 2;
    return ((branch - start) % 12 + 12) % 12;
}

struct AlmanacHour {
    int Branch = 0;           // 0 子 .. 11 亥
    Pillar HourPillar;
    int God = 0;              // index into DayGods
    bool Lucky = false;       // 黃道
    std::u16string Span;      // "23:00–01:00"
};

struct AlmanacDay {
    TDateTime Day = 0;
    Pillar DayPillar;
    AlmanacMonth Month;
    // The 節 falls on this day and its moment lies within an hour of midnight
    // (from 23:00 to 01:00): the moment, minutes of the day (UTC+8), else nothing.
    std::optional<int> JieMinuteNearMidnight;
    bool JieToday = false;    // the month's 節 falls on this day

    int Officer = 0;          // index into Officers
    int DayGod = 0;           // index into DayGods
    bool DayGodLucky = false;
    int ClashBranch = 0;      // branch + 6: its animal is the clash
    Pillar ClashPillar;       // stem + 4, branch + 6
    char16_t Sha = u'南';     // 東 南 西 北
    std::u16string PengzuStem, PengzuBranch;
    int Mansion = 0;          // 0 角 .. 27 軫
    std::u16string MansionText;  // "牛金牛"
    bool MansionLucky = false;
    std::u16string FetusGod;  // "占門碓外東南"
    std::u16string School;    // the school's name
    std::u16string SchoolNote;  // one line on what of the school is and is not followed
    std::vector<std::u16string> Suitable, Avoid;       // activity names, in the school's order
    std::vector<std::u16string> LuckyGods, UnluckyGods;
    std::array<AlmanacHour, 12> Hours;

    std::u16string ClashAnimal() const { return std::u16string(1, Animals[ClashBranch]); }
    std::u16string DayGodKind() const { return DayGodLucky ? u"黃道" : u"黑道"; }
};

// The whole entry. The day must lie within InAlmanacRange.
AlmanacDay Almanac(TDateTime day);

// The notes line that states the month rule (and, on a 節 day near
// midnight, the moment), as printed under a day's entry.
std::u16string MonthRuleNote(const AlmanacDay& day);

}  // namespace almanac
