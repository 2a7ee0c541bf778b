#include "WindowChecks.h"

#include "TextAndColours.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>
#include <QWheelEvent>
#include <QPainter>
#include <algorithm>

namespace {

const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);

QString Where(int cell, const char* what) { return u"cell "_qs + QString::number(cell) + u": "_qs + QLatin1String(what); }

bool SameRgb(const QColor& a, const QColor& b) { return a.rgba() == b.rgba(); }

// The colours a caption may wear: the weekday and weekend colours and those
// of the caption rules.
bool AllowedCaptionColour(PageVariant variant, const QColor& c)
{
    static const QColor dialog[]{QColor(0, 64, 0), Red, QColor(255, 128, 0), QColor(83, 83, 255)};
    static const QColor frame[]{QColor(250, 128, 114), Red, QColor(30, 144, 255), QColor(178, 34, 34)};
    const auto& allowed = variant == PageVariant::Dialog ? dialog : frame;
    return std::any_of(std::begin(allowed), std::end(allowed), [&](const QColor& a) { return SameRgb(a, c); });
}

}  // namespace

int CellOfDate(QDate date) { return QDate(date.year(), date.month(), 1).dayOfWeek() % 7 + date.day(); }

QStringList ExpectedStarSigns(QDate date, bool simplifiedFish)
{
    const QString pisces = simplifiedFish ? u"雙鱼座"_qs : u"雙魚座"_qs;
    // Month by month: the last day of the earlier sign, the earlier and the later sign.
    struct Cut {
        int lastDay;
        QString earlier, later;
    };
    const Cut cuts[12]{
        {19, u"摩羯座"_qs, u"水瓶座"_qs}, {18, u"水瓶座"_qs, pisces},       {20, pisces, u"牡羊座"_qs},
        {19, u"牡羊座"_qs, u"金牛座"_qs}, {20, u"金牛座"_qs, u"雙子座"_qs}, {21, u"雙子座"_qs, u"巨蟹座"_qs},
        {22, u"巨蟹座"_qs, u"獅子座"_qs}, {22, u"獅子座"_qs, u"處女座"_qs}, {22, u"處女座"_qs, u"天秤座"_qs},
        {23, u"天秤座"_qs, u"天蠍座"_qs}, {21, u"天蠍座"_qs, u"射手座"_qs}, {21, u"射手座"_qs, u"摩羯座"_qs},
    };
    const Cut& cut = cuts[date.month() - 1];
    if (date.day() <= cut.lastDay) return {cut.earlier};
    // 23 August, between the two signs of its month, may take either.
    if (date.month() == 8 && date.day() == 23) return {cut.earlier, cut.later};
    return {cut.later};
}

const std::vector<KnownDay>& KnownDays()
{
    const QColor dialogRule(255, 128, 0), dialogTerm(83, 83, 255), dialogWeekday(0, 64, 0);
    const QColor frameBlue(30, 144, 255), frameFestival(178, 34, 34), frameWeekday(250, 128, 114);
    static const std::vector<KnownDay> days{
        {{2017, 6, 21}, u"丁酉/酉雞 農:五月廿七"_qs, u"夏至"_qs, u"夏至"_qs, u"夏至"_qs, u"夏至"_qs, dialogTerm, frameBlue},
        {{2017, 6, 24}, u"丁酉/酉雞 農:六月初一"_qs, {}, {}, u"六月"_qs, u"六月"_qs, Red, frameBlue},
        {{2017, 7, 1}, u"丁酉/酉雞 農:六月初八"_qs, {}, {}, u"初八"_qs, u"初八"_qs, Red, Red},
        {{2017, 7, 7}, u"丁酉/酉雞 農:六月十四"_qs, u"小暑"_qs, u"小暑"_qs, u"小暑"_qs, u"小暑"_qs, dialogTerm, frameBlue},
        {{2017, 7, 22}, u"丁酉/酉雞 農:六月廿九"_qs, u"大暑"_qs, u"大暑"_qs, u"大暑"_qs, u"大暑"_qs, dialogTerm, frameBlue},
        {{2017, 7, 23}, u"丁酉/酉雞 農:閏初一"_qs, {}, {}, u"閏"_qs, u"閏"_qs, Red, frameBlue},
        {{2017, 7, 24}, u"丁酉/酉雞 農:閏初二"_qs, {}, {}, u"初二"_qs, u"初二"_qs, dialogWeekday, frameWeekday},
        {{2017, 8, 7}, u"丁酉/酉雞 農:閏十六"_qs, u"立秋"_qs, u"立秋"_qs, u"立秋"_qs, u"立秋"_qs, dialogTerm, frameBlue},
        {{2017, 8, 8}, u"丁酉/酉雞 農:閏十七"_qs, u"父親節"_qs, u"父親節"_qs, u"十七"_qs, u"父親節"_qs, dialogWeekday,
         frameFestival},
        {{2017, 8, 28}, u"丁酉/酉雞 農:七月初七"_qs, u"七夕節"_qs, u"七夕節"_qs, u"七夕節"_qs, u"七夕節"_qs, dialogRule,
         frameFestival},
        {{2017, 10, 4}, u"丁酉/酉雞 農:八月十五"_qs, u"中秋節"_qs, u"中秋節"_qs, u"中秋節"_qs, u"中秋節"_qs, dialogRule,
         frameFestival},
        {{2017, 10, 10}, u"丁酉/酉雞 農:八月廿一"_qs, u"雙十節"_qs, {}, u"廿一"_qs, u"雙十節"_qs, dialogWeekday, Red},
        {{2017, 12, 25}, u"丁酉/酉雞 農:十一初八"_qs, u"聖誕節"_qs, {}, u"初八"_qs, u"行憲紀念"_qs, dialogWeekday, Red},
    };
    return days;
}

