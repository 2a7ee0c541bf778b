// The application object of the window programs: what escapes an event
// handler is reported, not fatal; the allocator is set up for a quick first
// frame; and the program runs one main window.
#pragma once

#include <exception>
#include <functional>

#include <QApplication>
#include <QString>
#include <QWidget>

#include "Fonts.h"

// An application that catches what escapes an event handler, shows it in a
// message box and goes on. (The windows' handlers report their own failures
// the same way, before they reach the toolkit.)
class CalendarApplication : public QApplication {
public:
    CalendarApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Sets the process's memory allocator up for a window program (see the .cpp).
void TuneAllocator();

// A program: the application, `Window` as its main window (held in `global`
// while it lives), the event loop. `afterShow` sees the window once shown.
template <typename Window>
int RunCalendarWindow(int& argc, char** argv, const QString& displayName, Window*& global,
                      const std::function<void(QWidget&)>& afterShow)
{
    TuneAllocator();
    CalendarApplication app(argc, argv);
    QApplication::setApplicationDisplayName(displayName);
    InstallFontSubstitutes();
    Window window;
    global = &window;
    window.show();
    if (afterShow) afterShow(window);
    const int status = QApplication::exec();
    global = nullptr;
    return status;
}

// What CalendarApplication shows for an exception; tests replace it.
void ReportHandlerException(const QString& message);
void SetExceptionReporter(std::function<void(const QString&)> reporter);

// Runs a handler's work and reports what it raises right there, before the
// exception could cross the toolkit's own frames.
template <typename Operation>
void RunReportingFailures(Operation operation)
{
    try {
        operation();
    } catch (const std::exception& e) {
        ReportHandlerException(QString::fromUtf8(e.what()));
    }
}
