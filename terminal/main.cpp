#include <unistd.h>

#include <sstream>

#include "Lunarcal.h"

// The output is written in one piece at the end, so that a failed write (a
// full disk, a closed output, a closed pipe) is seen and reported. The error
// stream too is gathered and written before it: without <iostream>, no
// standard streams are set up at every start.
int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::ostringstream out, err;
    const int status = RunLunarcal(args, out, err, ProcessEnvironment(STDOUT_FILENO));
    std::string reason;
    (void)WriteAll(STDERR_FILENO, err.view(), reason);
    if (!WriteAll(STDOUT_FILENO, out.view(), reason)) {
        const std::string line = "lunarcal: cannot write output: " + reason + "\n";
        (void)WriteAll(STDERR_FILENO, line, reason);
        return 1;
    }
    return status;
}
