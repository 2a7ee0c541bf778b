// What a window writes into the process-wide date settings before its first
// page, and the date it opens on.
#pragma once

#include <optional>

#include <QLocale>

#include "DatePlatform.h"

// The process-wide date settings every window writes before its first page.
void ApplyFormatSettings();

// LongMonthNames from a locale (the windows use QLocale::system()).
void FillLongMonthNames(const QLocale& locale);

// The date a window opens on: the one asked for on the command line, else today.
void SetRequestedStartDate(std::optional<TDateTime> date) noexcept;
TDateTime StartDateOrToday();
