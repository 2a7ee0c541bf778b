// The baseline of the page-turn benchmark: the bare QCalendarWidget program,
// its month turned by clicks on its next-month button.
//   turn_bare [TURNS]
#include <QCalendarWidget>
#include <QVBoxLayout>

#include "PageTurn.h"

int main(int argc, char** argv)
{
    const int turns = PageTurnProbe::TurnsFromArguments(argc, argv);
    QApplication app(argc, argv);
    QWidget window;
    window.resize(394, 429);
    auto* layout = new QVBoxLayout(&window);
    auto* calendar = new QCalendarWidget(&window);
    layout->addWidget(calendar);
    window.show();
    const auto* next = calendar->findChild<QWidget*>(u"qt_calendar_nextmonth"_qs);
    if (!next) return 1;
    new PageTurnProbe(
        window, [next] { return std::vector<QPoint>{CentreInWindow(*next), CentreInWindow(*next)}; },
        [calendar] { return QString::number(calendar->yearShown() * 100 + calendar->monthShown()); }, turns);
    return QApplication::exec();
}
