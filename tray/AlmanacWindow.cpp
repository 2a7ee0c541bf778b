#include "AlmanacWindow.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "Almanac.h"
#include "DateCn.h"
#include "DayText.h"
#include "ScreenReader.h"

using namespace almanac;

namespace {

QString Q(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }
QString Letter(char16_t c) { return QString(QChar(c)); }
QString Joined(const std::vector<std::u16string>& names, const QString& none)
{
    QStringList list;
    for (const auto& n : names) list << Q(n);
    return list.isEmpty() ? none : list.join(QLatin1Char(' '));
}

constexpr LunarExtent Extent = LunarExtent::Computed;

}  // namespace

QString AlmanacHeading(TDateTime day)
{
    static const QString Weekdays = QStringLiteral("日一二三四五六");
    const DateParts p = SplitDate(day);
    return QStringLiteral("%1年%2月%3日 星期%4　農曆%5%6")
        .arg(p.Year)
        .arg(p.Month)
        .arg(p.Day)
        .arg(Weekdays[WeekdayNumber(day) - 1])
        .arg(Q(LunarMonthWords(day, Extent)), Q(LunarDayName(day, Extent)));
}

QStringList AlmanacLines(TDateTime day)
{
    const AlmanacDay a = Almanac(day);
    QStringList hours;
    for (const AlmanacHour& h : a.Hours)
        if (h.Lucky) hours << Letter(Branches[h.Branch]) + QLatin1Char(' ') + Q(h.Span);
    return {
        QStringLiteral("%1日 %2月　%3日　%4（%5）")
            .arg(Q(a.DayPillar.Text()), Q(a.Month.Month.Text()), Letter(Officers[a.Officer]), Q(DayGods[a.DayGod]),
                 Q(a.DayGodKind())),
        QStringLiteral("宜：") + Joined(a.Suitable, QStringLiteral("諸事不宜")),
        QStringLiteral("忌：") + Joined(a.Avoid, QStringLiteral("—")),
        QStringLiteral("沖煞：沖%1（%2）煞%3").arg(Q(a.ClashAnimal()), Q(a.ClashPillar.Text()), Letter(a.Sha)),
        QStringLiteral("建除：%1日　值神：%2（%3）")
            .arg(Letter(Officers[a.Officer]), Q(DayGods[a.DayGod]), Q(a.DayGodKind())),
        QStringLiteral("宿：%1（%2）").arg(Q(a.MansionText), a.MansionLucky ? QStringLiteral("吉") : QStringLiteral("凶")),
        QStringLiteral("胎神：") + Q(a.FetusGod),
        QStringLiteral("彭祖：%1　%2").arg(Q(a.PengzuStem), Q(a.PengzuBranch)),
        QStringLiteral("吉時：") + hours.join(QStringLiteral("，")),
        QStringLiteral("吉神：") + Joined(a.LuckyGods, QStringLiteral("—")),
        QStringLiteral("凶煞：") + Joined(a.UnluckyGods, QStringLiteral("—")),
        QStringLiteral("注：%1；%2").arg(Q(MonthRuleNote(a)), Q(a.SchoolNote)),
    };
}

