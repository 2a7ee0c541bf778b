#include "LunarTray.h"

#include <malloc.h>

#include <ctime>
#include <utility>
#include <iostream>

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

#include "CaldavSync.h"
#include "AlmanacWindow.h"
#include "DateWin.h"
#include "DayIcon.h"
#include "Labels.h"
#include "StatusArea.h"
#include "TextAndColours.h"
#include "TrayFiles.h"
#include "TrayWindows.h"
#include "Unit1.h"
#include "Watches.h"

namespace {

// While the icon waits for a status area at start, it looks this often.
constexpr int StatusAreaLookMs = 1000;

// A reminder no notification service took is shown again after a minute,
// then after twice as long each time, up to an hour (a service that comes
// on the bus gets it at once).
constexpr int RemindRetryFirstMs = 60 * 1000;
constexpr int RemindRetryLastMs = 60 * 60 * 1000;

// The file whose change is a change of the system's time zone.
constexpr char LocalTimeFile[] = "/etc/localtime";

QString Lines(const std::vector<std::u16string>& lines)
{
    QStringList out;
    for (const auto& line : lines) out << ToQString(line);
    return out.join(u'\n');
}

// Qt's XEmbed icon is a window of its own; no such window with a
// StatusNotifierItem.
QWidget* XEmbedWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("QSystemTrayIconSys")) return window;
    return nullptr;
}

// The icon's tooltip. A StatusNotifierItem's is plain text by its protocol.
// An XEmbed icon's Qt shows itself, reading what looks like markup as markup,
// so the user's anniversary names go as plain text; and its window, named like
// the program's other windows (農曆月曆), which a tray that shows the names
// of its icons' windows (lxqt-panel's) shows rather than the tooltip, is named
// after the tooltip.
void ShowToolTip(QSystemTrayIcon& icon, const QString& tip)
{
    QWidget* xembed = XEmbedWindow();
    icon.setToolTip(xembed != nullptr ? AsPlainTip(tip) : tip);
    if (xembed != nullptr) xembed->setWindowTitle(tip);
}

// Gives the memory of a closed window back to the system.
void ReleaseMemory() { malloc_trim(0); }

}  // namespace

void SendNotification(const QString& summary, const QString& body, const std::function<void(bool)>& done)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(TrayDesktopId));
    call << QStringLiteral("農曆月曆") << 0u << QStringLiteral("io.github.lunarcalendar.LunarCalendar") << summary
         << body << QStringList() << hints << -1;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [done](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError())
            std::cerr << "lunar-calendar-tray: the notification was not shown: "
                      << reply.error().message().toStdString() << '\n';
        if (done) done(!reply.isError());
        w->deleteLater();
    });
}

