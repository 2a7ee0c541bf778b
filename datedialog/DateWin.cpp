#include "DateWin.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>
#include <QWindow>

#include <cmath>

#include "FixedSizeWindow.h"

TFRM_Date* FRM_Date = nullptr;

namespace {

constexpr int ClientWidth = 394;
constexpr int ClientHeight = 429;

const QColor Black(0, 0, 0);

TLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, const QFont& font, QColor colour,
                  Qt::Alignment alignment, const QString& text, bool fitText)
{
    auto* label = new TLabel(parent, QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(font);
    label->SetFontColour(colour);
    label->setAlignment(alignment);
    label->SetLabelText(text);
    label->SetAutoSize(fitText);
    return label;
}

// Qt's own light colours (those of its Fusion style without a desktop
// theme), on the dialog's white: the arrow buttons' colours under any theme.
// A theme's palette comes through the style's standard palette as well
// (GNOME's dark one through the GTK platform theme), so they are named here.
QPalette LightButtonColours()
{
    // One colour for each role, in the order of QPalette::ColorRole.
    static constexpr QRgb Normal[QPalette::NColorRoles]{
        0xFF000000, 0xFFEFEFEF, 0xFFFFFFFF, 0xFFCACACA, 0xFF9F9F9F, 0xFFB8B8B8, 0xFF000000,
        0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF767676, 0xFF308CC6, 0xFFFFFFFF,
        0xFF0000FF, 0xFFFF00FF, 0xFFF7F7F7, 0xFF000000, 0xFFFFFFDC, 0xFF000000, 0x80000000};
    static constexpr QRgb Disabled[QPalette::NColorRoles]{
        0xFFBEBEBE, 0xFFEFEFEF, 0xFFFFFFFF, 0xFFCACACA, 0xFFBEBEBE, 0xFFB8B8B8, 0xFFBEBEBE,
        0xFFFFFFFF, 0xFFBEBEBE, 0xFFEFEFEF, 0xFFFFFFFF, 0xFFB1B1B1, 0xFF919191, 0xFFFFFFFF,
        0xFF0000FF, 0xFFFF00FF, 0xFFF7F7F7, 0xFF000000, 0xFFFFFFDC, 0xFF000000, 0x80000000};
    QPalette palette;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, r, QColor::fromRgba(Normal[role]));
        palette.setColor(QPalette::Disabled, r, QColor::fromRgba(Disabled[role]));
    }
    return palette;
}

// Sets a font up (Qt does so when it first measures or draws with it).
void SetUpFont(const QFont& font) { QFontMetrics(font).height(); }

}  // namespace

// ---- pictures and small controls ----------------------------------------------

namespace {

constexpr int ArrowSide = 35;
const QPointF ArrowCentre(17.5, 17.5);

// The shaded disc under every arrow, painted in the screen's own pixels, so
// that a scaled screen gets a sharp disc.
QPixmap ArrowDisc(qreal pixelRatio)
{
    const int pixels = static_cast<int>(std::ceil(ArrowSide * pixelRatio - 0.01));
    QPixmap pixmap(pixels, pixels);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shade(ArrowCentre - QPointF(4, 4), 16);
    shade.setColorAt(0, QColor(0x5A, 0x9B, 0xF5));
    shade.setColorAt(1, QColor(0x0B, 0x3F, 0xB0));
    p.setPen(QPen(QColor(0x08, 0x2E, 0x80), 1));
    p.setBrush(shade);
    // Qt's raster engine hands a fill of more than about 100 spans to worker
    // threads, and starting them costs more than this small disc. Painted a
    // band of rows at a time, each fill stays small; rows are filled
    // independently, so the pixels are the same.
    constexpr int band = 8;
    for (int top = 0; top < ArrowSide; top += band) {
        p.setClipRect(0, top, ArrowSide, band);
        p.drawEllipse(ArrowCentre, 12.5, 12.5);
    }
    return pixmap;
}

}  // namespace

