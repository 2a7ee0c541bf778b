// The school of 協紀辨方書 against the book's own statements: the positions
// of its 義例 and 立成, its 陰陽不將 list, the month-by-month rules of its
// 宜忌 (卷十), whole days judged by hand, and the start of 土王用事.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "Almanac.h"
#include "AlmanacRules.h"
#include "AlmanacSchool.h"
#include "DateCn.h"

using namespace almanac;

namespace {

TDateTime D(int y, int m, int d) { return MakeDate(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m), static_cast<std::uint16_t>(d)); }
std::string U8(std::u16string_view s) { return ToUtf8(s); }

constexpr std::u16string_view StemLetters = u"甲乙丙丁戊己庚辛壬癸";
constexpr std::u16string_view BranchLetters = u"子丑寅卯辰巳午未申酉戌亥";

Pillar P(std::u16string_view pillar)
{
    return PillarOf(static_cast<int>(StemLetters.find(pillar[0])), static_cast<int>(BranchLetters.find(pillar[1])));
}

int FromTiger(char16_t monthBranch) { return (static_cast<int>(BranchLetters.find(monthBranch)) + 10) % 12; }

// A day of the month of `monthBranch` with pillar `pillar`, and nothing that
// depends on the calendar (no lunar day, no 節 nearby, not 土王用事).
DayFacts Facts(char16_t monthBranch, std::u16string_view pillar)
{
    DayFacts f;
    f.Day = P(pillar);
    f.MonthFromTiger = FromTiger(monthBranch);
    return f;
}

bool Stands(std::u16string_view spirit, const DayFacts& f)
{
    const School& school = XieJiSchool();
    const CompiledSchool& c = Compiled(school);
    // Every spirit is looked at through the masks, listed or not.
    for (std::size_t i = 0; i < school.Spirits.size(); ++i)
        if (school.Spirits[i].Name.View() == spirit) {
            SpiritMask standing = c.Standing[f.MonthFromTiger][f.Day.Index];
            if (f.EarthKing) standing = (standing & ~c.EarthKingMoves) | c.EarthKingStanding[f.Day.Index];
            return standing.test(i);
        }
    ADD_FAILURE() << "no spirit " << U8(spirit);
    return false;
}

// "宜", "忌" or "" for an activity on a day.
std::string Mark(const DayFacts& f, std::u16string_view activity)
{
    const SchoolVerdict v = Judge(Compiled(XieJiSchool()), XieJiSchool(), f);
    const auto has = [&](const std::vector<std::u16string>& list) {
        return std::find(list.begin(), list.end(), activity) != list.end();
    };
    EXPECT_FALSE(has(v.Suitable) && has(v.Avoid)) << U8(activity);
    return has(v.Suitable) ? "宜" : has(v.Avoid) ? "忌" : "";
}

std::string Joined(const std::vector<std::u16string>& list)
{
    std::u16string out;
    for (const auto& s : list) out += (out.empty() ? u"" : u" ") + s;
    return U8(out);
}

}  // namespace

