#include "Keys.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include "Menus.h"

CalendarKey CalendarKeyOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    const bool plain = mods == Qt::NoModifier;
    const bool yearStep = mods == Qt::ControlModifier || mods == Qt::ShiftModifier;
    switch (event.key()) {
    case Qt::Key_PageUp: return plain ? CalendarKey::PriorMonth : yearStep ? CalendarKey::PriorYear : CalendarKey::None;
    case Qt::Key_PageDown: return plain ? CalendarKey::NextMonth : yearStep ? CalendarKey::NextYear : CalendarKey::None;
    case Qt::Key_Home: return plain ? CalendarKey::Today : CalendarKey::None;
    case Qt::Key_Left: return plain ? CalendarKey::DayBefore : CalendarKey::None;
    case Qt::Key_Right: return plain ? CalendarKey::DayAfter : CalendarKey::None;
    case Qt::Key_Up: return plain ? CalendarKey::WeekBefore : CalendarKey::None;
    case Qt::Key_Down: return plain ? CalendarKey::WeekAfter : CalendarKey::None;
    case Qt::Key_C: return mods == Qt::ControlModifier ? CalendarKey::CopyDay : CalendarKey::None;
    case Qt::Key_M: return plain || mods == Qt::ShiftModifier ? CalendarKey::MonthMenu : CalendarKey::None;
    case Qt::Key_Y: return plain || mods == Qt::ShiftModifier ? CalendarKey::YearMenu : CalendarKey::None;
    case Qt::Key_F1: return plain ? CalendarKey::SayKeys : CalendarKey::None;
    default: return CalendarKey::None;
    }
}

bool RunCalendarKey(const QKeyEvent& event, const CalendarActions& a)
{
    switch (CalendarKeyOf(event)) {
    case CalendarKey::None: return false;
    case CalendarKey::PriorMonth: a.PriorMonth(); break;
    case CalendarKey::NextMonth: a.NextMonth(); break;
    case CalendarKey::PriorYear: a.PriorYear(); break;
    case CalendarKey::NextYear: a.NextYear(); break;
    case CalendarKey::Today: a.Today(); break;
    case CalendarKey::DayBefore: a.MoveDay(-1); break;
    case CalendarKey::DayAfter: a.MoveDay(1); break;
    case CalendarKey::WeekBefore: a.MoveDay(-7); break;
    case CalendarKey::WeekAfter: a.MoveDay(7); break;
    case CalendarKey::CopyDay: a.CopyDay(); break;
    case CalendarKey::SayKeys: a.SayKeys(); break;
    case CalendarKey::MonthMenu: OpenMenuBelow(*a.MonthMenu, *a.MonthLabel); break;
    case CalendarKey::YearMenu: OpenMenuBelow(*a.YearMenu, *a.YearLabel); break;
    }
    return true;
}

QString CalendarKeysHelp()
{
    return u"  PageUp, PageDown                the month before, after\n"
           u"  Ctrl+PageUp, Ctrl+PageDown      the year before, after\n"
           u"  Shift+PageUp, Shift+PageDown    the year before, after\n"
           u"  Home                            chooses today, on today's month too\n"
           u"  Left, Right                     the day before, after\n"
           u"  Up, Down                        the week before, after\n"
           u"  Ctrl+C                          copies the chosen day\n"
           u"  M                               opens the month menu\n"
           u"  Y                               opens the year menu\n"
           u"  F1                              says these keys to a screen reader\n"
           u"  mouse wheel                     a month a notch (up: the month before)\n"_qs;
}

int WheelNotches::Take(const QWheelEvent& event)
{
    constexpr int Notch = 120;  // QWheelEvent's eighths of a degree in one notch
    rest_ += event.angleDelta().y();
    const int notches = rest_ / Notch;
    rest_ -= notches * Notch;
    return notches;
}

void WheelNotches::Turn(const QWheelEvent& event, const CalendarActions& actions)
{
    for (int n = Take(event); n != 0; n += n > 0 ? -1 : 1) {
        if (n > 0) actions.PriorMonth();
        else actions.NextMonth();
    }
}

bool MovesTheDay(CalendarKey key)
{
    return key != CalendarKey::None && key != CalendarKey::CopyDay && key != CalendarKey::MonthMenu &&
           key != CalendarKey::YearMenu && key != CalendarKey::SayKeys;
}
