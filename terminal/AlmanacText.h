// The almanac day (農民曆) as text: the tear-off page of --almanac, and the
// entry as the iCalendar export writes it (--ics --almanac). Linked into
// lunarcal and into the export's plug-in alike.
#pragma once

#include <string>

#include "DatePlatform.h"

// The tear-off page of a day (UTF-8, lines ending in "\n"): a heading of the
// date, the lunar date and the day's and month's pillars, then the entry.
std::string AlmanacPageText(TDateTime date);

// The page without its date, as an export's DESCRIPTION: the lunar date and
// the pillars, then the entry's lines (UTF-8, "\n" between); empty outside
// 1901..2100.
std::string AlmanacDescription(TDateTime date);

// A day's entry in a few words, for an event's title: the first three
// activities of 宜 and of 忌, "…" where more follow: "宜 祭祀 出行 赴任… 忌 祈福
// 求嗣 會親友…" ("諸事不宜" for a day that suits nothing; no 忌 part for a day
// that avoids nothing); empty outside 1901..2100.
std::string AlmanacSummary(TDateTime date);
