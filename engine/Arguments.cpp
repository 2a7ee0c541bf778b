/*
 * Reads dates typed on a command line and words the messages that refuse them. Both parsers split
 * the text at hyphens, check the shape of each part, and only then convert digits and test ranges.
 * That order matters because Number checks neither its characters nor overflow. On failure they
 * return nothing and fill `error` with the input as Quoted shows it; on success `error` is left
 * untouched.
 */
#include "Arguments.h"

#include <vector>

#include "DateCn.h"

bool AllDigits(std::string_view s)
{
    // Without this an empty part would pass the loop, and "2024-" would be read as month 0.
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

int Number(std::string_view digits)
{
    // Empty text gives 0 and nothing guards against overflow, so callers limit the length first,
    // here to four digits at most. Leading zeros do no harm: "08" gives 8.
    int n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator)
{
    // The parts are views into the caller's text, which has to outlive them. Empty parts are kept,
    // so "-5" gives "" and "5", and empty text gives one empty part.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

std::string Quoted(std::string_view text) { return "'" + ShownArgument(text) + "'"; }

std::string ShownArgument(std::string_view text)
{
    constexpr std::size_t MaxCharacters = 40;
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    std::size_t i = 0, characters = 0;
    while (i < text.size()) {
        // Tested only while text remains, so exactly 40 characters come out whole and the mark
        // appears from the 41st on.
        if (characters == MaxCharacters) return out + "…";
        const std::size_t start = i;
        char32_t c;
        // The bytes from start up to i are what is escaped or copied, so this relies on DecodeUtf8
        // moving i forward on failure too. U+0085, for example, comes out as \xc2\x85 but counts
        // as one character.
        if (!DecodeUtf8(text, i, c) || c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            for (std::size_t k = start; k < i; ++k) {
                // Plain char may be signed; without the cast a byte from 0x80 up could give a
                // negative index into hex.
                const auto b = static_cast<unsigned char>(text[k]);
                out += "\\x";
                out += hex[b >> 4];
                out += hex[b & 0xF];
            }
        } else {
            out.append(text.substr(start, i - start));
        }
        ++characters;
    }
    return out;
}

std::optional<TDateTime> ParseDateArgument(std::string_view text, std::string& error)
{
    const std::vector<std::string_view> parts = SplitAt(text, '-');
    // The number of parts is tested first, so parts[1] and parts[2] are read only where they
    // exist.
    const bool shape = (parts.size() == 2 || parts.size() == 3) && AllDigits(parts[0]) && parts[0].size() <= 4 &&
                       AllDigits(parts[1]) && parts[1].size() <= 2 &&
                       (parts.size() == 2 || (AllDigits(parts[2]) && parts[2].size() <= 2));
    if (!shape) {
        error = Quoted(text) + " is not a date (YYYY-MM-DD or YYYY-MM)";
        return std::nullopt;
    }
    const int year = Number(parts[0]), month = Number(parts[1]);
    const int day = parts.size() == 3 ? Number(parts[2]) : 1;
    if (year < 1) {
        error = Quoted(text) + " is not a date: the year must be 1 to 9999";
        return std::nullopt;
    }
    if (month < 1 || month > 12) {
        error = Quoted(text) + " is not a date: the month must be 1 to 12";
        return std::nullopt;
    }
    const int length = MonthDayCount(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month));
    if (day < 1 || day > length) {
        error = Quoted(text) + " is not a date: that month has days 1 to " + std::to_string(length);
        return std::nullopt;
    }
    return MakeDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                    static_cast<std::uint16_t>(day));
}

// The mark of a leap month before its number.
constexpr std::string_view LeapMark = "\xE9\x96\x8F";  // 閏

std::optional<LunarDate> ParseLunarArgument(std::string_view text, bool withYear, std::string& error)
{
    const std::vector<std::string_view> parts = SplitAt(text, '-');
    const std::size_t n = withYear ? 3 : 2;
    LunarDate d;
    bool shape = parts.size() == n, everyMonth = false;
    if (shape) {
        // Month and day are counted from the end, so the same code serves both forms, with and
        // without a year.
        std::string_view month = parts[n - 2];
        // Only one mark is taken off: "LL4" leaves "L4", which then fails the digit test.
        if (month.substr(0, LeapMark.size()) == LeapMark) month.remove_prefix(LeapMark.size()), d.Leap = true;
        else if (!month.empty() && (month[0] == 'L' || month[0] == 'l')) month.remove_prefix(1), d.Leap = true;
        const std::string_view day = parts[n - 1];
        everyMonth = !withYear && month == "*" && !d.Leap;
        shape = (everyMonth || (AllDigits(month) && month.size() <= 2)) && AllDigits(day) && day.size() <= 2 &&
                (!withYear || (AllDigits(parts[0]) && parts[0].size() <= 4));
        if (shape) {
            d.Year = withYear ? Number(parts[0]) : 0;
            d.Month = everyMonth ? EveryLunarMonth : Number(month);
            d.Day = Number(day);
        }
    }
    if (!shape) {
        error = Quoted(text) + " is not a lunar date (" +
                (withYear ? "Y-M-D, with 閏 or L before the month of a leap month)"
                          : "M-D, with 閏 or L before the month of a leap month, or *-D for every month)");
        return std::nullopt;
    }
    // EveryLunarMonth is a marker, not a month number, so it skips the range test.
    if (!everyMonth && (d.Month < 1 || d.Month > 12)) {
        error = Quoted(text) + " is not a lunar date: the month must be 1 to 12";
        return std::nullopt;
    }
    if (d.Day < 1 || d.Day > 30) {
        error = Quoted(text) + " is not a lunar date: the day must be 1 to 30";
        return std::nullopt;
    }
    return d;
}
