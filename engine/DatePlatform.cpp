#include "DatePlatform.h"

#include <cmath>
#include <ctime>

TFormatSettings FormatSettings;

namespace {

// 1 January 1970 is serial 25569 (30 December 1899 is serial 0).
constexpr std::int64_t UnixEpochSerial = 25569;

// Proleptic Gregorian day counts after H. Hinnant's days_from_civil and
// civil_from_days, counted from 1 January 1970.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) noexcept
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);                 // [0, 399]
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;            // [0, 146096]
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

constexpr Civil CivilFromDays(std::int64_t z) noexcept
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);                // [0, 146096]
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);           // [0, 365]
    const unsigned mp = (5 * doy + 2) / 153;                               // [0, 11]
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;                       // [1, 31]
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;                          // [1, 12]
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

static_assert(DaysFromCivil(1899, 12, 30) == -UnixEpochSerial);
static_assert(CivilFromDays(-UnixEpochSerial).year == 1899);

// The whole-day part of a serial date, kept in a range where the day
// arithmetic cannot overflow (far wider than years 1..9999).
std::int64_t WholeDays(TDateTime date) noexcept
{
    constexpr double Limit = 1.0e9;
    if (!(date > -Limit)) return std::isnan(date) ? 0 : -static_cast<std::int64_t>(Limit);
    if (!(date < Limit)) return static_cast<std::int64_t>(Limit);
    return static_cast<std::int64_t>(date);  // truncation: the integer part is the day
}

std::optional<TDateTime> todayOverride;
std::optional<std::int64_t> clockOverride;

// The local clock's civil date, in years that may lie outside 1..9999.
Civil LocalCivilToday()
{
    const std::int64_t seconds = clockOverride ? *clockOverride : static_cast<std::int64_t>(std::time(nullptr));
    const auto now = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        // Beyond what the C library can split: the UTC day is as good as any.
        return CivilFromDays(seconds / 86400 - (seconds % 86400 < 0 ? 1 : 0));  // days, rounded down
    }
    return {std::int64_t{local.tm_year} + 1900, static_cast<unsigned>(local.tm_mon + 1),
            static_cast<unsigned>(local.tm_mday)};
}

[[noreturn]] void RaiseDateEncode()
{
    throw EConvertError(u"Invalid argument to date encode");
}

std::u16string Quoted(std::u16string_view text, std::u16string_view rest)
{
    std::u16string message = u"'";
    message += text;
    message += u"'";
    message += rest;
    return message;
}

bool IsDigit(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }

char16_t Lower(char16_t c) noexcept { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

void AppendPadded(std::u16string& out, std::int64_t value, std::size_t width)
{
    std::u16string digits = IntegerText(value);
    if (digits.size() < width) out.append(width - digits.size(), u'0');
    out += digits;
}

}  // namespace

EConvertError::EConvertError(std::u16string message)
    : std::runtime_error(ToUtf8(message)), message_(std::move(message))
{
}

DateParts SplitDate(TDateTime date) noexcept
{
    const Civil c = CivilFromDays(WholeDays(date) - UnixEpochSerial);
    return {static_cast<std::uint16_t>(c.year), static_cast<std::uint16_t>(c.month),
            static_cast<std::uint16_t>(c.day)};
}

TDateTime MakeDate(std::uint16_t year, std::uint16_t month, std::uint16_t day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12) RaiseDateEncode();
    if (day < 1 || day > MonthDays[IsLeapGregorianYear(year)][month - 1]) RaiseDateEncode();
    return static_cast<TDateTime>(DaysFromCivil(year, month, day) + UnixEpochSerial);
}

int WeekdayNumber(TDateTime date) noexcept
{
    // Serial 0, 30 December 1899, was a Saturday (7).
    const std::int64_t r = WholeDays(date) % 7;  // [-6, 6]
    return static_cast<int>((r + 13) % 7) + 1;
}

