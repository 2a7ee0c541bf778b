// The page's festival line, the day's description and the iCalendar export
// name the same holidays on every day, in both variants.
#include <gtest/gtest.h>

#include <map>

#include "DayText.h"
#include "IcsExport.h"
#include "../../engine/tests/TestSupport.h"

namespace {

TEST(VariantAgreement, DescriptionAndExportNameTheSameDays)
{
    for (PageVariant v : {PageVariant::Dialog, PageVariant::Frame}) {
        const char* name = v == PageVariant::Dialog ? "dialog" : "frame";
        for (const auto& [from, to] : {std::pair{1901, 1903}, std::pair{2016, 2027}, std::pair{2098, 2100}}) {
            std::map<TDateTime, std::vector<const CalendarEvent*>> byDay;
            const std::vector<CalendarEvent> events = CalendarEvents(from, to, v, {});
            for (const CalendarEvent& e : events) byDay[e.Date].push_back(&e);
            for (TDateTime d = D(from, 1, 1); d <= D(to, 12, 31); d += 1) {
                // The description: the day, its festival, its folk festivals, its holidays, its
                // term with the moment.
                std::string expected = U8(DayLineOf(d, LunarExtent::Computed));
                std::string holidays;
                for (const CalendarEvent* e : byDay[d]) {
                    if (e->Kind == "festival" || e->Kind == "folk") expected += " " + e->Summary;
                    if (e->Kind == "holiday" || e->Kind == "observance") holidays += " " + e->Summary;
                    if (e->Kind == "term") {
                        EXPECT_EQ(e->Summary, U8(SolarTermName(d, LunarExtent::Computed)));
                    }
                }
                expected += holidays;
                if (const std::u16string term = SolarTermWithMoment(d, LunarExtent::Computed); !term.empty())
                    expected += " " + U8(term);
                if (const std::u16string doubt = DoubtfulDayNote(d, LunarExtent::Computed); !doubt.empty())
                    expected += " " + U8(doubt);
                ASSERT_EQ(U8(DayDescriptionOf(v, d, LunarExtent::Computed)), expected) << name;
            }
        }
    }
}

// The festival line ends with the holiday the export gives the day: in the
// dialog its one list's (holiday or observance), in the touch calendar the
// observance only, never the national holiday.
TEST(VariantAgreement, FestivalLineEndsWithTheExportsHoliday)
{
    for (PageVariant v : {PageVariant::Dialog, PageVariant::Frame}) {
        const char* name = v == PageVariant::Dialog ? "dialog" : "frame";
        std::map<TDateTime, std::string> shown;
        int national = 0;
        for (const CalendarEvent& e : CalendarEvents(2024, 2026, v, {})) {
            if (e.Kind == "observance" || (e.Kind == "holiday" && v == PageVariant::Dialog)) shown[e.Date] = e.Summary;
            national += e.Kind == "holiday";
        }
        EXPECT_GE(national, 3 * 5) << name;  // 元旦, 228, 清明節, 勞動節, 雙十節 at least
        for (TDateTime d = D(2024, 1, 1); d <= D(2026, 12, 31); d += 1)
            ASSERT_EQ(U8(FestivalLineOf(v, d)), U8(SolarTermName(d) + LunarFestival(d)) + shown[d])
                << name << " " << U8(FormatDatePattern(u"yyyy-mm-dd", FormatSettings, d));
    }
}

}  // namespace
