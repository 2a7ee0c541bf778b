// Qt building blocks both calendar windows share: the label, shape and menu
// kinds their designs use, the fonts, the locale's month names, the way a
// month page reaches the labels, the calendar's keys and wheel, and what
// screen readers and tooltips tell of the days.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QString>
#include <QWidget>

#include "MonthPage.h"

class QKeyEvent;
class QWheelEvent;

QString ToQString(std::u16string_view text);
std::u16string FromQString(const QString& text);

// A page colour in the variant's encoding (Dialog 0x00BBGGRR, Frame 0xAARRGGBB).
QColor ToQColor(CellColour colour, PageVariant variant);
CellColour FromQColor(const QColor& colour, PageVariant variant);

// Maps the font names of the designs to free fonts from Debian, keeping sizes
// and styles: 細明體 and 宋体 to AR PL UMing, 微軟正黑體 to WenQuanYi Micro Hei,
// Verdana to DejaVu Sans, Arial to Liberation Sans (Noto Sans CJK where one is
// missing and it is installed).
void InstallFontSubstitutes();

// A font by design name, pixel height, weight and slant.
QFont DesignFont(const QString& family, int pixelHeight, bool bold = false, bool italic = false);

// The process-wide date settings every window writes before its first page.
void ApplyFormatSettings();

// The date a window opens on: the one asked for on the command line, else today.
void SetRequestedStartDate(std::optional<TDateTime> date) noexcept;
TDateTime StartDateOrToday();

// LongMonthNames from a locale (the windows use QLocale::system()).
void FillLongMonthNames(const QLocale& locale);

// Set-up of a month menu: the actions "MenuMonth_1" ... "MenuMonth_12" found in
// `owner` take the month names of the format settings, January first.
void SetMonthMenuTexts(const QObject& owner);

// Fifteen decade submenus "1900" ... "2040", each with the ten years after its
// label (1901 ... 2050); every year action carries its year as data and runs
// `onYear`. The 15 submenus and 150 items are made when the menu first opens
// (or EnsureYearMenu asks for them), not while the window starts.
void FillYearMenu(QMenu& menu, const std::function<void(QAction*)>& onYear);
// Makes a year menu's submenus and items now, if not made yet.
void EnsureYearMenu(QMenu& menu);

// A label drawing its text only, over what lies below. It reports a press of
// any button (before the click) and a click: a primary-button press and
// release over the same label. With AutoSize on it fits its text, its left
// edge staying where it is (its right edge, when the text is right-aligned),
// within its maximum width and never past its parent's left edge; a text that
// needs more room is drawn condensed, as in a fixed-size label.
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent, const QString& objectName = {});

    void SetAutoSize(bool on);
    void SetLabelText(const QString& text);  // sets the text and fits it when AutoSize is on
    void SetFontColour(const QColor& colour);
    QColor FontColour() const;
    int Tag = 0;

    // The pop-up menu opened by a secondary-button click; none by default.
    void SetPopupMenu(QMenu* menu);
    QMenu* PopupMenu() const { return popup_; }

    // For screen readers: the label's role (Button for a label that acts,
    // ListItem for a day cell, whose press action chooses the day) and, for a
    // day cell, whether it holds the chosen day.
    QAccessible::Role AccessibleRole = QAccessible::StaticText;
    bool Chosen = false;
    // What the label stands for in words, worked out when asked; when set and
    // not empty it is the label's tooltip and its accessible description.
    std::function<QString()> Describe;

signals:
    void MouseDown(Qt::MouseButton button);
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Draws the text only. A fixed-size label whose text is wider than itself,
    // or a fitting one held narrower than its text, draws it condensed to its
    // width, so that nothing is cut off.
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    // Return, Enter and Space press a focused label whose role is Button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fit();
    bool autoSize_ = false;
    bool squeezed_ = false;  // fitted to less than its text needs
    bool primaryDown_ = false;
    QMenu* popup_ = nullptr;
};

// A filled rectangle or ellipse with a 1-pixel outline.
class TShape : public QWidget {
public:
    enum class Kind { Rectangle, Ellipse };
    TShape(QWidget* parent, const QString& objectName, Kind kind, QColor fill, QColor outline);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    QColor fill_, outline_;
};

// Shows one cell of a page in its two labels.
void ShowCell(const DayCell& cell, PageVariant variant, TLabel& day, TLabel& lunar);

// The controls a window shows its page in; cells 1..37 of the two arrays.
struct PageLabels {
    TLabel* Month;
    TLabel* Year;
    TLabel* BackYear;
    TLabel* BackMonth;
    TLabel* ChineseDate;
    TLabel* Festival;
    TLabel* StarSign;
    const std::array<TLabel*, CellCount + 1>* Days;
    const std::array<TLabel*, CellCount + 1>* Lunars;
    QWidget* Box;
};

