#include "CalendarWidgets.h"

#include <QAccessibleWidget>
#include <QClipboard>
#include <QFont>
#include <algorithm>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "DayText.h"
#include "KeyNavigation.h"
#include "StoredDays.h"

QString ToQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string FromQString(const QString& text) { return text.toStdU16String(); }

QColor ToQColor(CellColour c, PageVariant variant)
{
    if (variant == PageVariant::Dialog) return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return QColor::fromRgba(c);
}

CellColour FromQColor(const QColor& c, PageVariant variant)
{
    if (variant == PageVariant::Dialog)
        return static_cast<CellColour>(c.red()) | static_cast<CellColour>(c.green()) << 8 |
               static_cast<CellColour>(c.blue()) << 16;
    return static_cast<CellColour>(c.rgba());
}

namespace {

// The design's font names and the free fonts from Debian that stand in for them.
struct FontSubstitute {
    const char16_t* design;
    QStringList families;
};

const std::vector<FontSubstitute>& FontSubstitutes()
{
    static const std::vector<FontSubstitute> table{
        {u"細明體", {u"AR PL UMing TW"_qs, u"AR PL UMing CN"_qs, u"Noto Sans CJK TC"_qs}},
        {u"宋体", {u"AR PL UMing CN"_qs, u"AR PL UMing TW"_qs, u"Noto Sans CJK SC"_qs}},
        {u"微軟正黑體", {u"WenQuanYi Micro Hei"_qs, u"Noto Sans CJK TC"_qs, u"AR PL UMing TW"_qs}},
        {u"Verdana", {u"DejaVu Sans"_qs, u"Noto Sans CJK TC"_qs}},
        {u"Arial", {u"Liberation Sans"_qs, u"DejaVu Sans"_qs, u"Noto Sans CJK TC"_qs}},
    };
    return table;
}

}  // namespace

void InstallFontSubstitutes()
{
    for (const FontSubstitute& s : FontSubstitutes()) QFont::insertSubstitutions(QString::fromUtf16(s.design), s.families);
}

QFont DesignFont(const QString& family, int pixelHeight, bool bold, bool italic)
{
    QFont font(family);
    // Naming the stand-ins directly spares the font lookup a search for a
    // family that is not installed. Every text a window shows in a design
    // font lies within that font, so no search for fallback fonts is needed.
    for (const FontSubstitute& s : FontSubstitutes())
        if (family == QString::fromUtf16(s.design)) font.setFamilies(s.families);
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void TuneAllocator()
{
    // Page faults are most of a window's start-up. Setting a font up, Qt
    // copies one of its tables whole and frees the copy at once (the Ming
    // font's bitmap index is 400 KB, a 512 KiB block). glibc would map fresh
    // memory for the first copy and then take later ones from a heap it trims
    // after each, touching new pages every time. With fixed limits such blocks,
    // and the window's backing image (0.7 or 1.2 MB), come from the heap, and
    // pages freed there stay for what follows.
    mallopt(M_MMAP_THRESHOLD, 2 << 20);
    mallopt(M_TRIM_THRESHOLD, 4 << 20);
    // The heap's first 1.5 MiB are then made present in one call rather than
    // a fault at a time: on a virtual machine, where a fault costs some 15 µs,
    // that halves their cost. Either window's heap holds more than that by its
    // first frame, so its peak memory stays as it was. (Before Linux 5.14 the
    // call fails and the pages fault in as before.)
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;
#endif
    constexpr std::size_t StartHeap = 3 << 19;
    if (void* block = std::malloc(StartHeap)) {
        const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
        const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + StartHeap) & ~(page - 1);
        if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
        std::free(block);
    }
}

void ApplyFormatSettings()
{
    FormatSettings.LongTimeFormat = u"HH:mm:ss";
    FormatSettings.ShortDateFormat = u"yyyy/MM/dd";
    FormatSettings.DateSeparator = u'/';
}

namespace {
std::optional<TDateTime> requestedStartDate;
}

void SetRequestedStartDate(std::optional<TDateTime> date) noexcept { requestedStartDate = date; }

TDateTime StartDateOrToday() { return requestedStartDate ? *requestedStartDate : CurrentDate(); }

void FillLongMonthNames(const QLocale& locale)
{
    for (int m = 1; m <= 12; ++m)
        FormatSettings.LongMonthNames[static_cast<std::size_t>(m - 1)] =
            FromQString(locale.standaloneMonthName(m, QLocale::LongFormat));
}

void SetMonthMenuTexts(const QObject& owner)
{
    TDateTime d = ParseDateText(u"2004/01/01", FormatSettings);
    for (int i = 1; i <= 12; ++i) {
        if (auto* item = owner.findChild<QAction*>(ToQString(u"MenuMonth_" + IntegerText(i))))
            item->setText(ToQString(FormatDatePattern(u"mmmm", FormatSettings, d)));
        d = AddMonths(d, 1);
    }
}

