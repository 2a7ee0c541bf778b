#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "Lunarcal.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const char* noColor = std::getenv("NO_COLOR");
    return RunLunarcal(args, std::cout, std::cerr, isatty(STDOUT_FILENO) == 1, noColor != nullptr && *noColor != '\0');
}
