// The kinds of event the calendar export writes, each with the CATEGORIES
// text it carries (in the texts' language): what --only chooses from. The
// almanac day (農民曆) is written only when asked for (--almanac).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "FolkFestivals.h"

struct IcsCategory {
    std::string_view Kind;  // CalendarEvent::Kind
    std::string_view Name;  // CATEGORIES
};

inline constexpr IcsCategory IcsCategories[] = {
    {"term", "節氣"},       {"festival", "農曆節日"},     {"holiday", "國定假日"}, {"observance", "節日"},
    {"anniversary", "紀念日"}, {"day-off", "放假"}, {"make-up-workday", "補行上班"}, {"folk", FolkCategory},
    {"almanac", "農民曆"},
};

inline constexpr std::string_view AlmanacCategory = "農民曆";

// --only names 農民曆, which only --ics with --almanac writes: elsewhere (a
// plain export, a CalDAV sync) it is refused with AlmanacCategoryRefusal.
inline bool NamesAlmanacCategory(const std::vector<std::string>& only)
{
    return std::find(only.begin(), only.end(), AlmanacCategory) != only.end();
}
inline const std::string AlmanacCategoryRefusal = "--only " + std::string(AlmanacCategory) + " needs --ics with --almanac";
