// The touch calendar frame: one month page for touch use. Swipes over the
// header and the grid change months and years, a press (or a long tap) on a
// day chooses it, and the "今天" badge returns to today.
#pragma once

#include <QAction>
#include <QPointer>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CalendarApplication.h"
#include "CalendarController.h"
#include "DateSettings.h"
#include "Fonts.h"
#include "Swipe.h"

class QLineEdit;

// The long tap, the one interactive gesture the cell labels enable.
inline constexpr std::uint16_t igiLongTap = LongTapGestureID;

// What a gesture handler receives.
struct TGestureEventInfo {
    std::uint16_t GestureID = 0;
    QPointF Location;
};

// What times a long tap: the frame starts it with its LongTapDelay when a
// press begins on a cell or a header number, and stops it when the press
// moves off or ends; if it runs out first, the long tap fires. The frame's own
// runs on the event loop; a test sets one whose time it moves on by hand.
class LongTapTimer {
public:
    virtual ~LongTapTimer() = default;
    virtual void Start(int ms) = 0;
    virtual void Stop() = 0;
    std::function<void()> RunOut;  // set by the frame
};

// An invisible container; with pointer hits on, it takes presses so that a
// stroke begun over it can be followed.
class TLayout : public QWidget {
public:
    TLayout(QWidget* parent, const QString& objectName, bool hitTest);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The gesture table: which swipe over which control runs which action.
class TGestureManager : public QObject {
public:
    explicit TGestureManager(QObject* parent);
    int Sensitivity = 80;

    void Add(QWidget* control, SwipeDirection gesture, QAction* action);
    // Runs the action bound to `gesture` over `control`; false when none is.
    bool Run(QWidget* control, SwipeDirection gesture) const;

private:
    struct Entry {
        QPointer<QWidget> control;
        SwipeDirection gesture;
        QPointer<QAction> action;
    };
    std::vector<Entry> entries_;
};

class Tfram_Calendar : public QWidget, public CalendarWindow {
    Q_OBJECT
public:
    explicit Tfram_Calendar(QWidget* parent = nullptr);

    // The frame's set-up; the host calls it when it is first shown. A second
    // call does nothing: the cells exist once.
    void InitFrame();

    // Declared for callers of the frame; nothing in the program uses them.
    std::uint8_t FPicture_AlphaBlend = 0;
    QPixmap FPicture;
    QLineEdit* YearEdit = nullptr;
    QLineEdit* MonthEdit = nullptr;
    QLineEdit* DayEdit = nullptr;
    QLabel* ChDateLabel = nullptr;

    float def_DayHeight = 0;
    // How long a press must be held to be a long tap; tests may shorten it.
    int LongTapDelay = LongTapDelayMs;
    // Replaces the timer of the long tap (the frame's own runs on the event loop).
    void SetLongTapTimer(std::unique_ptr<LongTapTimer> timer);
    TDateTime NDate = 0;
    // The page, the cursor, the cells (DayLabels, LunarLabels), the day grid
    // (Days, made by InitFrame; the frame's focus goes to it), the status line
    // (Status), the menus' work, the keys and the wheel are the controller's
    // (CalendarWindow).
    std::int32_t& click_Day = Calendar.ClickDay;

    // The controls, each under its parent, in painting order.
    TLayout* lay_Calendar;
    TShape* rect_Year;
    TLayout* lay_MonthTouch;
    TLabel* lbl_ChooseMonth;
    TLabel* Label11;
    TLayout* lay_YearTouch;
    TLabel* Label13;
    TLabel* lbl_ChooseYear;
    TLabel* lbl_BackMonth;
    TLabel* lbl_BackYear;
    TShape* rect_Footer;
    TLabel* lbl_Star;
    TLabel* lbl_ChnDateShow;
    TLabel* lbl_Vaction;
    TShape* rect_Today;
    TLabel* lbl_TodayDay;
    TShape* rect_Week;
    std::array<TLabel*, 8> WeekdayLabels{};  // Label1 ... Label7 at 1..7
    TLayout* lay_Choose;
    TShape* Choose_Box;
    TLabel* Choose_CNday1;
    TLabel* Choose_Day1;

    TGestureManager* GestureManager1;
    QObject* ActionList1;
    QAction* Call_PriorMonth;
    QAction* Call_NextMonth;
    QAction* Call_PriorYear;
    QAction* Call_NextYear;
    QAction* Call_PresentDay;
    QAction* Call_DayMouseDown;
    QMenu* MenuMonth;
    QMenu* MenuYear;

    // Action handlers.
    void Call_PriorMonthExecute();
    void Call_NextMonthExecute();
    void Call_PriorYearExecute();
    void Call_NextYearExecute();
    void Call_PresentDayExecute();
    void Call_DayMouseDownExecute();
    // Cell handlers; `sender` is the label of the event.
    void Choose_Day1Click(TLabel* sender);
    void Choose_Day1MouseDown(TLabel* sender);
    void Choose_Day1Gesture(TLabel* sender, const TGestureEventInfo& info, bool& handled);
    void Choose_CNday1Click(TLabel* sender);
    void Choose_CNday1MouseDown(TLabel* sender);
    void Choose_CNday1Gesture(TLabel* sender, const TGestureEventInfo& info, bool& handled);
    void MenuMonthClick(QAction* sender);
    void MenuYearClick(QAction* sender);

    void CreateDayCells();
    // Copies the page's fields into the controls.
    void ShowPage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildActions();
    void Follow(QWidget* control);
    QWidget* TouchAreaOf(QWidget* w) const;
    void LongTapFired();

    bool initialised_ = false;

    // The stroke being followed: where it began, when (the press event's own
    // timestamp, so that a stroke's duration is the user's, not the time the
    // program took to handle it), and over which area.
    struct Press {
        bool active = false;
        QPointF start;
        quint64 startTime = 0;
        QPointer<QWidget> area;
        QPointer<QWidget> target;  // the control pressed
        bool held = false;         // a long tap fired
        bool moved = false;        // left the long-tap tolerance
    } press_;
    std::unique_ptr<LongTapTimer> longTap_;
};
