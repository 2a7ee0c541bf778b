/*
 * A white host window holding one calendar frame, which it sets up on being shown, and the
 * function that runs the program around it.
 */
#include "Unit1.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"Form1"_qs);
    setWindowTitle(u"Form1"_qs);
    // Screen readers hear the program's name, not the title.
    DescribeWindowForScreenReaders(*this, QAccessible::Window, u"農曆觸控月曆"_qs);
    resize(640, 480);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    fram_Calendar1 = new Tfram_Calendar(this);
    fram_Calendar1->setObjectName(u"fram_Calendar1"_qs);
    fram_Calendar1->setGeometry(0, 0, 537, 515);
}

void TForm1::FormShow() { fram_Calendar1->InitFrame(); }

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again when the window is hidden and reshown or restored; InitFrame ignores
    // the repeats.
    FormShow();
}

int RunTouchCalendar(int& argc, char** argv, const std::function<void(QWidget&)>& afterShow)
{
    return RunCalendarWindow(argc, argv, u"Form1"_qs, Form1, afterShow);
}