// Copies the page's fields into the controls: texts, cells, and the box at its
// anchor label plus the offset (the cells must exist). The header labels are
// named for screen readers by what they show ("7月", "2017年"), and the box's
// cell is marked chosen.
void ShowPageInLabels(const MonthPage& page, PageVariant variant, const PageLabels& labels);

// What both windows tell screen readers of their shared controls: the 今天
// badge is a button, the month and year labels name the keys of their menus,
// and the two menus are named.
void NameControlsForScreenReaders(TLabel& today, TLabel& month, TLabel& year, QMenu& monthMenu, QMenu& yearMenu);

// The day cells' words: each label of a visible cell is described by
// DayDescriptionOf its date, as its tooltip and for the day grid's item that
// speaks for the cell (ScreenReader.h). `page` must outlive the labels.
void DescribeDayCells(const MonthPage& page, PageVariant variant, const std::array<TLabel*, CellCount + 1>& days,
                      const std::array<TLabel*, CellCount + 1>& lunars);

// Sees each event sent to screen readers for the days and the status line
// (SendAccessibleEvent), whether or not a screen reader listens; tests set it.
void SetAnnouncementObserver(std::function<void(const QAccessibleEvent&)> observer);

// ---- the keyboard, the wheel and the menus ----------------------------------

// What a key does in both windows.
enum class CalendarKey {
    None,
    PriorMonth,   // PageUp
    NextMonth,    // PageDown
    PriorYear,    // Ctrl+PageUp, Shift+PageUp
    NextYear,     // Ctrl+PageDown, Shift+PageDown
    Today,        // Home: chooses today, even on today's month (not the 今天 label's rule)
    DayBefore,    // Left
    DayAfter,     // Right
    WeekBefore,   // Up
    WeekAfter,    // Down
    CopyDay,      // Ctrl+C
    MonthMenu,    // M
    YearMenu,     // Y
};
CalendarKey CalendarKeyOf(const QKeyEvent& event);

// What a window does for the calendar's keys and the wheel.
struct CalendarActions {
    std::function<void()> PriorMonth, NextMonth, PriorYear, NextYear, Today;
    std::function<void(int days)> MoveDay;  // the chosen day `days` days on
    std::function<void()> CopyDay;
    QMenu* MonthMenu;
    QWidget* MonthLabel;  // the month menu opens below it
    QMenu* YearMenu;
    QWidget* YearLabel;
};

// Runs what a key does; false for a key that is none of the calendar's.
bool RunCalendarKey(const QKeyEvent& event, const CalendarActions& actions);

// The keys in words, one a line, as the windows' help shows them.
QString CalendarKeysHelp();

// Whole notches of the wheel, partial steps (touchpads) adding up across
// events; positive when the wheel turns up (away from the user).
class WheelNotches {
public:
    int Take(const QWheelEvent& event);
    // Turns a month a notch: up, the month before.
    void Turn(const QWheelEvent& event, const CalendarActions& actions);

private:
    int rest_ = 0;
};

// Ctrl+C: the chosen day in words (DayDescriptionOf) to the clipboard;
// nothing without a chosen day.
void CopyChosenDay(const MonthPage& page, PageVariant variant);

// A month menu (items carrying their month as data) and a year menu (decade
// submenus of items carrying their year) put a check mark on the month and
// the year `page` shows each time they open; the year menu opens with the
// shown year's decade, and its submenu with the year, highlighted.
void MarkShownMonthAndYear(QMenu& monthMenu, QMenu& yearMenu, const MonthPage& page);

// Opens a menu from the keyboard, just below the label it belongs to.
void OpenMenuBelow(QMenu& menu, QWidget& label);

// An application that catches what escapes an event handler, shows it in a
// message box and goes on. (The windows' handlers report their own failures
// the same way, before they reach the toolkit.)
class CalendarApplication : public QApplication {
public:
    CalendarApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Sets the process's memory allocator up for a window program (see the .cpp).
void TuneAllocator();

// A program: the application, `Window` as its main window (held in `global`
// while it lives), the event loop. `afterShow` sees the window once shown.
template <typename Window>
int RunCalendarWindow(int& argc, char** argv, const QString& displayName, Window*& global,
                      const std::function<void(QWidget&)>& afterShow)
{
    TuneAllocator();
    CalendarApplication app(argc, argv);
    QApplication::setApplicationDisplayName(displayName);
    InstallFontSubstitutes();
    Window window;
    global = &window;
    window.show();
    if (afterShow) afterShow(window);
    const int status = QApplication::exec();
    global = nullptr;
    return status;
}

// What CalendarApplication shows for an exception; tests replace it.
void ReportHandlerException(const QString& message);
void SetExceptionReporter(std::function<void(const QString&)> reporter);

// Runs a handler's work and reports what it raises right there, before the
// exception could cross the toolkit's own frames.
template <typename Operation>
void RunReportingFailures(Operation operation)
{
    try {
        operation();
    } catch (const std::exception& e) {
        ReportHandlerException(QString::fromUtf8(e.what()));
    }
}
