// Every entry of the two tables against the sky: the day of every solar term
// and the start, length, number and leap status of every lunar month of
// 1901-2050, recomputed from the true new moons and the Sun's apparent
// longitude for UTC+8 (Astronomy.h), and compared with what the engine says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <vector>

#include "Astronomy.h"
#include "TestSupport.h"

namespace {

using namespace astronomy;

// A computed instant closer than this to a midnight of UTC+8 may fall on
// either day, and both are accepted (and listed): the formulas here are good
// to about a minute, but the tables' sources, computed long ago, put some
// instants near midnight on the other side of it (小雪 1912 by 12 minutes).
constexpr double MarginMinutes = 15.0;

// The Julian day of serial date 0, 30 December 1899, 0:00.
constexpr double JulianDayOfSerialZero = 2415018.5;

// The day in UTC+8 on which a dynamical instant falls, and how far (in
// minutes, signed) the instant lies from that day's nearer midnight: negative
// just before the day's end, positive just after its start.
struct ChinaDay {
    TDateTime day;
    double minutesFromMidnight;
    bool NearMidnight() const { return std::fabs(minutesFromMidnight) < MarginMinutes; }
    // The other day the instant may fall on when it is near midnight.
    TDateTime OtherDay() const { return minutesFromMidnight < 0 ? day + 1 : day - 1; }
};

ChinaDay InChina(double jde)
{
    const double serial = UniversalTime(jde) + 8.0 / 24.0 - JulianDayOfSerialZero;
    const double day = std::floor(serial);
    const double minutes = (serial - day) * 1440.0;
    return {day, minutes < 720.0 ? minutes : minutes - 1440.0};
}

double JulianDayOf(TDateTime serial) { return serial + JulianDayOfSerialZero; }

std::string Text(TDateTime t)
{
    std::ostringstream s;
    s << DateYear(t) << "-" << DateMonth(t) << "-" << DateDay(t);
    return s.str();
}

// The solar term n (1..24; 1 is 小寒, the first of January) lies at the
// Sun's apparent longitude 285° + 15° (n - 1).
double TermLongitude(int n) { return Normalize(285.0 + 15.0 * (n - 1)); }

ChinaDay TermDay(unsigned year, int n)
{
    const unsigned month = static_cast<unsigned>((n + 1) / 2);
    const TDateTime guess = D(year, month, n % 2 == 1 ? 6 : 21);
    return InChina(SolarLongitudeInstant(TermLongitude(n), JulianDayOf(guess)));
}

// Days accepted on either side of midnight, for the test's output.
struct NearMiss {
    std::string what;
    double minutes;
    bool tableOnOtherDay;
};

void Report(const char* title, const std::vector<NearMiss>& list)
{
    std::cout << "[ astronomy ] " << title << " within " << MarginMinutes << " min of midnight (UTC+8): "
              << list.size() << "\n";
    for (const NearMiss& m : list)
        std::cout << "[ astronomy ]   " << m.what << ", " << m.minutes << " min from midnight"
                  << (m.tableOnOtherDay ? ", the table has the other day" : "") << "\n";
}

TEST(Astronomy, EverySolarTermDayOfTheTable)
{
    std::vector<NearMiss> near;
    for (unsigned y = 1901; y <= 2050; ++y) {
        for (int n = 1; n <= 24; ++n) {
            const unsigned month = static_cast<unsigned>((n + 1) / 2);
            std::vector<TDateTime> days;
            for (unsigned d = 1; d <= MonthDayCount(y, month); ++d)
                if (SolarTermIndex(y, month, d) == n) days.push_back(D(y, month, d));
            ASSERT_EQ(days.size(), 1u) << y << " term " << n;
            const ChinaDay sky = TermDay(y, n);
            const std::string what = U8(std::u16string(SolarTermNames[n])) + " " + Text(sky.day);
            if (sky.NearMidnight()) {
                EXPECT_TRUE(days[0] == sky.day || days[0] == sky.OtherDay()) << what << ", table " << Text(days[0]);
                near.push_back({what, sky.minutesFromMidnight, days[0] != sky.day});
                continue;
            }
            EXPECT_EQ(Text(days[0]), Text(sky.day))
                << U8(std::u16string(SolarTermNames[n])) << ", " << sky.minutesFromMidnight << " min from midnight";
        }
    }
    Report("solar terms", near);
}

// ---- Lunar months ---------------------------------------------------------------

// One lunar month as the sky makes it.
struct SkyMonth {
    ChinaDay start;      // the day of its new moon
    TDateTime next = 0;  // the day the next month starts
    int number = 0;      // 1..12
    bool leap = false;
};

// The lunar months from late 1899 to early 2052, numbered by the rule of the
// calendar: the month in which the winter solstice (冬至) falls is the 11th;
// when 13 months lie between one 11th month and the next, the first of them
// in which no principal term (中氣, the Sun at a multiple of 30°) falls is a
// leap month and repeats the number of the month before it. Days are those
// of UTC+8; a term falls in a month when its day lies from the month's first
// day up to the day before the next month's first.
std::vector<SkyMonth> SkyMonths()
{
    std::vector<SkyMonth> months;
    const long first = LunationNear(JulianDayOf(D(1899, 11, 1)));
    const long last = LunationNear(JulianDayOf(D(2052, 2, 1)));
    for (long k = first; k <= last + 1; ++k) months.push_back({InChina(NewMoon(k))});
    for (std::size_t i = 0; i + 1 < months.size(); ++i) months[i].next = months[i + 1].start.day;
    months.pop_back();

    // The days of the principal terms, and of the winter solstices, over the span.
    std::vector<TDateTime> principal, solstices;
    for (unsigned y = 1899; y <= 2052; ++y)
        for (int n = 2; n <= 24; n += 2) {
            const TDateTime day = TermDay(y, n).day;
            principal.push_back(day);
            if (n == 24) solstices.push_back(day);
        }
    const auto contains = [](const SkyMonth& m, TDateTime day) { return day >= m.start.day && day < m.next; };
    const auto hasPrincipalTerm = [&](const SkyMonth& m) {
        for (TDateTime day : principal)
            if (contains(m, day)) return true;
        return false;
    };

    std::vector<std::size_t> elevenths;
    for (TDateTime solstice : solstices)
        for (std::size_t i = 0; i < months.size(); ++i)
            if (contains(months[i], solstice)) elevenths.push_back(i);
    for (std::size_t s = 0; s + 1 < elevenths.size(); ++s) {
        const std::size_t from = elevenths[s], to = elevenths[s + 1];
        std::size_t leap = 0;  // none
        if (to - from == 13)
            for (std::size_t i = from + 1; i < to && leap == 0; ++i)
                if (!hasPrincipalTerm(months[i])) leap = i;
        int number = 11;
        months[from].number = 11;
        for (std::size_t i = from + 1; i < to; ++i) {
            if (i == leap) {
                months[i].leap = true;
            } else {
                number = number % 12 + 1;
            }
            months[i].number = number;
        }
    }
    return months;
}

// The months as the engine gives them: each first day of a lunar month in
// 1901-2050 with its number (negative for a leap month), and the month that
// is running on 1 January 1901, dated back to its first day.
struct TableMonth {
    TDateTime start;
    int number;
};

std::vector<TableMonth> TableMonths()
{
    std::vector<TableMonth> months;
    const TDateTime first = D(1901, 1, 1);
    const std::int32_t code = LunarDateCode(first);
    months.push_back({first - (std::abs(code) % 100 - 1), code / 100});
    for (TDateTime t = first + 1; t <= D(2050, 12, 31); t += 1) {
        const std::int32_t c = LunarDateCode(t);
        if (std::abs(c) % 100 == 1) months.push_back({t, c / 100});
    }
    return months;
}

TEST(Astronomy, EveryLunarMonthOfTheTable)
{
    const std::vector<SkyMonth> sky = SkyMonths();
    const std::vector<TableMonth> table = TableMonths();
    std::size_t s = 0;
    while (s < sky.size() && !(sky[s].start.day <= table[0].start && table[0].start < sky[s].next)) ++s;
    ASSERT_LT(s, sky.size());

    std::vector<NearMiss> near;
    int leapMonths = 0;
    for (std::size_t i = 0; i < table.size(); ++i, ++s) {
        ASSERT_LT(s, sky.size());
        const SkyMonth& m = sky[s];
        const TableMonth& t = table[i];
        const int number = m.leap ? -m.number : m.number;
        leapMonths += m.leap && i > 0;
        const std::string what = "month " + std::to_string(number) + " from " + Text(m.start.day);
        // The month's number and leap status, and its first day; with the
        // next month's first day that fixes its length too.
        ASSERT_EQ(t.number, number) << what << "; the table's month begins " << Text(t.start);
        if (i == 0) continue;  // dated back from 1 January 1901
        if (m.start.NearMidnight()) {
            EXPECT_TRUE(t.start == m.start.day || t.start == m.start.OtherDay())
                << what << "; the table's month begins " << Text(t.start);
            near.push_back({what, m.start.minutesFromMidnight, t.start != m.start.day});
        } else {
            EXPECT_EQ(Text(t.start), Text(m.start.day)) << "month " << number << ", new moon "
                                                        << m.start.minutesFromMidnight << " min from midnight";
        }
    }
    EXPECT_EQ(leapMonths, 55);
    Report("new moons", near);

    // Every day then counts from its month's first day, with that month's number.
    std::size_t i = 0;
    for (TDateTime t = D(1901, 1, 1); t <= D(2050, 12, 31); t += 1) {
        while (i + 1 < table.size() && table[i + 1].start <= t) ++i;
        const int day = static_cast<int>(t - table[i].start) + 1;
        const int number = table[i].number;
        ASSERT_EQ(LunarDateCode(t), number > 0 ? number * 100 + day : number * 100 - day) << Text(t);
    }
}

}  // namespace
