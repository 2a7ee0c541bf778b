// The touch calendar started as the program starts it, its month turned by
// left-to-right strokes over the day grid, through its stroke recogniser. A
// stroke runs 120 pixels along the grid's empty bottom strip, below the last
// row of cells, so that it presses no day.
//   turn_touchcal [TURNS]
#include "PageTurn.h"
#include "Unit1.h"

int main(int argc, char** argv)
{
    const int turns = PageTurnProbe::TurnsFromArguments(argc, argv);
    return RunTouchCalendar(argc, argv, [turns](QWidget& window) {
        const auto* grid = window.findChild<QWidget*>(u"lay_Choose"_qs);
        new PageTurnProbe(
            window,
            [grid] {
                std::vector<QPoint> path;
                const QPoint start = grid->mapTo(grid->window(), QPoint(30, grid->height() - 10));
                for (int step = 0; step <= 4; ++step) path.push_back(start + QPoint(30 * step, 0));
                path.push_back(path.back());
                return path;
            },
            HeaderOf(window), turns);
    });
}