LunarTray::LunarTray(QObject* parent, TrayClock* clock, TrayNotifier notify)
    : QObject(parent),
      systemClock_(clock ? nullptr : std::make_unique<SystemClock>()),
      clock_(clock ? clock : systemClock_.get()),
      notify_(notify ? std::move(notify) : TrayNotifier(SendNotification)),
      menu_(new QMenu),
      anniversaryWatch_(new PathWatch(this)),
      officialWatch_(new PathWatch(this)),
      zoneWatch_(new PathWatch(this)),
      clockSet_(new ClockSetWatch(this))
{
    menu_->addAction(QStringLiteral("日期選擇"), this, qOverload<>(&LunarTray::ShowDialog));
    menu_->addAction(QStringLiteral("觸控月曆"), this, qOverload<>(&LunarTray::ShowTouchCalendar));
    menu_->addAction(QStringLiteral("紀念日…"), this, qOverload<>(&LunarTray::ShowAnniversaries));
    menu_->addAction(QStringLiteral("匯出 iCalendar…"), this, qOverload<>(&LunarTray::ShowIcsExport));
    menu_->addAction(QStringLiteral("農民曆"), this, qOverload<>(&LunarTray::ShowAlmanac));
    menu_->addSeparator();
    // The CalDAV sync's result and 立即同步, shown while an account is stored.
    caldav_ = new CaldavSync(this, clock_, notify_);
    caldav_->AddTo(menu_);
    startAtLogin_ = menu_->addAction(QStringLiteral("登入時啟動"));
    startAtLogin_->setCheckable(true);
    ShowStartAtLogin();
    connect(startAtLogin_, &QAction::triggered, this, &LunarTray::SetStartAtLogin);
    connect(menu_, &QMenu::aboutToShow, this, &LunarTray::ShowStartAtLogin);
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("結束"), this, &LunarTray::Quit);
    areaLook_.setObjectName(QStringLiteral("statusAreaLook"));
    areaLook_.setParent(this);
    areaLook_.setInterval(StatusAreaLookMs);
    connect(&areaLook_, &QTimer::timeout, this, &LunarTray::LookForStatusArea);

    midnight_.setObjectName(QStringLiteral("midnightTimer"));
    midnight_.setParent(this);
    midnight_.setSingleShot(true);
    // A coarse timer could be minutes late on a day-long wait.
    midnight_.setTimerType(Qt::PreciseTimer);
    connect(&midnight_, &QTimer::timeout, this, &LunarTray::CheckDay);
    remindRetry_.setObjectName(QStringLiteral("remindRetry"));
    remindRetry_.setParent(this);
    remindRetry_.setSingleShot(true);
    remindRetry_.setTimerType(Qt::VeryCoarseTimer);
    connect(&remindRetry_, &QTimer::timeout, this, [this] {
        if (remindFailed_) Remind();
    });
    anniversaryWatch_->setObjectName(QStringLiteral("anniversaryWatch"));
    connect(anniversaryWatch_, &PathWatch::Changed, this, &LunarTray::AnniversariesChanged);
    officialWatch_->setObjectName(QStringLiteral("officialDaysWatch"));
    connect(officialWatch_, &PathWatch::Changed, this, &LunarTray::OfficialDaysChanged);
    zoneWatch_->setObjectName(QStringLiteral("zoneWatch"));
    connect(zoneWatch_, &PathWatch::Changed, this, &LunarTray::ClockChanged);
    connect(clockSet_, &ClockSetWatch::Set, this, &LunarTray::ClockChanged);
    // A notification service that comes after a reminder was lost gets it.
    auto* notifications = new QDBusServiceWatcher(QStringLiteral("org.freedesktop.Notifications"),
                                                  QDBusConnection::sessionBus(),
                                                  QDBusServiceWatcher::WatchForRegistration, this);
    connect(notifications, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        if (remindFailed_) Remind();
    });
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"),
                                         QStringLiteral("/org/freedesktop/login1"),
                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                         QStringLiteral("PrepareForSleep"), this, SLOT(PrepareForSleep(bool)));
    // A time zone set through systemd-timedated (timedatectl, a desktop's
    // settings) is told here too, as it replaces /etc/localtime.
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.timedate1"),
                                         QStringLiteral("/org/freedesktop/timedate1"),
                                         QStringLiteral("org.freedesktop.DBus.Properties"),
                                         QStringLiteral("PropertiesChanged"), this,
                                         SLOT(TimeDateChanged(QString, QVariantMap, QStringList)));
}

LunarTray::~LunarTray()
{
    delete dialog_;
    delete touch_;
    delete anniversaryWindow_;
    delete icsWindow_;
    delete almanacWindow_;
    delete menu_;
}

void LunarTray::Start()
{
    today_ = clock_->Today();
    if (!watching_) {
        // Watched before they are read: a change in between is seen.
        watching_ = true;
        anniversaryWatch_->Watch(QString::fromStdString(AnniversaryFilePath().string()), PathWatch::Kind::File);
        for (const std::string& folder : SharedOfficialCalendar().Folders())
            officialWatch_->Watch(QString::fromStdString(folder), PathWatch::Kind::FolderAndFiles);
        zoneWatch_->Watch(QString::fromLatin1(LocalTimeFile), PathWatch::Kind::File);
    }
    ReadAnniversaries();
    RenewAutostartEntry(ProgramForAutostart());
    ShowToday();
    ScheduleMidnight();
    Remind();
    caldav_->Start();
    // The icon is made once a status area is there (Qt settles on a
    // StatusNotifierItem or an XEmbed icon when it is made, for good), or
    // when the wait is over.
    areaWait_.start();
    LookForStatusArea();
    if (!icon_) areaLook_.start();
}

