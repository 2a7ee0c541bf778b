#include "DayText.h"
#include "PageTestSupport.h"

namespace {

// Expected texts written out from the printed calendar, not from the engine.
TEST(DayText, DescribesTheWholeDay)
{
    const struct {
        unsigned y, m, d;
        PageVariant variant;
        const char* text;
    } cases[] = {
        {2017, 7, 23, PageVariant::Dialog, "2017-07-23 星期日 農曆丁酉年閏六月初一"},
        {2017, 1, 28, PageVariant::Frame, "2017-01-28 星期六 農曆丁酉年正月初一 春節"},
        {2017, 1, 27, PageVariant::Dialog, "2017-01-27 星期五 農曆丙申年十二月三十 除夕"},
        {2027, 8, 8, PageVariant::Dialog, "2027-08-08 星期日 農曆丁未年七月初七 七夕節 父親節 立秋 01:27"},
        {2010, 2, 28, PageVariant::Dialog, "2010-02-28 星期日 農曆庚寅年正月十五 元宵節 228紀念日"},
        {2016, 12, 21, PageVariant::Frame, "2016-12-21 星期三 農曆丙申年十一月廿三 冬至 18:44"},
        {1901, 1, 1, PageVariant::Frame, "1901-01-01 星期二 農曆庚子年十一月十一 元旦"},
        {2060, 1, 1, PageVariant::Frame, "2060-01-01 星期四 元旦"},
        {9999, 12, 31, PageVariant::Dialog, "9999-12-31 星期五"},
        {1, 1, 1, PageVariant::Dialog, "0001-01-01 星期一 元旦"},
        // The frame names its national holidays and observances in full.
        {2017, 2, 28, PageVariant::Frame, "2017-02-28 星期二 農曆丁酉年二月初三 228紀念日"},
        {2017, 10, 31, PageVariant::Frame, "2017-10-31 星期二 農曆丁酉年九月十二 蔣公誕辰/萬聖節"},
        {2017, 10, 31, PageVariant::Dialog, "2017-10-31 星期二 農曆丁酉年九月十二"},
        {2027, 8, 8, PageVariant::Frame, "2027-08-08 星期日 農曆丁未年七月初七 七夕節 父親節 立秋 01:27"},
        // The table puts 小雪 1912 on the day after its moment: the moment keeps its date.
        {1912, 11, 23, PageVariant::Dialog, "1912-11-23 星期六 農曆壬子年十月十五 小雪 1912-11-22 23:48"},
        {2075, 6, 21, PageVariant::Frame, "2075-06-21 星期五"},  // past the tables
        // The folk festivals, after the lunar festival and before the holidays and the term.
        {2024, 3, 11, PageVariant::Dialog, "2024-03-11 星期一 農曆甲辰年二月初二 土地公生 頭牙"},
        {2036, 2, 28, PageVariant::Frame, "2036-02-28 星期四 農曆丙辰年二月初二 土地公生 頭牙 228紀念日"},
        {2006, 8, 8, PageVariant::Dialog, "2006-08-08 星期二 農曆丙戌年七月十五 中元節 父親節"},
        {2015, 2, 4, PageVariant::Dialog, "2015-02-04 星期三 農曆甲午年十二月十六 尾牙 立春 11:59"},
        {2006, 9, 7, PageVariant::Dialog, "2006-09-07 星期四 農曆丙戌年閏七月十五"},  // not in a leap month
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(DayDescriptionOf(c.variant, D(c.y, c.m, c.d))), c.text) << c.y << '-' << c.m << '-' << c.d;
    EXPECT_EQ(U8(DayLineOf(D(2027, 8, 8))), "2027-08-08 星期日 農曆丁未年七月初七");
}

// The computed years, as lunarcal describes them.
TEST(DayText, DescribesComputedDays)
{
    const struct {
        unsigned y, m, d;
        PageVariant variant;
        const char* text;
    } cases[] = {
        {2075, 6, 21, PageVariant::Frame, "2075-06-21 星期五 農曆乙未年五月初九 夏至 12:40"},
        {2100, 2, 9, PageVariant::Dialog, "2100-02-09 星期二 農曆庚申年正月初一 春節"},
        {2051, 2, 10, PageVariant::Dialog, "2051-02-10 星期五 農曆庚午年十二月廿九 除夕"},
        {2097, 8, 6, PageVariant::Dialog, "2097-08-06 星期二 農曆丁巳年六月廿九 立秋 23:33"},
        {2101, 1, 1, PageVariant::Frame, "2101-01-01 星期六 元旦"},
        {2017, 7, 23, PageVariant::Dialog, "2017-07-23 星期日 農曆丁酉年閏六月初一"},
        {2075, 8, 26, PageVariant::Dialog, "2075-08-26 星期一 農曆乙未年七月十五 中元節"},
        // A doubtful day says so, last: the minor term 立春 at 23:57:58.
        {2083, 2, 3, PageVariant::Dialog,
         "2083-02-03 星期三 農曆壬寅年十二月十七 立春 23:58 日期存疑：朔或節氣時刻距午夜不到五分鐘，其他曆書可能相差一天"},
        {2083, 2, 4, PageVariant::Dialog,
         "2083-02-04 星期四 農曆壬寅年十二月十八 日期存疑：朔或節氣時刻距午夜不到五分鐘，其他曆書可能相差一天"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(DayDescriptionOf(c.variant, D(c.y, c.m, c.d), LunarExtent::Computed)), c.text)
            << c.y << '-' << c.m << '-' << c.d;
    EXPECT_EQ(U8(LunarMonthWords(D(2052, 9, 23), LunarExtent::Computed)), "閏八月");
    EXPECT_EQ(U8(SolarTermWithMoment(D(2024, 2, 4))), "立春 16:27");
    EXPECT_EQ(U8(SolarTermWithMoment(D(1923, 2, 19))), "雨水 1923-02-20 00:00");  // 23:59:57 rounds up
    EXPECT_EQ(U8(SolarTermWithMoment(D(2024, 2, 5))), "");
    EXPECT_EQ(U8(DoubtfulDayNote(D(2083, 2, 3))), "");  // the windows' tables end with 2050
    EXPECT_EQ(U8(DoubtfulDayNote(D(2083, 2, 5), LunarExtent::Computed)), "");
}

// Every month of the lunar year 丁酉 in words, on its first day.
TEST(DayText, LunarMonthWordsOfAYear)
{
    const struct {
        unsigned y, m, d;
        const char* words;
    } months[] = {
        {2017, 1, 28, "正月"},  {2017, 2, 26, "二月"},  {2017, 3, 28, "三月"},   {2017, 4, 26, "四月"},
        {2017, 5, 26, "五月"},  {2017, 6, 24, "六月"},  {2017, 7, 23, "閏六月"}, {2017, 8, 22, "七月"},
        {2017, 9, 20, "八月"},  {2017, 10, 20, "九月"}, {2017, 11, 18, "十月"},  {2017, 12, 18, "十一月"},
        {2018, 1, 17, "十二月"}, {2033, 12, 22, "閏十一月"}, {2051, 1, 1, ""},   {1900, 12, 31, ""},
    };
    for (const auto& c : months) EXPECT_EQ(U8(LunarMonthWords(D(c.y, c.m, c.d))), c.words) << c.y << "-" << c.m;
}

TEST(LunarDateWords, LeapAndOutOfRange)
{
    EXPECT_EQ(LunarDateWords(LunarDate{0, 6, true, 3}), u"閏六月初三");
    EXPECT_EQ(LunarDateWords(LunarDate{0, 12, false, 30}), u"十二月三十");
    EXPECT_EQ(LunarDateWords(LunarDate{0, 13, false, 1}), u"");
    EXPECT_EQ(LunarDateWords(LunarDate{0, 1, false, 31}), u"");
    EXPECT_EQ(LunarDateWords(LunarDate{0, EveryLunarMonth, false, 15}), u"每月十五");
    EXPECT_EQ(LunarDateWords(LunarDate{0, -1, false, 1}), u"");
    EXPECT_EQ(MonthWordsOf(0), u"");
    EXPECT_EQ(MonthWordsOf(13), u"");
}

// Every day of the calendar: the month in words of a date and the words of
// its lunar date say the same month.
TEST(LunarDateWords, AgreeWithTheMonthWordsOfEveryDay)
{
    for (TDateTime d = D(1901, 1, 1); d <= D(2100, 12, 31); d += 1) {
        const std::optional<LunarDate> lunar = LunarDateOf(d, LunarExtent::Computed);
        ASSERT_TRUE(lunar);
        ASSERT_EQ(U8(LunarDateWords(*lunar)),
                  U8(LunarMonthWords(d, LunarExtent::Computed) + LunarDayName(d, LunarExtent::Computed)));
    }
}

}  // namespace
