// The status icon's picture: a small calendar leaf with today's lunar day,
// drawn for each size a panel asks for (16 to 64 device pixels), so that a
// panel at twice the scale gets a sharp picture rather than a blown-up one.
#pragma once

#include <QIcon>
#include <QImage>

#include "TrayTexts.h"

// The leaf at `pixels` x `pixels` device pixels: below 32 the lunar day as a
// number, from 32 up in words (as a number too when no installed font has
// the words' characters); a festive day on red, any other on white.
QImage DrawDayIcon(const IconFace& face, int pixels);

// The leaf drawn for any size it is asked for: 16 to 64 pixels offered to a
// StatusNotifierItem host, and painted at the size of an XEmbed tray's
// window, whatever the tray made it. A window larger than any cell (64) is a
// copy the tray scales down into its cell: it gets the small leaf, the number.
QIcon DayIcon(const IconFace& face);