TEST(AlmanacBook, PositionsOfTheYiLi)
{
    const struct {
        const char16_t* spirit;
        char16_t month;
        const char16_t* pillar;
        bool stands;
        const char* where;
    } cases[] = {
        {u"天德", u'寅', u"丁卯", true, "卷五: 正月丁"},
        {u"天德", u'子', u"丁巳", false, "十一月巽: a direction, no day (通書子月巳月誤載天德)"},
        {u"天德合", u'卯', u"丁巳", false, "四仲之月天德居四維故無合"},
        {u"守日", u'寅', u"甲辰", true, "卷五: 春辰夏未秋戌冬丑 (易守牢)"},
        {u"守日", u'寅', u"乙酉", false, "the old 守日 春酉"},
        {u"守日", u'申', u"壬戌", true, "秋戌"},
        {u"鳴吠", u'卯', u"甲午", true, "卷九: 甲午丙午庚午壬午…"},
        {u"鳴吠", u'卯', u"庚寅", false, "通書誤以庚寅壬寅為鳴吠"},
        {u"鳴吠對", u'卯', u"庚寅", true, "卷九: 丙子庚子壬子甲寅丙寅庚寅壬寅…"},
        {u"鳴吠對", u'卯', u"甲午", false, "通書誤以甲午為鳴吠對"},
        {u"八專", u'午', u"丁未", true, "卷五: 丁未己未庚申甲寅癸丑"},
        {u"八專", u'午', u"辛酉", false, "not among the five"},
        {u"八風", u'寅', u"丁巳", true, "卷五: 春丁丑丁巳"},
        {u"八風", u'寅', u"己酉", false, "通書丁巳譌己酉"},
        {u"八風", u'申', u"丁亥", true, "秋丁未丁亥"},
        {u"天狗", u'申', u"丙戌", true, "卷四: 天狗為申建之戌止一位"},
        {u"天狗", u'寅', u"丙辰", false, "not every 滿日"},
        {u"臨日", u'寅', u"甲午", true, "卷六: 正月午二月亥"},
        {u"臨日", u'卯', u"乙亥", true, "二月亥"},
        {u"天后", u'寅', u"甲申", true, "卷六: 天后與驛馬同位"},
        {u"吉期", u'寅', u"丁卯", true, "卷四: 常居月建前一辰"},
        {u"天巫", u'寅', u"丙辰", true, "卷四: 常居月建前二辰"},
        {u"福德", u'寅', u"丙辰", true, "卷四: 福德常居月建前二辰"},
        {u"天醫", u'寅', u"甲戌", true, "卷四: 正月起戌順行"},
        {u"往亡", u'巳', u"丁亥", true, "卷六: 四月在亥"},
        {u"地囊", u'卯', u"乙未", true, "卷六: 二月乙未 (譌癸未)"},
        {u"地囊", u'卯', u"癸未", false, "the old 癸未"},
        {u"天願", u'寅', u"乙亥", true, "卷五: 正月乙亥 (譌甲午)"},
        {u"九空", u'寅', u"甲辰", true, "卷五: 正月在辰逆行四季"},
        {u"九空", u'寅', u"乙卯", false, "通書誤與九坎同行"},
        {u"歸忌", u'卯', u"戊寅", true, "卷六: 仲月寅"},
        {u"復日", u'寅', u"甲子", true, "奏議: 正月以甲日為復日"},
        {u"復日", u'寅', u"庚午", false, "通書誤以正月之庚日…為復日"},
        {u"復日", u'丑', u"己巳", true, "季月 the 土 of the 月建"},
        {u"陰陽大會", u'寅', u"甲戌", true, "卷四: 正月大會甲戌"},
        {u"陰陽小會", u'卯', u"己卯", true, "卷十: 二月己卯為陰陽小會"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Stands(c.spirit, Facts(c.month, c.pillar)), c.stands)
            << U8(c.spirit) << " " << U8(std::u16string(1, c.month)) << "月 " << U8(c.pillar) << ": " << c.where;
}

TEST(AlmanacBook, MotherGranaryInEarthKing)
{
    // 卷五: 母倉 冬申酉, 土王後巳午.
    DayFacts f = Facts(u'丑', u"癸巳");
    EXPECT_FALSE(Stands(u"母倉", f));
    f.EarthKing = true;
    EXPECT_TRUE(Stands(u"母倉", f));
    f.Day = P(u"甲申");
    EXPECT_FALSE(Stands(u"母倉", f));
}

TEST(AlmanacBook, NotGeneralAsTheBookLists)
{
    // 卷四 陰陽不將, 歷例: the days of each month.
    const char16_t* months[12] = {
        u"辛亥 辛丑 辛卯 庚子 庚寅 己亥 己丑 己卯 丁亥 丁丑 丁卯 丙子 丙寅",
        u"庚戌 庚子 庚寅 己亥 己丑 丁亥 丁丑 丙戌 丙子 丙寅 乙亥 乙丑",
        u"己酉 己亥 己丑 丁酉 丁亥 丁丑 丙戌 丙子 乙酉 乙亥 乙丑 甲戌 甲子",
        u"丁酉 丁亥 丙申 丙戌 丙子 乙酉 乙亥 甲申 甲戌 甲子 戊申 戊戌 戊子",
        u"丙申 丙戌 乙未 乙酉 乙亥 甲申 甲戌 戊申 戊戌 癸未 癸酉 癸亥",
        u"乙未 乙酉 甲午 甲申 甲戌 戊午 戊申 戊戌 癸未 癸酉 壬午 壬申 壬戌",
        u"乙巳 乙未 乙酉 甲午 甲申 戊午 戊申 癸巳 癸未 癸酉 壬午 壬申",
        u"甲辰 甲午 甲申 戊辰 戊午 戊申 癸巳 癸未 壬辰 壬午 壬申 辛巳 辛未",
        u"戊辰 戊午 癸卯 癸巳 癸未 壬辰 壬午 辛卯 辛巳 辛未 庚辰 庚午",
        u"癸卯 癸巳 壬寅 壬辰 壬午 辛卯 辛巳 庚寅 庚辰 庚午 己卯 己巳",
        u"壬寅 壬辰 辛丑 辛卯 辛巳 庚寅 庚辰 己丑 己卯 己巳 丁丑 丁卯 丁巳",
        u"辛丑 辛卯 庚子 庚寅 庚辰 己丑 己卯 丁丑 丁卯 丙子 丙寅 丙辰",
    };
    for (int m = 0; m < 12; ++m) {
        std::set<int> listed;
        const std::u16string_view list = months[m];
        for (std::size_t at = 0; at < list.size(); at += 3) listed.insert(P(list.substr(at, 2)).Index);
        const char16_t branch = BranchLetters[(m + 2) % 12];
        for (int p = 0; p < 60; ++p)
            EXPECT_EQ(Stands(u"不將", Facts(branch, Pillar{p}.Text())), listed.count(p) == 1)
                << U8(std::u16string(1, branch)) << "月 " << U8(Pillar{p}.Text());
    }
}

TEST(AlmanacBook, RankingsOfTheYiJi)
{
    // Each a day the book's 宜忌 (卷十) names, with and without what changes it.
    const struct {
        char16_t month;
        const char16_t* pillar;
        const char16_t* activity;
        const char* mark;
        const char* rule;
    } cases[] = {
        {u'寅', u"丙子", u"求醫", "忌", "災煞: 寅申巳亥月值開日與月德併止忌…求醫療病"},
        {u'寅', u"丙子", u"嫁娶", "宜", "…餘皆不忌 (and 月德 suits it)"},
        {u'寅', u"庚子", u"嫁娶", "", "不與德神併凡所忌者則不註宜"},
        {u'寅', u"庚子", u"開市", "", "…所宜者亦不註忌 (開日 suits it)"},
        {u'子', u"壬午", u"祭祀", "宜", "月破: 子午月值災煞與月德併不忌祭祀"},
        {u'子', u"壬午", u"解除", "忌", "…仍忌解除求醫療病破屋壞垣"},
        {u'子', u"甲午", u"祭祀", "忌", "…不與德合併諸事皆忌"},
        {u'巳', u"辛巳", u"祈福", "宜", "月建: 與天德併止忌營建…破土，餘皆不忌"},
        {u'巳', u"辛巳", u"修造", "忌", "…止忌營建宮室…興造動土"},
        {u'巳', u"癸巳", u"祈福", "忌", "月建 without a virtue"},
        {u'未', u"己未", u"祈福", "忌", "未月己未日為陽錯不作德合論"},
        {u'寅', u"丙戌", u"祈福", "宜", "月厭: 寅申月值成日與月德併止忌行幸…嫁娶…"},
        {u'寅', u"丙戌", u"嫁娶", "忌", "…止忌…嫁娶"},
        {u'子', u"甲子", u"沐浴", "宜", "月厭: 子午月厭建會與天赦併如常例"},
        {u'子', u"丙子", u"沐浴", "忌", "…不與天赦併諸事皆忌"},
        {u'卯', u"甲午", u"嫁娶", "", "平日: 卯酉月值天吏與月德併凡所忌者則不註宜"},
        {u'卯', u"丙午", u"嫁娶", "忌", "…不與德合併如常例"},
        {u'寅', u"丁巳", u"嫁娶", "", "平日: 寅月值月刑從月刑論 (值相日六害與德合併不宜不忌)"},
        {u'寅', u"己巳", u"嫁娶", "忌", "…不與德合併如常例"},
        {u'寅', u"庚申", u"沐浴", "忌", "四廢: 與月破併諸事皆忌"},
        {u'寅', u"丙辰", u"赴任", "宜", "滿日: 寅申月值守日與月恩併則不忌"},
        {u'寅', u"甲辰", u"赴任", "忌", "滿日 without a virtue"},
        {u'午', u"丙戌", u"嫁娶", "宜", "五墓: 五月十一月與月德併則不忌"},
        {u'巳', u"丙戌", u"嫁娶", "忌", "五墓 in another month"},
        {u'寅', u"癸卯", u"嫁娶", "", "大時: 寅申巳亥月值除日官日止忌軍事"},
        {u'申', u"戊戌", u"祭祀", "忌", "天狗: 申月…忌祭祀與德合併猶忌"},
        {u'申', u"戊戌", u"祈福", "", "凡天狗寅日忌祭祀不註宜求福祈嗣"},
        {u'寅', u"乙亥", u"訂盟", "宜", "四窮: 惟正月乙亥與天願併止忌軍事，餘皆不忌"},
        {u'卯', u"丙戌", u"求醫", "", "月煞: 卯酉月值六合，不與德願併凡所忌者則不註宜"},
        {u'卯', u"甲戌", u"求醫", "宜", "鋪註條例: 二月甲戌德合與赦願所會之辰諸事不忌 (else 止忌求醫療病)"},
        {u'未', u"壬申", u"嫁娶", "", "劫煞: 辰戌丑未月值除日相日，不與德神併凡所忌者則不註宜"},
        {u'未', u"壬申", u"訂盟", "", "鋪註條例: 凡吉凶相抵不註忌嫁娶亦不註忌結婚姻 (its 五離 wants a virtue)"},
        {u'未', u"壬申", u"會親友", "忌", "五離: 宴會 has no such tie"},
        {u'未', u"壬申", u"安床", "忌", "申日 forbids whatever the virtues: 如遇德猶忌之日則仍註忌"},
        {u'辰', u"己巳", u"立券", "", "劫煞: 辰戌丑未月值除日, 吉凶相抵"},
        {u'辰', u"己巳", u"開倉", "忌", "…亦不註忌開倉庫出貨財，如遇專忌之日 (五虛) 則仍註忌"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mark(Facts(c.month, c.pillar), c.activity), c.mark)
            << U8(std::u16string(1, c.month)) << "月 " << U8(c.pillar) << " " << U8(c.activity) << ": " << c.rule;
}

TEST(AlmanacBook, SeasonsOfTheActivities)
{
    // 卷十一: 畋獵 宜霜降後立春前, 取魚 宜雨水後立夏前, 伐木 宜立冬後立春前 and
    // 「冬至日又不註伐木」: the season counts from the day of its term.
    const struct {
        char16_t month;
        const char16_t* pillar;
        int term;
        bool solstice;
        const char16_t* activity;
        const char* mark;
    } cases[] = {
        {u'寅', u"乙未", 3, false, u"取魚", ""},  {u'寅', u"乙未", 4, false, u"取魚", "宜"},
        {u'戌', u"乙卯", 19, false, u"畋獵", ""}, {u'戌', u"乙卯", 20, false, u"畋獵", "宜"},
        {u'子', u"辛未", 23, false, u"伐木", "宜"}, {u'子', u"辛未", 24, true, u"伐木", ""},
    };
    // The term last begun, through the calendar: the last term day walking back.
    for (TDateTime d = D(1901, 2, 10); d <= D(2100, 12, 31); d += 1) {
        int term = 0;
        for (TDateTime e = d; term == 0; e -= 1) {
            const DateParts p = SplitDate(e);
            term = SolarTermIndex(p.Year, p.Month, p.Day, LunarExtent::Computed);
        }
        ASSERT_EQ(FactsOf(d, AlmanacMonthOf(d)).Term, term) << U8(FormatDatePattern(u"yyyy-mm-dd", {}, d));
    }
    for (const auto& c : cases) {
        DayFacts f = Facts(c.month, c.pillar);
        f.Term = c.term;
        f.SolsticeEquinox = c.solstice;
        EXPECT_EQ(Mark(f, c.activity), c.mark) << U8(c.activity) << " in term " << c.term;
    }
}

TEST(AlmanacBook, DaysOfTheYearTheTermsAndTheMoon)
{
    // On 寅月丙子 (開日, 月德: 嫁娶 開市 會親友 宜, 祭祀 宜) the days of 卷十's
    // 上朔 四離 四絕 (止不忌祭祀…，餘事皆忌，與德合赦願併猶忌), 晦日 (餘事雖不忌亦不註宜),
    // 月忌 (止註祭祀宴會…，餘事不註) and 長星 (忌…開市…).
    const struct {
        const char* day;
        void (*set)(DayFacts&);
        const char* marriage;  // 嫁娶
        const char* market;    // 開市
        const char* feast;     // 會親友
        const char* offering;  // 祭祀
    } cases[] = {
        {"plain", [](DayFacts&) {}, "宜", "宜", "宜", "宜"},
        {"四離", [](DayFacts& f) { f.TermTomorrow = 6; }, "忌", "忌", "忌", "宜"},
        {"四絕", [](DayFacts& f) { f.TermTomorrow = 3; }, "忌", "忌", "忌", "宜"},
        {"上朔 of a 庚 year (己亥, 聖心)", [](DayFacts& f) { f.YearStem = 6, f.Day = P(u"己亥"); }, "忌", "忌", "忌", "宜"},
        {"晦日", [](DayFacts& f) { f.LastLunarDay = true; }, "", "", "", "宜"},
        {"月忌 (初五)", [](DayFacts& f) { f.LunarMonth = 1, f.LunarDay = 5; }, "", "", "宜", "宜"},
        {"長星 (正月初七)", [](DayFacts& f) { f.LunarMonth = 1, f.LunarDay = 7; }, "宜", "忌", "宜", "宜"},
        {"短星 (八月十九)", [](DayFacts& f) { f.LunarMonth = 8, f.LunarDay = 19; }, "宜", "忌", "宜", "宜"},
    };
    for (const auto& c : cases) {
        DayFacts f = Facts(u'寅', u"丙子");
        c.set(f);
        EXPECT_EQ(Mark(f, u"嫁娶"), c.marriage) << c.day;
        EXPECT_EQ(Mark(f, u"開市"), c.market) << c.day;
        EXPECT_EQ(Mark(f, u"會親友"), c.feast) << c.day;
        EXPECT_EQ(Mark(f, u"祭祀"), c.offering) << c.day;
    }
    // Through the calendar: 2026-12-21 is the eve of 冬至, 2026-02-03 of 立春.
    for (const TDateTime day : {D(2026, 12, 21), D(2026, 2, 3)}) {
        const AlmanacDay a = Almanac(day);
        EXPECT_NE(std::find(a.Avoid.begin(), a.Avoid.end(), u"嫁娶"), a.Avoid.end());
        EXPECT_EQ(std::find(a.Avoid.begin(), a.Avoid.end(), u"祭祀"), a.Avoid.end());
    }
}

TEST(AlmanacBook, WholeDaysByHand)
{
    const struct {
        int y, m, d;
        const char* suitable;
        const char* avoid;
        const char* why;
    } cases[] = {
        // 子月丙寅 滿日: 時德 (a blessing), 五虛 and 歸忌; 滿日 without 月德 or 月恩
        // forbids 赴任 訂盟 納采 求醫; 寅日忌祭祀 and 不註宜祈福求嗣; 歸忌 般移.
        {2026, 12, 18,
         "會親友 出行 進人口 解除 裁衣 修造 動土 上樑 經絡 開市 立券 交易 納財 補垣 栽種 牧養 破土 啟攢",
         "祭祀 赴任 訂盟 納采 移徙 入宅 求醫", "子月丙寅"},
        // 寅月丙子 開日 with 月德 and 災煞: 止忌求醫療病; 正月十五 (人神) 忌剃頭
        // 整手足甲; 開日 (生氣) 忌伐木畋獵取魚, 不註宜破土安葬啟攢; 觸水龍.
        {2026, 3, 3,
         "祭祀 祈福 求嗣 會親友 入學 出行 赴任 訂盟 納采 嫁娶 移徙 入宅 解除 沐浴 裁衣 修造 動土 上樑 開市 納財 開倉 "
         "穿井 安碓磑 栽種 牧養 納畜",
         "剃頭 整手足甲 求醫 伐木 畋獵 取魚 乘船", "寅月丙子"},
        // 申月甲寅: 月破 with 四廢 (and 月刑, no virtue): 諸事皆忌.
        {2026, 8, 8, "",
         "祭祀 祈福 求嗣 會親友 入學 冠笄 出行 赴任 訂盟 納采 嫁娶 進人口 移徙 入宅 安床 解除 沐浴 剃頭 整手足甲 求醫 "
         "裁衣 修造 動土 上樑 苫蓋 經絡 醞釀 開市 立券 交易 納財 開倉 穿井 安碓磑 補垣 掃舍 修飾垣牆 平治道塗 拆卸 "
         "伐木 捕捉 畋獵 取魚 乘船 栽種 牧養 納畜 破土 安葬 啟攢",
         "申月甲寅"},
    };
    for (const auto& c : cases) {
        const AlmanacDay a = Almanac(D(c.y, c.m, c.d));
        EXPECT_EQ(U8(std::u16string(1, Branches[a.Month.Month.Branch()]) + u"月" + a.DayPillar.Text()), c.why);
        EXPECT_EQ(Joined(a.Suitable), c.suitable) << c.why;
        EXPECT_EQ(Joined(a.Avoid), c.avoid) << c.why;
    }
}

TEST(AlmanacBook, EarthKingBeginsAtEighteenDegrees)
{
    // 土王用事 from the day (UTC+8) the Sun is 18° short of the 立: 2026's
    // summer one begins 19 days before 立秋 (07-19 23:48), not 18.
    const struct {
        int year, li;
        int y, m, d;
    } cases[] = {
        {2026, 3, 2026, 1, 17}, {2026, 9, 2026, 4, 17}, {2026, 15, 2026, 7, 19},
        {2026, 21, 2026, 10, 20}, {2027, 9, 2027, 4, 17}, {2027, 15, 2027, 7, 20},
    };
    for (const auto& c : cases) EXPECT_EQ(EarthKingBegins(c.year, c.li), D(c.y, c.m, c.d)) << c.year << " term " << c.li;
    // Through the day's entry: it stands from that day to the day before 立秋.
    const auto earthKing = [](TDateTime day) {
        const auto gods = Almanac(day).UnluckyGods;
        return std::find(gods.begin(), gods.end(), u"土王用事") != gods.end();
    };
    EXPECT_FALSE(earthKing(D(2026, 7, 18)));
    EXPECT_TRUE(earthKing(D(2026, 7, 19)));
    EXPECT_TRUE(earthKing(D(2026, 8, 6)));
    EXPECT_FALSE(earthKing(D(2026, 8, 7)));
    // Every spell of the range lasts 17 to 19 days (the Sun is fastest in
    // January), and to the day before its 立.
    for (int y = 1901; y <= 2100; ++y)
        for (const int li : {3, 9, 15, 21}) {
            const TDateTime begins = EarthKingBegins(y, li);
            int days = 0;
            TDateTime last = 0;
            for (TDateTime d = begins - 2; d < begins + 22; d += 1)
                if (FactsOf(d, AlmanacMonthOf(d)).EarthKing) ++days, last = d;
            EXPECT_TRUE(days >= 17 && days <= 19) << y << " term " << li << ": " << days;
            EXPECT_EQ(SolarTermIndex(DateYear(last + 1), SplitDate(last + 1).Month, SplitDate(last + 1).Day,
                                     LunarExtent::Computed), li) << y << " term " << li;
        }
}
