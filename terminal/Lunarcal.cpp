#include "Lunarcal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <ostream>
#include <span>
#include <sstream>

#include "DayText.h"
#include "FolkFestivals.h"
#include "IcsPlugin.h"
#include "OfficialDayOutput.h"
#include "StoredAnniversaries.h"
#include "VariantRules.h"
#include "WholeWrite.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* Usage =
    "usage: lunarcal [-M|-S] [-w] [--variant dialog|frame] [--json] [--color auto|always|never] [DATE]\n"
    "       lunarcal -y|--year [YEAR] [-M|-S] [-w] [--variant V] [--json] [--color WHEN]\n"
    "       lunarcal --day [DATE] [--variant V] [--json]\n"
    "       lunarcal --lunar Y-M-D [--variant V] [--json]\n"
    "       lunarcal --next N --lunar M-D [--from DATE] [--variant V] [--json]\n"
    "       lunarcal --ics FROM[..TO] [--variant V] [--anniversary NAME=M-D]... [--remind DAYS]\n"
    "                [--no-stored-anniversaries] [--only CATEGORY[,CATEGORY]...]\n"
    "       lunarcal --anniversaries [--from DATE] [--json]\n"
    "       lunarcal --add-anniversary NAME=M-D | --remove-anniversary NAME\n"
    "       lunarcal --import-official-days FILE\n"
    "       lunarcal --help | --version\n"
    "\n"
    "Shows the Traditional-Chinese lunar calendar: one month, a year, the Gregorian\n"
    "day of a lunar date, the next days of a lunar anniversary, or an iCalendar file.\n"
    "\n"
    "  DATE               YYYY-MM-DD (that day chosen) or YYYY-MM (the 1st chosen);\n"
    "                     today when absent. Years 1 to 9999; lunar texts for 1901-2100.\n"
    "  -y, --year [YEAR]  the twelve months of YEAR (this year when absent), three to\n"
    "                     a row when they fit, today marked; --json: the twelve pages\n"
    "  -M, -S             weeks from Monday, or from Sunday (the default), as in ncal\n"
    "  -w                 the ISO 8601 week number at the head of each week (three\n"
    "                     columns more; a year three months to a row needs 120)\n"
    "  --day [DATE]       the day (today when absent) in words on one line, as Ctrl+C\n"
    "                     copies it in the windows, with its folk festivals (天公生,\n"
    "                     中元節, 尾牙 ...) and, in 2051-2100, a note where the day is\n"
    "                     doubtful; --json: one object\n"
    "  --lunar Y-M-D      the Gregorian day of a lunar date: Y the lunar year (the one\n"
    "                     whose first month begins in Gregorian year Y), M 1-12, with\n"
    "                     閏 or L before it for a leap month (2017-L6-1, 2017-閏6-1).\n"
    "                     The calendar holds lunar 1900-11-11 (1 January 1901) to\n"
    "                     2100-12-1 (31 December 2100)\n"
    "  --next N           with --lunar M-D: the next N days of that lunar anniversary\n"
    "                     (*-D: that day of every lunar month, leap months included),\n"
    "                     from today or from --from DATE. In a year whose month has 29\n"
    "                     days the 30th falls on the 29th; a leap-month anniversary\n"
    "                     falls in the ordinary month of that number in years without\n"
    "                     that leap month\n"
    "  --ics FROM[..TO]   an iCalendar file of the Gregorian years FROM to TO (1901 to\n"
    "                     2100): solar terms, lunar festivals, folk festivals (民俗), the\n"
    "                     variant's holidays; fetched again daily when subscribed to\n"
    "  --anniversary NAME=M-D\n"
    "                     with --ics: an event NAME on lunar M-D in every lunar year (or\n"
    "                     *-D, every lunar month), by the rule of --next; may be given\n"
    "                     more than once. NAME: 1 to 64 characters, not all blank\n"
    "  --remind DAYS      with --ics: a reminder DAYS (0-365) days before each\n"
    "                     anniversary\n"
    "  --no-stored-anniversaries\n"
    "                     with --ics: leaves out the stored anniversaries\n"
    "  --only CATEGORY[,CATEGORY]...\n"
    "                     with --ics: only the events of those categories: 節氣,\n"
    "                     農曆節日, 國定假日, 節日, 紀念日, 放假, 補行上班\n"
    "  --anniversaries    the stored anniversaries, nearest first, each with its next\n"
    "                     Gregorian day (from today or --from DATE) and the days left\n"
    "  --add-anniversary NAME=M-D, --remove-anniversary NAME\n"
    "                     change the stored list, kept in\n"
    "                     $XDG_CONFIG_HOME/lunar-calendar/anniversaries (by default\n"
    "                     ~/.config/lunar-calendar/anniversaries), one NAME=M-D a line\n"
    "  --import-official-days FILE\n"
    "                     checks a year of Taiwan's office calendar (the CSV of\n"
    "                     data.gov.tw dataset 14718, Big5 or UTF-8) and stores it in\n"
    "                     $XDG_DATA_HOME/lunar-calendar/official-days/, replacing an\n"
    "                     earlier one of that year. The days off (休) and make-up\n"
    "                     workdays (班) show in the month, --day, --json and --ics\n"
    "  --variant V        dialog (as the date dialog shows it, the default) or frame\n"
    "                     (as the touch calendar shows it)\n"
    "  --json             the result as JSON\n"
    "  --color WHEN, --colour WHEN\n"
    "                     auto (the default: on a terminal when NO_COLOR is unset and\n"
    "                     TERM is set and not dumb), always or never; the last given\n"
    "                     counts. The colours are the terminal's own\n"
    "  --                 ends the options\n"
    "  -h, --help, --version\n"
    "\n"
    "Each option but --anniversary and --color may be given once; -M, -S and -w go\n"
    "with the month and the year view as text.\n"
    "Exit status: 0 done, 1 the output (or the anniversary file, or a file to import)\n"
    "could not be written or read, 2 bad arguments (or a name already stored, or none\n"
    "stored, or a file to import that is not a whole year of the office calendar). A reader\n"
    "that goes away (lunarcal ... | head) ends lunarcal quietly by SIGPIPE.\n";

