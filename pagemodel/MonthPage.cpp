#include "MonthPage.h"

namespace {

struct VariantColours {
    CellColour Black;
    CellColour WeekendRed;
    CellColour LunarMonthStart;  // lunar month name on the first day of a lunar month
    CellColour Observance;
    CellColour NationalHoliday;
    CellColour SolarTerm;
    CellColour Festival;
};

// Dialog colours are 0x00BBGGRR, Frame colours 0xAARRGGBB.
constexpr VariantColours DialogColours{0, 255, 255, 33023, 33023, 16733011, 33023};
constexpr VariantColours FrameColours{0xFF000000, 0xFFFF0000, 0xFF1E90FF, 0xFFB22222,
                                      0xFFFF0000, 0xFF1E90FF, 0xFFB22222};

constexpr const VariantColours& ColoursOf(PageVariant v)
{
    return v == PageVariant::Dialog ? DialogColours : FrameColours;
}

// Frame captions longer than three characters drop to this size.
constexpr int FrameLongCaptionSize = 10;

struct BoxOffset {
    int x, y;
};

BoxOffset BoxOffsetFor(PageVariant variant, CellAnchor anchor)
{
    if (variant == PageVariant::Frame) return {0, 0};
    return anchor == CellAnchor::DayLabel ? BoxOffset{-2, -3} : BoxOffset{-2, -17};
}

bool SimplifiedFish(PageVariant variant) { return variant == PageVariant::Dialog; }

std::u16string FirstTwo(const std::u16string& text) { return text.substr(0, 2); }

void ResetCells(MonthPage& page, PageVariant variant)
{
    const VariantColours& colours = ColoursOf(variant);
    for (int i = 1; i <= CellCount; ++i) {
        DayCell& cell = page.Cell(i);
        cell.Visible = false;
        if (variant == PageVariant::Dialog) {
            cell.DaySize = 11;
            cell.Background = page.Template.Background;
        } else {
            cell.DaySize = page.Template.DaySize;
            cell.LunarSize = page.Template.LunarSize;
        }
        if (i % 7 == 0 || i % 7 == 1) {  // Saturday and Sunday columns
            cell.DayColour = colours.WeekendRed;
            cell.LunarColour = colours.WeekendRed;
        } else {
            cell.DayColour = colours.Black;
            cell.LunarColour = page.Template.CaptionColour;
        }
    }
}

void Caption(DayCell& cell, std::u16string text, CellColour colour)
{
    cell.LunarText = std::move(text);
    cell.LunarColour = colour;
}

// The caption rules in order; the last that fires wins. The holiday rules
// take the day number with the composed date, the others the cell's own date.
void ApplyCaptionRules(DayCell& cell, PageVariant variant, const MonthPage& page, int day, TDateTime composed,
                       TDateTime cellDate)
{
    const VariantColours& colours = ColoursOf(variant);
    const LunarExtent extent = page.Extent;
    if (cell.LunarText == u"初一") Caption(cell, LunarMonthName(cellDate, extent), colours.LunarMonthStart);
    if (variant == PageVariant::Dialog) {
        if (std::u16string h = HolidayName(day, composed); h.size() > 3) Caption(cell, std::move(h), colours.Observance);
    } else {
        const auto sized = [&](std::u16string name, CellColour colour) {
            cell.LunarSize = name.size() > 3 ? FrameLongCaptionSize : page.Template.LunarSize;
            Caption(cell, std::move(name), colour);
        };
        if (std::u16string o = Observance(false, day, composed); !o.empty()) sized(std::move(o), colours.Observance);
        if (std::u16string n = NationalHoliday(false, day, composed); !n.empty())
            sized(std::move(n), colours.NationalHoliday);
    }
    if (std::u16string t = SolarTermName(cellDate, extent); !t.empty()) Caption(cell, std::move(t), colours.SolarTerm);
    if (std::u16string f = LunarFestival(cellDate, extent); !f.empty()) Caption(cell, std::move(f), colours.Festival);
}

}  // namespace

PageTemplate DefaultTemplate(PageVariant variant)
{
    if (variant == PageVariant::Dialog) {
        // day1: black; Cnday: #004000; the dialog: white.
        return PageTemplate{0, 0, 0, 16384, CellColour{0x00FFFFFF}};
    }
    // Choose_Day1: size 16, black; Choose_CNday1: size 12, #FFFA8072.
    return PageTemplate{16, 12, 0xFF000000, 0xFFFA8072, std::nullopt};
}