void LunarTray::LookForStatusArea()
{
    const bool found = FindStatusArea() != StatusArea::None;
    if (!found && areaWait_.elapsed() < StatusAreaWaitMs()) return;
    areaLook_.stop();
    MakeIcon();
    // Qt's XEmbed icon docks into a tray that comes later by itself; the note
    // goes out only when nothing was there in all that time.
    if (!found && !QSystemTrayIcon::isSystemTrayAvailable()) SayNoStatusArea();
}

void LunarTray::MakeIcon()
{
    if (icon_) return;
    icon_ = new QSystemTrayIcon(this);
    icon_->setContextMenu(menu_);
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) ShowDialog();
    });
    icon_->setIcon(picture_);
    icon_->show();
    ShowToolTip(*icon_, tip_);  // once shown: an XEmbed icon's window is made as it is shown
}

void LunarTray::ScheduleMidnight()
{
    // A little past midnight, so that the clock surely shows the new day.
    midnight_.start(static_cast<int>(MillisecondsToNextDay(clock_->Now()) + 50));
}

void LunarTray::CheckDay()
{
    const TDateTime today = clock_->Today();
    if (today != today_) {
        today_ = today;
        ForgetOfficialYears();  // a year added to the data since is read anew
        ReadAnniversaries();
        ShowToday();
        Remind();
    }
    ScheduleMidnight();
}

void LunarTray::ClockChanged() { CheckDay(); }

void LunarTray::TimeDateChanged(const QString&, const QVariantMap&, const QStringList&) { ClockChanged(); }

void LunarTray::AnniversariesChanged()
{
    // While the file is missing a folder above it is watched, where anything
    // else may change: nothing to read until the file is there (or was).
    const bool there = QFileInfo::exists(QString::fromStdString(AnniversaryFilePath().string()));
    if (!there && !anniversaryFileThere_) return;
    ReadAnniversaries();
    ShowToday();
    Remind();
    caldav_->AnniversariesChanged();
}

void LunarTray::OfficialDaysChanged()
{
    ForgetOfficialYears();
    ShowToday();
    Remind();
}

void LunarTray::ForgetOfficialYears() { SharedOfficialCalendar().Forget(); }

void LunarTray::PrepareForSleep(bool sleeping)
{
    if (!sleeping) CheckDay();
}

void LunarTray::ReadAnniversaries()
{
    const std::filesystem::path path = AnniversaryFilePath();
    anniversaryFileThere_ = std::filesystem::exists(path);  // before the read: a file made meanwhile is read again
    anniversaries_ = ReadAnniversaryFile(path);
    // A file that cannot be read (permissions, a folder in its place) is told
    // once, on standard error and in a notification, until it is readable.
    if (anniversaries_.Error.empty() || anniversaries_.Error == toldError_) {
        if (anniversaries_.Error.empty()) toldError_.clear();
        return;
    }
    toldError_ = anniversaries_.Error;
    std::cerr << "lunar-calendar-tray: " << toldError_ << '\n';
    notify_(QStringLiteral("無法讀取紀念日檔案"),
            (QStringLiteral("紀念日的提醒暫停，直到檔案可以讀取：") + ToQString(FileProblemWords(anniversaries_.ReadProblem)))
                .toHtmlEscaped(),
            {});
}

void LunarTray::ShowToday()
{
    const IconFace face = IconFaceOf(today_);
    if (!faceShown_ || face != face_) {
        picture_ = DayIcon(face);
        if (icon_) icon_->setIcon(picture_);
        face_ = face;
        faceShown_ = true;
    }
    const QString tip = ToQString(ToolTipOf(today_, anniversaries_, &SharedOfficialCalendar()));
    // A year file of the office calendar that cannot be used: in the tooltip,
    // and once on standard error.
    for (const std::string& problem : SharedOfficialCalendar().NewProblems())
        std::cerr << "lunar-calendar-tray: " << problem << "\n";
    if (tip != tip_) {
        tip_ = tip;
        if (icon_) ShowToolTip(*icon_, tip_);
    }
}

