// Where the years of the office calendar come from, read when first asked
// for, and the user's import of a year the government has just published.
//
// This is the civil service's calendar (行政機關): workers under the Labour
// Standards Act have other days off (勞動節 among them).
//
// A year is looked for first among the user's imports,
// $XDG_DATA_HOME/lunar-calendar/official-days/YYYY.csv (by default
// ~/.local/share/...), then among the years shipped with the programs:
// share/lunar-calendar/official-days/ under the programs' own install prefix
// (found from the running program), in the build folder beside it, and in
// each folder of $XDG_DATA_DIRS (by default /usr/local/share:/usr/share).
//
// An import keeps beside it YYYY.source, the day it was imported and the
// file it came from; a shipped folder keeps issues.txt, the day each of its
// years was issued. A shipped year issued after the day a user imported the
// same year (a package update bringing a reissue) is used rather than the
// import.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "OfficialDays.h"
#include "SameHoliday.h"

// $XDG_DATA_HOME/lunar-calendar/official-days (XDG_DATA_HOME only when
// absolute, else ~/.local/share); empty when no home is known.
std::filesystem::path ImportedOfficialDaysFolder();

// Every folder that may hold a year, the user's imports first. (Plain texts:
// lunarcal's month looks them over at every start.)
std::vector<std::string> OfficialDaysFolders();

// Where a year in use comes from.
enum class YearOrigin { Shipped, Imported };
struct YearSource {
    YearOrigin Origin = YearOrigin::Shipped;
    std::string File;  // the year's file
    // Shipped: the day the year was issued; Imported: the day it was
    // imported (YYYY-MM-DD). Empty when not known.
    std::string Date;
    std::string ImportedFrom;  // Imported: the file the user imported ("" when not known)
};

// The state of a year's data, as every program names it.
enum class YearData { Shipped, Imported, None, Unreadable };
// "shipped", "imported", "none", "unreadable" (JSON's "official_data").
const char* YearDataName(YearData data);

// What a shipped folder says of its years: the day each was issued.
std::map<int, std::string> ReadIssueDates(const std::string& folder);

// A year as the programs know it: where it is used from, and the other files
// of it that are passed over.
struct KnownYear {
    int Year = 0;
    std::optional<YearSource> InUse;     // nothing: no file of it can be read
    std::vector<YearSource> PassedOver;  // in folder order
};

// The days on which a year differs from another, in date order.
struct DayChange {
    TDateTime Date = 0;
    std::u16string Before, After;  // OfficialDayState of the day
};
std::vector<DayChange> ChangedDays(const OfficialYear& before, const OfficialYear& after);

// The years of some folders, each read on first use and kept.
class OfficialCalendar {
public:
    explicit OfficialCalendar(std::vector<std::string> folders);
    OfficialCalendar(const OfficialCalendar&) = delete;  // it points into itself
    OfficialCalendar& operator=(const OfficialCalendar&) = delete;

    // The year, from the first folder that holds a usable file of it (but a
    // newer shipped issue over an older import); nothing when none does. A
    // file that cannot be used is passed over and noted.
    const OfficialYear* Year(int year);
    // Where the year in use comes from; nothing for a year without data.
    const YearSource* SourceOf(int year);
    // The state of the year's data.
    YearData DataOf(int year);
    // The day, or nothing for a year without data.
    std::optional<OfficialDay> Find(TDateTime date);
    // Its mark alone (OfficialMarkOf), without copying its name: None for a year without data.
    OfficialMark Mark(TDateTime date);
    // Every year any folder holds a file of, in order (each read).
    std::vector<KnownYear> KnownYears();
    // The first year any folder holds a file of (not read): a year before it
    // is from before the data, not a year still to be published; nothing
    // when the folders hold none.
    std::optional<int> FirstYearHeld();
    // The last year any folder holds a file of (not read).
    std::optional<int> LastYearHeld();
    // The last day of the years with data from `year` on without a gap:
    // nothing when `year` itself has none.
    std::optional<TDateTime> LastDayKnownFrom(int year);
    // "FILE:LINE: problem" for each file passed over so far.
    const std::vector<std::string>& Problems() const { return problems_; }
    // Those of Problems() noted since the last call: for a program that says
    // each once, as it comes.
    std::vector<std::string> NewProblems();
    // Drops what was read: the files are read again when next asked for (a
    // fresh import is seen). The problems noted so far stay.
    void Forget();
    const std::vector<std::string>& Folders() const { return folders_; }

private:
    struct Entry {
        std::optional<OfficialYear> Year;
        std::optional<YearSource> Source;
        std::string Folder;       // where Year was read
        bool Unreadable = false;  // a file of it was passed over
    };
    Entry& Load(int year);
    std::optional<YearSource> SourceIn(const std::string& folder, int year, bool issueDate);

