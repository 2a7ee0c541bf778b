// Renders the calendar windows for a fixed day into PNG files:
//   screenshots [OUTPUT-FOLDER [YYYY-MM-DD]]
// The day is 23 July 2017, the first day of a leap month, unless given.
#include <QDir>
#include <QTimer>

#include "DateWin.h"
#include "Unit1.h"
#include "Lunarcal.h"

namespace {

bool Save(QWidget& window, const QString& path)
{
    QApplication::processEvents();
    const bool ok = window.grab().save(path);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    CalendarApplication app(argc, argv);
    InstallFontSubstitutes();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"docs"_qs;
    QDir().mkpath(folder);
    TDateTime day = MakeDate(2017, 7, 23);
    if (argc > 2) {
        std::string error;
        const auto given = ParseDateArgument(argv[2], error);
        if (!given) {
            qCritical("screenshots: %s", error.c_str());
            return 2;
        }
        day = *given;
    }
    SetCurrentDateOverride(day);

    bool ok = true;
    TFRM_Date dialog;
    FRM_Date = &dialog;
    dialog.show();
    ok = Save(dialog, folder + u"/test.png"_qs) && ok;
    dialog.hide();

    TForm1 host;
    Form1 = &host;
    host.show();
    ok = Save(host, folder + u"/touchcal.png"_qs) && ok;
    return ok ? 0 : 1;
}
