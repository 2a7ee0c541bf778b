#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"

namespace {

struct YearNameCase {
    unsigned y, m, d;
    const char* stemBranch;
    const char* animal;
};

TEST(YearNames, SwitchAtTheLunarNewYear)
{
    const YearNameCase cases[]{
        {1900, 6, 1, "庚子鼠", "子鼠"},   {1901, 1, 1, "庚子鼠", "子鼠"},   {1901, 2, 19, "辛丑牛", "丑牛"},
        {1971, 12, 31, "辛亥猪", "亥猪"}, {1972, 2, 14, "辛亥猪", "亥猪"},  {1972, 2, 15, "壬子鼠", "子鼠"},
        {1984, 2, 1, "癸亥猪", "亥猪"},   {1984, 2, 2, "甲子鼠", "子鼠"},   {2017, 1, 27, "丙申猴", "申猴"},
        {2017, 1, 28, "丁酉雞", "酉雞"},  {2017, 7, 23, "丁酉雞", "酉雞"},  {2033, 12, 31, "癸丑牛", "丑牛"},
        // 1 to 19 January 2034 lie in the leap month after the 11th month of
        // the lunar year begun in 2033: they keep its names, as do the days after.
        {2034, 1, 1, "癸丑牛", "丑牛"},   {2034, 1, 19, "癸丑牛", "丑牛"},  {2034, 1, 20, "癸丑牛", "丑牛"},
        {2034, 2, 18, "癸丑牛", "丑牛"},  {2034, 2, 19, "甲寅虎", "寅虎"},  {2051, 1, 1, "辛未羊", "未羊"},
        {1, 1, 1, "辛酉雞", "酉雞"},      {9999, 12, 31, "己亥猪", "亥猪"},
        // Twelve years in a row: every stem and every branch with its animal.
        {2020, 6, 1, "庚子鼠", "子鼠"},   {2021, 6, 1, "辛丑牛", "丑牛"},   {2022, 6, 1, "壬寅虎", "寅虎"},
        {2023, 6, 1, "癸卯兔", "卯兔"},   {2024, 6, 1, "甲辰龍", "辰龍"},   {2025, 6, 1, "乙巳蛇", "巳蛇"},
        {2026, 6, 1, "丙午馬", "午馬"},   {2027, 6, 1, "丁未羊", "未羊"},   {2028, 6, 1, "戊申猴", "申猴"},
        {2029, 6, 1, "己酉雞", "酉雞"},   {2030, 6, 1, "庚戌狗", "戌狗"},   {2031, 6, 1, "辛亥猪", "亥猪"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        EXPECT_EQ(U8(YearStemBranch(D(c.y, c.m, c.d))), c.stemBranch);
        EXPECT_EQ(U8(YearAnimal(D(c.y, c.m, c.d))), c.animal);
    }
}

// The year names change once a year, at the lunar new year (1 January
// 1901 excepted, which starts in 庚子): over the whole table the names of
// consecutive days differ only on the 150 Spring Festivals, and there they
// step on by one stem and one branch. A rule that let a leap 11th or 12th
// month escape the year before would flip 2034's names back and forth.
TEST(YearNames, ChangeOnlyOnTheLunarNewYear)
{
    const std::u16string stems = u"甲乙丙丁戊己庚辛壬癸";
    const std::u16string branches = u"子丑寅卯辰巳午未申酉戌亥";
    int changes = 0;
    std::u16string prev = YearStemBranch(D(1901, 1, 1));
    for (TDateTime t = D(1901, 1, 2); t <= D(2050, 12, 31); t += 1) {
        const std::u16string names = YearStemBranch(t);
        const std::int32_t code = LunarDateCode(t);
        if (names == prev) {
            ASSERT_NE(code, 101) << DateYear(t) << "-" << DateMonth(t) << "-" << DateDay(t);
            continue;
        }
        ++changes;
        ASSERT_EQ(code, 101) << "names change off the new year: " << DateYear(t) << "-" << DateMonth(t) << "-"
                             << DateDay(t) << " " << U8(prev) << " -> " << U8(names);
        ASSERT_EQ(stems.find(names[0]), (stems.find(prev[0]) + 1) % 10) << DateYear(t);
        ASSERT_EQ(branches.find(names[1]), (branches.find(prev[1]) + 1) % 12) << DateYear(t);
        ASSERT_EQ(YearAnimal(t), names.substr(1)) << DateYear(t);
        // The names after the new year are those of the Gregorian year.
        ASSERT_EQ(names, YearStemBranch(D(static_cast<unsigned>(DateYear(t)), 6, 1))) << DateYear(t);
        prev = names;
    }
    EXPECT_EQ(changes, 150);
}

// The mend of the leap-month rule, day by day against the rule that only
// looked for "十一" or "十二" in the month's name: in the whole table only
// 1 to 19 January 2034 change.
TEST(YearNames, LeapMonthMendChangesOnlyJanuary2034)
{
    const auto oldRuleTakesYearBefore = [](TDateTime t) {
        const std::u16string month = LunarMonthName(t);
        return DateMonth(t) <= 3 && (month.find(u"十二") != std::u16string::npos ||
                                     month.find(u"十一") != std::u16string::npos);
    };
    std::vector<TDateTime> changed;
    for (TDateTime t = D(1901, 1, 1); t <= D(2050, 12, 31); t += 1) {
        const bool oldRule = oldRuleTakesYearBefore(t);
        const bool takesYearBefore = YearAnimal(t) != YearAnimal(D(static_cast<unsigned>(DateYear(t)), 6, 1));
        if (oldRule != takesYearBefore) changed.push_back(t);
    }
    std::vector<TDateTime> expected;
    for (unsigned d = 1; d <= 19; ++d) expected.push_back(D(2034, 1, d));
    EXPECT_EQ(changed, expected);
}

struct TermCase {
    unsigned y, m, d;
    int index;
    const char* name;
};

TEST(SolarTerms, KnownDays)
{
    const TermCase cases[]{
        {1901, 1, 6, 1, "小寒"},   {1901, 1, 21, 2, "大寒"},   {1901, 1, 5, 0, ""},
        {2017, 2, 3, 3, "立春"},   {2016, 2, 4, 3, "立春"},    {2016, 2, 19, 4, "雨水"},
        {1912, 4, 4, 0, ""},       {1912, 4, 5, 7, "清明"},    {2024, 12, 6, 23, "大雪"},
        {2024, 12, 21, 24, "冬至"}, {2050, 12, 7, 23, "大雪"},  {2050, 12, 22, 24, "冬至"},
        // Mended table entries.
        {2049, 4, 4, 7, "清明"},   {2049, 4, 5, 0, ""},        {2049, 4, 19, 8, "穀雨"},
        {2049, 4, 20, 0, ""},      {1995, 8, 23, 16, "處暑"},  {1995, 8, 21, 0, ""},
        {1977, 5, 5, 9, "立夏"},   {2050, 9, 7, 17, "白露"},   {1962, 1, 20, 2, "大寒"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        EXPECT_EQ(SolarTermIndex(c.y, c.m, c.d), c.index);
        EXPECT_EQ(U8(SolarTermName(D(c.y, c.m, c.d))), c.name);
    }
}

// The 24 terms of 2017 in order, with their days and names.
TEST(SolarTerms, AllOf2017)
{
    const struct {
        unsigned m, d;
        const char* name;
    } terms[24] = {
        {1, 5, "小寒"},   {1, 20, "大寒"},  {2, 3, "立春"},   {2, 18, "雨水"},  {3, 5, "驚蟄"},   {3, 20, "春分"},
        {4, 4, "清明"},   {4, 20, "穀雨"},  {5, 5, "立夏"},   {5, 21, "小滿"},  {6, 5, "芒種"},   {6, 21, "夏至"},
        {7, 7, "小暑"},   {7, 22, "大暑"},  {8, 7, "立秋"},   {8, 23, "處暑"},  {9, 7, "白露"},   {9, 23, "秋分"},
        {10, 8, "寒露"},  {10, 23, "霜降"}, {11, 7, "立冬"},  {11, 22, "小雪"}, {12, 7, "大雪"},  {12, 22, "冬至"},
    };
    int n = 0;
    for (TDateTime t = D(2017, 1, 1); t <= D(2017, 12, 31); t += 1) {
        const std::u16string name = SolarTermName(t);
        if (name.empty()) continue;
        ASSERT_LT(n, 24);
        const auto& e = terms[n];
        EXPECT_EQ(t, D(2017, e.m, e.d)) << e.name;
        EXPECT_EQ(U8(name), e.name);
        EXPECT_EQ(SolarTermIndex(2017, static_cast<std::uint16_t>(e.m), static_cast<std::uint16_t>(e.d)), n + 1);
        ++n;
    }
    EXPECT_EQ(n, 24);
}

// Every year of the table has 24 term days, two a month, the first on day
// 3..9 with the odd number, the second on day 18..24; never days 10..17.
TEST(SolarTerms, EveryYearHasTwentyFourTermDays)
{
    for (unsigned y = 1901; y <= 2050; ++y) {
        int count = 0;
        for (unsigned m = 1; m <= 12; ++m) {
            std::vector<unsigned> days;
            for (unsigned d = 1; d <= MonthDayCount(y, m); ++d) {
                const std::uint16_t n = SolarTermIndex(y, m, d);
                if (n == 0) continue;
                days.push_back(d);
                EXPECT_EQ(n, d < 15 ? 2 * m - 1 : 2 * m) << y << "-" << m << "-" << d;
                EXPECT_FALSE(d >= 10 && d <= 17) << y << "-" << m << "-" << d;
                EXPECT_EQ(SolarTermName(D(y, m, d)), SolarTermNames[n]);
            }
            ASSERT_EQ(days.size(), 2u) << y << "-" << m;
            EXPECT_GE(days[0], 3u);
            EXPECT_LE(days[0], 9u);
            EXPECT_GE(days[1], 18u);
            EXPECT_LE(days[1], 24u);
            count += static_cast<int>(days.size());
        }
        EXPECT_EQ(count, 24) << y;
    }
}

TEST(SolarTerms, OutsideTheTableNothingAndNoRead)
{
    for (unsigned y : {1u, 1900u, 2051u, 9999u, 65535u})
        for (unsigned d : {1u, 5u, 6u, 20u, 21u}) EXPECT_EQ(SolarTermIndex(y, 1, d), 0) << y;
    EXPECT_EQ(SolarTermIndex(2017, 0, 5), 0);
    EXPECT_EQ(SolarTermIndex(2017, 13, 5), 0);
    EXPECT_EQ(SolarTermName(D(1900, 1, 6)), u"");
    EXPECT_EQ(SolarTermName(D(2051, 12, 22)), u"");
}

}  // namespace
