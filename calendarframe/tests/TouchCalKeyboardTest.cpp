// The touch calendar by keyboard, wheel, screen reader and tooltip, and the
// faults a user met: the header year cut at its parent's edge, the festival
// line under the badge.
#include <QClipboard>
#include <QToolTip>
#include <QtTest>

#include <memory>

#include "Unit1.h"
#include "../../qtcommon/tests/WindowTestSupport.h"

namespace {

// The date is overridden before the form is made, so that the calendar opens on the given day and
// not on the machine's. The caller owns the window: it dies at the end of the test's scope, while
// Form1 only points to it. A window that isn't exposed in time gives a warning, and the test goes
// on.
std::unique_ptr<TForm1> OpenHost(QDate today)
{
    SetCurrentDateOverride(DateOf(today));
    auto host = std::make_unique<TForm1>();
    Form1 = host.get();
    host->show();
    if (!QTest::qWaitForWindowExposed(host.get())) qWarning("host not exposed");
    host->activateWindow();
    return host;
}

// Year and month are joined without padding, so July 2017 reads "2017-7" and never "2017-07".
QString Header(const Tfram_Calendar& f) { return f.lbl_ChooseYear->text() + u"-"_qs + f.lbl_ChooseMonth->text(); }

// Checks that the page's data and the painted controls agree on the chosen day. A failed QCOMPARE
// returns from this helper only, so the calling test still runs its next lines.
void VerifyShowsChosen(const Tfram_Calendar& f, QDate day)
{
    QCOMPARE(Chosen(f.Page), day);
    QCOMPARE(f.Cursor.SelectedDay, day.day());
    // Box.Cell is a place in the grid, not a day of the month: it indexes DayLabels, and the
    // label's text gives the day.
    const auto cell = static_cast<std::size_t>(f.Page.Box.Cell);
    QCOMPARE(f.DayLabels[cell]->text(), QString::number(day.day()));
    QCOMPARE(f.Choose_Box->pos(), f.DayLabels[cell]->pos());
    QCOMPARE(f.lbl_ChnDateShow->text(), ToQString(ChineseDateLineOf(DateOf(day))));
    QCOMPARE(f.lbl_Vaction->text(), ToQString(FestivalLineOf(PageVariant::Frame, DateOf(day))));
}

}  // namespace

