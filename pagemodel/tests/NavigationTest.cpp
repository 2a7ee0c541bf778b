#include <algorithm>
#include <functional>

#include "PageTestSupport.h"

namespace {

struct Calendar {
    PageVariant variant;
    MonthPage page;
    CalendarCursor cursor;
    std::int32_t clickDay = 0;

    Calendar(PageVariant v, unsigned y, unsigned m, unsigned d) : variant(v), page(NewMonthPage(v))
    {
        StartAt(page, variant, cursor, D(y, m, d));
    }

    // The day number under the box.
    int BoxDay() const { return ParseInteger(page.Cell(page.Box.Cell).DayText); }
};

enum class Step { NextMonth, PriorMonth, NextYear, PriorYear, PresentDay };

void RunStep(Calendar& c, Step s)
{
    switch (s) {
    case Step::NextMonth: NextMonth(c.page, c.variant, c.cursor); break;
    case Step::PriorMonth: PriorMonth(c.page, c.variant, c.cursor); break;
    case Step::NextYear: NextYear(c.page, c.variant, c.cursor); break;
    case Step::PriorYear: PriorYear(c.page, c.variant, c.cursor); break;
    case Step::PresentDay: PresentDay(c.page, c.variant, c.cursor); break;
    }
}

struct StepCase;
void PrintTo(const StepCase& c, std::ostream* os);

struct StepCase {
    const char* name;
    unsigned y, m, d;  // the start date
    std::vector<Step> steps;
    unsigned shownYear, shownMonth;
    int boxDay;
    CalendarCursor cursor;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class Steps : public testing::TestWithParam<std::tuple<StepCase, PageVariant>> {};

const StepCase StepCases[]{
    {"Day31Remembered", 2017, 1, 31, {Step::NextMonth}, 2017, 2, 28, {2017, 2, 31}},
    {"Day31RememberedTwice", 2017, 1, 31, {Step::NextMonth, Step::NextMonth}, 2017, 3, 31, {2017, 3, 31}},
    {"December2049Next", 2049, 12, 15, {Step::NextMonth}, 2050, 1, 15, {2050, 1, 15}},
    {"December2050NextHoldsTheYear", 2050, 12, 15, {Step::NextMonth}, 2050, 1, 15, {2050, 1, 15}},
    {"January1902Prior", 1902, 1, 15, {Step::PriorMonth}, 1901, 12, 15, {1901, 12, 15}},
    {"January1901PriorHoldsTheYear", 1901, 1, 15, {Step::PriorMonth}, 1901, 12, 15, {1901, 12, 15}},
    {"June2049NextYear", 2049, 6, 10, {Step::NextYear}, 2050, 6, 10, {2050, 6, 10}},
    {"June2049NextYearTwice", 2049, 6, 10, {Step::NextYear, Step::NextYear}, 2050, 6, 10, {2050, 6, 10}},
    {"June1902PriorYearTwice", 1902, 6, 10, {Step::PriorYear, Step::PriorYear}, 1901, 6, 10, {1901, 6, 10}},
    {"LeapDayNextYear", 2016, 2, 29, {Step::NextYear}, 2017, 2, 28, {2017, 2, 29}},
    {"LeapDayNextYearAndBack", 2016, 2, 29, {Step::NextYear, Step::PriorYear}, 2016, 2, 29, {2016, 2, 29}},
    {"MonthWrapsIntoNextYear", 2017, 12, 31, {Step::NextMonth}, 2018, 1, 31, {2018, 1, 31}},
    {"MonthWrapsIntoPriorYear", 2017, 1, 31, {Step::PriorMonth}, 2016, 12, 31, {2016, 12, 31}},
    // Today is pinned to 23 July 2017.
    {"PresentDayFromAnotherMonth", 2016, 1, 10, {Step::PresentDay}, 2017, 7, 23, {2017, 7, 23}},
    {"PresentDayThenNextMonth", 2016, 1, 10, {Step::PresentDay, Step::NextMonth}, 2017, 8, 23, {2017, 8, 23}},
    {"PresentDayOnTodaysMonth", 2017, 7, 5, {Step::PresentDay}, 2017, 7, 5, {2017, 7, 5}},
    {"PresentDayFromTodaysMonthAnotherYear", 2016, 7, 5, {Step::PresentDay}, 2017, 7, 23, {2017, 7, 23}},
    {"PresentDayFromTodaysYearAnotherMonth", 2017, 3, 5, {Step::PresentDay}, 2017, 7, 23, {2017, 7, 23}},
};

INSTANTIATE_TEST_SUITE_P(Navigation, Steps,
                         testing::Combine(testing::ValuesIn(StepCases),
                                          testing::Values(PageVariant::Dialog, PageVariant::Frame)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + VariantName(std::get<1>(info.param));
                         });

TEST_P(Steps, ShowTheExpectedMonth)
{
    const auto& [c, variant] = GetParam();
    PinnedToday today(D(2017, 7, 23));
    Calendar cal(variant, c.y, c.m, c.d);
    for (Step s : c.steps) RunStep(cal, s);
    EXPECT_EQ(ParseInteger(cal.page.MonthText), static_cast<int>(c.shownMonth));
    EXPECT_EQ(ParseInteger(cal.page.YearText), static_cast<int>(c.shownYear));
    EXPECT_EQ(cal.BoxDay(), c.boxDay);
    EXPECT_EQ(cal.cursor.SelectedYear, c.cursor.SelectedYear);
    EXPECT_EQ(cal.cursor.SelectedMonth, c.cursor.SelectedMonth);
    EXPECT_EQ(cal.cursor.SelectedDay, c.cursor.SelectedDay);
    // The whole page is the one composed afresh for the date under the box.
    EXPECT_TRUE(ShowsTheSame(cal.page, ComposedPage(variant, c.shownYear, c.shownMonth, static_cast<unsigned>(c.boxDay))));
}

TEST(Navigation, StepsAtTheRangeEndsComposeNothing)
{
    Calendar late(PageVariant::Dialog, 2050, 6, 10);
    const MonthPage before = late.page;
    NextYear(late.page, late.variant, late.cursor);
    EXPECT_EQ(late.page, before);
    EXPECT_EQ(late.cursor.SelectedYear, 2050);

    Calendar early(PageVariant::Frame, 1901, 6, 10);
    const MonthPage earlyBefore = early.page;
    PriorYear(early.page, early.variant, early.cursor);
    EXPECT_EQ(early.page, earlyBefore);
    EXPECT_EQ(early.cursor.SelectedYear, 1901);
}

TEST(Navigation, PresentDayOnTodaysMonthKeepsTheChosenDay)
{
    PinnedToday today(D(2017, 7, 23));
    Calendar cal(PageVariant::Dialog, 2017, 7, 1);
    PressDay(cal.page, cal.variant, cal.cursor, cal.clickDay, CellOf(2017, 7, 5), CellAnchor::LunarLabel);
    const MonthPage page = cal.page;
    const CalendarCursor cursor = cal.cursor;
    PresentDay(cal.page, cal.variant, cal.cursor);
    EXPECT_EQ(cal.page, page);
    EXPECT_EQ(cal.cursor.SelectedDay, cursor.SelectedDay);
    EXPECT_EQ(cal.cursor.SelectedDay, 5);
}

// The month steps read the month from the header and the year and day from
// the cursor; the year steps the year from the header and the month and day
// from the cursor. A header that says otherwise than the cursor shows which.
TEST(Navigation, StepsReadTheValueTheyChangeFromTheHeader)
{
    const struct {
        Step step;
        const char16_t* month;
        const char16_t* year;
        unsigned shownYear, shownMonth;
    } cases[] = {
        {Step::NextMonth, u"3", u"2017", 2017, 4},  {Step::PriorMonth, u"03", u"2017", 2017, 2},
        {Step::NextMonth, u"7", u"2010", 2017, 8},  {Step::NextYear, u"7", u"2010", 2011, 7},
        {Step::PriorYear, u"3", u"2010", 2009, 7},  {Step::NextYear, u"12", u"+2020", 2021, 7},
    };
    for (PageVariant v : {PageVariant::Dialog, PageVariant::Frame}) {
        for (const auto& c : cases) {
            Calendar cal(v, 2017, 7, 20);
            cal.page.MonthText = c.month;
            cal.page.YearText = c.year;
            RunStep(cal, c.step);
            EXPECT_EQ(U8(cal.page.YearText), std::to_string(c.shownYear)) << U8(c.month) << " " << U8(c.year);
            EXPECT_EQ(U8(cal.page.MonthText), std::to_string(c.shownMonth)) << U8(c.month) << " " << U8(c.year);
            EXPECT_EQ(cal.cursor.SelectedYear, c.shownYear);
            EXPECT_EQ(cal.cursor.SelectedMonth, c.shownMonth);
            EXPECT_EQ(cal.BoxDay(), 20);
        }
    }
}

// Before the first composition the header holds the design's texts ("01",
// "2002" in the dialog); the return to today composes all the same, even in
// the month those texts name.
TEST(Navigation, PresentDayOnAPageNeverComposed)
{
    PinnedToday today(D(2002, 1, 15));
    for (PageVariant v : {PageVariant::Dialog, PageVariant::Frame}) {
        MonthPage page = NewMonthPage(v);
        page.MonthText = u"1";
        page.YearText = u"2002";
        CalendarCursor cursor;
        PresentDay(page, v, cursor);
        EXPECT_TRUE(page.Composed);
        EXPECT_EQ(cursor.SelectedDay, 15);
        EXPECT_TRUE(ShowsTheSame(page, ComposedPage(v, 2002, 1, 15))) << VariantName(v);
    }
}

TEST(Navigation, UnreadableHeaderMakesStepsDoNothing)
{
    for (PageVariant v : {PageVariant::Dialog, PageVariant::Frame}) {
        Calendar cal(v, 2017, 7, 23);
        cal.page.MonthText = u"";
        cal.page.YearText = u"二〇一七";
        const MonthPage page = cal.page;
        for (Step s : {Step::NextMonth, Step::PriorMonth, Step::NextYear, Step::PriorYear}) {
            RunStep(cal, s);
            EXPECT_EQ(cal.page, page);
            EXPECT_EQ(cal.cursor.SelectedYear, 2017);
            EXPECT_EQ(cal.cursor.SelectedMonth, 7);
        }
    }
}

TEST(Navigation, PicksKeepTheOtherFields)
{
    Calendar cal(PageVariant::Dialog, 2017, 1, 31);
    const MonthPage page = cal.page;
    PickMonth(cal.page, cal.variant, cal.cursor, 1);
    PickYear(cal.page, cal.variant, cal.cursor, 2017);
    EXPECT_EQ(cal.page, page);

    PickMonth(cal.page, cal.variant, cal.cursor, 2);
    EXPECT_TRUE(ShowsTheSame(cal.page, ComposedPage(PageVariant::Dialog, 2017, 2, 28)));
    PickYear(cal.page, cal.variant, cal.cursor, 2016);
    EXPECT_TRUE(ShowsTheSame(cal.page, ComposedPage(PageVariant::Dialog, 2016, 2, 29)));
    EXPECT_EQ(cal.cursor.SelectedDay, 31);
}

TEST(DayCells, DialogClickAndPressChooseTheDay)
{
    Calendar cal(PageVariant::Dialog, 2017, 7, 23);
    const int cell = CellOf(2017, 7, 22);
    ClickDay(cal.page, cal.variant, cal.cursor, cal.clickDay, cell, CellAnchor::DayLabel);
    EXPECT_EQ(cal.cursor.SelectedDay, 22);
    EXPECT_EQ(cal.page.Box.Cell, CellOf(2017, 7, 23));  // a click alone moves nothing
    EXPECT_EQ(cal.clickDay, 0);

    PressDay(cal.page, cal.variant, cal.cursor, cal.clickDay, CellOf(2017, 7, 7), CellAnchor::LunarLabel);
    EXPECT_EQ(cal.cursor.SelectedDay, 7);
    EXPECT_EQ(cal.page.Box, (SelectionBox{CellOf(2017, 7, 7), CellAnchor::LunarLabel, -2, -17}));
    EXPECT_EQ(U8(cal.page.FestivalLine), "小暑");
    EXPECT_EQ(cal.clickDay, 0);
}

TEST(DayCells, FramePressLongTapAndClick)
{
    Calendar cal(PageVariant::Frame, 2017, 7, 23);
    const int cell = CellOf(2017, 7, 7);
    PressDay(cal.page, cal.variant, cal.cursor, cal.clickDay, cell, CellAnchor::LunarLabel);
    EXPECT_EQ(cal.clickDay, cell);
    EXPECT_EQ(cal.cursor.SelectedDay, 7);
    EXPECT_EQ(cal.page.Box, (SelectionBox{cell, CellAnchor::DayLabel, 0, 0}));
    EXPECT_EQ(U8(cal.page.FestivalLine), "小暑");
    const MonthPage pressed = cal.page;

    // Another page state in between shows that the long tap refreshes again.
    cal.page.FestivalLine = u"stale";
    LongTapDay(cal.page, cal.variant, cal.cursor, cal.clickDay, LongTapGestureID);
    EXPECT_EQ(cal.page, pressed);

    cal.page.FestivalLine = u"stale";
    LongTapDay(cal.page, cal.variant, cal.cursor, cal.clickDay, 263);
    EXPECT_EQ(U8(cal.page.FestivalLine), "stale");
    cal.page = pressed;

    ClickDay(cal.page, cal.variant, cal.cursor, cal.clickDay, CellOf(2017, 7, 9), CellAnchor::DayLabel);
    EXPECT_EQ(cal.clickDay, CellOf(2017, 7, 9));
    EXPECT_EQ(cal.cursor.SelectedDay, 7);
    EXPECT_EQ(cal.page, pressed);
}

// The first and the last cell of the grid are days like any other; outside
// 1..37 a press or a click names no cell and changes nothing. January 2017
// begins on a Sunday (cell 1 is the 1st); July 2017 on a Saturday (cell 37 is
// the 31st).
TEST(DayCells, PressesOnTheGridsEnds)
{
    const struct {
        unsigned y, m;
        int cell;
        int day;
        const char* line;  // the Chinese-date line of that day
    } cases[] = {
        {2017, 1, 1, 1, "丙申/申猴 農:十二初四"},
        {2017, 7, 37, 31, "丁酉/酉雞 農:閏初九"},
        {2017, 7, 7, 1, "丁酉/酉雞 農:六月初八"},
    };
    for (PageVariant v : {PageVariant::Dialog, PageVariant::Frame}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << VariantName(v) << " " << c.y << "-" << c.m << " cell " << c.cell);
            Calendar cal(v, c.y, c.m, 15);
            PressDay(cal.page, cal.variant, cal.cursor, cal.clickDay, c.cell, CellAnchor::DayLabel);
            EXPECT_EQ(cal.cursor.SelectedDay, c.day);
            EXPECT_EQ(cal.page.Box.Cell, c.cell);
            EXPECT_EQ(U8(cal.page.ChineseDateLine), c.line);
            EXPECT_EQ(cal.clickDay, v == PageVariant::Frame ? c.cell : 0);

            Calendar clicked(v, c.y, c.m, 15);
            ClickDay(clicked.page, clicked.variant, clicked.cursor, clicked.clickDay, c.cell, CellAnchor::LunarLabel);
            EXPECT_EQ(clicked.cursor.SelectedDay, v == PageVariant::Dialog ? c.day : 15);
            EXPECT_EQ(clicked.clickDay, v == PageVariant::Frame ? c.cell : 0);
        }
        for (int cell : {0, -1, 38, 1000}) {
            Calendar cal(v, 2017, 7, 15);
            const MonthPage page = cal.page;
            PressDay(cal.page, cal.variant, cal.cursor, cal.clickDay, cell, CellAnchor::DayLabel);
            ClickDay(cal.page, cal.variant, cal.cursor, cal.clickDay, cell, CellAnchor::DayLabel);
            LongTapDay(cal.page, cal.variant, cal.cursor, cell, LongTapGestureID);
            EXPECT_EQ(cal.page, page) << cell;
            EXPECT_EQ(cal.cursor.SelectedDay, 15) << cell;
            EXPECT_EQ(cal.clickDay, 0) << cell;
        }
    }
}

