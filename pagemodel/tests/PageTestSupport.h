#pragma once

#include <gtest/gtest.h>

#include "Navigation.h"
#include "../../engine/tests/TestSupport.h"

inline const char* VariantName(PageVariant v) { return v == PageVariant::Dialog ? "Dialog" : "Frame"; }

inline MonthPage ComposedPage(PageVariant v, unsigned y, unsigned m, unsigned d)
{
    MonthPage page = NewMonthPage(v);
    ComposePage(page, v, D(y, m, d));
    return page;
}

// The cell index of a day of the month shown.
inline int CellOf(unsigned y, unsigned m, unsigned d) { return WeekdayNumber(D(y, m, 1)) + static_cast<int>(d) - 1; }

// Pins "today" for one test.
class PinnedToday {
public:
    explicit PinnedToday(TDateTime today) { SetCurrentDateOverride(today); }
    ~PinnedToday() { SetCurrentDateOverride(std::nullopt); }
    PinnedToday(const PinnedToday&) = delete;
    PinnedToday& operator=(const PinnedToday&) = delete;
};

inline void PrintTo(const MonthPage& page, std::ostream* os)
{
    *os << "page " << ToUtf8(page.YearText) << "-" << ToUtf8(page.MonthText) << ", box on cell " << page.Box.Cell
        << ", lines [" << ToUtf8(page.StarSignLine) << "|" << ToUtf8(page.ChineseDateLine) << "|"
        << ToUtf8(page.FestivalLine) << "]";
}

inline void PrintTo(PageVariant v, std::ostream* os) { *os << VariantName(v); }

// Two pages look the same: everything but the texts and tags that hidden
// cells keep from earlier pages (a hidden label is never read).
inline testing::AssertionResult ShowsTheSame(const MonthPage& a, const MonthPage& b)
{
    MonthPage x = a, y = b;
    for (int i = 1; i <= CellCount; ++i) {
        for (MonthPage* p : {&x, &y}) {
            DayCell& c = p->Cell(i);
            if (c.Visible) continue;
            c.DayText.clear();
            c.LunarText.clear();
            c.DayTag = c.LunarTag = 0;
        }
        if (x.Cell(i) != y.Cell(i))
            return testing::AssertionFailure()
                   << "cell " << i << " differs: \"" << ToUtf8(x.Cell(i).DayText) << "/"
                   << ToUtf8(x.Cell(i).LunarText) << "\" vs \"" << ToUtf8(y.Cell(i).DayText) << "/"
                   << ToUtf8(y.Cell(i).LunarText) << "\"";
    }
    if (x != y) return testing::AssertionFailure() << testing::PrintToString(a) << " vs " << testing::PrintToString(b);
    return testing::AssertionSuccess();
}
