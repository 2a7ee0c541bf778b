#include "FolkFestivals.h"

#include <cstdlib>

std::vector<FolkFestival> FolkFestivalsOn(TDateTime date, LunarExtent extent)
{
    std::vector<FolkFestival> found;
    const std::int32_t code = LunarDateCode(date, extent);
    if (code <= 0) return found;  // outside the extent, or a leap month
    const int month = code / 100, day = code % 100;
    // The last day of the month: the next day begins a month (which is 0 past the extent's end).
    const bool lastDay = std::abs(LunarDateCode(date + 1, extent)) % 100 == 1;
    for (const FolkFestival& f : FolkFestivals)
        if (f.Month == month && (f.Day == day || (f.Day == LastDayOfLunarMonth && lastDay))) found.push_back(f);
    return found;
}
