/*
 * Passes the command line and the standard streams to the shared runner, with a callback that runs
 * the touch calendar.
 */
#include <iostream>

#include "Unit1.h"
#include "WindowCommandLine.h"

int main(int argc, char** argv)
{
    return RunWindowProgram(TouchCalendarProgram, argc, argv, std::cout, std::cerr,
                            [](int& qtArgc, char** qtArgv) { return RunTouchCalendar(qtArgc, qtArgv); });
}
