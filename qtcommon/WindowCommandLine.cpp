#include "WindowCommandLine.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "Arguments.h"
#include "DateCn.h"
#include "DateSettings.h"
#include "Keys.h"

const WindowProgram DateDialogProgram{"lunar-calendar",
                                      "Opens the date dialog 日期選擇 of the Traditional-Chinese lunar calendar.",
                                      "io.github.lunarcalendar.LunarCalendar"};
const WindowProgram TouchCalendarProgram{"lunar-calendar-touch",
                                         "Opens the touch calendar of the Traditional-Chinese lunar calendar.",
                                         "io.github.lunarcalendar.LunarCalendar.Touch"};

namespace {

// The project's version, from CMake's project().
constexpr std::string_view Version = LUNAR_CALENDAR_VERSION;

constexpr std::string_view HelpBody =
    "\n"
    "  DATE        YYYY-MM-DD, or YYYY-MM for the 1st: open on that day, with\n"
    "              its month's page and the day chosen; today when absent.\n"
    "              Years 1 to 9999; the lunar texts cover 1901-2050.\n"
    "  -h, --help  this text\n"
    "  --version   the program's version\n"
    "  --          ends the options\n"
    "\n"
    "Qt's options for every program go to Qt, among them -style STYLE,\n"
    "-platform NAME, -display DISPLAY, -reverse, -qwindowgeometry GEOMETRY,\n"
    "-qwindowtitle TITLE, -stylesheet FILE, -platformtheme NAME, -session ID.\n"
    "\n"
    "Exit status: 0 the window was closed, or after --help and --version; 1 they\n"
    "could not be written, or the display cannot be opened; 2 bad arguments.\n"
    "\n"
    "Keys:\n";

// The options Qt takes from the command line of every program (QGuiApplication,
// QApplication and the X11 platform), each with one dash or two.
struct QtOption {
    std::string_view Name;  // without its dash
    bool TakesValue;
    bool ValueAfterEquals;  // also as -name=VALUE
};
constexpr QtOption QtOptions[]{
    {"platform", true, false},        {"platformpluginpath", true, false}, {"platformtheme", true, false},
    {"plugin", true, false},          {"qwindowgeometry", true, false},    {"qwindowicon", true, false},
    {"qwindowtitle", true, false},    {"session", true, false},            {"display", true, false},
    {"geometry", true, false},        {"title", true, false},              {"icon", true, false},
    {"name", true, false},            {"style", true, true},               {"stylesheet", true, true},
    {"reverse", false, false},        {"widgetcount", false, false},       {"sync", false, false},
    {"nograb", false, false},         {"dograb", false, false},
};

// The Qt option `arg` is, and whether its value is inside it (-style=Fusion).
const QtOption* QtOptionOf(std::string_view arg, bool& valueInside)
{
    valueInside = false;
    if (arg.size() < 2 || arg[0] != '-') return nullptr;
    std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
    for (const QtOption& option : QtOptions) {
        if (name == option.Name) return &option;
        if (option.ValueAfterEquals && name.size() > option.Name.size() + 1 && name.starts_with(option.Name) &&
            name[option.Name.size()] == '=') {
            valueInside = true;
            return &option;
        }
    }
    return nullptr;
}

WindowCommand Failure(std::string reason) { return {WindowCommand::Kind::Error, std::nullopt, std::move(reason), {}}; }

}  // namespace

WindowCommand ParseWindowCommandLine(const WindowProgram& program, const std::vector<std::string>& args)
{
    WindowCommand command;
    bool help = false, version = false, optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            help = true;
        } else if (!optionsEnded && arg == "--version") {
            version = true;
        } else if (bool inside = false; !optionsEnded && QtOptionOf(arg, inside)) {
            command.QtArguments.push_back(arg);
            if (QtOptionOf(arg, inside)->TakesValue && !inside) {
                if (++i == args.size()) return Failure("option '" + ShownArgument(arg) + "' needs a value");
                command.QtArguments.push_back(args[i]);
            }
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
                "usage: " + name + " [QT-OPTION]... [DATE]\n       " + name + " -h | --help | --version\n\n" +
                    std::string(program.Description) + "\n" + std::string(HelpBody) +
                    CalendarKeysHelp().toStdString(),
                {}};
    }
    if (version) return {WindowCommand::Kind::Version, std::nullopt, name + " " + std::string(Version) + "\n", {}};
    return command;
}

