#include "OfficialDays.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Arguments.h"

namespace {

constexpr std::size_t MaxNameLength = 64;  // characters; the longest name so far has 15

bool Weekend(TDateTime date)
{
    const int weekday = WeekdayNumber(date);  // 1 Sunday .. 7 Saturday
    return weekday == 1 || weekday == 7;
}

std::size_t LineOfOffset(std::string_view bytes, std::size_t offset)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) line += bytes[i] == '\n';
    return line;
}

bool IsUtf8(std::string_view bytes, std::size_t& bad)
{
    std::size_t i = 0;
    char32_t c;
    while (i < bytes.size()) {
        // Most of a year is digits and commas: ASCII passes a byte at a time.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t at = i;
        if (!DecodeUtf8(bytes, i, c)) {
            bad = at;
            return false;
        }
    }
    return true;
}

// Big5 (the portal's cp950) to UTF-8; false with the offset of the first byte
// that is not Big5.
bool Cp950ToUtf8(std::string_view bytes, std::string& out, std::size_t& bad)
{
    const iconv_t cd = iconv_open("UTF-8", "CP950");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        bad = 0;
        return false;
    }
    out.assign(bytes.size() * 3 / 2 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    bool done = true;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &to, &toLeft) != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) {
            const std::size_t used = static_cast<std::size_t>(to - out.data());
            out.resize(out.size() * 2);
            to = out.data() + used;
            toLeft = out.size() - used;
            continue;
        }
        bad = static_cast<std::size_t>(in - bytes.data());
        done = false;
        break;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    iconv_close(cd);
    return done;
}

std::string_view WithoutByteOrderMark(std::string_view bytes)
{
    return bytes.substr(bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0);
}

std::string_view Trimmed(std::string_view s)
{
    constexpr std::string_view wideSpace = "\xE3\x80\x80";  // U+3000
    for (;;) {
        if (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        else if (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
        else if (!s.empty() && s.front() == wideSpace[0] && s.substr(0, 3) == wideSpace) s.remove_prefix(3);
        else if (s.size() >= 3 && s.back() == wideSpace[2] && s.substr(s.size() - 3) == wideSpace) s.remove_suffix(3);
        else return s;
    }
}

// The fields of one CSV line into `fields` (reused from line to line), each a
// slice of the line; a field in double quotes may hold commas, and "" stands
// for one quote: such a line's fields are unquoted into `unquoted`, which
// they then point into.
void Fields(std::string_view line, std::vector<std::string_view>& fields, std::vector<std::string>& unquoted)
{
    fields.clear();
    if (line.find('"') == std::string_view::npos) {
        // The portal's own lines: no quotes, each field a plain slice.
        for (std::size_t start = 0;;) {
            const std::size_t comma = std::min(line.find(',', start), line.size());
            fields.push_back(Trimmed(line.substr(start, comma - start)));
            if (comma == line.size()) return;
            start = comma + 1;
        }
    }
    unquoted.assign(1, std::string());
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') unquoted.back() += '"', ++i;
            else if (c == '"') quoted = false;
            else unquoted.back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            unquoted.emplace_back();
        } else {
            unquoted.back() += c;
        }
    }
    for (const std::string& f : unquoted) fields.push_back(Trimmed(f));
}

constexpr std::array<std::string_view, 7> WeekdayNames{"日", "一", "二", "三", "四", "五", "六"};  // 1 Sunday first

std::string DateShown(int year, int month, int day)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

bool ControlIn(std::u16string_view text)
{
    for (char16_t c : text)
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    return false;
}

