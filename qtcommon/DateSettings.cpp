/*
 * Writes the shared FormatSettings and remembers an optional start date, both to be set before a
 * window builds its first page.
 */
#include "DateSettings.h"

#include "TextAndColours.h"

void ApplyFormatSettings()
{
    FormatSettings.LongTimeFormat = u"HH:mm:ss";
    FormatSettings.ShortDateFormat = u"yyyy/MM/dd";
    FormatSettings.DateSeparator = u'/';
}

void FillLongMonthNames(const QLocale& locale)
{
    // QLocale numbers months from 1, the array from 0: January is month 1, index 0.
    for (int m = 1; m <= 12; ++m)
        FormatSettings.LongMonthNames[static_cast<std::size_t>(m - 1)] =
            FromQString(locale.standaloneMonthName(m, QLocale::LongFormat));
}

namespace {
// Setting nullopt again brings back the current date.
std::optional<TDateTime> requestedStartDate;
}

void SetRequestedStartDate(std::optional<TDateTime> date) noexcept { requestedStartDate = date; }

TDateTime StartDateOrToday() { return requestedStartDate ? *requestedStartDate : CurrentDate(); }
