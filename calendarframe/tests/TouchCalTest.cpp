/*
 * Drives the touch calendar with mouse and touch input and checks what it then shows. The tests
 * open a host window on a fixed day, mostly 23 July 2017, send strokes, presses or menu choices,
 * and compare header, chosen cell, footer lines and open menus with written-out values. Long taps
 * run on a test timer that is moved on by hand, so the half-second limit is checked to the
 * millisecond without waiting. Where a refresh leaves no visible trace, a test writes "stale" into
 * the page's data and looks whether it is overwritten. Layout and painting are compared with
 * tables of expected places, fonts and colours.
 */
#include <QtTest>

#include <memory>

#include "FrameTestSupport.h"

// July 2017 begins on a Saturday, so its first day is in cell 7 and a day's cell is the day + 6: 7
// July is cell 13, 23 July cell 29, 31 July cell 37. The cell numbers in these tests follow from
// that.
class TouchCalTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and each data row, when the window held by the test's own scope is
    // already gone.
    void cleanup() { CleanUpAfterTest(); }

    // The host window and every control of the frame as the user sees them
    // on 23 July 2017: parent, place and size, font, colours, alignment,
    // visibility, starting text and pop-up menu, in the order of painting.
    void controls()
    {
        auto host = OpenHost(MakeDate(2017, 7, 23));
        Tfram_Calendar& f = *host->fram_Calendar1;
        QCOMPARE(host->windowTitle(), u"Form1"_qs);
        QCOMPARE(host->size(), QSize(640, 480));
        QVERIFY(host->minimumSize() != host->maximumSize());  // resizable
        QCOMPARE(f.parentWidget(), host.get());
        QCOMPARE(f.objectName(), u"fram_Calendar1"_qs);
        // The frame is taller than the 480 units of the window, so its lower part is cut off; the
        // calendar proper, 400 high, fits.
        QCOMPARE(f.geometry(), QRect(0, 0, 537, 515));
        QCOMPARE(f.lay_Calendar->geometry(), QRect(0, 0, 360, 400));
        QCOMPARE(f.def_DayHeight, 40.0f);

        // Texts take the style's CJK sans, numbers its sans of clear digits;
        // the style gives the footer lines and the weekday names 13 units.
        const QString texts = u"WenQuanYi Micro Hei"_qs, digits = u"DejaVu Sans"_qs;
        // Fixed compares the whole rectangle. With FitsText only the top left corner of the table
        // counts, which is why its sizes are 0; with FitsTextRight the top and the right edge
        // count.
        enum Size { Fixed, FitsText, FitsTextRight };  // FitsTextRight keeps the right edge
        // One expected label. The flag numbers picks the family, digits or texts, and an empty
        // menu means that the label must have no pop-up menu.
        struct Label {
            const char* name;
            const char* parent;
            QRect rect;
            Size size;
            bool numbers;
            int pixels;
            bool bold, italic;
            QColor colour;
            Qt::Alignment alignment;  // none: the style's
            bool visible;
            const char16_t* text;
            const char* menu;
        };
        const QColor black(0, 0, 0), red(255, 0, 0), blue(0, 0, 255), yellow(255, 255, 0);
        const Qt::Alignment centred = Qt::AlignCenter, right = Qt::AlignRight | Qt::AlignVCenter;
        // The badge's text is one unit larger than its ellipse on every side: 63 by 44 from -1, -1
        // over 61 by 42. lbl_Vaction is empty because 23 July has no festival, and the last two
        // rows are the hidden templates for the cells.
        const Label labels[]{
            {"lbl_ChooseMonth", "lay_MonthTouch", {40, 5, 42, 48}, FitsTextRight, true, 36, true, false, blue, right, true,
             u"7", "MenuMonth"},
            {"Label11", "lay_MonthTouch", {85, 20, 0, 0}, FitsText, false, 22, true, false, black, {}, true, u"月", ""},
            {"Label13", "lay_YearTouch", {95, 20, 0, 0}, FitsText, false, 22, true, false, black, {}, true, u"年", ""},
            {"lbl_ChooseYear", "lay_YearTouch", {10, 5, 83, 48}, FitsTextRight, true, 36, true, false, blue, right, true,
             u"2017", "MenuYear"},
            {"lbl_BackMonth", "lay_Calendar", {0, 200, 360, 145}, Fixed, true, 85, true, true, QColor(0xCD, 0xD3, 0xEB),
             {}, true, u"7", ""},
            {"lbl_BackYear", "lay_Calendar", {0, 79, 360, 121}, Fixed, true, 85, true, true, QColor(0xF2, 0xD6, 0xCC),
             {}, true, u"2017", ""},
            {"lbl_Star", "rect_Footer", {8, 3, 0, 0}, FitsText, false, 13, false, false, yellow, {}, true, u"獅子座", ""},
            {"lbl_ChnDateShow", "rect_Footer", {8, 27, 0, 0}, FitsText, false, 13, false, false, yellow, {}, true,
             u"丁酉/酉雞 農:閏初一", ""},
            {"lbl_Vaction", "rect_Footer", {70, 3, 0, 0}, FitsText, false, 13, false, false, QColor(0xFF, 0xF0, 0xF5),
             {}, true, u"", ""},
            {"lbl_TodayDay", "rect_Today", {-1, -1, 63, 44}, Fixed, false, 16, true, false, red, centred, true, u"今天",
             ""},
            {"Label1", "rect_Week", {10, 2, 40, 20}, Fixed, false, 13, false, false, red, centred, true, u"日", ""},
            {"Label2", "rect_Week", {60, 2, 40, 20}, Fixed, false, 13, false, false, black, centred, true, u"一", ""},
            {"Label3", "rect_Week", {110, 2, 40, 20}, Fixed, false, 13, false, false, black, centred, true, u"二", ""},
            {"Label4", "rect_Week", {160, 2, 40, 20}, Fixed, false, 13, false, false, black, centred, true, u"三", ""},
            {"Label5", "rect_Week", {210, 2, 40, 20}, Fixed, false, 13, false, false, black, centred, true, u"四", ""},
            {"Label6", "rect_Week", {260, 2, 40, 20}, Fixed, false, 13, false, false, black, centred, true, u"五", ""},
            {"Label7", "rect_Week", {310, 2, 40, 20}, Fixed, false, 13, false, false, red, centred, true, u"六", ""},
            {"Choose_CNday1", "lay_Choose", {10, 24, 43, 20}, Fixed, false, 12, false, false, QColor(0xFA, 0x80, 0x72),
             centred, false, u"初一", ""},
            {"Choose_Day1", "lay_Choose", {10, 6, 43, 20}, Fixed, true, 16, true, false, black, centred, false, u"1", ""},
        };
        // Builds the expected rectangle from the table and the label's own font, then compares
        // place, look and menu. The label is looked up by object name, so a renamed control fails
        // at the first check.
        for (const Label& l : labels) {
            const TLabel* label = f.findChild<TLabel*>(QString::fromLatin1(l.name));
            QVERIFY2(label, l.name);
            QCOMPARE(label->parentWidget()->objectName(), QString::fromLatin1(l.parent));
            const QString text = QString::fromUtf16(l.text);
            QCOMPARE(label->text(), text);
            QRect expected = l.rect;
            if (l.size != Fixed) {
                // An empty text is measured as one blank, so the label is still expected to be a
                // line high: this is the case of lbl_Vaction.
                const QSize fits = QFontMetrics(label->font()).size(Qt::TextSingleLine, text.isEmpty() ? u" "_qs : text);
                // A right-aligned label keeps its right edge, and grows no further left than its
                // parent's edge: a wider text is condensed into what is left.
                const int right = expected.right();
                // setSize keeps the top left corner and so shifts the right edge, which is why the
                // edge was read before this line.
                expected.setSize(fits);
                if (l.size == FitsTextRight) {
                    // Moving keeps the width, while setLeft shortens it. With right() at 92 and a
                    // text 97 wide, the left edge would come to -4; it is set to 0 and the width
                    // becomes 93.
                    expected.moveRight(right);
                    if (expected.left() < 0) expected.setLeft(0);
                }
            }
            QCOMPARE(label->geometry(), expected);
            QCOMPARE(ResolvedFamily(label->font()), l.numbers ? digits : texts);
            QCOMPARE(label->font().pixelSize(), l.pixels);
            QCOMPARE(label->font().bold(), l.bold);
            QCOMPARE(label->font().italic(), l.italic);
            QCOMPARE(label->FontColour(), l.colour);
            // Only rows that name an alignment are compared.
            if (l.alignment) QCOMPARE(label->alignment(), l.alignment);
            QCOMPARE(label->isVisible(), l.visible);
            QCOMPARE(label->PopupMenu() ? label->PopupMenu()->objectName() : QString(), QString::fromLatin1(l.menu));
            QVERIFY2(!label->autoFillBackground(), l.name);
            // A hidden or empty label paints no text, so there is no ink to look for.
            if (l.visible && !text.isEmpty()) QCOMPARE(CheckInk(*label), QString());
        }

        // One expected shape; ellipse decides where its rim is looked for.
        struct Shape {
            const char* name;
            const char* parent;
            QRect rect;
            QColor fill;
            bool ellipse;
        };
        // The box lies on 23 July, cell 29: first column, fifth row. The first row starts at y 6
        // and a row is 40 high, so y is 6 + 4 * 40 = 166.
        const Shape shapes[]{
            {"rect_Year", "lay_Calendar", {0, 0, 360, 55}, QColor(0xF7, 0xC9, 0xAD), false},
            {"rect_Footer", "lay_Calendar", {0, 345, 360, 55}, QColor(0x30, 0x34, 0x42), false},
            {"rect_Today", "rect_Footer", {287, 5, 61, 42}, yellow, true},
            {"rect_Week", "lay_Calendar", {0, 55, 360, 24}, QColor(0xF7, 0xE3, 0xBE), false},
            {"Choose_Box", "lay_Choose", {10, 166, 43, 40}, QColor(0x7F, 0xE9, 0x7F), false},  // on 23 July
        };
        for (const Shape& s : shapes) {
            const auto* shape = f.findChild<TShape*>(QString::fromLatin1(s.name));
            QVERIFY2(shape, s.name);
            QCOMPARE(shape->parentWidget()->objectName(), QString::fromLatin1(s.parent));
            QCOMPARE(shape->geometry(), s.rect);
            QVERIFY(shape->isVisible());
            // The middle pixel gives the fill.
            const QImage image = RenderAlone(*shape);
            QCOMPARE(image.pixelColor(s.rect.width() / 2, s.rect.height() / 2), s.fill);
            // An ellipse doesn't reach the corners of its rectangle, so its rim is read at the
            // middle of the top edge; a rectangle's is read at the corner. Any dark colour passes,
            // with each channel below 100.
            const QColor rim = s.ellipse ? image.pixelColor(s.rect.width() / 2, 0) : image.pixelColor(0, 0);
            QVERIFY2(rim.red() < 100 && rim.green() < 100 && rim.blue() < 100, s.name);
        }

        struct Layout {
            const char* name;
            const char* parent;
            QRect rect;
        };
        // The bands meet without a gap: the header's 55 and the weekday row's 24 put the grid at
        // 79, and 79 + 266 = 345 is where the footer starts. In the header, x 150 to 209 belongs
        // to neither touch area.
        const Layout layouts[]{
            {"lay_MonthTouch", "rect_Year", {0, 0, 150, 55}},
            {"lay_YearTouch", "rect_Year", {210, 0, 150, 55}},
            {"lay_Choose", "lay_Calendar", {0, 79, 360, 266}},
        };
        for (const Layout& l : layouts) {
            const QWidget* layout = f.findChild<QWidget*>(QString::fromLatin1(l.name));
            QVERIFY2(layout, l.name);
            QCOMPARE(layout->parentWidget()->objectName(), QString::fromLatin1(l.parent));
            QCOMPARE(layout->geometry(), l.rect);
            // These areas have to receive presses themselves, since strokes begin on them.
            QVERIFY(!layout->testAttribute(Qt::WA_TransparentForMouseEvents));
            // A filled background here would cover what lies beneath, such as the large numbers
            // behind the grid.
            QVERIFY(!layout->autoFillBackground());
        }
        // The box and the badge's ellipse let presses through to what lies below.
        QVERIFY(f.Choose_Box->testAttribute(Qt::WA_TransparentForMouseEvents));
        // childAt gives the topmost child that takes the mouse at a point of the window; (30, 21)
        // is the middle of the badge.
        QCOMPARE(host->childAt(At(*host, f.rect_Today, {30, 21})), static_cast<QWidget*>(f.lbl_TodayDay));

        // Painting order: in lay_Calendar, the grid above the background
        // numbers; in lay_Choose, the cells above the box.
        QStringList order;
        // Qt paints siblings in the order of children(), the last on top. Children that aren't
        // widgets have no place in that order and are left out.
        for (QObject* child : f.lay_Calendar->children())
            if (qobject_cast<QWidget*>(child)) order << child->objectName();
        QCOMPARE(order, (QStringList{"rect_Year", "lbl_BackMonth", "lbl_BackYear", "rect_Footer", "rect_Week", "lay_Choose"}));
        const QObjectList cells = f.lay_Choose->children();
        // At index 0 the box is painted before all its siblings. Each day label must come after
        // the template, and a label missing from the list would give -1 and fail too.
        QCOMPARE(cells.indexOf(f.Choose_Box), 0);
        for (int i = 1; i <= 37; ++i) QVERIFY(cells.indexOf(f.DayLabels[static_cast<std::size_t>(i)]) > cells.indexOf(f.Choose_Day1));

        // The cells: copies of the templates.
        for (int i = 1; i <= 37; ++i) {
            // 37 cells are enough for any month: at most 6 blank ones before the first day, and 31
            // days. July 2017 needs them all, up to cell 37.
            const TLabel* day = f.DayLabels[static_cast<std::size_t>(i)];
            const TLabel* lunar = f.LunarLabels[static_cast<std::size_t>(i)];
            QCOMPARE(ResolvedFamily(day->font()), digits);
            QCOMPARE(day->font().pixelSize(), 16);
            QVERIFY(day->font().bold());
            QCOMPARE(ResolvedFamily(lunar->font()), texts);
            QVERIFY(!lunar->font().bold());
            for (const TLabel* l : {day, lunar}) {
                QCOMPARE(l->alignment(), centred);
                // The header labels have menus, the cells must not: a long tap on a day refreshes
                // it and opens nothing.
                QVERIFY(!l->PopupMenu());
                QVERIFY(!l->autoFillBackground());
                QCOMPARE(l->parentWidget(), f.lay_Choose);
                if (l->isVisible()) QCOMPARE(CheckInk(*l), QString());
            }
        }
        QCOMPARE(CheckWindowPage(ViewOf(f)), QString());

        // A second show builds no second set of cells.
        host->hide();
        host->show();
        // Two templates and two labels for each of the 37 cells make 76.
        QCOMPARE(f.lay_Choose->findChildren<TLabel*>().size(), 2 + 2 * 37);
    }

    void swipes_data()
    {
        QTest::addColumn<Input>("input");
        QTest::addColumn<QString>("area");  // where the stroke begins
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QString>("header");
        // The same strokes are given by mouse and by touch, with the same expected header, so the
        // two ways can't drift apart.
        for (Input input : {Input::Mouse, Input::Touch}) {
            const char* how = input == Input::Mouse ? "mouse " : "touch ";
            // Puts the kind of input before the row's name, which keeps the names of the two
            // passes apart.
            const auto row = [&](const char* name) -> QTestData& { return QTest::newRow((QByteArray(how) + name).constData()); };
            // Leftwards goes back and rightwards goes on, by a month or a year according to the
            // area.
            row("month area left") << input << "month" << QPoint(-80, 0) << "2017-6";
            row("month area right") << input << "month" << QPoint(80, 0) << "2017-8";
            row("year area left") << input << "year" << QPoint(-80, 0) << "2016-7";
            row("year area right") << input << "year" << QPoint(80, 0) << "2018-7";
            row("gap left") << input << "gap" << QPoint(-80, 0) << "2017-7";
            row("grid left") << input << "grid" << QPoint(-100, 0) << "2017-6";
            row("grid right") << input << "grid" << QPoint(100, 0) << "2017-8";
            // On the grid the direction chooses the unit: across turns months, up and down turns
            // years.
            row("grid up") << input << "grid" << QPoint(0, -80) << "2016-7";
            row("grid down") << input << "grid" << QPoint(0, 80) << "2018-7";
            row("grid left from a cell") << input << "cell" << QPoint(-100, 0) << "2017-6";
            row("grid down from a cell") << input << "cell" << QPoint(0, 90) << "2018-7";
            row("grid tap") << input << "grid" << QPoint(0, 0) << "2017-7";
            // A wobble of 12 across and 6 up is still a tap. The diagonal below is much longer,
            // but 70 across against 60 down must count as neither direction.
            row("grid wobble") << input << "grid" << QPoint(12, -6) << "2017-7";
            row("grid diagonal") << input << "grid" << QPoint(70, 60) << "2017-7";
        }
    }
    // Turns the row's area into a starting point in the window, makes the stroke and compares the
    // header alone.
    void swipes()
    {
        QFETCH(Input, input);
        QFETCH(QString, area);
        QFETCH(QPoint, delta);
        QFETCH(QString, header);
        auto host = OpenHost(MakeDate(2017, 7, 23));
        const Tfram_Calendar& f = *host->fram_Calendar1;
        // Where the stroke begins decides, not where it ends: the leftward one in the year area
        // starts at x 230 and ends at 150, in the gap, and still turns the year. The grid's point
        // at y 250 is below the sixth row, which ends at 246, so no cell is hit.
        QPoint from;
        if (area == u"month"_qs) from = At(*host, f.lay_MonthTouch, {100, 30});
        else if (area == u"year"_qs) from = At(*host, f.lay_YearTouch, {20, 30});
        else if (area == u"gap"_qs) from = At(*host, f.rect_Year, {180, 30});
        else if (area == u"grid"_qs) from = At(*host, f.lay_Choose, {180, 250});  // below the last row
        else from = At(*host, f.DayLabels[17], {20, 10});                          // 11 July
        // Makes sure that the press lands on the day's label and not on the grid, since this row
        // is about a stroke that a cell receives first.
        if (area == u"cell"_qs) QCOMPARE(host->childAt(from), static_cast<QWidget*>(f.DayLabels[17]));
        StrokeWith(input, *host, from, from + delta);
        QCOMPARE(Header(f), header);
    }

    // A stroke that begins with the second press of a quick pair (which Qt
    // reports as a double click) is a swipe like any other.
    void secondPressOfAQuickPairStartsAStroke()
    {
        // The first stroke has no length and is a tap. The second follows at once from the same
        // point and runs 100 to the right, so August must show.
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
        // 0 means that no cell has been pressed yet; cells count from 1.
        QCOMPARE(f.click_Day, 0);
        TLabel* caption = f.LunarLabels[13];  // 7 July, 小暑
        // The click goes to the window, so Qt itself finds the receiver, as with a real press. It
        // hits the lunar caption, which must choose the day just as the number does.
        QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {}, At(*host, caption, {20, 10}));
        QCOMPARE(f.click_Day, 13);
        QCOMPARE(f.Cursor.SelectedDay, 7);
        QCOMPARE(f.Choose_Box->pos(), f.DayLabels[13]->pos());
        QCOMPARE(f.lbl_Vaction->text(), u"小暑"_qs);
        // The sign changes with the day: the calendar opened with 獅子座 for 23 July.
        QCOMPARE(f.lbl_Star->text(), u"巨蟹座"_qs);
    }

    void longTapRefreshesOnceMore_data()
    {
        QTest::addColumn<Input>("input");
        QTest::newRow("mouse") << Input::Mouse;
        QTest::newRow("touch") << Input::Touch;
    }
    // Follows one press through its three moments: the press chooses the day, the elapsed delay
    // refreshes it again, and the release does nothing more.
    void longTapRefreshesOnceMore()
    {
        QFETCH(Input, input);
        auto host = OpenHost(MakeDate(2017, 7, 23));
        Tfram_Calendar& f = *host->fram_Calendar1;
        // The test timer has to be in place before the press that starts it.
        TestLongTapTimer& timer = UseTestTimer(f);
        const QPoint at = At(*host, f.DayLabels[28], {20, 10});  // 22 July
        QWindow* window = host->windowHandle();
        // Static, so that one touch device is registered for the whole run and not one for each
        // row.
        static QPointingDevice* touch = QTest::createTouchDevice();
        // The touch sequence is a temporary object that sends its events when the statement ends,
        // so the press has arrived before the next line.
        if (input == Input::Mouse) QTest::mousePress(window, Qt::LeftButton, {}, at);
        else QTest::touchEvent(window, touch).press(0, at, window);
        QCOMPARE(f.click_Day, 28);
        QCOMPARE(f.lbl_ChnDateShow->text(), u"丁酉/酉雞 農:六月廿九"_qs);
        // Mark the line stale between the press and the long tap: the tap rewrites it.
        f.Page.ChineseDateLine = u"stale";
        // Exactly the delay is let pass, which is the shortest hold that counts.
        timer.Pass(f.LongTapDelay);
        QCOMPARE(QString::fromStdU16String(f.Page.ChineseDateLine), u"丁酉/酉雞 農:六月廿九"_qs);
        QCOMPARE(f.lbl_ChnDateShow->text(), u"丁酉/酉雞 農:六月廿九"_qs);
        // The click that ends the press refreshes nothing further.
        f.Page.ChineseDateLine = u"stale";
        if (input == Input::Mouse) QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        else QTest::touchEvent(window, touch).release(0, at, window);
        // The mark is still there, so the release has not rewritten the line.
        QCOMPARE(QString::fromStdU16String(f.Page.ChineseDateLine), u"stale"_qs);
        QCOMPARE(f.click_Day, 28);
        QCOMPARE(Header(f), u"2017-7"_qs);
    }

    // The long tap keeps its half-second promise: a hold of less than
    // LongTapDelay (500 ms) does not fire, one of LongTapDelay or more does,
    // on a day and on the header's month and year, unless the press moved
    // beyond the tolerance (8 units) first.
    void longTapDelay_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("ms");
        QTest::addColumn<bool>("fires");
        QTest::addColumn<int>("drift");  // how far the pointer moves while held
        // Each of the four targets is held just short of the limit and exactly at it: 499 ms must
        // not fire, 500 ms must.
        for (const char* target : {"day", "caption", "month", "year"}) {
            QTest::addRow("%s held 450 ms", target) << target << 450 << false << 0;
            QTest::addRow("%s held 499 ms", target) << target << 499 << false << 0;
            QTest::addRow("%s held 500 ms", target) << target << 500 << true << 0;
            QTest::addRow("%s held 650 ms", target) << target << 650 << true << 0;
        }
        // The tolerance includes its limit: 8 units still fire, 9 do not.
        QTest::newRow("day held 650 ms, drifting 6") << "day" << 650 << true << 6;
        QTest::newRow("day held 650 ms, drifting 8") << "day" << 650 << true << 8;
        QTest::newRow("day held 650 ms, moved 9") << "day" << 650 << false << 9;
        QTest::newRow("day held 650 ms, moved 20") << "day" << 650 << false << 20;
    }
    // Presses a label, drifts if the row asks for it, lets the time pass and looks for the long
    // tap's effect before releasing.
    void longTapDelay()
    {
        QFETCH(QString, target);
        QFETCH(int, ms);
        QFETCH(bool, fires);
        QFETCH(int, drift);
        auto host = OpenHost(MakeDate(2017, 7, 23));
        Tfram_Calendar& f = *host->fram_Calendar1;
        QCOMPARE(f.LongTapDelay, 500);
        TestLongTapTimer& timer = UseTestTimer(f);
        const bool cell = target == u"day"_qs || target == u"caption"_qs;
        // Day and caption are two labels of the same cell, 28.
        const QWidget* label = target == u"day"_qs       ? f.DayLabels[28]
                               : target == u"caption"_qs ? f.LunarLabels[28]
                               : target == u"month"_qs   ? f.lbl_ChooseMonth
                                                         : f.lbl_ChooseYear;
        // The effect depends on the target: a cell has its date line rewritten over the mark,
        // while a header label opens a pop-up menu.
        const auto fired = [&] {
            if (cell) return f.Page.ChineseDateLine != u"stale";
            return QApplication::activePopupWidget() != nullptr;
        };
        QWindow* window = host->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, At(*host, label, {10, 10}));
        // A press starts the timer on all four targets, also in the rows where it must not fire in
        // the end.
        QVERIFY(timer.Running());
        if (cell) {
            // The press refreshed the day at once; only a long tap refreshes it again.
            QCOMPARE(f.click_Day, 28);
            f.Page.ChineseDateLine = u"stale";
        }
        // The move has to come before the time passes, or the long tap would already have fired.
        // Even 20 units stay on the 43 wide day label (10 + 20 = 30), so it is the distance that
        // ends the tap and not leaving the label.
        if (drift) QTest::mouseMove(window, At(*host, label, {10 + drift, 10}));
        timer.Pass(ms);
        QCOMPARE(fired(), fires);
        QTest::mouseRelease(window, Qt::LeftButton, {}, At(*host, label, {10 + drift, 10}));
        // Whether it fired, was given up or was cut short, no timer may outlive the press.
        QVERIFY(!timer.Running());
        // A menu left open would take the input that follows.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        // Neither the hold nor its drift may count as a swipe.
        QCOMPARE(Header(f), u"2017-7"_qs);
        if (cell && fires) QCOMPARE(f.lbl_ChnDateShow->text(), u"丁酉/酉雞 農:六月廿九"_qs);
    }

    // A stroke's time is the time between its own events, whatever the
    // machine's speed: within 1.2 s a swipe, beyond it none.
    void strokeTimeLimit_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("header");
        QTest::newRow("quick") << 50 << "2017-8";
        // The two rows around the limit leave 100 ms on either side of it.
        QTest::newRow("1.1 s") << 1100 << "2017-8";
        QTest::newRow("1.3 s") << 1300 << "2017-7";
        QTest::newRow("3 s") << 3000 << "2017-7";
    }
    void strokeTimeLimit()
    {
        QFETCH(int, ms);
        QFETCH(QString, header);
        auto host = OpenHost(MakeDate(2017, 7, 23));
        const Tfram_Calendar& f = *host->fram_Calendar1;
        const QPoint from = At(*host, f.lay_Choose, {100, 250});
        // The stroke is long enough to turn the month by itself, so in the slow rows only the time
        // can be what stops it.
        TimedStroke(*host, from, from + QPoint(100, 0), ms);
        QCOMPARE(Header(f), header);
    }

    // A right click and a long press on a day choose it and open no menu.
    void cellsOpenNoMenu()
    {
        auto host = OpenHost(MakeDate(2017, 7, 23));
        Tfram_Calendar& f = *host->fram_Calendar1;
        TestLongTapTimer& timer = UseTestTimer(f);
        // Cell 20 is 14 July: the right button chooses a day as the left one does.
        QTest::mouseClick(host->windowHandle(), Qt::RightButton, {}, At(*host, f.DayLabels[20], {20, 10}));
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(f.Cursor.SelectedDay, 14);
        // 650 ms is past the long-tap delay, so the tap fires on 15 July and still no menu may
        // open.
        HoldWith(Input::Mouse, *host, At(*host, f.LunarLabels[21], {20, 10}), timer, 650);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(f.Cursor.SelectedDay, 15);
        QCOMPARE(f.click_Day, 21);
        QCOMPARE(CheckWindowPage(ViewOf(f)), QString());
    }

    // Calls the cells' gesture handlers directly, without any input. Three calls cover a long tap
    // before any press, a different gesture code, and a long tap with a recorded cell; only the
    // last may refresh.
    void gestureCodes()
    {
        auto host = OpenHost(MakeDate(2017, 7, 23));
        Tfram_Calendar& f = *host->fram_Calendar1;
        bool handled = false;
        f.Page.FestivalLine = u"stale";
        // With no cell recorded there is no day to refresh, so the mark must remain.
        f.Choose_Day1Gesture(f.DayLabels[13], TGestureEventInfo{igiLongTap, {}}, handled);  // click_Day still 0
        QCOMPARE(QString::fromStdU16String(f.Page.FestivalLine), u"stale"_qs);
        // Set by hand in place of a press, so the chosen day is still the 23rd.
        f.click_Day = 13;
        f.Choose_CNday1Gesture(f.LunarLabels[13], TGestureEventInfo{263, {}}, handled);
        QCOMPARE(QString::fromStdU16String(f.Page.FestivalLine), u"stale"_qs);
        f.Choose_CNday1Gesture(f.LunarLabels[13], TGestureEventInfo{igiLongTap, {}}, handled);
        // 小暑 belongs to 7 July, cell 13: the refresh takes its day from click_Day.
        QCOMPARE(f.lbl_Vaction->text(), u"小暑"_qs);
        // None of the calls may claim the gesture as dealt with.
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
        // The menu action is triggered without opening a menu; it takes the page off today's
        // month, which is the case where the badge has work to do.
        f.Call_NextYear->trigger();
        QCOMPARE(Header(f), u"2018-7"_qs);
        QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {}, badge);
        QCOMPARE(Header(f), u"2017-7"_qs);
        // Coming back from another month chooses today, 23 July, and not the 7th chosen before.
        QCOMPARE(f.Cursor.SelectedDay, 23);
        QCOMPARE(f.Choose_Box->pos(), f.DayLabels[29]->pos());
    }

    void resizingLeavesTheCalendar()
    {
        auto host = OpenHost(MakeDate(2017, 7, 23));
        const Tfram_Calendar& f = *host->fram_Calendar1;
        // The place is taken in window coordinates, so a shift of any parent between cell and
        // window would show.
        const QPoint cell = f.DayLabels[20]->mapTo(host.get(), QPoint(0, 0));
        // One size larger than the calendar, one smaller than it, and then the first size again:
        // the window may cut the calendar off but must not stretch or move it.
        for (QSize size : {QSize(900, 700), QSize(300, 200), QSize(640, 480)}) {
            host->resize(size);
            // Lets the resize reach the widgets before they are measured.
            QCoreApplication::processEvents();
            QCOMPARE(f.geometry(), QRect(0, 0, 537, 515));
            QCOMPARE(f.lay_Calendar->geometry(), QRect(0, 0, 360, 400));
            QCOMPARE(f.DayLabels[20]->mapTo(host.get(), QPoint(0, 0)), cell);
        }
    }

    // Starts on the 31st so that the move to February has to change the day as well: 2017 has no
    // 29 February, so the 28th is chosen.
    void menusChoose()
    {
        auto host = OpenHost(MakeDate(2017, 1, 31));
        Tfram_Calendar& f = *host->fram_Calendar1;
        const QList<QAction*> months = f.MenuMonth->actions();
        QCOMPARE(months.size(), 12);
        // The month names come from the system's language, so they are compared with the locale
        // and not with fixed words.
        QCOMPARE(months[0]->text(), QLocale::system().standaloneMonthName(1, QLocale::LongFormat));
        months[1]->trigger();
        QCOMPARE(Header(f), u"2017-2"_qs);
        QCOMPARE(f.DayLabels[static_cast<std::size_t>(f.Page.Box.Cell)]->text(), u"28"_qs);
        // The year menu's items are made as it first opens, not with the window.
        QVERIFY(f.MenuYear->actions().isEmpty());
        f.MenuYear->popup(f.mapToGlobal(QPoint(50, 50)));
        QTRY_VERIFY(f.MenuYear->isVisible());
        QCOMPARE(CheckedItems(*f.MenuYear), QStringList{u"2017"_qs});
        f.MenuYear->close();
        const QList<QAction*> decades = f.MenuYear->actions();
        // 1901 to 2050 are 150 years, in 15 submenus of ten. They start at years ending in 1, so
        // index 10 begins with 2001 and its item 5 is 2006.
        QCOMPARE(decades.size(), 15);
        QCOMPARE(decades.first()->menu()->actions().first()->text(), u"1901"_qs);
        QCOMPARE(decades.last()->menu()->actions().last()->text(), u"2050"_qs);
        decades[10]->menu()->actions()[5]->trigger();  // 2006
        QCOMPARE(Header(f), u"2006-2"_qs);
    }

    void menusOpen_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("menu");
        QTest::newRow("month") << "lbl_ChooseMonth" << "MenuMonth";
        QTest::newRow("year") << "lbl_ChooseYear" << "MenuYear";
    }
    // Opens the same menu by right click and by long press, and checks each time that the header
    // has kept its month and year.
    void menusOpen()
    {
        QFETCH(QString, label);
        QFETCH(QString, menu);
        auto host = OpenHost(MakeDate(2017, 7, 23));
        Tfram_Calendar& f = *host->fram_Calendar1;
        TestLongTapTimer& timer = UseTestTimer(f);
        TLabel* target = f.findChild<TLabel*>(label);
        // The menu open (the year menu opens its decade's submenu on top).
        const auto open = [] {
            // Qt reports the innermost open menu, so the loop climbs while the parent is a menu
            // too. With nothing open the name is empty, and the comparison fails with a readable
            // message.
            QWidget* popup = QApplication::activePopupWidget();
            while (popup && qobject_cast<QMenu*>(popup->parentWidget())) popup = popup->parentWidget();
            return popup ? popup->objectName() : QString();
        };
        // A right click, and a long press for touch screens.
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(10, 10));
        QCOMPARE(open(), menu);
        // Closed in between, so that the second check can only see a menu opened by the long
        // press.
        f.findChild<QMenu*>(menu)->close();
        HoldWith(Input::Mouse, *host, At(*host, target, {10, 10}), timer, 650);
        QCOMPARE(open(), menu);
        QCOMPARE(Header(f), u"2017-7"_qs);
    }
};

// The font substitutes are installed after the application is made and before the first window
// opens, because the tests above compare font families and text sizes.
int main(int argc, char** argv)
{
    CalendarApplication app(argc, argv);
    InstallFontSubstitutes();
    TouchCalTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TouchCalTest.moc"
