#include "WindowCommandLine.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "Arguments.h"
#include "CalendarWidgets.h"
#include "DateCn.h"

const WindowProgram DateDialogProgram{"lunar-calendar",
                                      "Opens the date dialog 日期選擇 of the Traditional-Chinese lunar calendar."};
const WindowProgram TouchCalendarProgram{"lunar-calendar-touch",
                                         "Opens the touch calendar of the Traditional-Chinese lunar calendar."};

namespace {

constexpr std::string_view Version = "1.0.0";

constexpr std::string_view HelpBody =
    "\n"
    "  DATE        YYYY-MM-DD, or YYYY-MM for the 1st: open on that day, with\n"
    "              its month's page and the day chosen; today when absent.\n"
    "              Years 1 to 9999; the lunar texts cover 1901-2050.\n"
    "  --help      this text\n"
    "  --version   the program's version\n"
    "  --          ends the options\n"
    "\n"
    "Keys:\n";

WindowCommand Failure(std::string reason) { return {WindowCommand::Kind::Error, std::nullopt, std::move(reason)}; }

}  // namespace

WindowCommand ParseWindowCommandLine(const WindowProgram& program, const std::vector<std::string>& args)
{
    WindowCommand command;
    bool help = false, version = false, optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            help = true;
        } else if (!optionsEnded && arg == "--version") {
            version = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            return Failure("unknown option '" + ShownArgument(arg) + "' (see " + std::string(program.Name) + " --help)");
        } else if (command.Date) {
            return Failure("only one DATE may be given ('" + ShownArgument(arg) + "' is a second)");
        } else {
            std::string error;
            command.Date = ParseDateArgument(arg, error);
            if (!command.Date) return Failure(error);
        }
    }
    const std::string name(program.Name);
    if (help) {
        return {WindowCommand::Kind::Help, std::nullopt,
                "usage: " + name + " [DATE]\n       " + name + " --help | --version\n\n" +
                    std::string(program.Description) + "\n" + std::string(HelpBody) +
                    CalendarKeysHelp().toStdString()};
    }
    if (version) return {WindowCommand::Kind::Version, std::nullopt, name + " " + std::string(Version) + "\n"};
    return command;
}

int RunWindowProgram(const WindowProgram& program, int argc, char** argv, std::ostream& out, std::ostream& err,
                     const std::function<int(int&, char**)>& openWindow)
{
    const WindowCommand command =
        ParseWindowCommandLine(program, std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    switch (command.What) {
    case WindowCommand::Kind::Error:
        err << program.Name << ": " << command.Text << "\n" << std::flush;
        return 2;
    case WindowCommand::Kind::Help:
    case WindowCommand::Kind::Version:
        errno = 0;
        out << command.Text << std::flush;
        if (!out) {
            err << program.Name << ": cannot write output: " << (errno != 0 ? std::strerror(errno) : "write error")
                << "\n"
                << std::flush;
            return 1;
        }
        return 0;
    case WindowCommand::Kind::Open:
        break;
    }
    if (!command.Date) {
        if (const std::string note = ClockOutOfRangeNote(); !note.empty())
            err << program.Name << ": " << note << "\n" << std::flush;
    }
    SetRequestedStartDate(command.Date);
    // Qt sees the program's name only: every argument was the calendar's own.
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>(program.Name.data()), nullptr};
    return openWindow(qtArgc, qtArgv);
}
