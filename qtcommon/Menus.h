// The month and year pop-up menus both windows share.
#pragma once

#include <functional>

#include <QMenu>

#include "MonthPage.h"

class QAction;
class QObject;
class QWidget;

// Set-up of a month menu: the actions "MenuMonth_1" ... "MenuMonth_12" found in
// `owner` take the month names of the format settings, January first.
void SetMonthMenuTexts(const QObject& owner);

// Fifteen decade submenus "1900" ... "2040", each with the ten years after its
// label (1901 ... 2050); every year action carries its year as data and runs
// `onYear`. The 15 submenus and 150 items are made when the menu first opens
// (or EnsureYearMenu asks for them), not while the window starts.
void FillYearMenu(QMenu& menu, const std::function<void(QAction*)>& onYear);
// Makes a year menu's submenus and items now, if not made yet.
void EnsureYearMenu(QMenu& menu);

// A month menu (items carrying their month as data) and a year menu (decade
// submenus of items carrying their year) put a check mark on the month and
// the year `page` shows each time they open; the year menu opens with the
// shown year's decade, and its submenu with the year, highlighted.
void MarkShownMonthAndYear(QMenu& monthMenu, QMenu& yearMenu, const MonthPage& page);

// Opens a menu from the keyboard, just below the label it belongs to.
void OpenMenuBelow(QMenu& menu, QWidget& label);
