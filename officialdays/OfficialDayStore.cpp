#include "OfficialDayStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>

#include "Arguments.h"

#include "DateCn.h"
#include "WholeFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* SubFolder = "lunar-calendar/official-days";
// A year is some 6.5 KB; a file much larger is no year, and is not read whole.
constexpr std::uintmax_t LargestYearFile = 1 << 20;

std::string YearFile(const std::string& folder, int year) { return folder + "/" + std::to_string(year) + ".csv"; }

bool IsFile(const fs::path& path)
{
    struct stat s {};
    return stat(path.c_str(), &s) == 0;
}

constexpr const char* IssuesFile = "issues.txt";

std::string SourceFile(const std::string& folder, int year) { return folder + "/" + std::to_string(year) + ".source"; }

bool IsIsoDate(std::string_view text)
{
    return text.size() == 10 && AllDigits(text.substr(0, 4)) && text[4] == '-' && AllDigits(text.substr(5, 2)) &&
           text[7] == '-' && AllDigits(text.substr(8, 2));
}

// An import's YYYY.source: "imported YYYY-MM-DD" and "from PATH", a line each.
void ParseSourceText(std::string_view text, YearSource& source)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.starts_with("imported ") && IsIsoDate(line.substr(9))) source.Date = std::string(line.substr(9));
        else if (line.starts_with("from ")) source.ImportedFrom = std::string(line.substr(5));
    }
}

std::string IsoDate(TDateTime date)
{
    const DateParts p = SplitDate(date);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", p.Year, p.Month, p.Day);
    return text;
}

std::string LocalDayOf(time_t when)
{
    struct tm local {};
    if (localtime_r(&when, &local) == nullptr) return {};
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

std::string TooLargeText()
{
    return "the file has more bytes than a year of the office calendar can have (" + std::to_string(LargestYearFile) + ")";
}

}  // namespace

fs::path ImportedOfficialDaysFolder()
{
    const fs::path data = XdgBaseDirectory("XDG_DATA_HOME", ".local/share");
    return data.empty() ? fs::path() : data / SubFolder;
}

std::vector<std::string> OfficialDaysFolders()
{
    std::vector<std::string> folders;
    folders.reserve(8);
    if (const fs::path imported = ImportedOfficialDaysFolder(); !imported.empty()) folders.push_back(imported.string());
    // The program's own prefix: PREFIX/bin/lunarcal and PREFIX/libexec/lunar-calendar/test
    // installed, the programs (and the tests one folder down) in the build folder.
    char link[4096];
    const ssize_t n = readlink("/proc/self/exe", link, sizeof link);
    const std::string program = n > 0 && static_cast<std::size_t>(n) < sizeof link ? std::string(link, static_cast<std::size_t>(n)) : "";
    if (const std::size_t slash = program.rfind('/'); slash != std::string::npos && slash > 0) {
        // The folder itself, then its parent and its parent's parent.
        std::string folder = program.substr(0, slash);
        for (int up = 0; up < 3 && !folder.empty(); ++up) {
            folders.push_back(folder + "/share/" + SubFolder);
            folder.resize(folder.rfind('/') == std::string::npos ? 0 : folder.rfind('/'));
        }
    }
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    const std::string list = dirs != nullptr && *dirs != '\0' ? dirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        if (const std::string dir = list.substr(start, end - start); !dir.empty() && dir[0] == '/')
            folders.push_back(dir + "/" + SubFolder);
        start = end + 1;
    }
    return folders;
}

const char* YearDataName(YearData data)
{
    switch (data) {
    case YearData::Shipped: return "shipped";
    case YearData::Imported: return "imported";
    case YearData::None: return "none";
    case YearData::Unreadable: return "unreadable";
    }
    return "none";
}

std::map<int, std::string> ReadIssueDates(const std::string& folder)
{
    std::map<int, std::string> dates;
    std::string text;
    FileProblem problem;
    if (ReadWholeFile(folder + "/" + IssuesFile, text, problem, 1 << 16) != WholeRead::Done) return dates;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        // YYYY YYYY-MM-DD
        if (line.size() >= 15 && AllDigits(line.substr(0, 4)) && line[4] == ' ' && IsIsoDate(line.substr(5, 10)))
            dates[Number(line.substr(0, 4))] = std::string(line.substr(5, 10));
    }
    return dates;
}

std::vector<DayChange> ChangedDays(const OfficialYear& before, const OfficialYear& after)
{
    std::vector<DayChange> changes;
    if (before.Year != after.Year || before.DayCount() != after.DayCount()) return changes;
    const TDateTime first = MakeDate(static_cast<std::uint16_t>(after.Year), 1, 1);
    for (std::size_t i = 0; i < after.DayCount(); ++i) {
        const TDateTime date = first + static_cast<double>(i);
        const OfficialDay a = before.Day(i), b = after.Day(i);
        if (a.DayOff == b.DayOff && a.Name == b.Name) continue;
        changes.push_back({date, OfficialDayState(a, date), OfficialDayState(b, date)});
    }
    return changes;
}