constexpr const char* Version = "lunarcal " LUNAR_CALENDAR_VERSION "\n";


// lunarcal shows the published tables' years and the computed ones after them.
constexpr LunarExtent Extent = LunarExtent::Computed;

// ---- text rendering ---------------------------------------------------------

bool Wide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// The longest beginning of the text that takes at most `width` columns.
std::string_view CutToWidth(std::string_view text, std::size_t width)
{
    std::size_t used = 0, i = 0;
    while (i < text.size()) {
        std::size_t next = i;
        char32_t c;
        DecodeUtf8(text, next, c);
        const std::size_t w = Wide(c) ? 2 : 1;
        if (used + w > width) break;
        used += w;
        i = next;
    }
    return text.substr(0, i);
}

// The text centred in `width` columns, after `out` (as it stands where wider).
void AppendCentred(std::string& out, std::string_view text, std::size_t width)
{
    const std::size_t w = DisplayWidth(text);
    if (w >= width) {
        out += text;
        return;
    }
    const std::size_t left = (width - w) / 2;
    out.append(left, ' ').append(text).append(width - w - left, ' ');
}

std::string Centred(std::string_view text, std::size_t width)
{
    std::string centred;
    AppendCentred(centred, text, width);
    return centred;
}

// A page's text (mostly ASCII digits, else CJK) after `out`.
void AppendUtf8(std::string& out, std::u16string_view text)
{
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; }))
        for (char16_t c : text) out += static_cast<char>(c);
    else
        out += ToUtf8(text);
}

std::string TrimEnd(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A colour of the page as one of the terminal's own eight colours (SGR 31 to
// 36), which its theme makes readable on its background, dark or light: the
// hue decides; orange (the dialog's holidays and festivals) takes magenta. Black, greys and the page's ordinary caption colour take the
// terminal's own text colour.
std::string Foreground(Rgba c, Rgba plain = {})
{
    const unsigned r = c.Red, g = c.Green, b = c.Blue;
    const unsigned hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi - lo < 48 || (r == plain.Red && g == plain.Green && b == plain.Blue)) return "\x1b[39m";
    const double d = hi - lo;
    double hue = hi == r ? 60 * ((static_cast<double>(g) - b) / d)
                 : hi == g ? 60 * (2 + (static_cast<double>(b) - r) / d)
                           : 60 * (4 + (static_cast<double>(r) - g) / d);
    if (hue < 0) hue += 360;
    const int code = hue < 15 || hue >= 330 ? 31   // red
                     : hue < 70            ? 35   // orange, yellow: a terminal's yellow fades on white
                     : hue < 165           ? 32   // green
                     : hue < 195           ? 36   // cyan
                     : hue < 265           ? 34   // blue
                                           : 35;  // magenta
    return "\x1b[" + std::to_string(code) + "m";
}

constexpr const char* Reset = "\x1b[0m";
constexpr const char* BoxBackground = "\x1b[7m";  // the selection box: reverse video, in the terminal's colours

// The dates of a composed page's shown cells, its header read once.
class PageDates {
public:
    explicit PageDates(const MonthPage& page) : page_(page)
    {
        if (page.Composed)
            dayZero_ = MakeDate(static_cast<std::uint16_t>(ParseInteger(page.YearText)),
                                static_cast<std::uint16_t>(ParseInteger(page.MonthText)), 1) - 1;
    }
    // The date of cell i; nothing for an empty one.
    std::optional<TDateTime> operator()(int i) const
    {
        const DayCell& c = page_.Cell(i);
        if (!c.Visible || !page_.Composed) return std::nullopt;
        return dayZero_ + ParseInteger(c.DayText);
    }

private:
    const MonthPage& page_;
    TDateTime dayZero_ = 0;  // the day before the month's first
};

// The office calendar's 休 (red) and 班 (cyan) in the terminal's own colours,
// then back to `after`.
std::string MarkColoured(const std::string& text, const std::string& mark, bool colour, const std::string& after)
{
    const std::size_t at = text.rfind(mark);
    if (!colour || mark.empty() || at == std::string::npos) return text;
    return text.substr(0, at) + (mark == "休" ? "\x1b[31m" : "\x1b[36m") + mark + after + text.substr(at + mark.size());
}

// The day's number centred as without a mark, the mark after it where the
// room on its right allows, else the two centred together; after `out`.
void AppendMarkedDay(std::string& out, std::string_view day, std::string_view mark, std::size_t cellWidth)
{
    if (mark.empty()) return AppendCentred(out, day, cellWidth);
    if (const std::size_t dayWidth = DisplayWidth(day), markWidth = DisplayWidth(mark); dayWidth < cellWidth) {
        const std::size_t left = (cellWidth - dayWidth) / 2, right = cellWidth - dayWidth - left;
        if (right >= markWidth) {
            out.append(left, ' ').append(day).append(mark).append(right - markWidth, ' ');
            return;
        }
    }
    AppendCentred(out, std::string(day).append(mark), cellWidth);
}

// "2026-W53": the ISO 8601 week as strftime's "%G-W%V" writes it.
std::string IsoWeekText(TDateTime date)
{
    const IsoWeek w = IsoWeekOf(date);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-W%02d", w.Year, w.Week);
    return text;
}

// The week numbers' column: "53 ".
constexpr std::size_t WeekNumberWidth = 3;

