// An astronomical check of the calendar's tables, written for the tests only:
// the true new moons (the mean lunation with its periodic terms) and the
// Sun's apparent longitude (the main terms of the planetary theory VSOP87 for
// the Earth, with nutation and aberration), after the textbook algorithms of
// J. Meeus, "Astronomical Algorithms" (2nd ed.), chapters 10, 22, 25, 32 and 49.
// Instants are Julian Ephemeris Days (JDE, dynamical time); ΔT turns them
// into universal time.
#pragma once

#include <cmath>
#include <cstddef>

namespace astronomy {

inline constexpr double Pi = 3.14159265358979323846;
inline constexpr double Degree = Pi / 180.0;
inline constexpr double ArcSecond = Degree / 3600.0;
inline constexpr double J2000 = 2451545.0;

// Brings an angle in degrees into [0, 360).
inline double Normalize(double degrees)
{
    const double r = std::fmod(degrees, 360.0);
    return r < 0 ? r + 360.0 : r;
}

// ---- ΔT = TT - UT, seconds ----------------------------------------------------

// The polynomial fits of Espenak and Meeus to the observed ΔT (1900-2005)
// and its extrapolation (2005-2150); `year` is a decimal year.
inline double DeltaTSeconds(double year)
{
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
    const double u = (year - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - year);
}

inline double DecimalYearOf(double jd) { return 2000.0 + (jd - J2000) / 365.2425; }

// Universal time of a dynamical instant.
inline double UniversalTime(double jde) { return jde - DeltaTSeconds(DecimalYearOf(jde)) / 86400.0; }

// ---- The Sun ------------------------------------------------------------------

struct PeriodicTerm {
    double a, b, c;  // a cos(b + c τ)
};

// The Earth's heliocentric longitude (L0..L5) and radius vector (R0, R1),
// the terms of VSOP87 that Meeus keeps (units of 1e-8 rad and 1e-8 AU).
inline constexpr PeriodicTerm L0[]{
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
inline constexpr PeriodicTerm L1[]{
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
inline constexpr PeriodicTerm L2[]{
    {52919, 0, 0},        {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152}, {27, 0.05, 3.52},
    {16, 5.19, 26.30},    {16, 3.68, 155.42},        {10, 0.76, 18849.23},    {9, 2.06, 77713.77},
    {7, 0.83, 775.52},    {5, 4.66, 1577.34},        {4, 1.03, 7.11},         {4, 3.44, 5573.14},
    {3, 5.14, 796.30},    {3, 6.05, 5507.55},        {3, 1.19, 242.73},       {3, 6.12, 529.69},
    {3, 0.31, 398.15},    {3, 2.28, 553.57},         {2, 4.38, 5223.69},      {2, 3.75, 0.98},
};
inline constexpr PeriodicTerm L3[]{
    {289, 5.844, 6283.076}, {35, 0, 0},         {17, 5.49, 12566.15}, {3, 5.20, 155.42},
    {1, 4.72, 3.52},        {1, 5.30, 18849.23}, {1, 5.97, 242.73},
};
inline constexpr PeriodicTerm L4[]{{114, 3.142, 0}, {8, 4.13, 6283.08}, {1, 3.84, 12566.15}};
inline constexpr PeriodicTerm L5[]{{1, 3.14, 0}};
inline constexpr PeriodicTerm R0[]{
    {100013989, 0, 0},         {1670700, 3.0984635, 6283.0758500}, {13956, 3.05525, 12566.15170},
    {3084, 5.1985, 77713.7715}, {1628, 1.1739, 5753.3849},          {1576, 2.8469, 7860.4194},
    {925, 5.453, 11506.770},   {542, 4.564, 3930.210},             {472, 3.661, 5884.927},
};
inline constexpr PeriodicTerm R1[]{{103019, 1.107490, 6283.075850}, {1721, 1.0644, 12566.1517}};

template <std::size_t N>
double Series(const PeriodicTerm (&terms)[N], double tau)
{
    double sum = 0;
    for (const PeriodicTerm& t : terms) sum += t.a * std::cos(t.b + t.c * tau);
    return sum;
}

// The Sun's apparent geocentric longitude in degrees, [0, 360), at a dynamical
// instant: VSOP87 heliocentric longitude of the Earth turned round by 180°,
// brought to the FK5 frame, plus the nutation in longitude, minus aberration.
inline double ApparentSolarLongitude(double jde)
{
    const double tau = (jde - J2000) / 365250.0;  // Julian millennia
    const double l = (Series(L0, tau) + tau * (Series(L1, tau) +
                      tau * (Series(L2, tau) + tau * (Series(L3, tau) + tau * (Series(L4, tau) +
                      tau * Series(L5, tau)))))) * 1e-8;
    const double r = (Series(R0, tau) + tau * Series(R1, tau)) * 1e-8;
    const double t = tau * 10;  // Julian centuries

    double lambda = l / Degree + 180.0;
    lambda += -0.09033 / 3600.0;  // VSOP87 to FK5

    // Nutation in longitude, its four largest terms (within 0.5").
    const double omega = (125.04452 - 1934.136261 * t) * Degree;
    const double sunMean = (280.4665 + 36000.7698 * t) * Degree;
    const double moonMean = (218.3165 + 481267.8813 * t) * Degree;
    const double nutation = -17.20 * std::sin(omega) - 1.32 * std::sin(2 * sunMean) -
                            0.23 * std::sin(2 * moonMean) + 0.21 * std::sin(2 * omega);
    const double aberration = -20.4898 / r;
    return Normalize(lambda + (nutation + aberration) / 3600.0);
}

// The dynamical instant near `guessJde` at which the Sun's apparent longitude
// is `degrees` (Newton steps on the mean motion).
inline double SolarLongitudeInstant(double degrees, double guessJde)
{
    double jde = guessJde;
    for (int i = 0; i < 8; ++i) {
        double diff = degrees - ApparentSolarLongitude(jde);
        diff -= 360.0 * std::floor((diff + 180.0) / 360.0);  // into [-180, 180)
        jde += diff * 365.2422 / 360.0;
        if (std::fabs(diff) < 1e-7) break;
    }
    return jde;
}

// ---- The Moon -------------------------------------------------------------------

// The true new moon of lunation k (k = 0 the new moon of 6 January 2000), JDE.
inline double NewMoon(long k)
{
    const double kk = static_cast<double>(k);
    const double t = kk / 1236.85;
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    double jde = 2451550.09766 + 29.530588861 * kk + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;

    const double e = 1 - 0.002516 * t - 0.0000074 * t2;
    const double m = Normalize(2.5534 + 29.10535670 * kk - 0.0000014 * t2 - 0.00000011 * t3) * Degree;
    const double mp = Normalize(201.5643 + 385.81693528 * kk + 0.0107582 * t2 + 0.00001238 * t3 -
                                0.000000058 * t4) * Degree;
    const double f = Normalize(160.7108 + 390.67050284 * kk - 0.0016118 * t2 - 0.00000227 * t3 +
                               0.000000011 * t4) * Degree;
    const double om = Normalize(124.7746 - 1.56375588 * kk + 0.0020672 * t2 + 0.00000215 * t3) * Degree;

    jde += -0.40720 * std::sin(mp) + 0.17241 * e * std::sin(m) + 0.01608 * std::sin(2 * mp) +
           0.01039 * std::sin(2 * f) + 0.00739 * e * std::sin(mp - m) - 0.00514 * e * std::sin(mp + m) +
           0.00208 * e * e * std::sin(2 * m) - 0.00111 * std::sin(mp - 2 * f) - 0.00057 * std::sin(mp + 2 * f) +
           0.00056 * e * std::sin(2 * mp + m) - 0.00042 * std::sin(3 * mp) + 0.00042 * e * std::sin(m + 2 * f) +
           0.00038 * e * std::sin(m - 2 * f) - 0.00024 * e * std::sin(2 * mp - m) - 0.00017 * std::sin(om) -
           0.00007 * std::sin(mp + 2 * m) + 0.00004 * std::sin(2 * mp - 2 * f) + 0.00004 * std::sin(3 * m) +
           0.00003 * std::sin(mp + m - 2 * f) + 0.00003 * std::sin(2 * mp + 2 * f) -
           0.00003 * std::sin(mp + m + 2 * f) + 0.00003 * std::sin(mp - m + 2 * f) -
           0.00002 * std::sin(mp - m - 2 * f) - 0.00002 * std::sin(3 * mp + m) + 0.00002 * std::sin(4 * mp);

    // The planetary arguments.
    const double a[14][3]{
        {299.77, 0.107408, 0.000325}, {251.88, 0.016321, 0.000165}, {251.83, 26.651886, 0.000164},
        {349.42, 36.412478, 0.000126}, {84.66, 18.206239, 0.000110}, {141.74, 53.303771, 0.000062},
        {207.14, 2.453732, 0.000060},  {154.84, 7.306860, 0.000056}, {34.52, 27.261239, 0.000047},
        {207.19, 0.121824, 0.000042},  {291.34, 1.844379, 0.000040}, {161.72, 24.198154, 0.000037},
        {239.56, 25.513099, 0.000035}, {331.55, 3.592518, 0.000023},
    };
    for (int i = 0; i < 14; ++i) {
        double arg = a[i][0] + a[i][1] * kk;
        if (i == 0) arg -= 0.009173 * t2;
        jde += a[i][2] * std::sin(Normalize(arg) * Degree);
    }
    return jde;
}

// The lunation whose new moon lies nearest a Julian day.
inline long LunationNear(double jd) { return std::lround((jd - 2451550.09766) / 29.530588861); }

}  // namespace astronomy
