// The touch calendar's host window: it carries the calendar frame and sets it
// up when it is first shown.
#pragma once

#include <QWidget>

#include "F_Calendar.h"

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    Tfram_Calendar* fram_Calendar1;

    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TForm1* Form1;

// The program: the application, the host window as its main window, the
// event loop. `afterShow` (none in the program itself) sees the window once shown.
int RunTouchCalendar(int& argc, char** argv, const std::function<void(QWidget&)>& afterShow = {});