// A month as lines of exactly 7 × `cellWidth` columns (colour escapes aside),
// and WeekNumberWidth more with week numbers: the title, the weekdays, then a
// line of days and a line of captions for every week that shows a day.
// `marked` is the cell in brackets (0: none).
std::vector<std::string> MonthBlock(const MonthPage& page, PageVariant variant, bool colour, std::size_t cellWidth,
                                    const std::string& title, int marked, WeekLayout weeks,
                                    OfficialCalendar* official = nullptr)
{
    std::vector<std::string> lines;
    const std::size_t total = cellWidth * 7;
    const std::string margin(weeks.Numbers ? WeekNumberWidth : 0, ' ');
    lines.push_back(margin + (colour ? "\x1b[1m" : "") + Centred(title, total) + (colour ? Reset : ""));

    static constexpr const char* Weekdays[7]{"日", "一", "二", "三", "四", "五", "六"};
    const int firstWeekday = weeks.MondayFirst ? 1 : 0;  // of the first column, Sunday 0
    const Rgba red = RulesOf(variant).Colours.Weekend;
    std::string weekdays = margin;
    for (int c = 0; c < 7; ++c) {
        const int weekday = (firstWeekday + c) % 7;
        const bool weekend = weekday == 0 || weekday == 6;
        if (colour && weekend) weekdays += Foreground(red);
        weekdays += Centred(Weekdays[weekday], cellWidth);
        if (colour && weekend) weekdays += Reset;
    }
    lines.push_back(weekdays);

    // Each shown cell at its place in the weeks: cell i at i - 1 with Sunday
    // first; Monday first moves every day a column left, and the first week's
    // Sunday to the end of a week of its own.
    std::array<int, 7 * 7> slots{};  // the cell at each place, 0 for none
    int shift = 0;
    for (int i = 1; i <= CellCount && weeks.MondayFirst; ++i)
        if (page.Cell(i).Visible) {
            shift = (i - 1) % 7 == 0 ? 6 : -1;
            break;
        }
    for (int i = 1; i <= CellCount; ++i)
        if (page.Cell(i).Visible) slots.at(static_cast<std::size_t>(i - 1 + shift)) = i;

    const PageDates cellDate(page);
    std::string day, dayText, captionText, lunar;  // a cell's parts, their room kept from cell to cell
    for (std::size_t row = 0; row < 7; ++row) {
        std::string days, captions = margin;
        std::optional<TDateTime> monday;
        bool any = false;
        for (std::size_t column = 0; column < 7; ++column) {
            const int i = slots[row * 7 + column];
            any = any || i != 0;
            if (i == 0) {
                days.append(cellWidth, ' ');
                captions.append(cellWidth, ' ');
                continue;
            }
            const std::optional<TDateTime> date = cellDate(i);
            if (date && !monday) monday = *date - static_cast<double>(column) + (weeks.MondayFirst ? 0 : 1);
            const DayCell& cell = page.Cell(i);
            const bool chosen = marked == i;
            day.clear();
            if (chosen) day += '[';
            AppendUtf8(day, cell.DayText);
            if (chosen) day += ']';
            // 休 or 班 beside the number; where the brackets leave no room (today in the
            // year view), in place of the caption.
            const std::string mark = date && official != nullptr ? OfficialMarkOn(official, *date) : std::string();
            const bool markBeside = DisplayWidth(day) + DisplayWidth(mark) <= cellWidth;
            dayText.clear();
            AppendMarkedDay(dayText, day, markBeside ? mark : "", cellWidth);
            captionText.clear();
            if (markBeside) {
                lunar.clear();
                AppendUtf8(lunar, cell.LunarText);
                AppendCentred(captionText, CutToWidth(lunar, cellWidth - 1), cellWidth);
            } else {
                AppendCentred(captionText, mark, cellWidth);
            }
            if (colour) {
                const std::string bg = chosen ? BoxBackground : "";
                const std::string dayColour =
                    chosen ? "\x1b[39m" : Foreground(DecodeColour(variant, cell.DayColour));
                const std::string captionColour =
                    chosen ? "\x1b[39m"
                           : Foreground(DecodeColour(variant, cell.LunarColour),
                                        DecodeColour(variant, page.Template.CaptionColour));
                days += bg + (chosen ? "" : dayColour) + MarkColoured(dayText, markBeside ? mark : "", colour, dayColour) + Reset;
                captions += bg + (chosen ? "" : captionColour) +
                            MarkColoured(captionText, markBeside ? "" : mark, colour, captionColour) + Reset;
            } else {
                days += dayText;
                captions += captionText;
            }
        }
        if (!any) continue;  // a week without a day
        if (weeks.Numbers) {
            const int week = monday ? IsoWeekOf(*monday).Week : 0;
            days = (week < 10 ? " " : "") + (week ? std::to_string(week) : std::string(" ")) + " " + days;
        }
        lines.push_back(days);
        lines.push_back(captions);
    }
    return lines;
}

// A page's doubtful days after `days`: "9月28日、9月29日".
void AppendDoubtfulDays(const MonthPage& page, std::u16string& days)
{
    const PageDates cellDate(page);
    for (int i = 1; i <= CellCount; ++i)
        if (const auto date = cellDate(i); date && IsDoubtfulDay(*date, Extent)) {
            if (!days.empty()) days += u"、";
            days += IntegerText(DateMonth(*date)) + u"月" + IntegerText(DateDay(*date)) + u"日";
        }
}

// The line under the grids that names their doubtful days: "日期存疑：
// 9月28日、9月29日（…）"; empty when they have none.
std::string DoubtLine(const std::u16string& days)
{
    if (days.empty()) return {};
    return ToUtf8(u"日期存疑：" + days + u"（" + std::u16string(DoubtReason) + u"）");
}

constexpr std::size_t FullCell = 10, CompactCell = 5, YearGap = 3;

// ---- JSON -------------------------------------------------------------------

std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string DateText(TDateTime date) { return ToUtf8(FormatDatePattern(u"yyyy-mm-dd", FormatSettings, date)); }

