// The windows' day in words with the user's stored anniversaries of that day.
#pragma once

#include <string>

#include "MonthPage.h"

// DayDescriptionOf, then the official day as lunarcal --day names it ("放假：補假",
// "補行上班"; SharedOfficialCalendar), then the name of each stored anniversary that falls on
// the day, each after a space: "2026-09-25 星期五 農曆丙午年八月十五 中秋節 媽媽生日".
// The list is read from AnniversaryFilePath() again only when the file has
// changed (its modification time, size or inode), and its unreadable lines are
// reported (qWarning) once for each change.
std::u16string DayDescriptionWithAnniversaries(PageVariant variant, TDateTime date);
