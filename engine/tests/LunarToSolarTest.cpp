#include <gtest/gtest.h>

#include "LunarToSolar.h"
#include "TestSupport.h"

namespace {

std::string Text(const LunarDate& d)
{
    return std::to_string(d.Year) + "-" + (d.Leap ? "L" : "") + std::to_string(d.Month) + "-" + std::to_string(d.Day);
}

// Every day of the table turns into a lunar date and back into the same day,
// and its lunar code agrees; the lunar dates met this way are all there are:
// one more day in any month, or a leap month any year lacks, has no day.
TEST(LunarToSolar, EveryDayOfTheTableRoundTrips)
{
    int days = 0, monthStarts = 0, leapStarts = 0;
    std::optional<LunarDate> previous;
    for (TDateTime d = D(1901, 1, 1); d <= D(2050, 12, 31); d += 1) {
        const auto lunar = LunarDateOf(d);
        ASSERT_TRUE(lunar) << DateYear(d) << "-" << DateMonth(d) << "-" << DateDay(d);
        const LunarToSolarResult back = LunarToSolar(*lunar);
        ASSERT_EQ(back.Problem, LunarDateProblem::None) << Text(*lunar);
        ASSERT_EQ(*back.Date, d) << Text(*lunar);
        const std::int32_t code = LunarDateCode(*back.Date);
        ASSERT_EQ(code, (lunar->Leap ? -1 : 1) * (lunar->Month * 100 + lunar->Day)) << Text(*lunar);
        if (lunar->Day == 1) {
            ++monthStarts;
            leapStarts += lunar->Leap;
            // The month before ended on its 29th or 30th: the day after its end has none.
            if (previous) {
                LunarDate pastTheEnd = *previous;
                ++pastTheEnd.Day;
                if (pastTheEnd.Day <= 30) {
                    EXPECT_EQ(LunarToSolar(pastTheEnd).Problem, LunarDateProblem::ShortMonth) << Text(pastTheEnd);
                }
            }
            // A leap month of another number does not exist in that year.
            if (!lunar->Leap && lunar->Year <= 2050 && LeapMonthOfLunarYear(lunar->Year) != lunar->Month) {
                const LunarDate leap{lunar->Year, lunar->Month, true, 1};
                const LunarDateProblem p = LunarToSolar(leap).Problem;
                EXPECT_TRUE(p == LunarDateProblem::NoSuchLeapMonth || p == LunarDateProblem::AfterTable) << Text(leap);
            }
        }
        previous = lunar;
        ++days;
    }
    EXPECT_EQ(days, 54787);
    EXPECT_EQ(leapStarts, 55);
    EXPECT_EQ(monthStarts, 1855);  // the months begun from 20 January 1901 to 14 December 2050
}

TEST(LunarToSolar, KnownDaysAndEdgesOfTheTable)
{
    struct Row {
        LunarDate lunar;
        TDateTime date;
    };
    const Row rows[]{
        {{1900, 11, false, 11}, D(1901, 1, 1)},    // the table's first day
        {{1900, 12, false, 30}, D(1901, 2, 18)},
        {{1901, 1, false, 1}, D(1901, 2, 19)},
        {{2017, 6, true, 1}, D(2017, 7, 23)},      // a leap month
        {{2017, 6, true, 30}, D(2017, 8, 21)},
        {{2017, 8, false, 15}, D(2017, 10, 4)},    // 中秋節
        {{2013, 5, false, 5}, D(2013, 6, 12)},     // a mended table entry: 端午節
        {{2033, 11, true, 1}, D(2033, 12, 22)},    // the leap 11th month reaches into 2034
        {{2033, 11, true, 29}, D(2034, 1, 19)},
        {{2033, 12, false, 1}, D(2034, 1, 20)},
        {{2050, 11, false, 18}, D(2050, 12, 31)},  // the table's last day
    };
    for (const Row& r : rows) {
        const LunarToSolarResult got = LunarToSolar(r.lunar);
        ASSERT_TRUE(got.Date) << Text(r.lunar);
        EXPECT_EQ(*got.Date, r.date) << Text(r.lunar);
    }
}

TEST(LunarToSolar, DatesThatDoNotExistSayWhy)
{
    struct Row {
        LunarDate lunar;
        LunarDateProblem problem;
    };
    const Row rows[]{
        {{2017, 0, false, 1}, LunarDateProblem::MonthOutOfRange},
        {{2017, 13, false, 1}, LunarDateProblem::MonthOutOfRange},
        {{2017, 1, false, 0}, LunarDateProblem::DayOutOfRange},
        {{2017, 1, false, 31}, LunarDateProblem::DayOutOfRange},
        {{1899, 1, false, 1}, LunarDateProblem::YearOutOfRange},
        {{2051, 1, false, 1}, LunarDateProblem::YearOutOfRange},
        {{1900, 11, false, 10}, LunarDateProblem::BeforeTable},   // 31 December 1900
        {{1900, 8, true, 1}, LunarDateProblem::BeforeTable},
        {{2050, 11, false, 19}, LunarDateProblem::AfterTable},    // 1 January 2051
        {{2050, 12, false, 1}, LunarDateProblem::AfterTable},
        {{2017, 5, true, 1}, LunarDateProblem::NoSuchLeapMonth},  // 2017 repeats the 6th month
        {{2016, 6, true, 1}, LunarDateProblem::NoSuchLeapMonth},
        {{2017, 6, false, 30}, LunarDateProblem::ShortMonth},     // the 6th month of 2017 has 29 days
    };
    for (const Row& r : rows) {
        const LunarToSolarResult got = LunarToSolar(r.lunar);
        EXPECT_FALSE(got.Date) << Text(r.lunar);
        EXPECT_EQ(got.Problem, r.problem) << Text(r.lunar);
    }
    EXPECT_EQ(LeapMonthOfLunarYear(2017), 6);
    EXPECT_EQ(LeapMonthOfLunarYear(2033), 11);
    EXPECT_EQ(LeapMonthOfLunarYear(2016), 0);
    EXPECT_EQ(LeapMonthOfLunarYear(2050), 3);
}

// The 30th falls on the 29th in a month of 29 days; a leap-month anniversary
// falls in the ordinary month of that number in years without that leap month.
TEST(LunarToSolar, AnniversaryRule)
{
    struct Row {
        int year, month;
        bool leap;
        int day;
        std::optional<TDateTime> date;
    };
    const Row rows[]{
        {2017, 6, true, 1, D(2017, 7, 23)},    // the leap month itself
        {2018, 6, true, 1, D(2018, 7, 13)},    // no leap 6th month: the 6th month
        {2017, 6, false, 30, D(2017, 7, 22)},  // the 6th month of 2017 has 29 days
        {2017, 6, true, 30, D(2017, 8, 21)},   // its leap month has 30
        {2016, 12, false, 30, D(2017, 1, 27)}, // 除夕 of a short 12th month
        {2050, 12, false, 1, std::nullopt},    // beyond the table
        {1900, 11, false, 1, std::nullopt},    // before it
        // 2050 repeats the 3rd month, so a leap 11th-month anniversary falls in
        // its 11th month, within the table, though a leap 11th month would not be.
        {2050, 11, true, 1, D(2050, 12, 14)},
        {2050, 11, true, 18, D(2050, 12, 31)},
        {2050, 11, true, 19, std::nullopt},    // 1 January 2051
        {2033, 11, true, 1, D(2033, 12, 22)},  // a true leap 11th month
        {2034, 11, true, 1, D(2034, 12, 11)},
    };
    for (const Row& r : rows) {
        const auto got = LunarAnniversary(r.year, r.month, r.leap, r.day);
        EXPECT_EQ(got, r.date) << Text({r.year, r.month, r.leap, r.day});
    }
}

// The next day of an anniversary, from any day: lunar years straddle the
// Gregorian one, so a 12th-month anniversary in January belongs to the lunar
// year before.
TEST(LunarToSolar, NextAnniversary)
{
    struct Row {
        const char* what;
        int month;
        bool leap;
        int day;
        TDateTime from;
        std::optional<TDateTime> next;
    };
    const Row rows[]{
        {"臘八 in January, from early January", 12, false, 8, D(2026, 1, 5), D(2026, 1, 26)},
        {"臘八 the day after", 12, false, 8, D(2026, 1, 27), D(2027, 1, 15)},
        {"臘八 on the day", 12, false, 8, D(2026, 1, 26), D(2026, 1, 26)},
        {"除夕 of a short 12th month", 12, false, 30, D(2025, 1, 1), D(2025, 1, 28)},
        {"the leap month on its day", 6, true, 1, D(2017, 7, 23), D(2017, 7, 23)},
        {"the leap month the day after", 6, true, 1, D(2017, 7, 24), D(2018, 7, 13)},
        {"before 1901", 1, false, 1, D(1800, 1, 1), D(1901, 2, 19)},
        {"the first day of the calendar", 11, false, 11, D(1900, 1, 1), D(1901, 1, 1)},
        {"a day before the calendar's first", 11, false, 10, D(1900, 1, 1), D(1901, 12, 20)},
        {"the calendar's last day", 12, false, 1, D(2100, 12, 31), D(2100, 12, 31)},
        {"past the calendar's end", 12, false, 2, D(2100, 12, 1), std::nullopt},
        {"after the calendar", 1, false, 1, D(2101, 1, 1), std::nullopt},
        {"a leap 11th month in a year that repeats the 3rd", 11, true, 1, D(2050, 1, 1), D(2050, 12, 14)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(NextLunarAnniversary(LunarDate{0, r.month, r.leap, r.day}, r.from, LunarExtent::Computed), r.next) << r.what;
}

// Every day of the calendar: the next day of an anniversary is that day when
// it is one, else the next from the day after.
TEST(LunarToSolar, NextAnniversaryEveryDay)
{
    struct Anniversary {
        int month;
        bool leap;
        int day;
    };
    for (const Anniversary a : {Anniversary{12, false, 30}, Anniversary{6, true, 1}, Anniversary{1, false, 1}}) {
        std::optional<TDateTime> after;  // from the day after
        for (TDateTime d = D(2100, 12, 31); d >= D(1901, 1, 1); d -= 1) {
            const std::optional<LunarDate> lunar = LunarDateOf(d, LunarExtent::Computed);
            ASSERT_TRUE(lunar);
            const bool onDay = LunarAnniversary(lunar->Year, a.month, a.leap, a.day, LunarExtent::Computed) == d;
            const std::optional<TDateTime> next = NextLunarAnniversary(LunarDate{0, a.month, a.leap, a.day}, d, LunarExtent::Computed);
            ASSERT_EQ(next, onDay ? std::optional<TDateTime>(d) : after) << Text(*lunar) << " " << a.month << "-" << a.day;
            after = next;
        }
    }
}

// The computed extent reaches lunar years 2051-2100 and ends on 31 December
// 2100, the 1st of the 12th month of lunar year 2100.
TEST(LunarToSolar, ComputedExtent)
{
    constexpr LunarExtent C = LunarExtent::Computed;
    EXPECT_EQ(LunarToSolar({2051, 1, false, 1}, C).Date, D(2051, 2, 11));
    EXPECT_EQ(LunarToSolar({2052, 8, true, 1}, C).Date, D(2052, 9, 23));
    EXPECT_EQ(LunarToSolar({2050, 11, false, 19}, C).Date, D(2051, 1, 1));
    EXPECT_EQ(LunarToSolar({2100, 12, false, 1}, C).Date, D(2100, 12, 31));
    EXPECT_EQ(LunarToSolar({2100, 12, false, 2}, C).Problem, LunarDateProblem::AfterTable);
    EXPECT_EQ(LunarToSolar({2101, 1, false, 1}, C).Problem, LunarDateProblem::YearOutOfRange);
    EXPECT_EQ(LunarToSolar({2050, 11, true, 1}, C).Problem, LunarDateProblem::NoSuchLeapMonth);
    EXPECT_EQ(LunarToSolar({2051, 1, false, 1}).Problem, LunarDateProblem::YearOutOfRange);
    EXPECT_EQ(LunarDateOf(D(2075, 6, 21), C), (LunarDate{2075, 5, false, 9}));
    EXPECT_EQ(LunarDateOf(D(2075, 6, 21)), std::nullopt);
    EXPECT_EQ(LeapMonthOfLunarYear(2052, C), 8);
    EXPECT_EQ(LeapMonthOfLunarYear(2099, C), 2);
    EXPECT_EQ(LeapMonthOfLunarYear(2100, C), 0);
    EXPECT_EQ(LunarAnniversary(2050, 11, true, 1, C), D(2050, 12, 14));
    EXPECT_EQ(LunarAnniversary(2051, 8, true, 1, C), D(2051, 9, 5));    // no leap 8th month in 2051
    EXPECT_EQ(LunarAnniversary(2052, 8, true, 1, C), D(2052, 9, 23));
    EXPECT_EQ(LunarAnniversary(2100, 11, true, 1, C), D(2100, 12, 1));
    EXPECT_EQ(LunarAnniversary(2100, 12, false, 2, C), std::nullopt);  // 1 January 2101

    // Every day of 2051-2100 turns into its lunar date and back.
    for (TDateTime d = D(2051, 1, 1); d <= D(2100, 12, 31); d += 1) {
        const auto lunar = LunarDateOf(d, C);
        ASSERT_TRUE(lunar);
        ASSERT_EQ(LunarToSolar(*lunar, C).Date, d) << Text(*lunar);
    }
}

}  // namespace