QString LunarTray::ToolTip() const { return tip_; }

void LunarTray::Remind()
{
    if (reminding_) {
        remindAgain_ = true;
        return;
    }
    const QDate day = QDate::fromString(ToQString(FormatDatePattern(u"yyyy-mm-dd", FormatSettings, today_)), Qt::ISODate);
    const QString statePath = ReminderStatePath();
    ReminderState state = ReadReminderState(statePath);
    if (state.Day != day) state = ReminderState{day, {}};
    std::vector<std::u16string> shown;
    for (const QString& line : state.Shown) shown.push_back(FromQString(line));
    const std::vector<std::u16string> fresh =
        NotYetShown(ReminderLines(today_, anniversaries_, &SharedOfficialCalendar()), shown);
    remindFailed_ = false;
    if (fresh.empty()) {
        remindRetry_.stop();
        remindRetry_.setInterval(0);
        return;
    }
    reminding_ = true;
    // The body may be read as markup: the names in it are the user's text, not markup.
    notify_(ToQString(ReminderTitle(today_)), Lines(fresh).toHtmlEscaped(), [this, state, fresh, statePath](bool shownNow) {
        reminding_ = false;
        remindFailed_ = !shownNow;
        if (!shownNow) RemindLater();
        else {
            remindRetry_.stop();
            remindRetry_.setInterval(0);
            ReminderState after = state;
            for (const auto& line : fresh) after.Shown << ToQString(line);
            QString error;
            if (!WriteReminderState(statePath, after, error)) std::cerr << "lunar-calendar-tray: " << error.toStdString() << '\n';
        }
        if (remindAgain_) {
            remindAgain_ = false;
            Remind();
        }
    });
}

void LunarTray::RemindLater()
{
    if (remindRetry_.isActive()) return;
    const int last = remindRetry_.interval();  // 0 after a reminder shown
    remindRetry_.start(last < RemindRetryFirstMs ? RemindRetryFirstMs : std::min(last * 2, RemindRetryLastMs));
}

void LunarTray::SayNoStatusArea()
{
    std::cerr << NoStatusAreaLine;
    notify_(QString::fromUtf8(NoStatusAreaTitle), QString::fromUtf8(NoStatusAreaBody), {});
}

void LunarTray::ShowDialog()
{
    if (calledFromDBus()) {
        setDelayedReply(true);
        waitingForFrame_.append(message());
        qApp->installEventFilter(this);  // the first paint may be a child's (see eventFilter)
    }
    if (dialog_ && dialog_->isVisible()) {
        BringForward(*dialog_);
        ReplyToWaiters();
        return;
    }
    if (!dialog_) {
        dialog_ = new TFRM_Date;
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
        dialog_->installEventFilter(this);
        connect(dialog_, &QObject::destroyed, this, [] { QTimer::singleShot(0, ReleaseMemory); });
    }
    dialog_->show();
    BringForward(*dialog_);
}

// The token is for the window each brings forward (BringForward).
void LunarTray::ShowDialog(const QString& token) { activationToken_ = token; ShowDialog(); }
void LunarTray::ShowTouchCalendar(const QString& token) { activationToken_ = token; ShowTouchCalendar(); }
void LunarTray::ShowAnniversaries(const QString& token) { activationToken_ = token; ShowAnniversaries(); }
void LunarTray::ShowIcsExport(const QString& token) { activationToken_ = token; ShowIcsExport(); }
void LunarTray::ShowAlmanac(const QString& token) { activationToken_ = token; ShowAlmanac(); }

