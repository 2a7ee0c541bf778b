// What the keyboard and screen-reader tests of both windows share.
#pragma once

#include <QAccessible>
#include <QKeySequence>
#include <QToolTip>
#include <QtTest>

#include "CalendarApplication.h"
#include "DayText.h"
#include "KeyNavigation.h"
#include "Menus.h"
#include "OfficialDayStore.h"
#include "ScreenReader.h"
#include "TextAndColours.h"

#include <algorithm>
#include <memory>

// A window opened with `today` as today, held in the program's global `global`.
template <typename Window>
std::unique_ptr<Window> OpenWindowOn(TDateTime today, Window*& global)
{
    SetCurrentDateOverride(today);
    auto window = std::make_unique<Window>();
    global = window.get();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) qWarning("window not exposed");
    return window;
}

// A window's header as "year-month", from its header labels.
template <typename Window>
QString HeaderOf(const Window& w)
{
    return w.lbl_ChooseYear->text() + u"-"_qs + w.lbl_ChooseMonth->text();
}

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
// ... and the official day of the office calendar the windows read, as they name it.
inline QString NamedDescriptionOf(PageVariant variant, QDate day)
{
    return ToQString(WithOfficialDay(DayDescriptionOf(variant, DateOf(day)), &SharedOfficialCalendar(), DateOf(day)));
}


// Records the events sent to screen readers for the days and the status
// line (SendAccessibleEvent) while it lives.
class Announcements {
public:
    Announcements()
    {
        SetAnnouncementObserver([this](const QAccessibleEvent& e) {
            events_.append({e.accessibleInterface(), e.type()});
            texts_.append(e.accessibleInterface() ? e.accessibleInterface()->text(QAccessible::Name) : QString());
        });
    }
    ~Announcements() { SetAnnouncementObserver(nullptr); }
    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;

    // Forgets what was heard, after the announcements still queued.
    void Clear()
    {
        QCoreApplication::processEvents();
        events_.clear();
        texts_.clear();
    }
    // Focus and selection went to the day `item`, and nothing else was announced.
    bool OnlyFor(const QAccessibleInterface* item) const
    {
        return events_ == QList<std::pair<const QAccessibleInterface*, QAccessible::Event>>{
                              {item, QAccessible::Focus}, {item, QAccessible::Selection}};
    }
    // Only a selection event went to `item` (the days have not the focus).
    bool SelectedOnly(const QAccessibleInterface* item) const
    {
        return events_ ==
               QList<std::pair<const QAccessibleInterface*, QAccessible::Event>>{{item, QAccessible::Selection}};
    }
    bool None() const { return events_.isEmpty(); }
    bool Has(QAccessible::Event type) const
    {
        return std::any_of(events_.begin(), events_.end(), [type](const auto& e) { return e.second == type; });
    }
    // The names of the objects of the events heard, in order.
    QStringList Texts() const { return texts_; }
    // The names `object` had in the events heard for it, in order.
    QStringList TextsOf(const QObject* object) const
    {
        QStringList texts;
        for (qsizetype i = 0; i < events_.size(); ++i)
            if (events_[i].first && events_[i].first->object() == object) texts.append(texts_[i]);
        return texts;
    }

private:
    QList<std::pair<const QAccessibleInterface*, QAccessible::Event>> events_;
    QStringList texts_;
};

// The day grid's item for `day`, if the grid shows it.
inline QAccessibleInterface* DayItem(DayGrid* grid, int day)
{
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(grid);
    return list ? list->child(day - 1) : nullptr;
}

// What a screen reader finds of a window's day grid: a list of one item a
// day of the shown month, each named by the day in words, the chosen one
// (and only it) selected, and focused while the grid has the focus; the cell
// labels are no objects of their own. Empty when all holds, else what differs.
inline QString CheckDayList(QWidget& window, DayGrid* grid, PageVariant variant, QDate chosen)
{
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(grid);
    if (!list || list->role() != QAccessible::List) return u"the grid is no list"_qs;
    const QString month = QString::number(chosen.year()) + u"年"_qs + QString::number(chosen.month()) + u"月"_qs;
    if (list->text(QAccessible::Name) != month) return u"the list is named "_qs + list->text(QAccessible::Name);
    if (list->childCount() != chosen.daysInMonth())
        return u"the list has "_qs + QString::number(list->childCount()) + u" items"_qs;
    for (int d = 1; d <= chosen.daysInMonth(); ++d) {
        QAccessibleInterface* item = list->child(d - 1);
        const QDate day(chosen.year(), chosen.month(), d);
        if (!item || item->role() != QAccessible::ListItem) return u"no list item for day "_qs + QString::number(d);
        if (item->text(QAccessible::Name) != NamedDescriptionOf(variant, day))
            return u"day "_qs + QString::number(d) + u" is named "_qs + item->text(QAccessible::Name);
        if (item->parent() != list || list->indexOfChild(item) != d - 1) return u"day "_qs + QString::number(d) + u" is lost"_qs;
        if (item->state().selected != (day == chosen)) return u"day "_qs + QString::number(d) + u" selected wrongly"_qs;
        if (item->state().focused != (day == chosen && grid->hasFocus()))
            return u"day "_qs + QString::number(d) + u" focused wrongly"_qs;
    }
    // No cell label anywhere in the tree.
    QList<QAccessibleInterface*> stack{QAccessible::queryAccessibleInterface(&window)};
    while (!stack.isEmpty()) {
        QAccessibleInterface* node = stack.takeLast();
        if (auto* label = qobject_cast<TLabel*>(node->object()); label && label->Describe)
            return u"the cell label "_qs + label->text() + u" is in the tree"_qs;
        if (node->role() == QAccessible::List) continue;
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface* c = node->child(i)) stack.append(c);
    }
    return {};
}

// Every object of `window` that takes the keyboard focus is named and has a
// role other than a bare filler. Empty when all are, else the first that is not.
inline QString CheckFocusableNamed(QWidget& window)
{
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->focusPolicy() == Qt::NoFocus || w->isWindow() || !w->isVisible()) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a || a->text(QAccessible::Name).isEmpty() || a->role() == QAccessible::Client)
            return w->objectName() + u" is unnamed or a filler"_qs;
    }
    return {};
}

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
