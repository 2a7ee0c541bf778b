#include "OfficialDayTexts.h"

namespace {

constexpr std::u16string_view WeekdayNames[7]{u"日", u"一", u"二", u"三", u"四", u"五", u"六"};  // 1 Sunday first

}  // namespace

std::u16string TomorrowNotice(TDateTime today, OfficialCalendar& official)
{
    const TDateTime tomorrow = today + 1;
    const std::optional<OfficialDay> day = official.Find(tomorrow);
    if (!day) return {};
    switch (OfficialMarkOf(*day, tomorrow)) {
    case OfficialMark::DayOff: return day->Name.empty() ? u"明天放假" : u"明天放假：" + day->Name;
    case OfficialMark::MakeUpWorkday:
        return u"明天補行上班：星期" + std::u16string(WeekdayNames[WeekdayNumber(tomorrow) - 1]) + u"要上班";
    case OfficialMark::None: break;
    }
    return {};
}

std::optional<NextDayOff> NextOfficialDayOff(TDateTime today, OfficialCalendar& official, int horizon)
{
    for (int i = 1; i <= horizon; ++i) {
        const TDateTime next = today + i;
        const std::optional<OfficialDay> day = official.Find(next);
        if (!day) return std::nullopt;  // past the data: nothing known
        if (day->DayOff && (!day->Name.empty() || OfficialMarkOf(*day, next) == OfficialMark::DayOff))
            return NextDayOff{next, day->Name.empty() ? u"放假" : day->Name};
    }
    return std::nullopt;
}
