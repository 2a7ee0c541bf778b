// The almanac window: Left and Right move the day, Home goes back to today,
// each day spoken by the status line; the entry a list screen readers read.
#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "AlmanacWindow.h"
#include "ScreenReader.h"

class AlmanacWindowTest : public QObject {
    Q_OBJECT
private slots:
    void keysMoveTheDay()
    {
        SetCurrentDateOverride(MakeDate(2026, 12, 18));
        AlmanacWindow window(MakeDate(2026, 12, 18));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.lbl_Date->text(), QStringLiteral("2026年12月18日 星期五　農曆十一月初十"));
        QCOMPARE(window.list_Entry->count(), 12);
        QVERIFY(window.list_Entry->item(1)->text().startsWith(QStringLiteral("宜：會親友 出行")));
        QCOMPARE(window.list_Entry->item(3)->text(), QStringLiteral("沖煞：沖猴（庚申）煞北"));
        const struct {
            Qt::Key key;
            TDateTime day;
        } steps[] = {
            {Qt::Key_Right, MakeDate(2026, 12, 19)}, {Qt::Key_Right, MakeDate(2026, 12, 20)},
            {Qt::Key_Left, MakeDate(2026, 12, 19)},  {Qt::Key_Home, MakeDate(2026, 12, 18)},
            {Qt::Key_Left, MakeDate(2026, 12, 17)},
        };
        for (const auto& step : steps) {
            QTest::keyClick(window.list_Entry, step.key);
            QCOMPARE(window.Day(), step.day);
            QVERIFY(window.status->LastMessage().startsWith(AlmanacHeading(step.day) + QStringLiteral("；宜：")));
        }
        QCOMPARE(window.list_Entry->item(0)->text().left(3), QStringLiteral("乙丑日"));
        QTest::mouseClick(window.btn_Next, Qt::LeftButton);
        QCOMPARE(window.Day(), MakeDate(2026, 12, 18));
        SetCurrentDateOverride(std::nullopt);
    }

    // The heading names the lunar month once, a leap month as such.
    void headings()
    {
        const struct {
            TDateTime day;
            const char16_t* heading;
        } cases[] = {
            {MakeDate(2026, 2, 17), u"2026年2月17日 星期二　農曆正月初一"},
            {MakeDate(2017, 8, 28), u"2017年8月28日 星期一　農曆七月初七"},
            {MakeDate(2023, 3, 24), u"2023年3月24日 星期五　農曆閏二月初三"},
            {MakeDate(2026, 12, 18), u"2026年12月18日 星期五　農曆十一月初十"},
        };
        for (const auto& c : cases) QCOMPARE(AlmanacHeading(c.day), QString::fromUtf16(c.heading));
    }

    // The focus opens on 宜 and stays on its line from day to day: the lines
    // are rewritten, not made anew (a screen reader keeps its place).
    void theFocusKeepsItsLine()
    {
        QStringList focused;  // the lines screen readers are told hold the focus
        SetAnnouncementObserver([&](const QAccessibleEvent& event) {
            if (event.type() == QAccessible::Focus && event.accessibleInterface())
                focused << event.accessibleInterface()->text(QAccessible::Name);
        });
        AlmanacWindow window(MakeDate(2026, 12, 18));
        QCOMPARE(window.status->LastMessage(), QString());  // the opening is spoken by the window itself
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.list_Entry->currentRow(), 1);
        QTRY_COMPARE(focused.size(), 1);
        QVERIFY2(focused[0].startsWith(QStringLiteral("宜：")), qPrintable(focused[0]));
        SetAnnouncementObserver(nullptr);
        QTest::keyClick(window.list_Entry, Qt::Key_Down);
        QListWidgetItem* avoid = window.list_Entry->currentItem();
        QVERIFY(avoid->text().startsWith(QStringLiteral("忌：")));
        QTest::keyClick(window.list_Entry, Qt::Key_Right);
        QCOMPARE(window.list_Entry->currentItem(), avoid);
        QCOMPARE(window.list_Entry->currentRow(), 2);
        QCOMPARE(avoid->text(), AlmanacLines(MakeDate(2026, 12, 19)).value(2));
    }

    void stopsAtTheAlmanacsYears()
    {
        AlmanacWindow window(MakeDate(2100, 12, 31));
        QVERIFY(!window.btn_Next->isEnabled());
        QTest::keyClick(window.list_Entry, Qt::Key_Right);
        QCOMPARE(window.Day(), MakeDate(2100, 12, 31));
        QVERIFY(!window.ShowDay(MakeDate(1900, 12, 31)));
    }

    void namedForScreenReaders()
    {
        AlmanacWindow window(MakeDate(2026, 12, 18));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window.list_Entry);
        QVERIFY(list);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("農民曆"));
        QVERIFY(list->text(QAccessible::Description).contains(QStringLiteral("左右鍵")));
        QCOMPARE(list->childCount(), 12);
        QVERIFY(list->child(1)->text(QAccessible::Name).startsWith(QStringLiteral("宜：")));
        QVERIFY(window.accessibleDescription().contains(QStringLiteral("Esc")));
        QCOMPARE(window.btn_Previous->accessibleName(), QStringLiteral("前一日"));
    }
};

QTEST_MAIN(AlmanacWindowTest)
#include "AlmanacWindowTest.moc"
