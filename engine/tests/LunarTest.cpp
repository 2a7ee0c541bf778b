#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"

namespace {

struct LunarCase {
    unsigned y, m, d;
    std::int32_t code;
    const char* month;
    const char* day;
};

const LunarCase LunarCases[]{
    {1900, 12, 31, 0, "", ""},
    {1901, 1, 1, 1111, "十一", "十一"},
    {1901, 1, 20, 1201, "十二", "初一"},
    {1901, 2, 18, 1230, "十二", "三十"},
    {1901, 2, 19, 101, "正月", "初一"},
    {1910, 12, 31, 1130, "十一", "三十"},
    {1911, 1, 1, 1201, "十二", "初一"},
    {1919, 1, 1, 1130, "十一", "三十"},
    {1919, 1, 2, 1201, "十二", "初一"},
    {1984, 11, 23, -1001, "閏", "初一"},
    {1984, 12, 22, 1101, "十一", "初一"},
    {2016, 2, 7, 1229, "十二", "廿九"},
    {2016, 2, 8, 101, "正月", "初一"},
    {2017, 6, 24, 601, "六月", "初一"},
    {2017, 7, 22, 629, "六月", "廿九"},
    {2017, 7, 23, -601, "閏", "初一"},
    {2017, 8, 21, -630, "閏", "三十"},
    {2017, 8, 22, 701, "七月", "初一"},
    {2020, 5, 23, -401, "閏", "初一"},
    {2023, 3, 22, -201, "閏", "初一"},
    {2033, 12, 21, 1130, "十一", "三十"},
    {2033, 12, 22, -1101, "閏", "初一"},
    {2033, 12, 31, -1110, "閏", "初十"},
    {2034, 1, 1, -1111, "閏", "十一"},  // the leap status comes from 31 December 2033
    {2034, 1, 19, -1129, "閏", "廿九"},
    {2034, 1, 20, 1201, "十二", "初一"},
    {2034, 2, 19, 101, "正月", "初一"},
    {2050, 12, 31, 1118, "十一", "十八"},
    {2051, 1, 1, 0, "", ""},
    // Mended table entries: the 7th month of 1989 and the 5th of 2013.
    {1989, 8, 1, 630, "六月", "三十"},
    {1989, 8, 2, 701, "七月", "初一"},
    {2013, 6, 7, 429, "四月", "廿九"},
    {2013, 6, 8, 501, "五月", "初一"},
};

TEST(LunarDateCode, KnownDates)
{
    for (const auto& c : LunarCases) {
        const TDateTime t = D(c.y, c.m, c.d);
        SCOPED_TRACE(testing::Message() << "Gregorian " << c.y << "-" << c.m << "-" << c.d);
        EXPECT_EQ(LunarDateCode(t), c.code);
        EXPECT_EQ(U8(LunarMonthName(t)), c.month);
        EXPECT_EQ(U8(LunarDayName(t)), c.day);
    }
}

// One lunar year in full: the first day of each month of 丁酉 (the leap
// sixth month included) with its name, and the thirty day names in order
// through the leap month, which has thirty days.
TEST(LunarNames, TheYearOf2017)
{
    const struct {
        unsigned y, m, d;
        const char* month;
    } starts[] = {
        {2017, 1, 28, "正月"}, {2017, 2, 26, "二月"}, {2017, 3, 28, "三月"},  {2017, 4, 26, "四月"},
        {2017, 5, 26, "五月"}, {2017, 6, 24, "六月"}, {2017, 7, 23, "閏"},    {2017, 8, 22, "七月"},
        {2017, 9, 20, "八月"}, {2017, 10, 20, "九月"}, {2017, 11, 18, "十月"}, {2017, 12, 18, "十一"},
        {2018, 1, 17, "十二"}, {2018, 2, 16, "正月"},
    };
    for (std::size_t i = 0; i + 1 < std::size(starts); ++i) {
        const auto& s = starts[i];
        const TDateTime first = D(s.y, s.m, s.d), next = D(starts[i + 1].y, starts[i + 1].m, starts[i + 1].d);
        for (TDateTime t = first; t < next; t += 1) {
            ASSERT_EQ(U8(LunarMonthName(t)), s.month) << s.y << "-" << s.m << "-" << s.d << " + " << t - first;
            ASSERT_EQ(std::abs(LunarDateCode(t)) % 100, t - first + 1);
        }
        EXPECT_EQ(U8(LunarDayName(first)), "初一");
    }
    const char* const days[30]{"初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
                               "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
                               "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};
    for (int k = 0; k < 30; ++k) EXPECT_EQ(U8(LunarDayName(D(2017, 7, 23) + k)), days[k]) << k + 1;
}

struct LeapStart {
    unsigned y, m, d;
    int repeats;
};

// The first day of every leap month of 1901-2050, with the month it repeats.
const LeapStart LeapStarts[]{
    {1903, 6, 25, 5},  {1906, 5, 23, 4},  {1909, 3, 22, 2},  {1911, 7, 26, 6},  {1914, 6, 23, 5},
    {1917, 3, 23, 2},  {1919, 8, 25, 7},  {1922, 6, 25, 5},  {1925, 5, 22, 4},  {1928, 3, 22, 2},
    {1930, 7, 26, 6},  {1933, 6, 23, 5},  {1936, 4, 21, 3},  {1938, 8, 25, 7},  {1941, 7, 24, 6},
    {1944, 5, 22, 4},  {1947, 3, 23, 2},  {1949, 8, 24, 7},  {1952, 6, 22, 5},  {1955, 4, 22, 3},
    {1957, 9, 24, 8},  {1960, 7, 24, 6},  {1963, 5, 23, 4},  {1966, 4, 21, 3},  {1968, 8, 24, 7},
    {1971, 6, 23, 5},  {1974, 5, 22, 4},  {1976, 9, 24, 8},  {1979, 7, 24, 6},  {1982, 5, 23, 4},
    {1984, 11, 23, 10}, {1987, 7, 26, 6}, {1990, 6, 23, 5},  {1993, 4, 22, 3},  {1995, 9, 25, 8},
    {1998, 6, 24, 5},  {2001, 5, 23, 4},  {2004, 3, 21, 2},  {2006, 8, 24, 7},  {2009, 6, 23, 5},
    {2012, 5, 21, 4},  {2014, 10, 24, 9}, {2017, 7, 23, 6},  {2020, 5, 23, 4},  {2023, 3, 22, 2},
    {2025, 7, 25, 6},  {2028, 6, 23, 5},  {2031, 4, 22, 3},  {2033, 12, 22, 11}, {2036, 7, 23, 6},
    {2039, 6, 22, 5},  {2042, 3, 22, 2},  {2044, 8, 23, 7},  {2047, 6, 23, 5},  {2050, 4, 21, 3},
};

TEST(LunarDateCode, TheFiftyFiveLeapMonthsBeginOnTheirDays)
{
    static_assert(std::size(LeapStarts) == 55);
    std::vector<TDateTime> found;
    for (TDateTime t = D(1901, 1, 1); t <= D(2050, 12, 31); t += 1)
        if (LunarDateCode(t) < 0 && std::abs(LunarDateCode(t)) % 100 == 1) found.push_back(t);
    ASSERT_EQ(found.size(), 55u);
    for (std::size_t i = 0; i < 55; ++i) {
        const auto& c = LeapStarts[i];
        EXPECT_EQ(found[i], D(c.y, c.m, c.d)) << "leap month " << i + 1;
        EXPECT_EQ(LunarDateCode(D(c.y, c.m, c.d)), -(c.repeats * 100 + 1)) << c.y;
    }
}

// Every day of the table: the code is set, its day 1..30, and from one day to
// the next the lunar date moves on by one day or starts a month at day 1,
// the month number stepping on (or repeating as a leap month).
TEST(LunarDateCode, EveryDayOfTheTableAdvancesByOne)
{
    std::int32_t prev = LunarDateCode(D(1901, 1, 1));
    for (TDateTime t = D(1901, 1, 2); t <= D(2050, 12, 31); t += 1) {
        const std::int32_t code = LunarDateCode(t);
        const int day = std::abs(code) % 100, prevDay = std::abs(prev) % 100;
        const int month = code / 100, prevMonth = prev / 100;
        ASSERT_NE(code, 0) << DateYear(t) << "-" << DateMonth(t) << "-" << DateDay(t);
        ASSERT_GE(day, 1);
        ASSERT_LE(day, 30);
        if (day == prevDay + 1) {
            ASSERT_EQ(month, prevMonth) << DateYear(t) << "-" << DateMonth(t) << "-" << DateDay(t);
        } else {
            ASSERT_EQ(day, 1) << DateYear(t) << "-" << DateMonth(t) << "-" << DateDay(t);
            ASSERT_TRUE(prevDay == 29 || prevDay == 30);
            const bool leapRepeat = month == -prevMonth && month < 0;
            const bool nextMonth = std::abs(month) == std::abs(prevMonth) % 12 + 1 && month > 0;
            ASSERT_TRUE(leapRepeat || nextMonth) << DateYear(t) << "-" << DateMonth(t) << "-" << DateDay(t);
        }
        prev = code;
    }
}

// The table walk, step by step as the calendar defines it: the 16 slots of
// the year's entry, slot 0's month a leap month when 31 December of the year
// before lies in one. The engine unpacks the slots ahead; every day of the
// table must come out the same.
std::int32_t TableWalk(TDateTime date)
{
    const unsigned y = static_cast<unsigned>(DateYear(date));
    if (y < 1901 || y > 2050) return 0;
    const std::uint8_t* b = &LunarYearTable[(y - 1901) * 4];
    int number[17], length[16];
    number[0] = (b[0] & 0x80) ? 12 : 11;
    const int startDay = b[0] & 0x7F;
    const int mask = b[1] * 256 + b[2];
    for (int i = 0; i < 16; ++i) {
        length[i] = (mask >> (15 - i) & 1) ? 30 : 29;
        if (number[i] == b[3]) {
            number[i + 1] = -b[3];
        } else {
            number[i + 1] = std::abs(number[i]) + 1;
            if (number[i + 1] > 12) number[i + 1] = 1;
        }
    }
    const int e = YearDayIndex(date) - 1;
    int f = length[0] - startDay;
    int month = 0, day = 0;
    if (e <= f) {
        day = startDay + e;
        month = number[0];
        if (y > 1901 && TableWalk(D(y - 1, 12, 31)) < 0) month = -month;
    } else {
        int i = 1;
        while (e > f + length[i]) {
            f += length[i];
            ++i;
        }
        month = number[i];
        day = e - f;
    }
    return month > 0 ? month * 100 + day : month * 100 - day;
}

TEST(LunarDateCode, EveryDayAsTheTableWalkGivesIt)
{
    for (TDateTime t = D(1900, 12, 31); t <= D(2051, 1, 1); t += 1)
        ASSERT_EQ(LunarDateCode(t), TableWalk(t)) << DateYear(t) << "-" << DateMonth(t) << "-" << DateDay(t);
}

// The code of 1 January follows the year before's 31 December into a leap
// month: the rule the table alone cannot express.
TEST(LunarDateCode, FirstOfJanuaryTakesLeapStatusFromTheYearBefore)
{
    for (unsigned y = 1902; y <= 2050; ++y) {
        const std::int32_t dec31 = LunarDateCode(D(y - 1, 12, 31));
        const std::int32_t jan1 = LunarDateCode(D(y, 1, 1));
        EXPECT_EQ(jan1 < 0, dec31 < 0 && std::abs(jan1) % 100 != 1) << y;
    }
}

TEST(LunarDateCode, OutsideTheTableIsZero)
{
    for (unsigned y : {1u, 1000u, 1899u, 1900u, 2051u, 3000u, 9999u}) {
        EXPECT_EQ(LunarDateCode(D(y, 6, 15)), 0) << y;
        EXPECT_EQ(LunarMonthName(D(y, 6, 15)), u"") << y;
        EXPECT_EQ(LunarDayName(D(y, 6, 15)), u"") << y;
    }
}

}  // namespace
