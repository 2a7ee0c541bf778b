// A year of the office calendar, as a user may import any file: the reading
// never fails but with a line and a reason, and the one pass over the portal's
// plain layout reads every file it takes exactly as the careful reading does.
#include "FuzzSupport.h"
#include "OfficialDays.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const OfficialYearReading quick = ReadOfficialYear(bytes), careful = ReadOfficialYearCarefully(bytes);
    if (quick.Year.has_value() != careful.Year.has_value()) Fail("the two readings disagree on whether the year is usable");
    if (!quick.Year) {
        if (quick.Problem.Line < 1 || quick.Problem.Text.empty()) Fail("a refused file without its line and reason");
        if (quick.Problem.Line != careful.Problem.Line || quick.Problem.Text != careful.Problem.Text)
            Fail("the two readings give different reasons", quick.Problem.Text + " / " + careful.Problem.Text);
        return 0;
    }
    const OfficialYear& a = *quick.Year;
    const OfficialYear& b = *careful.Year;
    if (a.Year != b.Year || a.DaysOff != b.DaysOff || a.Names != b.Names) Fail("the two readings read different years");
    if (a.DayCount() != (IsLeapGregorianYear(static_cast<unsigned>(a.Year)) ? 366u : 365u)) Fail("a year of the wrong length");
    return 0;
}
