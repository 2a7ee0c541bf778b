/*
 * Checks the date, text and clock helpers with small tables of expected values, plus one walk
 * through the whole calendar. Dates are TDateTime numbers that count days from 30 December 1899,
 * with the time of day as the fraction, so exact comparison of whole days is sound. Failures are
 * compared by their full message text, which makes the wording part of what is tested. The tests
 * that pin the date or the clock set an override that outlasts the call, and each must hand back
 * std::nullopt before it ends, or later readers of the current date would see the pinned value.
 */
#include <gtest/gtest.h>

#include <limits>

#include "TestSupport.h"

namespace {

// Serves two tests; the month-length rows have no use for d and leave it 0.
struct YmdCase {
    unsigned y, m, d;
    int expected;
};

TEST(YearDayIndex, CountsFromFirstOfJanuary)
{
    // The index is 1-based, and the rows sit around 29 February: 1 March is 31 + 29 + 1 = 61 in
    // 2016 and 2000, but 60 in 2017 and in 1900, a century year without a leap day.
    const YmdCase cases[]{
        {2017, 1, 1, 1},   {1901, 1, 1, 1},    {2016, 3, 1, 61},   {2017, 3, 1, 60},  {1900, 3, 1, 60},
        {2000, 3, 1, 61},  {2016, 12, 31, 366}, {2017, 12, 31, 365}, {2017, 7, 23, 204},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YearDayIndex(D(c.y, c.m, c.d)), c.expected) << c.y << "-" << c.m << "-" << c.d;
}

TEST(MonthDayCount, LengthsAndFailedLookups)
{
    // A month outside 1..12 gives 0 instead of raising, so a caller has to test for 0 before using
    // the result as a length.
    const YmdCase cases[]{
        {2017, 2, 0, 28}, {2016, 2, 0, 29}, {1900, 2, 0, 28}, {2000, 2, 0, 29},
        {2017, 4, 0, 30}, {2017, 0, 0, 0},  {2017, 13, 0, 0}, {2017, 12, 0, 31},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MonthDayCount(static_cast<std::uint16_t>(c.y), static_cast<std::uint16_t>(c.m)), c.expected)
            << c.y << "-" << c.m;
    for (unsigned d = 1; d <= 28; ++d) EXPECT_EQ(DaysInMonthOf(D(2050, 2, d)), 28);
    EXPECT_EQ(DaysInMonthOf(D(2017, 12, 15)), 31);
}

TEST(ClampedDate, CutsTheDayToTheMonth)
{
    EXPECT_EQ(ClampedDate(2017, 2, 31), D(2017, 2, 28));
    EXPECT_EQ(ClampedDate(2016, 2, 30), D(2016, 2, 29));
    EXPECT_EQ(ClampedDate(2017, 4, 31), D(2017, 4, 30));
    EXPECT_EQ(ClampedDate(2017, 1, 15), D(2017, 1, 15));
    // 65535 is the largest 16-bit value: any day past the month's end is cut, however large.
    EXPECT_EQ(ClampedDate(2017, 1, 65535), D(2017, 1, 31));
}

TEST(ClampedDate, ImpossibleMonthOrDayRaises)
{
    // Only a day that is too large gets cut. Day 0, a month outside 1..12 and a year outside
    // 1..9999 all raise the same message.
    const char* message = "Invalid argument to date encode";
    EXPECT_EQ(CONVERT_ERROR_OF(ClampedDate(2017, 2, 0)), message);
    EXPECT_EQ(CONVERT_ERROR_OF(ClampedDate(2017, 13, 1)), message);
    EXPECT_EQ(CONVERT_ERROR_OF(ClampedDate(2017, 0, 1)), message);
    EXPECT_EQ(CONVERT_ERROR_OF(ClampedDate(0, 1, 1)), message);
    EXPECT_EQ(CONVERT_ERROR_OF(ClampedDate(10000, 1, 1)), message);
}

TEST(MakeDate, SerialNumbersAndErrors)
{
    // Serial 0 is 30 December 1899, which puts 1 January 1900 at 2; earlier dates are negative.
    EXPECT_EQ(D(1899, 12, 30), 0.0);
    EXPECT_EQ(D(1900, 1, 1), 2.0);
    EXPECT_EQ(D(2017, 7, 23), 42939.0);
    EXPECT_EQ(D(1, 1, 1), -693593.0);
    EXPECT_EQ(D(9999, 12, 31), 2958465.0);
    EXPECT_EQ(CONVERT_ERROR_OF(D(2017, 2, 29)), "Invalid argument to date encode");
    EXPECT_EQ(CONVERT_ERROR_OF(D(1900, 2, 29)), "Invalid argument to date encode");
    EXPECT_NO_THROW(D(2000, 2, 29));
}

TEST(SplitDate, PartsOfDates)
{
    // This date is serial 42939. With 0.99 added it must still split as the 23rd, which fails if
    // the number is rounded to 42940 instead of cut down.
    const TDateTime d = D(2017, 7, 23);
    EXPECT_EQ(DateYear(d), 2017);
    EXPECT_EQ(DateMonth(d), 7);
    EXPECT_EQ(DateDay(d), 23);
    EXPECT_EQ(DateYear(D(1901, 1, 1)), 1901);
    EXPECT_EQ(DateMonth(D(1901, 1, 1)), 1);
    EXPECT_EQ(DateDay(D(1901, 1, 1)), 1);
    // The time of day is ignored.
    EXPECT_EQ(DateDay(d + 0.99), 23);
}

// Every day of years 1..9999: splitting and making agree, each next day is
// the calendar's next day, and the weekday advances by one.
TEST(SplitDate, EveryDayOfYearsOneToNineThousandNineHundredNinetyNine)
{
    DateParts prev = SplitDate(D(1, 1, 1));
    int prevWeekday = WeekdayNumber(D(1, 1, 1));
    ASSERT_EQ(prevWeekday, 2);  // 1 January 1 was a Monday in the proleptic calendar
    // Whole numbers of this size are exact in a double, so adding 1 millions of times gathers no
    // error. The ASSERTs stop the walk at its first bad day.
    for (TDateTime t = D(1, 1, 2); t <= D(9999, 12, 31); t += 1) {
        const DateParts p = SplitDate(t);
        const bool nextDay = p.Year == prev.Year && p.Month == prev.Month && p.Day == prev.Day + 1;
        // Stepping to a new month is accepted only from the last day that MonthDayCount gives, so
        // this also checks the month lengths against SplitDate.
        const bool nextMonth = p.Year == prev.Year && p.Month == prev.Month + 1 && p.Day == 1 &&
                               prev.Day == MonthDayCount(prev.Year, prev.Month);
        const bool nextYear = p.Year == prev.Year + 1 && p.Month == 1 && p.Day == 1 && prev.Month == 12 &&
                              prev.Day == 31;
        ASSERT_TRUE(nextDay || nextMonth || nextYear) << p.Year << "-" << p.Month << "-" << p.Day;
        ASSERT_EQ(MakeDate(p.Year, p.Month, p.Day), t);
        const int w = WeekdayNumber(t);
        // Weekdays run 1..7, so 7 % 7 + 1 wraps Saturday to Sunday's 1, while 2 simply becomes 3.
        ASSERT_EQ(w, prevWeekday % 7 + 1);
        prev = p;
        prevWeekday = w;
    }
}

TEST(WeekdayNumber, SundayIsOne)
{
    EXPECT_EQ(WeekdayNumber(D(2017, 1, 1)), 1);
    EXPECT_EQ(WeekdayNumber(D(2017, 7, 23)), 1);
    EXPECT_EQ(WeekdayNumber(D(1901, 1, 1)), 3);
    // Serial 0 is a Saturday and 24 December 1899 is serial -6. C++'s % keeps the sign, so a plain
    // remainder would go negative there.
    EXPECT_EQ(WeekdayNumber(D(1899, 12, 30)), 7);
    EXPECT_EQ(WeekdayNumber(D(1899, 12, 24)), 1);
}

TEST(FormatDatePattern, FieldsAndSeparator)
{
    TFormatSettings s;
    // A slash in the pattern is a placeholder for DateSeparator: the same kind of pattern gives
    // 2017/07/23 here and 23-七月 once the separator is a hyphen. Dots are copied as they are.
    s.DateSeparator = u'/';
    const TDateTime d = D(2017, 7, 23);
    EXPECT_EQ(U8(FormatDatePattern(u"yyyy/mm/dd", s, d)), "2017/07/23");
    EXPECT_EQ(U8(FormatDatePattern(u"yyyy", s, D(987, 1, 1))), "0987");
    EXPECT_EQ(U8(FormatDatePattern(u"mmmm", s, d)), "July");
    s.DateSeparator = u'-';
    // The month names are indexed from 0, so July is entry 6.
    s.LongMonthNames[6] = u"七月";
    EXPECT_EQ(U8(FormatDatePattern(u"dd/mmmm", s, d)), "23-七月");
    EXPECT_EQ(U8(FormatDatePattern(u"d.m.yy 'yyyy'", s, D(2009, 3, 4))), "4.3.09 yyyy");
}

// One optional sign, then decimal digits only: no spaces anywhere, no second
// sign, nothing after the digits.
TEST(ParseInteger, DecimalTextsAndErrors)
{
    // The last entries are the two ends of the 32-bit range. Leading zeros do not count towards
    // overflow, so +002147483647 still fits.
    const struct {
        const char16_t* text;
        std::int32_t value;
    } good[] = {
        {u"07", 7}, {u"007", 7}, {u"2050", 2050}, {u"-12", -12}, {u"+12", 12}, {u"-0", 0}, {u"+0", 0}, {u"0", 0},
        {u"2147483647", 2147483647}, {u"-2147483648", INT32_MIN}, {u"+002147483647", 2147483647},
    };
    for (const auto& g : good) EXPECT_EQ(ParseInteger(g.text), g.value) << U8(g.text);
    // 2147483648 and -2147483649 lie one past either end, and the last text is a full-width digit,
    // which is not accepted as decimal. The message quotes the input unchanged, blanks included.
    for (const char16_t* bad : {u"", u"-", u"+", u"1a", u" 1", u"1 ", u" ", u"\t1", u"1\n", u"- 1", u"--1", u"+-1",
                                u"-+1", u"1-", u"1+1", u"2147483648", u"-2147483649", u"99999999999", u"0x10", u"1e3",
                                u"1.0", u"１"})
        EXPECT_EQ(CONVERT_ERROR_OF(ParseInteger(bad)), "'" + U8(bad) + "' is not a valid integer value");
}

TEST(IntegerText, NoLeadingZeros)
{
    EXPECT_EQ(U8(IntegerText(0)), "0");
    EXPECT_EQ(U8(IntegerText(7)), "7");
    EXPECT_EQ(U8(IntegerText(-2050)), "-2050");
    // INT64_MIN has no positive counterpart in 64 bits, so negating it first to print the digits
    // would overflow.
    EXPECT_EQ(U8(IntegerText(INT64_MIN)), "-9223372036854775808");
}

TEST(ParseDateText, FollowsTheShortDateFormat)
{
    TFormatSettings s;
    // The format sets the order of the fields, not their width: 2004/1/2 is read although the
    // format doubles its letters.
    s.ShortDateFormat = u"yyyy/MM/dd";
    s.DateSeparator = u'/';
    EXPECT_EQ(ParseDateText(u"2004/01/01", s), D(2004, 1, 1));
    EXPECT_EQ(ParseDateText(u"2004/1/2", s), D(2004, 1, 2));
    s.ShortDateFormat = u"dd.MM.yyyy";
    s.DateSeparator = u'.';
    EXPECT_EQ(ParseDateText(u"23.07.2017", s), D(2017, 7, 23));
    // At most four digits a number, leading zeros included.
    EXPECT_EQ(ParseDateText(u"0023.0007.2017", s), D(2017, 7, 23));
    // In day, month, year order 2017.02.30 names day 2017. The others have missing, extra or empty
    // fields, signs, letters, or a number of five digits.
    for (const char16_t* bad : {u"2017.02.30", u"", u"1.2", u"1.2.3.4", u"a.b.c", u"01.01.10000", u"1..2017",
                                u"23.07.02017", u"00023.07.2017", u"23.00007.2017", u"-1.07.2017", u"+1.07.2017"})
        EXPECT_EQ(CONVERT_ERROR_OF(ParseDateText(bad, s)), "'" + U8(bad) + "' is not a valid date");
}

// Spaces before and after the date are skipped; inside it, and any other
// blank, they are not.
TEST(ParseDateText, SkipsSurroundingSpaces)
{
    TFormatSettings s;
    s.ShortDateFormat = u"yyyy/MM/dd";
    s.DateSeparator = u'/';
    for (const char16_t* text : {u" 2004/01/01", u"   2004/1/1", u"2004/01/01 ", u"  2004/1/01  "})
        EXPECT_EQ(ParseDateText(text, s), D(2004, 1, 1)) << "'" << U8(text) << "'";
    for (const char16_t* bad : {u" ", u"   ", u"2004 /01/01", u"2004/ 01/01", u"2004/01 /01", u"2004/01/ 01",
                                u"20 04/01/01", u"\t2004/01/01", u"2004/01/01\n", u"\u30002004/01/01"})
        EXPECT_EQ(CONVERT_ERROR_OF(ParseDateText(bad, s)), "'" + U8(bad) + "' is not a valid date");
}

TEST(AddMonths, CutsToTheNewMonthAndKeepsTheTime)
{
    EXPECT_EQ(AddMonths(D(2017, 1, 31), 1), D(2017, 2, 28));
    EXPECT_EQ(AddMonths(D(2016, 1, 31), 1), D(2016, 2, 29));
    EXPECT_EQ(AddMonths(D(2017, 3, 31), -1), D(2017, 2, 28));
    EXPECT_EQ(AddMonths(D(2004, 1, 1), 11), D(2004, 12, 1));
    EXPECT_EQ(AddMonths(D(2004, 12, 1), 1), D(2005, 1, 1));
    // Half a day is noon, and it survives the change of month.
    EXPECT_EQ(AddMonths(D(2017, 1, 1) + 0.5, 1), D(2017, 2, 1) + 0.5);
    // One month on from December 9999 is year 10000, which raises just as making that date would.
    EXPECT_EQ(CONVERT_ERROR_OF(AddMonths(D(9999, 12, 1), 1)), "Invalid argument to date encode");
}

TEST(CurrentDate, CanBePinned)
{
    SetCurrentDateOverride(D(2017, 7, 23));
    EXPECT_EQ(CurrentDate(), D(2017, 7, 23));
    SetCurrentDateOverride(std::nullopt);
    // The real clock's date is not known beforehand, so only its being a whole number is checked.
    const TDateTime today = CurrentDate();
    EXPECT_EQ(today, static_cast<double>(static_cast<long long>(today)));  // time of day 0
}

TEST(CurrentDate, ClockOutsideYears1To9999GivesTheNearestDate)
{
    constexpr std::int64_t Day = 86400;
    const auto since1970 = [](TDateTime d) { return static_cast<std::int64_t>(d - D(1970, 1, 1)); };
    // The cases near the limits lie 400 days after the last date and 200 days before the first,
    // further than any time zone offset could shift them. The extreme values would overflow 64
    // bits if seconds were added or scaled carelessly.
    const struct {
        const char* name;
        std::int64_t seconds;  // since 1970, UTC
        TDateTime today;
        bool note;
    } cases[] = {
        {"2017", since1970(D(2017, 7, 23)) * Day + 3600 * 6, D(2017, 7, 23), false},
        {"year 10000", (since1970(D(9999, 12, 31)) + 400) * Day, D(9999, 12, 31), true},
        {"year 292 billion", std::int64_t{1} << 62, D(9999, 12, 31), true},
        {"year 0", (since1970(D(1, 1, 1)) - 200) * Day, D(1, 1, 1), true},
        {"far past", -(std::int64_t{1} << 62), D(1, 1, 1), true},
        {"the earliest clock", std::numeric_limits<std::int64_t>::min(), D(1, 1, 1), true},
    };
    for (const auto& c : cases) {
        SetClockOverride(c.seconds);
        EXPECT_EQ(CurrentDate(), c.today) << c.name;
        // The note must be empty exactly when the clock's own date could be used.
        EXPECT_EQ(!ClockOutOfRangeNote().empty(), c.note) << c.name << ": " << ClockOutOfRangeNote();
    }
    // EXPECT does not leave the test on a mismatch, so this reset is reached even after a failed
    // row.
    SetClockOverride(std::nullopt);
}

TEST(Utf, RoundTripsAndReplacesMalformedInput)
{
    // The last character lies above U+FFFF, so it is a surrogate pair in UTF-16 and four bytes in
    // UTF-8.
    const std::u16string text = u"丁酉/酉雞 農:閏初一 \U0001F40D";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(FromUtf8("\xE4\xB8"), u"\uFFFD");
    // A lone surrogate cannot be encoded, so it comes out as EF BF BD, the UTF-8 form of U+FFFD.
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

// The one decoder read three ways: step by step (a malformed byte at a time),
// as a check of the whole text, and into UTF-16 (a malformed sequence, with
// the continuation bytes it announced, as one U+FFFD).
TEST(Utf, OneDecoderForEveryReader)
{
    struct Row {
        const char* name;
        std::string bytes;
        std::u32string steps;  // DecodeUtf8 character by character (a malformed byte as itself)
        bool wellFormed;
        std::u16string utf16;
    };
    // Literals such as "\xB8" "a" are split because a is a hex digit and would otherwise be taken
    // into the escape.
    const Row rows[]{
        {"ascii", "a\t", U"a\t", true, u"a\t"},
        {"two, three and four bytes", "\xC2\xA0\xE3\x80\x80\xF0\x9F\x90\x8D", U"\u00A0\u3000\U0001F40D", true,
         u"\u00A0\u3000\U0001F40D"},
        {"cut short at the end", "\xE4\xB8", U"\xE4\xB8", false, u"\uFFFD"},
        {"cut short by a new character", "\xE4\xB8" "a", U"\xE4\xB8" "a", false, u"\uFFFDa"},
        {"lone continuation", "\x80" "a", U"\x80" "a", false, u"\uFFFDa"},
        {"overlong", "\xC0\x80", U"\xC0\x80", false, u"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\xED\xA0\x80", false, u"\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\xF4\x90\x80\x80", false, u"\uFFFD"},
        {"no lead byte", "\xFF", U"\xFF", false, u"\uFFFD"},
        {"highest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", true, u"\U0010FFFF"},
    };
    for (const Row& r : rows) {
        std::u32string steps;
        std::size_t i = 0;
        char32_t c;
        bool ok = true;
        while (i < r.bytes.size()) {
            // DecodeUtf8 has to stand before ok: it advances i, and with the operands swapped the
            // first malformed byte would stop further calls and the loop would never end. For E4
            // B8 it runs twice, adding each byte as its own step.
            ok = DecodeUtf8(r.bytes, i, c) && ok;
            steps += c;
        }
        EXPECT_EQ(steps, r.steps) << r.name;
        EXPECT_EQ(ok, r.wellFormed) << r.name;
        EXPECT_EQ(IsUtf8(r.bytes), r.wellFormed) << r.name;
        EXPECT_EQ(FromUtf8(r.bytes), r.utf16) << r.name;
        // Malformed bytes come back as EF BF BD instead of themselves, so the round trip restores
        // the input only when it was well formed.
        EXPECT_EQ(ToUtf8(FromUtf8(r.bytes)) == r.bytes, r.wellFormed) << r.name;
    }
}

TEST(Utf, WhiteSpaceIsUnicodesWhiteSpace)
{
    // The second list below begins with U+0000, so its view is given the length 17; measured up to
    // the terminator it would be empty and check nothing.
    for (char32_t c : std::u32string_view(U"\t\n\v\f\r \u0085\u00A0\u1680\u2000\u2005\u200A\u2028\u2029\u202F\u205F\u3000"))
        EXPECT_TRUE(IsWhiteSpace(c)) << std::hex << static_cast<unsigned>(c);
    // Near misses: other controls, the zero-width characters, the byte-order mark.
    for (char32_t c : std::u32string_view(U"\0\x08\x0E\x1F\u0084\u0086\u009F\u00A1\u180E\u200B\u200C\u2027\u202A\u2060\u3001\uFEFFa", 17))
        EXPECT_FALSE(IsWhiteSpace(c)) << std::hex << static_cast<unsigned>(c);
}

}  // namespace