namespace {

// ---- while Qt starts ----------------------------------------------------------
// Qt ends a program whose display it cannot open with a few lines of its own
// and abort(). While the application is made, Qt's messages are held back: a
// fatal one about the platform becomes the program's one line and status 1;
// once the application stands, the held ones go on to the handler before.

struct HeldMessage {
    QtMsgType Type;
    std::string File, Function, Category;
    int Line;
    QString Text;
};

struct Starting {
    bool Active = false;
    const WindowProgram* Program = nullptr;
    std::ostream* Err = nullptr;
    std::string Failure;  // the line, without the name
    QtMessageHandler Previous = nullptr;
    std::vector<HeldMessage> Held;
} starting;

void PassOn(const HeldMessage& m)
{
    const QMessageLogContext context(m.File.c_str(), m.Line, m.Function.c_str(), m.Category.c_str());
    if (starting.Previous) starting.Previous(m.Type, context, m.Text);
    else std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(m.Type, context, m.Text)));
}

// The application stands (or was never made): Qt's messages go where they went.
void StartingEnded()
{
    if (!starting.Active) return;
    starting.Active = false;
    qInstallMessageHandler(starting.Previous);
    for (const HeldMessage& m : starting.Held) PassOn(m);
    starting.Held.clear();
}

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const auto str = [](const char* s) { return std::string(s ? s : ""); };
    if (type == QtFatalMsg && text.contains(u"platform plugin"_qs)) {
        *starting.Err << starting.Program->Name << ": " << starting.Failure << "\n" << std::flush;
        std::_Exit(1);
    }
    starting.Held.push_back({type, str(context.file), str(context.function), str(context.category), context.line, text});
    if (type == QtFatalMsg) StartingEnded();  // Qt aborts after this: let it be seen
}

// Runs once the application is made, before any window: the program's icon,
// and Qt's messages back to their handler.
void ApplicationMade()
{
    if (!starting.Active) return;
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(u":/lunar-calendar/icons/lunar-calendar-%1.png"_qs.arg(size), QSize(size, size));
    QGuiApplication::setWindowIcon(icon);
    StartingEnded();
}

// The display Qt would open, for the line that says it cannot.
std::string DisplayFailure(const std::vector<std::string>& qtArguments)
{
    std::string display, platform;
    const auto env = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    display = env("DISPLAY");
    if (display.empty()) display = env("WAYLAND_DISPLAY");
    platform = env("QT_QPA_PLATFORM");
    for (std::size_t i = 0; i + 1 < qtArguments.size(); ++i) {
        const std::string_view name = std::string_view(qtArguments[i]).substr(qtArguments[i].starts_with("--") ? 2 : 1);
        if (name == "display") display = qtArguments[i + 1];
        if (name == "platform") platform = qtArguments[i + 1];
    }
    std::string line = "cannot open the display";
    line += display.empty() ? ": neither DISPLAY nor WAYLAND_DISPLAY is set" : " '" + ShownArgument(display) + "'";
    if (!platform.empty()) line += " (Qt platform '" + ShownArgument(platform) + "')";
    return line;
}

}  // namespace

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
    return OpenProgramWindow(program, command.QtArguments, err, openWindow);
}

int OpenProgramWindow(const WindowProgram& program, const std::vector<std::string>& qtArguments, std::ostream& err,
                      const std::function<int(int&, char**)>& openWindow)
{
    // The windows' identity for the desktop: WM_CLASS "<name>", "<name>" (the
    // desktop entries' StartupWMClass), the desktop entry, the icon.
    std::string name(program.Name);
    QCoreApplication::setApplicationName(QString::fromUtf8(name));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(program.DesktopFileName));
    static const bool routineAdded = (qAddPreRoutine(ApplicationMade), true);
    (void)routineAdded;
    starting = {true, &program, &err, DisplayFailure(qtArguments), nullptr, {}};
    starting.Previous = qInstallMessageHandler(HoldWhileStarting);

    // Qt sees the program's name and its own options, nothing of the calendar's.
    std::vector<std::string> qtArgs{name};
    qtArgs.insert(qtArgs.end(), qtArguments.begin(), qtArguments.end());
    std::vector<char*> qtArgv;
    for (std::string& a : qtArgs) qtArgv.push_back(a.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtArgs.size());
    const int status = openWindow(qtArgc, qtArgv.data());
    StartingEnded();
    return status;
}
