#include <QtTest>

#include <memory>
#include <random>

#include "Unit1.h"

namespace {

std::unique_ptr<TForm1> OpenHost(TDateTime today)
{
    SetCurrentDateOverride(today);
    auto host = std::make_unique<TForm1>();
    Form1 = host.get();
    host->show();
    if (!QTest::qWaitForWindowExposed(host.get())) qWarning("host not exposed");
    return host;
}

QString Header(const Tfram_Calendar& f) { return f.lbl_ChooseYear->text() + u"-"_qs + f.lbl_ChooseMonth->text(); }

// A point of a control in the host window's coordinates.
QPoint At(const TForm1& host, const QWidget* w, QPoint local) { return w->mapTo(&host, local); }

enum class Input { Mouse, Touch };

// One finger's stroke (or a primary-button drag) from `from` to `to`, in
// window coordinates, moving in a few steps.
void StrokeWith(Input input, TForm1& host, QPoint from, QPoint to)
{
    QWindow* window = host.windowHandle();
    static QPointingDevice* touch = QTest::createTouchDevice();
    const int steps = 4;
    if (input == Input::Mouse) {
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int s = 1; s <= steps; ++s) QTest::mouseMove(window, from + (to - from) * s / steps);
        QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    } else {
        QTest::touchEvent(window, touch).press(0, from, window);
        for (int s = 1; s <= steps; ++s) QTest::touchEvent(window, touch).move(0, from + (to - from) * s / steps, window);
        QTest::touchEvent(window, touch).release(0, to, window);
    }
    QCoreApplication::processEvents();
}

void HoldWith(Input input, TForm1& host, QPoint at, int ms)
{
    QWindow* window = host.windowHandle();
    static QPointingDevice* touch = QTest::createTouchDevice();
    if (input == Input::Mouse) QTest::mousePress(window, Qt::LeftButton, {}, at);
    else QTest::touchEvent(window, touch).press(0, at, window);
    QTest::qWait(ms);
    if (input == Input::Mouse) QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    else QTest::touchEvent(window, touch).release(0, at, window);
    QCoreApplication::processEvents();
}

}  // namespace

Q_DECLARE_METATYPE(Input)

class TouchCalTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        SetCurrentDateOverride(std::nullopt);
        SetExceptionReporter(nullptr);
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }

    void hostAndStartPage()
    {
        auto host = OpenHost(MakeDate(2017, 7, 23));
        Tfram_Calendar& f = *host->fram_Calendar1;
        QCOMPARE(host->windowTitle(), u"Form1"_qs);
        QCOMPARE(host->size(), QSize(640, 480));
        QCOMPARE(f.geometry(), QRect(0, 0, 537, 515));
        QCOMPARE(f.lay_Calendar->geometry(), QRect(0, 0, 360, 400));
        QCOMPARE(Header(f), u"2017-7"_qs);
        QCOMPARE(f.lbl_ChnDateShow->text(), u"丁酉/酉雞 農:閏初一"_qs);
        QCOMPARE(f.lbl_Star->text(), u"獅子座"_qs);
        QCOMPARE(f.Choose_Box->pos(), f.DayLabels[29]->pos());
        QCOMPARE(f.def_DayHeight, 40.0f);
        // A second show builds no second set of cells.
        host->hide();
        host->show();
        QCOMPARE(f.lay_Choose->findChildren<TLabel*>().size(), 2 + 2 * 37);
    }

    void cellPositions_data()
    {
        QTest::addColumn<int>("cell");
        QTest::addColumn<QPoint>("day");
        QTest::addColumn<QPoint>("lunar");
        QTest::newRow("cell 1") << 1 << QPoint(10, 6) << QPoint(10, 24);
        QTest::newRow("cell 7") << 7 << QPoint(310, 6) << QPoint(310, 24);
        QTest::newRow("cell 8") << 8 << QPoint(10, 46) << QPoint(10, 64);
        QTest::newRow("cell 37") << 37 << QPoint(60, 206) << QPoint(60, 224);
    }
    void cellPositions()
    {
        QFETCH(int, cell);
        QFETCH(QPoint, day);
        QFETCH(QPoint, lunar);
        auto host = OpenHost(MakeDate(2017, 7, 23));
        const Tfram_Calendar& f = *host->fram_Calendar1;
        QCOMPARE(f.DayLabels[static_cast<std::size_t>(cell)]->geometry(), QRect(day, QSize(43, 20)));
        QCOMPARE(f.LunarLabels[static_cast<std::size_t>(cell)]->geometry(), QRect(lunar, QSize(43, 20)));
    }

    void swipes_data()
    {
        QTest::addColumn<Input>("input");
        QTest::addColumn<QString>("area");  // where the stroke begins
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QString>("header");
        for (Input input : {Input::Mouse, Input::Touch}) {
            const char* how = input == Input::Mouse ? "mouse " : "touch ";
            const auto row = [&](const char* name) -> QTestData& { return QTest::newRow((QByteArray(how) + name).constData()); };
            row("month area left") << input << "month" << QPoint(-80, 0) << "2017-6";
            row("month area right") << input << "month" << QPoint(80, 0) << "2017-8";
            row("year area left") << input << "year" << QPoint(-80, 0) << "2016-7";
            row("year area right") << input << "year" << QPoint(80, 0) << "2018-7";
            row("gap left") << input << "gap" << QPoint(-80, 0) << "2017-7";
            row("grid left") << input << "grid" << QPoint(-100, 0) << "2017-6";
            row("grid right") << input << "grid" << QPoint(100, 0) << "2017-8";
            row("grid up") << input << "grid" << QPoint(0, -80) << "2016-7";
            row("grid down") << input << "grid" << QPoint(0, 80) << "2018-7";
            row("grid left from a cell") << input << "cell" << QPoint(-100, 0) << "2017-6";
            row("grid down from a cell") << input << "cell" << QPoint(0, 90) << "2018-7";
            row("grid tap") << input << "grid" << QPoint(0, 0) << "2017-7";
            row("grid wobble") << input << "grid" << QPoint(12, -6) << "2017-7";
            row("grid diagonal") << input << "grid" << QPoint(70, 60) << "2017-7";
        }
    }
    void swipes()
    {
        QFETCH(Input, input);
        QFETCH(QString, area);
        QFETCH(QPoint, delta);
        QFETCH(QString, header);
        auto host = OpenHost(MakeDate(2017, 7, 23));
        const Tfram_Calendar& f = *host->fram_Calendar1;
        QPoint from;
        if (area == u"month"_qs) from = At(*host, f.lay_MonthTouch, {100, 30});
        else if (area == u"year"_qs) from = At(*host, f.lay_YearTouch, {20, 30});
        else if (area == u"gap"_qs) from = At(*host, f.rect_Year, {180, 30});
        else if (area == u"grid"_qs) from = At(*host, f.lay_Choose, {180, 250});  // below the last row
        else from = At(*host, f.DayLabels[17], {20, 10});                          // 11 July
        if (area == u"cell"_qs) QCOMPARE(host->childAt(from), static_cast<QWidget*>(f.DayLabels[17]));
        StrokeWith(input, *host, from, from + delta);
        QCOMPARE(Header(f), header);
    }

    // A stroke that begins with the second press of a quick pair (which Qt
    // reports as a double click) is a swipe like any other.
    void secondPressOfAQuickPairStartsAStroke()
    {
        auto host = OpenHost(MakeDate(2017, 7, 23));
        const Tfram_Calendar& f = *host->fram_Calendar1;
        const QPoint from = At(*host, f.DayLabels[17], {20, 10});
        StrokeWith(Input::Touch, *host, from, from);
        StrokeWith(Input::Touch, *host, from, from + QPoint(100, 0));
        QCOMPARE(Header(f), u"2017-8"_qs);
    }

    void pressSetsClickDayAndRefreshes()
    {
        auto host = OpenHost(MakeDate(2017, 7, 23));
        Tfram_Calendar& f = *host->fram_Calendar1;
        QCOMPARE(f.click_Day, 0);
        TLabel* caption = f.LunarLabels[13];  // 7 July, 小暑
        QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {}, At(*host, caption, {20, 10}));
        QCOMPARE(f.click_Day, 13);
        QCOMPARE(f.Cursor.SelectedDay, 7);
        QCOMPARE(f.Choose_Box->pos(), f.DayLabels[13]->pos());
        QCOMPARE(f.lbl_Vaction->text(), u"小暑"_qs);
        QCOMPARE(f.lbl_Star->text(), u"巨蟹座"_qs);
    }

    void longTapRefreshesOnceMore_data()
    {
        QTest::addColumn<Input>("input");
        QTest::newRow("mouse") << Input::Mouse;
        QTest::newRow("touch") << Input::Touch;
    }
    void longTapRefreshesOnceMore()
    {
        QFETCH(Input, input);
        auto host = OpenHost(MakeDate(2017, 7, 23));
        Tfram_Calendar& f = *host->fram_Calendar1;
        const QPoint at = At(*host, f.DayLabels[28], {20, 10});  // 22 July
        QWindow* window = host->windowHandle();
        static QPointingDevice* touch = QTest::createTouchDevice();
        if (input == Input::Mouse) QTest::mousePress(window, Qt::LeftButton, {}, at);
        else QTest::touchEvent(window, touch).press(0, at, window);
        QCOMPARE(f.click_Day, 28);
        QCOMPARE(f.lbl_ChnDateShow->text(), u"丁酉/酉雞 農:六月廿九"_qs);
        // Mark the line stale between the press and the long tap: the tap rewrites it.
        f.Page.ChineseDateLine = u"stale";
        QTest::qWait(LongTapDelayMs + 200);
        QCOMPARE(QString::fromStdU16String(f.Page.ChineseDateLine), u"丁酉/酉雞 農:六月廿九"_qs);
        QCOMPARE(f.lbl_ChnDateShow->text(), u"丁酉/酉雞 農:六月廿九"_qs);
        // The click that ends the press refreshes nothing further.
        f.Page.ChineseDateLine = u"stale";
        if (input == Input::Mouse) QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        else QTest::touchEvent(window, touch).release(0, at, window);
        QCOMPARE(QString::fromStdU16String(f.Page.ChineseDateLine), u"stale"_qs);
        QCOMPARE(f.click_Day, 28);
        QCOMPARE(Header(f), u"2017-7"_qs);
    }

    void gestureCodes()
    {
        auto host = OpenHost(MakeDate(2017, 7, 23));
        Tfram_Calendar& f = *host->fram_Calendar1;
        bool handled = false;
        f.Page.FestivalLine = u"stale";
        f.Choose_Day1Gesture(f.DayLabels[13], TGestureEventInfo{igiLongTap, {}}, handled);  // click_Day still 0
        QCOMPARE(QString::fromStdU16String(f.Page.FestivalLine), u"stale"_qs);
        f.click_Day = 13;
        f.Choose_CNday1Gesture(f.LunarLabels[13], TGestureEventInfo{263, {}}, handled);
        QCOMPARE(QString::fromStdU16String(f.Page.FestivalLine), u"stale"_qs);
        f.Choose_CNday1Gesture(f.LunarLabels[13], TGestureEventInfo{igiLongTap, {}}, handled);
        QCOMPARE(f.lbl_Vaction->text(), u"小暑"_qs);
        QVERIFY(!handled);
    }

    void todayBadge()
    {
        auto host = OpenHost(MakeDate(2017, 7, 23));
        Tfram_Calendar& f = *host->fram_Calendar1;
        const QPoint badge = At(*host, f.lbl_TodayDay, {30, 20});
        QCOMPARE(host->childAt(badge), static_cast<QWidget*>(f.lbl_TodayDay));
        // Today's month shown: the badge changes nothing, the chosen day stays.
        QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {}, At(*host, f.DayLabels[13], {20, 10}));
        QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {}, badge);
        QCOMPARE(f.Cursor.SelectedDay, 7);
        QCOMPARE(f.Choose_Box->pos(), f.DayLabels[13]->pos());
        f.Call_NextYear->trigger();
        QCOMPARE(Header(f), u"2018-7"_qs);
        QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {}, badge);
        QCOMPARE(Header(f), u"2017-7"_qs);
        QCOMPARE(f.Cursor.SelectedDay, 23);
        QCOMPARE(f.Choose_Box->pos(), f.DayLabels[29]->pos());
    }

    void resizingLeavesTheCalendar()
    {
        auto host = OpenHost(MakeDate(2017, 7, 23));
        const Tfram_Calendar& f = *host->fram_Calendar1;
        const QPoint cell = f.DayLabels[20]->mapTo(host.get(), QPoint(0, 0));
        for (QSize size : {QSize(900, 700), QSize(300, 200), QSize(640, 480)}) {
            host->resize(size);
            QCoreApplication::processEvents();
            QCOMPARE(f.geometry(), QRect(0, 0, 537, 515));
            QCOMPARE(f.lay_Calendar->geometry(), QRect(0, 0, 360, 400));
            QCOMPARE(f.DayLabels[20]->mapTo(host.get(), QPoint(0, 0)), cell);
        }
    }

    void menusChoose()
    {
        auto host = OpenHost(MakeDate(2017, 1, 31));
        Tfram_Calendar& f = *host->fram_Calendar1;
        const QList<QAction*> months = f.MenuMonth->actions();
        QCOMPARE(months.size(), 12);
        QCOMPARE(months[0]->text(), QLocale::system().standaloneMonthName(1, QLocale::LongFormat));
        months[1]->trigger();
        QCOMPARE(Header(f), u"2017-2"_qs);
        QCOMPARE(f.DayLabels[static_cast<std::size_t>(f.Page.Box.Cell)]->text(), u"28"_qs);
        const QList<QAction*> decades = f.MenuYear->actions();
        QCOMPARE(decades.size(), 15);
        QCOMPARE(decades.first()->menu()->actions().first()->text(), u"1901"_qs);
        QCOMPARE(decades.last()->menu()->actions().last()->text(), u"2050"_qs);
        decades[10]->menu()->actions()[5]->trigger();  // 2006
        QCOMPARE(Header(f), u"2006-2"_qs);
    }

    // A clock outside the table: the frame opens on that month with empty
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
        auto host = OpenHost(MakeDate(static_cast<std::uint16_t>(today.year()), static_cast<std::uint16_t>(today.month()),
                                      static_cast<std::uint16_t>(today.day())));
        Tfram_Calendar& f = *host->fram_Calendar1;
        QCOMPARE(Header(f), QString::number(today.year()) + u"-6"_qs);
        for (int i = 1; i <= 37; ++i)
            if (f.LunarLabels[static_cast<std::size_t>(i)]->isVisible())
                QCOMPARE(f.LunarLabels[static_cast<std::size_t>(i)]->text(), QString());
        QVERIFY(f.lbl_ChnDateShow->text().endsWith(u" 農:"_qs));
        const QPoint grid = At(*host, f.lay_Choose, {180, 250});
        for (int i = 0; i < steps.size(); ++i) {
            const QString& step = steps[i];
            if (step == u"next month"_qs) StrokeWith(Input::Mouse, *host, grid, grid + QPoint(100, 0));
            else if (step == u"prior month"_qs) StrokeWith(Input::Mouse, *host, grid, grid + QPoint(-100, 0));
            else if (step == u"next year"_qs) StrokeWith(Input::Mouse, *host, grid, grid + QPoint(0, 80));
            else if (step == u"prior year"_qs) StrokeWith(Input::Mouse, *host, grid, grid + QPoint(0, -80));
            else if (step == u"today"_qs) QTest::mouseClick(f.lbl_TodayDay, Qt::LeftButton, {}, QPoint(30, 20));
            else if (step == u"pick year"_qs) f.findChild<QAction*>(u"MenuYear_2024"_qs)->trigger();
            else if (step == u"pick month"_qs) f.findChild<QAction*>(u"MenuMonth_2"_qs)->trigger();
            QCOMPARE(Header(f), headers[i]);
        }
        QCOMPARE(reported, QStringList());
    }

    // Random events, seeded and replayable (MONKEY_SEED, MONKEY_EVENTS); after
    // each the calendar must still be whole.
    void monkey()
    {
        const unsigned seed = qEnvironmentVariableIsSet("MONKEY_SEED") ? qEnvironmentVariableIntValue("MONKEY_SEED") : 20170723;
        const int events = qEnvironmentVariableIsSet("MONKEY_EVENTS") ? qEnvironmentVariableIntValue("MONKEY_EVENTS") : 20000;
        QStringList reported;
        SetExceptionReporter([&](const QString& m) { reported << m; });
        auto host = OpenHost(MakeDate(2017, 7, 23));
        Tfram_Calendar& f = *host->fram_Calendar1;
        f.LongTapDelay = 0;  // long taps without waiting half a second each
        QWindow* window = host->windowHandle();
        static QPointingDevice* touch = QTest::createTouchDevice();
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        // Most events land on the calendar, some anywhere in the window.
        const auto point = [&] {
            return pick(5) == 0 ? QPoint(pick(host->width()), pick(host->height())) : QPoint(pick(360), pick(400));
        };
        const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        for (int e = 0; e < events; ++e) {
            const QString where = u"seed "_qs + QString::number(seed) + u", event "_qs + QString::number(e);
            if (QWidget* popup = QApplication::activePopupWidget(); popup && pick(2) == 0) popup->close();
            switch (pick(8)) {
            case 0:
            case 1:  // a click of any button
                QTest::mouseClick(window, buttons[pick(4)], {}, point());
                break;
            case 2:
            case 3: {  // a stroke in any direction, by mouse or by touch
                const QPoint from = point();
                const QPoint to = from + QPoint(pick(241) - 120, pick(241) - 120);
                // Touch sequences are slow to simulate: one stroke in four.
                StrokeWith(pick(4) ? Input::Mouse : Input::Touch, *host, from, to);
                break;
            }
            case 4: {  // a long tap
                const QPoint at = point();
                QTest::mousePress(window, Qt::LeftButton, {}, at);
                QCoreApplication::processEvents();  // the long-tap timer fires
                QTest::mouseRelease(window, Qt::LeftButton, {}, at);
                break;
            }
            case 5:
                QTest::mouseClick(window, Qt::LeftButton, {}, At(*host, f.lbl_TodayDay, {30, 20}));
                break;
            case 6:
                if (pick(2)) f.MenuMonth->actions()[pick(12)]->trigger();
                else f.MenuYear->actions()[pick(15)]->menu()->actions()[pick(10)]->trigger();
                break;
            default: {
                const int keys[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Left, Qt::Key_Escape};
                QTest::keyClick(window, static_cast<Qt::Key>(keys[pick(5)]));
                break;
            }
            }
            Q_UNUSED(touch);
            bool monthOk = false, yearOk = false;
            const int month = f.lbl_ChooseMonth->text().toInt(&monthOk);
            const int year = f.lbl_ChooseYear->text().toInt(&yearOk);
            QVERIFY2(monthOk && yearOk, qPrintable(where));
            QVERIFY2(year >= 1901 && year <= 2050 && f.Cursor.SelectedYear == year, qPrintable(where));
            QVERIFY2(f.Cursor.SelectedMonth == month, qPrintable(where));
            const int cell = f.Page.Box.Cell;
            QVERIFY2(cell >= 1 && cell <= 37, qPrintable(where));
            const TLabel* anchor = f.DayLabels[static_cast<std::size_t>(cell)];
            QVERIFY2(anchor->isVisible() && f.Choose_Box->pos() == anchor->pos(), qPrintable(where));
            const int day = anchor->text().toInt();
            const TDateTime date = MakeDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                                            static_cast<std::uint16_t>(day));
            QVERIFY2(f.lbl_Star->text() == ToQString(StarSignOfDay(day, date, false)), qPrintable(where));
            QVERIFY2(f.lbl_ChnDateShow->text() == ToQString(ChineseDateLineOf(date)), qPrintable(where));
            QVERIFY2(f.lbl_Vaction->text() == ToQString(FestivalLineOf(PageVariant::Frame, date)), qPrintable(where));
            QVERIFY2(reported.isEmpty(), qPrintable(where + u": "_qs + reported.join(u"; "_qs)));
        }
    }

    void menusOpen_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("menu");
        QTest::newRow("month") << "lbl_ChooseMonth" << "MenuMonth";
        QTest::newRow("year") << "lbl_ChooseYear" << "MenuYear";
    }
    void menusOpen()
    {
        QFETCH(QString, label);
        QFETCH(QString, menu);
        auto host = OpenHost(MakeDate(2017, 7, 23));
        Tfram_Calendar& f = *host->fram_Calendar1;
        TLabel* target = f.findChild<TLabel*>(label);
        // A right click, and a long press for touch screens.
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(10, 10));
        QCOMPARE(QApplication::activePopupWidget() ? QApplication::activePopupWidget()->objectName() : QString(), menu);
        QApplication::activePopupWidget()->close();
        HoldWith(Input::Mouse, *host, At(*host, target, {10, 10}), LongTapDelayMs + 200);
        QCOMPARE(QApplication::activePopupWidget() ? QApplication::activePopupWidget()->objectName() : QString(), menu);
        QCOMPARE(Header(f), u"2017-7"_qs);
    }
};

int main(int argc, char** argv)
{
    CalendarApplication app(argc, argv);
    InstallFontSubstitutes();
    TouchCalTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TouchCalTest.moc"
