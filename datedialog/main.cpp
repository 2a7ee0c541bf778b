#include <iostream>

#include "DateWin.h"
#include "WindowCommandLine.h"

int main(int argc, char** argv)
{
    return RunWindowProgram(DateDialogProgram, argc, argv, std::cout, std::cerr,
                            [](int& qtArgc, char** qtArgv) { return RunDateDialog(qtArgc, qtArgv); });
}
