// Where the years of the office calendar come from, read when first asked
// for, and the user's import of a year the government has just published.
//
// A year is looked for first among the user's imports,
// $XDG_DATA_HOME/lunar-calendar/official-days/YYYY.csv (by default
// ~/.local/share/...), then among the years shipped with the programs:
// share/lunar-calendar/official-days/ under the programs' own install prefix
// (found from the running program), in the build folder beside it, and in
// each folder of $XDG_DATA_DIRS (by default /usr/local/share:/usr/share).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "OfficialDays.h"

// $XDG_DATA_HOME/lunar-calendar/official-days (XDG_DATA_HOME only when
// absolute, else ~/.local/share); empty when no home is known.
std::filesystem::path ImportedOfficialDaysFolder();

// Every folder that may hold a year, the user's imports first. (Plain texts:
// lunarcal's month looks them over at every start.)
std::vector<std::string> OfficialDaysFolders();

// The years of some folders, each read on first use and kept.
class OfficialCalendar {
public:
    explicit OfficialCalendar(std::vector<std::string> folders);
    OfficialCalendar(const OfficialCalendar&) = delete;  // it points into itself
    OfficialCalendar& operator=(const OfficialCalendar&) = delete;

    // The year, from the first folder that holds a usable file of it; nothing
    // when none does. A file that cannot be used is passed over and noted.
    const OfficialYear* Year(int year);
    // The day, or nothing for a year without data.
    std::optional<OfficialDay> Find(TDateTime date);
    // Its mark alone (OfficialMarkOf), without copying its name: None for a year without data.
    OfficialMark Mark(TDateTime date);
    // "FILE:LINE: problem" for each file passed over so far.
    const std::vector<std::string>& Problems() const { return problems_; }
    // Drops what was read: the files are read again when next asked for.
    void Forget();
    const std::vector<std::string>& Folders() const { return folders_; }

private:
    std::vector<std::string> folders_;
    std::map<int, std::optional<OfficialYear>> years_;
    const OfficialYear* last_ = nullptr;  // the year asked for last
    TDateTime lastFirst_ = 0;             // and its 1 January
    std::vector<std::string> problems_;
};

// The description of a day followed by its official text ("… 放假：補假"), as
// every program names the day; as it stands where the data names nothing
// (`official` null, or a year without data).
std::u16string WithOfficialDay(std::u16string description, OfficialCalendar* official, TDateTime date);

// The calendar of OfficialDaysFolders(), made on first use: the windows' and
// the status icon's.
OfficialCalendar& SharedOfficialCalendar();
// Replaces the shared calendar's folders (tests: with and without data).
void SetSharedOfficialDaysFolders(std::vector<std::string> folders);

// lunarcal --import-official-days FILE: the file is read and checked whole,
// then stored as `folder`/YYYY.csv, byte for byte, replacing the year's
// earlier file in one rename, under an exclusive flock on `folder`/.lock.
enum class ImportResult { Done, Refused, IoError };
struct ImportOutcome {
    ImportResult Result = ImportResult::IoError;
    int Year = 0;          // Done: the year stored
    bool Replaced = false; // Done: an earlier import of that year was replaced
    std::string Message;   // Refused: "FILE:LINE: problem"; IoError: one line
};
ImportOutcome ImportOfficialYear(const std::filesystem::path& file, const std::filesystem::path& folder);
