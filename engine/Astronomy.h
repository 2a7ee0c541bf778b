// The Sun and the Moon for the calendar, after J. Meeus, "Astronomical
// Algorithms" (2nd ed.): the Julian day (chapter 7), ΔT (chapter 10), the
// Sun's apparent longitude (chapters 22, 25 and 32: the main terms of VSOP87
// for the Earth, nutation and aberration), the moment the Sun reaches a
// longitude (chapter 27) and the true new moons (chapter 49); then the same
// moments as days and minutes of China's standard time, UTC+8 (120°E).
//
// Instants are Julian Ephemeris Days (JDE, dynamical time) unless named
// universal. Over 1901-2100 the new moons are good to some seconds and the
// Sun's longitude to about a second of arc (some 25 seconds of time); ΔT
// is observed up to the present and a forecast after it.
#pragma once

#include "DatePlatform.h"

namespace astronomy {

inline constexpr double J2000 = 2451545.0;  // 2000 January 1.5 TT

// The Julian day of a Gregorian date whose day may carry a fraction
// (1957 October 4.81 is JulianDay(1957, 10, 4.81) = 2436116.31).
double JulianDay(int year, int month, double day) noexcept;

// ΔT = TT - UT in seconds at a decimal year: the polynomials of Espenak and
// Meeus, fitted to the observations of 1900-2005 and extrapolated after them.
double DeltaTSeconds(double year) noexcept;

// The decimal year of a Julian day.
double DecimalYear(double jd) noexcept;

// The universal time (a Julian day) of a dynamical instant.
double UniversalTime(double jde) noexcept;

// The Sun's apparent geocentric longitude in degrees, [0, 360), referred to
// the true equinox of the date.
double ApparentSolarLongitude(double jde) noexcept;

// The instant near `guessJde` (within some days) at which the Sun's apparent
// longitude is `degrees`.
double SolarLongitudeInstant(double degrees, double guessJde) noexcept;

// The instant of the true new moon of lunation k, k = 0 being the new moon of
// 6 January 2000 and each later lunation one more.
double TrueNewMoon(long k) noexcept;

// The lunation whose new moon lies nearest a Julian day.
long LunationNear(double jd) noexcept;

// ---- the calendar's solar terms --------------------------------------------

// The Sun's apparent longitude of solar term n (1..24, 1 小寒 in early
// January, 24 冬至): 285° + 15° (n - 1), taken mod 360. The even terms, the
// Sun at a multiple of 30°, are the principal terms (中氣).
double SolarTermLongitude(int n) noexcept;

// The instant of solar term n (1..24) of Gregorian year `year`; the odd term
// falls early in month (n + 1) / 2, the even one late in it.
double SolarTermInstant(int year, int n) noexcept;

// ---- China's standard time ---------------------------------------------------

// A dynamical instant as a serial date of UTC+8 (whole days count from
// 30 December 1899; the fraction is the time of day).
double ChinaSerial(double jde) noexcept;

// An instant of UTC+8 rounded to the minute: its day and the minute of that
// day (0..1439). A moment 30 seconds or less before midnight rounds into the
// next day.
struct ChinaMinute {
    TDateTime Day = 0;
    int Minute = 0;

    bool operator==(const ChinaMinute&) const = default;
};
ChinaMinute ChinaMinuteOf(double jde) noexcept;

// How far an instant lies from the nearest midnight of UTC+8, in minutes:
// negative before it, positive after it, within [-720, 720).
double MinutesFromMidnight(double jde) noexcept;

}  // namespace astronomy
