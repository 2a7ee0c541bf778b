// Texts and colours between the page model and Qt: UTF-16 texts as QStrings,
// a page's colours in each variant's encoding as QColors, and the number a
// header text shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QColor>
#include <QString>

#include "MonthPage.h"

QString ToQString(std::u16string_view text);
std::u16string FromQString(const QString& text);

// A page colour in the variant's encoding (Dialog 0x00BBGGRR, Frame 0xAARRGGBB).
QColor ToQColor(CellColour colour, PageVariant variant);
CellColour FromQColor(const QColor& colour, PageVariant variant);

// The number a header text shows ("07" shows 7); nothing when it shows none.
std::optional<int> HeaderNumberOf(const std::u16string& text);