// A day's solar term moment (UTC+8): "term_date" "YYYY-MM-DD" (the term's day
// but where the table's day lies across midnight from the moment) and
// "term_time" "HH:MM", both null on a day without a term; "doubtful": a new
// moon or principal term lies within minutes of one of its midnights.
void AddMomentAndDoubt(Json& o, std::optional<TDateTime> date)
{
    const std::optional<SolarTermMoment> moment = date ? SolarTermMomentOf(*date, Extent) : std::nullopt;
    if (moment) {
        o["term_date"] = DateText(moment->Day);
        o["term_time"] = ToUtf8(ClockText(moment->Minute));
    } else {
        o["term_date"] = nullptr;
        o["term_time"] = nullptr;
    }
    o["doubtful"] = date && IsDoubtfulDay(*date, Extent);
}

Json PageObject(const MonthPage& page, PageVariant variant, OfficialCalendar* official = nullptr)
{
    Json o;
    o["variant"] = RulesOf(variant).Name;
    o["month_text"] = ToUtf8(page.MonthText);
    o["year_text"] = ToUtf8(page.YearText);
    o["back_year_text"] = ToUtf8(page.BackYearText);
    o["back_month_text"] = ToUtf8(page.BackMonthText);
    o["chinese_date_line"] = ToUtf8(page.ChineseDateLine);
    o["festival_line"] = ToUtf8(page.FestivalLine);
    o["star_sign_line"] = ToUtf8(page.StarSignLine);
    o["box"] = Json{{"cell", page.Box.Cell},
                    {"anchor", page.Box.Anchor == CellAnchor::DayLabel ? "day" : "lunar"},
                    {"offset_x", page.Box.OffsetX},
                    {"offset_y", page.Box.OffsetY}};
    Json cells = Json::array();
    const PageDates cellDate(page);
    for (int i = 1; i <= CellCount; ++i) {
        const DayCell& c = page.Cell(i);
        Json cell;
        cell["index"] = i;
        const std::optional<TDateTime> date = cellDate(i);
        cell["date"] = date ? Json(DateText(*date)) : Json(nullptr);
        cell["visible"] = c.Visible;
        cell["day_text"] = ToUtf8(c.DayText);
        cell["day_tag"] = c.DayTag;
        cell["day_colour"] = c.DayColour;
        cell["day_size"] = c.DaySize;
        cell["lunar_text"] = ToUtf8(c.LunarText);
        cell["lunar_tag"] = c.LunarTag;
        cell["lunar_colour"] = c.LunarColour;
        cell["lunar_size"] = c.LunarSize ? Json(*c.LunarSize) : Json(nullptr);
        cell["background"] = c.Background ? Json(*c.Background) : Json(nullptr);
        AddMomentAndDoubt(cell, date);
        AddOfficialDayFields(cell, official, date);
        cell["iso_week"] = date ? Json(IsoWeekText(*date)) : Json(nullptr);
        cells.push_back(std::move(cell));
    }
    o["cells"] = std::move(cells);
    return o;
}

// A page object with one key a line and one cell a line; `indent` before each.
std::string PageText(const Json& page, const std::string& indent)
{
    std::string out = indent + "{\n";
    std::size_t k = 0;
    for (const auto& [key, value] : page.items()) {
        out += indent + "  " + Dump(Json(key)) + ": ";
        if (key == "cells") {
            out += "[\n";
            for (std::size_t i = 0; i < value.size(); ++i)
                out += indent + "    " + Dump(value[i]) + (i + 1 < value.size() ? "," : "") + "\n";
            out += indent + "  ]";
        } else {
            out += Dump(value);
        }
        out += ++k < page.size() ? ",\n" : "\n";
    }
    return out + indent + "}";
}

// A day as the lunar conversions print it.
Json DayObject(PageVariant variant, TDateTime date, OfficialCalendar* official)
{
    const std::optional<LunarDate> lunar = LunarDateOf(date, Extent);  // nothing outside the range (--day)
    const int weekday = WeekdayNumber(date);  // 1 Sunday .. 7 Saturday
    Json o;
    o["date"] = ToUtf8(FormatDatePattern(u"yyyy-mm-dd", FormatSettings, date));
    o["weekday"] = weekday == 1 ? 7 : weekday - 1;  // ISO 8601: 1 Monday .. 7 Sunday
    o["lunar_year"] = lunar ? Json(lunar->Year) : Json(nullptr);
    o["lunar_month"] = lunar ? Json(lunar->Month) : Json(nullptr);
    o["leap"] = lunar ? Json(lunar->Leap) : Json(nullptr);
    o["lunar_day"] = lunar ? Json(lunar->Day) : Json(nullptr);
    o["day_line"] = ToUtf8(DayLineOf(date, Extent));
    o["description"] = ToUtf8(WithOfficialDay(DayDescriptionOf(variant, date, Extent), official, date));
    AddMomentAndDoubt(o, date);
    AddOfficialDayFields(o, official, date);
    Json folk = Json::array();
    for (const FolkFestival& f : FolkFestivalsOn(date, Extent)) folk.push_back(ToUtf8(std::u16string(f.Name)));
    o["folk"] = std::move(folk);
    return o;
}

// ---- the modes --------------------------------------------------------------

std::string LunarText(const LunarDate& d, bool withYear)
{
    return (withYear ? std::to_string(d.Year) + "-" : "") + (d.Leap ? "L" : "") + std::to_string(d.Month) + "-" +
           std::to_string(d.Day);
}

std::string ProblemText(const LunarDate& d, LunarDateProblem problem)
{
    const std::string shown = "lunar " + LunarText(d, true);
    switch (problem) {
    case LunarDateProblem::YearOutOfRange:
        return shown + " lies outside the calendar: lunar years 1900 to 2100 (1900-11-11 to 2100-12-1)";
    case LunarDateProblem::BeforeTable:
        return shown + " lies before 1 January 1901 (lunar 1900-11-11), where the calendar begins";
    case LunarDateProblem::AfterTable:
        return shown + " lies after 31 December 2100 (lunar 2100-12-1), where the calendar ends";
    case LunarDateProblem::NoSuchLeapMonth: {
        const int leap = LeapMonthOfLunarYear(d.Year, Extent);
        return "lunar year " + std::to_string(d.Year) + " has no leap month " + std::to_string(d.Month) +
               (leap ? " (its leap month repeats month " + std::to_string(leap) + ")" : " (it has no leap month)");
    }
    case LunarDateProblem::ShortMonth:
        return std::string(d.Leap ? "the leap month " : "month ") + std::to_string(d.Month) + " of lunar year " +
               std::to_string(d.Year) + " has 29 days";
    case LunarDateProblem::MonthOutOfRange: return shown + ": the month must be 1 to 12";
    case LunarDateProblem::DayOutOfRange: return shown + ": the day must be 1 to 30";
    case LunarDateProblem::None: break;
    }
    return {};
}

