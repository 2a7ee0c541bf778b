// The baseline: a bare Qt program showing a QCalendarWidget in a 394 x 429 window.
#include <QCalendarWidget>
#include <QVBoxLayout>

#include "FirstFrame.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(394, 429);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QCalendarWidget(&window));
    window.show();
    new FirstFrameProbe(window);
    return QApplication::exec();
}