// QTest calls the private slots by itself. A slot ending in _data fills the rows for the slot of
// the same name, which then runs once per row, with cleanup after each run.
class TouchCalKeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { CleanUpAfterTest(); }

    // The header year keeps every digit: the label grows leftwards no further
    // than its parent's edge, its right edge staying by "年".
    void headerYearIsWhole_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::newRow("2026") << QDate(2026, 3, 1);
        QTest::newRow("2000") << QDate(2000, 3, 1);
        QTest::newRow("1988") << QDate(1988, 3, 1);
        QTest::newRow("1911") << QDate(1911, 3, 1);
    }
    void headerYearIsWhole()
    {
        QFETCH(QDate, day);
        auto host = OpenHost(day);
        const Tfram_Calendar& f = *host->fram_Calendar1;
        QCOMPARE(f.lbl_ChooseYear->text(), QString::number(day.year()));
        QVERIFY2(f.lbl_ChooseYear->x() >= 0, qPrintable(QString::number(f.lbl_ChooseYear->x())));
        // QRect::right() is x + width - 1, hence the 1 added: a label at x 10 that is 83 wide has
        // right() 92 and ends at 93, whatever its text.
        QCOMPARE(f.lbl_ChooseYear->geometry().right() + 1, 93);
        // What the user sees of the swipe area: the digits' ink begins inside
        // it (a cut digit would touch its left edge) and ends before "年".
        const QImage image = f.lay_YearTouch->grab().toImage();
        // Tells whether column x holds any of the year's blue ink. The black of "年" fails the test
        // for blue, and a pale edge pixel fails the test for red.
        const auto inkIn = [&](int x) {
            for (int y = 0; y < image.height(); ++y)
                if (const QColor c = image.pixelColor(x, y); c.alpha() > 128 && c.blue() > 200 && c.red() < 80)
                    return true;
            return false;
        };
        // -1 stands for no ink found, so an image without digits fails the check on first below
        // just as a cut digit at column 0 does.
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            if (inkIn(x)) {
                if (first < 0) first = x;
                last = x;
            }
        QVERIFY2(first > 0, qPrintable(QString::number(first)));
        QVERIFY2(last < f.Label13->x(), qPrintable(QString::number(last)));
        // Condensed, not shrunk: the ink spans nearly the label.
        QVERIFY2(last - first > 80, qPrintable(QString::number(last - first)));
    }

    void festivalLineEndsBeforeTheBadge_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("line");
        QTest::newRow("2027-08-08") << QDate(2027, 8, 8) << ToQString(FestivalLineOf(PageVariant::Frame, DateOf({2027, 8, 8})));
        QTest::newRow("long") << QDate(2027, 8, 8) << u"立秋七夕節父親節立秋七夕節父親節立秋七夕節父親節"_qs;
    }
    // The text is put into the label directly, past the page, so that its length can be chosen. At
    // 13 pixels a character, the 24 characters of the long row need about 312 units; from x 70
    // they would run to 382, far past the badge, unless the label holds them back.
    void festivalLineEndsBeforeTheBadge()
    {
        QFETCH(QDate, day);
        QFETCH(QString, line);
        auto host = OpenHost(day);
        Tfram_Calendar& f = *host->fram_Calendar1;
        f.lbl_Vaction->SetLabelText(line);  // longer than any the page composes
        // The label must still report the whole text, however little room it has to paint it.
        QCOMPARE(f.lbl_Vaction->text(), line);
        QCOMPARE(f.lbl_Vaction->x(), 70);
        QVERIFY2(f.lbl_Vaction->geometry().right() < f.rect_Today->x(),
                 qPrintable(QString::number(f.lbl_Vaction->geometry().right())));
    }

    // The frame has the focus from the start, and every key works there.
    void keys_data()
    {
        // The columns have to exist before any row is added, so this call comes first.
        AddKeyColumnsAndCommonRows();
        const QDate t(2017, 7, 23);
        QTest::newRow("Left turns the page") << QDate(2017, 7, 1) << "Left" << "2017-6" << QDate(2017, 6, 30);
        // Down adds seven days: 28 December + 7 is 4 January, so month and year both turn.
        QTest::newRow("Down turns the page") << QDate(2017, 12, 28) << "Down" << "2018-1" << QDate(2018, 1, 4);
        // Up from 5 January would reach 29 December 1900. The step is cut to the first day, not
        // dropped: a dropped one would leave Left to end on 4 January.
        QTest::newRow("Up stops at 1901") << QDate(1901, 1, 5) << "Up, Left" << "1901-1" << QDate(1901, 1, 1);
        QTest::newRow("Right stops at 2050") << QDate(2050, 12, 31) << "Right, Down" << "2050-12" << QDate(2050, 12, 31);
        // A year step past the range is refused whole: the day stays on 1 June and isn't moved to
        // the last day of 2050, unlike the day steps above.
        QTest::newRow("Shift+PageDown stops at 2050") << QDate(2050, 6, 1) << "Shift+PgDown" << "2050-6" << QDate(2050, 6, 1);
        QTest::newRow("Shift+PageUp stops at 1901") << QDate(1901, 6, 1) << "Shift+PgUp" << "1901-6" << QDate(1901, 6, 1);
        QTest::newRow("other keys do nothing") << t << "A, Alt+PgDown, Ctrl+Home, Tab" << "2017-7" << t;
    }
    // Opens the calendar on the row's day, sends the keys and compares header and chosen day. The
    // recorded cell is compared only where the month or day has changed and the last key is an
    // arrow, so the row that stays on 31 December 2050 is passed over there.
    void keys()
    {
        QFETCH(QDate, today);
        QFETCH(QString, keys);
        QFETCH(QString, header);
        QFETCH(QDate, chosen);
        auto host = OpenHost(today);
        Tfram_Calendar& f = *host->fram_Calendar1;
        // Focus arrives some time after the window is activated, so it is waited for before keys
        // are sent.
        QTRY_VERIFY(f.hasFocus());
        PressKeys(&f, keys);
        QCOMPARE(Header(f), header);
        VerifyShowsChosen(f, chosen);
        // A day move records its cell as a press does: a long tap refreshes it.
        if (chosen.month() != today.month() || chosen.day() != today.day())
            if (QStringList{u"Left"_qs, u"Right"_qs, u"Up"_qs, u"Down"_qs}.contains(keys.split(u", "_qs).last()))
                QCOMPARE(f.click_Day, f.Page.Box.Cell);
    }

    void copyChosenDay()
    {
        auto host = OpenHost({2027, 8, 8});
        // Emptied first, so that text left from elsewhere can't pass for the copy.
        QGuiApplication::clipboard()->clear();
        PressKeys(host->fram_Calendar1, u"Ctrl+C"_qs);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"2027-08-08 星期日 農曆丁未年七月初七 七夕節 父親節 立秋 01:27"_qs);
        PressKeys(host->fram_Calendar1, u"Up, Ctrl+C"_qs);
        // A week before the seventh of the seventh lunar month is the 29th of the sixth. This day
        // has no festival and no solar term, and the text then ends with the lunar date, without a
        // trailing blank.
        QCOMPARE(QGuiApplication::clipboard()->text(), u"2027-08-01 星期日 農曆丁未年六月廿九"_qs);
    }

    void menusByKeyWithCheckMarks()
    {
        auto host = OpenHost({2017, 7, 23});
        Tfram_Calendar& f = *host->fram_Calendar1;
        PressKeys(&f, u"M"_qs);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(f.MenuMonth));
        // The actions count from 0, so index 6 is July.
        QCOMPARE(CheckedItems(*f.MenuMonth), QStringList{f.MenuMonth->actions()[6]->text()});
        QTest::keyClick(f.MenuMonth, Qt::Key_Up);  // June
        QTest::keyClick(f.MenuMonth, Qt::Key_Return);
        QTRY_COMPARE(Header(f), u"2017-6"_qs);

        // Y opens the decade's years on top, the shown year highlighted.
        PressKeys(&f, u"Y"_qs);
        QCOMPARE(CheckedItems(*f.MenuYear), QStringList{u"2017"_qs});
        // Submenus are found by object name; the one for 2017 carries 2010.
        auto* decade = f.MenuYear->findChild<QMenu*>(u"MenuYear_2010"_qs);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(decade));
        QCOMPARE(f.MenuYear->activeAction()->text(), u"2010"_qs);
        QCOMPARE(decade->activeAction()->text(), u"2017"_qs);
        // Escape closes the whole menu, back to the days.
        QTest::keyClick(decade, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QTRY_VERIFY(f.Days->hasFocus());
        // One year back from June 2017. The menu is then opened by popup() and not by its key,
        // which shows that the check mark follows the shown year however the menu opens.
        PressKeys(&f, u"Ctrl+PgUp"_qs);
        f.MenuYear->popup(f.mapToGlobal(QPoint(50, 50)));
        QCOMPARE(CheckedItems(*f.MenuYear), QStringList{u"2016"_qs});
    }

    void accessibleNames()
    {
        auto host = OpenHost({2017, 7, 23});
        Tfram_Calendar& f = *host->fram_Calendar1;
        QCOMPARE(AccessibleText(f.lbl_TodayDay, QAccessible::Name), u"今天"_qs);
        QCOMPARE(AccessibleRoleOf(f.lbl_TodayDay), QAccessible::Button);
        QCOMPARE(AccessibleText(f.lbl_ChooseMonth, QAccessible::Name), u"7月"_qs);
        QCOMPARE(AccessibleText(f.lbl_ChooseYear, QAccessible::Name), u"2017年"_qs);
        QCOMPARE(AccessibleText(f.MenuMonth, QAccessible::Name), u"月份選單"_qs);
        QCOMPARE(AccessibleText(f.MenuYear, QAccessible::Name), u"年份選單"_qs);
        // The page is moved to August first, so that the badge has something to undo when a screen
        // reader's press action reaches it.
        PressKeys(&f, u"PgDown"_qs);
        QAccessible::queryAccessibleInterface(f.lbl_TodayDay)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        QCOMPARE(Header(f), u"2017-7"_qs);
    }

    // The window keeps its title but is named by the program for screen
    // readers, with the keys as its description; the focus is on the chosen
    // day, never on an unnamed object; Tab goes to the badge and back.
    void windowFocusAndTab()
    {
        auto host = OpenHost({2017, 8, 28});
        Tfram_Calendar& f = *host->fram_Calendar1;
        QCOMPARE(host->windowTitle(), u"Form1"_qs);
        QCOMPARE(AccessibleText(host.get(), QAccessible::Name), u"農曆觸控月曆"_qs);
        QCOMPARE(AccessibleRoleOf(host.get()), QAccessible::Window);
        QVERIFY(AccessibleText(host.get(), QAccessible::Description).contains(u"Ctrl+PgUp/PgDn"_qs));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.Days));
        // The helper returns a text, empty when nothing is amiss, so a failure prints what was
        // found.
        QCOMPARE(CheckFocusableNamed(*host), QString());
        // Return and Space on the days must leave the chosen day as it was.
        QTest::keyClick(f.Days, Qt::Key_Return);
        QTest::keyClick(f.Days, Qt::Key_Space);
        QCOMPARE(Chosen(f.Page), QDate(2017, 8, 28));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.lbl_TodayDay));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.Days));
        // From the badge a day key takes the focus back to the days.
        f.lbl_TodayDay->setFocus();
        // The key goes to the badge itself, which has to pass it on: the day moves from 28 to 29
        // August and the focus leaves the badge.
        QTest::keyClick(f.lbl_TodayDay, Qt::Key_Right);
        QCOMPARE(Chosen(f.Page), QDate(2017, 8, 29));
        QVERIFY(f.Days->hasFocus());
    }

    void tooltip()
    {
        auto host = OpenHost({2017, 7, 23});
        const Tfram_Calendar& f = *host->fram_Calendar1;
        TLabel* cell = f.DayLabels[static_cast<std::size_t>(f.Page.Box.Cell)];
        // The event is sent by hand, so the test needn't hover and wait. It takes the same point
        // twice, in the cell's and in the screen's coordinates.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), cell->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(cell, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), u"2017-07-23 星期日 農曆丁酉年閏六月初一"_qs);
        // A hidden cell has no tooltip.
        QToolTip::hideText();
        // 1 July 2017 is a Saturday and falls in cell 7, so cells 1 to 6 are empty and hidden.
        TLabel* hidden = f.DayLabels[1];
        QVERIFY(!hidden->isVisible());
        QCOMPARE(AccessibleText(hidden, QAccessible::Description), QString());
    }

    void chosenDayIsAnnounced()
    {
        auto host = OpenHost({2017, 7, 23});
        Tfram_Calendar& f = *host->fram_Calendar1;
        // Waiting here keeps the focus event of the opening window out of what is recorded below.
        QTRY_VERIFY(f.Days->hasFocus());
        Announcements heard;
        heard.Clear();
        PressKeys(&f, u"Down"_qs);
        QCOMPARE(Chosen(f.Page), QDate(2017, 7, 30));
        QVERIFY(heard.OnlyFor(DayItem(f.Days, 30)));
        heard.Clear();
        // Cell 12 is 6 July. The press lands on the lunar caption, yet the announcement must name
        // the day's item.
        TLabel* other = f.LunarLabels[12];
        QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(20, 5));
        QVERIFY(heard.OnlyFor(DayItem(f.Days, f.DayLabels[12]->text().toInt())));
        heard.Clear();
        // Copying moves nothing, so a screen reader must hear neither a new focus nor a new
        // selection.
        PressKeys(&f, u"Ctrl+C"_qs);
        QVERIFY(!heard.Has(QAccessible::Focus) && !heard.Has(QAccessible::Selection));
    }
};

// The application object has to exist before any widget or font is used. The result of qExec
// becomes the exit code, which is 0 only when no test has failed.
int main(int argc, char** argv)
{
    CalendarApplication app(argc, argv);
    InstallFontSubstitutes();
    TouchCalKeyboardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TouchCalKeyboardTest.moc"
