// The label and shape kinds the windows' designs use.
#pragma once

#include <functional>

#include <QAccessible>
#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>

class QKeyEvent;
class QMenu;

// A text for a Qt tooltip that shows it as written: Qt's tooltips read what
// looks like markup (an anniversary named "<b>…") as markup.
QString AsPlainTip(const QString& text);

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