// A year as the portal writes it, read in one pass: an optional header, then
// one line a day in date order, `YYYYMMDD,星期,0|2[,備註]`, CRLF or LF, in
// UTF-8. Anything else (another order, quotes, spaces, Big5, a fault) gives
// nothing, and the careful reading below decides; what this pass accepts, that
// one accepts alike, so a month page's start reads its year in a few
// instructions a day rather than a few hundred.
std::optional<OfficialYear> ReadPlainYear(std::string_view bytes)
{
    std::size_t start = 0;
    const auto nextLine = [&]() -> std::optional<std::string_view> {
        while (start < bytes.size()) {
            std::size_t end = bytes.find('\n', start);
            if (end == std::string_view::npos) end = bytes.size();
            std::string_view line = bytes.substr(start, end - start);
            start = end + 1;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (!line.empty()) return line;
        }
        return std::nullopt;
    };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::optional<std::string_view> line = nextLine();
    if (!line) return std::nullopt;
    if (!digit(line->front())) {
        // The header, held to the careful reading's own test.
        std::size_t bad = 0;
        std::vector<std::string_view> f;
        std::vector<std::string> unquoted;
        const std::string_view header = Trimmed(*line);
        if (header.size() != line->size() || header.find('"') != std::string_view::npos ||
            header.find('<') != std::string_view::npos || !IsUtf8(header, bad))
            return std::nullopt;
        Fields(header, f, unquoted);
        if (f.size() < 3 || (f[0].size() == 8 && AllDigits(f[0]))) return std::nullopt;
        line = nextLine();
    }
    if (!line || line->size() < 8 || !std::all_of(line->begin(), line->begin() + 8, digit)) return std::nullopt;

    OfficialYear year;
    year.Year = Number(line->substr(0, 4));
    if (year.Year < 1 || line->substr(4, 4) != "0101") return std::nullopt;
    const bool leap = IsLeapGregorianYear(static_cast<unsigned>(year.Year));
    year.DaysOff.assign(leap ? 366 : 365, false);
    std::size_t weekday = static_cast<std::size_t>(WeekdayNumber(MakeDate(static_cast<std::uint16_t>(year.Year), 1, 1)) - 1);
    int month = 1, day = 1;
    char due[8];  // YYYYMMDD of the day due next
    std::memcpy(due, line->data(), 8);
    std::size_t index = 0;
    for (; line; line = nextLine(), ++index) {
        if (index == year.DaysOff.size()) return std::nullopt;  // a day more than the year has
        const std::string_view l = *line;
        if (l.size() < 14 || std::memcmp(l.data(), due, 8) != 0 || l[8] != ',' ||
            std::memcmp(l.data() + 9, WeekdayNames[weekday].data(), 3) != 0 || l[12] != ',' ||
            (l[13] != '0' && l[13] != '2'))
            return std::nullopt;
        year.DaysOff[index] = l[13] == '2';
        if (l.size() > 14) {
            if (l[14] != ',') return std::nullopt;
            const std::string_view name = l.substr(15);
            if (!name.empty()) {
                std::size_t bad = 0;
                if (name.find_first_of(",\"") != std::string_view::npos || Trimmed(name).size() != name.size() ||
                    !IsUtf8(name, bad))
                    return std::nullopt;
                std::u16string text = FromUtf8(name);
                if (ControlIn(text) || text.size() > MaxNameLength) return std::nullopt;
                year.Names.emplace_back(static_cast<std::uint16_t>(index), std::move(text));
            }
        }
        weekday = weekday == 6 ? 0 : weekday + 1;
        if (++day > MonthDays[leap][month - 1]) day = 1, ++month;
        due[4] = static_cast<char>('0' + month / 10), due[5] = static_cast<char>('0' + month % 10);
        due[6] = static_cast<char>('0' + day / 10), due[7] = static_cast<char>('0' + day % 10);
    }
    if (index != year.DaysOff.size()) return std::nullopt;
    return year;
}

}  // namespace

OfficialYearReading ReadOfficialYear(std::string_view bytes)
{
    if (std::optional<OfficialYear> plain = ReadPlainYear(WithoutByteOrderMark(bytes)))
        return {std::move(plain), {}};
    return ReadOfficialYearCarefully(bytes);
}

