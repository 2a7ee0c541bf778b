// What the status icon says of Taiwan's office calendar, without Qt: the day
// before a weekday off or a make-up workday, and the next day off.
#pragma once

#include <optional>
#include <string>

#include "OfficialDayStore.h"

// The day before a day off that falls on a weekday: "明天放假：春節" ("明天放假"
// when the data gives no name); before a make-up workday, so that nobody misses
// a Saturday at work: "明天補行上班：星期六要上班". Empty on any other day, and
// without data for tomorrow.
std::u16string TomorrowNotice(TDateTime today, OfficialCalendar& official);

// The first day after `today` that is off and is not a plain weekend (a weekday
// off, or a named day off), within `horizon` days and the years the data has.
struct NextDayOff {
    TDateTime Day = 0;
    std::u16string Name;  // the data's name; "放假" where it gives none
};
std::optional<NextDayOff> NextOfficialDayOff(TDateTime today, OfficialCalendar& official, int horizon = 400);