    std::vector<std::string> folders_;
    std::map<int, Entry> years_;
    std::map<std::string, std::map<int, std::string>> issues_;  // a shipped folder's issues.txt
    const OfficialYear* last_ = nullptr;  // the year asked for last
    TDateTime lastFirst_ = 0;             // and its 1 January
    std::vector<std::string> problems_;
    std::size_t problemsTaken_ = 0;  // how many NewProblems() has given
    void ScanHeld();
    bool scanned_ = false;
    std::optional<int> firstHeld_, lastHeld_;
};

// The next day after `today` that the user has off and that would otherwise
// be a workday (a weekday off: a holiday, or a 補假 for one on a weekend),
// within `horizon` days; where none is found, how far the data goes.
struct NextWeekdayOff {
    std::optional<TDateTime> Day;  // the day off, with its day as the data has it
    OfficialDay Official;
    // Day not found: the last day with data (nothing when neither `today`
    // nor the day after has any); the search stopped there.
    std::optional<TDateTime> DataEnds;
};
NextWeekdayOff FindNextWeekdayOff(OfficialCalendar& official, TDateTime today, int horizon = 400);

// The description of a day followed by its official text ("… 放假：補假（國慶
// 日）"), as every program names the day; as it stands where the data names
// nothing (`official` null, or a year without data). A festival of the
// description that is the official day itself (雙十節 on 國慶日, 中秋節 on
// 中秋節) is named once, by the official text.
std::u16string WithOfficialDay(std::u16string description, OfficialCalendar* official, TDateTime date);

// The calendar of OfficialDaysFolders(), made on first use: the windows' and
// the status icon's.
OfficialCalendar& SharedOfficialCalendar();
// Replaces the shared calendar's folders (tests: with and without data).
void SetSharedOfficialDaysFolders(std::vector<std::string> folders);
// For a program that watches the files (the status icon): the folders the
// shared calendar reads, the user's imports first (which may not exist yet:
// watch its parent until it does), and the call that drops every year read,
// so that the next look reads the files again (a fresh import, a forgotten
// one, a package update).
const std::vector<std::string>& SharedOfficialDaysFolders();
void ForgetSharedOfficialYears();

// lunarcal --import-official-days FILE: the file is read and checked whole,
// then stored as `folder`/YYYY.csv, byte for byte, replacing the year's
// earlier file in one rename, with YYYY.source beside it (`today`, the file's
// path), under an exclusive flock on `folder`/.lock. `calendar` (the folders
// the programs read, `folder` first) says which year was in use before, and
// which is after.
enum class ImportResult { Done, Refused, IoError };
struct ImportOutcome {
    ImportResult Result = ImportResult::IoError;
    int Year = 0;          // Done: the year stored
    bool Replaced = false; // Done: an earlier import of that year was replaced
    std::string Message;   // Refused: "FILE:LINE: problem"; IoError: one line
    // Done: the year in use before (nothing: none), the days the new one
    // changes, and the year in use now (a newer shipped issue stays in use).
    std::optional<YearSource> Before;
    std::vector<DayChange> Changes;
    std::optional<YearSource> After;
};
ImportOutcome ImportOfficialYear(const std::filesystem::path& file, const std::filesystem::path& folder,
                                 OfficialCalendar* calendar = nullptr, TDateTime today = CurrentDate());

// lunarcal --forget-official-days YEAR: removes the import of the year from
// `folder` (under the lock); the shipped year, if any, is used again.
enum class ForgetResult { Done, NotImported, IoError };
struct ForgetOutcome {
    ForgetResult Result = ForgetResult::IoError;
    std::string Message;               // IoError: one line
    std::optional<YearSource> After;   // Done: the year in use now
};
ForgetOutcome ForgetOfficialYear(int year, const std::filesystem::path& folder, OfficialCalendar* calendar = nullptr);
