#include <sstream>

#include "FuzzSupport.h"
#include "IcsExport.h"
#include "Lunarcal.h"

namespace {

// Every physical line at most 75 octets, ended by CRLF, no character split.
void CheckIcsLines(const std::string& text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) Fail("ics: a line without CRLF");
        const std::string_view line(text.data() + start, end - start);
        if (line.size() > 75) Fail("ics: a line of", std::to_string(line.size()));
        if (line.find('\n') != std::string_view::npos || line.find('\r') != std::string_view::npos)
            Fail("ics: a bare line break");
        if (ToUtf8(FromUtf8(line)) != line) Fail("ics: a line that is not UTF-8", std::string(line));
        start = end + 2;
    }
}

}  // namespace

// The lunar-date and calendar-export options: a lunar date that parses lies in
// range and, where it has a day, turns into a day whose lunar date it is; an
// export that the arguments allow is well-formed iCalendar text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::uint8_t flags = in.Number<std::uint8_t>();
    const std::string lunarText = in.Bytes(24);
    std::string error;
    if (const auto lunar = ParseLunarArgument(lunarText, flags & 1, error)) {
        if (!error.empty()) Fail("an error with a result");
        if (lunar->Month == EveryLunarMonth) {
            // "*-D": that day of every lunar month, never with a year.
            if ((flags & 1) || lunar->Leap || lunar->Day < 1 || lunar->Day > 30) Fail("every month", lunarText);
            if (const auto next = NextLunarAnniversary(*lunar, MakeDate(2000, 1, 1))) {
                const int day = LunarDateOf(*next)->Day;
                if (day != lunar->Day && !(lunar->Day == 30 && day == 29)) Fail("every month's day", lunarText);
            }
        } else if (lunar->Month < 1 || lunar->Month > 12 || lunar->Day < 1 || lunar->Day > 30) Fail("lunar range");
        const LunarToSolarResult r = LunarToSolar(*lunar);
        if (r.Date.has_value() != (r.Problem == LunarDateProblem::None)) Fail("result and problem disagree");
        if (r.Date && LunarDateOf(*r.Date) != *lunar) Fail("lunar round trip", lunarText);
        if (const auto a = LunarAnniversary(lunar->Year, lunar->Month, lunar->Leap, lunar->Day)) {
            const LunarDate got = *LunarDateOf(*a);
            const bool dayOk = got.Day == lunar->Day || (lunar->Day == 30 && got.Day == 29);
            if (got.Year != lunar->Year || got.Month != lunar->Month || (got.Leap && !lunar->Leap) || !dayOk)
                Fail("anniversary rule", lunarText);
        }
    } else if (error.rfind("'", 0) != 0 || error.find('\n') != std::string::npos) {
        Fail("lunar error text", error);
    }

    // --ics RANGE [--anniversary TEXT]... [--variant frame]
    std::vector<std::string> args{"--ics", in.Bytes(16)};
    while (!in.Empty() && args.size() < 10) {
        args.push_back("--anniversary");
        args.push_back(in.Bytes(100));
    }
    if (flags & 2) args.insert(args.end(), {"--variant", "frame"});
    const ParsedArguments parsed = ParseLunarcalArguments(args);
    if (!parsed.Options) {
        if (parsed.Error.empty() || parsed.Error.find('\n') != std::string::npos) Fail("option error text", parsed.Error);
        return 0;
    }
    const LunarcalOptions& o = *parsed.Options;
    if (!o.IcsYears || o.IcsYears->first < 1901 || o.IcsYears->second > LastLunarYear(LunarExtent::Computed) ||
        o.IcsYears->first > o.IcsYears->second)
        Fail("ics years");
    if (o.IcsYears->second - o.IcsYears->first < 2) {  // a short export: the text itself
        const std::string text = IcsCalendarText(o.IcsYears->first, o.IcsYears->second, o.Variant, o.Anniversaries, 0);
        CheckIcsLines(text);
        if (text.rfind("BEGIN:VCALENDAR\r\n", 0) != 0) Fail("ics start");
    }
    return 0;
}
