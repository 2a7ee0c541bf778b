// lunarcal: the calendar in a terminal, or as JSON: one month page, a year at a
// glance, lunar dates turned into Gregorian ones, lunar anniversaries and an
// iCalendar export.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AnniversaryStore.h"
#include "Arguments.h"
#include "LunarToSolar.h"
#include "MonthPage.h"

enum class ColourMode { Auto, Always, Never };

// A named lunar anniversary of the calendar export: "NAME=M-D".
struct NamedAnniversary {
    std::string Name;
    LunarDate Day;  // Year unused
};

struct LunarcalOptions {
    PageVariant Variant = PageVariant::Dialog;
    bool VariantGiven = false;
    bool Json = false;
    ColourMode Colour = ColourMode::Auto;
    bool ColourGiven = false;
    std::optional<TDateTime> Date;  // nothing: today
    bool Help = false;
    bool Version = false;
    // -y/--year [YEAR]: the twelve months; Year nothing: this year.
    bool YearView = false;
    std::optional<int> Year;
    // --lunar Y-M-D (lunar to Gregorian), or M-D with --next.
    std::optional<LunarDate> Lunar;
    // --next N [--from DATE]
    std::optional<int> Next;
    std::optional<TDateTime> From;
    // --ics FROM[..TO] [--anniversary NAME=M-D]...
    std::optional<std::pair<int, int>> IcsYears;
    std::vector<NamedAnniversary> Anniversaries;
    bool NoStoredAnniversaries = false;  // --no-stored-anniversaries: --ics leaves the stored list out
    // The stored list: --anniversaries [--from DATE], --add-anniversary NAME=M-D, --remove-anniversary NAME.
    bool ListAnniversaries = false;
    std::optional<StoredAnniversary> AddAnniversary;
    std::optional<std::string> RemoveAnniversary;
    // --remind DAYS: with --ics, a reminder DAYS days before each anniversary.
    std::optional<int> RemindDays;
    // --day [DATE]: the day's description on one line.
    bool DayLine = false;
    // --only CATEGORY[,CATEGORY...]: with --ics, only the events of those categories.
    std::optional<std::vector<std::string>> OnlyCategories;
    // --import-official-days FILE: stores a year of the office calendar.
    std::optional<std::string> ImportOfficialDays;
    // The text views' weeks, with ncal's letters: -M Monday first (-S Sunday
    // first, the default), -w ISO 8601 week numbers beside each week.
    bool MondayFirst = false;
    bool WeekStartGiven = false;
    bool WeekNumbers = false;
};

// The options, or the one-line reason (without the "lunarcal: " prefix) why
// the arguments cannot be used.
struct ParsedArguments {
    std::optional<LunarcalOptions> Options;
    std::string Error;
};

ParsedArguments ParseLunarcalArguments(const std::vector<std::string>& args);

// Number of terminal columns the UTF-8 text takes (CJK characters take two).
std::size_t DisplayWidth(std::string_view utf8);

// What lunarcal learns from its process: whether standard output is a
// terminal, and of what width, and what the environment asks of colour.
struct LunarcalEnvironment {
    bool OutIsTerminal = false;
    bool NoColour = false;                 // NO_COLOR set and not empty
    bool DumbTerminal = false;             // TERM unset, empty or "dumb"
    std::optional<std::size_t> Columns;    // the terminal's width, when known
    std::optional<std::string> SourceDateEpoch;  // SOURCE_DATE_EPOCH, when set: the export's DTSTAMP
};

// Reads the environment of this process for the output file descriptor `fd`:
// the width from the terminal (TIOCGWINSZ), else from COLUMNS.
LunarcalEnvironment ProcessEnvironment(int fd);

// The month page: Full is 70 columns wide, Compact 35 (each day in 5 columns,
// captions cut to 4). Full unless the output is a terminal narrower than 70.
// Week numbers (-w) add 3 columns to a month.
enum class PageLayout { Full, Compact };
PageLayout ChooseLayout(const LunarcalEnvironment& env, bool weekNumbers = false);
// Months a row in the year view: 3 (111 columns, 120 with week numbers)
// unless the output is a terminal narrower than that, then 1.
int YearViewColumns(const LunarcalEnvironment& env, bool weekNumbers = false);

// How a text view lays out its weeks: Sunday or Monday first, with or
// without the ISO 8601 week number at the head of each week.
struct WeekLayout {
    bool MondayFirst = false;
    bool Numbers = false;
};

class OfficialCalendar;
// `official`: the office calendar's 休 and 班 beside the days (text) and each
// cell's "day_off" and "official" (JSON); none without it.
std::string RenderPageText(const MonthPage& page, PageVariant variant, bool colour,
                           PageLayout layout = PageLayout::Full, OfficialCalendar* official = nullptr,
                           WeekLayout weeks = {});
std::string RenderPageJson(const MonthPage& page, PageVariant variant, OfficialCalendar* official = nullptr);

// A JSON string literal of the text: quote, backslash and control characters
// escaped, every other character as UTF-8 (a lone surrogate becomes U+FFFD).
std::string JsonString(std::u16string_view text);

// The whole program: writes its output to `out`, one line of error (or note)
// to `err`, and returns the exit status (0; 1 when --ics finds no export; 2 for bad input).
int RunLunarcal(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const LunarcalEnvironment& env);

// Writes all of `text` to `fd`; false with the system's reason when it cannot.
bool WriteAll(int fd, std::string_view text, std::string& reason);