MonthPage NewMonthPage(PageVariant variant)
{
    MonthPage page;
    page.Template = DefaultTemplate(variant);
    const bool dialog = variant == PageVariant::Dialog;
    page.MonthText = u"01";
    page.YearText = dialog ? u"2002" : u"2016";
    page.BackYearText = page.YearText;
    page.BackMonthText = dialog ? u"6" : u"10";
    page.ChineseDateLine = u"lbl_ChnDateShow";
    page.FestivalLine = dialog ? u"國定假日" : u"lbl_Vaction";
    page.StarSignLine = dialog ? u"星座" : u"lbl_Star";
    for (DayCell& cell : page.Cells) {
        // New labels copy their templates' fonts.
        cell.DayColour = page.Template.DayColour;
        cell.LunarColour = page.Template.CaptionColour;
        cell.DaySize = dialog ? 0 : page.Template.DaySize;
        if (!dialog) cell.LunarSize = page.Template.LunarSize;
    }
    return page;
}

std::u16string ChineseDateLineOf(TDateTime date, LunarExtent extent)
{
    std::u16string line = FirstTwo(YearStemBranch(date, extent));
    line += u"/";
    line += FirstTwo(YearAnimal(date, extent));
    line += u" 農:";
    line += LunarMonthName(date, extent);
    line += LunarDayName(date, extent);
    return line;
}

std::u16string FestivalLineOf(PageVariant variant, TDateTime date, LunarExtent extent)
{
    std::u16string line = SolarTermName(date, extent);
    line += LunarFestival(date, extent);
    const std::int32_t day = DateDay(date);
    line += variant == PageVariant::Dialog ? HolidayName(day, date) : Observance(true, day, date);
    return line;
}

void ComposePage(MonthPage& page, PageVariant variant, TDateTime date)
{
    const DateParts p = SplitDate(date);
    // Same month and year already shown: nothing changes, whatever the day.
    if (page.Composed && ParseInteger(page.MonthText) == p.Month && ParseInteger(page.YearText) == p.Year) return;
    page.Composed = true;

    page.MonthText = IntegerText(p.Month);
    page.YearText = IntegerText(p.Year);
    page.BackYearText = page.YearText;
    page.BackMonthText = page.MonthText;
    page.ChineseDateLine = ChineseDateLineOf(date, page.Extent);
    page.FestivalLine = FestivalLineOf(variant, date, page.Extent);

    ResetCells(page, variant);

    const TDateTime first = MakeDate(p.Year, p.Month, 1);
    const int firstCell = WeekdayNumber(first);
    const int length = DaysInMonthOf(first);
    const BoxOffset offset = BoxOffsetFor(variant, CellAnchor::DayLabel);
    try {
        for (int k = 1; k <= length; ++k) {
            const int i = firstCell + k - 1;  // [1, 37]
            DayCell& cell = page.Cell(i);
            const TDateTime cellDate = MakeDate(p.Year, p.Month, static_cast<std::uint16_t>(k));
            cell.DayText = IntegerText(k);
            cell.DayTag = variant == PageVariant::Dialog ? k : i;
            cell.LunarTag = cell.DayTag;
            cell.LunarText = LunarDayName(cellDate, page.Extent);
            ApplyCaptionRules(cell, variant, page, k, date, cellDate);
            if (k == p.Day) {
                page.Box = SelectionBox{i, CellAnchor::DayLabel, offset.x, offset.y};
                page.StarSignLine = StarSignOfDay(k, cellDate, SimplifiedFish(variant));
            }
            cell.Visible = true;
        }
    } catch (const EConvertError&) {
        // A day that cannot be made ends the placement; what was placed stays.
    }
}

void RefreshDayInfo(MonthPage& page, PageVariant variant, TDateTime date, int day, int cell, CellAnchor anchor)
{
    const CellAnchor boxAnchor = variant == PageVariant::Dialog ? anchor : CellAnchor::DayLabel;
    const BoxOffset offset = BoxOffsetFor(variant, boxAnchor);
    page.Box = SelectionBox{cell, boxAnchor, offset.x, offset.y};
    page.StarSignLine = StarSignOfDay(day, date, SimplifiedFish(variant));
    page.ChineseDateLine = ChineseDateLineOf(date, page.Extent);
    page.FestivalLine = FestivalLineOf(variant, date, page.Extent);
}
