// --ics FROM[..TO]: the iCalendar export, written by the plug-in (IcsPlugin.h).
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <ostream>

#include "IcsPlugin.h"
#include "LunarcalModes.h"
#include "OfficialDayOutput.h"
#include "StoredAnniversaries.h"

int IcsMode(const LunarcalOptions& o, const LunarcalRun& run)
{
    // DTSTAMP: SOURCE_DATE_EPOCH when set, so that exports can be the same
    // byte for byte; else now; within the years iCalendar can write.
    constexpr std::int64_t Last = 253402300799;  // 9999-12-31 23:59:59
    std::int64_t stamp = std::min<std::int64_t>(std::max<std::int64_t>(std::time(nullptr), 0), Last);
    if (run.Env.SourceDateEpoch) {
        const std::string& epoch = *run.Env.SourceDateEpoch;
        if (epoch.empty() || !AllDigits(epoch) || epoch.size() > 12 || std::stoll(epoch) > Last) {
            run.Err << "lunarcal: SOURCE_DATE_EPOCH must be seconds since 1970 up to " << Last << ", not "
                    << Quoted(epoch) << "\n";
            return 2;
        }
        stamp = std::stoll(epoch);
    }
    std::vector<NamedAnniversary> anniversaries = o.Anniversaries;
    if (!o.NoStoredAnniversaries && !AppendStoredAnniversaries(anniversaries, run.Err)) return 1;
    // Each year asked for without the office calendar is said; the export is written all the same.
    const std::vector<std::string> only = o.OnlyCategories.value_or(std::vector<std::string>{});
    const bool officialWanted = only.empty() || std::find(only.begin(), only.end(), "放假") != only.end() ||
                                std::find(only.begin(), only.end(), "補行上班") != only.end();
    for (const int year : officialWanted ? YearsAwaitingData(run.Official, o.IcsYears->first, o.IcsYears->second)
                                         : std::vector<int>{})
        run.Err << "lunarcal: warning: " << year << " has no office calendar (行政機關辦公日曆表) yet: the export "
                    << "holds none of its days off (放假) and make-up workdays (補行上班); lunarcal "
                    << "--import-official-days FILE adds a year once published\n";
    std::string text, error;
    const IcsExtras extras{OfficialDayEvents(*run.Official, o.IcsYears->first, o.IcsYears->second),
                           o.OnlyCategories.value_or(std::vector<std::string>{}), o.Almanac};
    if (!IcsCalendarTextFromPlugin(o.IcsYears->first, o.IcsYears->second, o.Variant, anniversaries, stamp,
                                   o.RemindDays, text, error, extras)) {
        run.Err << "lunarcal: " << error << "\n";
        return 1;
    }
    run.Out << text;
    return 0;
}
