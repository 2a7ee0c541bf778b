#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

struct FestivalCase {
    unsigned y, m, d;
    const char* text;
};

TEST(LunarFestival, KnownDays)
{
    const FestivalCase cases[]{
        {2023, 1, 21, "除夕"},   {2023, 1, 22, "春節"},   {2023, 2, 5, "元宵節"}, {2023, 9, 29, "中秋節"},
        {2023, 10, 23, "重陽節"}, {2006, 1, 28, "除夕"},   {1901, 2, 18, "除夕"},  {1901, 2, 19, "春節"},
        {1995, 9, 9, "中秋節"},  {1995, 10, 9, ""},       {2009, 5, 28, "端午節"}, {2009, 6, 27, ""},
        {1995, 1, 8, "臘八節"},  {1908, 1, 11, "臘八節"}, {1908, 12, 30, "臘八節"}, {2017, 8, 28, "七夕節"},
        {2023, 1, 20, ""},       {2023, 1, 23, ""},       {2050, 12, 31, ""},     {1900, 1, 30, ""},
        // The 5th month of 2013 begins on 8 June, so the Dragon Boat Festival is 12 June.
        {2013, 6, 12, "端午節"}, {2013, 6, 13, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(LunarFestival(D(c.y, c.m, c.d))), c.text) << c.y << "-" << c.m << "-" << c.d;

    int laba1909 = 0;
    for (TDateTime t = D(1909, 1, 1); t <= D(1909, 12, 31); t += 1) laba1909 += LunarFestival(t) == u"臘八節";
    EXPECT_EQ(laba1909, 0);
}

// Every lunar year of the table has exactly one New Year's Eve, on the day
// before the first of the first month.
TEST(LunarFestival, NewYearsEveIsTheDayBeforeEverySpringFestival)
{
    int eves = 0, springs = 0;
    for (TDateTime t = D(1901, 1, 1); t <= D(2050, 12, 31); t += 1) {
        const std::u16string f = LunarFestival(t);
        if (f == u"除夕") {
            ++eves;
            EXPECT_EQ(LunarFestival(t + 1), u"春節") << DateYear(t);
        }
        springs += f == u"春節";
    }
    EXPECT_EQ(eves, 150);
    EXPECT_EQ(springs, 150);
    EXPECT_EQ(LunarFestival(D(9999, 12, 31)), u"");
}

struct HolidayCase {
    unsigned m, d;
    const char* dialog;     // HolidayName
    const char* national;   // NationalHoliday, long names
    const char* nationalShort;
    const char* observance;  // Observance, long names
    const char* observanceShort;
};

TEST(Holidays, BothListsDayByDay)
{
    const HolidayCase cases[]{
        {1, 1, "元旦", "元旦", "元旦", "", ""},
        {2, 14, "情人節", "", "", "情人節", "情人節"},
        {2, 28, "228紀念日", "228紀念日", "228日", "", ""},
        {3, 8, "婦女節", "", "", "婦女節", "婦女節"},
        {3, 29, "青年節", "", "", "青年節", "青年節"},
        {4, 1, "愚人節", "", "", "愚人節", "愚人節"},
        {4, 5, "清明節", "清明節", "清明節", "", ""},
        {5, 1, "勞動節", "勞動節", "勞動節", "", ""},
        {6, 1, "", "", "", "", ""},
        {7, 7, "", "", "", "", ""},
        {8, 8, "父親節", "", "", "父親節", "父親節"},
        {9, 28, "教師節", "", "", "教師節", "教師節"},
        {10, 10, "雙十節", "雙十節", "雙十節", "", ""},
        {10, 31, "", "", "", "蔣公誕辰/萬聖節", "萬聖節"},
        {11, 12, "國父誕辰", "", "", "國父誕辰紀念日", "國父誕辰"},
        {12, 24, "感恩節", "", "", "感恩節", "感恩節"},
        {12, 25, "聖誕節", "行憲紀念", "行憲紀念", "", ""},
        {12, 26, "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        // The day of `date` does not matter; only its month (and year).
        const TDateTime date = D(2017, c.m, 15);
        SCOPED_TRACE(testing::Message() << c.m << "-" << c.d);
        EXPECT_EQ(U8(HolidayName(static_cast<int>(c.d), date)), c.dialog);
        EXPECT_EQ(U8(NationalHoliday(true, static_cast<int>(c.d), date)), c.national);
        EXPECT_EQ(U8(NationalHoliday(false, static_cast<int>(c.d), date)), c.nationalShort);
        EXPECT_EQ(U8(Observance(true, static_cast<int>(c.d), date)), c.observance);
        EXPECT_EQ(U8(Observance(false, static_cast<int>(c.d), date)), c.observanceShort);
    }
    EXPECT_EQ(HolidayName(29, D(2016, 2, 1)), u"");
    EXPECT_EQ(NationalHoliday(true, 29, D(2016, 2, 1)), u"");
}

TEST(Holidays, MothersDayIsTheSecondSundayOfMay)
{
    // May 2016 begins on a Sunday, May 2017 on a Monday.
    EXPECT_EQ(HolidayName(1, D(2016, 5, 20)), u"勞動節");
    EXPECT_EQ(NationalHoliday(true, 1, D(2016, 5, 20)), u"勞動節");
    EXPECT_EQ(Observance(true, 1, D(2016, 5, 20)), u"");
    EXPECT_EQ(HolidayName(8, D(2016, 5, 20)), u"母親節");
    EXPECT_EQ(Observance(false, 8, D(2016, 5, 20)), u"母親節");
    EXPECT_EQ(HolidayName(15, D(2016, 5, 20)), u"");
    EXPECT_EQ(HolidayName(7, D(2017, 5, 1)), u"");
    EXPECT_EQ(HolidayName(14, D(2017, 5, 1)), u"母親節");
    EXPECT_EQ(Observance(true, 14, D(2017, 5, 1)), u"母親節");
    // In May the day is encoded: one the month cannot have raises.
    EXPECT_EQ(CONVERT_ERROR_OF(HolidayName(0, D(2017, 5, 1))), "Invalid argument to date encode");
    EXPECT_EQ(CONVERT_ERROR_OF(Observance(true, 32, D(2017, 5, 1))), "Invalid argument to date encode");
    EXPECT_EQ(HolidayName(32, D(2017, 6, 1)), u"");
}

// A holiday's key is what it is: the same in the dialog's list and the frame's,
// whatever text each gives it; a day with a text has a key, and one without has none.
TEST(Holidays, KeysNameTheHolidayWhateverItsText)
{
    struct Row {
        unsigned m, d;
        const char* dialog;       // HolidayKey
        const char* national;     // NationalHolidayKey
        const char* observance;   // ObservanceKey
    };
    const Row rows[]{
        {2, 28, "peace-memorial-day", "peace-memorial-day", ""},  // texts 228紀念日 and 228日 (short)
        {5, 14, "mothers-day", "", "mothers-day"},
        {11, 12, "sun-yat-sen-birthday", "", "sun-yat-sen-birthday"},  // 國父誕辰 and 國父誕辰紀念日
        {12, 25, "christmas", "constitution-day", ""},                // one date, two holidays
        {10, 31, "", "", "halloween"},
        {7, 23, "", "", ""},
    };
    for (const Row& r : rows) {
        const TDateTime date = D(2017, r.m, r.d);
        const auto day = static_cast<std::int32_t>(r.d);
        EXPECT_EQ(HolidayKey(day, date), r.dialog) << r.m << "-" << r.d;
        EXPECT_EQ(NationalHolidayKey(day, date), r.national) << r.m << "-" << r.d;
        EXPECT_EQ(ObservanceKey(day, date), r.observance) << r.m << "-" << r.d;
    }
    for (TDateTime date = D(2016, 1, 1); date <= D(2017, 12, 31); date += 1) {
        const std::int32_t day = DateDay(date);
        EXPECT_EQ(HolidayName(day, date).empty(), HolidayKey(day, date).empty()) << U8(HolidayName(day, date));
        EXPECT_EQ(NationalHoliday(true, day, date).empty(), NationalHolidayKey(day, date).empty());
        EXPECT_EQ(Observance(true, day, date).empty(), ObservanceKey(day, date).empty());
        // The same text in both programs is the same holiday.
        const std::u16string dialog = HolidayName(day, date);
        if (!dialog.empty() && (dialog == NationalHoliday(true, day, date) || dialog == Observance(true, day, date))) {
            EXPECT_TRUE(HolidayKey(day, date) == NationalHolidayKey(day, date) ||
                        HolidayKey(day, date) == ObservanceKey(day, date))
                << U8(dialog);
        }
        EXPECT_EQ(IsNationalHolidayKey(NationalHolidayKey(day, date)), !NationalHolidayKey(day, date).empty());
        EXPECT_FALSE(IsNationalHolidayKey(ObservanceKey(day, date)));
    }
}

struct SignCase {
    unsigned m, d;
    const char* sign;
};

// Each change of sign, and every day of a leap year checked against the
// ranges the signs cover.
TEST(StarSign, EveryDayOfTheYear)
{
    const SignCase firstDays[]{
        {1, 20, "水瓶座"},  {2, 19, "雙魚座"},  {3, 21, "牡羊座"},  {4, 20, "金牛座"},
        {5, 21, "雙子座"},  {6, 22, "巨蟹座"},  {7, 23, "獅子座"},  {8, 23, "處女座"},
        {9, 23, "天秤座"},  {10, 24, "天蠍座"}, {11, 22, "射手座"}, {12, 22, "摩羯座"},
    };
    std::string expected = "摩羯座";
    for (TDateTime t = D(2016, 1, 1); t <= D(2016, 12, 31); t += 1) {
        for (const auto& f : firstDays)
            if (DateMonth(t) == static_cast<int>(f.m) && DateDay(t) == static_cast<int>(f.d)) expected = f.sign;
        EXPECT_EQ(U8(StarSign(t, false)), expected) << DateMonth(t) << "-" << DateDay(t);
        EXPECT_EQ(U8(StarSign(t, true)), expected == "雙魚座" ? "雙鱼座" : expected) << DateMonth(t) << "-" << DateDay(t);
    }
    EXPECT_EQ(StarSign(D(1901, 11, 22), false), u"射手座");
    EXPECT_EQ(StarSign(D(2050, 11, 22), false), u"射手座");
}

TEST(StarSign, OfADayOfTheMonth)
{
    EXPECT_EQ(StarSignOfDay(14, D(2017, 2, 27), false), u"水瓶座");
    EXPECT_EQ(StarSignOfDay(29, D(2016, 2, 1), true), u"雙鱼座");
    EXPECT_EQ(StarSignOfDay(29, D(2016, 2, 1), false), u"雙魚座");
    EXPECT_EQ(CONVERT_ERROR_OF(StarSignOfDay(31, D(2017, 4, 1), false)), "Invalid argument to date encode");
    EXPECT_EQ(CONVERT_ERROR_OF(StarSignOfDay(0, D(2017, 4, 1), false)), "Invalid argument to date encode");
}

}  // namespace
