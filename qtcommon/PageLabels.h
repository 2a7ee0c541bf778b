// How a month page reaches a window's labels: texts, cells, the box, the
// words of each day for tooltips and screen readers, and Ctrl+C.
#pragma once

#include <array>

#include <QWidget>

#include "Labels.h"
#include "MonthPage.h"

// Shows one cell of a page in its two labels.
void ShowCell(const DayCell& cell, PageVariant variant, TLabel& day, TLabel& lunar);

// The labels a window shows its page's texts in: the header, its background
// numbers, the three lines.
struct PageTexts {
    TLabel* Month;
    TLabel* Year;
    TLabel* BackYear;
    TLabel* BackMonth;
    TLabel* ChineseDate;
    TLabel* Festival;
    TLabel* StarSign;
};

// The controls a window shows its page in; cells 1..37 of the two arrays.
struct PageLabels {
    PageTexts Texts;
    const std::array<TLabel*, CellCount + 1>* Days;
    const std::array<TLabel*, CellCount + 1>* Lunars;
    QWidget* Box;
};

// Copies the page's fields into the controls: texts, cells, and the box at its
// anchor label plus the offset (the cells must exist). The header labels are
// named for screen readers by what they show ("7月", "2017年"), and the box's
// cell is marked chosen.
void ShowPageInLabels(const MonthPage& page, PageVariant variant, const PageLabels& labels);

// The day cells' words: each label of a visible cell is described by
// DayDescriptionOf its date, as its tooltip and for the day grid's item that
// speaks for the cell (ScreenReader.h). `page` must outlive the labels.
void DescribeDayCells(const MonthPage& page, PageVariant variant, const std::array<TLabel*, CellCount + 1>& days,
                      const std::array<TLabel*, CellCount + 1>& lunars);

// Ctrl+C: the chosen day in words (DayDescriptionOf) to the clipboard;
// nothing without a chosen day.
void CopyChosenDay(const MonthPage& page, PageVariant variant);
