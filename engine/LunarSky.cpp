#include "LunarSky.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "Astronomy.h"
#include "CalendarTables.h"

namespace {

using namespace astronomy;

TDateTime ChinaDay(double jde) { return std::floor(ChinaSerial(jde)); }

TDateTime FirstOf(int year, int month) { return MakeDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month), 1); }

// "2057-09-28 23:59:58", the instant in UTC+8 to the second.
std::string InstantText(double jde)
{
    const double serial = ChinaSerial(jde);
    const auto seconds = static_cast<long long>(std::floor(serial * 86400.0 + 0.5));
    const long long day = seconds / 86400, second = seconds % 86400;
    const DateParts p = SplitDate(static_cast<TDateTime>(day));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02lld:%02lld:%02lld", p.Year, p.Month, p.Day, second / 3600,
                  second / 60 % 60, second % 60);
    return text;
}

}  // namespace

std::vector<SkyMonth> SkyMonths(TDateTime from, TDateTime to)
{
    // The 11th months from the one before `from` to the one after `to` fix the numbers.
    const int firstYear = SplitDate(from).Year - 1, lastYear = SplitDate(to).Year + 1;
    std::vector<SkyMonth> months;
    const long k0 = LunationNear(JulianDay(firstYear, 11, 1)), k1 = LunationNear(JulianDay(lastYear + 1, 1, 31));
    for (long k = k0; k <= k1 + 1; ++k) {
        const double moon = TrueNewMoon(k);
        months.push_back({ChinaDay(moon), 0, moon, 0, false});
    }
    for (std::size_t i = 0; i + 1 < months.size(); ++i) months[i].Next = months[i + 1].First;
    months.pop_back();

    std::vector<TDateTime> principal, solstices;
    for (int y = firstYear; y <= lastYear + 1; ++y)
        for (int n = 2; n <= 24; n += 2) {
            const TDateTime day = ChinaDay(SolarTermInstant(y, n));
            principal.push_back(day);
            if (n == 24) solstices.push_back(day);
        }
    const auto contains = [](const SkyMonth& m, TDateTime day) { return day >= m.First && day < m.Next; };
    const auto hasPrincipalTerm = [&](const SkyMonth& m) {
        return std::any_of(principal.begin(), principal.end(), [&](TDateTime day) { return contains(m, day); });
    };

    std::vector<std::size_t> elevenths;
    for (TDateTime solstice : solstices)
        for (std::size_t i = 0; i < months.size(); ++i)
            if (contains(months[i], solstice)) elevenths.push_back(i);
    for (std::size_t s = 0; s + 1 < elevenths.size(); ++s) {
        const std::size_t from11 = elevenths[s], to11 = elevenths[s + 1];
        std::size_t leap = 0;  // none
        if (to11 - from11 == 13)
            for (std::size_t i = from11 + 1; i < to11 && leap == 0; ++i)
                if (!hasPrincipalTerm(months[i])) leap = i;
        int number = 11;
        months[from11].Number = 11;
        for (std::size_t i = from11 + 1; i < to11; ++i) {
            if (i == leap) months[i].Leap = true;
            else number = number % 12 + 1;
            months[i].Number = number;
        }
    }

    std::vector<SkyMonth> wanted;
    for (const SkyMonth& m : months)
        if (m.Next > from && m.First <= to) {
            if (m.Number == 0) throw std::logic_error("a month outside the 11th months that number it");
            wanted.push_back(m);
        }
    return wanted;
}

