#include "FuzzSupport.h"

// Any pattern, any month names and separator, any date of years 1..9999.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    TFormatSettings settings;
    settings.DateSeparator = in.Number<char16_t>();
    for (auto& name : settings.LongMonthNames) name = in.Text16(8);
    const std::uint32_t day = in.Number<std::uint32_t>() % 3652059;  // days from 1 January 1
    const TDateTime date = MakeDate(1, 1, 1) + day;
    const std::u16string pattern = in.Text16(200);
    const std::u16string text = FormatDatePattern(pattern, settings, date);
    (void)ToUtf8(text);
    return 0;
}