OfficialCalendar::OfficialCalendar(std::vector<std::string> folders) : folders_(std::move(folders)) {}

std::optional<YearSource> OfficialCalendar::SourceIn(const std::string& folder, int year, bool issueDate)
{
    YearSource source;
    source.File = YearFile(folder, year);
    std::string text;
    FileProblem problem;
    const fs::path imports = ImportedOfficialDaysFolder();
    if (ReadWholeFile(SourceFile(folder, year), text, problem, 1 << 16) == WholeRead::Done) {
        source.Origin = YearOrigin::Imported;
        ParseSourceText(text, source);
    } else if (!imports.empty() && fs::path(folder).lexically_normal() == imports.lexically_normal()) {
        // An import made before imports kept their source: the file's own day.
        source.Origin = YearOrigin::Imported;
        struct stat s {};
        if (stat(source.File.c_str(), &s) == 0) source.Date = LocalDayOf(s.st_mtime);
    } else if (issueDate) {
        auto found = issues_.find(folder);
        if (found == issues_.end()) found = issues_.emplace(folder, ReadIssueDates(folder)).first;
        if (const auto date = found->second.find(year); date != found->second.end()) source.Date = date->second;
    }
    return source;
}

OfficialCalendar::Entry& OfficialCalendar::Load(int year)
{
    auto found = years_.find(year);
    if (found != years_.end()) return found->second;
    Entry entry;
    for (const std::string& folder : folders_) {
        const std::string file = YearFile(folder, year);
        std::string bytes;
        FileProblem problem;
        const WholeRead result = ReadWholeFile(file, bytes, problem, LargestYearFile);
        if (result == WholeRead::Missing) continue;
        const auto note = [&](std::string text) {
            entry.Unreadable = true;
            if (std::find(problems_.begin(), problems_.end(), text) == problems_.end()) problems_.push_back(std::move(text));
        };
        if (result != WholeRead::Done) {
            note(result == WholeRead::TooLarge ? file + ":1: " + TooLargeText() : FileProblemText(problem));
            continue;
        }
        // A shipped year's issue matters only over an import (and when asked for).
        std::optional<YearSource> source = SourceIn(folder, year, entry.Year.has_value());
        if (entry.Year) {
            // A shipped year after an import: used when issued after the import.
            if (source->Origin != YearOrigin::Shipped) continue;
            if (source->Date.empty() || entry.Source->Date.empty() || source->Date <= entry.Source->Date) break;
        }
        OfficialYearReading reading = ReadOfficialYear(bytes);
        if (reading.Year && reading.Year->Year != year)
            reading = {std::nullopt, {1, "holds the year " + std::to_string(reading.Year->Year) + ", not " +
                                             std::to_string(year)}};
        if (!reading.Year) {
            note(file + ":" + std::to_string(reading.Problem.Line) + ": " + reading.Problem.Text);
            continue;
        }
        entry.Year = std::move(reading.Year);
        entry.Source = std::move(source);
        entry.Folder = folder;
        if (entry.Source->Origin == YearOrigin::Shipped) break;
    }
    return years_.emplace(year, std::move(entry)).first->second;
}

const OfficialYear* OfficialCalendar::Year(int year)
{
    if (last_ != nullptr && last_->Year == year) return last_;
    Entry& entry = Load(year);
    if (!entry.Year) return nullptr;
    last_ = &*entry.Year;
    lastFirst_ = MakeDate(static_cast<std::uint16_t>(year), 1, 1);
    return last_;
}

const YearSource* OfficialCalendar::SourceOf(int year)
{
    Entry& entry = Load(year);
    if (!entry.Year || !entry.Source) return nullptr;
    if (entry.Source->Origin == YearOrigin::Shipped && entry.Source->Date.empty())
        entry.Source = SourceIn(entry.Folder, year, true);
    return &*entry.Source;
}

YearData OfficialCalendar::DataOf(int year)
{
    Entry& entry = Load(year);
    if (!entry.Year) return entry.Unreadable ? YearData::Unreadable : YearData::None;
    return entry.Source && entry.Source->Origin == YearOrigin::Imported ? YearData::Imported : YearData::Shipped;
}