TEST(DayCells, FrameLongTapBeforeAnyPressDoesNothing)
{
    Calendar cal(PageVariant::Frame, 2017, 7, 23);
    const MonthPage page = cal.page;
    LongTapDay(cal.page, cal.variant, cal.cursor, 0, LongTapGestureID);
    EXPECT_EQ(cal.page, page);
    EXPECT_EQ(cal.cursor.SelectedDay, 23);
}

// Today outside the table (a clock in 2100 or 1850): the first page is
// composed with empty lunar texts. A year step that the range's end holds
// composes that end's page, so that page and cursor agree from then on; a
// step that stays outside composes its own year.
struct OutsideCase {
    const char* name;
    unsigned y, m, d;  // today
    std::vector<Step> steps;
    unsigned shownYear, shownMonth;
};

void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.name; }

class OutsideTheTable : public testing::TestWithParam<std::tuple<OutsideCase, PageVariant>> {};

const OutsideCase OutsideCases[]{
    {"NextYearFrom2100", 2100, 6, 15, {Step::NextYear}, 2050, 6},
    {"NextYearFrom2100ThenNextMonth", 2100, 6, 15, {Step::NextYear, Step::NextMonth}, 2050, 7},
    {"NextYearFrom2100Twice", 2100, 6, 15, {Step::NextYear, Step::NextYear}, 2050, 6},
    {"NextYearFrom9999", 9999, 12, 31, {Step::NextYear}, 2050, 12},
    {"PriorYearFrom2100", 2100, 6, 15, {Step::PriorYear}, 2099, 6},
    {"NextMonthFrom2100", 2100, 6, 15, {Step::NextMonth}, 2100, 7},
    {"NextMonthFromDecember2100", 2100, 12, 15, {Step::NextMonth}, 2050, 1},
    {"PriorYearFrom1850", 1850, 6, 15, {Step::PriorYear}, 1901, 6},
    {"PriorYearFromYear1", 1, 1, 15, {Step::PriorYear}, 1901, 1},
    {"PriorYearFrom1850ThenPriorMonth", 1850, 6, 15, {Step::PriorYear, Step::PriorMonth}, 1901, 5},
    {"NextYearFrom1850", 1850, 6, 15, {Step::NextYear}, 1851, 6},
    {"PriorMonthFromJanuary1850", 1850, 1, 15, {Step::PriorMonth}, 1901, 12},
};