QPixmap ArrowGlyph(ArrowDirection direction, qreal pixelRatio)
{
    // The four buttons' discs are alike: the disc is painted once for the
    // screen's pixel ratio (most of a picture's cost, its gradient), and each
    // arrow on a copy of it.
    static QPixmap disc;
    if (disc.isNull() || disc.devicePixelRatio() != pixelRatio) disc = ArrowDisc(pixelRatio);
    QPixmap pixmap = disc;  // painting on it makes it a copy of its own
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A right-pointing arrow, turned for the other directions.
    const QPolygonF arrow({QPointF(-7, -2.5), QPointF(0, -2.5), QPointF(0, -7), QPointF(7.5, 0), QPointF(0, 7),
                           QPointF(0, 2.5), QPointF(-7, 2.5)});
    const int degrees = direction == ArrowDirection::Right ? 0
                        : direction == ArrowDirection::Down ? 90
                        : direction == ArrowDirection::Left ? 180
                                                            : 270;
    p.translate(ArrowCentre);
    p.rotate(degrees);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(arrow);
    return pixmap;
}

TBitBtn::TBitBtn(QWidget* parent, const QString& objectName, std::function<QPixmap(qreal)> glyph)
    : QPushButton(parent), drawGlyph_(std::move(glyph)), pressedLook_(new QTimer(this))
{
    setObjectName(objectName);
    setFocusPolicy(Qt::StrongFocus);
    pressedLook_->setSingleShot(true);
    pressedLook_->setInterval(100);
    connect(pressedLook_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void TBitBtn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);
    if (pressedLook_->isActive()) option.state |= QStyle::State_Sunken;
    const int shift = isDown() || pressedLook_->isActive() ? 1 : 0;
    // The picture follows the screen's pixel ratio, and its corner lies on a
    // whole pixel of the screen.
    const qreal ratio = devicePixelRatioF();
    if (glyph_.isNull() || glyph_.devicePixelRatio() != ratio) glyph_ = drawGlyph_(ratio);
    const auto corner = [ratio, shift](int room, int picture) {
        return (std::trunc((room * ratio - picture) / 2) + std::round(shift * ratio)) / ratio;
    };
    p.drawPixmap(QPointF(corner(width(), glyph_.width()), corner(height(), glyph_.height())), glyph_);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

void TBitBtn::keyPressEvent(QKeyEvent* event)
{
    // Every press is a click at once; an animated click would swallow the
    // presses that come while it runs.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->isAutoRepeat()) return;
        pressedLook_->start();
        update();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

TBevel::TBevel(QWidget* parent, const QString& objectName) : QWidget(parent) { setObjectName(objectName); }

void TBevel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    p.drawLine(0, height() - 2, width() - 1, height() - 2);
    p.setPen(Qt::white);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
}

// ---- the dialog -----------------------------------------------------------------

TFRM_Date::TFRM_Date(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      CalendarWindow(*this, PageVariant::Dialog)
{
    setObjectName(u"FRM_Date"_qs);
    setWindowTitle(u"日期選擇"_qs);
    // One size, also where a decoration offers maximize (Qt's own on Wayland).
    KeepFixedSize(*this, {ClientWidth, ClientHeight});
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setFont(DesignFont(u"宋体"_qs, 12));
    DescribeWindowForScreenReaders(*this, QAccessible::Dialog);
    BuildControls();
    // The lunar cells' font would be set up by the first paint. Setting a Ming
    // font up copies a 400 KB table (see TuneAllocator); now, the copy reuses
    // the heap pages the label fonts' copies left, not new ones behind the
    // cells and menus.
    SetUpFont(Cnday->font());
    FormCreate();
    // These two fit their texts from here on. Their design texts are
    // placeholders the first page has just replaced, so they are never
    // measured (the festival line's would load four large glyphs for nothing).
    for (TLabel* line : {lbl_ChnDateShow, lbl_Vaction}) line->SetAutoSize(true);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TFRM_Date::FocusWindowChanged);
}

void TFRM_Date::BuildControls()
{
    panel1 = new QWidget(this);
    panel1->setObjectName(u"panel1"_qs);
    panel1->setGeometry(0, 0, ClientWidth, ClientHeight);
    panel1->setAutoFillBackground(true);
    HideDayCellsFromScreenReaders(*panel1, {});

    MenuMonth = Calendar.MakeMonthMenu([](int i) { return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')); });
    for (int i = 1; i <= 12; ++i) MenuMonthItems[static_cast<std::size_t>(i)] = MenuMonth->actions()[i - 1];
    MenuYear = Calendar.MakeYearMenu();

    const Qt::Alignment centred = Qt::AlignCenter;
    lbl_BackYear = MakeLabel(panel1, "lbl_BackYear", {0, 54, 394, 153}, DesignFont(u"Verdana"_qs, 107, true, true),
                             QColor(0xFC, 0xE8, 0xD1), Qt::AlignHCenter | Qt::AlignBottom, u"2002"_qs, false);
    lbl_BackMonth = MakeLabel(panel1, "lbl_BackMonth", {0, 207, 394, 161}, DesignFont(u"Verdana"_qs, 133, true, true),
                              QColor(0xD8, 0xE6, 0xFE), Qt::AlignHCenter | Qt::AlignTop, u"6"_qs, false);
    shap_ChooseBox = new TShape(panel1, u"shap_ChooseBox"_qs, TShape::Kind::Rectangle, QColor(0x7E, 0xE2, 0x81),
                                QColor(0x00, 0x80, 0x00));
    shap_ChooseBox->setGeometry(18, 83, 43, 40);
    Shape1 = new TShape(panel1, u"Shape1"_qs, TShape::Kind::Rectangle, QColor(0xFA, 0xDB, 0xB8), Black);
    Shape1->setGeometry(0, 0, 394, 54);
    shp1 = new TShape(panel1, u"shp1"_qs, TShape::Kind::Rectangle, QColor(0x00, 0x40, 0x80), Black);
    shp1->setGeometry(0, 368, 394, 61);
    Bevel2 = new TBevel(panel1, u"Bevel2"_qs);
    Bevel2->setGeometry(13, 64, 362, 10);

    const QFont weekdayFont = DesignFont(u"細明體"_qs, 13);
    const QColor red(0xFF, 0, 0);
    Label2 = MakeLabel(panel1, "Label2", {19, 56, 42, 13}, weekdayFont, red, centred, u"星期日"_qs, true);
    Label3 = MakeLabel(panel1, "Label3", {71, 56, 42, 13}, weekdayFont, Black, centred, u"星期一"_qs, true);
    Label4 = MakeLabel(panel1, "Label4", {124, 56, 42, 13}, weekdayFont, Black, centred, u"星期二"_qs, true);
    Label5 = MakeLabel(panel1, "Label5", {176, 56, 42, 13}, weekdayFont, Black, centred, u"星期三"_qs, true);
    Label6 = MakeLabel(panel1, "Label6", {229, 56, 42, 13}, weekdayFont, Black, centred, u"星期四"_qs, true);
    Label7 = MakeLabel(panel1, "Label7", {334, 56, 42, 13}, weekdayFont, red, centred, u"星期六"_qs, true);
    Label8 = MakeLabel(panel1, "Label8", {281, 56, 42, 13}, weekdayFont, Black, centred, u"星期五"_qs, true);
    Cnday = MakeLabel(panel1, "Cnday", {18, 101, 40, 22}, DesignFont(u"細明體"_qs, 12), QColor(0x00, 0x40, 0x00),
                      centred, u"初一"_qs, false);
    Cnday->hide();
    HideDayCellsFromScreenReaders(*panel1, {Cnday});
    // The header band keeps its colour under any theme, and so do the texts on it.
    const QFont unitFont = DesignFont(u"微軟正黑體"_qs, 21, true);
    Label18 = MakeLabel(panel1, "Label18", {93, 14, 21, 26}, unitFont, Black, Qt::AlignLeft | Qt::AlignVCenter,
                        u"月"_qs, true);
    Label22 = MakeLabel(panel1, "Label22", {9, 374, 32, 16}, DesignFont(u"細明體"_qs, 16), QColor(0x00, 0xFF, 0xFF),
                        centred, u"星座"_qs, true);
    lbl_ChnDateShow = MakeLabel(panel1, "lbl_ChnDateShow", {9, 400, 105, 13}, DesignFont(u"細明體"_qs, 13),
                                QColor(0xFF, 0xFF, 0x00), centred, u"lbl_ChnDateShow"_qs, false);
    lbl_Vaction = MakeLabel(panel1, "lbl_Vaction", {213, 374, 92, 21}, DesignFont(u"細明體"_qs, 21, true),
                            QColor(0xF9, 0xC5, 0x95), centred, u"國定假日"_qs, false);
    day1 = MakeLabel(panel1, "day1", {18, 88, 40, 20}, DesignFont(u"Arial"_qs, 19, true), Black,
                     Qt::AlignHCenter | Qt::AlignTop, u"12"_qs, false);
    day1->hide();
    HideDayCellsFromScreenReaders(*panel1, {day1});
    Label9 = MakeLabel(panel1, "Label9", {329, 14, 21, 26}, unitFont, Black, Qt::AlignLeft | Qt::AlignVCenter,
                       u"年"_qs, true);
    Shape3 = new TShape(panel1, u"Shape3"_qs, TShape::Kind::Ellipse, QColor(0xFF, 0xFF, 0x00), Black);
    Shape3->setGeometry(323, 383, 65, 35);
    lbl_NowDay = MakeLabel(panel1, "lbl_NowDay", {323, 383, 65, 35}, DesignFont(u"微軟正黑體"_qs, 16, true), red,
                           centred, u"今天"_qs, false);
    const QFont headerFont = DesignFont(u"Verdana"_qs, 32, true);
    const QColor blue(0x00, 0x00, 0xFF);
    lbl_ChooseYear = MakeLabel(panel1, "lbl_ChooseYear", {235, 8, 92, 38}, headerFont, blue, centred, u"2002"_qs, false);
    lbl_ChooseMonth = MakeLabel(panel1, "lbl_ChooseMonth", {47, 8, 43, 38}, headerFont, blue, centred, u"01"_qs, false);

    for (TLabel* label : {lbl_BackYear, lbl_BackMonth, Label18, Label9, lbl_ChooseMonth, day1})
        label->SetPopupMenu(MenuMonth);
    lbl_ChooseYear->SetPopupMenu(MenuYear);

    btn_NextMonth = new TBitBtn(panel1, u"btn_NextMonth"_qs, [](qreal r) { return ArrowGlyph(ArrowDirection::Right, r); });
    btn_NextMonth->setGeometry(120, 12, 30, 30);
    btn_PriorMonth = new TBitBtn(panel1, u"btn_PriorMonth"_qs, [](qreal r) { return ArrowGlyph(ArrowDirection::Left, r); });
    btn_PriorMonth->setGeometry(11, 12, 30, 30);
    btn_NextYear = new TBitBtn(panel1, u"btn_NextYear"_qs, [](qreal r) { return ArrowGlyph(ArrowDirection::Down, r); });
    btn_NextYear->setGeometry(356, 12, 30, 30);
    btn_PriorYear = new TBitBtn(panel1, u"btn_PriorYear"_qs, [](qreal r) { return ArrowGlyph(ArrowDirection::Up, r); });
    btn_PriorYear->setGeometry(199, 12, 30, 30);
    // The buttons stand on the fixed header band: they look the same under a
    // dark theme as under a light one.
    const QPalette buttonColours = LightButtonColours();
    for (QWidget* button : {btn_NextMonth, btn_PriorMonth, btn_NextYear, btn_PriorYear}) button->setPalette(buttonColours);
    btn_PriorMonth->setAccessibleName(u"上個月"_qs);
    btn_NextMonth->setAccessibleName(u"下個月"_qs);
    btn_PriorYear->setAccessibleName(u"上一年"_qs);
    btn_NextYear->setAccessibleName(u"下一年"_qs);
    Calendar.Attach({{lbl_ChooseMonth, lbl_ChooseYear, lbl_BackYear, lbl_BackMonth, lbl_ChnDateShow, lbl_Vaction,
                      Label22},
                     shap_ChooseBox, lbl_NowDay, Shape3, day1, Cnday, panel1, 54, this});
    for (QWidget* button : {btn_NextMonth, btn_PriorMonth, btn_NextYear, btn_PriorYear}) Calendar.PassKeysFrom(*button);

    connect(btn_PriorMonth, &QPushButton::clicked, this, &TFRM_Date::btn_PriorMonthClick);
    connect(btn_NextMonth, &QPushButton::clicked, this, &TFRM_Date::btn_NextMonthClick);
    connect(btn_PriorYear, &QPushButton::clicked, this, &TFRM_Date::btn_PriorYearClick);
    connect(btn_NextYear, &QPushButton::clicked, this, &TFRM_Date::btn_NextYearClick);
    connect(lbl_NowDay, &TLabel::Click, this, &TFRM_Date::lbl_NowDayClick);

    DockBackground();
}

// lbl_BackMonth sits on the footer band with the height of its text;
// lbl_BackYear fills the space between it and the header band.
void TFRM_Date::DockBackground()
{
    const int footerTop = shp1->y();
    const int monthHeight = QFontMetrics(lbl_BackMonth->font()).height();
    lbl_BackMonth->setGeometry(0, footerTop - monthHeight, ClientWidth, monthHeight);
    const int headerBottom = Shape1->y() + Shape1->height();
    lbl_BackYear->setGeometry(0, headerBottom, ClientWidth, lbl_BackMonth->y() - headerBottom);
}

void TFRM_Date::ShowDateWin(QLineEdit*, QLineEdit*, QLineEdit*, QWidget*, QPixmap*, std::uint8_t) {}

void TFRM_Date::FormCreate()
{
    Calendar.SetUp();
    CreateDayCells();
    NDate = StartDateOrToday();
}

void TFRM_Date::CreateDayCells()
{
    Calendar.CreateDayCells(42);  // rows 42 apart
    // The buttons stay above everything, the cells above the rest.
    for (QWidget* button : {btn_NextMonth, btn_PriorMonth, btn_NextYear, btn_PriorYear}) button->raise();
    // Tab: the days, the buttons from left to right, the badge, the days.
    setTabOrder(Days, btn_PriorMonth);
    setTabOrder(btn_PriorMonth, btn_NextMonth);
    setTabOrder(btn_NextMonth, btn_PriorYear);
    setTabOrder(btn_PriorYear, btn_NextYear);
    setTabOrder(btn_NextYear, lbl_NowDay);
}

void TFRM_Date::FormShow()
{
    Calendar.StartAt(NDate);
}

void TFRM_Date::FormDeactivate() { close(); }

void TFRM_Date::FormClose()
{
    // The window stays alive to the end of the process; closing it ends the event loop.
}

void TFRM_Date::btn_PriorMonthClick() { Calendar.PriorMonth(); }
void TFRM_Date::btn_NextMonthClick() { Calendar.NextMonth(); }
void TFRM_Date::btn_PriorYearClick() { Calendar.PriorYear(); }
void TFRM_Date::btn_NextYearClick() { Calendar.NextYear(); }
void TFRM_Date::lbl_NowDayClick() { Calendar.PresentDay(); }
void TFRM_Date::MenuMonth_1Click(QAction* sender) { Calendar.PickMonth(*sender); }
void TFRM_Date::MenuYearClick(QAction* sender) { Calendar.PickYear(*sender); }
void TFRM_Date::CnDayClick(int cell) { Calendar.ClickCell(cell, CellAnchor::DayLabel); }
void TFRM_Date::CnDayMouseDown(int cell) { Calendar.PressCell(cell, CellAnchor::DayLabel); }
void TFRM_Date::CHnDayClick(int cell) { Calendar.ClickCell(cell, CellAnchor::LunarLabel); }
void TFRM_Date::ChnDateMouseDown(int cell) { Calendar.PressCell(cell, CellAnchor::LunarLabel); }
void TFRM_Date::ShowPage() { Calendar.ShowPage(); }

void TFRM_Date::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    FormShow();
    Days->setFocus(Qt::OtherFocusReason);
}

void TFRM_Date::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

// The dialog closes when another window of this program becomes active; not
// when the user turns to another program (no focus window then), and not for
// its own pop-up menus or the message boxes it owns.
void TFRM_Date::FocusWindowChanged(QWindow* window)
{
    if (!window || !isVisible() || window == windowHandle()) return;
    if (window->type() == Qt::Popup || window->type() == Qt::ToolTip) return;
    for (const QWindow* w = window->transientParent(); w; w = w->transientParent())
        if (w == windowHandle()) return;
    FormDeactivate();
}

int RunDateDialog(int& argc, char** argv, const std::function<void(QWidget&)>& afterShow)
{
    return RunCalendarWindow(argc, argv, u"日期選擇"_qs, FRM_Date, afterShow);
}
