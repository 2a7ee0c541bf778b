// The date dialog started as the program starts it, its month turned by
// clicks on its arrow button btn_NextMonth.
//   turn_test [TURNS]
#include <QLabel>

#include "DateWin.h"
#include "PageTurn.h"

int main(int argc, char** argv)
{
    const int turns = PageTurnProbe::TurnsFromArguments(argc, argv);
    return RunDateDialog(argc, argv, [turns](QWidget& window) {
        const auto* next = window.findChild<QWidget*>(u"btn_NextMonth"_qs);
        const auto* year = window.findChild<QLabel*>(u"lbl_ChooseYear"_qs);
        const auto* month = window.findChild<QLabel*>(u"lbl_ChooseMonth"_qs);
        new PageTurnProbe(
            window, [next] { return std::vector<QPoint>{CentreInWindow(*next), CentreInWindow(*next)}; },
            [year, month] { return year->text() + month->text(); }, turns);
    });
}
