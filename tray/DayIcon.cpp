#include "DayIcon.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "TextAndColours.h"

namespace {

// Sizes of the icon: the panels' 16, 22 and 24 pixels, and twice those.
constexpr int IconSizes[] = {16, 22, 24, 32, 44, 48, 64};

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

}  // namespace

QImage DrawDayIcon(const IconFace& face, int pixels)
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

    const bool words = pixels >= 32 && !face.Words.empty() && CanWrite(ToQString(face.Words));
    QRectF body = leaf.adjusted(edge, edge, -edge, -edge);
    if (pixels >= 32) {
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

QIcon DayIcon(const IconFace& face)
{
    QIcon icon;
    for (int size : IconSizes) icon.addPixmap(QPixmap::fromImage(DrawDayIcon(face, size)));
    return icon;
}
