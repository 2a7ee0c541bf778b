#include "Labels.h"

#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

// ---- TLabel ------------------------------------------------------------------

namespace {

QAccessibleInterface* TLabelAccessibleFactory(const QString& key, QObject* object);

}  // namespace

QString AsPlainTip(const QString& text)
{
    // A tooltip reads what looks like markup as markup; a description holds
    // the user's anniversary names, which are shown as they were written.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

TLabel::TLabel(QWidget* parent, const QString& objectName) : QLabel(parent)
{
    static const bool accessible = (QAccessible::installFactory(TLabelAccessibleFactory), true);
    (void)accessible;
    setObjectName(objectName);
    setContextMenuPolicy(Qt::NoContextMenu);
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setIndent(0);
}

void TLabel::SetAutoSize(bool on)
{
    autoSize_ = on;
    if (on) Fit();
}

void TLabel::SetLabelText(const QString& text)
{
    if (text == this->text()) return;
    setText(text);
    if (autoSize_) Fit();
}

void TLabel::SetFontColour(const QColor& colour)
{
    QPalette p = palette();
    if (p.color(QPalette::WindowText) == colour) return;
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

QColor TLabel::FontColour() const { return palette().color(QPalette::WindowText); }

void TLabel::SetPopupMenu(QMenu* menu)
{
    popup_ = menu;
    // The menu opens on the secondary button's release; the context-menu
    // event of the platform must not reach the parent as well.
    setContextMenuPolicy(menu ? Qt::PreventContextMenu : Qt::NoContextMenu);
}

void TLabel::Fit()
{
    const QFontMetrics fm(font());
    QSize size = fm.size(Qt::TextSingleLine, text().isEmpty() ? u" "_qs : text());
    const int natural = size.width();
    size.setWidth(std::min(size.width(), maximumWidth()));
    // A right-aligned label keeps its right edge, any other its left edge; it
    // grows leftwards no further than its parent's left edge.
    if (alignment() & Qt::AlignRight) {
        const int right = x() + width();
        if (parentWidget()) size.setWidth(std::min(size.width(), std::max(right, 0)));
        move(right - size.width(), y());
    }
    squeezed_ = size.width() < natural;
    resize(size);
}

void TLabel::mousePressEvent(QMouseEvent* event)
{
    primaryDown_ = event->button() == Qt::LeftButton;
    emit MouseDown(event->button());
    event->accept();
}

void TLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    const bool click = primaryDown_ && event->button() == Qt::LeftButton && inside;
    if (event->button() == Qt::LeftButton) primaryDown_ = false;
    event->accept();
    if (click) emit Click();
    if (popup_ && event->button() == Qt::RightButton && inside) popup_->popup(event->globalPosition().toPoint());
}

void TLabel::paintEvent(QPaintEvent*)
{
    if (text().isEmpty()) return;
    QPainter p(this);
    // No character is wider than the font's height, so only a text that
    // might not fit is measured.
    // A label that fits its text needs measuring only when its room was cut.
    const int bound = static_cast<int>(text().size()) * std::max(font().pixelSize(), 1);
    const bool cut = !autoSize_ || squeezed_ || width() >= maximumWidth();
    if (cut && width() > 0 && bound > width()) {
        // The room the text takes: its advance, or its ink where that reaches further.
        const auto needed = [this](const QFont& f) {
            const QFontMetrics fm(f);
            return std::max(fm.horizontalAdvance(text()), fm.boundingRect(text()).right() + 1);
        };
        QFont f = font();
        const int natural = needed(f);
        if (natural > width()) {
            // Glyph sizes round, so the first guess may still be a little wide.
            for (int stretch = width() * 100 / natural; stretch >= 50; --stretch) {
                f.setStretch(stretch);
                if (needed(f) <= width()) break;
            }
            p.setFont(f);
        }
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), static_cast<int>(alignment()) | Qt::TextSingleLine, text());
    if (hasFocus()) {
        p.setFont(font());
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

void TLabel::keyPressEvent(QKeyEvent* event)
{
    // A label that acts, when it has the focus, is pressed as a button is.
    const bool press = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (press && AccessibleRole == QAccessible::Button && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (event->isAutoRepeat()) return;
        emit MouseDown(Qt::LeftButton);
        emit Click();
        return;
    }
    QLabel::keyPressEvent(event);
}

bool TLabel::event(QEvent* event)
{
    // A QLabel that can take the focus makes its rich-text control (a text
    // document, laid out at once in the application's font, a font engine
    // the window never draws with) when it is polished, before the first
    // frame. A TLabel paints its own text; the control only takes the keys
    // that reach the label, which then has the focus, and QLabel makes it on
    // focus-in. Polishing is otherwise QFrame's alone.
    if (event->type() == QEvent::Polish) return QFrame::event(event);
    if (event->type() == QEvent::ToolTip && Describe) {
        const QString text = Describe();
        if (text.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), AsPlainTip(text), this);
        return true;
    }
    return QLabel::event(event);
}

namespace {

// What a screen reader learns of a TLabel: its role, its name (the accessible
// name, else its text), its description (Describe, else the accessible
// description), a day cell's selection, and a press for a label that acts.
class TLabelAccessible : public QAccessibleWidget {
public:
    explicit TLabelAccessible(TLabel* label) : QAccessibleWidget(label, label->AccessibleRole) {}

    TLabel* Label() const { return static_cast<TLabel*>(widget()); }

    QAccessible::Role role() const override { return Label()->AccessibleRole; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return Label()->accessibleName().isEmpty() ? Label()->text() : Label()->accessibleName();
        if (t == QAccessible::Description && Label()->Describe) return Label()->Describe();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        return QAccessibleWidget::state();
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (Acts()) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override
    {
        if (Acts() && name == pressAction()) {
            emit Label()->MouseDown(Qt::LeftButton);
            emit Label()->Click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    bool Acts() const
    {
        return Label()->AccessibleRole == QAccessible::Button || Label()->AccessibleRole == QAccessible::ListItem;
    }
};

QAccessibleInterface* TLabelAccessibleFactory(const QString& key, QObject* object)
{
    if (key == u"TLabel"_qs && object && object->isWidgetType()) return new TLabelAccessible(static_cast<TLabel*>(object));
    return nullptr;
}

}  // namespace

// ---- TShape ------------------------------------------------------------------

TShape::TShape(QWidget* parent, const QString& objectName, Kind kind, QColor fill, QColor outline)
    : QWidget(parent), kind_(kind), fill_(fill), outline_(outline)
{
    setObjectName(objectName);
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (kind_ == Kind::Rectangle) {
        // In whole pixels of the screen, so that on a scaled screen the
        // outline is as wide on every side and the fill reaches it. D, an
        // absolute pixel of the window, is painted at (D - origin) / ratio.
        const qreal ratio = devicePixelRatioF();
        const QPointF origin = QPointF(mapTo(window(), QPoint(0, 0))) * ratio;
        const QPoint first(qRound(origin.x()), qRound(origin.y()));
        const QPoint end(qRound(origin.x() + width() * ratio), qRound(origin.y() + height() * ratio));
        QTransform pixels;
        pixels.scale(1 / ratio, 1 / ratio);
        pixels.translate(-origin.x(), -origin.y());
        p.setWorldTransform(pixels);
        const QRect outer(first, end - QPoint(1, 1));
        const int line = std::max(1, qRound(ratio));
        p.fillRect(outer, outline_);
        p.fillRect(outer.adjusted(line, line, -line, -line), fill_);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(outline_, 1));
    p.setBrush(fill_);
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
