#include "TrayTexts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "CalendarTables.h"
#include "DateCn.h"
#include "DayText.h"
#include "FolkFestivals.h"
#include "LunarToSolar.h"
#include "OfficialDayTexts.h"

namespace {

// A reminder looks this far ahead at most, whatever the file asks.
constexpr int LongestRemindDays = 366;

int DaysBetween(TDateTime from, TDateTime to) { return static_cast<int>(std::lround(to - from)); }

std::u16string Number(long long value) { return IntegerText(value); }

// "七夕節 父親節" as two names.
void AppendNames(std::vector<std::u16string>& out, const std::u16string& names)
{
    std::size_t begin = 0;
    while (begin < names.size()) {
        std::size_t end = names.find(u' ', begin);
        if (end == std::u16string::npos) end = names.size();
        if (end > begin) out.emplace_back(names.substr(begin, end - begin));
        begin = end + 1;
    }
}

std::vector<std::u16string> HolidaysOf(TDateTime day)
{
    std::vector<std::u16string> names;
    AppendNames(names, LunarFestival(day));
    AppendNames(names, HolidayName(DateDay(day), day));
    return names;
}

std::u16string Joined(const std::vector<std::u16string>& parts, std::u16string_view separator)
{
    std::u16string out;
    for (const auto& part : parts) {
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

std::vector<std::u16string> AnniversaryNamesOn(const AnniversaryFile& list, TDateTime day)
{
    std::vector<std::u16string> names;
    for (const auto& entry : AnniversariesOn(list, day)) names.push_back(FromUtf8(entry.Name));
    return names;
}

}  // namespace

IconFace IconFaceOf(TDateTime day)
{
    IconFace face;
    const std::optional<LunarDate> lunar = LunarDateOf(day);
    if (!lunar || lunar->Day < 1 || lunar->Day > 30) return face;
    face.Number = Number(lunar->Day);
    face.Words = std::u16string(LunarDayNames.at(static_cast<std::size_t>(lunar->Day)));
    face.Festive = !FestivalsOf(day).empty();
    return face;
}

std::vector<std::u16string> FestivalsOf(TDateTime day)
{
    std::vector<std::u16string> names = HolidaysOf(day);
    AppendNames(names, SolarTermName(day));
    return names;
}

std::optional<ComingDay> NextFestival(TDateTime day, int horizon)
{
    for (int i = 1; i <= horizon; ++i) {
        const TDateTime next = day + i;
        const auto names = HolidaysOf(next);
        if (!names.empty()) return ComingDay{next, Joined(names, u"、")};
    }
    return std::nullopt;
}

std::optional<ComingDay> NextSolarTerm(TDateTime day, int horizon)
{
    for (int i = 1; i <= horizon; ++i) {
        const TDateTime next = day + i;
        std::u16string name = SolarTermName(next);
        if (!name.empty()) return ComingDay{next, std::move(name)};
    }
    return std::nullopt;
}

std::optional<ComingDay> NextStoredAnniversary(TDateTime day, const AnniversaryFile& list)
{
    std::optional<ComingDay> first;
    for (const auto& entry : list.Anniversaries) {
        const std::optional<TDateTime> next = NextAnniversaryDate(entry, day);
        if (next && (!first || *next < first->Day)) first = ComingDay{*next, FromUtf8(entry.Name)};
    }
    return first;
}

std::u16string WhenText(TDateTime day, TDateTime from)
{
    const int left = DaysBetween(from, day);
    if (left == 0) return u"今天";
    if (left == 1) return u"明天";
    const DateParts parts = SplitDate(day);
    std::u16string text;
    // A day of another year says which.
    if (parts.Year != SplitDate(from).Year) text = Number(parts.Year) + u"年";
    text += Number(parts.Month) + u"月" + Number(parts.Day) + u"日";
    text += u"（還有 " + Number(left) + u" 天）";
    return text;
}

std::u16string ToolTipOf(TDateTime day, const AnniversaryFile& list, OfficialCalendar* official)
{
    std::u16string text = WithOfficialDay(DayDescriptionOf(PageVariant::Dialog, day), official, day);
    for (const auto& name : AnniversaryNamesOn(list, day)) text += u" " + name;
    if (official != nullptr)
        if (const std::u16string notice = TomorrowNotice(day, *official); !notice.empty()) text += u"\n" + notice;
    if (const auto festival = NextFestival(day))
        text += u"\n下一個節日：" + festival->Name + u" " + WhenText(festival->Day, day);
    if (const auto term = NextSolarTerm(day)) text += u"\n下一個節氣：" + term->Name + u" " + WhenText(term->Day, day);
    if (const auto anniversary = NextStoredAnniversary(day + 1, list))
        text += u"\n下一個紀念日：" + anniversary->Name + u" " + WhenText(anniversary->Day, day);
    if (official != nullptr)
        if (const auto off = NextOfficialDayOff(day, *official))
            text += u"\n下一個放假日：" + off->Name + u" " + WhenText(off->Day, day);
    return text;
}

std::vector<std::u16string> ReminderLines(TDateTime day, const AnniversaryFile& list, OfficialCalendar* official)
{
    std::vector<std::u16string> lines;
    for (const auto& name : FestivalsOf(day)) lines.push_back(u"今天是" + name);
    for (const FolkFestival& folk : FolkFestivalsOn(day)) lines.push_back(u"今天是" + std::u16string(folk.Name));
    for (const auto& entry : AnniversariesOn(list, day))
        lines.push_back(u"今天是" + FromUtf8(entry.Name) + u"（農曆" + LunarDateWords(entry.Day) + u"）");
    // The days ahead, as far as the list's remind-days: festivals, holidays
    // and solar terms as well as the anniversaries.
    const int ahead = std::clamp(list.RemindDays, 0, LongestRemindDays);
    for (int i = 1; i <= ahead; ++i) {
        const TDateTime next = day + i;
        const DateParts parts = SplitDate(next);
        const std::u16string date = Number(parts.Month) + u"月" + Number(parts.Day) + u"日";
        std::vector<std::u16string> names = FestivalsOf(next);
        for (const FolkFestival& folk : FolkFestivalsOn(next)) names.emplace_back(folk.Name);
        for (const auto& name : names)
            lines.push_back(i == 1 ? u"明天是" + name : name + u"：還有 " + Number(i) + u" 天（" + date + u"）");
        for (const auto& entry : AnniversariesOn(list, next))
            lines.push_back(FromUtf8(entry.Name) + u"：還有 " + Number(i) + u" 天（" + date + u"，農曆" +
                            LunarDateWords(entry.Day) + u"）");
    }
    if (official != nullptr)
        if (std::u16string notice = TomorrowNotice(day, *official); !notice.empty()) lines.push_back(std::move(notice));
    return lines;
}

std::u16string ReminderTitle(TDateTime day)
{
    const DateParts parts = SplitDate(day);
    std::u16string title = Number(parts.Month) + u"月" + Number(parts.Day) + u"日";
    if (const auto lunar = LunarDateOf(day)) title += u" 農曆" + LunarDateWords(*lunar);
    return title;
}

std::vector<std::u16string> NotYetShown(const std::vector<std::u16string>& lines,
                                        const std::vector<std::u16string>& shown)
{
    std::vector<std::u16string> fresh;
    for (const auto& line : lines)
        if (std::find(shown.begin(), shown.end(), line) == shown.end()) fresh.push_back(line);
    return fresh;
}
