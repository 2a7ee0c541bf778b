#include "AlmanacText.h"

#include <cstdint>
#include <vector>

#include "Almanac.h"
#include "DateCn.h"
#include "DayText.h"

using namespace almanac;

namespace {

std::string U8(std::u16string_view s) { return ToUtf8(s); }
std::string Letter(char16_t c) { return ToUtf8(std::u16string_view(&c, 1)); }

// The names with a space between; the first `most` of them and "…" when more follow.
std::string Joined(const std::vector<std::u16string>& names, std::size_t most = SIZE_MAX)
{
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < most; ++i) out += (i ? " " : "") + U8(names[i]);
    return names.size() > most ? out + "…" : out;
}

std::string LuckyHours(const AlmanacDay& a)
{
    std::string out;
    for (const AlmanacHour& h : a.Hours)
        if (h.Lucky) out += (out.empty() ? "" : " ") + Letter(Branches[h.Branch]) + " " + U8(h.Span);
    return out;
}

// The activities the title names of 宜 and of 忌.
constexpr std::size_t SummaryNames = 3;

}  // namespace

std::string AlmanacPageText(TDateTime date)
{
    const AlmanacDay a = Almanac(date);
    const LunarExtent extent = LunarExtent::Computed;
    const std::string god = U8(DayGods[a.DayGod]) + "（" + U8(a.DayGodKind()) + "）";
    const std::string mansion = U8(a.MansionText) + (a.MansionLucky ? "（吉）" : "（凶）");
    std::string out;
    out += U8(FormatDatePattern(u"yyyy-mm-dd", TFormatSettings{}, date)) + "  農曆" +
           U8(LunarMonthWords(date, extent)) + U8(LunarDayName(date, extent)) + "  " + U8(a.DayPillar.Text()) +
           "日 " + U8(a.Month.Month.Text()) + "月\n";
    out += "宜：" + (a.Suitable.empty() ? std::string("諸事不宜") : Joined(a.Suitable)) + "\n";
    out += "忌：" + (a.Avoid.empty() ? std::string("—") : Joined(a.Avoid)) + "\n";
    out += "沖煞：沖" + U8(a.ClashAnimal()) + "（" + U8(a.ClashPillar.Text()) + "）煞" + Letter(a.Sha) + "\n";
    out += "建除：" + Letter(Officers[a.Officer]) + "日　值神：" + god + "\n";
    out += "宿：" + mansion + "　胎神：" + U8(a.FetusGod) + "\n";
    out += "彭祖：" + U8(a.PengzuStem) + "　" + U8(a.PengzuBranch) + "\n";
    out += "吉時：" + LuckyHours(a) + "\n";
    out += "吉神：" + (a.LuckyGods.empty() ? std::string("—") : Joined(a.LuckyGods)) + "\n";
    out += "凶煞：" + (a.UnluckyGods.empty() ? std::string("—") : Joined(a.UnluckyGods)) + "\n";
    // The school's own line says what of it is followed and what is not.
    out += "注：" + U8(MonthRuleNote(a)) + "；胎神依六甲胎神；" + U8(a.SchoolNote) + "\n";
    return out;
}

std::string AlmanacDescription(TDateTime date)
{
    if (!InAlmanacRange(date)) return {};
    std::string text = AlmanacPageText(date);
    text.erase(0, text.find("  ") + 2);  // the date: the event says the day already
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string AlmanacSummary(TDateTime date)
{
    if (!InAlmanacRange(date)) return {};
    const AlmanacDay a = Almanac(date);
    std::string text = a.Suitable.empty() ? "諸事不宜" : "宜 " + Joined(a.Suitable, SummaryNames);
    if (!a.Avoid.empty()) text += " 忌 " + Joined(a.Avoid, SummaryNames);
    return text;
}
