// Where the session shows status icons: a StatusNotifierItem host (the
// panels of KDE, LXQt, Xfce with its plug-in, GNOME with AppIndicator) or an
// XEmbed system tray (tint2, older panels). At login the icon often starts
// before the panel; the icon is made only once one of them is there, since Qt
// chooses between the two for good when the first icon is made.
#pragma once

enum class StatusArea { None, Notifier, XEmbed };

// What the session offers now: a registered StatusNotifierItem host first,
// else the owner of the X screen's system tray selection.
StatusArea FindStatusArea();

// How long the icon waits at start for a status area before it is made
// anyway (to dock into a tray that comes later) and the note that none is
// there is sent: LUNAR_CALENDAR_STATUS_AREA_WAIT seconds (0 to 3600), else 60.
int StatusAreaWaitMs();
