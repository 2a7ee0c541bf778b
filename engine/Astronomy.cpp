/*
 * Computes when the Sun reaches a given longitude and when the Moon is new, and expresses such
 * instants in China time. Solar terms are found by iteration: SolarTermInstant supplies a calendar
 * guess, and SolarLongitudeInstant corrects it with repeated calls of ApparentSolarLongitude. New
 * moons come straight from a series in the lunation number. Both results are Julian days in
 * dynamical time, so they must pass through ChinaSerial, which takes off Delta T and adds eight
 * hours, before a civil day is read from them. Nothing is stored between calls; the functions
 * share only constant tables.
 */
#include "Astronomy.h"

#include <cmath>
#include <cstddef>

namespace astronomy {
namespace {

constexpr double Pi = 3.14159265358979323846;
// Multiplying by this turns degrees into radians, dividing turns radians into degrees.
constexpr double Degree = Pi / 180.0;

// The Julian day of serial date 0, 30 December 1899 at 0:00.
constexpr double JulianDayOfSerialZero = 2415018.5;

// An angle in degrees brought into [0, 360).
double Normalize(double degrees) noexcept
{
    // fmod keeps the sign of its first argument: -30 stays -30 and needs the added turn to become
    // 330.
    const double r = std::fmod(degrees, 360.0);
    return r < 0 ? r + 360.0 : r;
}

// An angle in degrees brought into [-180, 180).
double Signed(double degrees) noexcept { return degrees - 360.0 * std::floor((degrees + 180.0) / 360.0); }

// ---- VSOP87, the Earth (Meeus, appendix III) ------------------------------------

struct PeriodicTerm {
    double a, b, c;  // a cos(b + c τ)
};

// The heliocentric longitude (L0..L5, units of 1e-8 rad) and radius vector
// (R0, R1, units of 1e-8 AU) of the Earth: the terms Meeus keeps, enough for
// about a second of arc.
constexpr PeriodicTerm L0[]{
    {175347046, 0, 0},          {3341656, 4.6692568, 6283.0758500}, {34894, 4.62610, 12566.15170},
    {3497, 2.7441, 5753.3849},  {3418, 2.8289, 3.5231},            {3136, 3.6277, 77713.7715},
    {2676, 4.4181, 7860.4194},  {2343, 6.1352, 3930.2097},         {1324, 0.7425, 11506.7698},
    {1273, 2.0371, 529.6910},   {1199, 1.1096, 1577.3435},         {990, 5.233, 5884.927},
    {902, 2.045, 26.298},       {857, 3.508, 398.149},             {780, 1.179, 5223.694},
    {753, 2.533, 5507.553},     {505, 4.583, 18849.228},           {492, 4.205, 775.523},
    {357, 2.920, 0.067},        {317, 5.849, 11790.629},           {284, 1.899, 796.298},
    {271, 0.315, 10977.079},    {243, 0.345, 5486.778},            {206, 4.806, 2544.314},
    {205, 1.869, 5573.143},     {202, 2.458, 6069.777},            {156, 0.833, 213.299},
    {132, 3.411, 2942.463},     {126, 1.083, 20.775},              {115, 0.645, 0.980},
    {103, 0.636, 4694.003},     {102, 0.976, 15720.839},           {102, 4.267, 7.114},
    {99, 6.21, 2146.17},        {98, 0.68, 155.42},                {86, 5.98, 161000.69},
    {85, 1.30, 6275.96},        {85, 3.67, 71430.70},              {80, 1.81, 17260.15},
    {79, 3.04, 12036.46},       {75, 1.76, 5088.63},               {74, 3.50, 3154.69},
    {74, 4.68, 801.82},         {70, 0.83, 9437.76},               {62, 3.98, 8827.39},
    {61, 1.82, 7084.90},        {57, 2.78, 6286.60},               {56, 4.39, 14143.50},
    {56, 3.47, 6279.55},        {52, 0.19, 12139.55},              {52, 1.33, 1748.02},
    {51, 0.28, 5856.48},        {49, 0.49, 1194.45},               {41, 5.37, 8429.24},
    {41, 2.40, 19651.05},       {39, 6.17, 10447.39},              {37, 6.04, 10213.29},
    {37, 2.57, 1059.38},        {36, 1.71, 2352.87},               {36, 1.78, 6812.77},
    {33, 0.59, 17789.85},       {30, 0.44, 83996.85},              {30, 2.74, 1349.87},
    {25, 3.16, 4690.48},
};
// The first term is the mean motion: 6283.3197 radians in a millennium, or about one full turn a
// year.
constexpr PeriodicTerm L1[]{
    {628331966747, 0, 0},   {206059, 2.678235, 6283.075850}, {4303, 2.6351, 12566.1517},
    {425, 1.590, 3.523},    {119, 5.796, 26.298},            {109, 2.966, 1577.344},
    {93, 2.59, 18849.23},   {72, 1.14, 529.69},              {68, 1.87, 398.15},
    {67, 4.41, 5507.55},    {59, 2.89, 5223.69},             {56, 2.17, 155.42},
    {45, 0.40, 796.30},     {36, 0.47, 775.52},              {29, 2.65, 7.11},
    {21, 5.34, 0.98},       {19, 1.85, 5486.78},             {19, 4.97, 213.30},
    {17, 2.99, 6275.96},    {16, 0.03, 2544.31},             {16, 1.43, 2146.17},
    {15, 1.21, 10977.08},   {12, 2.83, 1748.02},             {12, 3.26, 5088.63},
    {12, 5.27, 1194.45},    {12, 2.08, 4694.00},             {11, 0.77, 553.57},
    {10, 1.30, 6286.60},    {10, 4.24, 1349.87},             {9, 2.70, 242.73},
    {9, 5.64, 951.72},      {8, 5.30, 2352.87},              {6, 2.65, 9437.76},
    {6, 4.67, 4690.48},
};
constexpr PeriodicTerm L2[]{
    {52919, 0, 0},        {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152}, {27, 0.05, 3.52},
    {16, 5.19, 26.30},    {16, 3.68, 155.42},        {10, 0.76, 18849.23},    {9, 2.06, 77713.77},
    {7, 0.83, 775.52},    {5, 4.66, 1577.34},        {4, 1.03, 7.11},         {4, 3.44, 5573.14},
    {3, 5.14, 796.30},    {3, 6.05, 5507.55},        {3, 1.19, 242.73},       {3, 6.12, 529.69},
    {3, 0.31, 398.15},    {3, 2.28, 553.57},         {2, 4.38, 5223.69},      {2, 3.75, 0.98},
};
constexpr PeriodicTerm L3[]{
    {289, 5.844, 6283.076}, {35, 0, 0},         {17, 5.49, 12566.15}, {3, 5.20, 155.42},
    {1, 4.72, 3.52},        {1, 5.30, 18849.23}, {1, 5.97, 242.73},
};
constexpr PeriodicTerm L4[]{{114, 3.142, 0}, {8, 4.13, 6283.08}, {1, 3.84, 12566.15}};
constexpr PeriodicTerm L5[]{{1, 3.14, 0}};
constexpr PeriodicTerm R0[]{
    {100013989, 0, 0},         {1670700, 3.0984635, 6283.0758500}, {13956, 3.05525, 12566.15170},
    {3084, 5.1985, 77713.7715}, {1628, 1.1739, 5753.3849},          {1576, 2.8469, 7860.4194},
    {925, 5.453, 11506.770},   {542, 4.564, 3930.210},             {472, 3.661, 5884.927},
};
constexpr PeriodicTerm R1[]{{103019, 1.107490, 6283.075850}, {1721, 1.0644, 12566.1517}};

template <std::size_t N>
double Series(const PeriodicTerm (&terms)[N], double tau) noexcept
{
    // tau must be in Julian millennia, the unit the c column is made for. A term with b and c of 0
    // simply adds its a, since cos 0 is 1.
    double sum = 0;
    for (const PeriodicTerm& t : terms) sum += t.a * std::cos(t.b + t.c * tau);
    return sum;
}

// ---- the Moon's periodic terms (Meeus, chapter 49) -------------------------------

// The 14 planetary arguments of the true new moon: A = a + b k, amplitude c days.
struct PlanetaryArgument {
    // a is in degrees and b in degrees per lunation.
    double a, b, c;
};
constexpr PlanetaryArgument Planetary[]{
    {299.77, 0.107408, 0.000325}, {251.88, 0.016321, 0.000165}, {251.83, 26.651886, 0.000164},
    {349.42, 36.412478, 0.000126}, {84.66, 18.206239, 0.000110}, {141.74, 53.303771, 0.000062},
    {207.14, 2.453732, 0.000060},  {154.84, 7.306860, 0.000056}, {34.52, 27.261239, 0.000047},
    {207.19, 0.121824, 0.000042},  {291.34, 1.844379, 0.000040}, {161.72, 24.198154, 0.000037},
    {239.56, 25.513099, 0.000035}, {331.55, 3.592518, 0.000023},
};

constexpr double MeanLunation = 29.530588861;
constexpr double NewMoonZero = 2451550.09766;  // the mean new moon of lunation 0

}  // namespace

double JulianDay(int year, int month, double day) noexcept
{
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    const int a = year / 100;  // years 1..9999: positive, so division floors
    // The Gregorian century correction is applied to every date, so early years too are read in
    // the Gregorian calendar extended backwards.
    const int b = 2 - a + a / 4;
    // For noon on 1 January 2000 the year is 1999 and the month 13, so b = 2 - 19 + 4 = -13, and
    // 2452653 + 428 + 1.5 - 13 - 1524.5 = 2451545.0. The factor 30.6001 instead of 30.6 keeps
    // products that should be whole, such as 30.6 * 5 = 153, from being floored to one less by
    // rounding.
    return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5;
}

double DeltaTSeconds(double year) noexcept
{
    // Each span has its own polynomial, with t counted from that span's own origin year. The tests
    // run in ascending order, so a boundary year belongs to the later span.
    if (year < 1920) {
        const double t = year - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t - 0.000197 * t * t * t * t;
    }
    if (year < 1941) {
        const double t = year - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (year < 1961) {
        const double t = year - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
    }
    if (year < 1986) {
        const double t = year - 1975;
        return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
    }
    if (year < 2005) {
        const double t = year - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * t * t * t * t +
               0.00002373599 * t * t * t * t * t;
    }
    if (year < 2050) {
        const double t = year - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    // Joins the span before it: at 2050 u is 2.3, giving -20 + 169.28 - 56.28 = 93.0 seconds, and
    // the polynomial above reaches 93.0 there as well.
    const double u = (year - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - year);
}

double DecimalYear(double jd) noexcept { return 2000.0 + (jd - J2000) / 365.2425; }

// Delta T is looked up with the dynamical instant instead of the universal one; it changes so
// slowly that the small shift in the year makes no practical difference. Dividing by 86400 turns
// seconds into days.
double UniversalTime(double jde) noexcept { return jde - DeltaTSeconds(DecimalYear(jde)) / 86400.0; }

double ApparentSolarLongitude(double jde) noexcept
{
    const double tau = (jde - J2000) / 365250.0;  // Julian millennia from J2000
    // Horner's scheme for L0 + L1 τ + L2 τ² and so on up to L5 τ⁵. The sum grows by a full turn a
    // year and is brought into range only at the end.
    const double l = (Series(L0, tau) +
                      tau * (Series(L1, tau) +
                             tau * (Series(L2, tau) +
                                    tau * (Series(L3, tau) + tau * (Series(L4, tau) + tau * Series(L5, tau)))))) *
                     1e-8;  // radians
    const double r = (Series(R0, tau) + tau * Series(R1, tau)) * 1e-8;  // AU
    const double t = tau * 10;                                         // Julian centuries

    // Geocentric: the Earth's longitude turned round; then from VSOP87's
    // dynamical frame to FK5 (-0.09033").
    double lambda = l / Degree + 180.0 - 0.09033 / 3600.0;

    // Nutation in longitude, its four largest terms (within half a second of arc),
    // and the aberration of light.
    const double omega = (125.04452 - 1934.136261 * t) * Degree;
    // These angles are not reduced to one turn, as they are used only inside sines.
    const double sunMean = (280.4665 + 36000.7698 * t) * Degree;
    const double moonMean = (218.3165 + 481267.8813 * t) * Degree;
    // The amplitudes are seconds of arc, like the aberration, hence the common division by 3600
    // below.
    const double nutation = -17.20 * std::sin(omega) - 1.32 * std::sin(2 * sunMean) -
                            0.23 * std::sin(2 * moonMean) + 0.21 * std::sin(2 * omega);
    // Roughly 20.5 seconds of arc, which the Sun covers in about 8 minutes; without it every solar
    // term would be off by that much.
    const double aberration = -20.4898 / r;
    lambda += (nutation + aberration) / 3600.0;
    return Normalize(lambda);
}

double SolarLongitudeInstant(double degrees, double guessJde) noexcept
{
    // Secant steps, starting from the Sun's mean motion in degrees a day.
    double jde = guessJde;
    // Signed takes the shorter way round the circle: for target 0° with the Sun at 359° the
    // difference is +1, not -359. The guess must therefore lie within half a turn of the wanted
    // crossing, or the search heads for that of a neighbouring year.
    double diff = Signed(degrees - ApparentSolarLongitude(jde));
    double rate = 360.0 / 365.2422;
    // The cap of 12 steps guarantees an end; if it is reached, the last estimate is returned
    // without any signal. A guess that is already close enough comes back unchanged.
    for (int i = 0; i < 12 && std::fabs(diff) > 1e-7; ++i) {  // 1e-7° is some 10 ms of the Sun's motion
        const double next = jde + diff / rate;
        const double nextDiff = Signed(degrees - ApparentSolarLongitude(next));
        // Degrees moved per day between the two estimates. The divisor cannot be zero, since the
        // loop runs only while diff is large enough to move jde.
        const double measured = (diff - nextDiff) / (next - jde);
        // A rate outside these limits comes from rounding or a wrap of the angle, so the previous
        // rate is kept instead of letting one bad step throw the search off.
        if (measured > 0.9 && measured < 1.1) rate = measured;  // the true motion: 0.95..1.02°/day
        jde = next;
        diff = nextDiff;
    }
    return jde;
}

// Takes the mean new moon of lunation k and adds periodic corrections in days. k is 0 for the new
// moon of 6 January 2000 and negative for earlier ones.
double TrueNewMoon(long k) noexcept
{
    const double kk = static_cast<double>(k);
    const double t = kk / 1236.85;  // Julian centuries from J2000, near enough
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    double jde = NewMoonZero + MeanLunation * kk + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;

    // Scales the larger terms that contain m, once for m and squared for 2m; the smallest ones go
    // without it.
    const double e = 1 - 0.002516 * t - 0.0000074 * t2;  // the Earth's eccentricity factor
    // m and mp are the mean anomalies of the Sun and the Moon, f is the Moon's argument of
    // latitude and om the longitude of its ascending node. All are reduced to one turn and
    // converted to radians.
    const double m = Normalize(2.5534 + 29.10535670 * kk - 0.0000014 * t2 - 0.00000011 * t3) * Degree;
    const double mp =
        Normalize(201.5643 + 385.81693528 * kk + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4) * Degree;
    const double f =
        Normalize(160.7108 + 390.67050284 * kk - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4) * Degree;
    const double om = Normalize(124.7746 - 1.56375588 * kk + 0.0020672 * t2 + 0.00000215 * t3) * Degree;

    // The first two terms dominate, with up to 9.8 hours from mp and 4.1 hours from m, so the true
    // new moon can fall on another day than the mean one.
    jde += -0.40720 * std::sin(mp) + 0.17241 * e * std::sin(m) + 0.01608 * std::sin(2 * mp) +
           0.01039 * std::sin(2 * f) + 0.00739 * e * std::sin(mp - m) - 0.00514 * e * std::sin(mp + m) +
           0.00208 * e * e * std::sin(2 * m) - 0.00111 * std::sin(mp - 2 * f) - 0.00057 * std::sin(mp + 2 * f) +
           0.00056 * e * std::sin(2 * mp + m) - 0.00042 * std::sin(3 * mp) + 0.00042 * e * std::sin(m + 2 * f) +
           0.00038 * e * std::sin(m - 2 * f) - 0.00024 * e * std::sin(2 * mp - m) - 0.00017 * std::sin(om) -
           0.00007 * std::sin(mp + 2 * m) + 0.00004 * std::sin(2 * mp - 2 * f) + 0.00004 * std::sin(3 * m) +
           0.00003 * std::sin(mp + m - 2 * f) + 0.00003 * std::sin(2 * mp + 2 * f) -
           0.00003 * std::sin(mp + m + 2 * f) + 0.00003 * std::sin(mp - m + 2 * f) -
           0.00002 * std::sin(mp - m - 2 * f) - 0.00002 * std::sin(3 * mp + m) + 0.00002 * std::sin(4 * mp);

    for (std::size_t i = 0; i < std::size(Planetary); ++i) {
        double arg = Planetary[i].a + Planetary[i].b * kk;
        // Only the first argument has a quadratic part, which the table has no column for.
        if (i == 0) arg -= 0.009173 * t2;
        jde += Planetary[i].c * std::sin(Normalize(arg) * Degree);
    }
    return jde;
}

// Rounds to the nearest mean new moon, while TrueNewMoon may differ from that by more than half a
// day. Near a boundary the wanted lunation can thus be a neighbour of the result, so compare the
// true instants before relying on it.
long LunationNear(double jd) noexcept { return std::lround((jd - NewMoonZero) / MeanLunation); }

// Terms are numbered from 1, at 285°, in steps of 15°: n = 6 gives 360, brought to 0°, the March
// equinox, and n = 24 gives 270°, the December solstice.
double SolarTermLongitude(int n) noexcept { return Normalize(285.0 + 15.0 * (n - 1)); }

double SolarTermInstant(int year, int n) noexcept
{
    // Two terms fall in each month: n = 1 and 2 in January, 23 and 24 in December. The 6th for odd
    // n and the 21st for even n are only starting points, but near enough for the search to settle
    // on the crossing in the right year.
    const int month = (n + 1) / 2;
    return SolarLongitudeInstant(SolarTermLongitude(n), JulianDay(year, month, n % 2 == 1 ? 6.0 : 21.0));
}

// The offset is a fixed eight hours for all years, without summer time. The whole part of the
// result is the civil day, because serial days begin at midnight.
double ChinaSerial(double jde) noexcept { return UniversalTime(jde) + 8.0 / 24.0 - JulianDayOfSerialZero; }

ChinaMinute ChinaMinuteOf(double jde) noexcept
{
    // Rounding to a whole minute comes before the split into day and minute, so 23:59:40 becomes
    // minute 0 of the next day and not minute 1440 of the old one.
    const auto minutes = static_cast<long long>(std::floor(ChinaSerial(jde) * 1440.0 + 0.5));
    // Integer division truncates towards zero, so negative values are floored by hand: -1 gives
    // day -1 and minute 1439. The minute thus stays within 0..1439 before serial 0 too.
    const long long day = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    return {static_cast<TDateTime>(day), static_cast<int>(minutes - day * 1440)};
}

// The signed distance to the nearest midnight in China time, unrounded: 0:10 gives 10, 23:50 gives
// -10 and noon gives -720. A value near zero means that a small error in the instant could change
// its civil day.
double MinutesFromMidnight(double jde) noexcept
{
    const double serial = ChinaSerial(jde);
    const double minutes = (serial - std::floor(serial)) * 1440.0;
    return minutes < 720.0 ? minutes : minutes - 1440.0;
}

}  // namespace astronomy
