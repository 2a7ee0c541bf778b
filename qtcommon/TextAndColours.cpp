#include "TextAndColours.h"

#include "VariantRules.h"

QString ToQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string FromQString(const QString& text) { return text.toStdU16String(); }

QColor ToQColor(CellColour c, PageVariant variant)
{
    const Rgba rgba = DecodeColour(variant, c);
    return QColor(rgba.Red, rgba.Green, rgba.Blue, rgba.Alpha);
}

CellColour FromQColor(const QColor& c, PageVariant variant)
{
    return EncodeColour(variant, Rgba{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                                      static_cast<std::uint8_t>(c.blue()), static_cast<std::uint8_t>(c.alpha())});
}

std::optional<int> HeaderNumberOf(const std::u16string& text)
{
    bool ok = false;
    const int number = ToQString(text).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}
