// Both windows with other fonts than the designs' stand-ins: run under a
// restricted fontconfig (FONTCONFIG_FILE) with AR PL UKai alone, or with
// DejaVu alone, in English and Chinese locales.
#include <QtTest>

#include <memory>

#include "DateWin.h"
#include "Unit1.h"
#include "WindowTestSupport.h"

namespace {

QStringList warnings;
void KeepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg) warnings << message;
}

// Both windows, opened on 23 July 2017.
std::pair<std::unique_ptr<TFRM_Date>, std::unique_ptr<TForm1>> OpenBoth()
{
    SetCurrentDateOverride(MakeDate(2017, 7, 23));
    auto d = std::make_unique<TFRM_Date>();
    FRM_Date = d.get();
    d->show();
    auto h = std::make_unique<TForm1>();
    Form1 = h.get();
    h->show();
    if (!QTest::qWaitForWindowExposed(d.get()) || !QTest::qWaitForWindowExposed(h.get())) qWarning("window not exposed");
    return {std::move(d), std::move(h)};
}

// The characters of a window's visible texts that its fonts cannot draw.
QString Missing(const QWidget& window)
{
    QString missing;
    for (const TLabel* label : window.findChildren<TLabel*>())
        if (label->isVisibleTo(&window))
            for (QChar c : label->text())
                if (!QFontMetrics(label->font()).inFont(c) && !missing.contains(c)) missing += c;
    return missing;
}

}  // namespace

class FontsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { CleanUpAfterTest(); }

    // With a Chinese font other than the stand-ins, every text is drawn from
    // it, and nothing is said.
    void anyChineseFontDrawsEveryText()
    {
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);
        auto [dialog, host] = OpenBoth();
        qInstallMessageHandler(previous);
        QCOMPARE(Missing(*dialog), QString());
        QCOMPARE(Missing(*host), QString());
        QCOMPARE(warnings.filter(u"no installed font"_qs), QStringList());
        // The page drawn, for comparison across locales.
        if (const QString file = qEnvironmentVariable("PAGE_FILE"); !file.isEmpty())
            QVERIFY(dialog->grab().save(file + u"-test.png"_qs) && host->grab().save(file + u"-touchcal.png"_qs));
    }

    // With no Chinese font at all, the windows say so once on stderr, however
    // many fonts and windows they make.
    void noChineseFontIsSaidOnce()
    {
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);
        {
            auto both = OpenBoth();
        }
        auto both = OpenBoth();
        qInstallMessageHandler(previous);
        QVERIFY(!Missing(*both.first).isEmpty());
        QCOMPARE(warnings.filter(u"no installed font"_qs).size(), 1);
    }
};

int main(int argc, char** argv)
{
    CalendarApplication app(argc, argv);
    InstallFontSubstitutes();
    FontsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FontsTest.moc"
