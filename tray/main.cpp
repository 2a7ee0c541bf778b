// lunar-calendar-tray: the status icon. One runs per session; a second start
// asks the first to open the date dialog and ends.
#include <cstring>
#include <iostream>
#include <string>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QIcon>

#include "CalendarApplication.h"
#include "LunarTray.h"

namespace {

constexpr const char* Help =
    "usage: lunar-calendar-tray [--show-dialog]\n"
    "       lunar-calendar-tray --help | --version\n"
    "\n"
    "Shows today's lunar day in the panel's status area and reminds of the day's\n"
    "festivals, solar term and holidays and of the stored lunar anniversaries.\n"
    "One runs in a session: a second start asks the running one to open the date\n"
    "dialog.\n"
    "\n"
    "  --show-dialog  open the date dialog at once\n"
    "  -h, --help, --version\n";

// Asks the running instance to open its dialog; true when it answered.
bool AskRunningInstance()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(TrayServiceName), QString::fromLatin1(TrayObjectPath),
        QString::fromLatin1(TrayServiceName), QStringLiteral("ShowDialog"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 30000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

int main(int argc, char** argv)
{
    bool showDialog = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << Help;
            return std::cout.flush() ? 0 : 1;
        }
        if (arg == "--version") {
            std::cout << "lunar-calendar-tray " << LUNAR_CALENDAR_VERSION << '\n';
            return std::cout.flush() ? 0 : 1;
        }
        if (arg == "--show-dialog") {
            showDialog = true;
            continue;
        }
        std::cerr << "lunar-calendar-tray: unknown argument '" << arg << "' (see --help)\n";
        return 2;
    }

    // The windows' WM_CLASS is the program's name, as the desktop entry's StartupWMClass says.
    char name[] = "lunar-calendar-tray";
    int qtArgc = 1;
    char* qtArgv[] = {name, nullptr};
    QCoreApplication::setApplicationName(QString::fromLatin1(name));
    CalendarApplication app(qtArgc, qtArgv);
    QApplication::setApplicationDisplayName(QStringLiteral("農曆月曆"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.lunarcalendar.LunarCalendar.Tray"));
    QIcon windowIcon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        windowIcon.addFile(QStringLiteral(":/lunar-calendar/icons/lunar-calendar-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(windowIcon);
    QApplication::setQuitOnLastWindowClosed(false);
    InstallFontSubstitutes();

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::cerr << "lunar-calendar-tray: no D-Bus session bus: " << bus.lastError().message().toStdString() << '\n';
        return 1;
    }
    LunarTray tray;
    const auto registered =
        bus.interface()->registerService(QString::fromLatin1(TrayServiceName), QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (registered.value() != QDBusConnectionInterface::ServiceRegistered) {
        if (AskRunningInstance()) return 0;
        std::cerr << "lunar-calendar-tray: another one runs in this session and does not answer\n";
        return 1;
    }
    bus.registerObject(QString::fromLatin1(TrayObjectPath), &tray, QDBusConnection::ExportScriptableSlots);
    tray.Start();
    if (showDialog) tray.ShowDialog();
    return QApplication::exec();
}
