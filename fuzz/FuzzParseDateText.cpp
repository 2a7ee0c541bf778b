#include "FuzzSupport.h"

// Any format settings, any text: a date in years 1..9999, or the documented error.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    TFormatSettings settings;
    settings.DateSeparator = in.Number<char16_t>();
    settings.ShortDateFormat = in.Text16(24);
    const std::u16string text = in.Text16(48);
    try {
        const TDateTime date = ParseDateText(text, settings);
        const DateParts p = SplitDate(date);
        if (p.Year < 1 || p.Year > 9999 || MakeDate(p.Year, p.Month, p.Day) != date) Fail("date out of range");
    } catch (const EConvertError& e) {
        if (e.Message() != u"'" + text + u"' is not a valid date") Fail("message", ToUtf8(e.Message()));
    }
    return 0;
}
