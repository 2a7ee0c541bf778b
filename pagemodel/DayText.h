// One chosen day in words, for the clipboard, screen readers, tooltips and the
// terminal: "2017-07-23 星期日 農曆丁酉年閏六月初一", then the day's festivals
// and solar term.
#pragma once

#include <string>

#include "MonthPage.h"

// The Gregorian date, its weekday and, within 1901..2050, the lunar date:
// "2017-07-23 星期日 農曆丁酉年閏六月初一". Outside 1901..2050 the lunar part is
// left out. Years 1..9999.
std::u16string DayLineOf(TDateTime date);

// The lunar month in words: "正月" ... "十二月", with "閏" before a leap
// month; empty outside 1901..2050.
std::u16string LunarMonthWords(TDateTime date);

// DayLineOf, then each festival and holiday of the variant's lists and the
// solar term, each after a space: "2027-08-08 星期日 農曆丁未年七月初七 七夕節 父親節 立秋".
std::u16string DayDescriptionOf(PageVariant variant, TDateTime date);
