// The astronomy module against the worked examples of Meeus's "Astronomical
// Algorithms" and the almanacs' moments; then the calendar the sky makes
// (LunarSky) against every entry of the published tables of 1901-2050, and
// the computed tables of 2051-2100 against the sky that wrote them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "Astronomy.h"
#include "LunarSky.h"
#include "TestSupport.h"

namespace {

using namespace astronomy;

std::string Text(TDateTime t)
{
    std::ostringstream s;
    s << DateYear(t) << "-" << DateMonth(t) << "-" << DateDay(t);
    return s.str();
}

TDateTime ChinaDay(double jde) { return std::floor(ChinaSerial(jde)); }

// ---- worked examples --------------------------------------------------------------

TEST(Astronomy, JulianDayOfMeeusExample7a)
{
    EXPECT_NEAR(JulianDay(1957, 10, 4.81), 2436116.31, 1e-6);  // Sputnik 1's launch
    EXPECT_NEAR(JulianDay(2000, 1, 1.5), J2000, 1e-9);
    EXPECT_NEAR(JulianDay(1899, 12, 30), 2415018.5, 1e-9);  // serial date 0
    EXPECT_NEAR(JulianDay(1988, 1, 27), 2447187.5, 1e-9);   // Meeus, chapter 7
}

// ΔT against the values observed (Astronomical Almanac), within a second, and
// no jump where one polynomial hands over to the next.
TEST(Astronomy, DeltaTFollowsTheObservations)
{
    const struct {
        double year, seconds;
    } observed[]{{1900, -2.8}, {1920, 21.2}, {1950, 29.1}, {1977, 47.5}, {1980, 50.5}, {2000, 63.8}};
    for (const auto& o : observed) EXPECT_NEAR(DeltaTSeconds(o.year), o.seconds, 1.0) << o.year;
    for (double edge : {1920.0, 1941.0, 1961.0, 1986.0, 2005.0, 2050.0})
        EXPECT_NEAR(DeltaTSeconds(edge - 1e-9), DeltaTSeconds(edge), 0.5) << edge;
    EXPECT_NEAR(UniversalTime(2443192.65118), 2443192.65118 - DeltaTSeconds(1977.13) / 86400, 1e-6);
}

// Meeus, example 25.b: 1992 October 13.0 TD, λ = 199°54'21.818" with the whole
// of VSOP87; the kept terms come within a second of arc.
TEST(Astronomy, ApparentSolarLongitudeOfMeeusExample25b)
{
    EXPECT_NEAR(ApparentSolarLongitude(2448908.5), 199.0 + 54.0 / 60 + 21.818 / 3600, 1.0 / 3600);
}

// Meeus, example 49.a: the new moon of February 1977, k = -283.
TEST(Astronomy, TrueNewMoonOfMeeusExample49a)
{
    EXPECT_NEAR(TrueNewMoon(-283), 2443192.65118, 1e-5);
    EXPECT_EQ(LunationNear(2443192.65118), -283);
    EXPECT_EQ(LunationNear(JulianDay(2000, 1, 6)), 0);
}

TEST(Astronomy, SolarTermInstantLiesAtItsLongitude)
{
    for (int n = 1; n <= 24; ++n) {
        const double instant = SolarTermInstant(2075, n);
        const double off = std::remainder(ApparentSolarLongitude(instant) - SolarTermLongitude(n), 360.0);
        EXPECT_NEAR(off, 0.0, 1e-6) << n;
        EXPECT_EQ(DateMonth(ChinaDay(instant)), (n + 1) / 2) << n;
    }
    EXPECT_EQ(SolarTermLongitude(1), 285.0);
    EXPECT_EQ(SolarTermLongitude(6), 0.0);
    EXPECT_EQ(SolarTermLongitude(24), 270.0);
}

// ---- the almanacs' moments ---------------------------------------------------------

// Equinoxes, solstices and new moons as the almanacs give them (U.S. Naval
// Observatory, in UT, here turned to UTC+8; 立春 from Taiwan's Central Weather
// Administration), to the minute. The model may be a minute off where the
// almanac's second lies near the minute's edge.
TEST(Astronomy, PublishedMomentsToTheMinute)
{
    enum Kind { Term, NewMoon };
    const struct {
        Kind kind;
        int year, term;  // term 1..24, or for a new moon the month of the date
        unsigned month, day, hour, minute;
    } moments[]{
        {Term, 2000, 6, 3, 20, 15, 35},  {Term, 2000, 12, 6, 21, 9, 48},  {Term, 2000, 24, 12, 21, 21, 37},
        {Term, 2010, 6, 3, 21, 1, 32},   {Term, 2010, 12, 6, 21, 19, 28}, {Term, 2010, 18, 9, 23, 11, 9},
        {Term, 2010, 24, 12, 22, 7, 38}, {Term, 2015, 12, 6, 22, 0, 38},  {Term, 2016, 18, 9, 22, 22, 21},
        {Term, 2016, 24, 12, 21, 18, 44}, {Term, 2017, 6, 3, 20, 18, 29}, {Term, 2017, 24, 12, 22, 0, 28},
        {Term, 2018, 6, 3, 21, 0, 15},   {Term, 2019, 12, 6, 21, 23, 54}, {Term, 2020, 6, 3, 20, 11, 50},
        {Term, 2020, 12, 6, 21, 5, 44},  {Term, 2021, 24, 12, 21, 23, 59}, {Term, 2022, 6, 3, 20, 23, 33},
        {Term, 2023, 12, 6, 21, 22, 58}, {Term, 2024, 3, 2, 4, 16, 27},   {Term, 2024, 6, 3, 20, 11, 6},
        {Term, 2024, 18, 9, 22, 20, 44}, {Term, 2025, 3, 2, 3, 22, 10},   {Term, 2025, 24, 12, 21, 23, 3},
        {Term, 2026, 3, 2, 4, 4, 2},     {Term, 2026, 6, 3, 20, 22, 46},
        {NewMoon, 2000, 1, 1, 7, 2, 14},  {NewMoon, 2009, 7, 7, 22, 10, 35}, {NewMoon, 2017, 1, 1, 28, 8, 7},
        {NewMoon, 2017, 8, 8, 22, 2, 30}, {NewMoon, 2020, 1, 1, 25, 5, 42},  {NewMoon, 2022, 2, 2, 1, 13, 46},
        {NewMoon, 2023, 1, 1, 22, 4, 53}, {NewMoon, 2024, 2, 2, 10, 6, 59},  {NewMoon, 2024, 4, 4, 9, 2, 21},
        {NewMoon, 2025, 1, 1, 29, 20, 36}, {NewMoon, 2026, 2, 2, 17, 20, 1},
    };
    for (const auto& m : moments) {
        const double instant = m.kind == Term ? SolarTermInstant(m.year, m.term)
                                              : TrueNewMoon(LunationNear(JulianDay(m.year, m.month, m.day)));
        const double published = D(static_cast<unsigned>(m.year), m.month, m.day) + (m.hour * 60 + m.minute) / 1440.0;
        EXPECT_NEAR((ChinaSerial(instant) - published) * 1440.0, 0.0, 1.0)
            << (m.kind == Term ? "term " : "new moon ") << m.year << "-" << m.month << "-" << m.day;
    }
}

TEST(Astronomy, ChinaMinutesRoundAcrossMidnight)
{
    // 冬至 2021: 23:59:19 UTC+8, the day's last minute.
    const ChinaMinute winter = ChinaMinuteOf(SolarTermInstant(2021, 24));
    EXPECT_EQ(winter, (ChinaMinute{D(2021, 12, 21), 23 * 60 + 59}));
    EXPECT_LT(MinutesFromMidnight(SolarTermInstant(2021, 24)), 0);
    // The new moon of 7 August 2097 at 23:59:40 rounds into the next day.
    const double moon = TrueNewMoon(LunationNear(JulianDay(2097, 8, 7)));
    EXPECT_EQ(ChinaDay(moon), D(2097, 8, 7));
    EXPECT_EQ(ChinaMinuteOf(moon), (ChinaMinute{D(2097, 8, 8), 0}));
}

// ---- the sky against the published tables of 1901-2050 ------------------------------

// Where the tables put a term or a month's first day on the other side of a
// midnight than the sky: each a moment within 15 minutes of that midnight.
// The tables stay the authority there.
const std::vector<std::string> TableOtherThanSky{
    "term 小雪 sky 1912-11-22 table 1912-11-23", "term 秋分 sky 1913-9-23 table 1913-9-24",
    "month 10 sky 1914-11-18 table 1914-11-17", "month 1 sky 1916-2-4 table 1916-2-3",
    "term 大雪 sky 1917-12-8 table 1917-12-7",   "month 10 sky 1920-11-11 table 1920-11-10",
    "term 白露 sky 1927-9-9 table 1927-9-8",     "term 夏至 sky 1928-6-22 table 1928-6-21",
};

TEST(LunarSky, EverySolarTermDayOfTheTables)
{
    std::vector<std::string> differences;
    for (unsigned y = 1901; y <= 2050; ++y)
        for (int n = 1; n <= 24; ++n) {
            const unsigned month = static_cast<unsigned>((n + 1) / 2);
            std::vector<TDateTime> days;
            for (unsigned d = 1; d <= MonthDayCount(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(month)); ++d)
                if (SolarTermIndex(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(month),
                                   static_cast<std::uint16_t>(d)) == n)
                    days.push_back(D(y, month, d));
            ASSERT_EQ(days.size(), 1u) << y << " term " << n;
            const double instant = SolarTermInstant(static_cast<int>(y), n);
            if (ChinaDay(instant) == days[0]) continue;
            EXPECT_LT(std::fabs(MinutesFromMidnight(instant)), 15.0) << y << " term " << n;
            differences.push_back("term " + U8(std::u16string(SolarTermNames[static_cast<std::size_t>(n)])) + " sky " +
                                  Text(ChinaDay(instant)) + " table " + Text(days[0]));
        }
    std::vector<std::string> expected;
    for (const std::string& d : TableOtherThanSky)
        if (d.rfind("term", 0) == 0) expected.push_back(d);
    EXPECT_EQ(differences, expected);
}

// The months as the engine gives them: each first day of a lunar month from
// 1 January 1901 to 31 December `lastYear`, with its number (negative for a
// leap month); the month running on 1 January 1901 dated back to its first day.
struct EngineMonth {
    TDateTime start;
    int number;
};

std::vector<EngineMonth> EngineMonths(unsigned lastYear, LunarExtent extent)
{
    std::vector<EngineMonth> months;
    const TDateTime first = D(1901, 1, 1);
    const std::int32_t code = LunarDateCode(first, extent);
    months.push_back({first - (std::abs(code) % 100 - 1), code / 100});
    for (TDateTime t = first + 1; t <= D(lastYear, 12, 31); t += 1) {
        const std::int32_t c = LunarDateCode(t, extent);
        if (std::abs(c) % 100 == 1) months.push_back({t, c / 100});
    }
    return months;
}

// Every month of the engine against the sky's: number, leap status and first
// day; `differences` collects the first days that differ.
void CompareMonths(const std::vector<EngineMonth>& engine, std::vector<std::string>& differences, int& leapMonths)
{
    const std::vector<SkyMonth> sky = SkyMonths(engine.front().start, engine.back().start);
    ASSERT_EQ(sky.size(), engine.size());
    for (std::size_t i = 0; i < engine.size(); ++i) {
        const SkyMonth& m = sky[i];
        const int number = m.Leap ? -m.Number : m.Number;
        ASSERT_EQ(engine[i].number, number) << "the month from " << Text(m.First);
        leapMonths += m.Leap;
        if (engine[i].start == m.First) continue;
        EXPECT_LT(std::fabs(MinutesFromMidnight(m.NewMoon)), 15.0) << "month " << number << " from " << Text(m.First);
        differences.push_back("month " + std::to_string(number) + " sky " + Text(m.First) + " table " +
                              Text(engine[i].start));
    }
}

TEST(LunarSky, EveryLunarMonthOfTheTables)
{
    std::vector<std::string> differences;
    int leapMonths = 0;
    CompareMonths(EngineMonths(2050, LunarExtent::Tables), differences, leapMonths);
    EXPECT_EQ(leapMonths, 55);
    std::vector<std::string> expected;
    for (const std::string& d : TableOtherThanSky)
        if (d.rfind("month", 0) == 0) expected.push_back(d);
    EXPECT_EQ(differences, expected);
}

// ---- the computed years 2051-2100 ----------------------------------------------------

// ComputedTables.h is what the sky gives now: tools/lunar-tables wrote it,
// and writes it again the same, byte for byte.
TEST(LunarSky, ComputedTablesAreWhatTheSkyGives)
{
    std::ifstream file(ENGINE_SOURCE_DIR "/ComputedTables.h", std::ios::binary);
    ASSERT_TRUE(file) << ENGINE_SOURCE_DIR "/ComputedTables.h";
    const std::string checkedIn((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(checkedIn, ComputedTablesHeader(static_cast<int>(FirstComputedYear), static_cast<int>(LastComputedYear)));

    const SkyTables sky = TablesFromSky(static_cast<int>(FirstComputedYear), static_cast<int>(LastComputedYear));
    EXPECT_EQ(sky.LunarYears, std::vector<std::uint8_t>(ComputedLunarYearTable.begin(), ComputedLunarYearTable.end()));
    EXPECT_EQ(sky.SolarTerms, std::vector<std::uint8_t>(ComputedSolarTermTable.begin(), ComputedSolarTermTable.end()));
    ASSERT_EQ(sky.Doubtful.size(), ComputedDoubtfulDays.size());
    for (std::size_t i = 0; i < sky.Doubtful.size(); ++i) {
        const DoubtfulDay& d = ComputedDoubtfulDays[i];
        EXPECT_EQ(Text(sky.Doubtful[i].Day), Text(D(d.Year, d.Month, d.Day))) << sky.Doubtful[i].Reason;
    }
}

// Through the engine: every month of 2051-2100 is the sky's, and the sky's
// solar term days are the engine's.
TEST(LunarSky, EveryComputedMonthAndTermIsTheSkys)
{
    std::vector<std::string> differences;
    int leapMonths = 0;
    const std::vector<EngineMonth> all = EngineMonths(2100, LunarExtent::Computed);
    std::vector<EngineMonth> computed;
    for (const EngineMonth& m : all)
        if (m.start >= D(2050, 12, 14)) computed.push_back(m);  // from the 11th month running into 2051
    CompareMonths(computed, differences, leapMonths);
    EXPECT_EQ(differences, std::vector<std::string>{});
    EXPECT_EQ(leapMonths, 18);

    for (unsigned y = 2051; y <= 2100; ++y)
        for (int n = 1; n <= 24; ++n) {
            const TDateTime day = ChinaDay(SolarTermInstant(static_cast<int>(y), n));
            EXPECT_EQ(SolarTermIndex(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(DateMonth(day)),
                                     static_cast<std::uint16_t>(DateDay(day)), LunarExtent::Computed),
                      n)
                << Text(day);
        }
}

// The lunar year begun in 2100 has no leap month, not even one beginning in
// 2101: so every leap-month anniversary of it falls in the ordinary month.
TEST(LunarSky, LunarYear2100HasNoLeapMonth)
{
    for (const SkyMonth& m : SkyMonths(D(2100, 1, 1), D(2101, 3, 31))) EXPECT_FALSE(m.Leap) << Text(m.First);
}

}  // namespace
