#include "PageTestSupport.h"

namespace {

class BothVariants : public testing::TestWithParam<PageVariant> {};
INSTANTIATE_TEST_SUITE_P(Page, BothVariants, testing::Values(PageVariant::Dialog, PageVariant::Frame),
                         [](const auto& info) { return VariantName(info.param); });

// The captions of July 2017 as a printed calendar shows them: the sixth
// lunar month from 24 June, the leap sixth from 23 July; 小暑 on the 7th,
// 大暑 on the 22nd.
const char* const JulyCaptions[31]{
    "初八", "初九", "初十", "十一", "十二", "十三", "小暑", "十五", "十六", "十七", "十八",
    "十九", "二十", "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "大暑",
    "閏",   "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九",
};

// July 2017 begins on a Saturday and has 31 days: cells 7 to 37. The 23rd is
// the first day of the leap sixth month.
TEST_P(BothVariants, FirstCompositionFillsEverything)
{
    const PageVariant v = GetParam();
    const bool dialog = v == PageVariant::Dialog;
    const MonthPage page = ComposedPage(v, 2017, 7, 23);

    EXPECT_TRUE(page.Composed);
    EXPECT_EQ(U8(page.MonthText), "7");
    EXPECT_EQ(U8(page.YearText), "2017");
    EXPECT_EQ(U8(page.BackYearText), "2017");
    EXPECT_EQ(U8(page.BackMonthText), "7");
    EXPECT_EQ(U8(page.ChineseDateLine), "丁酉/酉雞 農:閏初一");
    EXPECT_EQ(U8(page.FestivalLine), "");
    EXPECT_EQ(U8(page.StarSignLine), "獅子座");
    EXPECT_EQ(page.Box, (SelectionBox{29, CellAnchor::DayLabel, dialog ? -2 : 0, dialog ? -3 : 0}));

    const CellColour red = dialog ? 255 : 0xFFFF0000, black = dialog ? 0 : 0xFF000000;
    const CellColour caption = dialog ? 16384 : 0xFFFA8072, term = dialog ? 16733011 : 0xFF1E90FF;
    const CellColour monthStart = dialog ? 255 : 0xFF1E90FF;
    for (int i = 1; i <= 37; ++i) {
        SCOPED_TRACE(testing::Message() << "cell " << i);
        const DayCell& c = page.Cell(i);
        const bool weekend = i % 7 == 0 || i % 7 == 1;
        EXPECT_EQ(c.Visible, i >= 7);
        EXPECT_EQ(c.DayColour, weekend ? red : black);
        EXPECT_EQ(c.DaySize, dialog ? 11 : 16);
        EXPECT_EQ(c.LunarSize, dialog ? std::nullopt : std::optional<int>(12));
        EXPECT_EQ(c.Background, dialog ? std::optional<CellColour>(0xFFFFFF) : std::nullopt);
        if (i < 7) {
            EXPECT_EQ(c.DayText, u"");
            EXPECT_EQ(c.DayTag, 0);
            EXPECT_EQ(c.LunarColour, weekend ? red : caption);
            continue;
        }
        const int k = i - 6;
        EXPECT_EQ(U8(c.DayText), std::to_string(k));
        EXPECT_EQ(c.DayTag, dialog ? k : i);
        EXPECT_EQ(c.LunarTag, c.DayTag);
        EXPECT_EQ(U8(c.LunarText), JulyCaptions[k - 1]);
        if (k == 7 || k == 22) {  // 小暑, 大暑
            EXPECT_EQ(c.LunarColour, term);
        } else if (k == 23) {  // first day of the leap month
            EXPECT_EQ(c.LunarColour, monthStart);
        } else {
            EXPECT_EQ(c.LunarColour, weekend ? red : caption);
        }
    }
}

TEST_P(BothVariants, SameMonthChangesNothing)
{
    const PageVariant v = GetParam();
    MonthPage page = ComposedPage(v, 2016, 3, 5);
    const MonthPage before = page;
    ComposePage(page, v, D(2016, 3, 20));
    EXPECT_EQ(page, before);
    EXPECT_EQ(page.Box.Cell, CellOf(2016, 3, 5));

    ComposePage(page, v, D(2017, 3, 20));
    EXPECT_TRUE(ShowsTheSame(page, ComposedPage(v, 2017, 3, 20)));
}

// The first composition runs in full even on the month the design's header names.
TEST_P(BothVariants, FirstCompositionIgnoresTheDesignHeader)
{
    const PageVariant v = GetParam();
    const unsigned year = v == PageVariant::Dialog ? 2002 : 2016;
    const MonthPage page = ComposedPage(v, year, 1, 10);
    EXPECT_EQ(U8(page.MonthText), "1");
    EXPECT_EQ(page.Box.Cell, CellOf(year, 1, 10));
    // 10 January 2002 is the 27th of the 11th month of 辛巳; 10 January 2016
    // the 1st of the 12th month of 乙未.
    EXPECT_EQ(U8(page.ChineseDateLine), v == PageVariant::Dialog ? "辛巳/巳蛇 農:十一廿七" : "乙未/未羊 農:十二初一");
    EXPECT_TRUE(page.Cell(CellOf(year, 1, 31)).Visible);
}

TEST_P(BothVariants, UnreadableHeaderRaisesBeforeAnythingChanges)
{
    const PageVariant v = GetParam();
    MonthPage page = ComposedPage(v, 2017, 7, 23);
    page.MonthText = u"七";
    const MonthPage before = page;
    EXPECT_EQ(CONVERT_ERROR_OF(ComposePage(page, v, D(2018, 1, 1))), "'七' is not a valid integer value");
    EXPECT_EQ(page, before);
}

TEST_P(BothVariants, MonthShapes)
{
    const PageVariant v = GetParam();
    // February 2015 begins on a Sunday: cells 1 to 28.
    const MonthPage feb = ComposedPage(v, 2015, 2, 1);
    for (int i = 1; i <= 37; ++i) EXPECT_EQ(feb.Cell(i).Visible, i <= 28) << i;
    EXPECT_EQ(U8(feb.Cell(28).DayText), "28");
    // February 2016, a leap year, begins on a Monday: cells 2 to 30.
    const MonthPage leap = ComposedPage(v, 2016, 2, 29);
    for (int i = 1; i <= 37; ++i) EXPECT_EQ(leap.Cell(i).Visible, i >= 2 && i <= 30) << i;
    EXPECT_EQ(leap.Box.Cell, 30);
}

// One day where rules meet, in both variants: the caption and its colour (and
// in the frame its size), the day number's colour and the festival line when
// the day is chosen. Every expectation is written out from the composition
// rules by hand: the dialog's rules A1 month start (255), A2 holiday longer
// than three characters (33023), A3 solar term (16733011), A4 lunar festival
// (33023); the frame's B1 month start (0xFF1E90FF), B2 observance (0xFFB22222)
// and B3 national holiday (0xFFFF0000), each at size 10 when longer than three
// characters, else 12, B4 solar term (0xFF1E90FF) and B5 lunar festival
// (0xFFB22222), neither of which changes the size. The last rule that fires wins.
struct Collision {
    const char* name;
    unsigned y, m, d;
    bool weekend;  // the day number is red
    const char* dialogCaption;
    CellColour dialogColour;
    const char* dialogLine;
    const char* frameCaption;
    CellColour frameColour;
    int frameSize;
    const char* frameLine;
};

void PrintTo(const Collision& c, std::ostream* os) { *os << c.name; }

class RulesMeet : public testing::TestWithParam<Collision> {};

INSTANTIATE_TEST_SUITE_P(
    Page, RulesMeet,
    testing::Values(
        // A solar term and a lunar festival on one day (75 such days in 1901-2050): the festival wins.
        Collision{"XiaohanLaba2017", 2017, 1, 5, false, "臘八節", 33023, "小寒臘八節", "臘八節", 0xFFB22222, 12,
                  "小寒臘八節"},
        Collision{"DahanNewYearsEve1909", 1909, 1, 21, false, "除夕", 33023, "大寒除夕", "除夕", 0xFFB22222, 12,
                  "大寒除夕"},
        Collision{"LichunLantern1966", 1966, 2, 4, false, "元宵節", 33023, "立春元宵節", "元宵節", 0xFFB22222, 12,
                  "立春元宵節"},
        Collision{"JingzheLantern2034", 2034, 3, 5, true, "元宵節", 33023, "驚蟄元宵節", "元宵節", 0xFFB22222, 12,
                  "驚蟄元宵節"},
        Collision{"QiufenMidAutumn1942", 1942, 9, 24, false, "中秋節", 33023, "秋分中秋節", "中秋節", 0xFFB22222,
                  12, "秋分中秋節"},
        Collision{"ShuangjiangDoubleNinth1917", 1917, 10, 24, false, "重陽節", 33023, "霜降重陽節", "重陽節",
                  0xFFB22222, 12, "霜降重陽節"},
        // A term, a festival and an observance: 立秋, 七夕節 and 父親節.
        Collision{"LiqiuQixiFathersDay2027", 2027, 8, 8, true, "七夕節", 33023, "立秋七夕節父親節", "七夕節",
                  0xFFB22222, 12, "立秋七夕節父親節"},
        // A term and a national holiday: 清明 on 5 April; the term wins in both.
        Collision{"Qingming2015", 2015, 4, 5, true, "清明", 16733011, "清明清明節", "清明", 0xFF1E90FF, 12, "清明"},
        // ... and the first day of the third month as well.
        Collision{"QingmingMonthStart1905", 1905, 4, 5, false, "清明", 16733011, "清明清明節", "清明", 0xFF1E90FF,
                  12, "清明"},
        // 28 February with 元宵節: the festival wins, and in the frame keeps
        // the small size that "228日" (four characters) set.
        Collision{"February28Lantern2010", 2010, 2, 28, true, "元宵節", 33023, "元宵節228紀念日", "元宵節",
                  0xFFB22222, 10, "元宵節"},
        Collision{"February28", 2017, 2, 28, false, "228紀念日", 33023, "228紀念日", "228日", 0xFFFF0000, 10, ""},
        // The first day of a lunar month with a festival, a term, a holiday.
        Collision{"SpringFestival2017", 2017, 1, 28, true, "春節", 33023, "春節", "春節", 0xFFB22222, 12, "春節"},
        Collision{"MonthStartJingzhe1905", 1905, 3, 6, false, "驚蟄", 16733011, "驚蟄", "驚蟄", 0xFF1E90FF, 12,
                  "驚蟄"},
        Collision{"MonthStartFebruary28", 2006, 2, 28, false, "228紀念日", 33023, "228紀念日", "228日", 0xFFFF0000,
                  10, ""},
        Collision{"MonthStartChristmas1916", 1916, 12, 25, false, "十二", 255, "聖誕節", "行憲紀念", 0xFFFF0000, 10,
                  ""},
        Collision{"MonthStartTeachersDay2000", 2000, 9, 28, false, "九月", 255, "教師節", "教師節", 0xFFB22222, 12,
                  "教師節"},
        Collision{"MonthStartSunYatSen2004", 2004, 11, 12, false, "國父誕辰", 33023, "國父誕辰", "國父誕辰",
                  0xFFB22222, 10, "國父誕辰紀念日"},
        Collision{"LeapMonthStart2017", 2017, 7, 23, true, "閏", 255, "", "閏", 0xFF1E90FF, 12, ""},
        Collision{"MonthStart2017", 2017, 6, 24, true, "六月", 255, "", "六月", 0xFF1E90FF, 12, ""},
        // Holidays alone: the dialog shows only names longer than three characters.
        Collision{"NewYearsDay2017", 2017, 1, 1, true, "初四", 255, "元旦", "元旦", 0xFFFF0000, 12, ""},
        Collision{"Halloween2017", 2017, 10, 31, false, "十二", 16384, "", "萬聖節", 0xFFB22222, 12,
                  "蔣公誕辰/萬聖節"},
        Collision{"DoubleTenth2017", 2017, 10, 10, false, "廿一", 16384, "雙十節", "雙十節", 0xFFFF0000, 12, ""},
        Collision{"SunYatSen2017", 2017, 11, 12, true, "國父誕辰", 33023, "國父誕辰", "國父誕辰", 0xFFB22222, 10,
                  "國父誕辰紀念日"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(RulesMeet, CaptionColourAndLine)
{
    const Collision& c = GetParam();
    const int cell = CellOf(c.y, c.m, c.d);

    const MonthPage dialog = ComposedPage(PageVariant::Dialog, c.y, c.m, c.d);
    EXPECT_EQ(U8(dialog.Cell(cell).LunarText), c.dialogCaption);
    EXPECT_EQ(dialog.Cell(cell).LunarColour, c.dialogColour);
    EXPECT_EQ(dialog.Cell(cell).LunarSize, std::nullopt);
    EXPECT_EQ(dialog.Cell(cell).DayColour, c.weekend ? 255u : 0u);
    EXPECT_EQ(U8(dialog.FestivalLine), c.dialogLine);

    const MonthPage frame = ComposedPage(PageVariant::Frame, c.y, c.m, c.d);
    EXPECT_EQ(U8(frame.Cell(cell).LunarText), c.frameCaption);
    EXPECT_EQ(frame.Cell(cell).LunarColour, c.frameColour);
    EXPECT_EQ(frame.Cell(cell).LunarSize, c.frameSize);
    EXPECT_EQ(frame.Cell(cell).DayColour, c.weekend ? 0xFFFF0000u : 0xFF000000u);
    EXPECT_EQ(U8(frame.FestivalLine), c.frameLine);

    // The same day on a page composed for another day of the month: the
    // holiday rules read the day number with the composed month.
    const MonthPage other = ComposedPage(PageVariant::Frame, c.y, c.m, c.d == 15 ? 16 : 15);
    EXPECT_EQ(U8(other.Cell(cell).LunarText), c.frameCaption);
    EXPECT_EQ(other.Cell(cell).LunarSize, c.frameSize);
}

TEST(RefreshDayInfo, MovesTheBoxAndRewritesTheLinesOnly)
{
    MonthPage page = ComposedPage(PageVariant::Dialog, 2017, 7, 1);
    const int cell = CellOf(2017, 7, 22);
    MonthPage expected = page;
    RefreshDayInfo(page, PageVariant::Dialog, D(2017, 7, 22), 22, cell, CellAnchor::LunarLabel);
    expected.Box = SelectionBox{cell, CellAnchor::LunarLabel, -2, -17};
    expected.StarSignLine = u"巨蟹座";
    expected.ChineseDateLine = u"丁酉/酉雞 農:六月廿九";
    expected.FestivalLine = u"大暑";
    EXPECT_EQ(page, expected);

    RefreshDayInfo(page, PageVariant::Dialog, D(2017, 7, 22), 22, cell, CellAnchor::DayLabel);
    EXPECT_EQ(page.Box, (SelectionBox{cell, CellAnchor::DayLabel, -2, -3}));

    MonthPage frame = ComposedPage(PageVariant::Frame, 2017, 7, 1);
    RefreshDayInfo(frame, PageVariant::Frame, D(2017, 7, 22), 22, cell, CellAnchor::LunarLabel);
    EXPECT_EQ(frame.Box, (SelectionBox{cell, CellAnchor::DayLabel, 0, 0}));
}

TEST(Lines, PiscesAndChineseDateByVariant)
{
    EXPECT_EQ(U8(ComposedPage(PageVariant::Dialog, 2017, 3, 1).StarSignLine), "雙鱼座");
    EXPECT_EQ(U8(ComposedPage(PageVariant::Frame, 2017, 3, 1).StarSignLine), "雙魚座");
    EXPECT_EQ(U8(ChineseDateLineOf(D(2017, 7, 22))), "丁酉/酉雞 農:六月廿九");
    // Outside the table the lunar parts are empty and the page is composed all the same.
    const MonthPage old = ComposedPage(PageVariant::Frame, 1850, 6, 15);
    EXPECT_EQ(U8(old.ChineseDateLine), "庚戌/戌狗 農:");
    EXPECT_EQ(old.Cell(CellOf(1850, 6, 15)).LunarText, u"");
    EXPECT_TRUE(old.Cell(CellOf(1850, 6, 30)).Visible);
}

// Every month of 1900-2051 composes in both variants: the month's days fill
// consecutive cells from the weekday of the 1st, the box is on the chosen day.
TEST(WholeRange, EveryMonthComposes)
{
    for (PageVariant v : {PageVariant::Dialog, PageVariant::Frame}) {
        MonthPage page = NewMonthPage(v);
        for (unsigned y = 1900; y <= 2051; ++y)
            for (unsigned m = 1; m <= 12; ++m) {
                const unsigned day = 1 + (y * 12 + m) % MonthDayCount(y, m);
                ComposePage(page, v, D(y, m, day));
                const int first = WeekdayNumber(D(y, m, 1));
                const int n = MonthDayCount(y, m);
                for (int i = 1; i <= 37; ++i)
                    ASSERT_EQ(page.Cell(i).Visible, i >= first && i < first + n) << y << "-" << m << " cell " << i;
                ASSERT_EQ(page.Box.Cell, first + static_cast<int>(day) - 1);
                ASSERT_EQ(ParseInteger(page.Cell(page.Box.Cell).DayText), static_cast<int>(day));
            }
    }
}

// A page given the computed extent shows the lunar months of 2051-2100, as
// lunarcal does; the windows' pages (the tables' extent) show none there.
TEST_P(BothVariants, ComputedExtentReachesTo2100)
{
    const PageVariant v = GetParam();
    MonthPage computed = NewMonthPage(v);
    computed.Extent = LunarExtent::Computed;
    ComposePage(computed, v, D(2057, 9, 28));
    MonthPage tables = NewMonthPage(v);
    ComposePage(tables, v, D(2057, 9, 28));
    // September 2057 begins on a Saturday: the 28th is cell 34.
    EXPECT_EQ(U8(computed.Cell(33).LunarText), "廿九");
    // The 9th month begins (a doubtful day); the frame shows 教師節 over it.
    EXPECT_EQ(U8(computed.Cell(34).LunarText), v == PageVariant::Dialog ? "九月" : "教師節");
    EXPECT_EQ(U8(computed.Cell(35).LunarText), "初二");
    EXPECT_EQ(U8(computed.ChineseDateLine), "丁丑/丑牛 農:九月初一");
    EXPECT_EQ(U8(tables.Cell(33).LunarText), "");
    EXPECT_EQ(U8(tables.ChineseDateLine), "丁丑/丑牛 農:");
    EXPECT_EQ(tables.Extent, LunarExtent::Tables);

    ComposePage(computed, v, D(2100, 12, 22));
    EXPECT_EQ(U8(computed.FestivalLine).rfind("冬至", 0), 0u);
    EXPECT_EQ(U8(computed.Cell(WeekdayNumber(D(2100, 12, 1)) + 30).LunarText), "十二");  // the 31st
}

}  // namespace