AlmanacWindow::AlmanacWindow(TDateTime day, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("AlmanacWindow"));
    setWindowTitle(QStringLiteral("農民曆"));
    lbl_Date = new QLabel(this);
    lbl_Date->setObjectName(QStringLiteral("lbl_Date"));
    QFont big = lbl_Date->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    lbl_Date->setFont(big);
    list_Entry = new QListWidget(this);
    list_Entry->setObjectName(QStringLiteral("list_Entry"));
    list_Entry->setAccessibleName(QStringLiteral("農民曆"));
    list_Entry->setAccessibleDescription(QStringLiteral("上下鍵逐行閱讀；左右鍵換到前一日、後一日；Home 回到今天"));
    list_Entry->setWordWrap(true);
    list_Entry->setResizeMode(QListView::Adjust);
    list_Entry->setSelectionMode(QAbstractItemView::SingleSelection);
    list_Entry->setSpacing(2);
    btn_Previous = new QPushButton(QStringLiteral("◀ 前一日"), this);
    btn_Previous->setObjectName(QStringLiteral("btn_Previous"));
    btn_Previous->setAccessibleName(QStringLiteral("前一日"));
    btn_Today = new QPushButton(QStringLiteral("今天"), this);
    btn_Today->setObjectName(QStringLiteral("btn_Today"));
    btn_Next = new QPushButton(QStringLiteral("後一日 ▶"), this);
    btn_Next->setObjectName(QStringLiteral("btn_Next"));
    btn_Next->setAccessibleName(QStringLiteral("後一日"));
    status = new StatusAnnouncer(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_Date);
    layout->addWidget(list_Entry, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn_Previous);
    buttons->addStretch();
    buttons->addWidget(btn_Today);
    buttons->addStretch();
    buttons->addWidget(btn_Next);
    layout->addLayout(buttons);
    resize(560, 400);
    setTabOrder(list_Entry, btn_Previous);
    setTabOrder(btn_Previous, btn_Today);
    setTabOrder(btn_Today, btn_Next);

    DescribeWindowForScreenReaders(*this, QAccessible::Dialog);
    setAccessibleDescription(
        QStringLiteral("今天的農民曆：宜、忌、沖煞、建除、值神、宿、胎神、彭祖、吉時；左右鍵換日，Home 回到今天，Esc 關閉"));
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    connect(btn_Previous, &QPushButton::clicked, this, [this] { ShowDay(day_ - 1); });
    connect(btn_Next, &QPushButton::clicked, this, [this] { ShowDay(day_ + 1); });
    connect(btn_Today, &QPushButton::clicked, this, [this] { ShowDay(CurrentDate()); });
    list_Entry->installEventFilter(this);
    installEventFilter(this);
    ShowDay(day);
    // Opened, the window's name gives the day and the focus its 宜; Down reads on.
    list_Entry->setCurrentRow(SuitableRow);
    list_Entry->setFocus();
}

void AlmanacWindow::AnnounceCurrentLine()
{
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(list_Entry);
    QAccessibleInterface* line = list ? list->child(list_Entry->currentRow()) : nullptr;  // a line a row
    if (!line || !list_Entry->hasFocus()) return;
    QAccessibleEvent focus(line, QAccessible::Focus);
    SendAccessibleEvent(focus);
}

bool AlmanacWindow::ShowDay(TDateTime day)
{
    if (!InAlmanacRange(day)) return false;
    day_ = day;
    const QString heading = AlmanacHeading(day);
    lbl_Date->setText(heading);
    const QStringList lines = AlmanacLines(day);
    // The lines are rewritten in place: the focus stays on its line, and a
    // screen reader is not taken back to the window's top as a new list would.
    if (list_Entry->count() == lines.size()) {
        for (int i = 0; i < lines.size(); ++i) list_Entry->item(i)->setText(lines[i]);
    } else {
        list_Entry->clear();
        list_Entry->addItems(lines);
        list_Entry->setCurrentRow(0);
    }
    btn_Previous->setEnabled(InAlmanacRange(day - 1));
    btn_Next->setEnabled(InAlmanacRange(day + 1));
    setWindowTitle(QStringLiteral("農民曆 %1").arg(heading.left(heading.indexOf(QLatin1Char(' ')))));
    // A new day spoken: the date, what it suits and what it avoids (the first
    // is spoken by the window's name as it opens).
    if (isVisible()) status->Announce(heading + QStringLiteral("；") + lines.value(1) + QStringLiteral("；") + lines.value(2));
    return true;
}

bool AlmanacWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The list's focus is its current line's: a screen reader reads the line
    // as the window opens or the focus comes back, not the list's name alone.
    // After the list's own focus event, which Qt sends once the focus is in.
    if (event->type() == QEvent::FocusIn && watched == list_Entry)
        QMetaObject::invokeMethod(this, &AlmanacWindow::AnnounceCurrentLine, Qt::QueuedConnection);
    if (event->type() == QEvent::KeyPress && (watched == list_Entry || watched == this)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier) return QWidget::eventFilter(watched, event);
        switch (key->key()) {
        case Qt::Key_Left: ShowDay(day_ - 1); return true;
        case Qt::Key_Right: ShowDay(day_ + 1); return true;
        case Qt::Key_Home: ShowDay(CurrentDate()); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
