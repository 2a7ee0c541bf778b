#include "WindowCommandLine.h"

#include <cerrno>
#include <cstring>
#include <ostream>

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
    "Keys:\n"
    "  PageUp, PageDown                the month before, after\n"
    "  Ctrl+PageUp, Ctrl+PageDown      the year before, after\n"
    "  Shift+PageUp, Shift+PageDown    the year before, after\n"
    "  Home                            today\n"
    "  Left, Right                     the day before, after\n"
    "  Up, Down                        the week before, after\n"
    "  Ctrl+C                          copies the chosen day\n"
    "  M                               opens the month menu\n"
    "  Y                               opens the year menu\n"
    "  mouse wheel                     a month a notch (up: the month before)\n";

// How much of an argument a message repeats.
constexpr std::size_t ShownLength = 40;

// Length of the UTF-8 sequence starting at s[i], or 0 when none starts there.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || (n == 2 && b < 0xC2) || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

// An argument as a message repeats it: control characters and bytes that are
// not UTF-8 as \xNN, and at most ShownLength characters, then "…".
std::string Shown(std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (characters == ShownLength) return out + "…";
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = Utf8SequenceLength(text, i);
        if (n == 0 || b < 0x20 || b == 0x7F) {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 0xF];
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
        ++characters;
    }
    return out;
}

// A number of 1 to `digits` decimal digits, or -1.
int Digits(std::string_view text, std::size_t digits)
{
    if (text.empty() || text.size() > digits) return -1;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

WindowCommand Failure(std::string reason) { return {WindowCommand::Kind::Error, std::nullopt, std::move(reason)}; }

}  // namespace

std::optional<TDateTime> ParseWindowDate(std::string_view text, std::string& error)
{
    const std::size_t first = text.find('-');
    const std::size_t second = first == std::string_view::npos ? first : text.find('-', first + 1);
    const int year = Digits(text.substr(0, first), 4);
    const int month = first == std::string_view::npos ? -1 : Digits(text.substr(first + 1, second - first - 1), 2);
    const int day = second == std::string_view::npos ? 1 : Digits(text.substr(second + 1), 2);
    if (year < 0 || month < 0 || day < 0) {
        error = "'" + Shown(text) + "' is not a date (YYYY-MM-DD or YYYY-MM)";
        return std::nullopt;
    }
    if (year < 1) {
        error = "'" + Shown(text) + "' is not a date: the year must be 1 to 9999";
        return std::nullopt;
    }
    if (month < 1 || month > 12) {
        error = "'" + Shown(text) + "' is not a date: the month must be 1 to 12";
        return std::nullopt;
    }
    const int length = MonthDayCount(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month));
    if (day < 1 || day > length) {
        error = "'" + Shown(text) + "' is not a date: that month has days 1 to " + std::to_string(length);
        return std::nullopt;
    }
    return MakeDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                    static_cast<std::uint16_t>(day));
}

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
            return Failure("unknown option '" + Shown(arg) + "' (see " + std::string(program.Name) + " --help)");
        } else if (command.Date) {
            return Failure("only one DATE may be given ('" + Shown(arg) + "' is a second)");
        } else {
            std::string error;
            command.Date = ParseWindowDate(arg, error);
            if (!command.Date) return Failure(error);
        }
    }
    const std::string name(program.Name);
    if (help) {
        return {WindowCommand::Kind::Help, std::nullopt,
                "usage: " + name + " [DATE]\n       " + name + " --help | --version\n\n" +
                    std::string(program.Description) + "\n" + std::string(HelpBody)};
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