OfficialYearReading ReadOfficialYearCarefully(std::string_view bytes)
{
    const auto fail = [](std::size_t line, std::string text) {
        return OfficialYearReading{std::nullopt, {static_cast<int>(line), std::move(text)}};
    };
    bytes = WithoutByteOrderMark(bytes);
    std::size_t bad = 0;
    std::string converted;
    if (!IsUtf8(bytes, bad)) {
        std::size_t big5Bad = 0;
        if (!Cp950ToUtf8(bytes, converted, big5Bad))
            return fail(LineOfOffset(bytes, std::max(bad, big5Bad)), "neither UTF-8 nor Big5 (cp950) text");
        bytes = converted;
    }

    OfficialYear year;
    std::vector<std::uint32_t> lineOfDay;  // 0: not yet seen
    std::array<int, 13> daysBefore{};  // the year's days before each month's 1st
    int weekdayOfFirst = 0;            // 1 January: 0 Sunday .. 6 Saturday
    std::vector<std::string_view> f;
    std::vector<std::string> unquoted;
    std::size_t lineNumber = 0, lastLine = 0;
    bool first = true;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = Trimmed(bytes.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty()) continue;
        lastLine = lineNumber;
        Fields(line, f, unquoted);
        const bool dateFirst = f[0].size() == 8 && AllDigits(f[0]);
        if (first && !dateFirst) {
            // The header: 西元日期,星期,是否放假,備註 (its words vary from year to year).
            first = false;
            if (f.size() < 3 || line.find('<') != std::string_view::npos)
                return fail(lineNumber, "not the office calendar's CSV (西元日期,星期,是否放假,備註): " + Quoted(line));
            continue;
        }
        first = false;
        if (f.size() < 3) return fail(lineNumber, "a day is 西元日期,星期,是否放假,備註, not " + Quoted(line));
        if (!dateFirst) return fail(lineNumber, "the date must be YYYYMMDD, not " + Quoted(f[0]));
        const int y = Number(f[0].substr(0, 4)), m = Number(f[0].substr(4, 2)), d = Number(f[0].substr(6, 2));
        if (y < 1 || m < 1 || m > 12 || d < 1 || d > MonthDays[IsLeapGregorianYear(static_cast<unsigned>(y))][m - 1])
            return fail(lineNumber, "there is no day " + Quoted(f[0]));
        if (year.Year == 0) {
            year.Year = y;
            const bool leap = IsLeapGregorianYear(static_cast<unsigned>(y));
            year.DaysOff.assign(leap ? 366 : 365, false);
            lineOfDay.assign(year.DaysOff.size(), 0);
            for (int month = 1; month <= 12; ++month) daysBefore[month] = daysBefore[month - 1] + MonthDays[leap][month - 1];
            weekdayOfFirst = WeekdayNumber(MakeDate(static_cast<std::uint16_t>(y), 1, 1)) - 1;
        } else if (y != year.Year) {
            return fail(lineNumber, DateShown(y, m, d) + " is not of the year " + std::to_string(year.Year) +
                                        ": one file holds one year");
        }
        const std::size_t index = static_cast<std::size_t>(daysBefore[m - 1] + d - 1);
        const std::string_view weekday = WeekdayNames[(static_cast<std::size_t>(weekdayOfFirst) + index) % 7];
        if (f[1] != weekday)
            return fail(lineNumber, DateShown(y, m, d) + " is a 星期" + std::string(weekday) + ", not " + Quoted(f[1]));
        if (f[2] != "0" && f[2] != "2")
            return fail(lineNumber, "是否放假 must be 0 (a workday) or 2 (a day off), not " + Quoted(f[2]));
        if (lineOfDay[index] != 0)
            return fail(lineNumber, DateShown(y, m, d) + " stands twice (first on line " +
                                        std::to_string(lineOfDay[index]) + ")");
        lineOfDay[index] = static_cast<std::uint32_t>(lineNumber);
        year.DaysOff[index] = f[2] == "2";
        if (f.size() > 3 && !f[3].empty()) {
            std::u16string name = FromUtf8(f[3]);
            if (ControlIn(name)) return fail(lineNumber, "the name " + Quoted(f[3]) + " holds a control character");
            if (name.size() > MaxNameLength)
                return fail(lineNumber, "the name is longer than " + std::to_string(MaxNameLength) + " characters");
            year.Names.emplace_back(static_cast<std::uint16_t>(index), std::move(name));
        }
    }
    if (year.Year == 0) return fail(lastLine == 0 ? 1 : lastLine, lastLine == 0 ? "the file is empty" : "the file holds no day");
    for (std::size_t i = 0; i < lineOfDay.size(); ++i)
        if (lineOfDay[i] == 0) {
            // Named at the line of the next day the file has, where it was due.
            std::size_t at = lastLine;
            for (std::size_t j = i + 1; j < lineOfDay.size(); ++j)
                if (lineOfDay[j] != 0) {
                    at = static_cast<std::size_t>(lineOfDay[j]);
                    break;
                }
            const DateParts p = SplitDate(MakeDate(static_cast<std::uint16_t>(year.Year), 1, 1) + static_cast<double>(i));
            return fail(at, DateShown(p.Year, p.Month, p.Day) + " is missing: every day of the year must stand once");
        }
    // Rows in any order: the names in date order, for the lookup.
    std::sort(year.Names.begin(), year.Names.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return {std::move(year), {}};
}

OfficialDay OfficialYear::Day(std::size_t index) const
{
    OfficialDay day;
    day.DayOff = DaysOff.at(index);
    const auto named = std::lower_bound(Names.begin(), Names.end(), index,
                                        [](const auto& entry, std::size_t i) { return entry.first < i; });
    if (named != Names.end() && named->first == index) day.Name = named->second;
    return day;
}

OfficialDay OfficialDayOn(const OfficialYear& year, TDateTime date)
{
    return year.Day(static_cast<std::size_t>(date - MakeDate(static_cast<std::uint16_t>(year.Year), 1, 1)));
}

OfficialMark OfficialMarkOf(const OfficialDay& day, TDateTime date)
{
    if (Weekend(date)) return day.DayOff ? OfficialMark::None : OfficialMark::MakeUpWorkday;
    return day.DayOff ? OfficialMark::DayOff : OfficialMark::None;
}

std::u16string OfficialMarkText(OfficialMark mark)
{
    switch (mark) {
    case OfficialMark::DayOff: return u"休";
    case OfficialMark::MakeUpWorkday: return u"班";
    case OfficialMark::None: break;
    }
    return {};
}

std::u16string OfficialDayText(const OfficialDay& day, TDateTime date)
{
    if (day.DayOff) {
        if (!day.Name.empty()) return u"放假：" + day.Name;
        return Weekend(date) ? std::u16string() : u"放假";
    }
    if (Weekend(date)) {
        const std::u16string text = u"補行上班";
        return day.Name.empty() || day.Name == text ? text : text + u"：" + day.Name;
    }
    return day.Name;
}
