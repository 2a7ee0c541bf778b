#include "LunarcalOptions.h"

#include <algorithm>

#include "IcsCategories.h"
#include "LunarcalOptionTable.h"
#include "OfficialDayOutput.h"
#include "VariantRules.h"

namespace {

using M = LunarcalMode;

// The refusal with "{}" replaced by the option's name as given.
std::string Filled(std::string_view text, std::string_view name)
{
    std::string filled(text);
    if (const std::size_t at = filled.find("{}"); at != std::string::npos) filled.replace(at, 2, name);
    return filled;
}

bool OneToFourDigits(std::string_view v) { return AllDigits(v) && v.size() <= 4; }

// The modes of lunarcal-caldav, and those that write to a calendar with the export's options.
constexpr ModeSet CaldavAccountModes = ModeBit(M::CaldavSync) | ModeBit(M::CaldavLogin) | ModeBit(M::CaldavRemove);
constexpr ModeSet CaldavEventModes = ModeBit(M::CaldavSync) | ModeBit(M::CaldavRemove);

// FROM or FROM..TO within 1901..2100; "" or the refusal.
std::string ReadYears(std::string_view v, std::string_view option, std::optional<std::pair<int, int>>& into)
{
    const std::size_t dots = v.find("..");
    const std::string_view from = v.substr(0, dots);
    const std::string_view to = dots == std::string_view::npos ? from : v.substr(dots + 2);
    if (!OneToFourDigits(from) || !OneToFourDigits(to))
        return std::string(option) + " takes years FROM or FROM..TO, not " + Quoted(v);
    const int a = Number(from), b = Number(to);
    if (a < 1901 || b > 2100 || a > b)
        return std::string(option) + " years must run forwards within 1901..2100, not " + Quoted(v);
    into = std::pair{a, b};
    return {};
}

// --caldav-sync [URL] and --caldav-remove [URL]: the value taken is the URL,
// or the years when it names no scheme.
std::string ReadCaldavTarget(OptionReading& r, std::string_view name, std::optional<std::string_view> v)
{
    if (!v) return {};
    if (v->find("://") == std::string_view::npos) return ReadYears(*v, name, r.Options.CaldavYears);
    r.Options.CaldavUrl = std::string(*v);
    return {};
}

// lunarcal's options, in the order --help lists them.
//
// To add a mode: a LunarcalMode, its fields in LunarcalOptions, its rows here
// (the option choosing it with Starts, the others with GoesWith), a file with
// its function (LunarcalModes.h; the file listed in lunarcal_lib's sources,
// terminal/CMakeLists.txt) and one line in RunLunarcal's dispatch
// (Lunarcal.cpp). The bash completion lists every name of this table (a test
// checks it), and each once-only option is tried twice by a test.
// A row names only the fields it sets; the others keep OptionRow's defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
constexpr OptionRow Table[] = {
    {.Names = {"-y", "--year"},
     .Value = OptionValue::Optional,
     .Starts = M::Year,
     .ModeName = "--year",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         r.Options.YearView = true;
         if (!v) return {};
         if (!OneToFourDigits(*v) || Number(*v) < 1) return "--year must be a year from 1 to 9999, not " + Quoted(*v);
         r.Options.Year = Number(*v);
         return {};
     },
     .Synopsis = "-y, --year [YEAR]",
     .Help = "the twelve months of YEAR (this year when absent), three to\n"
             "a row when they fit, today marked; --json: the twelve pages"},
    {.Names = {"-M", "-S"},
     .GoesWith = ModeBit(M::Month) | ModeBit(M::Year),
     .Twice = "-M and -S may be given only once, and not together",
     .Misplaced = "{} goes with the month or the year view",
     .WithJson = "{} lays out the text view; --json gives every cell its iso_week",
     .Read = [](OptionReading& r, std::string_view name, std::optional<std::string_view>) -> std::string {
         r.Options.WeekStartGiven = true;
         r.Options.MondayFirst = name == "-M";
         return {};
     },
     .Synopsis = "-M, -S",
     .Help = "weeks from Monday, or from Sunday (the default), as in ncal"},
    {.Names = {"-w"},
     .GoesWith = ModeBit(M::Month) | ModeBit(M::Year),
     .Misplaced = "{} goes with the month or the year view",
     .WithJson = "{} lays out the text view; --json gives every cell its iso_week",
     .Flag = &LunarcalOptions::WeekNumbers,
     .Synopsis = "-w",
     .Help = "the ISO 8601 week number at the head of each week (three\n"
             "columns more; a year three months to a row needs 120)"},
    {.Names = {"--day"},
     .Starts = M::Day,
     .ModeName = "--day",
     .NoValue = "--day takes no value; the DATE follows it",
     .Flag = &LunarcalOptions::DayLine,
     .Synopsis = "--day [DATE]",
     .Help = "the day (today when absent) in words on one line, as Ctrl+C\n"
             "copies it in the windows, with its folk festivals (天公生,\n"
             "中元節, 尾牙 ...) and, in 2051-2100, a note where the day is\n"
             "doubtful; --json: one object"},
    {.Names = {"--lunar"},
     .Value = OptionValue::Required,
     .GoesWith = ModeBit(M::Lunar) | ModeBit(M::Next),
     .Starts = M::Lunar,
     .ModeName = "--lunar Y-M-D",
     .NoValue = "--lunar needs a lunar date: Y-M-D, or M-D with --next",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         r.LunarText = std::string(*v);  // read once --next is known
         return {};
     },
     .Synopsis = "--lunar Y-M-D",
     .Help = "the Gregorian day of a lunar date: Y the lunar year (the one\n"
             "whose first month begins in Gregorian year Y), M 1-12, with\n"
             "閏 or L before it for a leap month (2017-L6-1, 2017-閏6-1).\n"
             "The calendar holds lunar 1900-11-11 (1 January 1901) to\n"
             "2100-12-1 (31 December 2100)"},
    {.Names = {"--next"},
     .Value = OptionValue::Required,
     .GoesWith = ModeBit(M::Next),
     .Starts = M::Next,
     .ModeName = "--next",
     .NoValue = "--next needs a number of days",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         if (!OneToFourDigits(*v) || Number(*v) < 1 || Number(*v) > 1000)
             return "--next must be a number from 1 to 1000, not " + Quoted(*v);
         r.Options.Next = Number(*v);
         return {};
     },
     .Synopsis = "--next N",
     .Help = "with --lunar M-D: the next N days of that lunar anniversary\n"
             "(*-D: that day of every lunar month, leap months included),\n"
             "from today or from --from DATE. In a year whose month has 29\n"
             "days the 30th falls on the 29th; a leap-month anniversary\n"
             "falls in the ordinary month of that number in years without\n"
             "that leap month"},
    {.Names = {"--from"},  // told in --next, --anniversaries and --good-days
     .Value = OptionValue::Required,
     .GoesWith = ModeBit(M::Next) | ModeBit(M::ListAnniversaries) | ModeBit(M::GoodDays),
     .NoValue = "--from needs a date: YYYY-MM-DD",
     .Misplaced = "--from goes with --next",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         std::string error;
         r.Options.From = ParseDateArgument(*v, error);
         return r.Options.From ? std::string() : "--from: " + error;
     }},
    {.Names = {"--ics"},
     .Value = OptionValue::Required,
     .Starts = M::Ics,
     .ModeName = "--ics",
     .NoValue = "--ics needs the years: FROM or FROM..TO",
     .WithJson = "--ics writes iCalendar; --json cannot be combined with it",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         const std::size_t dots = v->find("..");
         const std::string_view from = v->substr(0, dots);
         const std::string_view to = dots == std::string_view::npos ? from : v->substr(dots + 2);
         if (!OneToFourDigits(from) || !OneToFourDigits(to))
             return "--ics takes years FROM or FROM..TO, not " + Quoted(*v);
         const int a = Number(from), b = Number(to);
         if (a < 1901 || b > 2100 || a > b) return "--ics years must run forwards within 1901..2100, not " + Quoted(*v);
         r.Options.IcsYears = std::pair{a, b};
         return {};
     },
     .Synopsis = "--ics FROM[..TO]",
     .Help = "an iCalendar file of the Gregorian years FROM to TO (1901 to\n"
             "2100): solar terms, lunar festivals, folk festivals (民俗), the\n"
             "variant's holidays; fetched again daily when subscribed to;\n"
             "with --almanac each day's almanac too"},
    {.Names = {"--anniversary"},
     .Value = OptionValue::Required,
     .Times = OptionTimes::Many,
     .GoesWith = ModeBit(M::Ics),
     .NoValue = "--anniversary needs NAME=M-D",
     .Misplaced = "--anniversary goes with --ics",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         const std::size_t eq = v->rfind('=');
         if (eq == std::string_view::npos || eq == 0) return "--anniversary takes NAME=M-D, not " + Quoted(*v);
         std::string error;
         const auto day = ParseLunarArgument(v->substr(eq + 1), false, error);
         if (!day) return "--anniversary: " + error;
         NamedAnniversary a{std::string(v->substr(0, eq)), *day};
         // The one rule of anniversary names, as for the stored ones but for "#" and spaces at the ends.
         if (std::string problem = AnniversaryNameProblem(a.Name, NameUse::Export); !problem.empty())
             return "--anniversary: " + problem;
         for (const NamedAnniversary& other : r.Options.Anniversaries)
             if (other.Name == a.Name && other.Day == a.Day) return "--anniversary " + Quoted(*v) + " is given twice";
         r.Options.Anniversaries.push_back(std::move(a));
         return {};
     },
     .Synopsis = "--anniversary NAME=M-D",
     .Help = "with --ics: an event NAME on lunar M-D in every lunar year (or\n"
             "*-D, every lunar month), by the rule of --next; may be given\n"
             "more than once. NAME: 1 to 64 characters, not all blank"},
    {.Names = {"--remind"},
     .Value = OptionValue::Required,
     .GoesWith = ModeBit(M::Ics) | ModeBit(M::CaldavSync),
     .NoValue = "--remind needs a number of days",
     .Misplaced = "--remind goes with --ics or --caldav-sync",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         if (!AllDigits(*v) || v->size() > 3 || Number(*v) > 365)
             return "--remind must be a number of days from 0 to 365, not " + Quoted(*v);
         r.Options.RemindDays = Number(*v);
         return {};
     },
     .Synopsis = "--remind DAYS",
     .Help = "with --ics or --caldav-sync: a reminder DAYS (0-365) days\n"
             "before each anniversary"},
    {.Names = {"--no-stored-anniversaries"},
     .GoesWith = ModeBit(M::Ics),
     .NoValue = "--no-stored-anniversaries takes no value",
     .Misplaced = "--no-stored-anniversaries goes with --ics",
     .Flag = &LunarcalOptions::NoStoredAnniversaries,
     .Synopsis = "--no-stored-anniversaries",
     .Help = "with --ics: leaves out the stored anniversaries"},
    {.Names = {"--only"},
     .Value = OptionValue::Required,
     .GoesWith = ModeBit(M::Ics) | CaldavEventModes,
     .NoValue = "--only needs categories: CATEGORY[,CATEGORY]...",
     .Misplaced = "--only goes with --ics or --caldav-sync",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         std::string error;
         r.Options.OnlyCategories = ParseOnlyCategories(*v, error);
         return r.Options.OnlyCategories ? std::string() : error;
     },
     .Synopsis = "--only CATEGORY[,CATEGORY]...",
     .Help = "with --ics or --caldav-sync: only the events of those\n"
             "categories: 節氣, 農曆節日, 國定假日, 節日, 紀念日, 民俗, 放假,\n"
             "補行上班 (--caldav-sync: 紀念日 when absent); 農民曆 with --ics\n"
             "--almanac, whose days are kept whatever --only names"},
    {.Names = {"--caldav-sync"},
     .Value = OptionValue::Optional,
     .Starts = M::CaldavSync,
     .ModeName = "--caldav-sync",
     .WithJson = "--caldav-sync cannot be combined with --json",
     .Read = ReadCaldavTarget,
     .Synopsis = "--caldav-sync [URL] [FROM..TO]",
     .Help = "writes the events --ics writes (by default the stored\n"
             "anniversaries, this year and the next four) to a CalDAV\n"
             "server, one per occurrence, into the calendar 農曆月曆 (made\n"
             "when missing) or --calendar NAME. URL: the server (found by\n"
             "/.well-known/caldav) or a calendar; absent: the account of\n"
             "--caldav-login. Only its own events are ever written: one\n"
             "changed on the server is left as it is, and named"},
    {.Names = {"--caldav-login"},
     .Value = OptionValue::Required,
     .Starts = M::CaldavLogin,
     .ModeName = "--caldav-login",
     .NoValue = "--caldav-login needs the server's URL",
     .WithJson = "--caldav-login cannot be combined with --json",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         r.Options.CaldavUrl = std::string(*v);
         return {};
     },
     .Synopsis = "--caldav-login URL --user NAME",
     .Help = "checks and stores the account for --caldav-sync: the\n"
             "password (asked without echo) in the desktop's keyring, URL,\n"
             "NAME and --calendar in $XDG_CONFIG_HOME/lunar-calendar/caldav"},
    {.Names = {"--caldav-logout"},
     .Starts = M::CaldavLogout,
     .ModeName = "--caldav-logout",
     .NoValue = "--caldav-logout takes no value",
     .WithJson = "--caldav-logout cannot be combined with --json",
     .Synopsis = "--caldav-logout",
     .Help = "forgets the stored account and its password; the server\n"
             "keeps what it holds"},
    {.Names = {"--caldav-remove"},
     .Value = OptionValue::Optional,
     .Starts = M::CaldavRemove,
     .ModeName = "--caldav-remove",
     .WithJson = "--caldav-remove cannot be combined with --json",
     .Read = ReadCaldavTarget,
     .Synopsis = "--caldav-remove [URL]",
     .Help = "deletes from the calendar the events --caldav-sync wrote\n"
             "there that the user has not changed; nothing else"},
    {.Names = {"--user"},
     .Value = OptionValue::Required,
     .GoesWith = CaldavAccountModes,
     .NoValue = "--user needs a user name",
     .Misplaced = "--user goes with --caldav-sync, --caldav-login or --caldav-remove",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         if (v->empty()) return "--user needs a user name";
         r.Options.CaldavUser = std::string(*v);
         return {};
     },
     .Synopsis = "--user NAME",
     .Help = "the CalDAV account's user name"},
    {.Names = {"--calendar"},
     .Value = OptionValue::Required,
     .GoesWith = CaldavAccountModes,
     .NoValue = "--calendar needs a calendar's name",
     .Misplaced = "--calendar goes with --caldav-sync, --caldav-login or --caldav-remove",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         if (v->empty()) return "--calendar needs a calendar's name";
         r.Options.CaldavCalendar = std::string(*v);
         return {};
     },
     .Synopsis = "--calendar NAME",
     .Help = "the server's calendar of that display name (not made when\n"
             "missing) instead of 農曆月曆"},
    {.Names = {"--password-command"},
     .Value = OptionValue::Required,
     .GoesWith = CaldavAccountModes,
     .NoValue = "--password-command needs a command",
     .Misplaced = "--password-command goes with --caldav-sync, --caldav-login or --caldav-remove",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         if (v->empty()) return "--password-command needs a command";
         r.Options.PasswordCommand = std::string(*v);
         return {};
     },
     .Synopsis = "--password-command CMD",
     .Help = "the password is the first line CMD prints (run by /bin/sh,\n"
             "as mail programs run theirs), instead of the keyring's"},
    {.Names = {"--password"},  // refused: told in --password-command's place
     .Value = OptionValue::Required,
     .Times = OptionTimes::Many,
     .NoValue = "--password is not taken: a password on the command line is seen by every program of this "
                "machine; store it with --caldav-login URL --user NAME, or give --password-command CMD",
     .Read = [](OptionReading&, std::string_view, std::optional<std::string_view>) -> std::string {
         return "--password is not taken: a password on the command line is seen by every program of this "
                "machine; store it with --caldav-login URL --user NAME, or give --password-command CMD";
     }},
    {.Names = {"--anniversaries"},
     .Starts = M::ListAnniversaries,
     .ModeName = "--anniversaries",
     .NoValue = "--anniversaries takes no value",
     .Flag = &LunarcalOptions::ListAnniversaries,
     .Synopsis = "--anniversaries",
     .Help = "the stored anniversaries, nearest first, each with its next\n"
             "Gregorian day (from today or --from DATE) and the days left"},
    {.Names = {"--add-anniversary"},
     .Value = OptionValue::Required,
     .Starts = M::AddAnniversary,
     .ModeName = "--add-anniversary",
     .NoValue = "--add-anniversary needs NAME=M-D",
     .WithJson = "--add-anniversary cannot be combined with --json",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         std::string error;
         r.Options.AddAnniversary = ParseAnniversaryEntry(*v, error);
         return r.Options.AddAnniversary ? std::string() : "--add-anniversary: " + error;
     },
     .Synopsis = "--add-anniversary NAME=M-D, --remove-anniversary NAME",
     .Help = "change the stored list, kept in\n"
             "$XDG_CONFIG_HOME/lunar-calendar/anniversaries (by default\n"
             "~/.config/lunar-calendar/anniversaries), one NAME=M-D a line"},
    {.Names = {"--remove-anniversary"},  // told with --add-anniversary
     .Value = OptionValue::Required,
     .Starts = M::RemoveAnniversary,
     .ModeName = "--remove-anniversary",
     .NoValue = "--remove-anniversary needs a NAME",
     .WithJson = "--remove-anniversary cannot be combined with --json",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         r.Options.RemoveAnniversary = std::string(*v);
         return {};
     }},
    {.Names = {"--import-official-days"},
     .Value = OptionValue::Required,
     .Starts = M::ImportOfficialDays,
     .ModeName = "--import-official-days",
     .NoValue = "--import-official-days needs a FILE",
     .WithJson = "--import-official-days cannot be combined with --json",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         if (v->empty()) return "--import-official-days needs a FILE";
         r.Options.ImportOfficialDays = std::string(*v);
         return {};
     },
     .Synopsis = "--import-official-days FILE",
     .Help = "checks a year of the civil service's office calendar\n"
             "(行政機關辦公日曆表: the CSV of data.gov.tw dataset 14718, in\n"
             "Big5, UTF-8 or UTF-16, as saved by a spreadsheet too), stores\n"
             "it in $XDG_DATA_HOME/lunar-calendar/official-days/ and says\n"
             "the days on which it differs from the year used before. The\n"
             "days off (休) and make-up workdays (班) show in the month,\n"
             "--day, --json and --ics; workers under the Labour Standards\n"
             "Act have other days off (勞動節)"},
    {.Names = {"--official-days"},
     .Starts = M::OfficialDays,
     .ModeName = "--official-days",
     .NoValue = "--official-days takes no value",
     .WithJson = "--official-days cannot be combined with --json",
     .Flag = &LunarcalOptions::ListOfficialDays,
     .Synopsis = "--official-days",
     .Help = "the years of the office calendar known, one a line: shipped\n"
             "(with the day it was issued) or 匯入 (with the day and file\n"
             "of the import), and which is in use"},
    {.Names = {"--forget-official-days"},
     .Value = OptionValue::Required,
     .Starts = M::ForgetOfficialDays,
     .ModeName = "--forget-official-days",
     .NoValue = "--forget-official-days needs a YEAR",
     .WithJson = "--forget-official-days cannot be combined with --json",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         if (!OneToFourDigits(*v) || Number(*v) < 1)
             return "--forget-official-days must be a year from 1 to 9999, not " + Quoted(*v);
         r.Options.ForgetOfficialDays = Number(*v);
         return {};
     },
     .Synopsis = "--forget-official-days YEAR",
     .Help = "removes the import of YEAR: the shipped year, if any, is\n"
             "used again"},
    {.Names = {"--almanac"},
     .Value = OptionValue::Optional,
     .GoesWith = ModeBit(M::Almanac) | ModeBit(M::Ics),  // joins --ics
     .Starts = M::Almanac,
     .ModeName = "--almanac",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         r.Options.Almanac = true;
         if (v) r.AlmanacText = std::string(*v);  // read once the mode is known
         return {};
     },
     .Synopsis = "--almanac [DATE|FROM..TO]",
     .Help = "the almanac day (農民曆) as a tear-off page prints it (today\n"
             "when absent; a range each day): 宜, 忌, 沖煞, 建除, 值神\n"
             "(黃道/黑道), 宿, 胎神, 彭祖, 吉時 with their hours. Years\n"
             "1901-2100; 宜忌 by the school of 協紀辨方書; the month\n"
             "changes on the day of its 節. --json: an array of\n"
             "{\"date\", \"almanac\"}. With --ics (no DATE): every day of\n"
             "the years gets an event 農民曆, its title 宜 and 忌 in short,\n"
             "its description the whole entry"},
    {.Names = {"--good-days"},
     .Value = OptionValue::Required,
     .Starts = M::GoodDays,
     .ModeName = "--good-days",
     .NoValue = "--good-days needs an ACTIVITY (嫁娶, 移徙, 入宅, 開市 ...)",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         std::string error;
         r.Options.GoodDaysActivity = ParseActivityArgument(*v, error);
         return r.Options.GoodDaysActivity ? std::string() : error;
     },
     .Synopsis = "--good-days ACTIVITY",
     .Help = "the next days (from today or --from DATE) whose 宜 holds\n"
             "ACTIVITY and whose 忌 does not; --count N of them (1-1000,\n"
             "10 when absent); --json: an array of {\"date\", \"almanac\"}"},
    {.Names = {"--count"},
     .Value = OptionValue::Required,
     .GoesWith = ModeBit(M::GoodDays),
     .NoValue = "--count needs a number of days",
     .Misplaced = "--count goes with --good-days",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         std::string error;
         r.Options.Count = ParseCountArgument(*v, error);
         return r.Options.Count ? std::string() : error;
     }},
    {.Names = {"--not-clashing"},
     .Value = OptionValue::Required,
     .GoesWith = ModeBit(M::GoodDays),
     .NoValue = "--not-clashing needs animals: ANIMAL[,ANIMAL]...",
     .Misplaced = "--not-clashing goes with --good-days",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         std::string error;
         const std::optional<unsigned> animals = ParseAnimalsArgument(*v, error);
         if (!animals) return error;
         r.Options.NotClashing = *animals;
         return {};
     },
     .Synopsis = "--not-clashing ANIMAL[,ANIMAL]...",
     .Help = "with --good-days: leaves out the days that clash (沖) with\n"
             "any of these animals: 鼠 牛 虎 兔 龍 蛇 馬 羊 猴 雞 狗 豬"},
    {.Names = {"--variant"},
     .Value = OptionValue::Required,
     .NoValue = "--variant needs a value: dialog or frame",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         if (*v == RulesOf(PageVariant::Dialog).Name) r.Options.Variant = PageVariant::Dialog;
         else if (*v == RulesOf(PageVariant::Frame).Name) r.Options.Variant = PageVariant::Frame;
         else return "--variant must be dialog or frame, not " + Quoted(*v);
         r.Options.VariantGiven = true;
         return {};
     },
     .Synopsis = "--variant V",
     .Help = "dialog (as the date dialog shows it, the default) or frame\n"
             "(as the touch calendar shows it)"},
    {.Names = {"--json"},
     .NoValue = "--json takes no value",
     .Flag = &LunarcalOptions::Json,
     .Synopsis = "--json",
     .Help = "the result as JSON"},
    {.Names = {"--color", "--colour"},
     .Value = OptionValue::Required,
     .Times = OptionTimes::Many,  // the last given counts
     .NoValue = "--color needs a value: auto, always or never",
     .Read = [](OptionReading& r, std::string_view, std::optional<std::string_view> v) -> std::string {
         if (*v == "auto") r.Options.Colour = ColourMode::Auto;
         else if (*v == "always") r.Options.Colour = ColourMode::Always;
         else if (*v == "never") r.Options.Colour = ColourMode::Never;
         else return "--color must be auto, always or never, not " + Quoted(*v);
         r.Options.ColourGiven = true;
         return {};
     },
     .Synopsis = "--color WHEN, --colour WHEN",
     .Help = "auto (the default: on a terminal when NO_COLOR is unset and\n"
             "TERM is set and not dumb), always or never; the last given\n"
             "counts. The colours are the terminal's own"},
    {.Names = {"--"}, .Value = OptionValue::EndOfOptions, .Times = OptionTimes::Many,
     .Synopsis = "--", .Help = "ends the options"},
    {.Names = {"-h", "--help"},
     .NoValue = "--help takes no value",
     .Flag = &LunarcalOptions::Help,
     .Synopsis = "-h, --help, --version"},
    {.Names = {"--version"},  // told with --help
     .NoValue = "--version takes no value",
     .Flag = &LunarcalOptions::Version},
};
#pragma GCC diagnostic pop

