// Date, number and text services the calendar rests on: serial dates counted
// in days from 30 December 1899, splitting and making dates, the Gregorian
// month lengths, weekday numbers, pattern formatting, integer and date
// parsing, month arithmetic and today's date.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Days since 30 December 1899; the calendar only ever uses whole days.
using TDateTime = double;

// The conversion error: raised by MakeDate, ParseInteger and ParseDateText.
// Message() is the text in UTF-16, what() the same text in UTF-8.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(std::u16string message);
    const std::u16string& Message() const noexcept { return message_; }

private:
    std::u16string message_;
};

struct TFormatSettings {
    char16_t DateSeparator = u'/';
    std::u16string ShortDateFormat = u"yyyy/MM/dd";
    std::u16string LongTimeFormat = u"HH:mm:ss";
    // January first; the windows replace these with the user's locale names.
    std::array<std::u16string, 12> LongMonthNames{
        u"January", u"February", u"March",     u"April",   u"May",      u"June",
        u"July",    u"August",   u"September", u"October", u"November", u"December"};
};

// The process-wide settings, written by a window's set-up before its first page.
extern TFormatSettings FormatSettings;

struct DateParts {
    std::uint16_t Year;
    std::uint16_t Month;
    std::uint16_t Day;
};

// Year, month and day of a date; the time of day is ignored.
DateParts SplitDate(TDateTime date) noexcept;

// The date of a day at time 0. Raises EConvertError("Invalid argument to date
// encode") unless year is 1..9999, month 1..12 and day 1..the month's length.
TDateTime MakeDate(std::uint16_t year, std::uint16_t month, std::uint16_t day);

constexpr bool IsLeapGregorianYear(unsigned year) noexcept
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Month lengths: row 0 a common year, row 1 a leap year; column month - 1.
inline constexpr std::array<std::array<std::uint16_t, 12>, 2> MonthDays{{
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
}};

// 1 Sunday, 2 Monday, ... 7 Saturday.
int WeekdayNumber(TDateTime date) noexcept;

// Fills a pattern: "yyyy" four-digit year, "yy" two-digit year, "mmmm" the
// month's LongMonthNames entry, "mm" two-digit month, "m" month, "dd" two-digit
// day, "d" day (letters in either case); "/" becomes the DateSeparator; text in
// single or double quotes is copied without the quotes; all else is copied.
std::u16string FormatDatePattern(std::u16string_view pattern, const TFormatSettings& settings,
                                 TDateTime date);

// A decimal integer with an optional sign; leading zeros allowed. Raises
// EConvertError("'<text>' is not a valid integer value").
std::int32_t ParseInteger(std::u16string_view text);

std::u16string IntegerText(std::int64_t value);

// A date whose three numbers stand in the order of ShortDateFormat, separated
// by DateSeparator. Raises EConvertError("'<text>' is not a valid date").
TDateTime ParseDateText(std::u16string_view text, const TFormatSettings& settings);

// The date `months` later (earlier when negative), the day cut to the new
// month's length, the time of day kept. Raises EConvertError past year 1..9999.
TDateTime AddMonths(TDateTime date, std::int64_t months);

// Today at time 0 by the local clock, or the date pinned by SetCurrentDateOverride.
// A clock outside the years 1..9999 gives the nearest date within them.
TDateTime CurrentDate();

// One line for the user when the local clock lies outside the years 1..9999
// (and CurrentDate stands in the nearest date), empty otherwise.
std::string ClockOutOfRangeNote();

// Pins "today" (for tests and tools); std::nullopt returns to the local clock.
void SetCurrentDateOverride(std::optional<TDateTime> today) noexcept;

// Stands in for the system clock, in seconds since 1970 (UTC), for tests;
// std::nullopt returns to the system clock.
void SetClockOverride(std::optional<std::int64_t> unixSeconds) noexcept;

// UTF-16 <-> UTF-8; malformed sequences become U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// The one UTF-8 decoder. One character at `i`, stepping past it; false (and
// one byte, in `c`) for a byte that does not start a well-formed character.
bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& c);
// Whether the whole text is well-formed UTF-8.
bool IsUtf8(std::string_view text);
// Unicode's White_Space property (tab to carriage return, space, U+0085,
// U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
bool IsWhiteSpace(char32_t c);
