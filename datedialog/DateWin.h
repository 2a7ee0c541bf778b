// The date dialog "日期選擇": one month page with arrow buttons for months and
// years, month and year pop-up menus, a "今天" label and 37 day cells.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "CalendarApplication.h"
#include "CalendarController.h"
#include "DateSettings.h"
#include "Fonts.h"

class QLineEdit;

// A 30 x 30 button drawing its 35 x 35 picture centred, without text. Space
// and Enter press it when it has the focus, each press a click. The picture
// is drawn for the screen's pixel ratio (given to glyph) when first shown.
class TBitBtn : public QPushButton {
public:
    TBitBtn(QWidget* parent, const QString& objectName, std::function<QPixmap(qreal)> glyph);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<QPixmap(qreal)> drawGlyph_;
    QPixmap glyph_;
    QTimer* pressedLook_;  // keeps the pressed look a moment after Enter
};

// An etched horizontal line along the bottom edge.
class TBevel : public QWidget {
public:
    TBevel(QWidget* parent, const QString& objectName);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The dialog's arrow pictures: a blue disc with a white arrow.
enum class ArrowDirection { Right, Left, Down, Up };
QPixmap ArrowGlyph(ArrowDirection direction, qreal pixelRatio = 1);

class TFRM_Date : public QWidget, public CalendarWindow {
    Q_OBJECT
public:
    explicit TFRM_Date(QWidget* parent = nullptr);

    // Takes three edit boxes, a control, a bitmap and a byte, and does nothing.
    void ShowDateWin(QLineEdit* YearEdit1, QLineEdit* MonthEdit1, QLineEdit* DayEdit1, QWidget* HostControl,
                     QPixmap* Bmp, std::uint8_t iAlphaBlend);

    // Declared for callers of the dialog; nothing in the program uses them.
    std::uint8_t FPicture_AlphaBlend = 0;
    QPixmap FPicture;
    QLineEdit* YearEdit = nullptr;
    QLineEdit* MonthEdit = nullptr;
    QLineEdit* DayEdit = nullptr;
    QLabel* ChDateLabel = nullptr;

    // The controls, in painting order (later over earlier).
    QWidget* panel1;
    TLabel* lbl_BackYear;
    TLabel* lbl_BackMonth;
    TShape* shap_ChooseBox;
    TShape* Shape1;
    TShape* shp1;
    TBevel* Bevel2;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TLabel* Cnday;
    TLabel* Label18;
    TLabel* Label22;
    TLabel* lbl_ChnDateShow;
    TLabel* lbl_Vaction;
    TLabel* day1;
    TLabel* Label9;
    TShape* Shape3;
    TLabel* lbl_NowDay;
    TLabel* lbl_ChooseYear;
    TLabel* lbl_ChooseMonth;
    TBitBtn* btn_NextMonth;
    TBitBtn* btn_PriorMonth;
    TBitBtn* btn_NextYear;
    TBitBtn* btn_PriorYear;
    QMenu* MenuMonth;
    std::array<QAction*, 13> MenuMonthItems{};  // MenuMonth_1 ... MenuMonth_12 at 1..12
    QMenu* MenuYear;

    TDateTime NDate = 0;
    // The page, the cursor, the cells (DayLabels, LunarLabels), the day grid
    // (Days), the status line (Status), the menus' work, the keys and the
    // wheel are the controller's (CalendarWindow).

    // Handlers, each forwarding to its operation of the controller.
    void FormCreate();
    void FormShow();
    void FormDeactivate();
    void FormClose();
    void btn_PriorMonthClick();
    void btn_NextMonthClick();
    void btn_PriorYearClick();
    void btn_NextYearClick();
    void lbl_NowDayClick();
    void MenuMonth_1Click(QAction* sender);
    void MenuYearClick(QAction* sender);
    void CnDayClick(int cell);
    void CnDayMouseDown(int cell);
    void CHnDayClick(int cell);
    void ChnDateMouseDown(int cell);

    void CreateDayCells();
    // Copies the page's fields into the controls.
    void ShowPage();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void DockBackground();
    void FocusWindowChanged(QWindow* window);

    bool shown_ = false;
};

extern TFRM_Date* FRM_Date;

// The program: the application, the dialog as its main window, the event
// loop. `afterShow` (none in the program itself) sees the dialog once shown.
int RunDateDialog(int& argc, char** argv, const std::function<void(QWidget&)>& afterShow = {});