namespace {

// Holds what a year menu's items will run until the menu first opens; a child
// of the menu, found by EnsureYearMenu.
class YearMenuFiller : public QObject {
public:
    YearMenuFiller(QMenu& menu, std::function<void(QAction*)> onYear)
        : QObject(&menu), menu_(menu), onYear_(std::move(onYear))
    {
        setObjectName(u"YearMenuFiller"_qs);
    }

    void Fill()
    {
        if (filled_) return;
        filled_ = true;
        for (int g = 0; g <= 14; ++g) {
            const int decade = 1900 + 10 * g;
            QMenu* sub = menu_.addMenu(QString::number(decade));
            sub->setObjectName(u"MenuYear_"_qs + QString::number(decade));
            sub->menuAction()->setObjectName(sub->objectName());
            for (int y = decade + 1; y <= decade + 10; ++y) {
                QAction* item = sub->addAction(QString::number(y));
                item->setObjectName(u"MenuYear_"_qs + QString::number(y));
                item->setData(y);
                QObject::connect(item, &QAction::triggered, &menu_, [onYear = onYear_, item] { onYear(item); });
            }
            // The submenu opens with its checked year highlighted.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub] {
                for (QAction* item : sub->actions())
                    if (item->isChecked()) sub->setActiveAction(item);
            });
        }
    }

private:
    QMenu& menu_;
    std::function<void(QAction*)> onYear_;
    bool filled_ = false;
};

}  // namespace

void FillYearMenu(QMenu& menu, const std::function<void(QAction*)>& onYear)
{
    auto* filler = new YearMenuFiller(menu, onYear);
    // Connected first, so that the items exist for whatever else runs as the menu opens.
    QObject::connect(&menu, &QMenu::aboutToShow, filler, &YearMenuFiller::Fill);
}

void EnsureYearMenu(QMenu& menu)
{
    auto* filler = dynamic_cast<YearMenuFiller*>(menu.findChild<QObject*>(u"YearMenuFiller"_qs, Qt::FindDirectChildrenOnly));
    if (filler) filler->Fill();
}

// ---- TLabel ------------------------------------------------------------------

namespace {
QAccessibleInterface* TLabelAccessibleFactory(const QString& key, QObject* object);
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
}

bool TLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && Describe) {
        const QString text = Describe();
        if (text.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, this);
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
        QAccessible::State s = QAccessibleWidget::state();
        if (Label()->AccessibleRole == QAccessible::ListItem) {
            s.selectable = true;
            s.selected = Label()->Chosen;
            s.focusable = true;
            s.focused = Label()->Chosen && Label()->isActiveWindow();
        }
        return s;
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
    p.setRenderHint(QPainter::Antialiasing, kind_ == Kind::Ellipse);
    p.setPen(QPen(outline_, 1));
    p.setBrush(fill_);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (kind_ == Kind::Ellipse) p.drawEllipse(r);
    else p.drawRect(r);
}

// ---- cells -------------------------------------------------------------------

void ShowCell(const DayCell& cell, PageVariant variant, TLabel& day, TLabel& lunar)
{
    day.SetLabelText(ToQString(cell.DayText));
    lunar.SetLabelText(ToQString(cell.LunarText));
    day.Tag = cell.DayTag;
    lunar.Tag = cell.LunarTag;
    day.SetFontColour(ToQColor(cell.DayColour, variant));
    lunar.SetFontColour(ToQColor(cell.LunarColour, variant));
    // Sizes: the dialog's day size is in points at the design's 96 pixels an inch.
    const int dayPixels = variant == PageVariant::Dialog ? (cell.DaySize * 96 + 36) / 72 : cell.DaySize;
    if (dayPixels > 0 && day.font().pixelSize() != dayPixels) {
        QFont f = day.font();
        f.setPixelSize(dayPixels);
        day.setFont(f);
    }
    if (cell.LunarSize && *cell.LunarSize > 0 && lunar.font().pixelSize() != *cell.LunarSize) {
        QFont f = lunar.font();
        f.setPixelSize(*cell.LunarSize);
        lunar.setFont(f);
    }
    day.setVisible(cell.Visible);
    lunar.setVisible(cell.Visible);
}

