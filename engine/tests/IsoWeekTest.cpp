// ISO 8601 week numbers against the C library's strftime ("%G-W%V"), an
// implementation of its own.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "TestSupport.h"

namespace {

std::string Shown(const IsoWeek& w)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-W%02d", w.Year, w.Week);
    return text;
}


TEST(IsoWeek, TheYearsTurns)
{
    const struct {
        TDateTime date;
        const char* week;
    } rows[]{
        {D(2026, 12, 31), "2026-W53"},  // a Thursday: 2026 has 53 weeks
        {D(2027, 1, 1), "2026-W53"},
        {D(2027, 1, 3), "2026-W53"},
        {D(2027, 1, 4), "2027-W01"},    // the first Monday
        {D(2020, 12, 31), "2020-W53"},
        {D(2021, 1, 3), "2020-W53"},    // a Sunday
        {D(2021, 1, 4), "2021-W01"},
        {D(2024, 12, 30), "2025-W01"},  // a Monday of the next year's first week
        {D(2008, 12, 29), "2009-W01"},
        {D(2010, 1, 3), "2009-W53"},
        {D(1901, 1, 1), "1901-W01"},    // a Tuesday
        {D(2100, 12, 31), "2100-W52"},
        {D(1, 1, 1), "0001-W01"},       // a Monday
        {D(9999, 12, 31), "9999-W52"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Shown(IsoWeekOf(r.date)), r.week) << Strftime(r.date, "%G-W%V");
        if (DateYear(r.date) >= 1000) {
            EXPECT_EQ(Strftime(r.date, "%G-W%V"), r.week);  // %G does not pad
        }
    }
}

// Every day of 1901-2100 as glibc counts it.
TEST(IsoWeek, EveryDayAsStrftimeCountsIt)
{
    for (TDateTime t = D(1901, 1, 1); t <= D(2100, 12, 31); t += 1) ASSERT_EQ(Shown(IsoWeekOf(t)), Strftime(t, "%G-W%V"));
}

}  // namespace
