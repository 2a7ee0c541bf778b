// The command line of the two calendar windows:
//   lunar-calendar [QT-OPTION]... [DATE]        lunar-calendar --help | --version
// DATE (YYYY-MM-DD, or YYYY-MM for the 1st) opens the window on that day;
// the options Qt documents for every program (-style S, -platform P,
// -display D, -reverse ...) go to Qt; --help and --version print and end the
// program before any display is needed; anything else ends it with one line
// on standard error and status 2. A display that cannot be opened ends it with
// one line and status 1.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DatePlatform.h"

// What tells one window program from the other on its command line.
struct WindowProgram {
    std::string_view Name;         // the launcher's name, in messages, --help and --version
    std::string_view Description;  // the first line of --help
    std::string_view DesktopFileName;  // its desktop entry, without ".desktop": the window's application id
};

extern const WindowProgram DateDialogProgram;     // lunar-calendar: the date dialog (build/test)
extern const WindowProgram TouchCalendarProgram;  // lunar-calendar-touch: the touch calendar (build/touchcal)

struct WindowCommand {
    enum class Kind { Open, Help, Version, Error };
    Kind What = Kind::Open;
    std::optional<TDateTime> Date;  // Open: the day asked for; nothing for today
    std::string Text;               // Help, Version: what to print; Error: the reason, without the name
    std::vector<std::string> QtArguments;  // Open: Qt's own options with their values, in their order
};

// The arguments after the program's name. `--` ends the options; a second
// DATE, an unknown option, a Qt option without its value or a date that does
// not exist is an Error, which wins over --help and --version anywhere on the line.
WindowCommand ParseWindowCommandLine(const WindowProgram& program, const std::vector<std::string>& args);

// The whole start of a window program: parses argv, prints --help or
// --version to `out`, an error or the note about an out-of-range clock to
// `err` (as "<name>: ..."), sets the requested start date, the application's
// name (the windows' WM_CLASS), desktop entry and icon, and calls `openWindow`
// with the program's name and Qt's options as the arguments Qt sees. When Qt
// cannot open the display, one line "<name>: cannot open the display ..." goes
// to `err` instead of Qt's own text and the process ends with status 1.
// Returns the program's exit status: 0 after --help or --version, 1 when
// they cannot be written, 2 for bad arguments, else what `openWindow` returns.
int RunWindowProgram(const WindowProgram& program, int argc, char** argv, std::ostream& out, std::ostream& err,
                     const std::function<int(int&, char**)>& openWindow);

// The second half of RunWindowProgram, for a program with a command line of
// its own (the status icon): the application's name, desktop entry and icon,
// then `openWindow` with the name and `qtArguments` as Qt's argv; a display Qt
// cannot open gives one line "<name>: cannot open the display ..." on `err`
// and status 1.
int OpenProgramWindow(const WindowProgram& program, const std::vector<std::string>& qtArguments, std::ostream& err,
                      const std::function<int(int&, char**)>& openWindow);
