#include "CalendarWidgets.h"

#include <QFont>
#include <algorithm>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <malloc.h>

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
    // after each, touching new pages every time. With fixed limits such blocks
    // come from the heap and their pages stay there for what follows; bigger
    // ones, such as a window's backing image, still get mappings of their own.
    mallopt(M_MMAP_THRESHOLD, 576 << 10);
    mallopt(M_TRIM_THRESHOLD, 4 << 20);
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

void FillYearMenu(QMenu& menu, const std::function<void(QAction*)>& onYear)
{
    for (int g = 0; g <= 14; ++g) {
        const int decade = 1900 + 10 * g;
        QMenu* sub = menu.addMenu(QString::number(decade));
        sub->setObjectName(u"MenuYear_"_qs + QString::number(decade));
        sub->menuAction()->setObjectName(sub->objectName());
        for (int y = decade + 1; y <= decade + 10; ++y) {
            QAction* item = sub->addAction(QString::number(y));
            item->setObjectName(u"MenuYear_"_qs + QString::number(y));
            item->setData(y);
            QObject::connect(item, &QAction::triggered, &menu, [onYear, item] { onYear(item); });
        }
    }
}

// ---- TLabel ------------------------------------------------------------------

TLabel::TLabel(QWidget* parent, const QString& objectName) : QLabel(parent)
{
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
    const QSize size = fm.size(Qt::TextSingleLine, text().isEmpty() ? u" "_qs : text());
    // A right-aligned label keeps its right edge, any other its left edge.
    if (alignment() & Qt::AlignRight) move(x() + width() - size.width(), y());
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
    const int bound = static_cast<int>(text().size()) * std::max(font().pixelSize(), 1);
    if (!autoSize_ && width() > 0 && bound > width()) {
        QFont f = font();
        const int needed = QFontMetrics(f).horizontalAdvance(text());
        if (needed > width()) {
            f.setStretch(std::max(50, width() * 100 / needed));
            p.setFont(f);
        }
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), static_cast<int>(alignment()) | Qt::TextSingleLine, text());
}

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

void ShowPageInLabels(const MonthPage& page, PageVariant variant, const PageLabels& labels)
{
    labels.Month->SetLabelText(ToQString(page.MonthText));
    labels.Year->SetLabelText(ToQString(page.YearText));
    labels.BackYear->SetLabelText(ToQString(page.BackYearText));
    labels.BackMonth->SetLabelText(ToQString(page.BackMonthText));
    labels.ChineseDate->SetLabelText(ToQString(page.ChineseDateLine));
    labels.Festival->SetLabelText(ToQString(page.FestivalLine));
    labels.StarSign->SetLabelText(ToQString(page.StarSignLine));
    const auto& days = *labels.Days;
    const auto& lunars = *labels.Lunars;
    for (std::size_t i = 1; i <= CellCount; ++i) ShowCell(page.Cell(static_cast<int>(i)), variant, *days[i], *lunars[i]);
    if (page.Box.Cell >= 1 && page.Box.Cell <= CellCount) {
        const auto i = static_cast<std::size_t>(page.Box.Cell);
        const TLabel* anchor = page.Box.Anchor == CellAnchor::DayLabel ? days[i] : lunars[i];
        labels.Box->move(anchor->pos() + QPoint(page.Box.OffsetX, page.Box.OffsetY));
    }
}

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