std::u16string FormatDatePattern(std::u16string_view pattern, const TFormatSettings& settings,
                                 TDateTime date)
{
    const DateParts p = SplitDate(date);
    std::u16string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char16_t c = pattern[i];
        if (c == u'\'' || c == u'"') {
            const std::size_t close = pattern.find(c, i + 1);
            const std::size_t end = close == std::u16string_view::npos ? pattern.size() : close;
            out += pattern.substr(i + 1, end - i - 1);
            i = end == pattern.size() ? end : end + 1;
            continue;
        }
        if (c == u'/') {
            out += settings.DateSeparator;
            ++i;
            continue;
        }
        const char16_t l = Lower(c);
        if (l != u'y' && l != u'm' && l != u'd') {
            out += c;
            ++i;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && Lower(pattern[i + run]) == l) ++run;
        i += run;
        if (l == u'y') {
            if (run >= 3) AppendPadded(out, p.Year, 4);
            else AppendPadded(out, p.Year % 100, 2);
        } else if (l == u'm') {
            if (run >= 4) out += settings.LongMonthNames[(p.Month - 1) % 12];
            else AppendPadded(out, p.Month, run >= 2 ? 2 : 1);
        } else {
            AppendPadded(out, p.Day, run >= 2 ? 2 : 1);
        }
    }
    return out;
}

std::int32_t ParseInteger(std::u16string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    if (i == text.size()) throw EConvertError(Quoted(text, u" is not a valid integer value"));
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) throw EConvertError(Quoted(text, u" is not a valid integer value"));
        value = value * 10 + (text[i] - u'0');
        if (value > std::int64_t{INT32_MAX} + 1)
            throw EConvertError(Quoted(text, u" is not a valid integer value"));
    }
    if (negative) value = -value;
    if (value > INT32_MAX) throw EConvertError(Quoted(text, u" is not a valid integer value"));
    return static_cast<std::int32_t>(value);
}

std::u16string IntegerText(std::int64_t value)
{
    char16_t buffer[24];
    std::size_t n = 0;
    // Work in the negative range so the smallest value needs no special case.
    std::int64_t v = value < 0 ? value : -value;
    do {
        buffer[n++] = static_cast<char16_t>(u'0' - v % 10);
        v /= 10;
    } while (v != 0);
    std::u16string out;
    out.reserve(n + 1);
    if (value < 0) out += u'-';
    while (n > 0) out += buffer[--n];
    return out;
}

TDateTime ParseDateText(std::u16string_view text, const TFormatSettings& settings)
{
    const auto fail = [&]() -> EConvertError { return EConvertError(Quoted(text, u" is not a valid date")); };

    // The order of year, month and day as ShortDateFormat writes them.
    char16_t order[3];
    std::size_t fields = 0;
    for (char16_t c : settings.ShortDateFormat) {
        const char16_t l = Lower(c);
        if (l != u'y' && l != u'm' && l != u'd') continue;
        bool seen = false;
        for (std::size_t k = 0; k < fields; ++k) seen = seen || order[k] == l;
        if (!seen && fields < 3) order[fields++] = l;
    }
    if (fields != 3) throw fail();

    // Surrounding spaces are allowed; inside, exactly three runs of digits.
    std::size_t begin = 0, end = text.size();
    while (begin < end && text[begin] == u' ') ++begin;
    while (end > begin && text[end - 1] == u' ') --end;
    std::int32_t numbers[3];
    std::size_t count = 0, i = begin;
    while (true) {
        std::size_t digits = 0;
        std::int32_t value = 0;
        while (i < end && IsDigit(text[i])) {
            if (++digits > 4) throw fail();
            value = value * 10 + (text[i++] - u'0');
        }
        if (digits == 0 || count == 3) throw fail();
        numbers[count++] = value;
        if (i == end) break;
        if (text[i] != settings.DateSeparator || IsDigit(settings.DateSeparator)) throw fail();
        ++i;
    }
    if (count != 3) throw fail();

    std::int32_t year = 0, month = 0, day = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        if (order[k] == u'y') year = numbers[k];
        else if (order[k] == u'm') month = numbers[k];
        else day = numbers[k];
    }
    try {
        return MakeDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                        static_cast<std::uint16_t>(day));
    } catch (const EConvertError&) {
        throw fail();
    }
}