constexpr std::size_t RowCount = std::size(Table);

const OptionRow* RowNamed(std::string_view name)
{
    for (const OptionRow& row : Table)
        if (row.Value != OptionValue::EndOfOptions && (row.Names[0] == name || row.Names[1] == name)) return &row;
    return nullptr;
}

constexpr const char* UsageHead =
    "usage: lunarcal [-M|-S] [-w] [--variant dialog|frame] [--json] [--color auto|always|never] [DATE]\n"
    "       lunarcal -y|--year [YEAR] [-M|-S] [-w] [--variant V] [--json] [--color WHEN]\n"
    "       lunarcal --day [DATE] [--variant V] [--json]\n"
    "       lunarcal --lunar Y-M-D [--variant V] [--json]\n"
    "       lunarcal --next N --lunar M-D [--from DATE] [--variant V] [--json]\n"
    "       lunarcal --ics FROM[..TO] [--variant V] [--anniversary NAME=M-D]... [--remind DAYS]\n"
    "                [--no-stored-anniversaries] [--only CATEGORY[,CATEGORY]...] [--almanac]\n"
    "       lunarcal --anniversaries [--from DATE] [--json]\n"
    "       lunarcal --add-anniversary NAME=M-D | --remove-anniversary NAME\n"
    "       lunarcal --import-official-days FILE | --official-days | --forget-official-days YEAR\n"
    "       lunarcal --caldav-sync [URL] [FROM..TO] [--user NAME] [--calendar NAME]\n"
    "                [--only CATEGORY[,CATEGORY]...] [--remind DAYS] [--password-command CMD]\n"
    "       lunarcal --caldav-login URL --user NAME [--calendar NAME] [--password-command CMD]\n"
    "       lunarcal --caldav-logout | --caldav-remove [URL] [--user NAME] [--calendar NAME]\n"
    "       lunarcal --almanac [DATE|FROM..TO] [--json]\n"
    "       lunarcal --good-days ACTIVITY [--from DATE] [--count N] [--not-clashing ANIMAL[,ANIMAL]...] [--json]\n"
    "       lunarcal --help | --version\n"
    "\n"
    "Shows the Traditional-Chinese lunar calendar: one month, a year, the Gregorian\n"
    "day of a lunar date, the next days of a lunar anniversary, an iCalendar file,\n"
    "or the almanac day (農民曆) and the days good for an activity.\n"
    "\n";

