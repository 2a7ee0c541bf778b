// Both windows name the user's stored anniversaries in a day's description
// (screen reader, tooltip, Ctrl+C), and draw the same page as without them.
#include <QClipboard>
#include <QLabel>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "AnniversaryStore.h"
#include "DateWin.h"
#include "OfficialDayStore.h"
#include "Unit1.h"
#include "WindowChecks.h"
#include "WindowTestSupport.h"
#include "../../engine/tests/TestFolder.h"

namespace {

// The parts of a window the test reads.
struct Window {
    std::unique_ptr<QWidget> top;
    QWidget* keys;  // where Ctrl+C goes
    const std::array<TLabel*, CellCount + 1>* days;
    const std::array<TLabel*, CellCount + 1>* lunars;
    const MonthPage* page;
    PageVariant variant;
};

Window Open(PageVariant variant, QDate today)
{
    SetCurrentDateOverride(DateOf(today));
    Window w;
    w.variant = variant;
    if (variant == PageVariant::Dialog) {
        auto d = std::make_unique<TFRM_Date>();
        FRM_Date = d.get();
        w.keys = d->btn_PriorYear;
        w.days = &d->DayLabels;
        w.lunars = &d->LunarLabels;
        w.page = &d->Page;
        w.top = std::move(d);
    } else {
        auto h = std::make_unique<TForm1>();
        Form1 = h.get();
        w.keys = h->fram_Calendar1;
        w.days = &h->fram_Calendar1->DayLabels;
        w.lunars = &h->fram_Calendar1->LunarLabels;
        w.page = &h->fram_Calendar1->Page;
        w.top = std::move(h);
    }
    w.top->show();
    if (!QTest::qWaitForWindowExposed(w.top.get())) qWarning("window not exposed");
    w.top->activateWindow();
    return w;
}

TLabel* CellOf(const Window& w, QDate day, bool caption = false)
{
    const int cell = CellOfDate(day);
    return (caption ? *w.lunars : *w.days)[static_cast<std::size_t>(cell)];
}

void WriteFile(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The warnings the windows write: a file they read reports its unreadable
// line; an office-calendar file they pass over is named.
QStringList warnings;
void KeepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg) warnings << message;
}
// How many times the windows read the anniversary file.
int Readings() { return int(warnings.filter(u"not read, kept as it stands"_qs).size()); }

}  // namespace

class StoredDaysTest : public QObject {
    Q_OBJECT

    TestFolder config_;
    std::filesystem::path file_;

private slots:
    void initTestCase()
    {
        config_.PointAt("XDG_CONFIG_HOME");
        // The anniversaries alone; the office calendar has a test of its own.
        SetSharedOfficialDaysFolders({});
        file_ = AnniversaryFilePath();
        QVERIFY(file_.string().rfind(config_.Path().string(), 0) == 0);
    }
    void cleanup()
    {
        std::filesystem::remove(file_);
        SetSharedOfficialDaysFolders({});
        CleanUpAfterTest();
    }

    void descriptionsTooltipsAndCopies_data()
    {
        QTest::addColumn<int>("variant");
        QTest::newRow("date dialog") << int(PageVariant::Dialog);
        QTest::newRow("touch calendar") << int(PageVariant::Frame);
    }
    void descriptionsTooltipsAndCopies()
    {
        QFETCH(int, variant);
        const auto v = static_cast<PageVariant>(variant);
        const QDate midAutumn(2026, 9, 25), before(2026, 9, 24), leapDay(2026, 9, 10);
        WriteFile(file_,
                  "# family\n"
                  "媽媽生日=8-15\n"
                  "a line of no sense\n"
                  "賞月=8-15\n"
                  "祖父忌日=閏7-29\n");  // 2026 has no leap 7th month: the ordinary 7-29, 10 September
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);
        Window w = Open(v, midAutumn);
        const QString expected = DescriptionOf(v, midAutumn) + u" 媽媽生日 賞月"_qs;
        for (bool caption : {false, true})
            QCOMPARE(AccessibleText(CellOf(w, midAutumn, caption), QAccessible::Description), expected);
        QCOMPARE(AccessibleText(CellOf(w, before), QAccessible::Description), DescriptionOf(v, before));
        QCOMPARE(AccessibleText(CellOf(w, leapDay), QAccessible::Description), DescriptionOf(v, leapDay) + u" 祖父忌日"_qs);

