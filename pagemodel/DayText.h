// One chosen day in words, for the clipboard, screen readers, tooltips and the
// terminal: "2017-07-23 星期日 農曆丁酉年閏六月初一", then the day's festivals
// and solar term with its moment. The lunar part covers the caller's
// LunarExtent: 1901..2050 in the windows, on to 2100 in lunarcal.
#pragma once

#include <string>
#include <string_view>

#include "LunarToSolar.h"
#include "MonthPage.h"

// The Gregorian date, its weekday and, within the extent, the lunar date:
// "2017-07-23 星期日 農曆丁酉年閏六月初一". Outside it the lunar part is left
// out. Years 1..9999.
std::u16string DayLineOf(TDateTime date, LunarExtent extent = LunarExtent::Tables);

// The lunar month in words: "正月" ... "十二月", with "閏" before a leap
// month; empty outside the extent.
std::u16string LunarMonthWords(TDateTime date, LunarExtent extent = LunarExtent::Tables);

// The words of lunar month 1..12 (the lunar table's "十一" and "十二" are
// "十一月" and "十二月" in words); empty for any other number.
std::u16string_view MonthWordsOf(int month);

// A lunar date in words: "八月十五", "閏六月初一", "每月初一" for a day of every
// month (EveryLunarMonth; the year left out); empty for a month outside
// 0..12 or a day outside 1..30.
std::u16string LunarDateWords(const LunarDate& date);

// A minute of the day (0..1439) as "HH:MM".
std::u16string ClockText(int minuteOfDay);

// A solar term with its moment, UTC+8: "立春 16:27"; where the moment lies on
// another day than the term's day in the table, with its date:
// "小雪 1912-11-22 23:48". Empty on a day without a term.
std::u16string SolarTermWithMoment(TDateTime date, LunarExtent extent = LunarExtent::Tables);

// DayLineOf, then the lunar festival, the folk festivals (FolkFestivals.h),
// each holiday of the variant's lists, the solar term with its moment and,
// on a doubtful day of the computed years, DoubtfulDayNote, each after a space:
// "2027-08-08 星期日 農曆丁未年七月初七 七夕節 父親節 立秋 01:27".
std::u16string DayDescriptionOf(PageVariant variant, TDateTime date, LunarExtent extent = LunarExtent::Tables);

// Why a doubtful day (IsDoubtfulDay) is doubtful, in words.
inline constexpr std::u16string_view DoubtReason = u"朔或節氣時刻距午夜不到五分鐘，其他曆書可能相差一天";
// "日期存疑：" and DoubtReason on a doubtful day of the extent; empty on any other.
std::u16string DoubtfulDayNote(TDateTime date, LunarExtent extent = LunarExtent::Tables);
