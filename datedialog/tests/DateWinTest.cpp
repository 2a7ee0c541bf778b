#include <QtTest>
#include <QMessageBox>

#include <memory>

#include "DialogTestSupport.h"

namespace {

TBitBtn* Button(TFRM_Date& d, const QString& name) { return d.findChild<TBitBtn*>(name); }

// The centre of a label, in its own coordinates, or a point inside it.
QPoint Inside(const QWidget* w, int dy = -1) { return {w->width() / 2, dy < 0 ? w->height() / 2 : dy}; }

// The free fonts that stand in for the design's fonts on Linux.
QString StandIn(const QString& design)
{
    if (design == u"細明體"_qs) return u"AR PL UMing TW"_qs;
    if (design == u"宋体"_qs) return u"AR PL UMing CN"_qs;
    if (design == u"微軟正黑體"_qs) return u"WenQuanYi Micro Hei"_qs;
    if (design == u"Verdana"_qs) return u"DejaVu Sans"_qs;
    if (design == u"Arial"_qs) return u"Liberation Sans"_qs;
    return design;
}

// Which way the white arrow on a button's blue disc points: the arrow's head
// is wider than its shaft, so the half of the disc with more white is ahead.
QString ArrowOf(QWidget& button)
{
    const QImage image = button.grab().toImage();
    const QPointF middle(button.width() / 2.0, button.height() / 2.0);
    QList<QPointF> white;
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QPointF p(x + 0.5, y + 0.5);
            const QPointF d = p - middle;
            if (d.x() * d.x() + d.y() * d.y() > 11.0 * 11.0) continue;
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > c.red() + 60 && c.blue() > 120) ++blue;
            if (c.red() > 200 && c.green() > 200 && c.blue() > 200) white << p;
        }
    if (blue < 100 || white.size() < 20) return u"no arrow on a blue disc"_qs;
    QPointF centre;
    for (const QPointF& p : white) centre += p / static_cast<double>(white.size());
    int left = 0, right = 0, up = 0, down = 0;
    // Pixels on a line through the centre count for neither side.
    for (const QPointF& p : white) {
        left += p.x() < centre.x() - 0.4;
        right += p.x() > centre.x() + 0.4;
        up += p.y() < centre.y() - 0.4;
        down += p.y() > centre.y() + 0.4;
    }
    if (std::abs(right - left) > std::abs(down - up)) return right > left ? u"right"_qs : u"left"_qs;
    return down > up ? u"down"_qs : u"up"_qs;
}

}  // namespace

class DateWinTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { CleanUpAfterTest(); }

    // Every control of the dialog as the user sees it on 23 July 2017: place
    // and size, font, colours, alignment, visibility, starting text and
    // pop-up menu, in the order of painting.
    void controls()
    {
        auto d = OpenDialog(MakeDate(2017, 7, 23));
        QCOMPARE(d->windowTitle(), u"日期選擇"_qs);
        QCOMPARE(d->size(), QSize(394, 429));
        QCOMPARE(d->minimumSize(), d->maximumSize());
        QVERIFY(!(d->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(d->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(d->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(d->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(ResolvedFamily(d->font()), StandIn(u"宋体"_qs));
        QCOMPARE(d->font().pixelSize(), 12);
        QCOMPARE(d->panel1->geometry(), QRect(0, 0, 394, 429));
        QVERIFY(d->panel1->autoFillBackground());
        QCOMPARE(d->panel1->palette().color(QPalette::Window), QColor(Qt::white));
        const QRect screen = d->screen()->availableGeometry();
        QVERIFY(std::abs(d->frameGeometry().center().x() - screen.center().x()) <= 2);

        // Sizes: Fixed keeps the rectangle; FitsText keeps the left and top and
        // takes the size of the text; Docked is checked below.
        enum Size { Fixed, FitsText, Docked };
        struct Label {
            const char* name;
            QRect rect;
            Size size;
            const char16_t* font;
            int pixels;
            bool bold, italic;
            QColor colour;
            Qt::Alignment alignment;  // a missing horizontal part is not checked
            bool visible;
            const char16_t* text;
            const char* menu;
        };
        const QColor black(0, 0, 0), red(255, 0, 0), blue(0, 0, 255);
        const Qt::Alignment centred = Qt::AlignCenter;
        const Label labels[]{
            {"lbl_BackYear", {}, Docked, u"Verdana", 107, true, true, QColor(0xFC, 0xE8, 0xD1),
             Qt::AlignHCenter | Qt::AlignBottom, true, u"2017", "MenuMonth"},
            {"lbl_BackMonth", {}, Docked, u"Verdana", 133, true, true, QColor(0xD8, 0xE6, 0xFE),
             Qt::AlignHCenter | Qt::AlignTop, true, u"7", "MenuMonth"},
            {"Label2", {19, 56, 0, 0}, FitsText, u"細明體", 13, false, false, red, centred, true, u"星期日", ""},
            {"Label3", {71, 56, 0, 0}, FitsText, u"細明體", 13, false, false, black, centred, true, u"星期一", ""},
            {"Label4", {124, 56, 0, 0}, FitsText, u"細明體", 13, false, false, black, centred, true, u"星期二", ""},
            {"Label5", {176, 56, 0, 0}, FitsText, u"細明體", 13, false, false, black, centred, true, u"星期三", ""},
            {"Label6", {229, 56, 0, 0}, FitsText, u"細明體", 13, false, false, black, centred, true, u"星期四", ""},
            {"Label7", {334, 56, 0, 0}, FitsText, u"細明體", 13, false, false, red, centred, true, u"星期六", ""},
            {"Label8", {281, 56, 0, 0}, FitsText, u"細明體", 13, false, false, black, centred, true, u"星期五", ""},
            {"Cnday", {18, 101, 40, 22}, Fixed, u"細明體", 12, false, false, QColor(0x00, 0x40, 0x00), centred, false,
             u"初一", ""},
            {"Label18", {93, 14, 0, 0}, FitsText, u"微軟正黑體", 21, true, false, black, Qt::AlignVCenter, true,
             u"月", "MenuMonth"},
            {"Label22", {9, 374, 0, 0}, FitsText, u"細明體", 16, false, false, QColor(0x00, 0xFF, 0xFF), centred, true,
             u"獅子座", ""},
            {"lbl_ChnDateShow", {9, 400, 0, 0}, FitsText, u"細明體", 13, false, false, QColor(0xFF, 0xFF, 0x00),
             centred, true, u"丁酉/酉雞 農:閏初一", ""},
            {"lbl_Vaction", {213, 374, 0, 0}, FitsText, u"細明體", 21, true, false, QColor(0xF9, 0xC5, 0x95), centred,
             true, u"", ""},
            {"day1", {18, 88, 40, 20}, Fixed, u"Arial", 19, true, false, black, Qt::AlignHCenter | Qt::AlignTop, false,
             u"12", "MenuMonth"},
            {"Label9", {329, 14, 0, 0}, FitsText, u"微軟正黑體", 21, true, false, black, Qt::AlignVCenter, true,
             u"年", "MenuMonth"},
            {"lbl_NowDay", {323, 383, 65, 35}, Fixed, u"微軟正黑體", 16, true, false, red, centred, true, u"今天", ""},
            {"lbl_ChooseYear", {235, 8, 92, 38}, Fixed, u"Verdana", 32, true, false, blue, centred, true, u"2017",
             "MenuYear"},
            {"lbl_ChooseMonth", {47, 8, 43, 38}, Fixed, u"Verdana", 32, true, false, blue, centred, true, u"7",
             "MenuMonth"},
        };
        for (const Label& l : labels) {
            const QString name = QString::fromLatin1(l.name);
            const TLabel* label = d->findChild<TLabel*>(name);
            QVERIFY2(label, l.name);
            QCOMPARE(label->parentWidget(), d->panel1);
            const QString text = QString::fromUtf16(l.text);
            QCOMPARE(label->text(), text);
            QRect expected = l.rect;
            if (l.size == FitsText)
                expected.setSize(QFontMetrics(label->font()).size(Qt::TextSingleLine, text.isEmpty() ? u" "_qs : text));
            if (l.size != Docked) QCOMPARE(label->geometry(), expected);
            QCOMPARE(ResolvedFamily(label->font()), StandIn(QString::fromUtf16(l.font)));
            QCOMPARE(label->font().pixelSize(), l.pixels);
            QCOMPARE(label->font().bold(), l.bold);
            QCOMPARE(label->font().italic(), l.italic);
            QCOMPARE(label->FontColour(), l.colour);
            QCOMPARE(label->alignment() & Qt::AlignVertical_Mask, l.alignment & Qt::AlignVertical_Mask);
            if (l.alignment & Qt::AlignHorizontal_Mask)
                QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, l.alignment & Qt::AlignHorizontal_Mask);
            QCOMPARE(label->isVisible(), l.visible);
            QCOMPARE(label->PopupMenu() ? label->PopupMenu()->objectName() : QString(), QString::fromLatin1(l.menu));
            // Text only, drawn in its colour where its alignment puts it.
            QVERIFY2(!label->autoFillBackground(), l.name);
            if (l.visible && !text.isEmpty()) QCOMPARE(CheckInk(*label), QString());
        }
        // The background month sits on the footer band with the height of its
        // text; the background year fills the space up to the header band.
        const int monthHeight = QFontMetrics(d->lbl_BackMonth->font()).height();
        QCOMPARE(d->lbl_BackMonth->geometry(), QRect(0, 368 - monthHeight, 394, monthHeight));
        QCOMPARE(d->lbl_BackYear->geometry(), QRect(0, 54, 394, 368 - monthHeight - 54));

        struct Shape {
            const char* name;
            QRect rect;
            QColor fill, outline;
            bool ellipse;
        };
        const Shape shapes[]{
            {"shap_ChooseBox", {16, 253, 43, 40}, QColor(0x7E, 0xE2, 0x81), QColor(0x00, 0x80, 0x00), false},
            {"Shape1", {0, 0, 394, 54}, QColor(0xFA, 0xDB, 0xB8), black, false},
            {"shp1", {0, 368, 394, 61}, QColor(0x00, 0x40, 0x80), black, false},
            {"Shape3", {323, 383, 65, 35}, QColor(0xFF, 0xFF, 0x00), black, true},
        };
        for (const Shape& s : shapes) {
            const auto* shape = d->findChild<TShape*>(QString::fromLatin1(s.name));
            QVERIFY2(shape, s.name);
            QCOMPARE(shape->geometry(), s.rect);
            QVERIFY(shape->isVisible());
            const QImage image = RenderAlone(*shape);
            QCOMPARE(image.pixelColor(s.rect.width() / 2, s.rect.height() / 2), s.fill);
            if (s.ellipse) {
                QCOMPARE(image.pixelColor(0, 0).alpha(), 0);  // outside the ellipse
                const QColor rim = image.pixelColor(s.rect.width() / 2, 0);
                QVERIFY2(rim.red() < 100 && rim.green() < 100 && rim.blue() < 100, s.name);
            } else {
                QCOMPARE(image.pixelColor(0, 0), s.outline);
                QCOMPARE(image.pixelColor(s.rect.width() - 1, s.rect.height() - 1), s.outline);
            }
        }
        // The bevel: an etched line along its bottom edge, nothing above it.
        QCOMPARE(d->Bevel2->geometry(), QRect(13, 64, 362, 10));
        const QImage bevel = RenderAlone(*d->Bevel2);
        QCOMPARE(bevel.pixelColor(180, 9), QColor(Qt::white));
        QVERIFY(bevel.pixelColor(180, 8).red() < 200 && bevel.pixelColor(180, 8).alpha() == 255);
        QCOMPARE(bevel.pixelColor(180, 4).alpha(), 0);

        struct ArrowButton {
            const char* name;
            QRect rect;
            const char* arrow;
        };
        const ArrowButton buttons[]{
            {"btn_NextMonth", {120, 12, 30, 30}, "right"},
            {"btn_PriorMonth", {11, 12, 30, 30}, "left"},
            {"btn_NextYear", {356, 12, 30, 30}, "down"},
            {"btn_PriorYear", {199, 12, 30, 30}, "up"},
        };
        for (const ArrowButton& b : buttons) {
            TBitBtn* button = Button(*d, QString::fromLatin1(b.name));
            QVERIFY2(button, b.name);
            QCOMPARE(button->geometry(), b.rect);
            QCOMPARE(button->text(), QString());
            QCOMPARE(button->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
            QCOMPARE(ArrowOf(*button), QString::fromLatin1(b.arrow));
        }

        // The order of painting: the design's controls, then the cells, the
        // buttons above everything.
        QStringList order;
        for (QObject* child : d->panel1->children())
            if (auto* w = qobject_cast<QWidget*>(child)) order << (w->objectName().isEmpty() ? u"cell"_qs : w->objectName());
        order.removeDuplicates();
        const QStringList design{"lbl_BackYear", "lbl_BackMonth", "shap_ChooseBox", "Shape1", "shp1", "Bevel2",
                                 "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8", "Cnday",
                                 "Label18", "Label22", "lbl_ChnDateShow", "lbl_Vaction", "day1", "Label9", "Shape3",
                                 "lbl_NowDay", "lbl_ChooseYear", "lbl_ChooseMonth", "cell"};
        QCOMPARE(order.mid(0, design.size()), design);
        QCOMPARE(QSet<QString>(order.begin() + design.size(), order.end()),
                 (QSet<QString>{"DayGrid", "btn_NextMonth", "btn_PriorMonth", "btn_NextYear", "btn_PriorYear"}));
        // The day grid, over the cells, draws nothing but the focus mark and
        // lets the pointer through.
        QVERIFY(d->Days->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(!d->Days->autoFillBackground());

        // The cells: copies of the templates' size, alignment and font, no
        // menu, no background; the day numbers in 11 points.
        for (int i = 1; i <= 37; ++i) {
            const TLabel* day = d->DayLabels[static_cast<std::size_t>(i)];
            const TLabel* lunar = d->LunarLabels[static_cast<std::size_t>(i)];
            QCOMPARE(ResolvedFamily(day->font()), StandIn(u"Arial"_qs));
            QCOMPARE(day->font().pixelSize(), 15);
            QVERIFY(day->font().bold());
            QCOMPARE(day->alignment(), Qt::AlignHCenter | Qt::AlignTop);
            QCOMPARE(ResolvedFamily(lunar->font()), StandIn(u"細明體"_qs));
            QCOMPARE(lunar->font().pixelSize(), 12);
            QVERIFY(!lunar->font().bold());
            QCOMPARE(lunar->alignment(), centred);
            for (const TLabel* l : {day, lunar}) {
                QVERIFY(!l->PopupMenu());
                QVERIFY(!l->autoFillBackground());
                QCOMPARE(l->focusPolicy(), Qt::NoFocus);
                if (l->isVisible()) QCOMPARE(CheckInk(*l), QString());
            }
        }
        QCOMPARE(CheckWindowPage(ViewOf(*d)), QString());
    }

    // Which label of a cell takes a press, with which button, and where the box goes.
    void pressesOnCells_data()
    {
        QTest::addColumn<bool>("caption");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("day");
        QTest::addColumn<QPoint>("box");
        // July 2017 begins on a Saturday: day k is in cell k + 6.
        QTest::newRow("day 3, left") << false << int(Qt::LeftButton) << 3 << QPoint(70, 127);
        QTest::newRow("day 3's caption, left") << true << int(Qt::LeftButton) << 3 << QPoint(70, 126);
        QTest::newRow("day 31, right") << false << int(Qt::RightButton) << 31 << QPoint(70, 295);
        QTest::newRow("day 31's caption, middle") << true << int(Qt::MiddleButton) << 31 << QPoint(70, 294);
        QTest::newRow("day 15, middle") << false << int(Qt::MiddleButton) << 15 << QPoint(340, 169);
        QTest::newRow("day 1's caption, right") << true << int(Qt::RightButton) << 1 << QPoint(340, 84);
    }
    void pressesOnCells()
    {
        QFETCH(bool, caption);
        QFETCH(int, button);
        QFETCH(int, day);
        QFETCH(QPoint, box);
        auto d = OpenDialog(MakeDate(2017, 7, 20));
        const auto cell = static_cast<std::size_t>(day + 6);
        TLabel* label = caption ? d->LunarLabels[cell] : d->DayLabels[cell];
        QTest::mouseClick(label, static_cast<Qt::MouseButton>(button), {}, QPoint(20, caption ? 12 : 5));
        QCOMPARE(d->Cursor.SelectedDay, day);
        QCOMPARE(d->shap_ChooseBox->pos(), box);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(d->Label22->text(), ExpectedStarSigns(QDate(2017, 7, day), true).first());
        QCOMPARE(CheckWindowPage(ViewOf(*d)), QString());
        // A month later the box is back on a day label of the remembered day.
        QTest::mouseClick(d->btn_NextMonth, Qt::LeftButton);
        QCOMPARE(d->shap_ChooseBox->pos(), d->DayLabels[static_cast<std::size_t>(CellOfDate(QDate(2017, 8, day)))]->pos() + QPoint(-2, -3));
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
        // The days have the focus from the start; the buttons follow them in Tab order.
        QTRY_VERIFY(d->Days->hasFocus());
        d->btn_NextMonth->setFocus();
        QTest::keyClick(d->btn_NextMonth, Qt::Key_Space);
        QCOMPARE(Header(*d), u"2017-8"_qs);
        QTest::keyClick(d->btn_NextMonth, Qt::Key_Return);
        QTRY_COMPARE(Header(*d), u"2017-9"_qs);
        QWidget* order[] = {d->Days, d->btn_PriorMonth, d->btn_NextMonth, d->btn_PriorYear, d->btn_NextYear, d->lbl_NowDay};
        const auto nextTabStop = [](QWidget* w) {
            do w = w->nextInFocusChain();
            while ((w->focusPolicy() & Qt::TabFocus) == 0);
            return w;
        };
        for (std::size_t i = 0; i < std::size(order); ++i)
            QCOMPARE(nextTabStop(order[i]), order[(i + 1) % std::size(order)]);
        QCOMPARE(d->lbl_NowDay->focusPolicy(), Qt::TabFocus);
    }

    void yearMenu()
    {
        auto d = OpenDialog(MakeDate(2017, 7, 23));
        // Its items are made as it first opens, not with the window.
        QVERIFY(d->MenuYear->actions().isEmpty());
        d->MenuYear->popup(d->mapToGlobal(QPoint(250, 40)));
        QTRY_VERIFY(d->MenuYear->isVisible());
        QCOMPARE(CheckedItems(*d->MenuYear), QStringList{u"2017"_qs});
        d->MenuYear->close();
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

    // The dialog closes when another window of the program becomes active,
    // and only then: not for its own pop-up menus, not for a message box it
    // owns (nor one that box owns), and not when the focus leaves for another
    // program, which leaves no window of this one active.
    void deactivation_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("closes");
        QTest::newRow("another window") << "window" << true;
        QTest::newRow("its month menu") << "month menu" << false;
        QTest::newRow("a submenu of its year menu") << "year submenu" << false;
        QTest::newRow("its message box") << "message box" << false;
        QTest::newRow("a box over its message box") << "nested box" << false;
        QTest::newRow("a window over another window") << "window over window" << true;
        QTest::newRow("a pop-up menu without an owner") << "free menu" << false;
        QTest::newRow("a tooltip") << "tooltip" << false;
        QTest::newRow("no window of the program") << "none" << false;
    }
    void deactivation()
    {
        QFETCH(QString, what);
        QFETCH(bool, closes);
        auto d = OpenDialog(MakeDate(2017, 7, 23));
        d->activateWindow();
        QTRY_VERIFY(d->isActiveWindow());
        std::vector<std::unique_ptr<QWidget>> windows;
        const auto activate = [&](QWidget* w) {
            w->show();
            w->activateWindow();
            QTRY_COMPARE(QGuiApplication::focusWindow(), w->windowHandle());
        };
        if (what == u"window"_qs || what == u"window over window"_qs) {
            windows.push_back(std::make_unique<QWidget>());
            windows.back()->resize(100, 100);
            if (what == u"window over window"_qs) {
                auto* over = new QMessageBox(QMessageBox::Information, u"x"_qs, u"x"_qs, QMessageBox::Ok,
                                             windows.back().get());
                windows.back()->show();
                activate(over);
            } else {
                activate(windows.back().get());
            }
        } else if (what == u"month menu"_qs) {
            d->MenuMonth->popup(d->mapToGlobal(QPoint(50, 50)));
            QTRY_VERIFY(QApplication::activePopupWidget());
        } else if (what == u"year submenu"_qs) {
            d->MenuYear->popup(d->mapToGlobal(QPoint(250, 40)));
            QTRY_VERIFY(QApplication::activePopupWidget());
            // The year menu opens with the decade of the year shown, its submenu open.
            QMenu* decade = d->MenuYear->actions()[11]->menu();
            QTRY_COMPARE(d->MenuYear->activeAction(), decade->menuAction());
            QTRY_VERIFY(decade->isVisible());
        } else if (what == u"message box"_qs || what == u"nested box"_qs) {
            auto* box = new QMessageBox(QMessageBox::Information, u"日期選擇"_qs, u"x"_qs, QMessageBox::Ok, d.get());
            box->setAttribute(Qt::WA_DeleteOnClose);
            activate(box);
            if (what == u"nested box"_qs) {
                auto* inner = new QMessageBox(QMessageBox::Information, u"x"_qs, u"y"_qs, QMessageBox::Ok, box);
                inner->setAttribute(Qt::WA_DeleteOnClose);
                activate(inner);
            }
        } else if (what == u"free menu"_qs || what == u"tooltip"_qs) {
            // Pop-ups and tips take no activation; where a platform gives them
            // the focus all the same, the dialog stays.
            if (what == u"free menu"_qs) {
                auto* menu = new QMenu;
                menu->addAction(u"x"_qs);
                windows.emplace_back(menu);
                menu->popup(d->mapToGlobal(QPoint(60, 60)));
                QTRY_COMPARE(QApplication::activePopupWidget(), menu);
            } else {
                windows.push_back(std::make_unique<QWidget>(nullptr, Qt::ToolTip));
                windows.back()->resize(40, 20);
                windows.back()->show();
            }
            emit qApp->focusWindowChanged(windows.back()->windowHandle());
        } else {
            // The platform reports that no window of the program has the focus.
            emit qApp->focusWindowChanged(nullptr);
        }
        QCoreApplication::processEvents();
        if (closes) QTRY_VERIFY(!d->isVisible());
        else QVERIFY(d->isVisible());
        if (!closes) {
            // Still working.
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QMessageBox*>(w)) w->close();
            d->btn_NextMonthClick();
            QCOMPARE(Header(*d), u"2017-8"_qs);
            QVERIFY(d->isVisible());
        }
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

    // On a scaled screen (QT_SCALE_FACTOR; run at 1, 1.25, 1.5 and 2) the
    // arrows are painted in the screen's pixels: a picture enlarged from 35 x
    // 35 repeats whole rows and columns of pixels, a disc painted at the
    // scale has hardly two neighbouring rows or columns alike across its
    // middle (an enlarged one, one pair in five at 1.25, one in two at 2).
    void arrowsAreSharpAtAnyScale()
    {
        auto d = OpenDialog(MakeDate(2017, 7, 23));
        for (TBitBtn* button : d->findChildren<TBitBtn*>()) {
            const QImage image = button->grab().toImage();
            const qreal ratio = button->devicePixelRatioF();
            QCOMPARE(image.width(), qRound(30 * ratio));
            // The middle of the disc, 9 units each way.
            const int middle = image.width() / 2, reach = static_cast<int>(9 * ratio);
            int alikeColumns = 0, alikeRows = 0;
            for (int a = middle - reach; a < middle + reach; ++a) {
                bool columns = true, rows = true;
                for (int b = middle - reach; b <= middle + reach; ++b) {
                    columns = columns && image.pixel(a, b) == image.pixel(a + 1, b);
                    rows = rows && image.pixel(b, a) == image.pixel(b, a + 1);
                }
                alikeColumns += columns;
                alikeRows += rows;
            }
            const int lines = 2 * reach;
            QVERIFY2(alikeColumns * 8 < lines && alikeRows * 8 < lines,
                     qPrintable(button->objectName() + u": "_qs + QString::number(alikeColumns) + u" columns, "_qs +
                                QString::number(alikeRows) + u" rows repeated"_qs));
        }
    }

    // The header and footer bands' outlines on a scaled screen: as wide on
    // every side (one pixel of the screen per unit, rounded), the corners
    // black, the fill reaching the outline.
    void bandOutlinesAtAnyScale()
    {
        auto d = OpenDialog(MakeDate(2017, 7, 23));
        const QImage image = d->grab().toImage();
        const qreal ratio = d->devicePixelRatioF();
        const int line = std::max(1, qRound(ratio));
        for (const TShape* band : {d->Shape1, d->shp1}) {
            const QRect r(QPoint(qRound(band->x() * ratio), qRound(band->y() * ratio)),
                          QPoint(std::min(qRound((band->x() + band->width()) * ratio), image.width()) - 1,
                                 std::min(qRound((band->y() + band->height()) * ratio), image.height()) - 1));
            const QColor fill = image.pixelColor(r.center());
            const int midX = r.center().x(), midY = r.center().y();
            // Pixels inward from each edge: `line` black ones, then the fill.
            const QList<std::pair<QPoint, QPoint>> edges{{{r.left(), midY}, {1, 0}}, {{r.right(), midY}, {-1, 0}},
                                                         {{midX, r.top()}, {0, 1}}, {{midX, r.bottom()}, {0, -1}}};
            for (const auto& [start, step] : edges) {
                for (int i = 0; i < line; ++i) QCOMPARE(image.pixelColor(start + step * i), QColor(Qt::black));
                QCOMPARE(image.pixelColor(start + step * line), fill);
            }
            for (QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
                QCOMPARE(image.pixelColor(corner), QColor(Qt::black));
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