const KnownDay* FindKnownDay(QDate date)
{
    for (const KnownDay& d : KnownDays())
        if (d.date == date) return &d;
    return nullptr;
}

QString CheckKnownDay(const WindowView& view, const KnownDay& day)
{
    const bool dialog = view.variant == PageVariant::Dialog;
    const int cell = CellOfDate(day.date);
    const TLabel& caption = *(*view.lunars)[static_cast<std::size_t>(cell)];
    const QString festival = dialog ? day.dialogFestival : day.frameFestival;
    const QString text = dialog ? day.dialogCaption : day.frameCaption;
    const QColor colour = dialog ? day.dialogCaptionColour : day.frameCaptionColour;
    const QString name = day.date.toString(Qt::ISODate) + u": "_qs;
    if (view.chineseDate->text() != day.chineseDate) return name + u"Chinese date "_qs + view.chineseDate->text();
    if (view.festival->text() != festival) return name + u"festival line "_qs + view.festival->text();
    if (caption.text() != text) return name + u"caption "_qs + caption.text();
    if (!SameRgb(caption.FontColour(), colour)) return name + u"caption colour "_qs + caption.FontColour().name();
    return {};
}

QString CheckWindowPage(const WindowView& v)
{
    bool monthOk = false, yearOk = false;
    const int month = v.month->text().toInt(&monthOk);
    const int year = v.year->text().toInt(&yearOk);
    if (!monthOk || !yearOk) return u"header not a number: "_qs + v.year->text() + u"-"_qs + v.month->text();
    if (v.month->text() != QString::number(month)) return u"header month "_qs + v.month->text();
    if (year < 1901 || year > 2050 || month < 1 || month > 12) return u"header out of range"_qs;
    if (v.cursor->SelectedYear != year || v.cursor->SelectedMonth != month) return u"cursor differs from the header"_qs;
    if (v.backYear->text() != v.year->text() || v.backMonth->text() != v.month->text())
        return u"background numbers "_qs + v.backYear->text() + u"-"_qs + v.backMonth->text();

    const QDate first(year, month, 1);
    const int offset = first.dayOfWeek() % 7;  // Sunday first
    const int length = first.daysInMonth();
    const GridLayout& g = v.grid;
    for (int i = 1; i <= CellCount; ++i) {
        const TLabel& day = *(*v.days)[static_cast<std::size_t>(i)];
        const TLabel& lunar = *(*v.lunars)[static_cast<std::size_t>(i)];
        const QPoint step((i - 1) % 7 * g.columnPitch, (i - 1) / 7 * g.rowPitch);
        if (day.geometry() != QRect(g.firstDay + step, g.daySize)) return Where(i, "day label moved");
        if (lunar.geometry() != QRect(g.firstLunar + step, g.lunarSize)) return Where(i, "caption label moved");
        const int k = i - offset;
        const bool placed = k >= 1 && k <= length;
        if (day.isVisible() != placed || lunar.isVisible() != placed) return Where(i, "visibility");
        const bool weekend = i % 7 == 0 || i % 7 == 1;
        if (!SameRgb(day.FontColour(), weekend ? Red : Black)) return Where(i, "day colour");
        if (weekend && !SameRgb(lunar.FontColour(), Red) && !AllowedCaptionColour(v.variant, lunar.FontColour()))
            return Where(i, "weekend caption colour");
        if (!placed) continue;
        if (day.text() != QString::number(k)) return Where(i, "day text");
        if (lunar.text().isEmpty()) return Where(i, "no caption");
        if (!AllowedCaptionColour(v.variant, lunar.FontColour())) return Where(i, "caption colour");
        if (day.font().pixelSize() != g.daySizePixels) return Where(i, "day size");
        if (!g.captionSizesPixels.contains(lunar.font().pixelSize())) return Where(i, "caption size");
        const int tag = v.variant == PageVariant::Dialog ? k : i;
        if (day.Tag != tag || lunar.Tag != tag) return Where(i, "tag");
    }

    const int chosen = std::min<int>(v.cursor->SelectedDay, length);
    if (chosen < 1) return u"no chosen day"_qs;
    const int cell = offset + chosen;
    const auto idx = static_cast<std::size_t>(cell);
    const QPoint onDay = (*v.days)[idx]->pos() + g.boxOffsetDay;
    const bool boxOk = v.box->pos() == onDay ||
                       (g.boxOffsetLunar && v.box->pos() == (*v.lunars)[idx]->pos() + *g.boxOffsetLunar);
    if (!boxOk || v.box->size() != QSize(43, 40)) return u"box not on the chosen day "_qs + QString::number(chosen);

    const QDate date(year, month, chosen);
    const TDateTime when = MakeDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                                    static_cast<std::uint16_t>(chosen));
    if (!ExpectedStarSigns(date, v.variant == PageVariant::Dialog).contains(v.starSign->text()))
        return u"star sign "_qs + v.starSign->text();
    if (v.chineseDate->text() != ToQString(ChineseDateLineOf(when))) return u"Chinese date "_qs + v.chineseDate->text();
    if (v.festival->text() != ToQString(FestivalLineOf(v.variant, when))) return u"festival "_qs + v.festival->text();
    if (const KnownDay* known = FindKnownDay(date)) return CheckKnownDay(v, *known);
    return {};
}

