#include <unistd.h>

#include <iostream>
#include <sstream>

#include "Lunarcal.h"

// The output is written in one piece at the end, so that a failed write (a
// full disk, a closed output, a closed pipe) is seen and reported.
int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::ostringstream out;
    const int status = RunLunarcal(args, out, std::cerr, ProcessEnvironment(STDOUT_FILENO));
    std::string reason;
    if (!WriteAll(STDOUT_FILENO, out.view(), reason)) {
        std::cerr << "lunarcal: cannot write output: " << reason << "\n";
        return 1;
    }
    return status;
}
