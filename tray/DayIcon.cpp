#include "DayIcon.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include <map>
#include <utility>

#include "TextAndColours.h"

namespace {

// Sizes of the icon: the panels' 16, 22 and 24 pixels, and twice those.
constexpr int IconSizes[] = {16, 22, 24, 32, 44, 48, 64};
// No panel's cell is larger: a window larger than this is a copy that an
// XEmbed tray scales down into its cell (lxqt-panel's makes every icon's
// window 128 x 128 and shows it at its icon size, 22 by default).
constexpr int LargestCell = 64;

const QColor Red(0xC6, 0x28, 0x28);
const QColor Ink(0x20, 0x20, 0x20);

// The largest font of `family` no higher than `height` pixels whose `text`
// fits `width` pixels, condensed if need be.
QFont FittedFont(const QString& family, const QString& text, double width, double height)
{
    QFont font(family);
    font.setBold(true);
    font.setPixelSize(std::max(1, static_cast<int>(height)));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural > width && natural > 0) font.setStretch(std::max(50, static_cast<int>(100.0 * width / natural)));
    return font;
}

// Whether an installed font has every character of `text`: the words face
// needs a Chinese font, which the number face does without.
bool CanWrite(const QString& text)
{
    const QFontMetrics metrics(QFont(QStringLiteral("WenQuanYi Micro Hei")));
    for (QChar c : text)
        if (!metrics.inFont(c)) return false;
    return true;
}

// The leaf at `pixels` x `pixels`, laid out as for a cell of `cell` pixels:
// from 32 up with a band and the day in words.
QImage DrawLeaf(const IconFace& face, int pixels, int cell)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QColor paper = face.Festive ? Red : QColor(Qt::white);
    const QColor text = face.Festive ? QColor(Qt::white) : Ink;
    const double edge = std::max(1.0, pixels / 16.0);  // the outline's width
    const QRectF leaf = QRectF(0, 0, pixels, pixels).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2);
    const double radius = pixels / 8.0;
    p.setPen(QPen(Red, edge));
    p.setBrush(paper);
    p.drawRoundedRect(leaf, radius, radius);

    const bool large = cell >= 32;
    const bool words = large && !face.Words.empty() && CanWrite(ToQString(face.Words));
    QRectF body = leaf.adjusted(edge, edge, -edge, -edge);
    if (large) {
        // A leaf of a tear-off calendar: a red band along the top.
        const double band = pixels * 0.22;
        QPainterPath top;
        top.addRoundedRect(QRectF(leaf.left(), leaf.top(), leaf.width(), band + radius), radius, radius);
        QPainterPath cut;
        cut.addRect(QRectF(leaf.left(), leaf.top() + band, leaf.width(), radius));
        p.setPen(Qt::NoPen);
        p.setBrush(face.Festive ? QColor(Qt::white) : Red);
        p.drawPath(top.subtracted(cut));
        body.setTop(leaf.top() + band);
    }
    const QString label = ToQString(words ? face.Words : face.Number);
    if (!label.isEmpty()) {
        const QString family = words ? QStringLiteral("WenQuanYi Micro Hei") : QStringLiteral("DejaVu Sans");
        const double height = words ? body.height() * 0.72 : body.height() * 0.95;
        p.setFont(FittedFont(family, label, body.width() * (words ? 0.98 : 1.04), height));
        p.setPen(text);
        p.drawText(body, Qt::AlignCenter, label);
    }
    return image;
}

// Draws the leaf for whatever size it is asked: the sizes a StatusNotifierItem
// host chooses from, and the window of an XEmbed tray, which Qt paints at the
// size the tray gave it.
class DayIconEngine : public QIconEngine {
public:
    explicit DayIconEngine(const IconFace& face) : face_(face) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const int side = std::min(rect.width(), rect.height());
        const int pixels = std::max(1, qRound(side * ratio));
        QImage image = Leaf(pixels, pixels > LargestCell ? 24 : pixels);
        image.setDevicePixelRatio(ratio);
        QRect square(0, 0, side, side);
        square.moveCenter(rect.center());
        painter->drawImage(square, image);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int pixels = std::max(1, std::min(size.width(), size.height()));
        return QPixmap::fromImage(Leaf(pixels, pixels));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int size : IconSizes) sizes << QSize(size, size);
        return sizes;
    }

    QString key() const override { return QStringLiteral("DayIconEngine"); }
    QIconEngine* clone() const override { return new DayIconEngine(face_); }

private:
    // Each picture is drawn once: a panel asks again for the same sizes.
    QImage Leaf(int pixels, int cell)
    {
        auto [at, fresh] = drawn_.try_emplace({pixels, cell});
        if (fresh) at->second = DrawLeaf(face_, pixels, cell);
        return at->second;
    }

    IconFace face_;
    std::map<std::pair<int, int>, QImage> drawn_;
};

}  // namespace

QImage DrawDayIcon(const IconFace& face, int pixels) { return DrawLeaf(face, pixels, pixels); }

QIcon DayIcon(const IconFace& face) { return QIcon(new DayIconEngine(face)); }
