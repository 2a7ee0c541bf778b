// What the status icon says of Taiwan's office calendar: the day before a
// weekday off or a make-up workday, and the next day off, from the shipped years.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "OfficialDayTexts.h"
#include "TrayTexts.h"
#include "../../engine/tests/TestFolder.h"

namespace {

TDateTime Day(int y, int m, int d)
{
    return MakeDate(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m), static_cast<std::uint16_t>(d));
}

const std::filesystem::path Shipped = OFFICIAL_DAYS_DATA;

OfficialCalendar& ShippedYears()
{
    static OfficialCalendar calendar({Shipped});
    return calendar;
}

}  // namespace

TEST(OfficialDayTexts, TheDayBefore)
{
    struct Row {
        TDateTime today;
        std::u16string notice;
    } rows[] = {
        {Day(2025, 2, 7), u"明天補行上班：星期六要上班"},
        {Day(2017, 2, 17), u"明天補行上班：星期六要上班"},  // 調整上班 in the data
        {Day(2025, 4, 3), u"明天放假：兒童節及民族掃墓節"},
        {Day(2025, 1, 26), u"明天放假：小年夜"},              // a Sunday before a Monday off
        {Day(2025, 9, 28), u"明天放假：補假（孔子誕辰紀念日）"},  // added by the reissue
        {Day(2026, 2, 13), u""},                              // tomorrow a Saturday off: nothing to say
        {Day(2025, 2, 8), u""},                               // tomorrow a plain Sunday
        {Day(2025, 2, 9), u""},                               // tomorrow a plain Monday
        {Day(2027, 12, 31), u""},                             // tomorrow without data
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(ToUtf8(FormatDatePattern(u"yyyy-mm-dd", FormatSettings, r.today)));
        EXPECT_EQ(TomorrowNotice(r.today, ShippedYears()), r.notice);
        // The notice is a line of the day's reminder, sent once through the state file.
        const std::vector<std::u16string> lines = ReminderLines(r.today, AnniversaryFile{}, &ShippedYears());
        EXPECT_EQ(std::count(lines.begin(), lines.end(), r.notice), r.notice.empty() ? 0 : 1);
        const std::u16string tip = ToolTipOf(r.today, AnniversaryFile{}, &ShippedYears());
        if (!r.notice.empty()) {
            EXPECT_NE(tip.find(u"\n" + r.notice + u"\n"), std::u16string::npos);
        }
    }
}