// Today, with the note when the clock lies outside the years the calendar knows.
TDateTime Today(std::ostream& err)
{
    if (const std::string note = ClockOutOfRangeNote(); !note.empty()) err << "lunarcal: " << note << "\n";
    return CurrentDate();
}

int YearView(const LunarcalOptions& o, std::ostream& out, std::ostream& err, const LunarcalEnvironment& env,
             bool colour, OfficialCalendar* official)
{
    const TDateTime today = Today(err);
    const int year = o.Year ? *o.Year : DateYear(today);
    const bool thisYear = DateYear(today) == year;
    const auto newPage = [&] {
        MonthPage fresh = NewMonthPage(o.Variant);
        fresh.Extent = Extent;
        return fresh;
    };
    // One page turned from month to month, as the windows turn theirs: a page
    // is 4 KiB, and each fresh heap page costs a page fault.
    MonthPage page = newPage();
    // The month's page, today chosen in today's month; the cell in brackets (0: none).
    const auto turnTo = [&](int month) {
        const bool todaysMonth = thisYear && DateMonth(today) == month;
        ComposePage(page, o.Variant,
                    todaysMonth ? today : MakeDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month), 1));
        return todaysMonth ? page.Box.Cell : 0;
    };
    if (o.Json) {
        out << "[\n";
        for (int month = 1; month <= 12; ++month) {
            page = newPage();  // a turned page keeps its hidden cells' texts, which JSON shows
            turnTo(month);
            out << PageText(PageObject(page, o.Variant, official), "  ") << (month < 12 ? "," : "") << "\n";
        }
        out << "]\n";
        return 0;
    }
    const WeekLayout weeks{o.MondayFirst, o.WeekNumbers};
    const int perRow = YearViewColumns(env, weeks.Numbers);
    const std::size_t blockWidth = CompactCell * 7 + (weeks.Numbers ? WeekNumberWidth : 0);
    const std::size_t width = blockWidth * static_cast<std::size_t>(perRow) + YearGap * static_cast<std::size_t>(perRow - 1);
    const std::string heading = std::to_string(year) + " 年";
    out << (colour ? "\x1b[1m" : "") << TrimEnd(Centred(heading, width)) << (colour ? Reset : "") << "\n";
    std::u16string doubtful;
    for (int first = 0; first < 12; first += perRow) {
        std::vector<std::vector<std::string>> blocks;
        std::size_t height = 0;
        for (int m = first; m < first + perRow; ++m) {
            const int marked = turnTo(m + 1);
            blocks.push_back(
                MonthBlock(page, o.Variant, colour, CompactCell, std::to_string(m + 1) + " 月", marked, weeks, official));
            AppendDoubtfulDays(page, doubtful);
            height = std::max(height, blocks.back().size());
        }
        out << "\n";
        for (std::size_t line = 0; line < height; ++line) {
            std::string text;
            for (std::size_t b = 0; b < blocks.size(); ++b) {
                if (b > 0) text += std::string(YearGap, ' ');
                text += line < blocks[b].size() ? blocks[b][line] : std::string(blockWidth, ' ');
            }
            out << TrimEnd(text) << "\n";
        }
    }
    if (const std::string doubt = DoubtLine(doubtful); !doubt.empty()) out << "\n" << doubt << "\n";
    return 0;
}

int LunarToGregorian(const LunarcalOptions& o, std::ostream& out, std::ostream& err, OfficialCalendar* official)
{
    const LunarToSolarResult r = LunarToSolar(*o.Lunar, Extent);
    if (!r.Date) {
        err << "lunarcal: " << ProblemText(*o.Lunar, r.Problem) << "\n";
        return 2;
    }
    if (o.Json) out << DayObject(o.Variant, *r.Date, official).dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    else out << ToUtf8(WithOfficialDay(DayDescriptionOf(o.Variant, *r.Date, Extent), official, *r.Date)) << "\n";
    return 0;
}

int NextAnniversaries(const LunarcalOptions& o, std::ostream& out, std::ostream& err, OfficialCalendar* official)
{
    const TDateTime from = o.From ? *o.From : Today(err);
    std::vector<TDateTime> dates;
    for (auto date = NextLunarAnniversary(*o.Lunar, from, Extent); date && static_cast<int>(dates.size()) < *o.Next;
         date = NextLunarAnniversary(*o.Lunar, *date + 1, Extent))
        dates.push_back(*date);
    if (o.Json) {
        Json list = Json::array();
        for (TDateTime d : dates) list.push_back(DayObject(o.Variant, d, official));
        out << list.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    } else {
        for (TDateTime d : dates) out << ToUtf8(WithOfficialDay(DayDescriptionOf(o.Variant, d, Extent), official, d)) << "\n";
    }
    if (static_cast<int>(dates.size()) < *o.Next)
        err << "lunarcal: only " << dates.size() << " of " << *o.Next
            << " days lie within the calendar, which ends on 31 December 2100\n";
    return 0;
}

// --day: the day in words on one line, as Ctrl+C copies it in the windows.
int DayDescription(const LunarcalOptions& o, std::ostream& out, std::ostream& err, OfficialCalendar* official)
{
    const TDateTime date = o.Date ? *o.Date : Today(err);
    if (o.Json) out << Dump(DayObject(o.Variant, date, official)) << "\n";
    else out << ToUtf8(WithOfficialDay(DayDescriptionOf(o.Variant, date, Extent), official, date)) << "\n";
    return 0;
}

