// The chosen day moved from the keyboard: a day or a week at a time, turning
// the page past the month's ends, built on the navigation operations.
#pragma once

#include <cstdint>
#include <optional>

#include "Navigation.h"

// The date a visible cell shows: the header's year and month and the cell's
// day number. Nothing before the first composition, for a hidden cell, or when
// the header or the cell holds no date.
std::optional<TDateTime> CellDate(const MonthPage& page, int cell);

// The chosen day: the date of the box's cell.
std::optional<TDateTime> ChosenDate(const MonthPage& page);

// Moves the chosen day `days` days on (back when negative) and chooses the new
// day as a press on its day label would (PressDay). Past the month's first or
// last day the page turns to the new day's month (StartAt) with that day
// chosen. The chosen day never leaves 1 January 1901 .. 31 December 2050: a
// move stops at the end it would cross, and from a page outside those years it
// goes to the nearer end. Nothing happens without a chosen day.
void MoveChosenDay(MonthPage& page, PageVariant variant, CalendarCursor& cursor, std::int32_t& clickDay, int days);

// Home: chooses today (CurrentDate) as a press on its day label would, turning
// the page to today's month first when another month is shown. Unlike the
// 今天 label (PresentDay), it acts on today's own page too.
void ChooseToday(MonthPage& page, PageVariant variant, CalendarCursor& cursor, std::int32_t& clickDay);