SkyTables TablesFromSky(int firstYear, int lastYear)
{
    SkyTables tables;
    const TDateTime first = FirstOf(firstYear, 1), last = FirstOf(lastYear + 1, 1) - 1;
    // The slots of a year's entry run on into the next year, 16 months from January.
    const std::vector<SkyMonth> months = SkyMonths(first, FirstOf(lastYear + 1, 7));

    for (int y = firstYear; y <= lastYear; ++y) {
        const TDateTime january = FirstOf(y, 1), december31 = FirstOf(y + 1, 1) - 1;
        std::size_t i0 = 0;
        while (!(months[i0].First <= january && january < months[i0].Next)) ++i0;
        const SkyMonth& slot0 = months[i0];
        if ((slot0.Number != 11 && slot0.Number != 12) || i0 + 16 > months.size())
            throw std::logic_error("1 January outside the 11th and 12th months");
        const auto startDay = static_cast<unsigned>(january - slot0.First + 1);  // [1, 30]
        unsigned mask = 0, leapAfter = 0;
        for (unsigned s = 0; s < 16; ++s) {
            const SkyMonth& m = months[i0 + s];
            if (m.Next - m.First == 30) mask |= 1u << (15 - s);
            if (s > 0 && m.Leap && m.First <= december31) leapAfter = static_cast<unsigned>(m.Number);
        }
        tables.LunarYears.push_back(static_cast<std::uint8_t>((slot0.Number == 12 ? 0x80 : 0) | startDay));
        tables.LunarYears.push_back(static_cast<std::uint8_t>(mask >> 8));
        tables.LunarYears.push_back(static_cast<std::uint8_t>(mask & 0xFF));
        tables.LunarYears.push_back(static_cast<std::uint8_t>(leapAfter));

        for (int month = 1; month <= 12; ++month) {
            const auto dayOf = [&](int n) { return SplitDate(ChinaDay(SolarTermInstant(y, n))).Day; };
            const int early = dayOf(2 * month - 1), late = dayOf(2 * month);
            tables.SolarTerms.push_back(static_cast<std::uint8_t>((15 - early) << 4 | (late - 15)));
        }
    }

    // Doubtful: both days beside a midnight that a new moon or a solar term
    // lies close to. A principal term may move a leap month; any term, major
    // or minor, its own day (2083's 立春 at 23:58, which the almanacs list as
    // uncertain too).
    std::vector<std::pair<double, std::string>> events;
    for (const SkyMonth& m : months) events.emplace_back(m.NewMoon, "朔");
    for (int y = firstYear; y <= lastYear; ++y)
        for (int n = 1; n <= 24; ++n)
            events.emplace_back(SolarTermInstant(y, n), ToUtf8(SolarTermNames[static_cast<std::size_t>(n)]));
    for (const auto& [instant, name] : events) {
        if (std::fabs(MinutesFromMidnight(instant)) >= DoubtfulMinutes) continue;
        const TDateTime after = std::floor(ChinaSerial(instant) + 0.5);  // the day that begins at that midnight
        for (TDateTime day : {after - 1, after})
            if (day >= first && day <= last) {
                std::string reason = name;
                reason += ' ';
                reason += InstantText(instant);
                tables.Doubtful.push_back({day, std::move(reason)});
            }
    }
    std::stable_sort(tables.Doubtful.begin(), tables.Doubtful.end(),
                     [](const SkyDoubtfulDay& a, const SkyDoubtfulDay& b) { return a.Day < b.Day; });
    return tables;
}

std::string ComputedTablesHeader(int firstYear, int lastYear)
{
    const SkyTables t = TablesFromSky(firstYear, lastYear);
    std::ostringstream out;
    out << std::uppercase << std::setfill('0');
    const auto hex = [&](std::uint8_t b) { out << " 0x" << std::hex << std::setw(2) << unsigned{b} << std::dec << ","; };
    const auto year = [&](std::size_t y) { out << "  // " << firstYear + static_cast<int>(y) << "\n"; };
    out << "// Written by tools/lunar-tables from engine/LunarSky.cpp; do not edit. The\n"
           "// engine's tests check that the sky still gives these bytes.\n"
           "//\n"
           "// The lunar months and solar terms of the Gregorian years "
        << firstYear << " to " << lastYear
        << ",\n"
           "// computed from the true new moons and the Sun's apparent longitude for\n"
           "// UTC+8, in the encodings of LunarYearTable and SolarTermTable.\n"
           "#pragma once\n\n#include <array>\n#include <cstdint>\n\n"
           "inline constexpr unsigned FirstComputedYear = "
        << firstYear << ";\ninline constexpr unsigned LastComputedYear = " << lastYear
        << ";\ninline constexpr unsigned ComputedYears = LastComputedYear - FirstComputedYear + 1;\n\n"
           "inline constexpr std::array<std::uint8_t, "
        << t.LunarYears.size() << "> ComputedLunarYearTable{\n";
    for (std::size_t y = 0; y < t.LunarYears.size() / 4; ++y) {
        out << "   ";
        for (std::size_t b = 0; b < 4; ++b) hex(t.LunarYears[y * 4 + b]);
        year(y);
    }
    out << "};\nstatic_assert(ComputedLunarYearTable.size() == ComputedYears * 4);\n\n"
        << "inline constexpr std::array<std::uint8_t, " << t.SolarTerms.size() << "> ComputedSolarTermTable{\n";
    for (std::size_t y = 0; y < t.SolarTerms.size() / 12; ++y) {
        out << "   ";
        for (std::size_t b = 0; b < 12; ++b) hex(t.SolarTerms[y * 12 + b]);
        year(y);
    }
    out << "};\nstatic_assert(ComputedSolarTermTable.size() == ComputedYears * 12);\n\n"
           "// The days beside a midnight (UTC+8) that a new moon (朔) or a solar term,\n"
           "// major or minor, lies within "
        << static_cast<int>(DoubtfulMinutes)
        << " minutes of: the month's first day or the\n"
           "// term's day may be the other one.\n"
           "struct DoubtfulDay {\n    std::uint16_t Year;\n    std::uint8_t Month;\n    std::uint8_t Day;\n};\n\n"
           "inline constexpr std::array<DoubtfulDay, "
        << t.Doubtful.size() << "> ComputedDoubtfulDays{{\n";
    for (const SkyDoubtfulDay& d : t.Doubtful) {
        const DateParts p = SplitDate(d.Day);
        out << "    {" << p.Year << ", " << p.Month << ", " << p.Day << "},  // " << d.Reason << "\n";
    }
    out << "}};\n";
    return out.str();
}