void LunarTray::BringForward(QWidget& window)
{
    // Qt's Wayland shell (xdg-shell) takes XDG_ACTIVATION_TOKEN from the
    // environment as a window asks to be activated, and hands it to the
    // compositor's xdg-activation. A token is good for one activation: it
    // is set for this one alone, and reaches no later window and no program
    // started from here (the export's lunarcal). Elsewhere it does nothing.
    const QByteArray token = std::exchange(activationToken_, {}).toUtf8();
    if (!token.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", token);
    window.raise();
    window.activateWindow();
    if (!token.isEmpty()) qunsetenv("XDG_ACTIVATION_TOKEN");
}

bool LunarTray::eventFilter(QObject* watched, QEvent* event)
{
    // The dialog's first paint: its first frame goes to the screen as the event loop continues.
    // A window covered by opaque children gets no paint of its own: any widget of it counts.
    // (Asked of the window itself, not of dialog_: a dialog being destroyed
    // still sends events, and is then no longer a TFRM_Date.)
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && qobject_cast<const TFRM_Date*>(widget->window()) && event->type() == QEvent::Paint &&
        !waitingForFrame_.isEmpty())
        QTimer::singleShot(0, this, &LunarTray::ReplyToWaiters);
    return QObject::eventFilter(watched, event);
}

void LunarTray::ReplyToWaiters()
{
    for (const QDBusMessage& call : std::as_const(waitingForFrame_)) QDBusConnection::sessionBus().send(call.createReply());
    waitingForFrame_.clear();
    qApp->removeEventFilter(this);
}

void LunarTray::ShowTouchCalendar()
{
    if (!touch_) {
        touch_ = new TForm1;
        touch_->setAttribute(Qt::WA_DeleteOnClose);
        touch_->setWindowTitle(QStringLiteral("農曆觸控月曆"));
        connect(touch_, &QObject::destroyed, this, [] { QTimer::singleShot(0, ReleaseMemory); });
    }
    touch_->show();
    BringForward(*touch_);
}

void LunarTray::ShowAnniversaries()
{
    if (!anniversaryWindow_) {
        anniversaryWindow_ = new AnniversaryWindow(AnniversaryFilePath());
        anniversaryWindow_->setAttribute(Qt::WA_DeleteOnClose);
        connect(anniversaryWindow_, &AnniversaryWindow::Changed, this, [this] {
            ReadAnniversaries();
            ShowToday();
            Remind();
        });
        connect(anniversaryWindow_, &QObject::destroyed, this, [] { QTimer::singleShot(0, ReleaseMemory); });
    }
    anniversaryWindow_->show();
    BringForward(*anniversaryWindow_);
}

void LunarTray::ShowIcsExport()
{
    if (!icsWindow_) {
        icsWindow_ = new IcsExportWindow(LunarcalProgram());
        icsWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    icsWindow_->show();
    BringForward(*icsWindow_);
}

// The almanac day (農民曆) of today, moved day by day in its window.
void LunarTray::ShowAlmanac()
{
    if (!almanacWindow_) {
        almanacWindow_ = new AlmanacWindow(CurrentDate());
        almanacWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    almanacWindow_->show();
    BringForward(*almanacWindow_);
}

void LunarTray::Quit() { QTimer::singleShot(0, qApp, &QCoreApplication::quit); }

QString LunarTray::ProgramForAutostart() const
{
    // The name alone when PATH leads to this very program; else its whole path.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("lunar-calendar-tray"));
    if (!onPath.isEmpty() && QFileInfo(onPath).canonicalFilePath() == self) return QStringLiteral("lunar-calendar-tray");
    return self;
}

void LunarTray::SetStartAtLogin(bool on)
{
    QString error;
    if (!::SetStartAtLogin(on, ProgramForAutostart(), error)) {
        std::cerr << "lunar-calendar-tray: " << error.toStdString() << '\n';
        const QString why = WriteProblemWords(AutostartPath());
        if (icon_)
            icon_->showMessage(QStringLiteral("登入時啟動"),
                               (on ? QStringLiteral("無法設定登入時啟動") : QStringLiteral("無法取消登入時啟動")) +
                                   (why.isEmpty() ? QString() : QStringLiteral("：") + why),
                               QSystemTrayIcon::Warning);
    }
    ShowStartAtLogin();
}

void LunarTray::ShowStartAtLogin()
{
    // Its state in its words too: screen readers speak a menu item's check
    // mark when on, not when off, and a panel's menu gives only the words.
    const bool on = StartsAtLogin();
    startAtLogin_->setChecked(on);
    startAtLogin_->setText(on ? QStringLiteral("登入時啟動（已開啟）") : QStringLiteral("登入時啟動（已關閉）"));
}
