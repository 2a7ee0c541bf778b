#include "PageTestSupport.h"

namespace {

class BothVariants : public testing::TestWithParam<PageVariant> {};
INSTANTIATE_TEST_SUITE_P(Page, BothVariants, testing::Values(PageVariant::Dialog, PageVariant::Frame),
                         [](const auto& info) { return VariantName(info.param); });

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
        const TDateTime t = D(2017, 7, static_cast<unsigned>(k));
        if (k == 7 || k == 22) {  // 小暑, 大暑
            EXPECT_EQ(c.LunarText, SolarTermName(t));
            EXPECT_EQ(c.LunarColour, term);
        } else if (k == 23) {  // first day of the leap month
            EXPECT_EQ(U8(c.LunarText), "閏");
            EXPECT_EQ(c.LunarColour, monthStart);
        } else {
            EXPECT_EQ(c.LunarText, LunarDayName(t));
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
    EXPECT_EQ(page.ChineseDateLine, ChineseDateLineOf(D(year, 1, 10)));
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

struct CaptionCase {
    const char* name;
    unsigned y, m, d;
    PageVariant variant;
    const char* caption;
    CellColour colour;
    std::optional<int> size;
    const char* festivalLine;  // the line when the day is chosen
};

void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }

class CaptionRules : public testing::TestWithParam<CaptionCase> {};

// Where several rules fire, the last wins; the holiday rules read the day with
// the composed month, lengths count UTF-16 code units.
INSTANTIATE_TEST_SUITE_P(
    Page, CaptionRules,
    testing::Values(
        // 5 April 2015, a Sunday, is 清明: the term wins over the holiday in both.
        CaptionCase{"QingmingDialog", 2015, 4, 5, PageVariant::Dialog, "清明", 16733011, std::nullopt, "清明清明節"},
        CaptionCase{"QingmingFrame", 2015, 4, 5, PageVariant::Frame, "清明", 0xFF1E90FF, 12, "清明"},
        CaptionCase{"February28Dialog", 2017, 2, 28, PageVariant::Dialog, "228紀念日", 33023, std::nullopt,
                    "228紀念日"},
        CaptionCase{"February28Frame", 2017, 2, 28, PageVariant::Frame, "228日", 0xFFFF0000, 10, ""},
        CaptionCase{"October31Dialog", 2017, 10, 31, PageVariant::Dialog, "十二", 16384, std::nullopt, ""},
        CaptionCase{"October31Frame", 2017, 10, 31, PageVariant::Frame, "萬聖節", 0xFFB22222, 12,
                    "蔣公誕辰/萬聖節"},
        CaptionCase{"October10Frame", 2017, 10, 10, PageVariant::Frame, "雙十節", 0xFFFF0000, 12, ""},
        CaptionCase{"November12Frame", 2017, 11, 12, PageVariant::Frame, "國父誕辰", 0xFFB22222, 10,
                    "國父誕辰紀念日"},
        // 1 January: "元旦" is too short for the dialog's holiday rule.
        CaptionCase{"January1Dialog", 2017, 1, 1, PageVariant::Dialog, "初四", 255, std::nullopt, "元旦"},
        CaptionCase{"January1Frame", 2017, 1, 1, PageVariant::Frame, "元旦", 0xFFFF0000, 12, ""},
        // The first day of a lunar month shows the month's name.
        CaptionCase{"LunarMonthStartDialog", 2017, 6, 24, PageVariant::Dialog, "六月", 255, std::nullopt, ""},
        CaptionCase{"LunarMonthStartFrame", 2017, 6, 24, PageVariant::Frame, "六月", 0xFF1E90FF, 12, ""},
        // 28 January 2017 is 春節: the festival wins over the month name.
        CaptionCase{"SpringFestivalDialog", 2017, 1, 28, PageVariant::Dialog, "春節", 33023, std::nullopt, "春節"},
        CaptionCase{"SpringFestivalFrame", 2017, 1, 28, PageVariant::Frame, "春節", 0xFFB22222, 12, "春節"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(CaptionRules, LastRuleWins)
{
    const CaptionCase& c = GetParam();
    const MonthPage page = ComposedPage(c.variant, c.y, c.m, c.d);
    const DayCell& cell = page.Cell(CellOf(c.y, c.m, c.d));
    EXPECT_EQ(U8(cell.LunarText), c.caption);
    EXPECT_EQ(cell.LunarColour, c.colour);
    EXPECT_EQ(cell.LunarSize, c.size);
    EXPECT_EQ(U8(page.FestivalLine), c.festivalLine);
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

}  // namespace
