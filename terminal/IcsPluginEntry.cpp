// The plug-in's one exported function: the request in C types to
// IcsCalendarText and its text back in a buffer from malloc.
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "IcsExport.h"
#include "IcsPlugin.h"

extern "C" __attribute__((visibility("default"))) int lunarcal_ics_text_4(const LunarcalIcsRequest* request,
                                                                           char** text, std::size_t* size)
{
    static_assert(std::is_same_v<decltype(&lunarcal_ics_text_4), LunarcalIcsTextFunction>);
    try {
        std::vector<NamedAnniversary> anniversaries;
        anniversaries.reserve(request->AnniversaryCount);
        for (std::size_t i = 0; i < request->AnniversaryCount; ++i) {
            const LunarcalIcsAnniversary& a = request->Anniversaries[i];
            LunarDate day;
            day.Month = a.Month;
            day.Leap = a.Leap != 0;
            day.Day = a.Day;
            anniversaries.push_back({std::string(a.Name, a.NameSize), day});
        }
        IcsExtras extras;
        for (std::size_t i = 0; i < request->OfficialDayCount; ++i) {
            const LunarcalIcsOfficialDay& d = request->OfficialDays[i];
            extras.OfficialDays.push_back({d.Date, d.DayOff != 0, std::string(d.Summary, d.SummarySize)});
        }
        for (std::size_t i = 0; i < request->OnlyCategoryCount; ++i) extras.OnlyCategories.emplace_back(request->OnlyCategories[i]);
        extras.Almanac = request->Almanac != 0;
        const std::string calendar =
            IcsCalendarText(request->FromYear, request->ToYear, static_cast<PageVariant>(request->Variant),
                            anniversaries, request->StampUnixSeconds,
                            request->RemindDays < 0 ? std::nullopt : std::optional<int>(request->RemindDays), extras);
        char* buffer = static_cast<char*>(std::malloc(calendar.size() + 1));
        if (buffer == nullptr) return -1;
        std::memcpy(buffer, calendar.c_str(), calendar.size() + 1);
        *text = buffer;
        *size = calendar.size();
        return 0;
    } catch (...) {
        return -1;
    }
}
