/*
 * Builds the controls of a one-month touch calendar, hands those that show data to the shared
 * controller, and turns strokes and long presses into its commands. The constructor makes the
 * controls, then the actions and the gesture table that refer to them, then the long-tap timer.
 * InitFrame must follow before there are day cells or a month to show. From then on the frame
 * watches its controls through an event filter: a press is recorded in press_, movement or release
 * stops the timer, and a release is classified as a swipe and looked up in the gesture table,
 * whose actions call the controller.
 */
#include "F_Calendar.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <cmath>


namespace {

// The frame's labels take their font family from the style: a clean CJK sans
// for texts, and a sans of clear, light digits for the numbers.
const QString StyleFamily = u"WenQuanYi Micro Hei"_qs;
const QString StyleDigitsFamily = u"DejaVu Sans"_qs;
constexpr int StyleFontSize = 13;  // the style's size for labels that take it
constexpr int TemplateCaptionSize = 12;

// Reads the value as 0xAARRGGBB and keeps its alpha byte, which a QColor built straight from the
// number would ignore.
QColor Argb(unsigned v) { return QColor::fromRgba(v); }

TLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, int size, bool bold, bool italic, QColor colour,
                  Qt::Alignment alignment, const QString& text, bool autoSize)
{
    auto* label = new TLabel(parent, QString::fromLatin1(name));
    label->setGeometry(geometry);
    // The first text decides the font for good: "2016" gets the digits family, "月" or "lbl_Star"
    // the text family. An empty text must start as false, since the loop would not run and would
    // leave it counted as a number.
    bool digits = !text.isEmpty();
    for (QChar c : text) digits = digits && c.isDigit();
    label->setFont(DesignFont(digits ? StyleDigitsFamily : StyleFamily, size, bold, italic));
    label->SetFontColour(colour);
    label->setAlignment(alignment);
    label->SetLabelText(text);
    label->SetAutoSize(autoSize);
    return label;
}

// The long tap's timer on the event loop.
class EventLoopLongTapTimer : public LongTapTimer {
public:
    EventLoopLongTapTimer()
    {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire 5% early, before the half second
        // RunOut stays empty until SetLongTapTimer fills it, and calling an empty std::function
        // throws, hence the test. With the timer as context object, the connection ends with it.
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            if (RunOut) RunOut();
        });
    }
    // Starting a timer that is still running begins the count again, so a new press gets the full
    // delay.
    void Start(int ms) override { timer_.start(ms); }
    void Stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

// The name serves as both text and object name. The list is the action's parent and deletes it.
QAction* MakeAction(QObject* list, const char* name)
{
    auto* action = new QAction(QString::fromLatin1(name), list);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

}  // namespace

// ---- small kinds --------------------------------------------------------------