int IcsExport(const LunarcalOptions& o, std::ostream& out, std::ostream& err, const LunarcalEnvironment& env,
              OfficialCalendar* official)
{
    // DTSTAMP: SOURCE_DATE_EPOCH when set, so that exports can be the same
    // byte for byte; else now; within the years iCalendar can write.
    constexpr std::int64_t Last = 253402300799;  // 9999-12-31 23:59:59
    std::int64_t stamp = std::min<std::int64_t>(std::max<std::int64_t>(std::time(nullptr), 0), Last);
    if (env.SourceDateEpoch) {
        const std::string& epoch = *env.SourceDateEpoch;
        if (epoch.empty() || !AllDigits(epoch) || epoch.size() > 12 || std::stoll(epoch) > Last) {
            err << "lunarcal: SOURCE_DATE_EPOCH must be seconds since 1970 up to " << Last << ", not "
                << Quoted(epoch) << "\n";
            return 2;
        }
        stamp = std::stoll(epoch);
    }
    std::vector<NamedAnniversary> anniversaries = o.Anniversaries;
    if (!o.NoStoredAnniversaries && !AppendStoredAnniversaries(anniversaries, err)) return 1;
    std::string text, error;
    const IcsExtras extras{OfficialDayEvents(*official, o.IcsYears->first, o.IcsYears->second),
                                       o.OnlyCategories.value_or(std::vector<std::string>{})};
    if (!IcsCalendarTextFromPlugin(o.IcsYears->first, o.IcsYears->second, o.Variant, anniversaries, stamp,
                                   o.RemindDays, text, error, extras)) {
        err << "lunarcal: " << error << "\n";
        return 1;
    }
    out << text;
    return 0;
}

}  // namespace

std::size_t DisplayWidth(std::string_view utf8)
{
    std::size_t width = 0, i = 0;
    char32_t c;
    while (i < utf8.size()) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {  // most of a page: digits, spaces
            ++width, ++i;
            continue;
        }
        DecodeUtf8(utf8, i, c);
        width += Wide(c) ? 2 : 1;
    }
    return width;
}