namespace {

// The number a header text shows; nothing when it shows none.
std::optional<int> HeaderNumberOf(const std::u16string& text)
{
    bool ok = false;
    const int number = ToQString(text).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// A header number in words for screen readers: "07" and "月" give "7月".
QString HeaderName(const std::u16string& text, const QString& unit)
{
    const std::optional<int> number = HeaderNumberOf(text);
    return (number ? QString::number(*number) : ToQString(text)) + unit;
}

}  // namespace

void ShowPageInLabels(const MonthPage& page, PageVariant variant, const PageLabels& labels)
{
    labels.Month->SetLabelText(ToQString(page.MonthText));
    labels.Year->SetLabelText(ToQString(page.YearText));
    for (const auto& [label, text, unit] : {std::tuple{labels.Month, &page.MonthText, u"月"_qs},
                                             std::tuple{labels.Year, &page.YearText, u"年"_qs}})
        if (const QString name = HeaderName(*text, unit); label->accessibleName() != name) label->setAccessibleName(name);
    labels.BackYear->SetLabelText(ToQString(page.BackYearText));
    labels.BackMonth->SetLabelText(ToQString(page.BackMonthText));
    labels.ChineseDate->SetLabelText(ToQString(page.ChineseDateLine));
    labels.Festival->SetLabelText(ToQString(page.FestivalLine));
    labels.StarSign->SetLabelText(ToQString(page.StarSignLine));
    const auto& days = *labels.Days;
    const auto& lunars = *labels.Lunars;
    for (std::size_t i = 1; i <= CellCount; ++i) {
        ShowCell(page.Cell(static_cast<int>(i)), variant, *days[i], *lunars[i]);
        days[i]->Chosen = lunars[i]->Chosen = static_cast<int>(i) == page.Box.Cell;
    }
    if (page.Box.Cell >= 1 && page.Box.Cell <= CellCount) {
        const auto i = static_cast<std::size_t>(page.Box.Cell);
        const TLabel* anchor = page.Box.Anchor == CellAnchor::DayLabel ? days[i] : lunars[i];
        labels.Box->move(anchor->pos() + QPoint(page.Box.OffsetX, page.Box.OffsetY));
    }
}

void NameControlsForScreenReaders(TLabel& today, TLabel& month, TLabel& year, QMenu& monthMenu, QMenu& yearMenu)
{
    today.setAccessibleName(u"今天"_qs);
    today.AccessibleRole = QAccessible::Button;
    month.setAccessibleDescription(u"按 M 選擇月份"_qs);
    year.setAccessibleDescription(u"按 Y 選擇年份"_qs);
    monthMenu.setAccessibleName(u"月份選單"_qs);
    yearMenu.setAccessibleName(u"年份選單"_qs);
}

void DescribeDayCells(const MonthPage& page, PageVariant variant, const std::array<TLabel*, CellCount + 1>& days,
                      const std::array<TLabel*, CellCount + 1>& lunars)
{
    for (int i = 1; i <= CellCount; ++i) {
        const auto describe = [&page, variant, i] {
            const std::optional<TDateTime> date = CellDate(page, i);
            return date ? ToQString(DayDescriptionWithAnniversaries(variant, *date)) : QString();
        };
        for (TLabel* label : {days[static_cast<std::size_t>(i)], lunars[static_cast<std::size_t>(i)]}) {
            label->AccessibleRole = QAccessible::ListItem;
            label->Describe = describe;
        }
    }
}

namespace {
std::function<void(const QAccessibleEvent&)> announcementObserver;
}

void SetAnnouncementObserver(std::function<void(const QAccessibleEvent&)> observer)
{
    announcementObserver = std::move(observer);
}

void AnnounceChosenDay(TLabel& cell)
{
    for (const QAccessible::Event type : {QAccessible::Focus, QAccessible::Selection}) {
        QAccessibleEvent event(&cell, type);
        if (announcementObserver) announcementObserver(event);
        QAccessible::updateAccessibility(&event);
    }
}

// ---- the keyboard, the wheel and the menus ----------------------------------

CalendarKey CalendarKeyOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    const bool plain = mods == Qt::NoModifier;
    const bool yearStep = mods == Qt::ControlModifier || mods == Qt::ShiftModifier;
    switch (event.key()) {
    case Qt::Key_PageUp: return plain ? CalendarKey::PriorMonth : yearStep ? CalendarKey::PriorYear : CalendarKey::None;
    case Qt::Key_PageDown: return plain ? CalendarKey::NextMonth : yearStep ? CalendarKey::NextYear : CalendarKey::None;
    case Qt::Key_Home: return plain ? CalendarKey::Today : CalendarKey::None;
    case Qt::Key_Left: return plain ? CalendarKey::DayBefore : CalendarKey::None;
    case Qt::Key_Right: return plain ? CalendarKey::DayAfter : CalendarKey::None;
    case Qt::Key_Up: return plain ? CalendarKey::WeekBefore : CalendarKey::None;
    case Qt::Key_Down: return plain ? CalendarKey::WeekAfter : CalendarKey::None;
    case Qt::Key_C: return mods == Qt::ControlModifier ? CalendarKey::CopyDay : CalendarKey::None;
    case Qt::Key_M: return plain || mods == Qt::ShiftModifier ? CalendarKey::MonthMenu : CalendarKey::None;
    case Qt::Key_Y: return plain || mods == Qt::ShiftModifier ? CalendarKey::YearMenu : CalendarKey::None;
    default: return CalendarKey::None;
    }
}

