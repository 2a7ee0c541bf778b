// The lunar calendar of 2051-2100 that LunarExtent::Computed adds to the
// tables, the doubtful days, and the moments of the solar terms.
#include <gtest/gtest.h>

#include <cstdlib>

#include "LunarToSolar.h"
#include "TestSupport.h"

namespace {

constexpr LunarExtent Computed = LunarExtent::Computed;
constexpr LunarExtent Tables = LunarExtent::Tables;

// Every day of 1901-2100: the computed extent says what the tables say up to
// 2050, and from one day to the next the lunar date moves on by one day, or
// to the 1st of the next month after a 29th or 30th. The tables' extent ends
// with 2050.
TEST(ComputedYears, EveryDayAdvancesByOneAndTheTablesStayTheAuthority)
{
    std::int32_t previous = LunarDateCode(D(1901, 1, 1), Computed);
    for (TDateTime t = D(1901, 1, 2); t <= D(2100, 12, 31); t += 1) {
        const std::int32_t code = LunarDateCode(t, Computed);
        const int y = DateYear(t);
        ASSERT_EQ(LunarDateCode(t, Tables), y <= 2050 ? code : 0) << y;
        const int day = std::abs(code) % 100, before = std::abs(previous) % 100;
        if (day == 1) {
            ASSERT_TRUE(before == 29 || before == 30) << DateYear(t) << "-" << DateMonth(t) << "-" << DateDay(t);
        } else {
            ASSERT_EQ(code, previous + (code < 0 ? -1 : 1)) << DateYear(t) << "-" << DateMonth(t) << "-" << DateDay(t);
        }
        previous = code;
    }
    EXPECT_EQ(LunarDateCode(D(2101, 1, 1), Computed), 0);
    EXPECT_EQ(LunarDateCode(D(1900, 12, 31), Computed), 0);
}

// Rows checked against the leap months of the sky's calendar and the new year's days.
TEST(ComputedYears, KnownDays)
{
    const struct {
        unsigned y, m, d;
        std::int32_t code;
        const char* month;
        const char* day;
        const char* yearName;
    } rows[]{
        {2050, 12, 31, 1118, "十一", "十八", "庚午馬"},
        {2051, 1, 1, 1119, "十一", "十九", "庚午馬"},   // the first computed day follows the table's last
        {2051, 2, 10, 1229, "十二", "廿九", "庚午馬"},
        {2051, 2, 11, 101, "正月", "初一", "辛未羊"},   // the lunar new year
        {2052, 9, 23, -801, "閏", "初一", "壬申猴"},    // the first computed leap month
        {2057, 9, 28, 901, "九月", "初一", "丁丑牛"},   // new moon 23:59:58: doubtful
        {2097, 8, 7, 701, "七月", "初一", "丁巳蛇"},    // new moon 23:59:40: doubtful
        {2099, 3, 22, -201, "閏", "初一", "己未羊"},
        {2100, 2, 9, 101, "正月", "初一", "庚申猴"},
        {2100, 12, 31, 1201, "十二", "初一", "庚申猴"},
    };
    for (const auto& r : rows) {
        const TDateTime t = D(r.y, r.m, r.d);
        EXPECT_EQ(LunarDateCode(t, Computed), r.code) << r.y << "-" << r.m << "-" << r.d;
        EXPECT_EQ(U8(LunarMonthName(t, Computed)), r.month) << r.y << "-" << r.m << "-" << r.d;
        EXPECT_EQ(U8(LunarDayName(t, Computed)), r.day) << r.y << "-" << r.m << "-" << r.d;
        EXPECT_EQ(U8(YearStemBranch(t, Computed)), r.yearName) << r.y << "-" << r.m << "-" << r.d;
        EXPECT_EQ(LunarDateCode(t, Tables), r.y <= 2050 ? r.code : 0);
    }
    EXPECT_EQ(U8(LunarFestival(D(2051, 2, 10), Computed)), "除夕");
    EXPECT_EQ(U8(LunarFestival(D(2051, 2, 10), Tables)), "");
    // Before the lunar new year of 2051 the tables' extent names the Gregorian year.
    EXPECT_EQ(U8(YearStemBranch(D(2051, 2, 10), Tables)), "辛未羊");
}

// The doubtful days of 2051-2100: a new moon or a solar term, major or minor,
// within five minutes of a midnight (UTC+8), both days beside it.
TEST(ComputedYears, TheDoubtfulDays)
{
    const TDateTime doubtful[]{
        D(2051, 3, 20), D(2051, 3, 21),  // 春分 23:58:54
        D(2055, 6, 5),  D(2055, 6, 6),   // 芒種 23:55:40, a minor term
        D(2057, 9, 28), D(2057, 9, 29),  // new moon 23:59:58: the 9th month begins
        D(2059, 2, 18), D(2059, 2, 19),  // 雨水 00:04:58
        D(2080, 3, 4),  D(2080, 3, 5),   // 驚蟄 00:04:52
        D(2083, 2, 3),  D(2083, 2, 4),   // 立春 23:57:58, uncertain in the Hong Kong Observatory's list too
        D(2084, 3, 19), D(2084, 3, 20),  // 春分 23:59:02
        D(2084, 6, 4),  D(2084, 6, 5),   // 芒種 00:02:26
        D(2085, 1, 4),  D(2085, 1, 5),   // 小寒 23:55:49
        D(2089, 9, 4),  D(2089, 9, 5),   // new moon 23:57:36: the 8th month begins
        D(2093, 11, 6), D(2093, 11, 7),  // 立冬 23:55:27
        D(2097, 8, 7),  D(2097, 8, 8),   // new moon 23:59:40: the 7th month begins
    };
    std::vector<TDateTime> found;
    for (TDateTime t = D(1901, 1, 1); t <= D(2101, 1, 31); t += 1) {
        if (IsDoubtfulDay(t, Computed)) found.push_back(t);
        ASSERT_FALSE(IsDoubtfulDay(t, Tables));
    }
    EXPECT_EQ(found, std::vector<TDateTime>(std::begin(doubtful), std::end(doubtful)));
}

// The moment of a term, UTC+8, to the minute; where the table's day is not
// the moment's, the moment keeps its own day.
TEST(ComputedYears, SolarTermMoments)
{
    const struct {
        unsigned y, m, d;
        LunarExtent extent;
        int term;
        TDateTime day;
        int hour, minute;
    } rows[]{
        {2024, 2, 4, Tables, 3, D(2024, 2, 4), 16, 27},       // 立春, Taiwan's almanac
        {2016, 12, 21, Tables, 24, D(2016, 12, 21), 18, 44},  // 冬至
        {2021, 12, 21, Tables, 24, D(2021, 12, 21), 23, 59},  // 冬至, 23:59:19
        {1912, 11, 23, Tables, 22, D(1912, 11, 22), 23, 48},  // 小雪: the table has the day after
        {1928, 6, 21, Tables, 12, D(1928, 6, 22), 0, 7},      // 夏至: the table has the day before
        {2051, 3, 20, Computed, 6, D(2051, 3, 20), 23, 59},   // 春分, doubtful
        {2075, 6, 21, Computed, 12, D(2075, 6, 21), 12, 40},
        {1923, 2, 19, Tables, 4, D(1923, 2, 20), 0, 0},       // 雨水 at 23:59:57 rounds up
        {2100, 12, 22, Computed, 24, D(2100, 12, 22), 3, 51},
    };
    for (const auto& r : rows) {
        const auto moment = SolarTermMomentOf(D(r.y, r.m, r.d), r.extent);
        ASSERT_TRUE(moment) << r.y << "-" << r.m << "-" << r.d;
        EXPECT_EQ(*moment, (SolarTermMoment{r.term, r.day, r.hour * 60 + r.minute})) << r.y << "-" << r.m << "-" << r.d;
    }
    EXPECT_FALSE(SolarTermMomentOf(D(2024, 2, 5)));           // no term
    EXPECT_FALSE(SolarTermMomentOf(D(2075, 6, 21), Tables));  // past the tables
    EXPECT_FALSE(SolarTermMomentOf(D(2101, 1, 5), Computed));
    EXPECT_FALSE(SolarTermMomentOf(D(1900, 12, 22), Computed));
}

// Every term day of 1901-2100 has its moment within a minute of that day
// (the moment's day is the term's day, or one beside it).
TEST(ComputedYears, EveryTermHasItsMoment)
{
    int terms = 0, otherDay = 0;
    for (TDateTime t = D(1901, 1, 1); t <= D(2100, 12, 31); t += 1) {
        const auto moment = SolarTermMomentOf(t, Computed);
        if (!moment) continue;
        ++terms;
        ASSERT_LE(std::abs(moment->Day - t), 1) << DateYear(t) << "-" << DateMonth(t) << "-" << DateDay(t);
        ASSERT_TRUE(moment->Minute >= 0 && moment->Minute < 1440);
        if (moment->Day != t) {
            ++otherDay;
            ASSERT_TRUE(moment->Day == t + 1 ? moment->Minute <= 15 : moment->Minute >= 1440 - 15);
        }
    }
    EXPECT_EQ(terms, 200 * 24);
    EXPECT_EQ(otherDay, 6);  // the tables' five terms on the other side of midnight, and 雨水 1923
}

}  // namespace
