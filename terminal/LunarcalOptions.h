// lunarcal's command line: what it asks for (LunarcalOptions) and the reading
// of it. The options themselves are one table in LunarcalOptions.cpp.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AlmanacOutput.h"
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

// The one thing lunarcal does in a run: the month page unless an option of
// the table chooses another (its row's Starts).
enum class LunarcalMode {
    Month,
    Year,                // -y/--year
    Day,                 // --day
    Lunar,               // --lunar Y-M-D
    Next,                // --next N --lunar M-D
    Ics,                 // --ics
    ListAnniversaries,   // --anniversaries
    AddAnniversary,      // --add-anniversary
    RemoveAnniversary,   // --remove-anniversary
    ImportOfficialDays,  // --import-official-days
    CaldavSync,          // --caldav-sync [URL]
    CaldavLogin,         // --caldav-login URL
    CaldavLogout,        // --caldav-logout
    CaldavRemove,        // --caldav-remove [URL]
    Almanac,             // --almanac [DATE|FROM..TO]
    GoodDays,            // --good-days ACTIVITY
    OfficialDays,        // --official-days
    ForgetOfficialDays,  // --forget-official-days
};

struct LunarcalOptions {
    LunarcalMode Mode = LunarcalMode::Month;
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
    // --official-days: the years of the office calendar known and where each
    // comes from; --forget-official-days YEAR: removes the import of YEAR.
    bool ListOfficialDays = false;
    std::optional<int> ForgetOfficialDays;
    // The text views' weeks, with ncal's letters: -M Monday first (-S Sunday
    // first, the default), -w ISO 8601 week numbers beside each week.
    bool MondayFirst = false;
    bool WeekStartGiven = false;
    bool WeekNumbers = false;
    // --caldav-sync [URL] [FROM..TO] [--user NAME] [--calendar NAME] [--password-command CMD]
    // (with --only and --remind as for --ics), --caldav-login, --caldav-remove: done by lunarcal-caldav.
    std::optional<std::string> CaldavUrl;
    std::optional<std::pair<int, int>> CaldavYears;
    std::optional<std::string> CaldavUser;
    std::optional<std::string> CaldavCalendar;
    std::optional<std::string> PasswordCommand;
    // --almanac [DATE|FROM..TO]: the almanac's pages (nothing: today's); with
    // --ics, every day's entry in the export.
    bool Almanac = false;
    std::optional<AlmanacDays> AlmanacRange;
    // --good-days ACTIVITY [--from DATE] [--count N] [--not-clashing ANIMAL[,ANIMAL]...]
    std::optional<std::size_t> GoodDaysActivity;
    std::optional<std::size_t> Count;
    unsigned NotClashing = 0;  // bit b: leave out the days clashing with branch b's animal
};

// The options, or the one-line reason (without the "lunarcal: " prefix) why
// the arguments cannot be used.
struct ParsedArguments {
    std::optional<LunarcalOptions> Options;
    std::string Error;
};

ParsedArguments ParseLunarcalArguments(const std::vector<std::string>& args);

// lunarcal --help: the usage, each option of the table with its help.
std::string LunarcalUsage();
