#include "StoredDays.h"

#include <sys/stat.h>

#include <string>

#include <QtGlobal>

#include "AnniversaryStore.h"
#include "DayText.h"
#include "OfficialDayStore.h"

namespace {

// The list as last read, and what the file was then.
struct CachedList {
    std::filesystem::path Path;
    bool Exists = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};
    AnniversaryFile List;
    bool Read = false;
};

const AnniversaryFile& StoredList()
{
    static CachedList cache;
    const std::filesystem::path path = AnniversaryFilePath();
    struct stat s {};
    const bool exists = !path.empty() && stat(path.c_str(), &s) == 0;
    if (cache.Read && path == cache.Path && exists == cache.Exists &&
        (!exists || (s.st_dev == cache.Device && s.st_ino == cache.Inode && s.st_size == cache.Size &&
                     s.st_mtim.tv_sec == cache.Modified.tv_sec && s.st_mtim.tv_nsec == cache.Modified.tv_nsec)))
        return cache.List;
    cache.Path = path;
    cache.Exists = exists;
    cache.Device = exists ? s.st_dev : 0;
    cache.Inode = exists ? s.st_ino : 0;
    cache.Size = exists ? s.st_size : 0;
    cache.Modified = exists ? s.st_mtim : timespec{};
    cache.List = exists ? ReadAnniversaryFile(path) : AnniversaryFile{};
    cache.Read = true;
    if (!cache.List.Error.empty()) qWarning("%s", cache.List.Error.c_str());
    for (const UnreadableLine& line : cache.List.Unreadable)
        qWarning("%s:%d: not read, kept as it stands: %s", path.c_str(), line.LineNumber, line.Reason.c_str());
    return cache.List;
}

}  // namespace

std::u16string DayDescriptionWithAnniversaries(PageVariant variant, TDateTime date)
{
    OfficialCalendar& official = SharedOfficialCalendar();
    std::u16string text = WithOfficialDay(DayDescriptionOf(variant, date), &official, date);
    // A year file that cannot be used is passed over, and said once on
    // standard error with the file and the problem.
    for (const std::string& problem : official.NewProblems()) qWarning("%s", problem.c_str());
    for (const StoredAnniversary& a : AnniversariesOn(StoredList(), date)) text += u" " + FromUtf8(a.Name);
    return text;
}