std::vector<KnownYear> OfficialCalendar::KnownYears()
{
    std::set<int> years;
    for (const std::string& folder : folders_) {
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (name.size() == 8 && name.ends_with(".csv") && AllDigits(std::string_view(name).substr(0, 4)))
                years.insert(Number(std::string_view(name).substr(0, 4)));
        }
    }
    std::vector<KnownYear> known;
    for (int year : years) {
        KnownYear k;
        k.Year = year;
        const YearSource* inUse = SourceOf(year);
        if (inUse != nullptr) k.InUse = *inUse;
        for (const std::string& folder : folders_) {
            const std::string file = YearFile(folder, year);
            if (!IsFile(file) || (inUse != nullptr && inUse->File == file)) continue;
            if (std::optional<YearSource> source = SourceIn(folder, year, true)) k.PassedOver.push_back(std::move(*source));
        }
        known.push_back(std::move(k));
    }
    return known;
}

void OfficialCalendar::ScanHeld()
{
    if (scanned_) return;
    scanned_ = true;
    for (const std::string& folder : folders_) {
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (name.size() != 8 || !name.ends_with(".csv") || !AllDigits(std::string_view(name).substr(0, 4))) continue;
            const int year = Number(std::string_view(name).substr(0, 4));
            if (!firstHeld_ || year < *firstHeld_) firstHeld_ = year;
            if (!lastHeld_ || year > *lastHeld_) lastHeld_ = year;
        }
    }
}

std::optional<int> OfficialCalendar::FirstYearHeld()
{
    ScanHeld();
    return firstHeld_;
}

std::optional<int> OfficialCalendar::LastYearHeld()
{
    ScanHeld();
    return lastHeld_;
}

std::optional<TDateTime> OfficialCalendar::LastDayKnownFrom(int year)
{
    if (Year(year) == nullptr) return std::nullopt;
    int last = year;
    while (last < 9999 && Year(last + 1) != nullptr) ++last;
    return MakeDate(static_cast<std::uint16_t>(last), 12, 31);
}

OfficialMark OfficialCalendar::Mark(TDateTime date)
{
    // A page asks day after day of the same year: the year asked for last, without splitting the date.
    const OfficialYear* year = last_ != nullptr && date >= lastFirst_ && date < lastFirst_ + static_cast<double>(last_->DayCount())
                                   ? last_
                                   : Year(DateYear(date));
    if (year == nullptr) return OfficialMark::None;
    const auto index = static_cast<std::size_t>(date - lastFirst_);
    OfficialDay day;
    day.DayOff = year->DaysOff.at(index);
    return OfficialMarkOf(day, date);
}

std::optional<OfficialDay> OfficialCalendar::Find(TDateTime date)
{
    const OfficialYear* year = Year(DateYear(date));
    if (year == nullptr) return std::nullopt;
    return OfficialDayOn(*year, date);
}

void OfficialCalendar::Forget()
{
    years_.clear();
    scanned_ = false;
    firstHeld_.reset();
    lastHeld_.reset();
    issues_.clear();
    last_ = nullptr;
}

NextWeekdayOff FindNextWeekdayOff(OfficialCalendar& official, TDateTime today, int horizon)
{
    NextWeekdayOff next;
    for (int i = 1; i <= horizon; ++i) {
        const TDateTime date = today + i;
        const std::optional<OfficialDay> day = official.Find(date);
        if (!day) {
            if (i > 1 || official.Find(today)) next.DataEnds = date - 1;
            return next;
        }
        if (OfficialMarkOf(*day, date) == OfficialMark::DayOff) {
            next.Day = date;
            next.Official = *day;
            return next;
        }
    }
    return next;
}

std::u16string WithOfficialDay(std::u16string description, OfficialCalendar* official, TDateTime date)
{
    const std::optional<OfficialDay> day = official != nullptr ? official->Find(date) : std::nullopt;
    if (!day) return description;
    const std::u16string text = OfficialDayText(*day, date);
    if (text.empty()) return description;
    // The festival that is this day off, named once: by the official text.
    if (day->DayOff && !day->Name.empty()) {
        std::u16string kept;
        std::size_t start = 0;
        for (bool first = true; start <= description.size(); first = false) {
            const std::size_t end = std::min(description.find(u' ', start), description.size());
            const std::u16string_view word = std::u16string_view(description).substr(start, end - start);
            if (first || !SameHoliday(word, day->Name)) kept += (first ? u"" : u" ") + std::u16string(word);  // the date stays
            start = end + 1;
        }
        description = std::move(kept);
    }
    return description + u" " + text;
}

namespace {

std::optional<OfficialCalendar>& SharedSlot()
{
    static std::optional<OfficialCalendar> shared;
    return shared;
}

}  // namespace

OfficialCalendar& SharedOfficialCalendar()
{
    std::optional<OfficialCalendar>& shared = SharedSlot();
    if (!shared) shared.emplace(OfficialDaysFolders());
    return *shared;
}

