// The folk festivals (民俗節日) a Taiwanese household keeps by the lunar
// calendar: the birthdays of the gods, the ghost month, the year's first and
// last 牙. They are a layer of their own beside the festivals of the month
// page: named in a day's description, in reminders and in the calendar
// export, never drawn on the page.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "DateCn.h"

// The Day of a festival on the last day of its month, the 29th or the 30th.
inline constexpr int LastDayOfLunarMonth = 0;

struct FolkFestival {
    int Month;              // the ordinary lunar month, 1..12: never its leap month
    int Day;                // 1..30, or LastDayOfLunarMonth
    std::u16string_view Name;
    std::string_view Key;   // what it is, in ASCII, whatever its name: an event's UID
};

inline constexpr std::array<FolkFestival, 9> FolkFestivals{{
    {1, 9, u"天公生", "tiangong"},                       // 玉皇上帝誕辰
    {2, 2, u"土地公生", "tudigong"},                     // 福德正神誕辰
    {2, 2, u"頭牙", "touya"},                            // the year's first 牙 of the merchants
    {3, 23, u"媽祖生", "mazu"},
    {7, 1, u"鬼門開", "ghost-gate-opens"},
    {7, 15, u"中元節", "zhongyuan"},                     // 普渡
    {7, LastDayOfLunarMonth, u"鬼門關", "ghost-gate-closes"},
    {12, 16, u"尾牙", "weiya"},                          // the year's last 牙
    {12, 24, u"送神", "songshen"},                       // the gods go up to heaven
}};

// The CATEGORIES of their events in the calendar export.
inline constexpr std::string_view FolkCategory = "民俗";

// The folk festivals of a day, in the order of the table; none outside the extent.
std::vector<FolkFestival> FolkFestivalsOn(TDateTime date, LunarExtent extent = LunarExtent::Tables);
