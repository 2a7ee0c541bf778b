// What the status icon says for a day: its icon's face, its tooltip and the
// lines of the day's reminder, from the day and a list of anniversaries.
#include <gtest/gtest.h>

#include <cerrno>

#include "TrayTexts.h"

namespace {

TDateTime Day(int y, int m, int d)
{
    return MakeDate(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m), static_cast<std::uint16_t>(d));
}

StoredAnniversary Entry(std::string name, int month, int day, bool leap = false)
{
    StoredAnniversary entry;
    entry.Name = std::move(name);
    entry.Day.Month = month;
    entry.Day.Day = day;
    entry.Day.Leap = leap;
    return entry;
}

AnniversaryFile Family(int remindDays)
{
    AnniversaryFile list;
    list.Anniversaries = {Entry("媽媽生日", 8, 15), Entry("爸爸生日", 8, 17), Entry("祖父忌日", 9, 9)};
    list.RemindDays = remindDays;
    return list;
}

TEST(IconFace, TheLunarDayAsNumberAndWords)
{
    struct Row {
        const char* name;
        TDateTime day;
        IconFace face;
    } rows[] = {
        {"mid-autumn", Day(2026, 9, 25), {u"15", u"十五", true}},
        {"plain day", Day(2026, 12, 16), {u"8", u"初八", false}},
        {"solar term", Day(2026, 12, 22), {u"14", u"十四", true}},
        {"first of a leap month", Day(2025, 7, 25), {u"1", u"初一", false}},
        {"thirtieth", Day(2026, 12, 8), {u"30", u"三十", false}},
        {"before the table", Day(1900, 6, 1), {u"", u"", false}},
        {"after the table", Day(2051, 2, 1), {u"", u"", false}},
    };
    for (const Row& row : rows) {
        const IconFace face = IconFaceOf(row.day);
        EXPECT_EQ(face, row.face) << row.name << ": " << ToUtf8(face.Number) << " " << ToUtf8(face.Words) << " "
                                  << face.Festive;
    }
}

TEST(ReminderLines, TodayThenTheComingAnniversaries)
{
    const std::vector<std::u16string> expected{u"今天是中秋節", u"今天是媽媽生日（農曆八月十五）",
                                               u"爸爸生日：還有 2 天（9月27日，農曆八月十七）",
                                               u"教師節：還有 3 天（9月28日）"};
    EXPECT_EQ(ReminderLines(Day(2026, 9, 25), Family(3)), expected);
    // Festivals and solar terms come as far ahead as anniversaries, the next
    // day's as "明天是…".
    const std::vector<std::u16string> eve{u"明天是中秋節", u"媽媽生日：還有 1 天（9月25日，農曆八月十五）",
                                          u"爸爸生日：還有 3 天（9月27日，農曆八月十七）"};
    EXPECT_EQ(ReminderLines(Day(2026, 9, 24), Family(3)), eve);
    EXPECT_EQ(ReminderLines(Day(2026, 12, 21), Family(1)), std::vector<std::u16string>{u"明天是冬至"});
    EXPECT_EQ(ReminderTitle(Day(2026, 9, 25)), u"9月25日 農曆八月十五");
}

TEST(ReminderLines, HowFarAheadFollowsTheList)
{
    struct Row {
        int remindDays;
        std::size_t lines;
    } rows[] = {{0, 2}, {1, 2}, {2, 3}, {3, 4}, {-5, 2}};
    for (const Row& row : rows)
        EXPECT_EQ(ReminderLines(Day(2026, 9, 25), Family(row.remindDays)).size(), row.lines) << row.remindDays;
    // Nothing to say on a plain day with nothing ahead.
    EXPECT_TRUE(ReminderLines(Day(2026, 12, 16), Family(3)).empty());
}

// Both ends of the days a reminder looks ahead (remind-days 0..365): an
// anniversary 365 days ahead is said with 365 and not with 364; one tomorrow
// with 1 and not with 0; beyond 365 the list asks for no more.
TEST(ReminderLines, BothEndsOfTheRemindDays)
{
    const TDateTime day = Day(2026, 1, 10);
    const auto farthest = LunarDateOf(day + 365);
    const auto tomorrow = LunarDateOf(day + 1);
    ASSERT_TRUE(farthest && tomorrow);
    AnniversaryFile list;
    list.Anniversaries = {Entry("遠", farthest->Month, farthest->Day, farthest->Leap),
                          Entry("近", tomorrow->Month, tomorrow->Day, tomorrow->Leap)};
    const auto says = [&](int remindDays, const std::u16string& what) {
        list.RemindDays = remindDays;
        for (const auto& line : ReminderLines(day, list))
            if (line.find(what) != std::u16string::npos) return true;
        return false;
    };
    EXPECT_TRUE(says(365, u"遠：還有 365 天"));
    EXPECT_FALSE(says(364, u"遠：還有 365 天"));
    EXPECT_FALSE(says(400, u"還有 367 天"));
    EXPECT_TRUE(says(1, u"近：還有 1 天"));
    EXPECT_FALSE(says(0, u"近："));
}

