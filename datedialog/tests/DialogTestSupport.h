// What the dialog's tests and the tests of both windows share: the dialog
// opened on a day, its header, where its grid lies.
#pragma once

#include <QtTest>

#include <memory>

#include "DateWin.h"
#include "WindowChecks.h"
#include "../../qtcommon/tests/WindowTestSupport.h"

inline std::unique_ptr<TFRM_Date> OpenDialog(TDateTime today) { return OpenWindowOn(today, FRM_Date); }

inline QString Header(const TFRM_Date& d) { return HeaderOf(d); }

// The dialog's grid: cell i's day label at (18 + 54c, 88 + 42r), its caption
// 13 lower; the box 2 left of and 3 above a pressed day label, 17 above a
// pressed caption; day numbers in 11 points (15 pixels), captions in 12 pixels.
inline WindowView ViewOf(const TFRM_Date& d)
{
    return {PageVariant::Dialog, d.lbl_ChooseMonth, d.lbl_ChooseYear, d.lbl_BackYear, d.lbl_BackMonth,
            d.lbl_ChnDateShow, d.lbl_Vaction, d.Label22, &d.DayLabels, &d.LunarLabels, d.shap_ChooseBox, &d.Cursor,
            GridLayout{{18, 88}, {18, 101}, 54, 42, {40, 20}, {40, 22}, {-2, -3}, QPoint(-2, -17), 15, {12}}};
}

// A click on a year or a month of the pop-up menus.
inline void PickYearAndMonth(TFRM_Date& d, int year, int month)
{
    YearMenuItem(*d.MenuYear, year)->trigger();
    d.findChild<QAction*>(u"MenuMonth_"_qs + QString::number(month))->trigger();
}
