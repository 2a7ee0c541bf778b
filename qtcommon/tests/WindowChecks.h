// Checks both calendar windows' tests share: whether a window still shows a
// whole, consistent month page, with expectations worked out here from the
// calendar itself (QDate), the star-sign bounds and a table of known days,
// not from the page model the window uses.
#pragma once

#include <array>
#include <optional>

#include <QColor>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "Labels.h"
#include "Navigation.h"

// Where a window places its grid and its selection box.
struct GridLayout {
    QPoint firstDay;    // the day label of cell 1
    QPoint firstLunar;  // the caption label of cell 1
    int columnPitch;
    int rowPitch;
    QSize daySize;
    QSize lunarSize;
    QPoint boxOffsetDay;                   // the box after a composition or a press on a day label
    std::optional<QPoint> boxOffsetLunar;  // after a press on a caption; none when the box keeps to the day label
    int daySizePixels;                     // font size of a day number after a composition
    QList<int> captionSizesPixels;         // font sizes a caption may have
};

// The controls a window shows its page in, and its cursor.
struct WindowView {
    PageVariant variant;
    const TLabel* month;
    const TLabel* year;
    const TLabel* backYear;
    const TLabel* backMonth;
    const TLabel* chineseDate;
    const TLabel* festival;
    const TLabel* starSign;
    const std::array<TLabel*, CellCount + 1>* days;
    const std::array<TLabel*, CellCount + 1>* lunars;
    const QWidget* box;
    const CalendarCursor* cursor;
    GridLayout grid;
};

// Empty when the window shows a whole page: the header, the background
// numbers, every cell (text, visibility, place, day colour, tag), the box on
// the cursor's day and the three lines of that day. Otherwise what is wrong.
QString CheckWindowPage(const WindowView& view);

// The star sign of a day, from the sign bounds of the western zodiac (two
// for 23 August, which lies between the bounds of its month).
QStringList ExpectedStarSigns(QDate date, bool simplifiedFish);

// A day whose texts are known, written out by hand.
struct KnownDay {
    QDate date;
    QString chineseDate;
    QString dialogFestival, frameFestival;
    QString dialogCaption, frameCaption;  // the caption of the day's cell
    QColor dialogCaptionColour, frameCaptionColour;
};
const std::vector<KnownDay>& KnownDays();
const KnownDay* FindKnownDay(QDate date);

// Empty when the chosen day's lines and its cell's caption are those of the
// known day.
QString CheckKnownDay(const WindowView& view, const KnownDay& day);

// The cell of a date within its month's page (1..37).
int CellOfDate(QDate date);

// The family a font really resolves to on this machine.
QString ResolvedFamily(const QFont& font);

// A widget drawn alone (without its children) over a transparent image.
QImage RenderAlone(const QWidget& widget);

// Empty when a label draws its text in its font colour, placed as its
// alignment says (left, right or centred; in the top or bottom half for top
// or bottom), and nothing else; otherwise what is wrong.
QString CheckInk(const TLabel& label);

// The monkeys' input beyond the pointer: one notch of the mouse wheel over a
// point of a window, and key number `index` (0 to MonkeyKeyCount - 1) of the
// windows' keyboard list and a few others, with and without Ctrl or Shift.
void SendWheel(QWidget& window, QPoint at, int delta);
inline constexpr int MonkeyKeyCount = 21;
void SendMonkeyKey(QWindow* window, int index);