        TLabel* cell = CellOf(w, midAutumn, true);
        const QString caption = cell->text();
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), cell->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(cell, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), expected);
        QCOMPARE(cell->text(), caption);  // the caption stays as the page composes it

        QGuiApplication::clipboard()->clear();
        PressKeys(w.keys, u"Ctrl+C"_qs);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);

        // An unchanged file is not read again; a change is seen by the next description.
        QCOMPARE(Readings(), 1);
        std::string reason;
        QCOMPARE(RemoveAnniversary(file_, "賞月", reason), StoreResult::Done);
        QCOMPARE(AccessibleText(CellOf(w, midAutumn), QAccessible::Description), DescriptionOf(v, midAutumn) + u" 媽媽生日"_qs);
        QCOMPARE(AccessibleText(CellOf(w, before), QAccessible::Description), DescriptionOf(v, before));
        QCOMPARE(Readings(), 2);
        qInstallMessageHandler(previous);
        std::filesystem::remove(file_);
        QCOMPARE(AccessibleText(CellOf(w, midAutumn), QAccessible::Description), DescriptionOf(v, midAutumn));
    }

    // An anniversary's name is the user's text: the tooltip shows it as
    // written, never as markup.
    void tooltipShowsNamesAsWritten_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("names");
        for (const auto& [name, variant] : {std::pair{"date dialog", PageVariant::Dialog}, {"touch calendar", PageVariant::Frame}}) {
            const std::string n = name;
            QTest::newRow((n + ", a tag").c_str()) << int(variant) << u"<b>表哥</b>生日"_qs;
            QTest::newRow((n + ", an entity after a tag").c_str()) << int(variant) << u"<i>甲</i> 乙&amp;丙"_qs;
            QTest::newRow((n + ", an escaped less-than").c_str()) << int(variant) << u"a&lt;b 生日"_qs;
            QTest::newRow((n + ", a lone entity").c_str()) << int(variant) << u"甲&amp;乙"_qs;
        }
    }
    void tooltipShowsNamesAsWritten()
    {
        QFETCH(int, variant);
        QFETCH(QString, names);
        const auto v = static_cast<PageVariant>(variant);
        const QDate midAutumn(2026, 9, 25);
        std::string lines;
        for (const QString& name : names.split(u' ')) lines += name.toStdString() + "=8-15\n";
        WriteFile(file_, lines);
        Window w = Open(v, midAutumn);
        TLabel* cell = CellOf(w, midAutumn, true);
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), cell->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(cell, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        // What the tooltip's label shows: its text, read as its format says.
        QLabel* tip = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == u"qtooltip_label"_qs && top->isVisible()) tip = qobject_cast<QLabel*>(top);
        QVERIFY(tip);
        QString shown = tip->text();
        const bool rich = tip->textFormat() == Qt::RichText ||
                          (tip->textFormat() == Qt::AutoText && Qt::mightBeRichText(shown));
        if (rich) {
            QTextDocument document;
            document.setHtml(shown);
            shown = document.toPlainText();
        }
        QCOMPARE(shown, DescriptionOf(v, midAutumn) + u" "_qs + names);
        QToolTip::hideText();
    }

    // The drawn page is the same pixel for pixel with anniversaries as without.
    void theDrawnPageStaysAsItIs_data() { descriptionsTooltipsAndCopies_data(); }
    void theDrawnPageStaysAsItIs()
    {
        QFETCH(int, variant);
        const auto v = static_cast<PageVariant>(variant);
        const QDate midAutumn(2026, 9, 25);
        QImage without, with;
        {
            Window w = Open(v, midAutumn);
            without = w.top->grab().toImage();
        }
        WriteFile(file_, "媽媽生日=8-15\n爸爸生日=8-16\n");
        {
            Window w = Open(v, midAutumn);
            QVERIFY(AccessibleText(CellOf(w, midAutumn), QAccessible::Description).endsWith(u" 媽媽生日"_qs));
            with = w.top->grab().toImage();
        }
        QVERIFY(!without.isNull());
        QCOMPARE(with, without);
    }

    // Both windows name the official day of Taiwan's office calendar as lunarcal
    // --day does, and draw the same page with the data as without it.
    void namedInDescriptionsPageUnchanged_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("official");  // what follows the page model's description
        for (const auto& [name, variant] : {std::pair{"date dialog", PageVariant::Dialog}, {"touch calendar", PageVariant::Frame}}) {
            const std::string n = name;
            QTest::newRow((n + ", a weekday off").c_str()) << int(variant) << QDate(2025, 4, 4) << u" 放假：兒童節及民族掃墓節"_qs;
            QTest::newRow((n + ", a make-up workday").c_str()) << int(variant) << QDate(2025, 2, 8) << u" 補行上班"_qs;
            QTest::newRow((n + ", a plain Saturday").c_str()) << int(variant) << QDate(2025, 4, 5) << QString();
            QTest::newRow((n + ", a year without data").c_str()) << int(variant) << QDate(2030, 4, 4) << QString();
        }
    }
    void namedInDescriptionsPageUnchanged()
    {
        QFETCH(int, variant);
        QFETCH(QDate, day);
        QFETCH(QString, official);
        const auto v = static_cast<PageVariant>(variant);
        QImage without, with;
        {
            Window w = Open(v, day);
            QCOMPARE(AccessibleText(CellOf(w, day), QAccessible::Description), DescriptionOf(v, day));
            without = w.top->grab().toImage();
        }
        SetSharedOfficialDaysFolders({OFFICIAL_DAYS_DATA});
        {
            Window w = Open(v, day);
            const QString expected = DescriptionOf(v, day) + official;
            for (bool caption : {false, true})
                QCOMPARE(AccessibleText(CellOf(w, day, caption), QAccessible::Description), expected);
            TLabel* cell = CellOf(w, day);
            QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), cell->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(cell, &help);
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), expected);
            QGuiApplication::clipboard()->clear();
            PressKeys(w.keys, u"Ctrl+C"_qs);
            QCOMPARE(QGuiApplication::clipboard()->text(), expected);
            QToolTip::hideText();
            with = w.top->grab().toImage();
        }
        SetSharedOfficialDaysFolders({});
        QVERIFY(!without.isNull());
        QCOMPARE(with, without);
    }

    // A year file of the office calendar that cannot be used is said once, with
    // the file and the problem, however many days of that year are described.
    void anUnusableYearFileIsSaidOnce()
    {
        const std::filesystem::path folder = config_.Path() / "official";
        WriteFile(folder / "2026.csv", "not,the,office,calendar\r\n");
        SetSharedOfficialDaysFolders({folder.string()});
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);
        for (PageVariant v : {PageVariant::Dialog, PageVariant::Frame}) {
            const QDate day(2026, 9, 25);
            Window w = Open(v, day);
            for (QDate d : {day, day.addDays(1), day.addDays(-3)})
                QCOMPARE(AccessibleText(CellOf(w, d), QAccessible::Description), DescriptionOf(v, d));
        }
        qInstallMessageHandler(previous);
        SetSharedOfficialDaysFolders({});
        std::filesystem::remove_all(folder);
        const QString file = QString::fromStdString((folder / "2026.csv").string());
        QCOMPARE(warnings.filter(file).size(), 1);
        QVERIFY2(warnings.filter(file).first().startsWith(file + u":1: "_qs), qPrintable(warnings.join(u'\n')));
    }
};

QTEST_MAIN(StoredDaysTest)
#include "StoredDaysTest.moc"
