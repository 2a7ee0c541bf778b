#include "TextAndColours.h"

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

std::optional<int> HeaderNumberOf(const std::u16string& text)
{
    bool ok = false;
    const int number = ToQString(text).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}
