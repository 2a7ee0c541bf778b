// The status icon program: today's lunar day in the panel, the day's
// reminder, and the windows it opens, all in one process. It sleeps between
// events: it wakes for the next midnight, a reminder due again, a change of
// the files it reads (watched), the system clock set, the time zone changed,
// and the resume from suspend; for nothing else. Every timer it keeps is its
// child, named.
#pragma once

#include <QDBusContext>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "AnniversaryStore.h"
#include "TrayTexts.h"

class QMenu;
class PathWatch;
class ClockSetWatch;
class QAction;
class TFRM_Date;
class TForm1;
class AnniversaryWindow;
class IcsExportWindow;
class CaldavSync;
class AlmanacWindow;

// The program's name on the session bus, and its object there.
inline constexpr char TrayServiceName[] = "io.github.lunarcalendar.LunarCalendar.Tray";
inline constexpr char TrayObjectPath[] = "/io/github/lunarcalendar/LunarCalendar/Tray";

class TrayClock;

// Shows a notification: its summary, its body (markup, the user's text in it
// escaped), and `done` learns whether it was shown.
using TrayNotifier =
    std::function<void(const QString& summary, const QString& body, const std::function<void(bool)>& done)>;

class LunarTray : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.lunarcalendar.LunarCalendar.Tray")
public:
    // `clock` (kept by the caller, and outliving the icon) and `notify` stand in
    // for the system's clock and the desktop's notifications: the system's when
    // none is given.
    explicit LunarTray(QObject* parent = nullptr, TrayClock* clock = nullptr, TrayNotifier notify = {});
    ~LunarTray() override;

    // Shows the icon, sends the day's reminder, and starts the day's timers.
    void Start();

    // The icon in the panel; null until a status area was found or the wait
    // for one is over.
    QSystemTrayIcon* Icon() { return icon_; }
    // Today's picture: the icon's, or the one it gets when it is made.
    QIcon Picture() const { return picture_; }
    TDateTime Today() const { return today_; }
    // The menu item 登入時啟動 ("登入時啟動（已開啟）", "登入時啟動（已關閉）").
    QAction* StartAtLoginItem() { return startAtLogin_; }
    CaldavSync* Caldav() { return caldav_; }

public slots:
    // Opens the date dialog on today, or raises it. Called over D-Bus, the
    // reply comes once the dialog has drawn its first frame.
    Q_SCRIPTABLE void ShowDialog();
    Q_SCRIPTABLE void ShowTouchCalendar();
    Q_SCRIPTABLE void ShowAnniversaries();
    Q_SCRIPTABLE void ShowIcsExport();
    Q_SCRIPTABLE void ShowAlmanac();
    // The same, with the xdg-activation token of the start that asks (its
    // XDG_ACTIVATION_TOKEN): on Wayland a compositor with xdg-activation lets
    // the window come forward with it. An empty token is none.
    Q_SCRIPTABLE void ShowDialog(const QString& activationToken);
    Q_SCRIPTABLE void ShowTouchCalendar(const QString& activationToken);
    Q_SCRIPTABLE void ShowAnniversaries(const QString& activationToken);
    Q_SCRIPTABLE void ShowIcsExport(const QString& activationToken);
    Q_SCRIPTABLE void ShowAlmanac(const QString& activationToken);
    // The tooltip as it stands.
    Q_SCRIPTABLE QString ToolTip() const;
    Q_SCRIPTABLE void Quit();

private slots:
    void PrepareForSleep(bool sleeping);
    // Takes today's date from the clock; on a new day the icon, the tooltip
    // and the reminder follow, and the office calendar's years are read
    // anew. Sets the midnight timer again.
    void CheckDay();
    // The clock was set or the time zone changed: the day may have turned,
    // and midnight moved.
    void ClockChanged();
    // systemd-timedated's properties changed (its time zone, among others).
    void TimeDateChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    // The anniversary file (or a folder on its way) changed: read it, show
    // and remind again.
    void AnniversariesChanged();
    // A folder of the office calendar's years changed (an import): the years
    // are read anew.
    void OfficialDaysChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ScheduleMidnight();
    void ReadAnniversaries();
    // Drops what the icon remembered of the office calendar's years: they are
    // read again when next asked for.
    void ForgetOfficialYears();
    // The reminder found no notification service: once more after a while,
    // a longer one each time.
    void RemindLater();
    void ShowToday();
    void Remind();
    void LookForStatusArea();
    void MakeIcon();
    void SayNoStatusArea();
    void ReplyToWaiters();
    // Raises `window` and asks to activate it, with the activation token
    // handed over, if any.
    void BringForward(QWidget& window);
    void SetStartAtLogin(bool on);
    // The menu item 登入時啟動 with its state, checked and in words.
    void ShowStartAtLogin();
    QString ProgramForAutostart() const;

    std::unique_ptr<TrayClock> systemClock_;
    TrayClock* clock_;
    TrayNotifier notify_;
    QSystemTrayIcon* icon_ = nullptr;
    QIcon picture_;  // today's face, for the icon when it is made
    QString tip_;
    QTimer areaLook_;
    QElapsedTimer areaWait_;
    QMenu* menu_;
    QAction* startAtLogin_;
    CaldavSync* caldav_;
    QTimer midnight_;
    QTimer remindRetry_;
    PathWatch* anniversaryWatch_;
    PathWatch* officialWatch_;
    PathWatch* zoneWatch_;
    ClockSetWatch* clockSet_;
    bool watching_ = false;
    bool anniversaryFileThere_ = false;  // at the last read
    TDateTime today_ = 0;
    IconFace face_;
    bool faceShown_ = false;
    AnniversaryFile anniversaries_;
    bool reminding_ = false;   // a notification on its way
    bool remindAgain_ = false;  // something changed meanwhile
    bool remindFailed_ = false; // no notification service took the last one
    std::string toldError_;     // the anniversary file's error last told
    QPointer<TFRM_Date> dialog_;
    QPointer<TForm1> touch_;
    QPointer<AnniversaryWindow> anniversaryWindow_;
    QPointer<IcsExportWindow> icsWindow_;
    QPointer<AlmanacWindow> almanacWindow_;
    QList<QDBusMessage> waitingForFrame_;
    QString activationToken_;  // for the window about to be brought forward
};

// Sends a notification to org.freedesktop.Notifications with the program's
// desktop-entry hint; `done` learns whether the server took it. The body is
// sent as it is: a server may read it as markup.
void SendNotification(const QString& summary, const QString& body, const std::function<void(bool)>& done);