QString ResolvedFamily(const QFont& font) { return QFontInfo(font).family(); }

QImage RenderAlone(const QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const_cast<QWidget&>(widget).render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

QString CheckInk(const TLabel& label)
{
    const QImage image = RenderAlone(label);
    const QColor colour = label.FontColour();
    QRect ink;
    bool clear = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            clear = clear || c.alpha() == 0;
            // Anti-aliased edges blend the colour with transparency only.
            if (c.alpha() > 80 && std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60 &&
                std::abs(c.blue() - colour.blue()) < 60)
                ink |= QRect(x, y, 1, 1);
        }
    const QString name = label.objectName() + u": "_qs;
    if (!clear) return name + u"draws a background"_qs;
    if (ink.isEmpty()) return name + u"no text in "_qs + colour.name();
    const Qt::Alignment a = label.alignment();
    const int slack = std::max(4, label.width() / 6);
    if ((a & Qt::AlignHCenter) && std::abs(ink.center().x() - label.width() / 2) > slack) return name + u"not centred"_qs;
    if ((a & Qt::AlignRight) && label.width() - 1 - ink.right() > slack) return name + u"not on the right"_qs;
    if ((a & Qt::AlignLeft) && ink.left() > slack) return name + u"not on the left"_qs;
    if ((a & Qt::AlignTop) && ink.top() > label.height() / 2) return name + u"not at the top"_qs;
    if ((a & Qt::AlignBottom) && ink.bottom() < label.height() / 2) return name + u"not at the bottom"_qs;
    return {};
}

void SendWheel(QWidget& window, QPoint at, int delta)
{
    QWidget* target = window.childAt(at);
    if (!target) target = &window;
    QWheelEvent wheel(target->mapFrom(&window, QPointF(at)), window.mapToGlobal(QPointF(at)), {}, {0, delta},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

void SendMonkeyKey(QWindow* window, int index)
{
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    static const Press keys[MonkeyKeyCount]{
        {Qt::Key_PageUp, {}},   {Qt::Key_PageDown, {}}, {Qt::Key_PageUp, Qt::ControlModifier},
        {Qt::Key_PageDown, Qt::ControlModifier},         {Qt::Key_PageUp, Qt::ShiftModifier},
        {Qt::Key_PageDown, Qt::ShiftModifier},           {Qt::Key_Home, {}},
        {Qt::Key_Left, {}},     {Qt::Key_Right, {}},    {Qt::Key_Up, {}},
        {Qt::Key_Down, {}},     {Qt::Key_C, Qt::ControlModifier},                 {Qt::Key_M, {}},
        {Qt::Key_Y, {}},        {Qt::Key_Space, {}},    {Qt::Key_Return, {}},
        {Qt::Key_Enter, {}},    {Qt::Key_Tab, {}},      {Qt::Key_Backtab, {}},
        {Qt::Key_Escape, {}},   {Qt::Key_A, {}},
    };
    const Press& p = keys[index];
    QTest::keyClick(window, p.key, p.modifiers);
}
