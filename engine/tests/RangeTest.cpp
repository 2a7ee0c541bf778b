#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

// Every function on every day of years 1..9999: nothing fails, and outside
// the table the lunar and term answers are empty.
TEST(WholeRange, EveryDayOfYearsOneToNineThousandNineHundredNinetyNine)
{
    for (TDateTime t = D(1, 1, 1); t <= D(9999, 12, 31); t += 1) {
        const int y = DateYear(t);
        const bool inTable = y >= 1901 && y <= 2050;
        if (!inTable) {
            ASSERT_EQ(LunarDateCode(t), 0) << y;
            ASSERT_TRUE(LunarMonthName(t).empty()) << y;
            ASSERT_TRUE(LunarDayName(t).empty()) << y;
            ASSERT_TRUE(SolarTermName(t).empty()) << y;
            ASSERT_TRUE(LunarFestival(t).empty()) << y;
        }
        ASSERT_EQ(YearAnimal(t).size(), 2u);
        ASSERT_EQ(YearStemBranch(t).size(), 3u);
        ASSERT_FALSE(StarSign(t, true).empty());
        const int day = DateDay(t);
        ASSERT_NO_THROW(HolidayName(day, t));
        ASSERT_NO_THROW(NationalHoliday(true, day, t));
        ASSERT_NO_THROW(Observance(false, day, t));
        ASSERT_NO_THROW(StarSignOfDay(day, t, false));
        ASSERT_GE(DaysInMonthOf(t), 28);
        ASSERT_EQ(YearDayIndex(t) >= 1 && YearDayIndex(t) <= 366, true);
    }
}

}  // namespace
