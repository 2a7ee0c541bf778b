#include "TrayFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimeZone>

#include <ctime>

#include "AnniversaryStore.h"

namespace {

bool WriteWhole(const QString& path, const QByteArray& bytes, QString& error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = QStringLiteral("cannot make the folder of %1").arg(path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace

qint64 MillisecondsToNextDay(const QDateTime& now)
{
    const QDateTime next = now.date().addDays(1).startOfDay(now.timeZone());
    return std::max<qint64>(1, now.msecsTo(next));
}

TDateTime SystemClock::Today()
{
    tzset();
    return CurrentDate();
}

QDateTime SystemClock::Now()
{
    tzset();
    return QDateTime::currentDateTime();
}

QString XdgDirectory(const char* variable, const QString& fallback)
{
    const std::filesystem::path base = XdgBaseDirectory(variable, fallback.toStdString());
    if (base.empty()) return QDir::homePath() + u'/' + fallback;  // no home known: Qt's guess
    return QDir::cleanPath(QString::fromStdString(base.string()));
}

QString ReminderStatePath()
{
    return XdgDirectory("XDG_STATE_HOME", QStringLiteral(".local/state")) + QStringLiteral("/lunar-calendar/reminders");
}

ReminderState ReadReminderState(const QString& path)
{
    ReminderState state;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return state;
    // A reminder state is a few lines; anything much larger is not ours.
    const QByteArray bytes = file.read(1 << 20);
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    if (lines.isEmpty()) return state;
    const QDate day = QDate::fromString(lines.takeFirst().trimmed(), Qt::ISODate);
    if (!day.isValid()) return state;
    state.Day = day;
    for (const QString& line : lines)
        if (!line.isEmpty()) state.Shown.append(line);
    return state;
}

bool WriteReminderState(const QString& path, const ReminderState& state, QString& error)
{
    QString text = state.Day.toString(Qt::ISODate) + u'\n';
    for (const QString& line : state.Shown) {
        QString one = line;
        one.replace(u'\n', u' ');
        text += one + u'\n';
    }
    return WriteWhole(path, text.toUtf8(), error);
}

QString AutostartPath()
{
    return XdgDirectory("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/autostart/") +
           QLatin1String(TrayDesktopId) + QStringLiteral(".desktop");
}

QString DesktopExecArgument(const QString& program)
{
    bool plain = !program.isEmpty();
    for (QChar c : program)
        if (!(c.isLetterOrNumber() || QStringLiteral("/._-+").contains(c))) plain = false;
    if (plain) return program;
    QString quoted = QStringLiteral("\"");
    for (QChar c : program) {
        if (QStringLiteral("\"`$\\").contains(c)) quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    quoted.replace(QStringLiteral("%"), QStringLiteral("%%"));
    // The Exec key is itself a string value: its backslashes are escaped once more.
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return quoted;
}

QString AutostartEntry(const QString& program)
{
    // A line break or other control character cannot stand in an entry: the
    // program's name on PATH stands in for such a path.
    bool usable = !program.isEmpty();
    for (QChar c : program)
        if (c.category() == QChar::Other_Control) usable = false;
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Lunar Calendar Status Icon\n"
                          "Name[zh_TW]=農曆狀態圖示\n"
                          "Comment=Today's lunar date in the panel, and reminders of festivals and anniversaries\n"
                          "Comment[zh_TW]=在面板顯示今天的農曆日期，並提醒節日與紀念日\n"
                          "Exec=%1\n"
                          "TryExec=%2\n"
                          "Icon=io.github.lunarcalendar.LunarCalendar\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(DesktopExecArgument(usable ? program : QStringLiteral("lunar-calendar-tray")),
             // Session managers skip the entry once the program is gone (after
             // the package is purged). A string value: backslashes escaped.
             QString(usable ? program : QStringLiteral("lunar-calendar-tray"))
                 .replace(QStringLiteral("\\"), QStringLiteral("\\\\")));
}

bool SetStartAtLogin(bool on, const QString& program, QString& error)
{
    const QString path = AutostartPath();
    if (on) return WriteWhole(path, AutostartEntry(program).toUtf8(), error);
    if (QFile::exists(path) && !QFile::remove(path)) {
        error = QStringLiteral("cannot remove %1").arg(path);
        return false;
    }
    return true;
}

bool StartsAtLogin() { return QFileInfo::exists(AutostartPath()); }

void RenewAutostartEntry(const QString& program)
{
    QFile entry(AutostartPath());
    if (!entry.open(QIODevice::ReadOnly)) return;
    const QByteArray text = entry.readAll();
    entry.close();
    if (text.startsWith("[Desktop Entry]\n") && !text.contains("\nTryExec=")) {
        QString error;
        SetStartAtLogin(true, program, error);
    }
}
