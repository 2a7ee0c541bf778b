// The date dialog by keyboard, wheel, screen reader and tooltip, and the
// faults a user met: Enter presses merged, the festival line under the badge.
#include <QClipboard>
#include <QToolTip>
#include <QtTest>

#include <memory>

#include "DateWin.h"
#include "../../qtcommon/tests/WindowTestSupport.h"

namespace {

std::unique_ptr<TFRM_Date> OpenDialog(QDate today)
{
    SetCurrentDateOverride(DateOf(today));
    auto dialog = std::make_unique<TFRM_Date>();
    FRM_Date = dialog.get();
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get())) qWarning("dialog not exposed");
    dialog->activateWindow();
    return dialog;
}

QString Header(const TFRM_Date& d) { return d.lbl_ChooseYear->text() + u"-"_qs + d.lbl_ChooseMonth->text(); }

// The dialog shows the chosen day in full: box on its cell, lines for it.
void VerifyShowsChosen(const TFRM_Date& d, QDate day)
{
    QCOMPARE(Chosen(d.Page), day);
    QCOMPARE(d.Cursor.SelectedDay, day.day());
    const auto cell = static_cast<std::size_t>(d.Page.Box.Cell);
    QCOMPARE(d.DayLabels[cell]->text(), QString::number(day.day()));
    QCOMPARE(d.shap_ChooseBox->pos(), d.DayLabels[cell]->pos() + QPoint(-2, -3));
    QCOMPARE(d.lbl_ChnDateShow->text(), ToQString(ChineseDateLineOf(DateOf(day))));
    QCOMPARE(d.lbl_Vaction->text(), ToQString(FestivalLineOf(PageVariant::Dialog, DateOf(day))));
}

}  // namespace

class DateWinKeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { CleanUpAfterTest(); }

    // Ten presses of Enter 40 ms apart are ten steps, as ten of Space are.
    void enterCountsEveryPress_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void enterCountsEveryPress()
    {
        QFETCH(int, key);
        auto d = OpenDialog({2017, 7, 23});
        d->btn_NextMonth->setFocus();
        QTRY_VERIFY(d->btn_NextMonth->hasFocus());
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(d->btn_NextMonth, static_cast<Qt::Key>(key));
            QTest::qWait(40);
        }
        QTest::qWait(150);
        QCOMPARE(Header(*d), u"2018-5"_qs);
    }

    // The festival line keeps its text and ends short of the 今天 badge.
    void festivalLineEndsBeforeTheBadge_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("line");
        QTest::newRow("2027-08-08") << QDate(2027, 8, 8) << u"立秋七夕節父親節"_qs;
        QTest::newRow("2010-02-28") << QDate(2010, 2, 28) << u"元宵節228紀念日"_qs;
        QTest::newRow("short") << QDate(2017, 10, 10) << u"雙十節"_qs;
    }
    void festivalLineEndsBeforeTheBadge()
    {
        QFETCH(QDate, day);
        QFETCH(QString, line);
        auto d = OpenDialog(day);
        QCOMPARE(d->lbl_Vaction->text(), line);
        QCOMPARE(d->lbl_Vaction->x(), 213);
        QVERIFY2(d->lbl_Vaction->geometry().right() < d->Shape3->x(),
                 qPrintable(QString::number(d->lbl_Vaction->geometry().right())));
        // A short line keeps the width of its text.
        if (line.size() <= 4)
            QCOMPARE(d->lbl_Vaction->width(), QFontMetrics(d->lbl_Vaction->font()).horizontalAdvance(line));
    }

    // Every key, sent to each arrow button in turn: whichever has the focus,
    // the key does the same.
    void keys_data()
    {
        AddKeyColumnsAndCommonRows();
        const QDate t(2017, 7, 23);
        QTest::newRow("Right turns the page") << QDate(2017, 7, 31) << "Right" << "2017-8" << QDate(2017, 8, 1);
        QTest::newRow("Up turns the page") << QDate(2017, 7, 3) << "Up" << "2017-6" << QDate(2017, 6, 26);
        QTest::newRow("Left stops at 1901") << QDate(1901, 1, 1) << "Left, Up" << "1901-1" << QDate(1901, 1, 1);
        QTest::newRow("Down stops at 2050") << QDate(2050, 12, 28) << "Down, Right" << "2050-12" << QDate(2050, 12, 31);
        QTest::newRow("Ctrl+PageDown stops at 2050") << QDate(2050, 6, 1) << "Ctrl+PgDown" << "2050-6" << QDate(2050, 6, 1);
        QTest::newRow("Ctrl+PageUp stops at 1901") << QDate(1901, 6, 1) << "Ctrl+PgUp" << "1901-6" << QDate(1901, 6, 1);
        QTest::newRow("PageDown wraps in 2050 as the arrow does")
            << QDate(2050, 12, 15) << "PgDown" << "2050-1" << QDate(2050, 1, 15);
        QTest::newRow("other keys do nothing") << t << "A, Alt+PgDown, Ctrl+Home" << "2017-7" << t;
    }
    void keys()
    {
        QFETCH(QDate, today);
        QFETCH(QString, keys);
        QFETCH(QString, header);
        QFETCH(QDate, chosen);
        const char* names[] = {"btn_NextMonth", "btn_PriorMonth", "btn_PriorYear", "btn_NextYear"};
        for (const char* name : names) {
            auto d = OpenDialog(today);
            auto* focus = d->findChild<TBitBtn*>(QString::fromLatin1(name));
            focus->setFocus();
            QTRY_VERIFY(focus->hasFocus());
            PressKeys(focus, keys);
            QCOMPARE(Header(*d), header);
            VerifyShowsChosen(*d, chosen);
            QVERIFY2(focus->hasFocus(), name);  // the arrow keys move no focus
        }
    }

    void copyChosenDay_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("text");
        QTest::newRow("leap month") << QDate(2017, 7, 23) << u"2017-07-23 星期日 農曆丁酉年閏六月初一"_qs;
        QTest::newRow("festivals and term") << QDate(2027, 8, 8) << u"2027-08-08 星期日 農曆丁未年七月初七 七夕節 父親節 立秋 01:27"_qs;
    }
    void copyChosenDay()
    {
        QFETCH(QDate, day);
        QFETCH(QString, text);
        auto d = OpenDialog(day);
        QGuiApplication::clipboard()->clear();
        PressKeys(d->btn_PriorYear, u"Ctrl+C"_qs);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    // One notch, one month; up is the month before; part notches add up.
    void wheel()
    {
        auto d = OpenDialog({2017, 7, 23});
        Wheel(d.get(), 120);
        QCOMPARE(Header(*d), u"2017-6"_qs);
        Wheel(d.get(), -240);
        QCOMPARE(Header(*d), u"2017-8"_qs);
        Wheel(d.get(), -60);
        QCOMPARE(Header(*d), u"2017-8"_qs);
        Wheel(d.get(), -60);
        QCOMPARE(Header(*d), u"2017-9"_qs);
        QCOMPARE(Chosen(d->Page), QDate(2017, 9, 23));
    }

    // M and Y open the menus; the month and year shown carry the check mark.
    void menusByKeyWithCheckMarks()
    {
        auto d = OpenDialog({2017, 7, 23});
        PressKeys(d->btn_NextMonth, u"M"_qs);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(d->MenuMonth));
        QCOMPARE(CheckedItems(*d->MenuMonth), QStringList{d->MenuMonthItems[7]->text()});
        QCOMPARE(d->MenuMonth->activeAction(), d->MenuMonthItems[7]);
        QTest::keyClick(d->MenuMonth, Qt::Key_Down);  // the keyboard goes on in the menu: August
        QTest::keyClick(d->MenuMonth, Qt::Key_Return);
        QTRY_COMPARE(Header(*d), u"2017-8"_qs);

        PressKeys(d->btn_NextMonth, u"Y"_qs);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(d->MenuYear));
        QCOMPARE(CheckedItems(*d->MenuYear), QStringList{u"2017"_qs});
        QCOMPARE(d->MenuYear->activeAction()->text(), u"2010"_qs);
        d->MenuYear->close();

        // After a step the marks follow the page.
        PressKeys(d->btn_NextMonth, u"Ctrl+PgDown, PgDown"_qs);
        d->MenuMonth->popup(d->mapToGlobal(QPoint(50, 50)));
        QCOMPARE(CheckedItems(*d->MenuMonth), QStringList{d->MenuMonthItems[9]->text()});
        d->MenuMonth->close();
        d->MenuYear->popup(d->mapToGlobal(QPoint(50, 50)));
        QCOMPARE(CheckedItems(*d->MenuYear), QStringList{u"2018"_qs});
    }

    void accessibleNames()
    {
        auto d = OpenDialog({2017, 7, 23});
        QCOMPARE(AccessibleText(d->btn_PriorMonth, QAccessible::Name), u"上個月"_qs);
        QCOMPARE(AccessibleText(d->btn_NextMonth, QAccessible::Name), u"下個月"_qs);
        QCOMPARE(AccessibleText(d->btn_PriorYear, QAccessible::Name), u"上一年"_qs);
        QCOMPARE(AccessibleText(d->btn_NextYear, QAccessible::Name), u"下一年"_qs);
        QCOMPARE(AccessibleText(d->lbl_NowDay, QAccessible::Name), u"今天"_qs);
        QCOMPARE(AccessibleRoleOf(d->lbl_NowDay), QAccessible::Button);
        QCOMPARE(AccessibleText(d->lbl_ChooseMonth, QAccessible::Name), u"7月"_qs);
        QCOMPARE(AccessibleText(d->lbl_ChooseYear, QAccessible::Name), u"2017年"_qs);
        QCOMPARE(AccessibleText(d->MenuMonth, QAccessible::Name), u"月份選單"_qs);
        QCOMPARE(AccessibleText(d->MenuYear, QAccessible::Name), u"年份選單"_qs);
        // The badge acts for a screen reader as a press would.
        PressKeys(d->btn_NextMonth, u"PgDown"_qs);
        QCOMPARE(AccessibleText(d->lbl_ChooseMonth, QAccessible::Name), u"8月"_qs);
        QAccessible::queryAccessibleInterface(d->lbl_NowDay)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        QCOMPARE(Header(*d), u"2017-7"_qs);
    }

    // Each visible cell's labels describe the whole day; hidden ones nothing.
    void cellDescriptions_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("description");
        QTest::newRow("leap month") << QDate(2017, 7, 23) << u"2017-07-23 星期日 農曆丁酉年閏六月初一"_qs;
        QTest::newRow("festival") << QDate(2017, 10, 10) << u"2017-10-10 星期二 農曆丁酉年八月廿一 雙十節"_qs;
        QTest::newRow("solar term") << QDate(2017, 7, 22) << u"2017-07-22 星期六 農曆丁酉年六月廿九 大暑 23:15"_qs;
        QTest::newRow("outside the table") << QDate(2060, 3, 1) << u"2060-03-01 星期一"_qs;
    }
    void cellDescriptions()
    {
        QFETCH(QDate, day);
        QFETCH(QString, description);
        auto d = OpenDialog(day);
        const auto chosen = static_cast<std::size_t>(d->Page.Box.Cell);
        for (TLabel* label : {d->DayLabels[chosen], d->LunarLabels[chosen]}) {
            QCOMPARE(AccessibleText(label, QAccessible::Description), description);
            QCOMPARE(AccessibleRoleOf(label), QAccessible::ListItem);
            QVERIFY(QAccessible::queryAccessibleInterface(label)->state().selected);
        }
        QCOMPARE(AccessibleText(d->DayLabels[chosen], QAccessible::Name), QString::number(day.day()));
        QCOMPARE(d->DayLabels[chosen]->text(), QString::number(day.day()));  // the visible text stays
        int visible = 0;
        for (std::size_t i = 1; i <= CellCount; ++i) {
            TLabel* label = d->DayLabels[i];
            if (!label->isVisible()) {
                QCOMPARE(AccessibleText(label, QAccessible::Description), QString());
                continue;
            }
            ++visible;
            const QDate cellDay(day.year(), day.month(), label->text().toInt());
            QCOMPARE(AccessibleText(label, QAccessible::Description), DescriptionOf(PageVariant::Dialog, cellDay));
            QCOMPARE(QAccessible::queryAccessibleInterface(label)->state().selected, i == chosen);
        }
        QCOMPARE(visible, day.daysInMonth());
    }

    void tooltip()
    {
        auto d = OpenDialog({2027, 8, 8});
        TLabel* cell = d->LunarLabels[static_cast<std::size_t>(d->Page.Box.Cell)];
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), cell->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(cell, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), u"2027-08-08 星期日 農曆丁未年七月初七 七夕節 父親節 立秋 01:27"_qs);
        // The caption it explains stays as the page composes it.
        QCOMPARE(cell->text(), u"七夕節"_qs);
    }

    // A screen reader hears the new day: focus and selection events on its cell.
    void chosenDayIsAnnounced()
    {
        auto d = OpenDialog({2017, 7, 23});
        Announcements heard;
        PressKeys(d->btn_NextMonth, u"Right"_qs);
        QCOMPARE(Chosen(d->Page), QDate(2017, 7, 24));
        QVERIFY(heard.OnlyFor(d->DayLabels[30]));
        heard.Clear();
        PressKeys(d->btn_NextMonth, u"PgDown"_qs);
        QVERIFY(heard.OnlyFor(d->DayLabels[static_cast<std::size_t>(d->Page.Box.Cell)]));
        heard.Clear();
        TLabel* other = d->DayLabels[10];
        QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(20, 5));
        QVERIFY(heard.OnlyFor(other));
        // Pressing the chosen day again changes nothing and says nothing.
        heard.Clear();
        QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(20, 5));
        QVERIFY(heard.None());
    }

    // The dialog follows the desktop's scale factor (QT_SCALE_FACTOR in the
    // scaled run); its size in device-independent pixels stays the design's.
    void followsTheScaleFactor()
    {
        auto d = OpenDialog({2017, 7, 23});
        const double factor = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                  ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                  : 1.0;
        QCOMPARE(d->devicePixelRatioF(), factor);
        QCOMPARE(d->size(), QSize(394, 429));
        QCOMPARE(d->grab().size(), QSize(394, 429) * factor);
    }
};

int main(int argc, char** argv)
{
    CalendarApplication app(argc, argv);
    InstallFontSubstitutes();
    DateWinKeyboardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DateWinKeyboardTest.moc"