constexpr std::string_view DateSynopsis = "DATE";
constexpr std::string_view DateHelp = "YYYY-MM-DD (that day chosen) or YYYY-MM (the 1st chosen);\n"
                                      "today when absent. Years 1 to 9999; lunar texts for 1901-2100.";

constexpr const char* UsageTail =
    "\n"
    "Each option but --anniversary and --color may be given once; -M, -S and -w go\n"
    "with the month and the year view as text.\n"
    "Exit status: 0 done, 1 the output (or the anniversary file, or a file to import)\n"
    "could not be written or read, 2 bad arguments (or a name already stored, or none\n"
    "stored, or a file to import that is not a whole year of the office calendar). A reader\n"
    "that goes away (lunarcal ... | head) ends lunarcal quietly by SIGPIPE. With the\n"
    "CalDAV options, 1 also when the server cannot be reached, does not answer within\n"
    "15 s, fails, or refuses the user name or password (one line naming the server).\n";

// "  -w                 the ISO 8601 ...": the help beside the synopsis in
// column 21, or under it where the synopsis is wider.
void AppendHelpEntry(std::string& out, std::string_view synopsis, std::string_view help)
{
    constexpr std::size_t Column = 21;
    out.append("  ").append(synopsis);
    const std::size_t used = 2 + synopsis.size();
    bool first = true;
    while (!help.empty()) {
        const std::size_t end = std::min(help.find('\n'), help.size());
        if (first && used + 2 <= Column) out.append(Column - used, ' ');
        else out.append("\n").append(Column, ' ');
        out.append(help.substr(0, end));
        help.remove_prefix(std::min(end + 1, help.size()));
        first = false;
    }
    out += '\n';
}

}  // namespace