TLayout::TLayout(QWidget* parent, const QString& objectName, bool hitTest) : QWidget(parent)
{
    setObjectName(objectName);
    if (!hitTest) setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A plain QWidget ignores a press and passes it on to its parent. Accepting it makes this widget
// the one that receives the moves and the release too, which the frame's filter needs to follow
// the stroke.
void TLayout::mousePressEvent(QMouseEvent* event) { event->accept(); }

TGestureManager::TGestureManager(QObject* parent) : QObject(parent) { setObjectName(u"GestureManager1"_qs); }

void TGestureManager::Add(QWidget* control, SwipeDirection gesture, QAction* action)
{
    entries_.push_back({control, gesture, action});
}

// Takes the first entry that fits, so a second binding for the same control and direction is
// reached only if the first one's action has been destroyed. The pointers clear themselves on
// destruction; a null `control` would therefore match an entry whose control is gone, and callers
// must pass a live one.
bool TGestureManager::Run(QWidget* control, SwipeDirection gesture) const
{
    for (const Entry& e : entries_)
        if (e.control == control && e.gesture == gesture && e.action) {
            e.action->trigger();
            return true;
        }
    return false;
}

// ---- the frame ------------------------------------------------------------------

Tfram_Calendar::Tfram_Calendar(QWidget* parent) : QWidget(parent), CalendarWindow(*this, PageVariant::Frame)
{
    setObjectName(u"fram_Calendar"_qs);
    resize(537, 515);
    // The focus goes to the day grid (InitFrame), not to the frame itself.
    setFocusPolicy(Qt::NoFocus);
    // The controls come first: BuildActions connects to lbl_TodayDay and binds swipes to the touch
    // areas, which are uninitialised pointers until then.
    BuildControls();
    BuildActions();
    SetLongTapTimer(std::make_unique<EventLoopLongTapTimer>());
}

void Tfram_Calendar::SetLongTapTimer(std::unique_ptr<LongTapTimer> timer)
{
    // On the first call, from the constructor, there is no timer yet. Later, the old one is
    // stopped before it is replaced, so a press under way loses its long tap. The new timer must
    // not be null, as its callback is set at once.
    if (longTap_) longTap_->Stop();
    longTap_ = std::move(timer);
    longTap_->RunOut = [this] { LongTapFired(); };
}

void Tfram_Calendar::BuildControls()
{
    lay_Calendar = new TLayout(this, u"lay_Calendar"_qs, true);
    // Four bands fill the 400 units from top to bottom: header 0 to 55, weekdays 55 to 79, grid 79
    // to 345, footer 345 to 400. Changing one height means moving the bands below it. Geometry is
    // relative to the parent, so lbl_TodayDay at (-1, -1) inside rect_Today inside the footer lies
    // at (286, 349) here.
    lay_Calendar->setGeometry(0, 0, 360, 400);

    // The menus must exist before the header numbers are made, as those take them as their popup
    // menus.
    MenuMonth = Calendar.MakeMonthMenu([](int i) { return u"MenuMonth_"_qs + QString::number(i); });
    MenuYear = Calendar.MakeYearMenu();

    const QColor black = Argb(0xFF000000), red = Argb(0xFFFF0000), blue = Argb(0xFF0000FF);
    const QColor outline = black;

    rect_Year = new TShape(lay_Calendar, u"rect_Year"_qs, TShape::Kind::Rectangle, Argb(0xFFF7C9AD), outline);
    rect_Year->setGeometry(0, 0, 360, 55);
    lay_MonthTouch = new TLayout(rect_Year, u"lay_MonthTouch"_qs, true);
    lay_MonthTouch->setGeometry(0, 0, 150, 55);
    lbl_ChooseMonth = MakeLabel(lay_MonthTouch, "lbl_ChooseMonth", {40, 5, 42, 48}, 36, true, false, blue,
                                Qt::AlignRight | Qt::AlignVCenter, u"01"_qs, true);
    lbl_ChooseMonth->SetPopupMenu(MenuMonth);
    Label11 = MakeLabel(lay_MonthTouch, "Label11", {85, 20, 22, 33}, 22, true, false, black,
                        Qt::AlignLeft | Qt::AlignVCenter, u"月"_qs, true);
    lay_YearTouch = new TLayout(rect_Year, u"lay_YearTouch"_qs, true);
    lay_YearTouch->setGeometry(210, 0, 150, 55);
    Label13 = MakeLabel(lay_YearTouch, "Label13", {95, 20, 22, 33}, 22, true, false, black,
                        Qt::AlignLeft | Qt::AlignVCenter, u"年"_qs, true);
    lbl_ChooseYear = MakeLabel(lay_YearTouch, "lbl_ChooseYear", {10, 5, 83, 48}, 36, true, false, blue,
                               Qt::AlignRight | Qt::AlignVCenter, u"2016"_qs, true);
    lbl_ChooseYear->SetPopupMenu(MenuYear);

    // The two large pale numbers share the grid's area, the year from 79 to 200 and the month from
    // 200 to 345. They are made before lay_Choose because later siblings lie on top: the days are
    // painted over them, and presses there go to the grid.
    lbl_BackMonth = MakeLabel(lay_Calendar, "lbl_BackMonth", {0, 200, 360, 145}, 85, true, true, Argb(0xFFCDD3EB),
                              Qt::AlignCenter, u"10"_qs, false);
    lbl_BackYear = MakeLabel(lay_Calendar, "lbl_BackYear", {0, 79, 360, 121}, 85, true, true, Argb(0xFFF2D6CC),
                             Qt::AlignCenter, u"2016"_qs, false);

    rect_Footer = new TShape(lay_Calendar, u"rect_Footer"_qs, TShape::Kind::Rectangle, Argb(0xFF303442), outline);
    rect_Footer->setGeometry(0, 345, 360, 55);
    lbl_Star = MakeLabel(rect_Footer, "lbl_Star", {8, 3, 39, 16}, StyleFontSize, false, false, Argb(0xFFFFFF00),
                         Qt::AlignLeft | Qt::AlignVCenter, u"lbl_Star"_qs, true);
    lbl_ChnDateShow = MakeLabel(rect_Footer, "lbl_ChnDateShow", {8, 27, 93, 16}, StyleFontSize, false, false,
                                Argb(0xFFFFFF00), Qt::AlignLeft | Qt::AlignVCenter, u"lbl_ChnDateShow"_qs, true);
    lbl_Vaction = MakeLabel(rect_Footer, "lbl_Vaction", {70, 3, 58, 16}, StyleFontSize, false, false,
                            Argb(0xFFFFF0F5), Qt::AlignLeft | Qt::AlignVCenter, u"lbl_Vaction"_qs, true);
    rect_Today = new TShape(rect_Footer, u"rect_Today"_qs, TShape::Kind::Ellipse, Argb(0xFFFFFF00), outline);
    rect_Today->setGeometry(287, 5, 61, 42);
    lbl_TodayDay = MakeLabel(rect_Today, "lbl_TodayDay", {-1, -1, 63, 44}, 16, true, false, red, Qt::AlignCenter,
                             u"今天"_qs, false);

    rect_Week = new TShape(lay_Calendar, u"rect_Week"_qs, TShape::Kind::Rectangle, Argb(0xFFF7E3BE), outline);
    rect_Week->setGeometry(0, 55, 360, 24);
    static constexpr const char16_t* Weekdays[7]{u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
    // Slot 0 stays null so that the index matches the label's number. Columns are 50 apart,
    // starting at 10, in step with the grid's: label 7 starts at 10 + 50 * 6 = 310. The first and
    // last, Sunday and Saturday, are red.
    for (int i = 1; i <= 7; ++i) {
        const QByteArray name = "Label" + QByteArray::number(i);
        WeekdayLabels[static_cast<std::size_t>(i)] =
            MakeLabel(rect_Week, name.constData(), {10 + 50 * (i - 1), 2, 40, 20}, StyleFontSize, false, false,
                      i == 1 || i == 7 ? red : black, Qt::AlignCenter, QString::fromUtf16(Weekdays[i - 1]), false);
    }

    lay_Choose = new TLayout(lay_Calendar, u"lay_Choose"_qs, true);
    lay_Choose->setGeometry(0, 79, 360, 266);
    HideDayCellsFromScreenReaders(*lay_Choose, {});
    Choose_Box = new TShape(lay_Choose, u"Choose_Box"_qs, TShape::Kind::Rectangle, Argb(0xFF7FE97F), outline);
    Choose_Box->setGeometry(10, 6, 43, 40);
    // The box has no event filter of its own. Letting presses through to the control beneath keeps
    // a stroke that begins on the chosen day from being lost.
    Choose_Box->setAttribute(Qt::WA_TransparentForMouseEvents);
    // This caption and the day number below stay hidden and are handed to the controller in
    // Attach. They have the place of the top left cell, with the caption 18 units under the
    // number.
    Choose_CNday1 = MakeLabel(lay_Choose, "Choose_CNday1", {10, 24, 43, 20}, TemplateCaptionSize, false, false,
                              Argb(0xFFFA8072), Qt::AlignCenter, u"初一"_qs, false);
    Choose_CNday1->hide();
    Choose_Day1 = MakeLabel(lay_Choose, "Choose_Day1", {10, 6, 43, 20}, 16, true, false, black, Qt::AlignCenter,
                            u"1"_qs, false);
    Choose_Day1->hide();
    HideDayCellsFromScreenReaders(*lay_Choose, {Choose_CNday1, Choose_Day1});

    Calendar.Attach({{lbl_ChooseMonth, lbl_ChooseYear, lbl_BackYear, lbl_BackMonth, lbl_ChnDateShow, lbl_Vaction,
                      lbl_Star},
                     Choose_Box, lbl_TodayDay, rect_Today, Choose_Day1, Choose_CNday1, lay_Choose, 50,
                     nullptr});
    // Strokes over the cells are followed as over the grid.
    Calendar.CellMade = [this](TLabel& cell) { Follow(&cell); };

    // A filter sees just the events sent to its own widget, so the labels lying on the touch areas
    // need one as well as the areas themselves. The day cells do not exist yet; the CellMade hook
    // above has to be set before InitFrame creates them.
    for (QWidget* w : std::initializer_list<QWidget*>{lay_MonthTouch, lbl_ChooseMonth, Label11, lay_YearTouch, Label13,
                                                      lbl_ChooseYear, lay_Choose})
        Follow(w);
}

void Tfram_Calendar::BuildActions()
{
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(u"ActionList1"_qs);
    Call_PriorMonth = MakeAction(ActionList1, "Call_PriorMonth");
    Call_NextMonth = MakeAction(ActionList1, "Call_NextMonth");
    Call_PriorYear = MakeAction(ActionList1, "Call_PriorYear");
    Call_NextYear = MakeAction(ActionList1, "Call_NextYear");
    Call_PresentDay = MakeAction(ActionList1, "Call_PresentDay");
    Call_DayMouseDown = MakeAction(ActionList1, "Call_DayMouseDown");
    connect(Call_PriorMonth, &QAction::triggered, this, &Tfram_Calendar::Call_PriorMonthExecute);
    connect(Call_NextMonth, &QAction::triggered, this, &Tfram_Calendar::Call_NextMonthExecute);
    connect(Call_PriorYear, &QAction::triggered, this, &Tfram_Calendar::Call_PriorYearExecute);
    connect(Call_NextYear, &QAction::triggered, this, &Tfram_Calendar::Call_NextYearExecute);
    connect(Call_PresentDay, &QAction::triggered, this, &Tfram_Calendar::Call_PresentDayExecute);
    connect(Call_DayMouseDown, &QAction::triggered, this, &Tfram_Calendar::Call_DayMouseDownExecute);
    // The badge triggers the action instead of calling its handler, so both ways to return to
    // today take the same path.
    connect(lbl_TodayDay, &TLabel::Click, Call_PresentDay, &QAction::trigger);

    GestureManager1 = new TGestureManager(this);
    GestureManager1->Sensitivity = 80;
    // Left and up go back, right and down go forward. Over the grid, sideways strokes change the
    // month and vertical ones the year; the header halves answer sideways strokes alone, so an
    // upward swipe over the month finds no entry and does nothing.
    GestureManager1->Add(lay_MonthTouch, SwipeDirection::Left, Call_PriorMonth);
    GestureManager1->Add(lay_MonthTouch, SwipeDirection::Right, Call_NextMonth);
    GestureManager1->Add(lay_YearTouch, SwipeDirection::Left, Call_PriorYear);
    GestureManager1->Add(lay_YearTouch, SwipeDirection::Right, Call_NextYear);
    GestureManager1->Add(lay_Choose, SwipeDirection::Left, Call_PriorMonth);
    GestureManager1->Add(lay_Choose, SwipeDirection::Right, Call_NextMonth);
    GestureManager1->Add(lay_Choose, SwipeDirection::Up, Call_PriorYear);
    GestureManager1->Add(lay_Choose, SwipeDirection::Down, Call_NextYear);
}

void Tfram_Calendar::InitFrame()
{
    // The host calls this at each showing. Without the guard, showing the window again would make
    // a second set of cells and jump back to the start date.
    if (initialised_) return;
    initialised_ = true;
    Calendar.SetUp();
    // CreateDayCells reads this height, so it must be set first. The cells in turn must exist
    // before StartAt shows a month in them, and setFocus comes after them because it relies on the
    // focus proxy set there.
    def_DayHeight = 40;
    CreateDayCells();
    NDate = StartDateOrToday();
    Calendar.StartAt(NDate);
    setFocus();
}

void Tfram_Calendar::CreateDayCells()
{
    // The height is a float and is rounded to the nearest whole unit. Days exists once this call
    // returns, so the focus lines have to stay below it.
    Calendar.CreateDayCells(static_cast<int>(std::lround(def_DayHeight)));
    setFocusProxy(Days);
    setTabOrder(Days, lbl_TodayDay);
}

void Tfram_Calendar::Call_PriorMonthExecute() { Calendar.PriorMonth(); }
void Tfram_Calendar::Call_NextMonthExecute() { Calendar.NextMonth(); }
void Tfram_Calendar::Call_PriorYearExecute() { Calendar.PriorYear(); }
void Tfram_Calendar::Call_NextYearExecute() { Calendar.NextYear(); }
void Tfram_Calendar::Call_PresentDayExecute() { Calendar.PresentDay(); }
void Tfram_Calendar::Call_DayMouseDownExecute() { Calendar.DayMouseDown(); }

// The four click and press handlers differ only in the anchor, which tells the controller whether
// the day number or the caption was hit. `sender` should be a cell's label, since CellOf gives 0
// for others and no check is made here.
void Tfram_Calendar::Choose_Day1Click(TLabel* sender) { Calendar.ClickCell(Calendar.CellOf(sender), CellAnchor::DayLabel); }
void Tfram_Calendar::Choose_Day1MouseDown(TLabel* sender)
{
    Calendar.PressCell(Calendar.CellOf(sender), CellAnchor::DayLabel);
}
void Tfram_Calendar::Choose_CNday1Click(TLabel* sender)
{
    Calendar.ClickCell(Calendar.CellOf(sender), CellAnchor::LunarLabel);
}
void Tfram_Calendar::Choose_CNday1MouseDown(TLabel* sender)
{
    Calendar.PressCell(Calendar.CellOf(sender), CellAnchor::LunarLabel);
}

// The gesture handlers leave the gesture unhandled, for the grid to see.
void Tfram_Calendar::Choose_Day1Gesture(TLabel*, const TGestureEventInfo& info, bool&) { Calendar.LongTap(info.GestureID); }
void Tfram_Calendar::Choose_CNday1Gesture(TLabel*, const TGestureEventInfo& info, bool&)
{
    Calendar.LongTap(info.GestureID);
}

void Tfram_Calendar::MenuMonthClick(QAction* sender) { Calendar.PickMonth(*sender); }
void Tfram_Calendar::MenuYearClick(QAction* sender) { Calendar.PickYear(*sender); }
void Tfram_Calendar::ShowPage() { Calendar.ShowPage(); }

// ---- strokes and long taps ---------------------------------------------------------

void Tfram_Calendar::Follow(QWidget* control) { control->installEventFilter(this); }

// Climbs from the pressed control to the area the gesture table knows: a day cell leads to
// lay_Choose, lbl_ChooseMonth to lay_MonthTouch. Null, or a control outside the three areas, gives
// null.
QWidget* Tfram_Calendar::TouchAreaOf(QWidget* w) const
{
    for (; w && w != this; w = w->parentWidget())
        if (w == lay_MonthTouch || w == lay_YearTouch || w == lay_Choose) return w;
    return nullptr;
}

// Only watches: the base class returns false, so the controls still get their events, after this
// function has seen them.
bool Tfram_Calendar::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {  // the second press of a quick pair begins a stroke too
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) break;
        press_.active = true;
        // Global coordinates keep the distance independent of the control that receives the event.
        press_.start = e->globalPosition();
        press_.startTime = e->timestamp();
        // The area is settled at the press. A stroke that starts on the grid and ends over the
        // header still counts as one over the grid.
        press_.area = TouchAreaOf(widget);
        press_.target = widget;
        press_.held = press_.moved = false;
        // Day cells and the two header numbers can be long-tapped. A press on empty grid starts no
        // timer but can still become a swipe.
        const auto* label = qobject_cast<TLabel*>(widget);
        if (label && (Calendar.CellOf(label) != 0 || label == lbl_ChooseMonth || label == lbl_ChooseYear))
            longTap_->Start(LongTapDelay);
        break;
    }
    case QEvent::MouseMove: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (!press_.active) break;
        const QPointF d = e->globalPosition() - press_.start;
        // Measures the straight distance from the start, not the path: (6, 5) is about 7.8 and
        // stays within the tolerance of 8, (6, 6) is about 8.5 and leaves it. Once set, `moved`
        // lasts until the next press, so coming back does not revive the long tap.
        if (std::hypot(d.x(), d.y()) > LongTapTolerance) {
            press_.moved = true;
            longTap_->Stop();
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton || !press_.active) break;
        // Stopped before anything else, so a short tap cannot turn into a long one after the
        // finger has left.
        longTap_->Stop();
        press_.active = false;
        const QPointF d = e->globalPosition() - press_.start;
        const double duration = static_cast<double>(e->timestamp() - press_.startTime);
        const Stroke stroke{d.x(), d.y(), duration, press_.held};
        // For example, (-90, 10) in 200 ms over the grid is Left and runs Call_PriorMonth; after a
        // long tap the same stroke gives None. The action runs at once, before the control handles
        // its own release.
        const SwipeDirection direction = ClassifyStroke(stroke);
        if (direction != SwipeDirection::None && press_.area) GestureManager1->Run(press_.area, direction);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Tfram_Calendar::LongTapFired()
{
    // The target is a guarded pointer and is null if the control was destroyed while pressed.
    if (!press_.active || press_.moved || !press_.target) return;
    // Set before the menu opens or the cell handler runs, so that whatever the finger does next is
    // not taken for a swipe.
    press_.held = true;
    auto* label = qobject_cast<TLabel*>(press_.target.data());
    if (!label) return;
    if (label == lbl_ChooseMonth || label == lbl_ChooseYear) {
        // popup() returns at once, unlike exec(), so the timer's callback is not held up while the
        // menu is open. It opens where the press began.
        label->PopupMenu()->popup(press_.start.toPoint());
        return;
    }
    const int cell = Calendar.CellOf(label);
    if (cell == 0) return;
    const TGestureEventInfo info{igiLongTap, label->mapFromGlobal(press_.start)};
    bool handled = false;
    // CellOf recognises both labels of a cell, so comparing with the cell's day label tells the
    // number from the caption.
    if (label == DayLabels[static_cast<std::size_t>(cell)]) Choose_Day1Gesture(label, info, handled);
    else Choose_CNday1Gesture(label, info, handled);
}
