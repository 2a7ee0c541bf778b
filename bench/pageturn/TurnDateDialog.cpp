// The date dialog started as the program starts it, its month turned by
// clicks on its arrow button btn_NextMonth.
//   turn_test [TURNS]
#include "DateWin.h"
#include "PageTurn.h"

int main(int argc, char** argv)
{
    const int turns = PageTurnProbe::TurnsFromArguments(argc, argv);
    return RunDateDialog(argc, argv, [turns](QWidget& window) {
        const auto* next = window.findChild<QWidget*>(u"btn_NextMonth"_qs);
        new PageTurnProbe(
            window, [next] { return std::vector<QPoint>{CentreInWindow(*next), CentreInWindow(*next)}; },
            HeaderOf(window), turns);
    });
}
