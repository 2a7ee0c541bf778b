// Turns the user's actions into pages: month and year steps, menu choices,
// the return to today, and clicks, presses and long taps on day cells.
#pragma once

#include <cstdint>

#include "MonthPage.h"

// The remembered date from which navigation composes. All arithmetic on it is
// unsigned 16-bit; it holds zeros until StartAt.
struct CalendarCursor {
    std::uint16_t SelectedYear = 0;
    std::uint16_t SelectedMonth = 0;
    std::uint16_t SelectedDay = 0;  // not cut to a month's length: ClampedDate cuts it per page
};

inline constexpr std::uint16_t FirstNavigableYear = 1901;
inline constexpr std::uint16_t LastNavigableYear = 2050;

// The gesture number of a long tap (press and hold) on a cell label.
inline constexpr std::uint16_t LongTapGestureID = 264;

void StartAt(MonthPage& page, PageVariant variant, CalendarCursor& cursor, TDateTime date);

// The month steps take the month from the header, the year and day from the
// cursor; at the range ends they hold the year and still wrap the month.
void NextMonth(MonthPage& page, PageVariant variant, CalendarCursor& cursor);
void PriorMonth(MonthPage& page, PageVariant variant, CalendarCursor& cursor);

// The year steps take the year from the header; past 2050 or before 1901 they
// hold the cursor at the end and compose nothing. From a page outside
// 1901..2050 (today can lie there) such a step composes the end's page, so
// that page and cursor agree.
void NextYear(MonthPage& page, PageVariant variant, CalendarCursor& cursor);
void PriorYear(MonthPage& page, PageVariant variant, CalendarCursor& cursor);

// Back to today (CurrentDate), unless today's month is already shown.
void PresentDay(MonthPage& page, PageVariant variant, CalendarCursor& cursor);

void PickMonth(MonthPage& page, PageVariant variant, CalendarCursor& cursor, std::uint16_t month);
void PickYear(MonthPage& page, PageVariant variant, CalendarCursor& cursor, std::uint16_t year);

// `clickDay` is the frame's record of the cell last clicked or pressed (0 before
// the first); the dialog passes one too and it stays untouched there.
void ClickDay(MonthPage& page, PageVariant variant, CalendarCursor& cursor, std::int32_t& clickDay, int cell,
              CellAnchor anchor);
void PressDay(MonthPage& page, PageVariant variant, CalendarCursor& cursor, std::int32_t& clickDay, int cell,
              CellAnchor anchor);

// The frame's day refresh for cell `clickDay`; nothing when no cell was pressed yet.
void Call_DayMouseDownExecute(MonthPage& page, PageVariant variant, CalendarCursor& cursor, std::int32_t clickDay);

// A gesture on a frame cell: a long tap refreshes the cell of the press that began it.
void LongTapDay(MonthPage& page, PageVariant variant, CalendarCursor& cursor, std::int32_t clickDay,
                std::uint16_t gestureId);
