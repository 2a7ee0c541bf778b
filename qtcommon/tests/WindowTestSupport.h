// What the keyboard and screen-reader tests of both windows share.
#pragma once

#include <QAccessible>
#include <QKeySequence>
#include <QToolTip>
#include <QtTest>

#include "CalendarWidgets.h"
#include "DayText.h"
#include "KeyNavigation.h"

// After each test: today unpinned, no reporter, no tooltip or menu left open.
inline void CleanUpAfterTest()
{
    SetCurrentDateOverride(std::nullopt);
    SetExceptionReporter(nullptr);
    QToolTip::hideText();
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

inline TDateTime DateOf(QDate d)
{
    return MakeDate(static_cast<std::uint16_t>(d.year()), static_cast<std::uint16_t>(d.month()),
                    static_cast<std::uint16_t>(d.day()));
}

inline QDate QDateOf(TDateTime t)
{
    const DateParts p = SplitDate(t);
    return {p.Year, p.Month, p.Day};
}

// The chosen day of a page as a QDate (invalid when none).
inline QDate Chosen(const MonthPage& page)
{
    const std::optional<TDateTime> d = ChosenDate(page);
    return d ? QDateOf(*d) : QDate();
}

// Presses the keys written as a QKeySequence ("PgDown, Ctrl+PgUp, Left") on `target`.
inline void PressKeys(QWidget* target, const QString& keys)
{
    const QKeySequence sequence = QKeySequence::fromString(keys);
    for (int i = 0; i < sequence.count(); ++i)
        QTest::keyClick(target, sequence[i].key(), sequence[i].keyboardModifiers());
}

// What a screen reader reads of a widget.
inline QString AccessibleText(QWidget* w, QAccessible::Text t)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(t) : u"<no interface>"_qs;
}

inline QAccessible::Role AccessibleRoleOf(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->role() : QAccessible::NoRole;
}

// One notch of the wheel (or a part of one: 120 is a whole notch) for `w`.
// (The window system's wheel events pass from the control under the pointer
// to its parents; a test's go straight to `w`.)
inline void Wheel(QWidget* w, int delta)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

// A year menu's item for `year`, the menu's items made first if need be.
inline QAction* YearMenuItem(QMenu& yearMenu, int year)
{
    EnsureYearMenu(yearMenu);
    return yearMenu.findChild<QAction*>(u"MenuYear_"_qs + QString::number(year));
}

// The check-marked items of a menu, by text, its submenus' included.
inline QStringList CheckedItems(const QMenu& menu)
{
    QStringList checked;
    for (QAction* a : menu.actions()) {
        if (a->menu()) checked << CheckedItems(*a->menu());
        else if (a->isChecked()) checked << a->text();
    }
    return checked;
}

// The day's description, as the page model words it.
inline QString DescriptionOf(PageVariant variant, QDate day) { return ToQString(DayDescriptionOf(variant, DateOf(day))); }


// Records the events AnnounceChosenDay sends while it lives.
class Announcements {
public:
    Announcements()
    {
        SetAnnouncementObserver([this](const QAccessibleEvent& e) { events_.append({e.object(), e.type()}); });
    }
    ~Announcements() { SetAnnouncementObserver(nullptr); }
    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;

    void Clear() { events_.clear(); }
    // Focus and selection went to `cell`, and nothing else was announced.
    bool OnlyFor(const QObject* cell) const
    {
        return events_ == QList<std::pair<const QObject*, QAccessible::Event>>{{cell, QAccessible::Focus},
                                                                               {cell, QAccessible::Selection}};
    }
    bool None() const { return events_.isEmpty(); }

private:
    QList<std::pair<const QObject*, QAccessible::Event>> events_;
};

// The rows both windows' key tests share: each key once from 23 July 2017
// (today), columns today, keys, header ("2017-8"), chosen day.
inline void AddKeyColumnsAndCommonRows()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QDate>("chosen");
    const QDate t(2017, 7, 23);
    QTest::newRow("PageDown") << t << "PgDown" << "2017-8" << QDate(2017, 8, 23);
    QTest::newRow("PageUp") << t << "PgUp" << "2017-6" << QDate(2017, 6, 23);
    QTest::newRow("Ctrl+PageDown") << t << "Ctrl+PgDown" << "2018-7" << QDate(2018, 7, 23);
    QTest::newRow("Ctrl+PageUp") << t << "Ctrl+PgUp" << "2016-7" << QDate(2016, 7, 23);
    QTest::newRow("Shift+PageDown") << t << "Shift+PgDown" << "2018-7" << QDate(2018, 7, 23);
    QTest::newRow("Shift+PageUp") << t << "Shift+PgUp" << "2016-7" << QDate(2016, 7, 23);
    QTest::newRow("Home") << t << "Ctrl+PgDown, PgDown, Home" << "2017-7" << t;
    QTest::newRow("Home on today's month") << t << "Right, Right, Home" << "2017-7" << t;
    QTest::newRow("Left") << t << "Left" << "2017-7" << QDate(2017, 7, 22);
    QTest::newRow("Right") << t << "Right" << "2017-7" << QDate(2017, 7, 24);
    QTest::newRow("Up") << t << "Up" << "2017-7" << QDate(2017, 7, 16);
    QTest::newRow("Down") << t << "Down" << "2017-7" << QDate(2017, 7, 30);
}