TEST(ReminderLines, ALeapMonthAnniversaryInAYearWithoutThatLeapMonth)
{
    AnniversaryFile list;
    list.Anniversaries = {Entry("外婆忌日", 6, 1, true)};
    list.RemindDays = 0;
    // 2026 has no leap sixth month: the ordinary sixth month stands in.
    const std::vector<std::u16string> expected{u"今天是外婆忌日（農曆閏六月初一）"};
    EXPECT_EQ(ReminderLines(Day(2026, 7, 14), list), expected);
    EXPECT_EQ(ReminderLines(Day(2025, 7, 25), list), expected);
    EXPECT_TRUE(ReminderLines(Day(2025, 6, 25), list).empty());  // 2025's ordinary 六月初一
}

// 初一 and 十五 of every lunar month, leap months too, beside the folk festivals of the day.
TEST(ReminderLines, EveryLunarMonthAndTheFolkFestivals)
{
    AnniversaryFile list;
    list.Anniversaries = {Entry("初一拜拜", EveryLunarMonth, 1), Entry("十五拜拜", EveryLunarMonth, 15)};
    list.RemindDays = 1;
    const struct {
        TDateTime day;
        std::vector<std::u16string> lines;
    } rows[]{
        {Day(2025, 7, 24), {u"初一拜拜：還有 1 天（7月25日，農曆每月初一）"}},  // the leap 6th month's 初一 comes
        {Day(2025, 7, 25), {u"今天是初一拜拜（農曆每月初一）"}},
        {Day(2025, 9, 6), {u"今天是中元節", u"今天是十五拜拜（農曆每月十五）", u"明天是白露"}},
        {Day(2025, 9, 5), {u"明天是中元節", u"十五拜拜：還有 1 天（9月6日，農曆每月十五）"}},
        {Day(2024, 3, 11), {u"今天是土地公生", u"今天是頭牙"}},
        {Day(2025, 9, 21), {u"今天是鬼門關", u"初一拜拜：還有 1 天（9月22日，農曆每月初一）"}},
        {Day(2025, 9, 10), {}},
    };
    for (const auto& row : rows) EXPECT_EQ(ReminderLines(row.day, list), row.lines) << DateDay(row.day);
    // The tooltip names the day's folk festivals and the next day of every month.
    EXPECT_EQ(ToolTipOf(Day(2025, 9, 6), list),
              u"2025-09-06 星期六 農曆乙巳年七月十五 中元節 十五拜拜\n"
              u"宜：沐浴\n"
              u"忌：祭祀 祈福 求嗣 會親友 冠笄 出行…\n"
              u"沖猴（壬申）煞北\n"
              u"下一個節日：教師節 9月28日（還有 22 天）\n"
              u"下一個節氣：白露 明天\n"
              u"下一個紀念日：初一拜拜 9月22日（還有 16 天）");
    // The folk festivals leave the icon's face as it is.
    EXPECT_FALSE(IconFaceOf(Day(2025, 9, 6)).Festive);
}

TEST(ReminderLines, ALineShownOnceIsNotShownAgain)
{
    const std::vector<std::u16string> lines{u"a", u"b", u"c"};
    EXPECT_EQ(NotYetShown(lines, {u"b"}), (std::vector<std::u16string>{u"a", u"c"}));
    EXPECT_TRUE(NotYetShown(lines, {u"c", u"a", u"b"}).empty());
    EXPECT_EQ(NotYetShown(lines, {}), lines);
}

TEST(ToolTip, TodayAndWhatComesNext)
{
    EXPECT_EQ(ToolTipOf(Day(2026, 9, 25), Family(3)),
              u"2026-09-25 星期五 農曆丙午年八月十五 中秋節 媽媽生日\n"
              u"宜：沐浴\n"
              u"忌：祭祀 祈福 求嗣 會親友 冠笄 出行…\n"
              u"沖猴（丙申）煞北\n"
              u"下一個節日：教師節 9月28日（還有 3 天）\n"
              u"下一個節氣：寒露 10月8日（還有 13 天）\n"
              u"下一個紀念日：爸爸生日 9月27日（還有 2 天）");
    // Without stored anniversaries there is no anniversary line.
    EXPECT_EQ(ToolTipOf(Day(2026, 12, 16), AnniversaryFile{}),
              u"2026-12-16 星期三 農曆丙午年十一月初八\n"
              u"宜：祭祀 沐浴\n"
              u"忌：祈福 求嗣 會親友 冠笄 出行 赴任…\n"
              u"沖馬（戊午）煞南\n"
              u"下一個節日：感恩節 12月24日（還有 8 天）\n"
              u"下一個節氣：冬至 12月22日（還有 6 天）");
}

