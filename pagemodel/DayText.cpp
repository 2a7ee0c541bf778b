#include "DayText.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "CalendarTables.h"
#include "FolkFestivals.h"
#include "VariantRules.h"

namespace {

constexpr std::array<std::u16string_view, 8> WeekdayNames{u"", u"星期日", u"星期一", u"星期二",
                                                          u"星期三", u"星期四", u"星期五", u"星期六"};

// The lunar table calls the 11th and 12th months "十一" and "十二"; in words
// they are "十一月" and "十二月".
constexpr std::array<std::u16string_view, 13> MonthWords{u"",     u"正月", u"二月", u"三月",   u"四月",
                                                         u"五月", u"六月", u"七月", u"八月",   u"九月",
                                                         u"十月", u"十一月", u"十二月"};

void AppendItem(std::u16string& out, const std::u16string& item)
{
    if (item.empty()) return;
    out += u' ';
    out += item;
}

}  // namespace

std::u16string_view MonthWordsOf(int month)
{
    if (month < 1 || month > 12) return {};
    return MonthWords[static_cast<std::size_t>(month)];
}

std::u16string LunarMonthWords(TDateTime date, LunarExtent extent)
{
    const std::int32_t code = LunarDateCode(date, extent);
    if (code == 0) return {};
    std::u16string words(code < 0 ? LeapMonthMarker : std::u16string_view{});
    words += MonthWordsOf(std::abs(code) / 100);
    return words;
}

std::u16string LunarDateWords(const LunarDate& date)
{
    std::u16string words;
    if (date.Month < EveryLunarMonth || date.Month > 12 || date.Day < 1 || date.Day > 30) return words;
    if (date.Leap) words += LeapMonthMarker;
    words += date.Month == EveryLunarMonth ? std::u16string_view(u"每月") : MonthWordsOf(date.Month);
    words += LunarDayNames.at(static_cast<std::size_t>(date.Day));
    return words;
}

std::u16string DayLineOf(TDateTime date, LunarExtent extent)
{
    std::u16string line = FormatDatePattern(u"yyyy-mm-dd", FormatSettings, date);
    line += u' ';
    line += WeekdayNames.at(static_cast<std::size_t>(WeekdayNumber(date)));
    if (LunarDateCode(date, extent) != 0) {
        line += u" 農曆";
        line += YearStemBranch(date, extent).substr(0, 2);
        line += u'年';
        line += LunarMonthWords(date, extent);
        line += LunarDayName(date, extent);
    }
    return line;
}

std::u16string ClockText(int minuteOfDay)
{
    const int m = minuteOfDay;  // [0, 1439]
    return {static_cast<char16_t>(u'0' + m / 600), static_cast<char16_t>(u'0' + m / 60 % 10), u':',
            static_cast<char16_t>(u'0' + m % 60 / 10), static_cast<char16_t>(u'0' + m % 10)};
}

std::u16string SolarTermWithMoment(TDateTime date, LunarExtent extent)
{
    const std::optional<SolarTermMoment> moment = SolarTermMomentOf(date, extent);
    if (!moment) return {};
    std::u16string text(SolarTermNames.at(static_cast<std::size_t>(moment->Term)));
    text += u' ';
    if (moment->Day != date) {
        text += FormatDatePattern(u"yyyy-mm-dd", FormatSettings, moment->Day);
        text += u' ';
    }
    text += ClockText(moment->Minute);
    return text;
}

std::u16string DayDescriptionOf(PageVariant variant, TDateTime date, LunarExtent extent)
{
    std::u16string text = DayLineOf(date, extent);
    const std::int32_t day = DateDay(date);
    AppendItem(text, LunarFestival(date, extent));
    for (const FolkFestival& folk : FolkFestivalsOn(date, extent)) AppendItem(text, std::u16string(folk.Name));
    for (const HolidayList& list : RulesOf(variant).Holidays) AppendItem(text, list.Name(true, day, date));
    AppendItem(text, SolarTermWithMoment(date, extent));
    AppendItem(text, DoubtfulDayNote(date, extent));
    return text;
}

std::u16string DoubtfulDayNote(TDateTime date, LunarExtent extent)
{
    if (!IsDoubtfulDay(date, extent)) return {};
    return u"日期存疑：" + std::u16string(DoubtReason);
}