TDateTime AddMonths(TDateTime date, std::int64_t months)
{
    const DateParts p = SplitDate(date);
    constexpr std::int64_t Limit = 10000 * 12;  // keeps the sum from overflowing
    if (months > Limit || months < -Limit) RaiseDateEncode();
    const std::int64_t total = std::int64_t{p.Year} * 12 + (p.Month - 1) + months;
    if (total < 12 || total >= 10000 * 12) RaiseDateEncode();
    const auto year = static_cast<std::uint16_t>(total / 12);
    const auto month = static_cast<std::uint16_t>(total % 12 + 1);
    const std::uint16_t length = MonthDays[IsLeapGregorianYear(year)][month - 1];
    const TDateTime day = MakeDate(year, month, p.Day < length ? p.Day : length);
    // The fraction is the time of day, before and after 1899 alike.
    const TDateTime time = std::isfinite(date) ? std::fabs(date - std::trunc(date)) : 0.0;
    return day < 0 ? day - time : day + time;
}

TDateTime CurrentDate()
{
    if (todayOverride) return *todayOverride;
    const Civil today = LocalCivilToday();
    // A clock before year 1 or after 9999 gives the nearest date there is.
    if (today.year < 1) return MakeDate(1, 1, 1);
    if (today.year > 9999) return MakeDate(9999, 12, 31);
    return MakeDate(static_cast<std::uint16_t>(today.year), static_cast<std::uint16_t>(today.month),
                    static_cast<std::uint16_t>(today.day));
}

std::string ClockOutOfRangeNote()
{
    if (todayOverride) return {};
    const Civil today = LocalCivilToday();
    if (today.year < 1) return "the clock's date lies before year 1; taking 0001-01-01 as today";
    if (today.year > 9999) return "the clock's date lies after year 9999; taking 9999-12-31 as today";
    return {};
}

void SetCurrentDateOverride(std::optional<TDateTime> today) noexcept { todayOverride = today; }

void SetClockOverride(std::optional<std::int64_t> unixSeconds) noexcept { clockOverride = unixSeconds; }

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

// One step of the decoder: the character, or for a malformed sequence the
// lead byte and how many bytes the sequence took (the lead byte and the
// continuation bytes that followed it, at most as many as it announced).
struct Utf8Step {
    char32_t Char;
    std::size_t Length;
    bool Ok;
};

Utf8Step DecodeUtf8At(std::string_view text, std::size_t i)
{
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t need = 0;
    char32_t c = 0, min = 0;
    if (b < 0x80) return {b, 1, true};
    if ((b & 0xE0) == 0xC0) c = b & 0x1F, need = 1, min = 0x80;
    else if ((b & 0xF0) == 0xE0) c = b & 0x0F, need = 2, min = 0x800;
    else if ((b & 0xF8) == 0xF0) c = b & 0x07, need = 3, min = 0x10000;
    else return {b, 1, false};
    std::size_t k = 1;
    for (; k <= need && i + k < text.size(); ++k) {
        const auto t = static_cast<unsigned char>(text[i + k]);
        if ((t & 0xC0) != 0x80) break;
        c = (c << 6) | (t & 0x3F);
    }
    if (k <= need || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {b, k, false};
    return {c, k, true};
}

}  // namespace

bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& c)
{
    const Utf8Step step = DecodeUtf8At(s, i);
    c = step.Char;
    i += step.Ok ? step.Length : 1;
    return step.Ok;
}

bool IsUtf8(std::string_view text)
{
    std::size_t i = 0;
    char32_t c;
    while (i < text.size())
        if (!DecodeUtf8(text, i, c)) return false;
    return true;
}

bool IsWhiteSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::u16string FromUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const Utf8Step step = DecodeUtf8At(text, i);
        i += step.Length;
        char32_t c = step.Char;
        if (!step.Ok) {
            out += u'\uFFFD';
        } else if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}