TEST(ToolTip, AlmanacCutToFit)
{
    // Six activities each, "…" for the rest; nothing outside the almanac's years.
    EXPECT_EQ(AlmanacTipLines(Day(2026, 12, 18)),
              u"宜：會親友 出行 進人口 解除 裁衣 修造…\n"
              u"忌：祭祀 赴任 訂盟 納采 移徙 入宅…\n"
              u"沖猴（庚申）煞北");
    EXPECT_EQ(AlmanacTipLines(Day(1900, 12, 31)), u"");
}

TEST(WhenText, DaysLeft)
{
    EXPECT_EQ(WhenText(Day(2026, 9, 25), Day(2026, 9, 25)), u"今天");
    EXPECT_EQ(WhenText(Day(2026, 9, 26), Day(2026, 9, 25)), u"明天");
    EXPECT_EQ(WhenText(Day(2027, 1, 2), Day(2026, 12, 30)), u"2027年1月2日（還有 3 天）");
    EXPECT_EQ(WhenText(Day(2027, 9, 24), Day(2026, 9, 26)), u"2027年9月24日（還有 363 天）");
    EXPECT_EQ(WhenText(Day(2026, 12, 31), Day(2026, 1, 1)), u"12月31日（還有 364 天）");
}

TEST(NextStoredAnniversary, TheEarliestAndNothingForAnEmptyList)
{
    const auto next = NextStoredAnniversary(Day(2026, 9, 26), Family(3));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Name, u"爸爸生日");
    EXPECT_EQ(next->Day, Day(2026, 9, 27));
    EXPECT_FALSE(NextStoredAnniversary(Day(2026, 9, 26), AnniversaryFile{}));
}

}  // namespace

// The reasons the windows and notifications show are Chinese, whatever
// language the store speaks to the terminal.
TEST(ReasonWords, TheCommonSystemErrorsAndTheStoresRefusalsInChinese)
{
    const std::filesystem::path file = "/home/u/.config/lunar-calendar/anniversaries";
    struct Row {
        const char* what;
        StoreResult result;
        FileProblem problem;
        std::u16string words;
    } rows[]{
        {"not found", StoreResult::IoError, {FileStep::Open, file, ENOENT},
         u"無法儲存紀念日檔案。無法讀取 /home/u/.config/lunar-calendar/anniversaries：找不到檔案或資料夾"},
        {"permission denied", StoreResult::IoError, {FileStep::CreateTemporary, file.parent_path(), EACCES},
         u"無法儲存紀念日檔案。無法在此資料夾建立暫存檔 /home/u/.config/lunar-calendar：沒有權限"},
        {"no space", StoreResult::IoError, {FileStep::Write, file, ENOSPC},
         u"無法儲存紀念日檔案。無法寫入 /home/u/.config/lunar-calendar/anniversaries：磁碟空間不足"},
        {"read-only", StoreResult::IoError, {FileStep::OpenLock, "/ro/anniversaries.lock", EROFS},
         u"無法儲存紀念日檔案。無法開啟鎖定檔 /ro/anniversaries.lock：檔案系統是唯讀的"},
        {"a folder in the file's place", StoreResult::IoError, {FileStep::NotRegularFile, file, EISDIR},
         u"無法儲存紀念日檔案。無法讀取 /home/u/.config/lunar-calendar/anniversaries：該處是資料夾，不是檔案"},
        {"a named pipe", StoreResult::IoError, {FileStep::NotRegularFile, "/p", 0},
         u"無法儲存紀念日檔案。無法讀取 /p：不是一般檔案"},
        {"another error", StoreResult::IoError, {FileStep::Lock, "/l", EOVERFLOW}, u"無法儲存紀念日檔案。無法鎖定 /l：系統錯誤 " +
         IntegerText(EOVERFLOW)},
        {"the same name", StoreResult::DuplicateName, {}, u"已有名為「媽媽生日」的紀念日"},
        {"no such name", StoreResult::NoSuchName, {}, u"沒有名為「媽媽生日」的紀念日"},
        {"done", StoreResult::Done, {}, u""},
    };
    for (const Row& r : rows) EXPECT_EQ(ToUtf8(StoreResultWords(r.result, "媽媽生日", r.problem)), ToUtf8(r.words)) << r.what;
    EXPECT_EQ(StoreResultWords(StoreResult::BadEntry, "#x", {}).substr(0, 9), u"無法儲存「#x」：");
}

TEST(ReasonWords, UnreadableLinesSayWhyInChinese)
{
    const AnniversaryFile list = ParseAnniversaryText("no day\na=1-1\na=2-2\nremind-days: 400\n\xFF=1-1\n");
    ASSERT_EQ(list.Unreadable.size(), 4u);
    const std::u16string expected[] = {
        u"第 1 行無法讀取（保留不動）：不是「名稱=月-日」的紀念日",
        u"第 3 行無法讀取（保留不動）：名稱與前面一行重複",
        u"第 4 行無法讀取（保留不動）：remind-days 須為 0 到 365 天",
        u"第 5 行無法讀取（保留不動）：不是 UTF-8 文字",
    };
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(ToUtf8(UnreadableLineWords(list.Unreadable[i])), ToUtf8(expected[i]));
}