ParsedArguments ParseLunarcalArguments(const std::vector<std::string>& args)
{
    const auto fail = [](std::string error) { return ParsedArguments{std::nullopt, std::move(error)}; };
    LunarcalOptions options;
    std::optional<std::string> lunarText, dateText;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.empty() || arg[0] != '-') {
            if (dateText) return fail("only one DATE may be given (" + Quoted(arg) + " is a second)");
            dateText = arg;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // --name value or --name=value
        std::string name = arg, value;
        bool inlineValue = false;
        if (const std::size_t eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        const auto takeValue = [&]() -> std::optional<std::string> {
            if (inlineValue) return value;
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        const auto flag = [&](bool& target) {
            if (inlineValue) return false;
            target = true;
            return true;
        };
        if (name == "--help" || name == "-h") {
            if (options.Help) return fail(name + " may be given only once");
            if (!flag(options.Help)) return fail("--help takes no value");
        } else if (name == "--version") {
            if (options.Version) return fail("--version may be given only once");
            if (!flag(options.Version)) return fail("--version takes no value");
        } else if (name == "--json") {
            if (options.Json) return fail("--json may be given only once");
            if (!flag(options.Json)) return fail("--json takes no value");
        } else if (name == "--variant") {
            if (options.VariantGiven) return fail("--variant may be given only once");
            const auto v = takeValue();
            if (!v) return fail("--variant needs a value: dialog or frame");
            if (*v == RulesOf(PageVariant::Dialog).Name) options.Variant = PageVariant::Dialog;
            else if (*v == RulesOf(PageVariant::Frame).Name) options.Variant = PageVariant::Frame;
            else return fail("--variant must be dialog or frame, not " + Quoted(*v));
            options.VariantGiven = true;
        } else if (name == "--color" || name == "--colour") {
            const auto v = takeValue();
            if (!v) return fail("--color needs a value: auto, always or never");
            if (*v == "auto") options.Colour = ColourMode::Auto;
            else if (*v == "always") options.Colour = ColourMode::Always;
            else if (*v == "never") options.Colour = ColourMode::Never;
            else return fail("--color must be auto, always or never, not " + Quoted(*v));
            options.ColourGiven = true;
        } else if (name == "--year" || name == "-y") {
            if (options.YearView) return fail(name + " may be given only once");
            options.YearView = true;
            std::optional<std::string> v;
            if (inlineValue) v = value;
            // The year is optional: a next argument that is no option is the year.
            else if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') v = args[++i];
            if (v) {
                if (!AllDigits(*v) || v->size() > 4 || Number(*v) < 1)
                    return fail("--year must be a year from 1 to 9999, not " + Quoted(*v));
                options.Year = Number(*v);
            }
        } else if (name == "--lunar") {
            if (lunarText) return fail("--lunar may be given only once");
            lunarText = takeValue();
            if (!lunarText) return fail("--lunar needs a lunar date: Y-M-D, or M-D with --next");
        } else if (name == "--next") {
            if (options.Next) return fail("--next may be given only once");
            const auto v = takeValue();
            if (!v) return fail("--next needs a number of days");
            if (!AllDigits(*v) || v->size() > 4 || Number(*v) < 1 || Number(*v) > 1000)
                return fail("--next must be a number from 1 to 1000, not " + Quoted(*v));
            options.Next = Number(*v);
        } else if (name == "--from") {
            if (options.From) return fail("--from may be given only once");
            const auto v = takeValue();
            if (!v) return fail("--from needs a date: YYYY-MM-DD");
            std::string error;
            options.From = ParseDateArgument(*v, error);
            if (!options.From) return fail("--from: " + error);
        } else if (name == "--ics") {
            if (options.IcsYears) return fail("--ics may be given only once");
            const auto v = takeValue();
            if (!v) return fail("--ics needs the years: FROM or FROM..TO");
            const std::size_t dots = v->find("..");
            const std::string_view from = std::string_view(*v).substr(0, dots);
            const std::string_view to = dots == std::string::npos ? from : std::string_view(*v).substr(dots + 2);
            if (!AllDigits(from) || !AllDigits(to) || from.size() > 4 || to.size() > 4)
                return fail("--ics takes years FROM or FROM..TO, not " + Quoted(*v));
            const int a = Number(from), b = Number(to);
            if (a < 1901 || b > 2100 || a > b)
                return fail("--ics years must run forwards within 1901..2100, not " + Quoted(*v));
            options.IcsYears = std::pair{a, b};
        } else if (name == "-M" || name == "-S") {
            if (options.WeekStartGiven) return fail("-M and -S may be given only once, and not together");
            options.WeekStartGiven = true;
            options.MondayFirst = name == "-M";
        } else if (name == "-w") {
            if (options.WeekNumbers) return fail("-w may be given only once");
            options.WeekNumbers = true;
        } else if (name == "--day") {
            if (options.DayLine) return fail("--day may be given only once");
            if (!flag(options.DayLine)) return fail("--day takes no value; the DATE follows it");
        } else if (name == "--remind") {
            if (options.RemindDays) return fail("--remind may be given only once");
            const auto v = takeValue();
            if (!v) return fail("--remind needs a number of days");
            if (!AllDigits(*v) || v->size() > 3 || Number(*v) > 365)
                return fail("--remind must be a number of days from 0 to 365, not " + Quoted(*v));
            options.RemindDays = Number(*v);
        } else if (name == "--anniversary") {
            const auto v = takeValue();
            if (!v) return fail("--anniversary needs NAME=M-D");
            const std::size_t eq = v->rfind('=');
            if (eq == std::string::npos || eq == 0)
                return fail("--anniversary takes NAME=M-D, not " + Quoted(*v));
            std::string error;
            const auto day = ParseLunarArgument(std::string_view(*v).substr(eq + 1), false, error);
            if (!day) return fail("--anniversary: " + error);
            NamedAnniversary a{v->substr(0, eq), *day};
            // The one rule of anniversary names, as for the stored ones but for "#" and spaces at the ends.
            if (std::string problem = AnniversaryNameProblem(a.Name, NameUse::Export); !problem.empty())
                return fail("--anniversary: " + problem);
            for (const NamedAnniversary& other : options.Anniversaries)
                if (other.Name == a.Name && other.Day == a.Day) return fail("--anniversary " + Quoted(*v) + " is given twice");
            options.Anniversaries.push_back(std::move(a));
        } else if (name == "--only") {
            if (options.OnlyCategories) return fail("--only may be given only once");
            const auto v = takeValue();
            if (!v) return fail("--only needs categories: CATEGORY[,CATEGORY]...");
            std::string error;
            options.OnlyCategories = ParseOnlyCategories(*v, error);
            if (!options.OnlyCategories) return fail(error);
        } else if (name == "--import-official-days") {
            if (options.ImportOfficialDays) return fail("--import-official-days may be given only once");
            options.ImportOfficialDays = takeValue();
            if (!options.ImportOfficialDays || options.ImportOfficialDays->empty())
                return fail("--import-official-days needs a FILE");
        } else if (name == "--no-stored-anniversaries") {
            if (options.NoStoredAnniversaries) return fail("--no-stored-anniversaries may be given only once");
            if (!flag(options.NoStoredAnniversaries)) return fail("--no-stored-anniversaries takes no value");
        } else if (name == "--anniversaries") {
            if (options.ListAnniversaries) return fail("--anniversaries may be given only once");
            if (!flag(options.ListAnniversaries)) return fail("--anniversaries takes no value");
        } else if (name == "--add-anniversary") {
            if (options.AddAnniversary) return fail("--add-anniversary may be given only once");
            const auto v = takeValue();
            if (!v) return fail("--add-anniversary needs NAME=M-D");
            std::string error;
            options.AddAnniversary = ParseAnniversaryEntry(*v, error);
            if (!options.AddAnniversary) return fail("--add-anniversary: " + error);
        } else if (name == "--remove-anniversary") {
            if (options.RemoveAnniversary) return fail("--remove-anniversary may be given only once");
            options.RemoveAnniversary = takeValue();
            if (!options.RemoveAnniversary) return fail("--remove-anniversary needs a NAME");
        } else {
            return fail("unknown option " + Quoted(arg) + " (see lunarcal --help)");
        }
    }
    if (options.Help || options.Version) return {options, {}};

    // One thing to do at a time.
    std::vector<std::string> modes;
    if (options.YearView) modes.push_back("--year");
    if (options.DayLine) modes.push_back("--day");
    if (lunarText && !options.Next) modes.push_back("--lunar Y-M-D");
    if (options.Next) modes.push_back("--next");
    if (options.IcsYears) modes.push_back("--ics");
    if (options.ListAnniversaries) modes.push_back("--anniversaries");
    if (options.AddAnniversary) modes.push_back("--add-anniversary");
    if (options.RemoveAnniversary) modes.push_back("--remove-anniversary");
    if (options.ImportOfficialDays) modes.push_back("--import-official-days");
    if (modes.size() > 1) return fail(modes[0] + " and " + modes[1] + " cannot be combined");
    if (options.Next && !lunarText) return fail("--next needs --lunar M-D");
    if (options.From && !options.Next && !options.ListAnniversaries) return fail("--from goes with --next");
    if (options.NoStoredAnniversaries && !options.IcsYears) return fail("--no-stored-anniversaries goes with --ics");
    if (options.Json && (options.AddAnniversary || options.RemoveAnniversary))
        return fail(std::string(options.AddAnniversary ? "--add-anniversary" : "--remove-anniversary") +
                    " cannot be combined with --json");
    if (!options.Anniversaries.empty() && !options.IcsYears) return fail("--anniversary goes with --ics");
    if (options.RemindDays && !options.IcsYears) return fail("--remind goes with --ics");
    if (options.OnlyCategories && !options.IcsYears) return fail("--only goes with --ics");
    if (options.Json && options.ImportOfficialDays) return fail("--import-official-days cannot be combined with --json");
    if (options.IcsYears && options.Json) return fail("--ics writes iCalendar; --json cannot be combined with it");
    if (options.WeekStartGiven || options.WeekNumbers) {
        const std::string week = options.WeekStartGiven ? (options.MondayFirst ? "-M" : "-S") : "-w";
        if (!modes.empty() && modes[0] != "--year") return fail(week + " goes with the month or the year view");
        if (options.Json) return fail(week + " lays out the text view; --json gives every cell its iso_week");
    }
    if (dateText) {
        if (!modes.empty() && modes[0] != "--day") return fail("a DATE cannot be combined with " + modes[0]);
        std::string error;
        options.Date = ParseDateArgument(*dateText, error);
        if (!options.Date) return fail(error);
    }
    if (lunarText) {
        std::string error;
        options.Lunar = ParseLunarArgument(*lunarText, !options.Next, error);
        if (!options.Lunar) return fail("--lunar: " + error);
    }
    return {options, {}};
}

PageLayout ChooseLayout(const LunarcalEnvironment& env, bool weekNumbers)
{
    const std::size_t full = FullCell * 7 + (weekNumbers ? WeekNumberWidth : 0);
    return env.OutIsTerminal && env.Columns && *env.Columns < full ? PageLayout::Compact : PageLayout::Full;
}

int YearViewColumns(const LunarcalEnvironment& env, bool weekNumbers)
{
    const std::size_t three = (CompactCell * 7 + (weekNumbers ? WeekNumberWidth : 0)) * 3 + YearGap * 2;
    return env.OutIsTerminal && env.Columns && *env.Columns < three ? 1 : 3;
}

std::string RenderPageText(const MonthPage& page, PageVariant variant, bool colour, PageLayout layout,
                           OfficialCalendar* official, WeekLayout weeks)
{
    const std::string title = ToUtf8(page.YearText) + " 年 " + ToUtf8(page.MonthText) + " 月";
    std::ostringstream out;
    for (const std::string& line : MonthBlock(page, variant, colour, layout == PageLayout::Full ? FullCell : CompactCell,
                                              title, page.Box.Cell, weeks, official))
        out << TrimEnd(line) << "\n";
    out << "\n" << ToUtf8(page.StarSignLine) << "\n" << ToUtf8(page.ChineseDateLine) << "\n"
        << ToUtf8(page.FestivalLine) << "\n";
    std::u16string doubtful;
    AppendDoubtfulDays(page, doubtful);
    if (const std::string doubt = DoubtLine(doubtful); !doubt.empty()) out << doubt << "\n";
    return out.str();
}

std::string RenderPageJson(const MonthPage& page, PageVariant variant, OfficialCalendar* official)
{
    return PageText(PageObject(page, variant, official), "") + "\n";
}

std::string JsonString(std::u16string_view text) { return Dump(Json(ToUtf8(text))); }

int RunLunarcal(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const LunarcalEnvironment& env)
{
    const ParsedArguments parsed = ParseLunarcalArguments(args);
    if (!parsed.Options) {
        err << "lunarcal: " << parsed.Error << "\n";
        return 2;
    }
    const LunarcalOptions& o = *parsed.Options;
    if (o.Help) {
        out << Usage;
        return 0;
    }
    if (o.Version) {
        out << Version;
        return 0;
    }
    const bool colour = o.Colour == ColourMode::Always ||
                        (o.Colour == ColourMode::Auto && env.OutIsTerminal && !env.NoColour && !env.DumbTerminal);
    if (o.ImportOfficialDays) return ImportOfficialDays(*o.ImportOfficialDays, out, err);
    // The office calendar's years, each read when first asked for.
    OfficialCalendar officialDays(OfficialDaysFolders());
    OfficialCalendar* const official = &officialDays;
    if (o.IcsYears) return IcsExport(o, out, err, env, official);
    if (o.ListAnniversaries) return ListStoredAnniversaries(o, out, err);
    if (o.AddAnniversary) return AddStoredAnniversary(o, out, err);
    if (o.RemoveAnniversary) return RemoveStoredAnniversary(o, out, err);
    if (o.Next) return NextAnniversaries(o, out, err, official);
    if (o.DayLine) return DayDescription(o, out, err, official);
    if (o.Lunar) return LunarToGregorian(o, out, err, official);
    if (o.YearView) return YearView(o, out, err, env, colour, official);

    MonthPage page = NewMonthPage(o.Variant);
    page.Extent = Extent;
    ComposePage(page, o.Variant, o.Date ? *o.Date : Today(err));
    if (o.Json) out << RenderPageJson(page, o.Variant, official);
    else
        out << RenderPageText(page, o.Variant, colour, ChooseLayout(env, o.WeekNumbers), official,
                              {o.MondayFirst, o.WeekNumbers});
    return 0;
}

LunarcalEnvironment ProcessEnvironment(int fd)
{
    LunarcalEnvironment env;
    env.OutIsTerminal = isatty(fd) == 1;
    const char* noColor = std::getenv("NO_COLOR");
    env.NoColour = noColor != nullptr && *noColor != '\0';
    const char* term = std::getenv("TERM");
    env.DumbTerminal = term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0;
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) env.SourceDateEpoch = epoch;
    if (env.OutIsTerminal) {
        winsize size{};
        if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
            env.Columns = size.ws_col;
        } else if (const char* columns = std::getenv("COLUMNS"); columns != nullptr && AllDigits(columns) &&
                                                                  std::strlen(columns) <= 4 && Number(columns) > 0) {
            env.Columns = static_cast<std::size_t>(Number(columns));
        }
    }
    return env;
}

bool WriteAll(int fd, std::string_view text, std::string& reason)
{
    if (WriteWhole(fd, text)) return true;
    reason = std::strerror(errno);
    return false;
}