std::vector<std::string> OfficialCalendar::NewProblems()
{
    std::vector<std::string> fresh(problems_.begin() + static_cast<std::ptrdiff_t>(problemsTaken_), problems_.end());
    problemsTaken_ = problems_.size();
    return fresh;
}

void SetSharedOfficialDaysFolders(std::vector<std::string> folders) { SharedSlot().emplace(std::move(folders)); }

const std::vector<std::string>& SharedOfficialDaysFolders() { return SharedOfficialCalendar().Folders(); }

void ForgetSharedOfficialYears() { SharedOfficialCalendar().Forget(); }

namespace {

// The exclusive lock of the imports folder, held while it lives.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder)
    {
        const fs::path path = folder / ".lock";
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            problem_ = "cannot open the lock file " + path.string() + ": " + std::strerror(errno);
            return;
        }
        int locked;
        while ((locked = flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (locked != 0) problem_ = "cannot lock " + path.string() + ": " + std::strerror(errno);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock()
    {
        if (fd_ >= 0) close(fd_);  // and with it the lock
    }
    // Empty when locked.
    const std::string& Problem() const { return problem_; }

private:
    int fd_ = -1;
    std::string problem_;
};

std::optional<YearSource> InUse(OfficialCalendar* calendar, int year)
{
    if (calendar == nullptr) return std::nullopt;
    calendar->Forget();
    const YearSource* source = calendar->SourceOf(year);
    return source != nullptr ? std::optional<YearSource>(*source) : std::nullopt;
}

}  // namespace

ImportOutcome ImportOfficialYear(const fs::path& file, const fs::path& folder, OfficialCalendar* calendar, TDateTime today)
{
    ImportOutcome outcome;
    std::string bytes;
    FileProblem problem;
    switch (ReadWholeFile(file, bytes, problem, LargestYearFile)) {
    case WholeRead::Done: break;
    case WholeRead::Missing: outcome.Message = "cannot read " + file.string() + ": " + std::strerror(ENOENT); return outcome;
    case WholeRead::TooLarge:
        outcome.Result = ImportResult::Refused;
        outcome.Message = file.string() + ":1: " + TooLargeText();
        return outcome;
    case WholeRead::Failed: outcome.Message = FileProblemText(problem); return outcome;
    }
    const OfficialYearReading reading = ReadOfficialYear(bytes);
    if (!reading.Year) {
        outcome.Result = ImportResult::Refused;
        outcome.Message = file.string() + ":" + std::to_string(reading.Problem.Line) + ": " + reading.Problem.Text;
        return outcome;
    }
    if (folder.empty()) {
        outcome.Message = "no place for the imported years: neither XDG_DATA_HOME nor HOME is known";
        return outcome;
    }
    if (!MakeFolder(folder, outcome.Message)) return outcome;
    const FolderLock lock(folder);
    if (!lock.Problem().empty()) {
        outcome.Message = lock.Problem();
        return outcome;
    }
    const int year = reading.Year->Year;
    std::optional<OfficialYear> before;
    if ((outcome.Before = InUse(calendar, year)))
        if (const OfficialYear* known = calendar->Year(year)) before = *known;
    const fs::path target = YearFile(folder.string(), year);
    outcome.Replaced = IsFile(target);
    // Where it came from, on a line of its own.
    std::string from = fs::absolute(file).lexically_normal().string();
    std::replace_if(from.begin(), from.end(), [](char c) { return c == '\n' || c == '\r'; }, '?');
    if (!ReplaceFile(target, bytes, outcome.Message) ||
        !ReplaceFile(SourceFile(folder.string(), year), "imported " + IsoDate(today) + "\nfrom " + from + "\n", outcome.Message))
        return outcome;
    outcome.Result = ImportResult::Done;
    outcome.Year = year;
    if (before) outcome.Changes = ChangedDays(*before, *reading.Year);
    outcome.After = InUse(calendar, year);
    return outcome;
}

ForgetOutcome ForgetOfficialYear(int year, const fs::path& folder, OfficialCalendar* calendar)
{
    ForgetOutcome outcome;
    const fs::path target = YearFile(folder.string(), year);
    if (folder.empty() || !IsFile(target)) {
        outcome.Result = ForgetResult::NotImported;
        return outcome;
    }
    const FolderLock lock(folder);
    if (!lock.Problem().empty()) {
        outcome.Message = lock.Problem();
        return outcome;
    }
    if (unlink(target.c_str()) != 0 && errno != ENOENT) {
        outcome.Message = "cannot remove " + target.string() + ": " + std::strerror(errno);
        return outcome;
    }
    unlink(SourceFile(folder.string(), year).c_str());
    outcome.Result = ForgetResult::Done;
    outcome.After = InUse(calendar, year);
    return outcome;
}
