// One displayed month: header texts, the chosen day's three information lines,
// 37 day cells in seven columns (Sunday first) and the selection box. The page
// knows no window toolkit; a window copies its fields into controls.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "DateCn.h"

// The two programs compose pages alike and differ in the details this names:
// Dialog for the date dialog `test`, Frame for the touch calendar `touchcal`.
enum class PageVariant { Dialog, Frame };

// The label of a cell against which the selection box stands.
enum class CellAnchor { DayLabel, LunarLabel };

// A colour in the variant's own encoding: Dialog 0x00BBGGRR, Frame 0xAARRGGBB.
using CellColour = std::uint32_t;

inline constexpr int CellCount = 37;

struct DayCell {
    bool Visible = true;  // both labels are shown or hidden together
    std::u16string DayText;
    std::int32_t DayTag = 0;  // Dialog: the day of the month; Frame: the cell index
    CellColour DayColour = 0;
    int DaySize = 0;  // Dialog: points (0: the label's own size); Frame: device-independent units
    std::u16string LunarText;
    std::int32_t LunarTag = 0;  // always equal to DayTag once placed
    CellColour LunarColour = 0;
    std::optional<int> LunarSize;             // Frame only; the dialog keeps its labels' size
    std::optional<CellColour> Background;  // Dialog only: the dialog's colour

    bool operator==(const DayCell&) const = default;
};

struct SelectionBox {
    int Cell = 0;  // 1..37 once composed; 0 while the box stands where the window put it
    CellAnchor Anchor = CellAnchor::DayLabel;
    int OffsetX = 0;  // from the anchor label's top-left corner
    int OffsetY = 0;

    bool operator==(const SelectionBox&) const = default;
};

// What the page reads from the window's template labels; a window fills it
// from its own controls, and DefaultTemplate gives the values they are set up with.
struct PageTemplate {
    int DaySize = 0;                       // Frame: font size of the day-number template
    int LunarSize = 0;                     // Frame: font size of the caption template
    CellColour DayColour = 0;              // font colour of the day-number template
    CellColour CaptionColour = 0;          // font colour of the caption template
    std::optional<CellColour> Background;  // Dialog: the dialog's own colour

    bool operator==(const PageTemplate&) const = default;
};

struct MonthPage {
    std::u16string MonthText;  // the header month, read back by navigation
    std::u16string YearText;   // the header year, read back by navigation
    std::u16string BackYearText;
    std::u16string BackMonthText;
    std::u16string ChineseDateLine;
    std::u16string FestivalLine;
    std::u16string StarSignLine;
    std::array<DayCell, CellCount> Cells;  // cell i (1..37) is Cells[i - 1]; see Cell()
    SelectionBox Box;
    PageTemplate Template;
    bool Composed = false;
    // The years whose lunar texts and terms the page shows: the windows keep
    // to the tables (1901..2050); lunarcal sets Computed (to 2100).
    LunarExtent Extent = LunarExtent::Tables;

    bool operator==(const MonthPage&) const = default;

    DayCell& Cell(int index) { return Cells.at(static_cast<std::size_t>(index - 1)); }
    const DayCell& Cell(int index) const { return Cells.at(static_cast<std::size_t>(index - 1)); }
};

PageTemplate DefaultTemplate(PageVariant variant);

// A page as the window's design sets it up, before its first composition.
MonthPage NewMonthPage(PageVariant variant);

// Composes the page for the month of `date` and selects the date's day, unless
// the page already shows that month and year. Raises EConvertError when the
// header of a composed page does not parse.
void ComposePage(MonthPage& page, PageVariant variant, TDateTime date);

// Moves the box to a pressed cell and rewrites the three information lines for
// `date`, whose day of the month is `day`.
void RefreshDayInfo(MonthPage& page, PageVariant variant, TDateTime date, int day, int cell, CellAnchor anchor);

// The information lines of a date, as the page shows them.
std::u16string ChineseDateLineOf(TDateTime date, LunarExtent extent = LunarExtent::Tables);
std::u16string FestivalLineOf(PageVariant variant, TDateTime date, LunarExtent extent = LunarExtent::Tables);
