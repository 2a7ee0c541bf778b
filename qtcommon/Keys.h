// The calendar's keys and the mouse wheel, the same in both windows.
#pragma once

#include <functional>

#include <QString>

class QKeyEvent;
class QMenu;
class QWheelEvent;
class QWidget;

// What a key does in both windows.
enum class CalendarKey {
    None,
    PriorMonth,   // PageUp
    NextMonth,    // PageDown
    PriorYear,    // Ctrl+PageUp, Shift+PageUp
    NextYear,     // Ctrl+PageDown, Shift+PageDown
    Today,        // Home: chooses today, even on today's month (not the 今天 label's rule)
    DayBefore,    // Left
    DayAfter,     // Right
    WeekBefore,   // Up
    WeekAfter,    // Down
    CopyDay,      // Ctrl+C
    MonthMenu,    // M
    YearMenu,     // Y
    SayKeys,      // F1: the keys in words, for screen readers
};
CalendarKey CalendarKeyOf(const QKeyEvent& event);

// Whether a calendar key moves the chosen day or the page (all but Ctrl+C,
// F1 and the menus' keys): the focus goes to the days first.
bool MovesTheDay(CalendarKey key);

// What a window does for the calendar's keys and the wheel.
struct CalendarActions {
    std::function<void()> PriorMonth, NextMonth, PriorYear, NextYear, Today;
    std::function<void(int days)> MoveDay;  // the chosen day `days` days on
    std::function<void()> CopyDay;
    std::function<void()> SayKeys;
    QMenu* MonthMenu;
    QWidget* MonthLabel;  // the month menu opens below it
    QMenu* YearMenu;
    QWidget* YearLabel;
};

// Runs what a key does; false for a key that is none of the calendar's.
bool RunCalendarKey(const QKeyEvent& event, const CalendarActions& actions);

// The keys in words, one a line, as the windows' help shows them.
QString CalendarKeysHelp();

// Whole notches of the wheel, partial steps (touchpads) adding up across
// events; positive when the wheel turns up (away from the user).
class WheelNotches {
public:
    int Take(const QWheelEvent& event);
    // Turns a month a notch: up, the month before.
    void Turn(const QWheelEvent& event, const CalendarActions& actions);

private:
    int rest_ = 0;
};