bool RunCalendarKey(const QKeyEvent& event, const CalendarActions& a)
{
    switch (CalendarKeyOf(event)) {
    case CalendarKey::None: return false;
    case CalendarKey::PriorMonth: a.PriorMonth(); break;
    case CalendarKey::NextMonth: a.NextMonth(); break;
    case CalendarKey::PriorYear: a.PriorYear(); break;
    case CalendarKey::NextYear: a.NextYear(); break;
    case CalendarKey::Today: a.Today(); break;
    case CalendarKey::DayBefore: a.MoveDay(-1); break;
    case CalendarKey::DayAfter: a.MoveDay(1); break;
    case CalendarKey::WeekBefore: a.MoveDay(-7); break;
    case CalendarKey::WeekAfter: a.MoveDay(7); break;
    case CalendarKey::CopyDay: a.CopyDay(); break;
    case CalendarKey::MonthMenu: OpenMenuBelow(*a.MonthMenu, *a.MonthLabel); break;
    case CalendarKey::YearMenu: OpenMenuBelow(*a.YearMenu, *a.YearLabel); break;
    }
    return true;
}

QString CalendarKeysHelp()
{
    return u"  PageUp, PageDown                the month before, after\n"
           u"  Ctrl+PageUp, Ctrl+PageDown      the year before, after\n"
           u"  Shift+PageUp, Shift+PageDown    the year before, after\n"
           u"  Home                            today\n"
           u"  Left, Right                     the day before, after\n"
           u"  Up, Down                        the week before, after\n"
           u"  Ctrl+C                          copies the chosen day\n"
           u"  M                               opens the month menu\n"
           u"  Y                               opens the year menu\n"
           u"  mouse wheel                     a month a notch (up: the month before)\n"_qs;
}

int WheelNotches::Take(const QWheelEvent& event)
{
    constexpr int Notch = 120;  // QWheelEvent's eighths of a degree in one notch
    rest_ += event.angleDelta().y();
    const int notches = rest_ / Notch;
    rest_ -= notches * Notch;
    return notches;
}

void WheelNotches::Turn(const QWheelEvent& event, const CalendarActions& actions)
{
    for (int n = Take(event); n != 0; n += n > 0 ? -1 : 1) {
        if (n > 0) actions.PriorMonth();
        else actions.NextMonth();
    }
}

void CopyChosenDay(const MonthPage& page, PageVariant variant)
{
    if (const std::optional<TDateTime> date = ChosenDate(page))
        QGuiApplication::clipboard()->setText(ToQString(DayDescriptionWithAnniversaries(variant, *date)));
}

namespace {

// Checks the item whose data is `value` among `items`; the others lose their mark.
QAction* CheckItem(const QList<QAction*>& items, int value)
{
    QAction* found = nullptr;
    for (QAction* item : items) {
        if (item->menu()) continue;
        item->setCheckable(true);
        item->setChecked(item->data().toInt() == value);
        if (item->isChecked()) found = item;
    }
    return found;
}

}  // namespace

void MarkShownMonthAndYear(QMenu& monthMenu, QMenu& yearMenu, const MonthPage& page)
{
    QObject::connect(&monthMenu, &QMenu::aboutToShow, &monthMenu, [&monthMenu, &page] {
        if (QAction* item = CheckItem(monthMenu.actions(), HeaderNumberOf(page.MonthText).value_or(0))) monthMenu.setActiveAction(item);
    });
    QObject::connect(&yearMenu, &QMenu::aboutToShow, &yearMenu, [&yearMenu, &page] {
        const int year = HeaderNumberOf(page.YearText).value_or(0);
        for (QAction* decade : yearMenu.actions()) {
            if (!decade->menu()) continue;
            if (CheckItem(decade->menu()->actions(), year)) yearMenu.setActiveAction(decade);
        }
    });
}

void OpenMenuBelow(QMenu& menu, QWidget& label) { menu.popup(label.mapToGlobal(QPoint(0, label.height()))); }

// ---- the application ----------------------------------------------------------

namespace {
std::function<void(const QString&)> exceptionReporter;
}

void SetExceptionReporter(std::function<void(const QString&)> reporter) { exceptionReporter = std::move(reporter); }

void ReportHandlerException(const QString& message)
{
    if (exceptionReporter) {
        exceptionReporter(message);
        return;
    }
    QWidget* parent = QApplication::activeWindow();
    QMessageBox::critical(parent, QApplication::applicationDisplayName(), message);
}

CalendarApplication::CalendarApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool CalendarApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ReportHandlerException(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportHandlerException(u"Unknown error"_qs);
    }
    return false;
}
