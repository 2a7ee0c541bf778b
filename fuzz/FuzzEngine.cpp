#include "FuzzSupport.h"

// The engine on arbitrary numbers: the only failure allowed is the date
// encoding error, where the functions document it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const auto y = in.Number<std::uint16_t>(), m = in.Number<std::uint16_t>(), d = in.Number<std::uint16_t>();
    const auto day = in.Number<std::int32_t>();
    const auto flags = in.Number<std::uint8_t>();
    const auto raw = in.Number<double>();
    const std::u16string encode = u"Invalid argument to date encode";

    (void)MonthDayCount(y, m);
    (void)SolarTermIndex(y, m, d);
    ALLOW_ONLY_CONVERT_ERROR(ClampedDate(y, m, d), encode);

    // Any serial number: the splitting functions never fail.
    (void)SplitDate(raw);
    (void)LunarDateCode(raw);
    (void)WeekdayNumber(raw);

    TDateTime date = 0;
    try {
        date = MakeDate(y, m, d);
    } catch (const EConvertError& e) {
        if (e.Message() != encode) Fail("message", ToUtf8(e.Message()));
        return 0;
    }
    (void)DateYear(date), (void)DateMonth(date), (void)DateDay(date), (void)YearDayIndex(date);
    (void)DaysInMonthOf(date);
    (void)LunarDateCode(date);
    (void)LunarMonthName(date), (void)LunarDayName(date);
    (void)YearAnimal(date), (void)YearStemBranch(date);
    (void)SolarTermName(date);
    (void)LunarFestival(date);
    (void)StarSign(date, flags & 1);
    ALLOW_ONLY_CONVERT_ERROR(StarSignOfDay(day, date, flags & 2), encode);
    ALLOW_ONLY_CONVERT_ERROR(HolidayName(day, date), encode);
    ALLOW_ONLY_CONVERT_ERROR(NationalHoliday(flags & 4, day, date), encode);
    ALLOW_ONLY_CONVERT_ERROR(Observance(flags & 8, day, date), encode);
    ALLOW_ONLY_CONVERT_ERROR(AddMonths(date, day), encode);
    return 0;
}
