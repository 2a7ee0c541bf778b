#include "OfficialDayStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "AnniversaryStore.h"  // XdgBaseDirectory
#include "DateCn.h"
#include "WholeFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* SubFolder = "lunar-calendar/official-days";
// A year is some 6.5 KB; a file much larger is no year, and is not read whole.
constexpr std::uintmax_t LargestYearFile = 1 << 20;

fs::path YearFile(const fs::path& folder, int year) { return folder / (std::to_string(year) + ".csv"); }

bool IsFile(const fs::path& path)
{
    struct stat s {};
    return stat(path.c_str(), &s) == 0;
}

// The file's bytes, when it is no larger than a year can be; else the reason.
bool ReadYearFile(const fs::path& file, std::string& bytes, std::string& reason, bool& tooLarge)
{
    struct stat s {};
    tooLarge = stat(file.c_str(), &s) == 0 && S_ISREG(s.st_mode) && static_cast<std::uintmax_t>(s.st_size) > LargestYearFile;
    if (tooLarge) {
        reason = "the file has " + std::to_string(s.st_size) + " bytes, more than a year of the office calendar can (" +
                 std::to_string(LargestYearFile) + ")";
        return false;
    }
    return ReadWhole(file, bytes, reason);
}

}  // namespace

fs::path ImportedOfficialDaysFolder()
{
    const fs::path data = XdgBaseDirectory("XDG_DATA_HOME", ".local/share");
    return data.empty() ? fs::path() : data / SubFolder;
}

std::vector<fs::path> OfficialDaysFolders()
{
    std::vector<fs::path> folders;
    if (fs::path imported = ImportedOfficialDaysFolder(); !imported.empty()) folders.push_back(std::move(imported));
    // The program's own prefix: PREFIX/bin/lunarcal and PREFIX/libexec/lunar-calendar/test
    // installed, the programs (and the tests one folder down) in the build folder.
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error && program.has_parent_path()) {
        const fs::path folder = program.parent_path();
        for (const fs::path& share : {folder / "share", folder.parent_path() / "share",
                                      folder.parent_path().parent_path() / "share"})
            folders.push_back(share / SubFolder);
    }
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    const std::string list = dirs != nullptr && *dirs != '\0' ? dirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        if (const std::string dir = list.substr(start, end - start); !dir.empty() && dir[0] == '/')
            folders.push_back(fs::path(dir) / SubFolder);
        start = end + 1;
    }
    return folders;
}

OfficialCalendar::OfficialCalendar(std::vector<fs::path> folders) : folders_(std::move(folders)) {}

const OfficialYear* OfficialCalendar::Year(int year)
{
    if (last_ != nullptr && last_->Year == year) return last_;
    auto found = years_.find(year);
    if (found == years_.end()) {
        std::optional<OfficialYear> read;
        for (const fs::path& folder : folders_) {
            const fs::path file = YearFile(folder, year);
            if (!IsFile(file)) continue;
            std::string bytes, reason;
            bool tooLarge = false;
            if (!ReadYearFile(file, bytes, reason, tooLarge)) {
                problems_.push_back(tooLarge ? file.string() + ":1: " + reason : reason);
                continue;
            }
            OfficialYearReading reading = ReadOfficialYear(bytes);
            if (reading.Year && reading.Year->Year != year)
                reading = {std::nullopt, {1, "holds the year " + std::to_string(reading.Year->Year) + ", not " +
                                                 std::to_string(year)}};
            if (!reading.Year) {
                problems_.push_back(file.string() + ":" + std::to_string(reading.Problem.Line) + ": " +
                                    reading.Problem.Text);
                continue;
            }
            read = std::move(reading.Year);
            break;
        }
        found = years_.emplace(year, std::move(read)).first;
    }
    if (!found->second) return nullptr;
    last_ = &*found->second;
    return last_;
}

const OfficialDay* OfficialCalendar::Find(TDateTime date)
{
    const OfficialYear* year = Year(DateYear(date));
    return year != nullptr ? &OfficialDayOn(*year, date) : nullptr;
}

void OfficialCalendar::Forget()
{
    years_.clear();
    last_ = nullptr;
    problems_.clear();
}

std::u16string WithOfficialDay(std::u16string description, OfficialCalendar* official, TDateTime date)
{
    const OfficialDay* day = official != nullptr ? official->Find(date) : nullptr;
    if (day == nullptr) return description;
    if (const std::u16string text = OfficialDayText(*day, date); !text.empty()) description += u" " + text;
    return description;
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

void SetSharedOfficialDaysFolders(std::vector<fs::path> folders) { SharedSlot().emplace(std::move(folders)); }

ImportOutcome ImportOfficialYear(const fs::path& file, const fs::path& folder)
{
    ImportOutcome outcome;
    if (!IsFile(file)) {
        outcome.Message = "cannot read " + file.string() + ": " + std::strerror(errno);
        return outcome;
    }
    std::string bytes;
    bool tooLarge = false;
    if (!ReadYearFile(file, bytes, outcome.Message, tooLarge)) {
        if (tooLarge) {
            outcome.Result = ImportResult::Refused;
            outcome.Message = file.string() + ":1: " + outcome.Message;
        }
        return outcome;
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
    const fs::path lockPath = folder / ".lock";
    const int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) {
        outcome.Message = "cannot open the lock file " + lockPath.string() + ": " + std::strerror(errno);
        return outcome;
    }
    int locked;
    while ((locked = flock(lock, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        outcome.Message = "cannot lock " + lockPath.string() + ": " + std::strerror(errno);
        close(lock);
        return outcome;
    }
    const fs::path target = YearFile(folder, reading.Year->Year);
    outcome.Replaced = IsFile(target);
    if (ReplaceFile(target, bytes, outcome.Message)) {
        outcome.Result = ImportResult::Done;
        outcome.Year = reading.Year->Year;
    }
    close(lock);  // and with it the lock
    return outcome;
}
