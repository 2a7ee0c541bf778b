#include <QtTest>

#include <memory>
#include <random>

#include "DateWin.h"

namespace {

std::unique_ptr<TFRM_Date> OpenDialog(TDateTime today)
{
    SetCurrentDateOverride(today);
    auto dialog = std::make_unique<TFRM_Date>();
    FRM_Date = dialog.get();
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get())) qWarning("dialog not exposed");
    return dialog;
}

QString Header(const TFRM_Date& d) { return d.lbl_ChooseYear->text() + u"-"_qs + d.lbl_ChooseMonth->text(); }

TBitBtn* Button(TFRM_Date& d, const QString& name) { return d.findChild<TBitBtn*>(name); }

// The centre of a label, in its own coordinates, or a point inside it.
QPoint Inside(const QWidget* w, int dy = -1) { return {w->width() / 2, dy < 0 ? w->height() / 2 : dy}; }

}  // namespace

class DateWinTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        SetCurrentDateOverride(std::nullopt);
        SetExceptionReporter(nullptr);
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }

    void windowAndControls()
    {
        auto d = OpenDialog(MakeDate(2017, 7, 23));
        QCOMPARE(d->windowTitle(), u"日期選擇"_qs);
        QCOMPARE(d->size(), QSize(394, 429));
        QCOMPARE(d->minimumSize(), d->maximumSize());
        QVERIFY(!(d->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(d->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(d->windowFlags() & Qt::WindowCloseButtonHint);
        for (const char* name : {"lbl_BackYear", "lbl_BackMonth", "Label2", "Label8", "Cnday", "Label18", "Label22",
                                 "lbl_ChnDateShow", "lbl_Vaction", "day1", "Label9", "lbl_NowDay", "lbl_ChooseYear",
                                 "lbl_ChooseMonth"})
            QVERIFY2(d->findChild<TLabel*>(QString::fromLatin1(name)), name);
        for (const char* name : {"shap_ChooseBox", "Shape1", "shp1", "Shape3"})
            QVERIFY2(d->findChild<TShape*>(QString::fromLatin1(name)), name);
        QCOMPARE(d->btn_NextMonth->geometry(), QRect(120, 12, 30, 30));
        QCOMPARE(d->lbl_ChooseYear->geometry(), QRect(235, 8, 92, 38));
        // The start-up page: today, with the lines of today.
        QCOMPARE(Header(*d), u"2017-7"_qs);
        QCOMPARE(d->lbl_ChnDateShow->text(), u"丁酉/酉雞 農:閏初一"_qs);
        QCOMPARE(d->Label22->text(), u"獅子座"_qs);
        QCOMPARE(d->shap_ChooseBox->pos(), d->DayLabels[29]->pos() + QPoint(-2, -3));
    }

    void cellPositions_data()
    {
        QTest::addColumn<int>("cell");
        QTest::addColumn<QPoint>("day");
        QTest::addColumn<QPoint>("lunar");
        QTest::newRow("cell 1") << 1 << QPoint(18, 88) << QPoint(18, 101);
        QTest::newRow("cell 7") << 7 << QPoint(342, 88) << QPoint(342, 101);
        QTest::newRow("cell 8") << 8 << QPoint(18, 130) << QPoint(18, 143);
        QTest::newRow("cell 37") << 37 << QPoint(72, 298) << QPoint(72, 311);
    }
    void cellPositions()
    {
        QFETCH(int, cell);
        QFETCH(QPoint, day);
        QFETCH(QPoint, lunar);
        auto d = OpenDialog(MakeDate(2017, 7, 23));
        QCOMPARE(d->DayLabels[static_cast<std::size_t>(cell)]->geometry(), QRect(day, QSize(40, 20)));
        QCOMPARE(d->LunarLabels[static_cast<std::size_t>(cell)]->geometry(), QRect(lunar, QSize(40, 22)));
    }

    void arrowButtons_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("boxDay");
        QTest::newRow("showNextMonth 31") << QDate(2017, 1, 31) << QStringList{"btn_NextMonth"} << "2017-2" << 28;
        QTest::newRow("showNextMonth 31 twice") << QDate(2017, 1, 31) << QStringList{"btn_NextMonth", "btn_NextMonth"}
                                                << "2017-3" << 31;
        QTest::newRow("showNextMonth limit") << QDate(2050, 12, 15) << QStringList{"btn_NextMonth"} << "2050-1" << 15;
        QTest::newRow("showPriorMonth limit") << QDate(1901, 1, 15) << QStringList{"btn_PriorMonth"} << "1901-12"
                                              << 15;
        QTest::newRow("showNextYear limit") << QDate(2049, 6, 10) << QStringList{"btn_NextYear", "btn_NextYear"}
                                            << "2050-6" << 10;
        QTest::newRow("showPriorYear limit") << QDate(1902, 6, 10) << QStringList{"btn_PriorYear", "btn_PriorYear"}
                                             << "1901-6" << 10;
        QTest::newRow("leap day there and back") << QDate(2016, 2, 29)
                                                 << QStringList{"btn_NextYear", "btn_PriorYear"} << "2016-2" << 29;
    }
    void arrowButtons()
    {
        QFETCH(QDate, today);
        QFETCH(QStringList, buttons);
        QFETCH(QString, header);
        QFETCH(int, boxDay);
        auto d = OpenDialog(MakeDate(static_cast<std::uint16_t>(today.year()), static_cast<std::uint16_t>(today.month()),
                                     static_cast<std::uint16_t>(today.day())));
        for (const QString& name : buttons) QTest::mouseClick(Button(*d, name), Qt::LeftButton);
        QCOMPARE(Header(*d), header);
        // The box stands on the cell whose day label shows boxDay.
        const std::size_t cell = static_cast<std::size_t>(d->Page.Box.Cell);
        QCOMPARE(d->DayLabels[cell]->text(), QString::number(boxDay));
        QCOMPARE(d->shap_ChooseBox->pos(), d->DayLabels[cell]->pos() + QPoint(-2, -3));
    }

    void keyboard()
    {
        auto d = OpenDialog(MakeDate(2017, 7, 23));
        d->activateWindow();
        QTRY_VERIFY(d->btn_NextMonth->hasFocus());
        QTest::keyClick(d->btn_NextMonth, Qt::Key_Space);
        QCOMPARE(Header(*d), u"2017-8"_qs);
        QTest::keyClick(d->btn_NextMonth, Qt::Key_Return);
        QTRY_COMPARE(Header(*d), u"2017-9"_qs);
        QWidget* order[] = {d->btn_NextMonth, d->btn_PriorMonth, d->btn_PriorYear, d->btn_NextYear};
        for (std::size_t i = 0; i + 1 < std::size(order); ++i) QCOMPARE(order[i]->nextInFocusChain(), order[i + 1]);
        QCOMPARE(d->lbl_NowDay->focusPolicy(), Qt::NoFocus);
    }

    void yearMenu()
    {
        auto d = OpenDialog(MakeDate(2017, 7, 23));
        const QList<QAction*> decades = d->MenuYear->actions();
        QCOMPARE(decades.size(), 15);
        QCOMPARE(decades.first()->text(), u"1900"_qs);
        QCOMPARE(decades.last()->text(), u"2040"_qs);
        QCOMPARE(decades.first()->menu()->actions().first()->text(), u"1901"_qs);
        QCOMPARE(decades.last()->menu()->actions().last()->text(), u"2050"_qs);
        for (QAction* decade : decades) QCOMPARE(decade->menu()->actions().size(), 10);
        // A decade item does nothing; a year item picks its year.
        decades[5]->trigger();
        QCOMPARE(Header(*d), u"2017-7"_qs);
        decades[12]->menu()->actions()[3]->trigger();  // 2024
        QCOMPARE(Header(*d), u"2024-7"_qs);
        QCOMPARE(d->Cursor.SelectedDay, 23);
    }

    void monthMenu()
    {
        auto d = OpenDialog(MakeDate(2017, 1, 31));
        const QList<QAction*> items = d->MenuMonth->actions();
        QCOMPARE(items.size(), 12);
        const QLocale locale = QLocale::system();
        for (int m = 1; m <= 12; ++m) {
            QCOMPARE(items[m - 1]->objectName(), u"MenuMonth_"_qs + QString::number(m));
            QCOMPARE(items[m - 1]->text(), locale.standaloneMonthName(m, QLocale::LongFormat));
        }
        if (locale.name() == u"zh_TW"_qs) {
            QCOMPARE(items[0]->text(), u"1月"_qs);
            QCOMPARE(items[11]->text(), u"12月"_qs);
        } else if (locale.language() == QLocale::C || locale.language() == QLocale::English) {
            QCOMPARE(items[0]->text(), u"January"_qs);
        }
        d->findChild<QAction*>(u"MenuMonth_2"_qs)->trigger();
        QCOMPARE(Header(*d), u"2017-2"_qs);
        QCOMPARE(d->DayLabels[static_cast<std::size_t>(d->Page.Box.Cell)]->text(), u"28"_qs);
    }

    void rightClickOpensTheRightMenu_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("menu");
        QTest::newRow("年") << "Label9" << "MenuMonth";
        QTest::newRow("月") << "Label18" << "MenuMonth";
        QTest::newRow("background year") << "lbl_BackYear" << "MenuMonth";
        QTest::newRow("background month") << "lbl_BackMonth" << "MenuMonth";
        QTest::newRow("header month") << "lbl_ChooseMonth" << "MenuMonth";
        QTest::newRow("header year") << "lbl_ChooseYear" << "MenuYear";
        QTest::newRow("today") << "lbl_NowDay" << "";
    }
    void rightClickOpensTheRightMenu()
    {
        QFETCH(QString, label);
        QFETCH(QString, menu);
        auto d = OpenDialog(MakeDate(2017, 7, 23));
        TLabel* target = d->findChild<TLabel*>(label);
        QVERIFY(target);
        // A point of the label that no cell covers.
        QPoint at = Inside(target);
        if (label == u"lbl_BackYear"_qs) at = {4, 4};
        if (label == u"lbl_BackMonth"_qs) at = {target->width() - 4, target->height() - 4};
        QTest::mouseClick(target, Qt::RightButton, {}, at);
        QWidget* popup = QApplication::activePopupWidget();
        QCOMPARE(popup ? popup->objectName() : QString(), menu);
        QVERIFY(d->isVisible());  // the dialog's own menu does not close it
    }

    // The caption of the cell at Left 72 stands 13 units below its day label:
    // a press on the caption puts the box one unit higher.
    void pressDayAndCaption()
    {
        auto d = OpenDialog(MakeDate(2017, 7, 1));
        TLabel* day = d->DayLabels[9];
        TLabel* lunar = d->LunarLabels[9];
        QCOMPARE(day->pos(), QPoint(72, 130));
        QTest::mousePress(day, Qt::LeftButton, {}, QPoint(20, 5));
        QTest::mouseRelease(day, Qt::LeftButton, {}, QPoint(20, 5));
        QCOMPARE(d->shap_ChooseBox->pos(), QPoint(70, 127));
        QCOMPARE(d->Cursor.SelectedDay, 3);
        QTest::mouseClick(lunar, Qt::LeftButton, {}, Inside(lunar));
        QCOMPARE(d->shap_ChooseBox->pos(), QPoint(70, 126));
        QCOMPARE(d->Label22->text(), u"巨蟹座"_qs);
        QCOMPARE(d->lbl_ChnDateShow->text(), u"丁酉/酉雞 農:六月初十"_qs);
    }

    // A press in the band where the caption covers the day label reaches the caption.
    void pressInTheOverlapBand()
    {
        auto d = OpenDialog(MakeDate(2017, 7, 1));
        TLabel* day = d->DayLabels[9];
        const QPoint inPanel = day->pos() + QPoint(20, 17);  // 17 of 20: the lowest rows of the day label
        QWidget* hit = d->panel1->childAt(inPanel);
        QCOMPARE(hit, static_cast<QWidget*>(d->LunarLabels[9]));
        // Through the window, as the pointer would: the event goes to the label on top.
        QTest::mouseClick(d->windowHandle(), Qt::RightButton, {}, d->panel1->mapTo(d.get(), inPanel));
        QCOMPARE(d->shap_ChooseBox->pos(), QPoint(70, 126));
    }

    // A right press on a cell chooses the day and opens no menu.
    void rightPressOnACell()
    {
        auto d = OpenDialog(MakeDate(2017, 7, 1));
        TLabel* day = d->DayLabels[20];  // 14 July
        QTest::mouseClick(day, Qt::RightButton, {}, Inside(day));
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(d->Cursor.SelectedDay, 14);
        QCOMPARE(d->shap_ChooseBox->pos(), day->pos() + QPoint(-2, -3));
    }

    void todayLabel()
    {
        auto d = OpenDialog(MakeDate(2017, 7, 23));
        QTest::mouseClick(d->btn_NextYear, Qt::LeftButton);
        QCOMPARE(Header(*d), u"2018-7"_qs);
        QTest::mouseClick(d->lbl_NowDay, Qt::LeftButton);
        QCOMPARE(Header(*d), u"2017-7"_qs);
        QCOMPARE(d->Label22->text(), u"獅子座"_qs);
    }

    void anotherWindowClosesTheDialog()
    {
        auto d = OpenDialog(MakeDate(2017, 7, 23));
        d->activateWindow();
        QTRY_VERIFY(d->isActiveWindow());
        d->MenuMonth->popup(d->mapToGlobal(QPoint(50, 50)));
        QTRY_VERIFY(QApplication::activePopupWidget());
        QVERIFY(d->isVisible());
        d->MenuMonth->close();

        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        QTRY_VERIFY(!d->isVisible());
    }

    void handlerFailureIsReportedBeforeTheToolkit()
    {
        QStringList reported;
        SetExceptionReporter([&](const QString& m) { reported << m; });
        auto d = OpenDialog(MakeDate(2017, 7, 23));
        // A page whose header was damaged: the month step is silent, the
        // composition it leads to raises and the loop goes on.
        d->Page.Cell(5).DayTag = 0;
        d->DayLabels[5]->show();
        QTest::mouseClick(d->DayLabels[5], Qt::LeftButton, {}, QPoint(20, 5));
        QCOMPARE(reported, QStringList{u"Invalid argument to date encode"_qs});
        // The program goes on: a press on a day and a month step work again.
        QTest::mouseClick(d->DayLabels[12], Qt::LeftButton, {}, QPoint(20, 5));
        QCOMPARE(d->Cursor.SelectedDay, 6);
        QTest::mouseClick(d->btn_NextMonth, Qt::LeftButton);
        QCOMPARE(Header(*d), u"2017-8"_qs);
    }

    // What escapes any handler is caught at the event loop and reported.
    void eventLoopCatchesExceptions()
    {
        struct Throwing : QObject {
            bool event(QEvent* e) override
            {
                if (e->type() == QEvent::User) throw EConvertError(u"'x' is not a valid integer value");
                return QObject::event(e);
            }
        } object;
        QStringList reported;
        SetExceptionReporter([&](const QString& m) { reported << m; });
        QEvent event(QEvent::User);
        QCOMPARE(QCoreApplication::sendEvent(&object, &event), false);
        QCOMPARE(reported, QStringList{u"'x' is not a valid integer value"_qs});
    }

    // A clock outside the table: the dialog opens on that month with empty
    // lunar texts, and every operation does what it says from there.
    void clockOutsideTheTable_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("headers");  // after each step
        QTest::newRow("1850") << QDate(1850, 6, 15)
                              << QStringList{"next month", "prior month", "prior year", "next month", "today",
                                             "next year", "pick year", "pick month"}
                              << QStringList{"1850-7", "1850-6", "1901-6", "1901-7", "1850-6", "1851-6", "2024-6",
                                             "2024-2"};
        QTest::newRow("2100") << QDate(2100, 6, 15)
                              << QStringList{"next year", "next month", "today", "prior year", "prior month",
                                             "pick month", "pick year"}
                              << QStringList{"2050-6", "2050-7", "2100-6", "2099-6", "2099-5", "2099-2", "2024-2"};
    }
    void clockOutsideTheTable()
    {
        QFETCH(QDate, today);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, headers);
        QStringList reported;
        SetExceptionReporter([&](const QString& m) { reported << m; });
        auto d = OpenDialog(MakeDate(static_cast<std::uint16_t>(today.year()), static_cast<std::uint16_t>(today.month()),
                                     static_cast<std::uint16_t>(today.day())));
        QCOMPARE(Header(*d), QString::number(today.year()) + u"-6"_qs);
        for (int i = 1; i <= 37; ++i)
            if (d->LunarLabels[static_cast<std::size_t>(i)]->isVisible())
                QCOMPARE(d->LunarLabels[static_cast<std::size_t>(i)]->text(), QString());
        QVERIFY(d->lbl_ChnDateShow->text().endsWith(u" 農:"_qs));
        for (int i = 0; i < steps.size(); ++i) {
            const QString& step = steps[i];
            if (step == u"next month"_qs) QTest::mouseClick(d->btn_NextMonth, Qt::LeftButton);
            else if (step == u"prior month"_qs) QTest::mouseClick(d->btn_PriorMonth, Qt::LeftButton);
            else if (step == u"next year"_qs) QTest::mouseClick(d->btn_NextYear, Qt::LeftButton);
            else if (step == u"prior year"_qs) QTest::mouseClick(d->btn_PriorYear, Qt::LeftButton);
            else if (step == u"today"_qs) QTest::mouseClick(d->lbl_NowDay, Qt::LeftButton);
            else if (step == u"pick year"_qs) d->findChild<QAction*>(u"MenuYear_2024"_qs)->trigger();
            else if (step == u"pick month"_qs) d->findChild<QAction*>(u"MenuMonth_2"_qs)->trigger();
            QCOMPARE(Header(*d), headers[i]);
        }
        QCOMPARE(reported, QStringList());
    }

    // Random events, seeded and replayable (MONKEY_SEED, MONKEY_EVENTS); after
    // each the dialog must still be whole.
    void monkey()
    {
        const unsigned seed = qEnvironmentVariableIsSet("MONKEY_SEED") ? qEnvironmentVariableIntValue("MONKEY_SEED") : 20170723;
        const int events = qEnvironmentVariableIsSet("MONKEY_EVENTS") ? qEnvironmentVariableIntValue("MONKEY_EVENTS") : 20000;
        QStringList reported;
        SetExceptionReporter([&](const QString& m) { reported << m; });
        auto d = OpenDialog(MakeDate(2017, 7, 23));
        QWindow* window = d->windowHandle();
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        for (int e = 0; e < events; ++e) {
            const QString where = u"seed "_qs + QString::number(seed) + u", event "_qs + QString::number(e);
            if (QWidget* popup = QApplication::activePopupWidget(); popup && pick(2) == 0) popup->close();
            switch (pick(8)) {
            case 0:
            case 1: {  // a click of any button anywhere
                const QPoint at(pick(d->width()), pick(d->height()));
                QTest::mouseClick(window, buttons[pick(4)], {}, at);
                break;
            }
            case 2: {  // a press and a release apart
                const QPoint at(pick(d->width()), pick(d->height()));
                const Qt::MouseButton b = buttons[pick(4)];
                QTest::mousePress(window, b, {}, at);
                QTest::mouseRelease(window, b, {}, QPoint(pick(d->width()), pick(d->height())));
                break;
            }
            case 3: {  // an arrow button
                TBitBtn* arrows[] = {d->btn_NextMonth, d->btn_PriorMonth, d->btn_NextYear, d->btn_PriorYear};
                QTest::mouseClick(arrows[pick(4)], Qt::LeftButton);
                break;
            }
            case 4:
                QTest::mouseClick(d->lbl_NowDay, Qt::LeftButton);
                break;
            case 5:
                d->MenuMonthItems[static_cast<std::size_t>(1 + pick(12))]->trigger();
                break;
            case 6:
                d->MenuYear->actions()[pick(15)]->menu()->actions()[pick(10)]->trigger();
                break;
            default: {
                const int keys[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab, Qt::Key_Backtab,
                                    Qt::Key_Escape, Qt::Key_A};
                QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : d.get();
                QTest::keyClick(focus, static_cast<Qt::Key>(keys[pick(7)]));
                break;
            }
            }
            QVERIFY2(d->isVisible(), qPrintable(where));
            bool monthOk = false, yearOk = false;
            const int month = d->lbl_ChooseMonth->text().toInt(&monthOk);
            const int year = d->lbl_ChooseYear->text().toInt(&yearOk);
            QVERIFY2(monthOk && yearOk, qPrintable(where));
            QVERIFY2(year >= 1901 && year <= 2050 && d->Cursor.SelectedYear == year, qPrintable(where));
            QVERIFY2(d->Cursor.SelectedMonth == month, qPrintable(where));
            const int cell = d->Page.Box.Cell;
            QVERIFY2(cell >= 1 && cell <= 37, qPrintable(where));
            const TLabel* anchor = d->Page.Box.Anchor == CellAnchor::DayLabel ? d->DayLabels[static_cast<std::size_t>(cell)]
                                                                            : d->LunarLabels[static_cast<std::size_t>(cell)];
            QVERIFY2(anchor->isVisible(), qPrintable(where));
            QVERIFY2(d->shap_ChooseBox->pos() == anchor->pos() + QPoint(d->Page.Box.OffsetX, d->Page.Box.OffsetY),
                     qPrintable(where));
            const int day = d->DayLabels[static_cast<std::size_t>(cell)]->text().toInt();
            const TDateTime date = MakeDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                                            static_cast<std::uint16_t>(day));
            QVERIFY2(d->Label22->text() == ToQString(StarSignOfDay(day, date, true)), qPrintable(where));
            QVERIFY2(d->lbl_ChnDateShow->text() == ToQString(ChineseDateLineOf(date)), qPrintable(where));
            QVERIFY2(d->lbl_Vaction->text() == ToQString(FestivalLineOf(PageVariant::Dialog, date)), qPrintable(where));
            QVERIFY2(reported.isEmpty(), qPrintable(where + u": "_qs + reported.join(u"; "_qs)));
        }
    }

    void showDateWinDoesNothing()
    {
        auto d = OpenDialog(MakeDate(2017, 7, 23));
        const QString before = Header(*d);
        d->ShowDateWin(nullptr, nullptr, nullptr, nullptr, nullptr, 255);
        QCOMPARE(Header(*d), before);
    }
};

int main(int argc, char** argv)
{
    CalendarApplication app(argc, argv);
    InstallFontSubstitutes();
    DateWinTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DateWinTest.moc"
