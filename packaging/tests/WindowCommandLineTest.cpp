// The windows' command line: the parser's table, the windows opening on a
// DATE (in this process, through the same start as the programs), and the
// programs themselves for --help, --version and bad arguments.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStyle>
#include <QTimer>
#include <QtTest>

#include <sstream>

#include "DateWin.h"
#include "Navigation.h"
#include "TextAndColours.h"
#include "Unit1.h"
#include "WindowCommandLine.h"

namespace {

struct Run {
    int Status = -1;
    bool Opened = false;
    std::string Out, Err;
};

// Runs a program's start as main() does; `onShown` sees the window, which then
// closes. Qt must see the program's name and `qtArgs` only.
Run RunProgram(const WindowProgram& program, const QStringList& args, const std::function<void()>& onShown = {},
               const QStringList& qtArgs = {})
{
    std::vector<QByteArray> bytes{QByteArray(program.Name.data(), qsizetype(program.Name.size()))};
    for (const QString& a : args) bytes.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);

    Run run;
    std::ostringstream out, err;
    const auto afterShow = [&](QWidget& window) {
        if (onShown) onShown();
        QTimer::singleShot(0, &window, &QWidget::close);
    };
    run.Status = RunWindowProgram(program, int(argv.size() - 1), argv.data(), out, err, [&](int& argc, char** qtArgv) {
        run.Opened = true;
        QStringList seen;
        for (int i = 1; i < argc; ++i) seen << QString::fromUtf8(qtArgv[i]);
        if (seen != qtArgs || qtArgv[argc] != nullptr) return 100;
        return &program == &DateDialogProgram ? RunDateDialog(argc, qtArgv, afterShow)
                                              : RunTouchCalendar(argc, qtArgv, afterShow);
    });
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

// The page and cursor a window shows, and the visible header labels.
struct Shown {
    MonthPage Page;
    CalendarCursor Cursor;
    QString MonthLabel, YearLabel;
};

Shown WhatTheWindowShows(const WindowProgram& program)
{
    QWidget* window = &program == &DateDialogProgram ? static_cast<QWidget*>(FRM_Date) : Form1;
    const auto text = [&](const char* name) {
        const auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : u"(no "_qs + QString::fromLatin1(name) + u")"_qs;
    };
    if (&program == &DateDialogProgram) return {FRM_Date->Page, FRM_Date->Cursor, text("lbl_ChooseMonth"), text("lbl_ChooseYear")};
    return {Form1->fram_Calendar1->Page, Form1->fram_Calendar1->Cursor, text("lbl_ChooseMonth"), text("lbl_ChooseYear")};
}

PageVariant VariantOf(const WindowProgram& program)
{
    return &program == &DateDialogProgram ? PageVariant::Dialog : PageVariant::Frame;
}

const WindowProgram& ProgramNamed(const QString& name)
{
    return name == u"dialog"_qs ? DateDialogProgram : TouchCalendarProgram;
}

}  // namespace

class WindowCommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        SetCurrentDateOverride(std::nullopt);
        SetClockOverride(std::nullopt);
        SetRequestedStartDate(std::nullopt);
    }

    void parse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("date");  // Open: the date asked for, or empty
        QTest::addColumn<QString>("text");  // the start of Text

        using K = WindowCommand::Kind;
        QTest::newRow("nothing") << QStringList{} << int(K::Open) << "" << "";
        QTest::newRow("day") << QStringList{"2017-07-23"} << int(K::Open) << "2017-07-23" << "";
        QTest::newRow("month: the 1st") << QStringList{"2017-07"} << int(K::Open) << "2017-07-01" << "";
        QTest::newRow("short numbers") << QStringList{"1-2-3"} << int(K::Open) << "0001-02-03" << "";
        QTest::newRow("first day") << QStringList{"0001-01-01"} << int(K::Open) << "0001-01-01" << "";
        QTest::newRow("last day") << QStringList{"9999-12-31"} << int(K::Open) << "9999-12-31" << "";
        QTest::newRow("leap day") << QStringList{"2024-02-29"} << int(K::Open) << "2024-02-29" << "";
        QTest::newRow("after --") << QStringList{"--", "2017-07-23"} << int(K::Open) << "2017-07-23" << "";
        QTest::newRow("help") << QStringList{"--help"} << int(K::Help) << ""
                              << "usage: lunar-calendar [QT-OPTION]... [DATE]\n";
        QTest::newRow("-h") << QStringList{"-h"} << int(K::Help) << ""
                            << "usage: lunar-calendar [QT-OPTION]... [DATE]\n";
        QTest::newRow("help with a date") << QStringList{"2017-07", "--help"} << int(K::Help) << "" << "usage: ";
        QTest::newRow("version") << QStringList{"--version"} << int(K::Version) << ""
                                  << QStringLiteral("lunar-calendar " LUNAR_CALENDAR_VERSION "\n");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << int(K::Error) << ""
                                        << "unknown option '--bogus' (see lunar-calendar --help)";
        QTest::newRow("a Qt option without its value") << QStringList{"2017-07", "-style"} << int(K::Error) << ""
                                                       << "option '-style' needs a value";
        QTest::newRow("a Qt option after --") << QStringList{"--", "-reverse"} << int(K::Error) << ""
                                              << "'-reverse' is not a date";
        QTest::newRow("a Qt option's = form it has not") << QStringList{"-platform=xcb"} << int(K::Error) << ""
                                                         << "unknown option '-platform=xcb'";
        QTest::newRow("--help=x") << QStringList{"--help=x"} << int(K::Error) << "" << "unknown option '--help=x'";
        QTest::newRow("error wins over help") << QStringList{"--help", "--bogus"} << int(K::Error) << ""
                                              << "unknown option";
        QTest::newRow("-- ends the options") << QStringList{"--", "--help"} << int(K::Error) << ""
                                             << "'--help' is not a date (YYYY-MM-DD or YYYY-MM)";
        QTest::newRow("two dates") << QStringList{"2017-07", "2018-01"} << int(K::Error) << ""
                                   << "only one DATE may be given ('2018-01' is a second)";
        QTest::newRow("a lone -") << QStringList{"-"} << int(K::Error) << "" << "'-' is not a date";
        QTest::newRow("empty") << QStringList{""} << int(K::Error) << "" << "'' is not a date";
        QTest::newRow("year only") << QStringList{"2017"} << int(K::Error) << "" << "'2017' is not a date (";
        QTest::newRow("five-digit year") << QStringList{"10000-01-01"} << int(K::Error) << "" << "'10000-01-01' is not a date (";
        QTest::newRow("year 0") << QStringList{"0-01-01"} << int(K::Error) << ""
                                << "'0-01-01' is not a date: the year must be 1 to 9999";
        QTest::newRow("month 13") << QStringList{"2017-13"} << int(K::Error) << ""
                                  << "'2017-13' is not a date: the month must be 1 to 12";
        QTest::newRow("month 0") << QStringList{"2017-00-01"} << int(K::Error) << "" << "'2017-00-01' is not a date: the month";
        QTest::newRow("30 February") << QStringList{"2024-02-30"} << int(K::Error) << ""
                                     << "'2024-02-30' is not a date: that month has days 1 to 29";
        QTest::newRow("29 February 2023") << QStringList{"2023-02-29"} << int(K::Error) << ""
                                          << "'2023-02-29' is not a date: that month has days 1 to 28";
        QTest::newRow("day 0") << QStringList{"2023-02-00"} << int(K::Error) << "" << "'2023-02-00' is not a date: that";
        QTest::newRow("trailing dash") << QStringList{"2017-07-"} << int(K::Error) << "" << "'2017-07-' is not a date (";
        QTest::newRow("four parts") << QStringList{"2017-07-01-02"} << int(K::Error) << "" << "'2017-07-01-02' is not";
        QTest::newRow("three-digit month") << QStringList{"2017-007"} << int(K::Error) << "" << "'2017-007' is not a date (";
        QTest::newRow("sign") << QStringList{"+2017-07"} << int(K::Error) << "" << "'+2017-07' is not a date (";
        QTest::newRow("blank") << QStringList{" 2017-07"} << int(K::Error) << "" << "' 2017-07' is not a date (";
        QTest::newRow("slashes") << QStringList{"2017/07/23"} << int(K::Error) << "" << "'2017/07/23' is not a date (";
        QTest::newRow("full-width digits") << QStringList{"２０１７-07"} << int(K::Error) << ""
                                           << "'２０１７-07' is not a date (";
        QTest::newRow("control character shown escaped") << QStringList{"20\x1b[2J17"} << int(K::Error) << ""
                                                         << "'20\\x1b[2J17' is not a date (";
        QTest::newRow("long argument cut")
            << QStringList{QString(100000, u'9')} << int(K::Error) << ""
            << "'" + QString(40, u'9') + "…' is not a date (";
    }

    void parse()
    {
        QFETCH(QStringList, args);
        QFETCH(int, kind);
        QFETCH(QString, date);
        QFETCH(QString, text);
        std::vector<std::string> list;
        for (const QString& a : args) list.push_back(a.toStdString());
        const WindowCommand command = ParseWindowCommandLine(DateDialogProgram, list);
        QCOMPARE(int(command.What), kind);
        const QString got = QString::fromStdString(command.Text);
        QVERIFY2(got.startsWith(text), qPrintable(got));
        if (command.What == WindowCommand::Kind::Error) {
            QVERIFY2(!got.contains(u'\n'), qPrintable(got));
            QVERIFY2(got.size() < 120, qPrintable(got));
        }
        QCOMPARE(command.Date.has_value(), !date.isEmpty());
        if (command.Date) QCOMPARE(ToQString(FormatDatePattern(u"yyyy-mm-dd", FormatSettings, *command.Date)), date);
    }

    // Qt's own options for every program go to Qt with their values, in their
    // order, one dash or two; the DATE stays the calendar's.
    void qtOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("qt");
        QTest::addColumn<QString>("date");
        QTest::newRow("-style") << QStringList{"-style", "Fusion"} << QStringList{"-style", "Fusion"} << "";
        QTest::newRow("-style=") << QStringList{"-style=Fusion", "2017-07"} << QStringList{"-style=Fusion"} << "2017-07-01";
        QTest::newRow("--platform") << QStringList{"--platform", "offscreen"} << QStringList{"--platform", "offscreen"} << "";
        QTest::newRow("several, a date between")
            << QStringList{"-reverse", "2017-07-23", "-display", ":1", "-qwindowgeometry", "200x100+0+0"}
            << QStringList{"-reverse", "-display", ":1", "-qwindowgeometry", "200x100+0+0"} << "2017-07-23";
        QTest::newRow("a value that looks like an option") << QStringList{"-qwindowtitle", "-x"}
                                                           << QStringList{"-qwindowtitle", "-x"} << "";
        QTest::newRow("flags") << QStringList{"-reverse", "-widgetcount", "-sync", "-nograb", "-dograb"}
                               << QStringList{"-reverse", "-widgetcount", "-sync", "-nograb", "-dograb"} << "";
        QTest::newRow("each value option")
            << QStringList{"-platform", "a", "-platformpluginpath", "b", "-platformtheme", "c", "-plugin", "d",
                           "-qwindowicon", "e", "-session", "f", "-geometry", "g", "-title", "h", "-icon", "i",
                           "-name", "j", "-stylesheet", "k"}
            << QStringList{"-platform", "a", "-platformpluginpath", "b", "-platformtheme", "c", "-plugin", "d",
                           "-qwindowicon", "e", "-session", "f", "-geometry", "g", "-title", "h", "-icon", "i",
                           "-name", "j", "-stylesheet", "k"}
            << "";
    }
    void qtOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, qt);
        QFETCH(QString, date);
        std::vector<std::string> list;
        for (const QString& a : args) list.push_back(a.toStdString());
        const WindowCommand command = ParseWindowCommandLine(TouchCalendarProgram, list);
        QCOMPARE(int(command.What), int(WindowCommand::Kind::Open));
        QStringList got;
        for (const std::string& a : command.QtArguments) got << QString::fromStdString(a);
        QCOMPARE(got, qt);
        QCOMPARE(command.Date.has_value(), !date.isEmpty());
        if (command.Date) QCOMPARE(ToQString(FormatDatePattern(u"yyyy-mm-dd", FormatSettings, *command.Date)), date);
    }

    // The options reach Qt: the style asked for, the layout direction.
    void qtOptionsReachQt()
    {
        QString style;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        int day = 0;
        const Run run = RunProgram(
            DateDialogProgram, {"-style", "Fusion", "2017-07-23", "-reverse"},
            [&] {
                style = QApplication::style()->name();
                direction = QGuiApplication::layoutDirection();
                day = WhatTheWindowShows(DateDialogProgram).Cursor.SelectedDay;
            },
            {"-style", "Fusion", "-reverse"});
        QCOMPARE(run.Status, 0);
        QCOMPARE(style.toLower(), u"fusion"_qs);
        QCOMPARE(direction, Qt::RightToLeft);
        QCOMPARE(day, 23);
    }

    // A window belongs to its launcher: WM_CLASS (the application's name) is
    // the desktop entry's StartupWMClass, the desktop entry is named, and the
    // window has the program's icon at every installed size.
    void identityForTheDesktop_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("entry");
        QTest::newRow("dialog") << "dialog" << "io.github.lunarcalendar.LunarCalendar";
        QTest::newRow("touch") << "touch" << "io.github.lunarcalendar.LunarCalendar.Touch";
    }
    void identityForTheDesktop()
    {
        QFETCH(QString, program);
        QFETCH(QString, entry);
        const WindowProgram& p = ProgramNamed(program);
        QString name, desktopFile;
        QList<QSize> sizes;
        const Run run = RunProgram(p, {"2017-07-23"}, [&] {
            name = QCoreApplication::applicationName();
            desktopFile = QGuiApplication::desktopFileName();
            QWidget* window = &p == &DateDialogProgram ? static_cast<QWidget*>(FRM_Date) : Form1;
            sizes = window->windowIcon().availableSizes();
        });
        QCOMPARE(run.Status, 0);
        QCOMPARE(name, QString::fromUtf8(p.Name.data(), qsizetype(p.Name.size())));
        QCOMPARE(desktopFile, entry);
        QCOMPARE(sizes.size(), 8);
        QVERIFY(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(256, 256)));

        QFile desktop(QStringLiteral(DESKTOP_DIR "/") + entry + u".desktop"_qs);
        QVERIFY(desktop.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(desktop.readAll()).split(u'\n');
        QVERIFY2(lines.contains(u"StartupWMClass="_qs + name), qPrintable(desktop.fileName()));
        QVERIFY(lines.contains(u"Exec="_qs + name));
    }

    void invalidUtf8IsEscaped()
    {
        const WindowCommand command = ParseWindowCommandLine(DateDialogProgram, {"20\xff\xc3(17"});
        QCOMPARE(command.Text, std::string("'20\\xff\\xc3(17' is not a date (YYYY-MM-DD or YYYY-MM)"));
    }

    // The help names the program, says what DATE does and lists the keys.
    void helpOfEachProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("dialog") << "dialog";
        QTest::newRow("touch") << "touch";
    }
    void helpOfEachProgram()
    {
        QFETCH(QString, program);
        const WindowProgram& p = ProgramNamed(program);
        const std::string help = ParseWindowCommandLine(p, {"--help"}).Text;
        const std::string name(p.Name);
        QVERIFY(help.starts_with("usage: " + name + " [QT-OPTION]... [DATE]\n       " + name + " -h | --help | --version\n"));
        for (const char* part : {"YYYY-MM-DD", "-style", "-platform", "Exit status", "cannot be opened", "PageUp, PageDown", "Ctrl+PageUp", "Shift+PageDown", "Home",
                                 "Left, Right", "Up, Down", "Ctrl+C", "month menu", "year menu", "F1", "mouse wheel"})
            QVERIFY2(help.find(part) != std::string::npos, part);
        QCOMPARE(ParseWindowCommandLine(p, {"--version"}).Text, name + " " + LUNAR_CALENDAR_VERSION + "\n");
    }

    // The window opens on the day asked for, with the page StartAt composes for it.
    void opensOnDate_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("day");
        for (const char* program : {"dialog", "touch"}) {
            const auto row = [&](const char* arg, const char* day) {
                QTest::addRow("%s %s", program, arg) << program << arg << day;
            };
            row("2017-07-23", "2017-07-23");  // the first day of a leap month
            row("2017-07", "2017-07-01");
            row("1901-01-01", "1901-01-01");
            row("2050-12-31", "2050-12-31");
            row("1800-03-15", "1800-03-15");  // outside the lunar table
        }
    }
    void opensOnDate()
    {
        QFETCH(QString, program);
        QFETCH(QString, arg);
        QFETCH(QString, day);
        const WindowProgram& p = ProgramNamed(program);
        SetCurrentDateOverride(MakeDate(2026, 12, 15));
        Shown shown;
        const Run run = RunProgram(p, {arg}, [&] { shown = WhatTheWindowShows(p); });
        QCOMPARE(run.Status, 0);
        QVERIFY(run.Opened);
        QCOMPARE(run.Err, std::string());

        const QStringList parts = day.split(u'-');
        const TDateTime date = MakeDate(parts[0].toUShort(), parts[1].toUShort(), parts[2].toUShort());
        MonthPage expected = NewMonthPage(VariantOf(p));
        expected.Template = shown.Page.Template;  // the window measures some of its template
        CalendarCursor cursor;
        StartAt(expected, VariantOf(p), cursor, date);
        QVERIFY(shown.Page == expected);
        QCOMPARE(shown.Cursor.SelectedYear, cursor.SelectedYear);
        QCOMPARE(shown.Cursor.SelectedMonth, cursor.SelectedMonth);
        QCOMPARE(shown.Cursor.SelectedDay, cursor.SelectedDay);
        QCOMPARE(shown.MonthLabel, ToQString(expected.MonthText));
        QCOMPARE(shown.YearLabel, ToQString(expected.YearText));
    }

    // Without a DATE the window opens on today; a clock outside 1..9999 is
    // named in one line, which a DATE makes moot.
    void todayAndTheClockNote_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<qint64>("clock");
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("err");
        const qint64 in2026 = 1797336000;          // 2026-12-15 12:00 UTC
        const qint64 after9999 = 253402300800 + 86400 * 400;  // in year 10001
        for (const char* program : {"dialog", "touch"}) {
            const std::string name(ProgramNamed(QString::fromLatin1(program)).Name);
            QTest::addRow("%s today", program) << program << in2026 << "" << "2026-12-15" << "";
            QTest::addRow("%s clock after 9999", program)
                << program << after9999 << "" << "9999-12-31"
                << QString::fromStdString(name + ": the clock's date lies after year 9999; taking 9999-12-31 as today\n");
            QTest::addRow("%s clock after 9999, with a DATE", program)
                << program << after9999 << "2017-07-23" << "2017-07-23" << "";
        }
    }
    void todayAndTheClockNote()
    {
        QFETCH(QString, program);
        QFETCH(qint64, clock);
        QFETCH(QString, arg);
        QFETCH(QString, day);
        QFETCH(QString, err);
        const WindowProgram& p = ProgramNamed(program);
        SetClockOverride(clock);
        Shown shown;
        const Run run = RunProgram(p, arg.isEmpty() ? QStringList{} : QStringList{arg}, [&] { shown = WhatTheWindowShows(p); });
        QCOMPARE(run.Status, 0);
        QCOMPARE(QString::fromStdString(run.Err), err);
        QCOMPARE(QString("%1-%2-%3")
                     .arg(shown.Cursor.SelectedYear, 4, 10, QChar(u'0'))
                     .arg(shown.Cursor.SelectedMonth, 2, 10, QChar(u'0'))
                     .arg(shown.Cursor.SelectedDay, 2, 10, QChar(u'0')),
                 day);
    }

    // What ends the program before a window: status, streams, no window.
    void endsBeforeTheWindow_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("outFails");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("version") << QStringList{"--version"} << false << 0
                                 << QStringLiteral("lunar-calendar-touch " LUNAR_CALENDAR_VERSION "\n") << "";
        QTest::newRow("bad option") << QStringList{"-x"} << false << 2 << ""
                                    << "lunar-calendar-touch: unknown option '-x' (see lunar-calendar-touch --help)\n";
        QTest::newRow("bad date") << QStringList{"2017-02-29"} << false << 2 << ""
                                  << "lunar-calendar-touch: '2017-02-29' is not a date: that month has days 1 to 28\n";
        QTest::newRow("version cannot be written") << QStringList{"--version"} << true << 1 << ""
                                                   << "lunar-calendar-touch: cannot write output: write error\n";
    }
    void endsBeforeTheWindow()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, outFails);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        std::vector<std::string> text{"touchcal"};
        for (const QString& a : args) text.push_back(a.toStdString());
        std::vector<char*> argv;
        for (std::string& t : text) argv.push_back(t.data());
        std::ostringstream o, e;
        if (outFails) o.setstate(std::ios::badbit);
        bool opened = false;
        errno = 0;
        QCOMPARE(RunWindowProgram(TouchCalendarProgram, int(argv.size()), argv.data(), o, e,
                                  [&](int&, char**) { return opened = true, 0; }),
                 status);
        QVERIFY(!opened);
        QCOMPARE(QString::fromStdString(o.str()), out);
        QCOMPARE(QString::fromStdString(e.str()), err);
    }

    // The programs themselves: --help and --version need no display, bad
    // arguments give one line and status 2.
    void programs_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");  // the start of standard output
        QTest::addColumn<QString>("err");
        const struct {
            const char* path;
            const char* name;
        } programs[]{{DIALOG_PATH, "lunar-calendar"}, {TOUCH_PATH, "lunar-calendar-touch"}};
        for (const auto& p : programs) {
            const QString name = QString::fromLatin1(p.name);
            QTest::addRow("%s --help", p.name) << p.path << name << QStringList{"--help"} << 0
                                                << "usage: " + name + " [QT-OPTION]... [DATE]\n" << "";
            QTest::addRow("%s --version", p.name) << p.path << name << QStringList{"--version"} << 0
                                                   << name + " " + LUNAR_CALENDAR_VERSION + "\n" << "";
            QTest::addRow("%s bad option", p.name) << p.path << name << QStringList{"--bogus", "2017-07"} << 2 << ""
                                                    << name + ": unknown option '--bogus' (see " + name + " --help)\n";
            QTest::addRow("%s bad date", p.name) << p.path << name << QStringList{"2017-13-01"} << 2 << ""
                                                  << name + ": '2017-13-01' is not a date: the month must be 1 to 12\n";
        }
    }
    void programs()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess process;
        // No display at all: a QApplication would fail to start here.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
        env.insert(u"QT_QPA_PLATFORM"_qs, u"xcb"_qs);
        process.setProcessEnvironment(env);
        process.start(path, args);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);
        const QString gotOut = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(out.isEmpty() ? gotOut.isEmpty() : gotOut.startsWith(out), qPrintable(gotOut));
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), err);
    }

    // Without a display: one line and status 1, not Qt's text and an abort.
    void programWithoutADisplay_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("display");  // DISPLAY, or none
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        const struct {
            const char* path;
            const char* name;
        } programs[]{{DIALOG_PATH, "lunar-calendar"}, {TOUCH_PATH, "lunar-calendar-touch"}};
        for (const auto& p : programs) {
            const QString name = QString::fromLatin1(p.name);
            QTest::addRow("%s, no DISPLAY", p.name)
                << p.path << "" << QStringList{"2017-07"}
                << name + ": cannot open the display: neither DISPLAY nor WAYLAND_DISPLAY is set\n";
            QTest::addRow("%s, no server", p.name) << p.path << ":98765" << QStringList{}
                                                   << name + ": cannot open the display ':98765'\n";
            QTest::addRow("%s, -display", p.name) << p.path << "" << QStringList{"-display", ":98764"}
                                                  << name + ": cannot open the display ':98764'\n";
        }
    }
    void programWithoutADisplay()
    {
        QFETCH(QString, path);
        QFETCH(QString, display);
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
        if (!display.isEmpty()) env.insert(u"DISPLAY"_qs, display);
        process.setProcessEnvironment(env);
        process.start(path, args);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);  // no abort
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), err);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
    }

    // With a DATE the program opens its window and runs until it is closed.
    void programWithDateStaysOpen_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("dialog") << DIALOG_PATH;
        QTest::newRow("touch") << TOUCH_PATH;
    }
    void programWithDateStaysOpen()
    {
        QFETCH(QString, path);
        QProcess process;
        process.start(path, {u"2017-07-23"_qs});
        QVERIFY(process.waitForStarted(60000));
        QVERIFY2(!process.waitForFinished(1000), process.readAllStandardError().constData());
        process.kill();
        process.waitForFinished(60000);
    }

    // A full disk under --help: status 1 and the reason, not a silent 0.
    void programHelpToAFullDisk()
    {
        if (!QFileInfo::exists(u"/dev/full"_qs)) QSKIP("no /dev/full");
        QProcess process;
        process.setStandardOutputFile(u"/dev/full"_qs);
        process.start(QString::fromLatin1(DIALOG_PATH), {u"--help"_qs});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                 u"lunar-calendar: cannot write output: No space left on device\n"_qs);
    }
};

QTEST_APPLESS_MAIN(WindowCommandLineTest)
#include "WindowCommandLineTest.moc"
