#include "PageLabels.h"

#include <QClipboard>
#include <QGuiApplication>

#include <tuple>

#include "KeyNavigation.h"
#include "StoredDays.h"
#include "TextAndColours.h"

void ShowCell(const DayCell& cell, PageVariant variant, TLabel& day, TLabel& lunar)
{
    day.SetLabelText(ToQString(cell.DayText));
    lunar.SetLabelText(ToQString(cell.LunarText));
    day.Tag = cell.DayTag;
    lunar.Tag = cell.LunarTag;
    day.SetFontColour(ToQColor(cell.DayColour, variant));
    lunar.SetFontColour(ToQColor(cell.LunarColour, variant));
    // Sizes: the dialog's day size is in points at the design's 96 pixels an inch.
    const int dayPixels = variant == PageVariant::Dialog ? (cell.DaySize * 96 + 36) / 72 : cell.DaySize;
    if (dayPixels > 0 && day.font().pixelSize() != dayPixels) {
        QFont f = day.font();
        f.setPixelSize(dayPixels);
        day.setFont(f);
    }
    if (cell.LunarSize && *cell.LunarSize > 0 && lunar.font().pixelSize() != *cell.LunarSize) {
        QFont f = lunar.font();
        f.setPixelSize(*cell.LunarSize);
        lunar.setFont(f);
    }
    day.setVisible(cell.Visible);
    lunar.setVisible(cell.Visible);
}

namespace {

// A header number in words for screen readers: "07" and "月" give "7月".
QString HeaderName(const std::u16string& text, const QString& unit)
{
    const std::optional<int> number = HeaderNumberOf(text);
    return (number ? QString::number(*number) : ToQString(text)) + unit;
}

}  // namespace

void ShowPageInLabels(const MonthPage& page, PageVariant variant, const PageLabels& labels)
{
    const PageTexts& texts = labels.Texts;
    texts.Month->SetLabelText(ToQString(page.MonthText));
    texts.Year->SetLabelText(ToQString(page.YearText));
    for (const auto& [label, text, unit] : {std::tuple{texts.Month, &page.MonthText, u"月"_qs},
                                             std::tuple{texts.Year, &page.YearText, u"年"_qs}})
        if (const QString name = HeaderName(*text, unit); label->accessibleName() != name) label->setAccessibleName(name);
    texts.BackYear->SetLabelText(ToQString(page.BackYearText));
    texts.BackMonth->SetLabelText(ToQString(page.BackMonthText));
    texts.ChineseDate->SetLabelText(ToQString(page.ChineseDateLine));
    texts.Festival->SetLabelText(ToQString(page.FestivalLine));
    texts.StarSign->SetLabelText(ToQString(page.StarSignLine));
    const auto& days = *labels.Days;
    const auto& lunars = *labels.Lunars;
    for (std::size_t i = 1; i <= CellCount; ++i) {
        ShowCell(page.Cell(static_cast<int>(i)), variant, *days[i], *lunars[i]);
        days[i]->Chosen = lunars[i]->Chosen = static_cast<int>(i) == page.Box.Cell;
    }
    if (page.Box.Cell >= 1 && page.Box.Cell <= CellCount) {
        const auto i = static_cast<std::size_t>(page.Box.Cell);
        const TLabel* anchor = page.Box.Anchor == CellAnchor::DayLabel ? days[i] : lunars[i];
        labels.Box->move(anchor->pos() + QPoint(page.Box.OffsetX, page.Box.OffsetY));
    }
}

void DescribeDayCells(const MonthPage& page, PageVariant variant, const std::array<TLabel*, CellCount + 1>& days,
                      const std::array<TLabel*, CellCount + 1>& lunars)
{
    for (int i = 1; i <= CellCount; ++i) {
        const auto describe = [&page, variant, i] {
            const std::optional<TDateTime> date = CellDate(page, i);
            return date ? ToQString(DayDescriptionWithAnniversaries(variant, *date)) : QString();
        };
        for (TLabel* label : {days[static_cast<std::size_t>(i)], lunars[static_cast<std::size_t>(i)]})
            label->Describe = describe;
    }
}

void CopyChosenDay(const MonthPage& page, PageVariant variant)
{
    if (const std::optional<TDateTime> date = ChosenDate(page))
        QGuiApplication::clipboard()->setText(ToQString(DayDescriptionWithAnniversaries(variant, *date)));
}
