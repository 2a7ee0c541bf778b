/*
 * Carries out the user's navigation by changing the cursor and then composing the page from it. A
 * month or year step reads the number it steps from the page's header and takes the rest of the
 * date from the cursor, while a pick overwrites one cursor field and ignores the header. Clicks
 * and presses compose nothing: they record the cell's tag, and a press also refreshes the day's
 * box and lines. StartAt has to run before the steps and picks, since they rely on the cursor
 * fields it fills.
 */
#include "Navigation.h"

#include <optional>

namespace {

// A header number, stored in 16 bits as the cursor holds it; nothing when the
// text is not a decimal integer.
std::optional<std::uint16_t> HeaderNumber(const std::u16string& text)
{
    // Catches the conversion error alone, so a caller can leave page and cursor untouched; other
    // exceptions pass through.
    try {
        return static_cast<std::uint16_t>(ParseInteger(text));
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

void ComposeFromCursor(MonthPage& page, PageVariant variant, const CalendarCursor& cursor)
{
    // The cut day goes into the date and not back into the cursor. With 31 selected in January
    // 2017, the next step shows 28 February and the one after it 31 March.
    ComposePage(page, variant, ClampedDate(cursor.SelectedYear, cursor.SelectedMonth, cursor.SelectedDay));
}

// A shown year beyond 1901..2050, as a page of today can be: a step that holds
// the cursor at an end of the range composes that end's page from there, so
// that the page and the cursor agree again.
bool OutsideTheRange(std::uint16_t shownYear)
{
    return shownYear < FirstNavigableYear || shownYear > LastNavigableYear;
}

bool ValidCell(int cell) { return cell >= 1 && cell <= CellCount; }

// The tag is a day of the month in the dialog but a cell index in the frame, so callers must
// choose by variant what to do with it. They check the cell with ValidCell first.
std::int32_t TagOf(const MonthPage& page, int cell, CellAnchor anchor)
{
    const DayCell& c = page.Cell(cell);
    return anchor == CellAnchor::DayLabel ? c.DayTag : c.LunarTag;
}

}  // namespace

// Takes the date as it is, without holding it to 1901..2050, which is how a page of today can lie
// outside that range.
void StartAt(MonthPage& page, PageVariant variant, CalendarCursor& cursor, TDateTime date)
{
    const DateParts p = SplitDate(date);
    cursor.SelectedYear = p.Year;
    cursor.SelectedMonth = p.Month;
    cursor.SelectedDay = p.Day;
    ComposePage(page, variant, date);
}

void NextMonth(MonthPage& page, PageVariant variant, CalendarCursor& cursor)
{
    const auto month = HeaderNumber(page.MonthText);
    // Leaves before the cursor is touched, so an unreadable header makes the step do nothing.
    if (!month) return;
    cursor.SelectedMonth = static_cast<std::uint16_t>(*month + 1);
    if (cursor.SelectedMonth > 12) {
        cursor.SelectedMonth = 1;
        cursor.SelectedYear = static_cast<std::uint16_t>(cursor.SelectedYear + 1);
        // From December 2050 the month wraps to 1 and the year 2051 is put back to 2050, so the
        // page shows January 2050.
        if (cursor.SelectedYear > LastNavigableYear) cursor.SelectedYear = LastNavigableYear;
    }
    ComposeFromCursor(page, variant, cursor);
}

void PriorMonth(MonthPage& page, PageVariant variant, CalendarCursor& cursor)
{
    const auto month = HeaderNumber(page.MonthText);
    if (!month) return;
    cursor.SelectedMonth = static_cast<std::uint16_t>(*month - 1);
    if (cursor.SelectedMonth < 1) {
        // January gives 0 and wraps to 12. From January 1901 the year is held, so December 1901 is
        // shown.
        cursor.SelectedMonth = 12;
        cursor.SelectedYear = static_cast<std::uint16_t>(cursor.SelectedYear - 1);
        if (cursor.SelectedYear < FirstNavigableYear) cursor.SelectedYear = FirstNavigableYear;
    }
    ComposeFromCursor(page, variant, cursor);
}

void NextYear(MonthPage& page, PageVariant variant, CalendarCursor& cursor)
{
    const auto year = HeaderNumber(page.YearText);
    if (!year) return;
    cursor.SelectedYear = static_cast<std::uint16_t>(*year + 1);
    if (cursor.SelectedYear > LastNavigableYear) {
        // From 2050 the sum 2051 is held at 2050 and the step ends here. A page of 2060 also gives
        // 2050, but goes on to compose it.
        cursor.SelectedYear = LastNavigableYear;
        // At the end of the range nothing more is shown; from a page beyond
        // it (today after 2050) the step comes back to the last year.
        if (!OutsideTheRange(*year)) return;
    }
    ComposeFromCursor(page, variant, cursor);
}

void PriorYear(MonthPage& page, PageVariant variant, CalendarCursor& cursor)
{
    const auto year = HeaderNumber(page.YearText);
    if (!year) return;
    cursor.SelectedYear = static_cast<std::uint16_t>(*year - 1);
    if (cursor.SelectedYear < FirstNavigableYear) {
        cursor.SelectedYear = FirstNavigableYear;
        // Mirrors NextYear: a page of 1901 stays as it is, while one of 1850 is replaced by 1901.
        if (!OutsideTheRange(*year)) return;
    }
    ComposeFromCursor(page, variant, cursor);
}

void PresentDay(MonthPage& page, PageVariant variant, CalendarCursor& cursor)
{
    const TDateTime today = CurrentDate();
    const DateParts t = SplitDate(today);
    // A page not yet composed shows the design's header, which could name today's month by chance,
    // so it is never compared.
    if (page.Composed) {
        const auto month = HeaderNumber(page.MonthText);
        const auto year = HeaderNumber(page.YearText);
        // Only month and year count: the selected day stays where it is if this month is shown. An
        // unreadable number is an empty optional, equals nothing and so leads on to StartAt.
        if (month == t.Month && year == t.Year) return;
    }
    StartAt(page, variant, cursor, today);
}

void PickMonth(MonthPage& page, PageVariant variant, CalendarCursor& cursor, std::uint16_t month)
{
    cursor.SelectedMonth = month;
    ComposeFromCursor(page, variant, cursor);
}

// The year is used as given, without the limits that the steps apply.
void PickYear(MonthPage& page, PageVariant variant, CalendarCursor& cursor, std::uint16_t year)
{
    cursor.SelectedYear = year;
    ComposeFromCursor(page, variant, cursor);
}

void ClickDay(MonthPage& page, PageVariant variant, CalendarCursor& cursor, std::int32_t& clickDay, int cell,
              CellAnchor anchor)
{
    if (!ValidCell(cell)) return;
    const std::int32_t tag = TagOf(page, cell, anchor);
    // The dialog's tag is already the day. The frame keeps the cell index for a later press
    // refresh or long tap.
    if (variant == PageVariant::Dialog) cursor.SelectedDay = static_cast<std::uint16_t>(tag);
    else clickDay = tag;
}

void PressDay(MonthPage& page, PageVariant variant, CalendarCursor& cursor, std::int32_t& clickDay, int cell,
              CellAnchor anchor)
{
    if (!ValidCell(cell)) return;
    const std::int32_t tag = TagOf(page, cell, anchor);
    if (variant == PageVariant::Dialog) {
        cursor.SelectedDay = static_cast<std::uint16_t>(tag);
        const TDateTime date = ClampedDate(cursor.SelectedYear, cursor.SelectedMonth, cursor.SelectedDay);
        RefreshDayInfo(page, variant, date, cursor.SelectedDay, cell, anchor);
        return;
    }
    clickDay = tag;
    // The frame's tag is a cell index, so the day still has to be looked up from that cell.
    Call_DayMouseDownExecute(page, variant, cursor, clickDay);
}

void Call_DayMouseDownExecute(MonthPage& page, PageVariant variant, CalendarCursor& cursor, std::int32_t clickDay)
{
    if (!ValidCell(clickDay)) return;  // no cell pressed yet
    // Turns the cell index into a day through the cell's text: in July 2017, which starts in cell
    // 7, cell 29 gives day 23.
    cursor.SelectedDay = static_cast<std::uint16_t>(ParseInteger(page.Cell(clickDay).DayText));
    const TDateTime date = ClampedDate(cursor.SelectedYear, cursor.SelectedMonth, cursor.SelectedDay);
    RefreshDayInfo(page, variant, date, cursor.SelectedDay, clickDay, CellAnchor::DayLabel);
}

void LongTapDay(MonthPage& page, PageVariant variant, CalendarCursor& cursor, std::int32_t clickDay,
                std::uint16_t gestureId)
{
    if (gestureId != LongTapGestureID) return;
    Call_DayMouseDownExecute(page, variant, cursor, clickDay);
}
