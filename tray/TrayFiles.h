// The status icon's small files and its clock: when the next day begins, the
// state file that keeps a day's reminder from being shown twice, and the XDG
// autostart entry of "start at login".
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "DatePlatform.h"

// The desktop entry's name without ".desktop": the autostart entry's file
// name and the notifications' desktop-entry hint.
inline constexpr char TrayDesktopId[] = "io.github.lunarcalendar.LunarCalendar.Tray";

// Milliseconds from `now` to the first moment of the next day in `now`'s time
// zone (on a day that starts at 01:00 after a clock change, that moment); at least 1.
qint64 MillisecondsToNextDay(const QDateTime& now);

// The status icon's clock: today's date and the moment now, local time. The
// icon asks it at every look, so that a test can turn the days, set the clock
// and wake the machine in-process, in no time.
class TrayClock {
public:
    virtual ~TrayClock() = default;
    virtual TDateTime Today() = 0;
    virtual QDateTime Now() = 0;
};

// The system's clock, read after the time zone is read again (it may have
// changed since the last look); today within the years 1..9999.
class SystemClock final : public TrayClock {
public:
    TDateTime Today() override;
    QDateTime Now() override;
};

// An XDG base directory: the variable's value when it is an absolute path,
// else `fallback` under the home folder.
QString XdgDirectory(const char* variable, const QString& fallback);

// $XDG_STATE_HOME/lunar-calendar/reminders (~/.local/state/...).
QString ReminderStatePath();

// The reminder lines already shown on one day.
struct ReminderState {
    QDate Day;
    QStringList Shown;
};
// The first line the day (YYYY-MM-DD), then one shown line a line. A missing
// or unreadable file is a state of no day.
ReminderState ReadReminderState(const QString& path);
// Written whole or not at all (a temporary file renamed over the old one);
// false with `error` set when it cannot be.
bool WriteReminderState(const QString& path, const ReminderState& state, QString& error);

// $XDG_CONFIG_HOME/autostart/io.github.lunarcalendar.LunarCalendar.Tray.desktop.
QString AutostartPath();
// A program path as one argument of a desktop entry's Exec key: quoted, with
// `"`, `` ` ``, `$` and `\` escaped, when it holds anything but plain characters.
QString DesktopExecArgument(const QString& program);
// The autostart entry that starts `program`.
QString AutostartEntry(const QString& program);
// Writes (on) or removes (off) the autostart entry; false with `error` set
// when it cannot.
bool SetStartAtLogin(bool on, const QString& program, QString& error);
bool StartsAtLogin();
// An autostart entry written before entries carried TryExec is written again
// for `program`; any other entry, or none, stays as it is.
void RenewAutostartEntry(const QString& program);