std::span<const OptionRow> LunarcalOptionTable() { return Table; }

std::string LunarcalUsage()
{
    std::string usage = UsageHead;
    AppendHelpEntry(usage, DateSynopsis, DateHelp);
    for (const OptionRow& row : Table)
        if (!row.Synopsis.empty()) AppendHelpEntry(usage, row.Synopsis, row.Help);
    return usage + UsageTail;
}

ParsedArguments ParseLunarcalArguments(const std::vector<std::string>& args)
{
    const auto fail = [](std::string error) { return ParsedArguments{std::nullopt, std::move(error)}; };
    OptionReading reading;
    LunarcalOptions& options = reading.Options;
    std::optional<std::string> dateText;
    std::optional<std::string> secondText;  // --caldav-sync URL FROM..TO: a second word, else refused
    std::array<std::string_view, RowCount> given{};  // each row's name as given; empty: not given
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.empty() || arg[0] != '-') {
            if (secondText || (dateText && optionsEnded))
                return fail("only one DATE may be given (" + Quoted(arg) + " is a second)");
            (dateText ? secondText : dateText) = arg;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // --name value or --name=value
        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (const std::size_t eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = name.substr(0, eq);
            value = std::string_view(arg).substr(eq + 1);
        }
        const OptionRow* row = RowNamed(name);
        if (row == nullptr) return fail("unknown option " + Quoted(arg) + " (see lunarcal --help)");
        std::string_view& givenAs = given[static_cast<std::size_t>(row - Table)];
        if (row->Times == OptionTimes::Once && !givenAs.empty())
            return fail(row->Twice.empty() ? std::string(name) + " may be given only once" : Filled(row->Twice, name));
        givenAs = name;
        switch (row->Value) {
        case OptionValue::None:
            if (value) return fail(std::string(row->NoValue));
            break;
        case OptionValue::Required:
            if (!value && i + 1 < args.size()) value = args[++i];
            if (!value) return fail(std::string(row->NoValue));
            break;
        case OptionValue::Optional:
            // A next argument that is no option is the value.
            if (!value && i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') value = args[++i];
            break;
        case OptionValue::EndOfOptions: break;
        }
        if (row->Flag) options.*(row->Flag) = true;
        if (row->Read)
            if (std::string error = row->Read(reading, name, value); !error.empty()) return fail(std::move(error));
    }
    if (options.Help || options.Version) return {options, {}};

    const auto isGiven = [&](const OptionRow& row) { return !given[static_cast<std::size_t>(&row - Table)].empty(); };
    // One thing to do at a time; a mode option that goes with another mode given joins it.
    std::vector<const OptionRow*> modes;
    for (const OptionRow& row : Table) {
        if (row.Starts == M::Month || !isGiven(row)) continue;
        const ModeSet joinable = row.GoesWith == AnyMode ? 0 : row.GoesWith & ~ModeBit(row.Starts);
        const bool joins = std::any_of(std::begin(Table), std::end(Table), [&](const OptionRow& other) {
            return other.Starts != M::Month && isGiven(other) && (joinable & ModeBit(other.Starts));
        });
        if (!joins) modes.push_back(&row);
    }
    if (modes.size() > 1)
        return fail(std::string(modes[0]->ModeName) + " and " + std::string(modes[1]->ModeName) + " cannot be combined");
    options.Mode = modes.empty() ? M::Month : modes[0]->Starts;
    if (options.Next && !reading.LunarText) return fail("--next needs --lunar M-D");
    for (const OptionRow& row : Table)
        if (isGiven(row) && !(row.GoesWith & ModeBit(options.Mode)))
            return fail(Filled(row.Misplaced, given[static_cast<std::size_t>(&row - Table)]));
    if (options.Json)
        for (const OptionRow& row : Table)
            if (isGiven(row) && !row.WithJson.empty())
                return fail(Filled(row.WithJson, given[static_cast<std::size_t>(&row - Table)]));
    if (options.Mode == M::CaldavSync || options.Mode == M::CaldavRemove) {
        // The URL and the years, those the option itself did not take.
        for (const std::optional<std::string>& word : {dateText, secondText}) {
            if (!word) continue;
            if (word->find("://") != std::string::npos && !options.CaldavUrl) options.CaldavUrl = *word;
            else if (options.CaldavYears || word->find("://") != std::string::npos)
                return fail("only one URL and one FROM..TO may be given (" + Quoted(*word) + " is a second)");
            else if (std::string error = ReadYears(*word, modes[0]->ModeName, options.CaldavYears); !error.empty())
                return fail(error);
        }
        dateText.reset();
    } else if (secondText) {
        return fail("only one DATE may be given (" + Quoted(*secondText) + " is a second)");
    }
    if (reading.AlmanacText) {
        if (options.Mode == M::Ics)
            return fail("--almanac takes no DATE with --ics (" + Quoted(*reading.AlmanacText) +
                        "): the export gives every day of its years");
        std::string error;
        options.AlmanacRange = ParseAlmanacDays(*reading.AlmanacText, error);
        if (!options.AlmanacRange) return fail("--almanac: " + error);
    }
    // 農民曆 is among the export's categories only with --almanac, which keeps
    // it whatever else --only keeps.
    if (options.OnlyCategories) {
        std::vector<std::string>& only = *options.OnlyCategories;
        const bool named = NamesAlmanacCategory(only);
        if (named && !(options.Mode == M::Ics && options.Almanac)) return fail(AlmanacCategoryRefusal);
        if (!named && options.Almanac) only.emplace_back(AlmanacCategory);
    }
    if (dateText && options.Mode == M::Almanac) {  // lunarcal --almanac --json 2026-12-18
        if (options.AlmanacRange) return fail("--almanac takes one DATE or FROM..TO (" + Quoted(*dateText) + " is a second)");
        std::string error;
        options.AlmanacRange = ParseAlmanacDays(*dateText, error);
        if (!options.AlmanacRange) return fail("--almanac: " + error);
        dateText.reset();
    }
    if (dateText) {
        if (options.Mode != M::Month && options.Mode != M::Day)
            return fail("a DATE cannot be combined with " + std::string(modes[0]->ModeName));
        std::string error;
        options.Date = ParseDateArgument(*dateText, error);
        if (!options.Date) return fail(error);
    }
    if (reading.LunarText) {
        std::string error;
        options.Lunar = ParseLunarArgument(*reading.LunarText, !options.Next, error);
        if (!options.Lunar) return fail("--lunar: " + error);
    }
    return {options, {}};
}