INSTANTIATE_TEST_SUITE_P(Navigation, OutsideTheTable,
                         testing::Combine(testing::ValuesIn(OutsideCases),
                                          testing::Values(PageVariant::Dialog, PageVariant::Frame)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + VariantName(std::get<1>(info.param));
                         });

TEST_P(OutsideTheTable, PageAndCursorAgree)
{
    const auto& [c, variant] = GetParam();
    PinnedToday today(D(c.y, c.m, c.d));
    Calendar cal(variant, c.y, c.m, c.d);
    EXPECT_EQ(cal.page.Cell(cal.page.Box.Cell).LunarText, u"");
    for (Step s : c.steps) RunStep(cal, s);
    EXPECT_EQ(U8(cal.page.YearText), std::to_string(c.shownYear));
    EXPECT_EQ(U8(cal.page.MonthText), std::to_string(c.shownMonth));
    EXPECT_EQ(cal.cursor.SelectedYear, c.shownYear);
    EXPECT_EQ(cal.cursor.SelectedMonth, c.shownMonth);
    EXPECT_EQ(cal.cursor.SelectedDay, c.d);
    const unsigned day = std::min(c.d, static_cast<unsigned>(MonthDayCount(c.shownYear, c.shownMonth)));
    EXPECT_TRUE(ShowsTheSame(cal.page, ComposedPage(variant, c.shownYear, c.shownMonth, day)));
}

}  // namespace
