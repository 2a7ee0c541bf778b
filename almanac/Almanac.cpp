#include "Almanac.h"

#include <bitset>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "AlmanacSchool.h"
#include "AlmanacRules.h"
#include "DateCn.h"

namespace almanac {
namespace {

constexpr LunarExtent Extent = LunarExtent::Computed;

// 彭祖百忌, by stem and by branch.
// Texts in place, without pointers to relocate as a program starts.
constexpr char16_t PengzuStems[10][9]{
    u"甲不開倉財物耗散", u"乙不栽植千株不長", u"丙不修灶必見災殃", u"丁不剃頭頭必生瘡", u"戊不受田田主不祥",
    u"己不破券二比並亡", u"庚不經絡織機虛張", u"辛不合醬主人不嘗", u"壬不汲水更難提防", u"癸不詞訟理弱敵強"};
constexpr char16_t PengzuBranches[12][9]{
    u"子不問卜自惹禍殃", u"丑不冠帶主不還鄉", u"寅不祭祀神鬼不嘗", u"卯不穿井水泉不香",
    u"辰不哭泣必主重喪", u"巳不遠行財物伏藏", u"午不苫蓋屋主更張", u"未不服藥毒氣入腸",
    u"申不安床鬼祟入房", u"酉不會客醉坐顛狂", u"戌不吃犬作怪上床", u"亥不嫁娶不利新郎"};

// 二十八宿 with its 七曜 (木金土日月火水, over and over) and its animal.
constexpr std::u16string_view MansionNames = u"角亢氐房心尾箕斗牛女虛危室壁奎婁胃昴畢觜參井鬼柳星張翼軫";
constexpr std::u16string_view MansionAnimals = u"蛟龍貉兔狐虎豹獬牛蝠鼠燕豬貐狼狗雉雞烏猴猿犴羊獐馬鹿蛇蚓";
constexpr std::u16string_view SevenLights = u"木金土日月火水";

// 煞: 南 on 申子辰 days, 北 on 寅午戌, 西 on 亥卯未, 東 on 巳酉丑.
constexpr std::array<char16_t, 4> ShaByBranch{u'南', u'東', u'北', u'西'};  // branch % 4: 子 丑 寅 卯

// The day of the month's 節 (term 2 * month - 1), 0 outside the tables.
int JieDayOfMonth(int year, int month) noexcept
{
    for (int d = 1; d <= 15; ++d)
        if (SolarTermIndex(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                           static_cast<std::uint16_t>(d), Extent) == 2 * month - 1)
            return d;
    return 0;
}

std::u16string Clock(int hour) { return {static_cast<char16_t>(u'0' + hour / 10), static_cast<char16_t>(u'0' + hour % 10), u':', u'0', u'0'}; }

}  // namespace

bool InAlmanacRange(TDateTime day) noexcept
{
    const int year = DateYear(day);
    return year >= 1901 && year <= LastLunarYear(Extent);
}

AlmanacMonth AlmanacMonthOf(TDateTime day) noexcept
{
    const DateParts p = SplitDate(day);
    const int jie = JieDayOfMonth(p.Year, p.Month);
    const bool after = jie != 0 && p.Day >= jie;
    const int branch = after ? p.Month % 12 : (p.Month + 11) % 12;  // 節 of January begins 丑, of February 寅
    // The almanac's year begins at 立春: January, and February before it, belong to the year before.
    const int solarYear = (p.Month == 1 || (p.Month == 2 && !after)) ? p.Year - 1 : p.Year;
    const int fromTiger = (branch + 10) % 12;  // 寅 0 .. 丑 11
    // 1984 (甲子) began with 丙寅, index 2.
    const long months = (static_cast<long>(solarYear) - 1984) * 12 + fromTiger + 2;
    AlmanacMonth m;
    m.Month = Pillar{static_cast<int>((months % 60 + 60) % 60)};
    if (after) {
        m.JieDay = day - (p.Day - jie);
        m.JieTerm = 2 * p.Month - 1;
    } else if (p.Year > 1901 || p.Month > 1) {
        const int prevMonth = p.Month == 1 ? 12 : p.Month - 1;
        const int prevYear = p.Month == 1 ? p.Year - 1 : p.Year;
        const int prevJie = JieDayOfMonth(prevYear, prevMonth);
        if (prevJie != 0) {
            m.JieDay = MakeDate(static_cast<std::uint16_t>(prevYear), static_cast<std::uint16_t>(prevMonth),
                                static_cast<std::uint16_t>(prevJie));
            m.JieTerm = 2 * prevMonth - 1;
        }
    }
    return m;
}

AlmanacDay Almanac(TDateTime day)
{
    day = static_cast<double>(static_cast<std::int64_t>(day));
    const School& school = XieJiSchool();
    const CompiledSchool& compiled = Compiled(school);

    AlmanacDay a;
    a.Day = day;
    a.DayPillar = DayPillar(day);
    a.Month = AlmanacMonthOf(day);
    a.JieToday = a.Month.JieDay == day;
    if (a.JieToday) {
        if (const auto moment = SolarTermMomentOf(day, Extent)) {
            const int minute = moment->Minute + 1440 * static_cast<int>(moment->Day - day);
            if (minute < 60 || minute >= 1380) a.JieMinuteNearMidnight = minute;
        }
    }
    const int dayBranch = a.DayPillar.Branch();
    const int dayStem = a.DayPillar.Stem();
    const int monthBranch = a.Month.Month.Branch();

    a.Officer = (dayBranch - monthBranch + 12) % 12;
    a.DayGod = GodOfBranch(monthBranch, dayBranch);
    a.DayGodLucky = IsYellowPath(a.DayGod);
    a.ClashBranch = (dayBranch + 6) % 12;
    a.ClashPillar = PillarOf((dayStem + 4) % 10, a.ClashBranch);
    a.Sha = ShaByBranch[dayBranch % 4];
    a.PengzuStem = PengzuStems[dayStem];
    a.PengzuBranch = PengzuBranches[dayBranch];

    a.Mansion = MansionIndex(day);
    a.MansionText = {MansionNames[a.Mansion], SevenLights[a.Mansion % 7], MansionAnimals[a.Mansion]};
    a.MansionLucky = school.MansionLucky[a.Mansion];
    a.FetusGod = FetusGodOf(school, a.DayPillar);
    a.School = school.Name;
    a.SchoolNote = school.Note;

    const DayFacts facts = FactsOf(day, a.Month);
    const SchoolVerdict verdict = Judge(compiled, school, facts);
    a.Suitable = verdict.Suitable;
    a.Avoid = verdict.Avoid;
    a.LuckyGods = verdict.LuckyGods;
    a.UnluckyGods = verdict.UnluckyGods;

    for (int b = 0; b < 12; ++b) {
        AlmanacHour& h = a.Hours[b];
        h.Branch = b;
        h.HourPillar = PillarOf((dayStem % 5 * 2 + b) % 10, b);
        h.God = GodOfBranch(dayBranch, b);
        h.Lucky = IsYellowPath(h.God);
        h.Span = Clock((b * 2 + 23) % 24) + u"–" + Clock((b * 2 + 1) % 24);
    }
    return a;
}

std::u16string MonthRuleNote(const AlmanacDay& day)
{
    std::u16string note = u"月柱依節令：節氣當日（UTC+8）起換月";
    if (day.JieToday) {
        note += u"；今日" + SolarTermName(day.Day, Extent) + u"交節";
        if (day.JieMinuteNearMidnight) {
            int minute = *day.JieMinuteNearMidnight;
            std::u16string when = minute < 0 ? u"前一日" : minute >= 1440 ? u"次日" : u"";
            minute = (minute % 1440 + 1440) % 1440;
            when += {static_cast<char16_t>(u'0' + minute / 600), static_cast<char16_t>(u'0' + minute / 60 % 10), u':',
                     static_cast<char16_t>(u'0' + minute % 60 / 10), static_cast<char16_t>(u'0' + minute % 10)};
            note += u"於" + when + u"，距子夜不足一小時，他派或以時刻換月";
        }
    }
    return note;
}

}  // namespace almanac
