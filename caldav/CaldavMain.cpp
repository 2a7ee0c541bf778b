// lunarcal-caldav: lunarcal's --caldav-* options, a program of its own so
// that lunarcal itself links no Qt and no network library. lunarcal starts it
// with its own arguments; it may be started by hand the same way.
//
//   --caldav-sync [URL] [FROM..TO] [--user NAME] [--calendar NAME] [--only CATEGORY[,...]]
//                 [--remind DAYS] [--password-command CMD]
//   --caldav-login URL --user NAME [--calendar NAME] [--password-command CMD]
//   --caldav-logout
//   --caldav-remove [URL] [FROM..TO] [--user NAME] [--calendar NAME] [--only ...] [--password-command CMD]
//
// Exit status: 0 done, 1 failed (one line), 2 unusable arguments.
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QTextStream>

#include <cstdio>
#include <optional>
#include <sstream>

#include "CaldavAccount.h"
#include "CalendarObjects.h"
#include "CalendarSync.h"
#include "DavClient.h"
#include "IcsCategories.h"
#include "IcsExport.h"
#include "OfficialDayOutput.h"
#include "StoredAnniversaries.h"

using namespace Qt::StringLiterals;

namespace {

struct Request {
    QString Mode;  // --caldav-sync, --caldav-login, --caldav-logout, --caldav-remove
    QString Url;
    std::optional<std::pair<int, int>> Years;
    std::optional<QString> User, Calendar, PasswordCommand;
    std::optional<std::vector<std::string>> Only;
    std::optional<int> Remind;
};

struct UsageError {
    QString Line;
};

bool Digits(const QString& s)
{
    if (s.isEmpty()) return false;
    for (const QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

Request Parse(const QStringList& args)
{
    Request r;
    const QStringList modes{u"--caldav-sync"_s, u"--caldav-login"_s, u"--caldav-logout"_s, u"--caldav-remove"_s};
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString name = args[i], value;
        bool inlineValue = false;
        if (name.startsWith(u"--"_s) && name.contains(u'=')) {
            value = name.mid(name.indexOf(u'=') + 1);
            name = name.left(name.indexOf(u'='));
            inlineValue = true;
        }
        const auto take = [&]() -> QString {
            if (inlineValue) return value;
            if (i + 1 >= args.size()) throw UsageError{name + u" needs a value"_s};
            return args[++i];
        };
        const auto once = [&](auto& target, QString v) {
            if (target) throw UsageError{name + u" may be given only once"_s};
            target = std::move(v);
        };
        if (modes.contains(name)) {
            if (!r.Mode.isEmpty()) throw UsageError{r.Mode + u" and "_s + name + u" cannot be combined"_s};
            r.Mode = name;
            if (inlineValue) r.Url = value;
        } else if (name == u"--password") {
            throw UsageError{u"--password is not taken: a password on the command line is seen by every program "
                             "of this machine; store it with --caldav-login URL --user NAME, or give --password-command CMD"_s};
        } else if (name == u"--user") {
            once(r.User, take());
        } else if (name == u"--calendar") {
            once(r.Calendar, take());
            if (r.Calendar->trimmed().isEmpty()) throw UsageError{u"--calendar needs a calendar's name"_s};
        } else if (name == u"--password-command") {
            once(r.PasswordCommand, take());
            if (r.PasswordCommand->trimmed().isEmpty()) throw UsageError{u"--password-command needs a command"_s};
        } else if (name == u"--only") {
            if (r.Only) throw UsageError{u"--only may be given only once"_s};
            std::string error;
            r.Only = ParseOnlyCategories(take().toStdString(), error);
            if (!r.Only) throw UsageError{QString::fromStdString(error)};
            // The almanac's days are the export's only with --ics --almanac; a
            // server gets the anniversaries and the days off, never 農民曆.
            if (NamesAlmanacCategory(*r.Only)) throw UsageError{QString::fromStdString(AlmanacCategoryRefusal)};
        } else if (name == u"--remind") {
            if (r.Remind) throw UsageError{u"--remind may be given only once"_s};
            const QString v = take();
            if (!Digits(v) || v.size() > 3 || v.toInt() > 365)
                throw UsageError{u"--remind must be a number of days from 0 to 365, not \""_s + v + u'"'};
            r.Remind = v.toInt();
        } else if (name.startsWith(u'-')) {
            throw UsageError{u"unknown option "_s + name + u" with "_s + (r.Mode.isEmpty() ? u"--caldav-sync"_s : r.Mode)};
        } else if (name.contains(u"://"_s)) {
            if (!r.Url.isEmpty()) throw UsageError{u"only one URL may be given (\""_s + name + u"\" is a second)"_s};
            r.Url = name;
        } else {
            // FROM or FROM..TO, as --ics takes them.
            if (r.Years) throw UsageError{u"the years may be given only once (\""_s + name + u"\" is a second)"_s};
            const QStringList parts = name.split(u".."_s);
            if (parts.size() > 2 || !Digits(parts[0]) || !Digits(parts.back()) || parts[0].size() > 4 || parts.back().size() > 4)
                throw UsageError{u"the years are FROM or FROM..TO, not \""_s + name + u'"'};
            const int from = parts[0].toInt(), to = parts.back().toInt();
            if (from < 1901 || to > 2100 || from > to)
                throw UsageError{u"the years must run forwards within 1901..2100, not \""_s + name + u'"'};
            r.Years = std::pair{from, to};
        }
    }
    if (r.Mode.isEmpty()) throw UsageError{u"lunarcal-caldav is started by lunarcal --caldav-sync, --caldav-login, --caldav-logout or --caldav-remove"_s};
    const bool login = r.Mode == u"--caldav-login", logout = r.Mode == u"--caldav-logout";
    if (!r.Url.isEmpty()) {
        const QUrl url(r.Url, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"https" && url.scheme() != u"http") || !url.userInfo().isEmpty())
            throw UsageError{u"the server's URL must be https://HOST[/PATH] (http only to this machine), not \""_s + r.Url + u'"'};
        if (!AllowedUrl(url))
            throw UsageError{u"plain http is only for this machine's own server: use https://"_s + url.host() + url.path()};
    }
    if (logout && (!r.Url.isEmpty() || r.User || r.Calendar || r.PasswordCommand || r.Only || r.Remind || r.Years))
        throw UsageError{u"--caldav-logout takes nothing more"_s};
    if (login) {
        if (r.Url.isEmpty()) throw UsageError{u"--caldav-login needs the server's URL"_s};
        if (!r.User) throw UsageError{u"--caldav-login needs --user NAME"_s};
        if (r.Only || r.Remind || r.Years) throw UsageError{u"--caldav-login stores the account only: the years, --only and --remind go with --caldav-sync"_s};
    }
    if (r.Mode == u"--caldav-remove" && r.Remind) throw UsageError{u"--remind goes with --caldav-sync"_s};
    return r;
}

// What --ics would write for the years and options, as objects.
std::vector<CalendarObject> WantedObjects(const Request& r, QTextStream& err)
{
    std::vector<NamedAnniversary> anniversaries;
    std::ostringstream notes;
    const bool read = AppendStoredAnniversaries(anniversaries, notes);
    err << QString::fromStdString(notes.str());
    if (!read) throw SyncFailure{u"the stored anniversaries cannot be read"_s, 1};
    const int thisYear = QDate::currentDate().year();
    const auto [from, to] = r.Years.value_or(std::pair{thisYear, std::min(thisYear + 4, 2100)});
    OfficialCalendar official(OfficialDaysFolders());
    const IcsExtras extras{OfficialDayEvents(official, from, to), r.Only.value_or(std::vector<std::string>{"紀念日"})};
    const std::string text = IcsCalendarText(from, to, PageVariant::Dialog, anniversaries,
                                             QDateTime::currentSecsSinceEpoch(), r.Remind, extras);
    return SplitCalendar(QByteArray::fromStdString(text));
}

int TimeoutMs()
{
    // 15 s; the tests set a shorter one.
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("LUNARCAL_CALDAV_TIMEOUT_MS", &ok);
    return ok && ms > 0 ? ms : 15000;
}

struct Target {
    QUrl Server;
    QString User, Password, Calendar;
};

// The server, user, password and calendar: from the arguments, else the stored account.
Target Resolve(const Request& r)
{
    const std::optional<CaldavAccount> account = ReadAccount();
    if (r.Url.isEmpty() && !account)
        throw UsageError{r.Mode + u" needs the server's URL (or an account stored by lunarcal --caldav-login URL --user NAME)"_s};
    const bool stored = account && (r.Url.isEmpty() || r.Url == account->Url);
    Target t;
    t.Server = QUrl(r.Url.isEmpty() ? account->Url : r.Url);
    t.User = r.User ? *r.User : stored ? account->User : QString();
    t.Calendar = r.Calendar ? *r.Calendar : stored && !account->Calendar.isEmpty() ? account->Calendar : QString();
    if (t.User.isEmpty()) {
        if (r.PasswordCommand) throw UsageError{u"--password-command goes with --user NAME"_s};
        return t;
    }
    QString reason;
    const QString command = r.PasswordCommand ? *r.PasswordCommand
                            : stored && t.User == account->User ? account->PasswordCommand
                                                                : QString();
    std::optional<QString> password = command.isEmpty() ? StoredPassword(t.Server.toString(), t.User, reason)
                                                         : PasswordFromCommand(command, reason);
    if (!password) {
        if (command.isEmpty())
            throw SyncFailure{u"no password for "_s + t.User + u" at "_s + t.Server.toString() +
                                  u" in the keyring ("_s + reason +
                                  u"): store it with lunarcal --caldav-login URL --user NAME, or give --password-command CMD"_s,
                              1};
        throw SyncFailure{reason, 1};
    }
    t.Password = *password;
    return t;
}

QString CountsLine(const QString& calendar, const QUrl& url, const SyncCounts& c, bool removal)
{
    if (removal)
        return calendar + u": "_s + QString::number(c.Deleted) + u" of ours deleted"_s +
               (c.Kept ? u", "_s + QString::number(c.Kept) + u" left as changed on the server"_s : QString()) + u" ("_s +
               url.toString() + u')';
    return calendar + u": "_s + QString::number(c.Created) + u" new, "_s + QString::number(c.Replaced) + u" changed, "_s +
           QString::number(c.Deleted) + u" deleted, "_s + QString::number(c.Unchanged) + u" unchanged"_s +
           (c.Kept ? u", "_s + QString::number(c.Kept) + u" left as changed on the server"_s : QString()) + u" ("_s +
           url.toString() + u')';
}

int Run(const Request& r, QTextStream& out, QTextStream& err)
{
    if (r.Mode == u"--caldav-logout") {
        const std::optional<CaldavAccount> account = ReadAccount();
        if (!account) {
            out << "lunarcal: no CalDAV account is stored" << Qt::endl;
            return 0;
        }
        QString reason;
        const bool forgotten = account->PasswordCommand.isEmpty() ? ForgetPassword(account->Url, account->User, reason) : true;
        QString fileReason;
        if (!RemoveAccountFile(fileReason)) throw SyncFailure{fileReason, 1};
        if (!forgotten)
            throw SyncFailure{u"the account is forgotten, but its password could not be taken from the keyring: "_s + reason, 1};
        out << "lunarcal: the CalDAV account " << account->User << " at " << account->Url
            << " is forgotten; the server keeps what it holds" << Qt::endl;
        return 0;
    }
    if (r.Mode == u"--caldav-login") {
        QString reason;
        std::optional<QString> password =
            r.PasswordCommand ? PasswordFromCommand(*r.PasswordCommand, reason)
                              : AskPassword(u"Password for "_s + *r.User + u" at "_s + r.Url + u": "_s, reason);
        if (!password) throw SyncFailure{reason, 1};
        DavClient client(QUrl(r.Url), *r.User, *password, TimeoutMs());
        // The account works: its calendars can be found (the default one is made at the first sync).
        CalendarChoice choice{QUrl(r.Url), r.Calendar.value_or(DefaultCalendarName), false};
        try {
            FindCalendar(client, choice);
        } catch (const SyncFailure& failure) {
            if (r.Calendar || !failure.Line.contains(u"has no calendar named"_s)) throw;
        }
        if (!r.PasswordCommand && !StorePassword(r.Url, *r.User, *password, reason))
            throw SyncFailure{u"the password cannot be kept in the keyring ("_s + reason +
                                  u"); log in with --password-command CMD instead"_s,
                              1};
        if (!WriteAccount({r.Url, *r.User, r.Calendar.value_or(QString()), r.PasswordCommand.value_or(QString())}, reason))
            throw SyncFailure{reason, 1};
        out << "lunarcal: the CalDAV account " << *r.User << " at " << r.Url
            << " is stored; lunarcal --caldav-sync writes to it" << Qt::endl;
        return 0;
    }
    const bool removal = r.Mode == u"--caldav-remove";
    const Target t = Resolve(r);
    const std::vector<CalendarObject> wanted = WantedObjects(r, err);
    if (wanted.empty() && !r.Only && !removal)
        err << "lunarcal: no anniversaries are stored (lunarcal --add-anniversary NAME=M-D): none go to the calendar"
            << Qt::endl;
    DavClient client(t.Server, t.User, t.Password, TimeoutMs());
    const QString name = t.Calendar.isEmpty() ? DefaultCalendarName : t.Calendar;
    const QUrl calendar = FindCalendar(client, {t.Server, name, !removal && t.Calendar.isEmpty()});
    const QString state = StateFileFor(t.Server, calendar);
    const SyncCounts counts = removal ? RemoveFromCalendar(client, calendar, wanted, state, err)
                                      : SyncCalendar(client, calendar, wanted, state, err);
    out << CountsLine(name, calendar, counts, removal) << Qt::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    QStringList args = app.arguments();
    args.removeFirst();
    try {
        return Run(Parse(args), out, err);
    } catch (const UsageError& e) {
        err << "lunarcal: " << e.Line << Qt::endl;
        return 2;
    } catch (const SyncFailure& e) {
        err << "lunarcal: " << e.Line << Qt::endl;
        return e.Status;
    }
}