// The eve of a festival that is a day off says it once, as the day off; a day
// off of another name leaves the festivals' own lines.
TEST(OfficialDayTexts, TheEveOfAFestivalOff)
{
    AnniversaryFile list;
    list.RemindDays = 1;
    struct Row {
        TDateTime today;
        std::vector<std::u16string> lines;
    } rows[] = {
        {Day(2025, 10, 5), {u"明天放假：中秋節"}},
        {Day(2026, 9, 24), {u"明天放假：中秋節"}},
        {Day(2025, 4, 3), {u"明天是清明", u"明天放假：兒童節及民族掃墓節"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(ToUtf8(FormatDatePattern(u"yyyy-mm-dd", FormatSettings, r.today)));
        EXPECT_EQ(ReminderLines(r.today, list, &ShippedYears()), r.lines);
    }
    EXPECT_EQ(ReminderLines(Day(2026, 9, 24), list), std::vector<std::u16string>{u"明天是中秋節"});  // no data: as before
}

// Every day of 2017-2027: the day before each weekday off and each make-up
// workday has its notice, and no other day has one.
TEST(OfficialDayTexts, EveryShippedDayBefore)
{
    for (int year = 2017; year <= 2027; ++year) {
        std::ifstream in(Shipped / (std::to_string(year) + ".csv"), std::ios::binary);
        std::string line;
        std::getline(in, line);  // the header
        int noticed = 0, due = 0;
        while (std::getline(in, line)) {
            const bool off = line.find(",2,") != std::string::npos;
            const bool weekend = line.find(",六,") != std::string::npos || line.find(",日,") != std::string::npos;
            const TDateTime date = Day(std::stoi(line.substr(0, 4)), std::stoi(line.substr(4, 2)), std::stoi(line.substr(6, 2)));
            const std::u16string notice = TomorrowNotice(date - 1, ShippedYears());
            due += off != weekend;
            noticed += !notice.empty();
            EXPECT_EQ(notice.empty(), off == weekend) << line;
            EXPECT_EQ(notice.rfind(off ? u"明天放假" : u"明天補行上班", 0), notice.empty() ? std::u16string::npos : 0u) << line;
        }
        EXPECT_EQ(noticed, due) << year;
    }
}

TEST(OfficialDayTexts, TheNextDayOffInTheToolTip)
{
    struct Row {
        TDateTime today;
        std::u16string line;  // "" for none
    } rows[] = {
        // Friday 2025-09-26: the holiday on Sunday, the Monday off for it.
        {Day(2025, 9, 26), u"下一個放假日：孔子誕辰紀念日 9月28日（週日），9月29日補假（還有 3 天）"},
        {Day(2025, 9, 28), u"下一個放假日：孔子誕辰紀念日 9月28日（週日），明天補假"},
        {Day(2025, 10, 20), u"下一個放假日：臺灣光復暨金門古寧頭大捷紀念日 10月25日（週六），10月24日補假（還有 4 天）"},
        {Day(2025, 3, 20), u"下一個放假日：補假（兒童節及民族掃墓節） 4月3日（還有 14 天）"},  // for a weekday holiday
        {Day(2025, 2, 7), u"下一個放假日：和平紀念日 2月28日（還有 21 天）"},
        {Day(2026, 2, 13), u"下一個放假日：農曆除夕 2月16日（還有 3 天）"},  // a Sunday off (小年夜) is a Sunday off anyway
        {Day(2027, 12, 20), u"下一個放假日：行憲紀念日 12月25日（週六），12月24日補假（還有 4 天）"},
        {Day(2027, 12, 27), u"下一個放假日：開國紀念日 2028年1月1日（週六），12月31日補假（還有 4 天）"},
        {Day(2027, 12, 31), u"下一個放假日：不明（行政機關辦公日曆只到 2027 年底）"},
        {Day(2028, 3, 1), u"下一個放假日：不明（沒有 2028 年的行政機關辦公日曆）"},
    };
    for (const Row& r : rows) {
        const std::u16string tip = ToolTipOf(r.today, AnniversaryFile{}, &ShippedYears());
        const std::size_t at = tip.find(u"下一個放假日：");
        if (r.line.empty()) {
            EXPECT_EQ(at, std::u16string::npos) << ToUtf8(tip);
        } else {
            ASSERT_NE(at, std::u16string::npos) << ToUtf8(tip);
            EXPECT_EQ(tip.substr(at), r.line);
        }
    }
    // The first line names today's official day as --day does.
    const std::u16string tip = ToolTipOf(Day(2025, 4, 4), AnniversaryFile{}, &ShippedYears());
    EXPECT_EQ(tip.substr(0, tip.find(u'\n')).substr(tip.find(u"放假")), u"放假：兒童節及民族掃墓節");
    // Without the office calendar the tooltip stays as it was.
    EXPECT_EQ(ToolTipOf(Day(2025, 4, 3), AnniversaryFile{}).find(u"放假"), std::u16string::npos);
}

// The running icon's calendar after another program imports a year (the
// government's first 2025 issue, without 9/29, 10/24 and 12/25): once the
// watch on the folders drops the years read, the tooltip follows; a year file
// that cannot be used is said in it.
TEST(OfficialDayTexts, AFreshImportWhileTheIconRuns)
{
    const TestFolder folder("tray-official");
    const std::filesystem::path imports = folder / "official-days";
    SetSharedOfficialDaysFolders({imports.string(), Shipped.string()});
    const TDateTime friday = Day(2025, 9, 26);
    const auto tip = [&] { return ToUtf8(ToolTipOf(friday, AnniversaryFile{}, &SharedOfficialCalendar())); };
    EXPECT_NE(tip().find("9月29日補假"), std::string::npos) << tip();

    std::ifstream in(Shipped / "2025.csv", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string first = bytes.str();
    for (const char* day : {"20250929,一,2,補假", "20251024,五,2,補假", "20251225,四,2,行憲紀念日"})
        first.replace(first.find(day), std::string(day).size(), std::string(day).substr(0, 13) + "0,");
    std::ofstream(folder / "first.csv", std::ios::binary) << first;
    ASSERT_EQ(ImportOfficialYear(folder / "first.csv", imports).Result, ImportResult::Done);
    EXPECT_NE(tip().find("9月29日補假"), std::string::npos) << "the years read stay until dropped";
    ForgetSharedOfficialYears();
    EXPECT_NE(tip().find("下一個放假日：中秋節 10月6日（還有 10 天）"), std::string::npos) << tip();

    std::ofstream(imports / "2026.csv") << "20260101,四,2,開國紀念日\n";
    ForgetSharedOfficialYears();
    const std::string december = ToUtf8(ToolTipOf(Day(2025, 12, 31), AnniversaryFile{}, &SharedOfficialCalendar()));
    EXPECT_NE(december.find("辦公日曆檔案有誤，未採用：" + (imports / "2026.csv").string() + ":1: 2026-01-02 is missing"),
              std::string::npos)
        << december;
    EXPECT_NE(december.find("下一個放假日：開國紀念日 明天"), std::string::npos) << "the shipped 2026 stands in: " << december;
    SetSharedOfficialDaysFolders(OfficialDaysFolders());
}
