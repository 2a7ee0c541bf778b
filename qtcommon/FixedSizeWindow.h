// A window of one size, such as the date dialog, on every desktop.
#pragma once

#include <QSize>

class QWidget;

// Gives `window` the one size `size`, and keeps it there: it is fixed (its smallest and
// largest sizes the same, which the window manager or compositor is told).
// Qt's own Wayland decorations (drawn where the compositor draws none: weston,
// GNOME) still offer maximize, and a compositor may grant it; a maximized
// window must take the size it is given, which a fixed size forbids (weston
// ends the program for it). Asked to be maximized or full screen, the window
// takes the size it is given for the moment and returns to normal at once.
void KeepFixedSize(QWidget& window, QSize size);
