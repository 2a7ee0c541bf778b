#include "IcsExport.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "AlmanacText.h"
#include "DayText.h"
#include "FolkFestivals.h"
#include "IcsCategories.h"
#include "SameHoliday.h"
#include "VariantRules.h"

namespace {

// FNV-1a: a stable fingerprint of a text for the event's UID.
std::uint64_t Fingerprint(std::string_view text)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string DateDigits(TDateTime date)
{
    return ToUtf8(FormatDatePattern(u"yyyymmdd", FormatSettings, date));
}

std::string Uid(TDateTime date, const std::string& kind, std::string_view key)
{
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fingerprint(key)));
    return DateDigits(date) + "-" + kind + "-" + hash + "@lunarcal";
}

// The export reaches as far as lunarcal: the computed years too.
constexpr LunarExtent Extent = LunarExtent::Computed;

// `key` says what the event is, whatever its text: a solar term's number, a
// festival's lunar day, a holiday's key from the engine's lists.
void Add(std::vector<CalendarEvent>& events, TDateTime date, const char* kind, const std::u16string& text,
         const std::string& key)
{
    if (text.empty()) return;
    events.push_back({date, kind, ToUtf8(text), DateDigits(date) + "-" + key + "@lunarcal", {}});
}

std::string TwoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }

// A lunar festival by its lunar month and day; New Year's Eve, the 12th
// month's last day, by its name.
std::string FestivalKey(TDateTime date)
{
    const std::optional<LunarDate> lunar = LunarDateOf(date, Extent);
    if (!lunar || lunar->Day >= 29) return "festival-eve";
    return "festival-" + TwoDigits(lunar->Month) + TwoDigits(lunar->Day);
}

// A term's moment: "立春 2024-02-04 16:27 (UTC+8)".
std::string TermMomentText(TDateTime date)
{
    const std::optional<SolarTermMoment> m = SolarTermMomentOf(date, Extent);
    if (!m) return {};
    std::u16string text(SolarTermNames[static_cast<std::size_t>(m->Term)]);
    text += u' ';
    text += FormatDatePattern(u"yyyy-mm-dd", FormatSettings, m->Day);
    text += u' ';
    text += ClockText(m->Minute);
    text += u" (UTC+8)";
    return ToUtf8(text);
}

// What the description adds for the office calendar and for --only.
std::string OfficialDescription(const IcsExtras& extras)
{
    std::string text = extras.OfficialDays.empty() ? "" : "；行政院人事行政總處「政府行政機關辦公日曆表」的放假日與補行上班日（行政機關的，勞工依勞動基準法另有放假日，如勞動節）";
    for (std::size_t i = 0; i < extras.OnlyCategories.size(); ++i)
        text += (i == 0 ? "（僅" : "、") + extras.OnlyCategories[i] + (i + 1 == extras.OnlyCategories.size() ? "）" : "");
    return text;
}

// An anniversary's lunar day, a term's moment, the almanac's entry, and on a
// doubtful day of the computed years why the day may be the neighbour's.
std::string EventDescription(const CalendarEvent& e)
{
    std::string text = e.Kind == "anniversary" ? ToUtf8(DayLineOf(e.Date, Extent))
                       : e.Kind == "term"      ? TermMomentText(e.Date)
                       : e.Kind == "almanac"   ? AlmanacDescription(e.Date)
                                               : std::string();
    if (const std::u16string doubt = DoubtfulDayNote(e.Date, Extent); !doubt.empty())
        text += (text.empty() ? "" : "\n") + ToUtf8(doubt);
    return text;
}

// libical's text unfolded (CRLF and one blank) and each line folded again,
// onto `out`: libical lets a continuation line reach 76 octets.
void AppendRefolded(std::string_view text, std::string& out)
{
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find("\r\n", i);
        if (end == std::string_view::npos) end = text.size();
        line.append(text.substr(i, end - i));
        i = end + 2;
        if (i < text.size() && text[i] == ' ') {
            ++i;
            continue;
        }
        out += FoldContentLine(line);
        line.clear();
    }
}

icaltimetype DateValue(TDateTime date)
{
    const DateParts p = SplitDate(date);
    icaltimetype t = icaltime_null_date();
    t.year = p.Year;
    t.month = p.Month;
    t.day = p.Day;
    t.is_date = 1;
    return t;
}

}  // namespace

std::vector<CalendarEvent> CalendarEvents(int fromYear, int toYear, PageVariant variant,
                                          const std::vector<NamedAnniversary>& anniversaries,
                                          const std::vector<OfficialDayEvent>& officialDays)
{
    std::vector<CalendarEvent> events;
    auto official = officialDays.begin();
    const TDateTime first = MakeDate(static_cast<std::uint16_t>(fromYear), 1, 1);
    const TDateTime last = MakeDate(static_cast<std::uint16_t>(toYear), 12, 31);
    for (TDateTime date = first; date <= last; date += 1) {
        const DateParts p = SplitDate(date);
        const std::int32_t day = p.Day;
        if (const std::u16string term = SolarTermName(date, Extent); !term.empty())
            Add(events, date, "term", term, "term-" + TwoDigits(SolarTermIndex(p.Year, p.Month, p.Day, Extent)));
        if (const std::u16string festival = LunarFestival(date, Extent); !festival.empty())
            Add(events, date, "festival", festival, FestivalKey(date));
        for (const FolkFestival& folk : FolkFestivalsOn(date, Extent))
            Add(events, date, "folk", std::u16string(folk.Name), "folk-" + std::string(folk.Key));
        // One holiday, one key, in either variant's lists.
        for (const HolidayList& list : RulesOf(variant).Holidays) {
            const std::string key(list.Key(day, date));
            Add(events, date, list.National(key) ? "holiday" : "observance", list.Name(true, day, date),
                "holiday-" + key);
        }
        // The office calendar's day off or make-up workday: one a day, keyed by its kind.
        for (; official != officialDays.end() && official->Date <= date; ++official)
            if (official->Date == date) {
                const char* kind = official->DayOff ? "day-off" : "make-up-workday";
                // The festival of the day that is this day off: one event, not two.
                const auto same = std::find_if(events.rbegin(), events.rend(), [&](const CalendarEvent& e) {
                    return e.Date == date && official->DayOff && e.AlsoKind.empty() &&
                           (e.Kind == "festival" || e.Kind == "holiday" || e.Kind == "observance") &&
                           SameHoliday(FromUtf8(e.Summary), FromUtf8(official->Summary));
                });
                // Keyed as the day off, which both variants hold under that one key.
                std::string uid = DateDigits(date) + "-official-" + kind + "@lunarcal";
                if (same != events.rend() && same->Date == date) {
                    same->Summary = official->Summary;
                    same->AlsoKind = kind;
                    same->Uid = std::move(uid);
                    continue;
                }
                events.push_back({date, kind, official->Summary, std::move(uid), {}});
            }
    }
    // Once in every lunar year (or every lunar month), where that day lies within the years.
    for (const NamedAnniversary& a : anniversaries) {
        const std::string month = a.Day.Month == EveryLunarMonth ? "*" : std::to_string(a.Day.Month);
        const std::string key = a.Name + "=" + (a.Day.Leap ? "L" : "") + month + "-" + std::to_string(a.Day.Day);
        for (auto date = NextLunarAnniversary(a.Day, first, Extent); date && *date <= last;
             date = NextLunarAnniversary(a.Day, *date + 1, Extent))
            events.push_back({*date, "anniversary", a.Name, Uid(*date, "anniversary", key), {}});
    }
    return events;
}

std::string CategoryOf(const std::string& kind)
{
    for (const IcsCategory& c : IcsCategories)
        if (c.Kind == kind) return std::string(c.Name);
    return "紀念日";
}

std::string FoldContentLine(std::string_view line)
{
    std::string out;
    std::size_t start = 0, limit = 75;
    while (line.size() - start > limit) {
        std::size_t cut = start + limit;
        while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
        out.append(line.substr(start, cut - start));
        out += "\r\n ";
        start = cut;
        limit = 74;  // the leading space counts
    }
    out.append(line.substr(start));
    out += "\r\n";
    return out;
}

std::string IcsCalendarText(int fromYear, int toYear, PageVariant variant,
                            const std::vector<NamedAnniversary>& anniversaries, std::int64_t stampUnixSeconds,
                            std::optional<int> remindDays, const IcsExtras& extras)
{
    // libical builds the components and escapes the texts; the lines are
    // folded again here (AppendRefolded).
    std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT),
                                                                       &icalcomponent_free);
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    // The program's version to the minor number: "1.0" of project()'s 1.0.0.
    const std::string_view version(LUNAR_CALENDAR_VERSION);
    const std::string prodid = "-//lunarcal//農曆月曆 " + std::string(version.substr(0, version.rfind('.'))) + "//ZH-TW";
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(prodid.c_str()));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    // One name for each variant, whatever the years, so that a later export
    // updates the same calendar; the description says what it holds.
    const std::string program(RulesOf(variant).Program);
    const std::string name = "農曆月曆（" + program + "）";
    icalproperty* calendarName = icalproperty_new_x(name.c_str());
    icalproperty_set_x_name(calendarName, "X-WR-CALNAME");
    icalcomponent_add_property(calendar.get(), calendarName);
    const std::string years = std::to_string(fromYear) + (fromYear == toYear ? "" : "–" + std::to_string(toYear));
    const std::string description = "國曆 " + years + " 年的二十四節氣、農曆節日、民俗節日與" +
                                    program + "的國定假日、節日" +
                                    (anniversaries.empty() ? "" : "，及農曆紀念日") +
                                    (extras.Almanac ? "，及每日農民曆" : "") + OfficialDescription(extras);
    icalproperty* calendarDescription = icalproperty_new_x(description.c_str());
    icalproperty_set_x_name(calendarDescription, "X-WR-CALDESC");
    icalcomponent_add_property(calendar.get(), calendarDescription);
    // A calendar subscribed to by its address is fetched again once a day
    // (RFC 7986, and the older name most calendar programs read).
    icalcomponent_add_property(calendar.get(), icalproperty_new_from_string("REFRESH-INTERVAL;VALUE=DURATION:P1D"));
    icalproperty* ttl = icalproperty_new_x("P1D");
    icalproperty_set_x_name(ttl, "X-PUBLISHED-TTL");
    icalcomponent_add_property(calendar.get(), ttl);

    const icaltimetype stamp =
        icaltime_from_timet_with_zone(static_cast<time_t>(stampUnixSeconds), 0, icaltimezone_get_utc_timezone());
    const auto chosen = [&](const std::string& kind) {
        return extras.OnlyCategories.empty() ||
               std::find(extras.OnlyCategories.begin(), extras.OnlyCategories.end(), CategoryOf(kind)) !=
                   extras.OnlyCategories.end();
    };
    const auto eventOf = [&](const CalendarEvent& e) {
        icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(event, icalproperty_new_uid(e.Uid.c_str()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
        icalcomponent_add_property(event, icalproperty_new_dtstart(DateValue(e.Date)));
        icalcomponent_add_property(event, icalproperty_new_dtend(DateValue(e.Date + 1)));
        icalcomponent_add_property(event, icalproperty_new_summary(e.Summary.c_str()));
        icalcomponent_add_property(event, icalproperty_new_categories(CategoryOf(e.Kind).c_str()));
        if (!e.AlsoKind.empty())
            icalcomponent_add_property(event, icalproperty_new_categories(CategoryOf(e.AlsoKind).c_str()));
        if (const std::string text = EventDescription(e); !text.empty())
            icalcomponent_add_property(event, icalproperty_new_description(text.c_str()));
        icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        if (e.Kind == "anniversary" && remindDays) {
            icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
            icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
            icalcomponent_add_property(alarm, icalproperty_new_description(e.Summary.c_str()));
            const std::string trigger = "TRIGGER:-P" + std::to_string(*remindDays) + "D";
            icalcomponent_add_property(alarm, icalproperty_new_from_string(trigger.c_str()));
            icalcomponent_add_component(event, alarm);
        }
        return event;
    };
    for (const CalendarEvent& e : CalendarEvents(fromYear, toYear, variant, anniversaries, extras.OfficialDays))
        if (chosen(e.Kind) || (!e.AlsoKind.empty() && chosen(e.AlsoKind)))
            icalcomponent_add_component(calendar.get(), eventOf(e));
    // --almanac: each day's entry, after the other events.
    const bool almanac = extras.Almanac && chosen("almanac");
    std::unique_ptr<char, void (*)(void*)> text(icalcomponent_as_ical_string_r(calendar.get()), &std::free);
    const std::string_view all(text.get());
    std::string out;
    if (!almanac) {
        out.reserve(all.size() + all.size() / 16);
        AppendRefolded(all, out);
        return out;
    }
    // The almanac's days, some 1.1 kB each, written one by one before the
    // calendar's last line: never all of them in libical's tree at once.
    constexpr std::string_view End = "END:VCALENDAR\r\n";
    const TDateTime first = MakeDate(static_cast<std::uint16_t>(fromYear), 1, 1);
    const TDateTime last = MakeDate(static_cast<std::uint16_t>(toYear), 12, 31);
    out.reserve(all.size() + all.size() / 16 + static_cast<std::size_t>(last - first + 1) * 1300);
    AppendRefolded(all.substr(0, all.size() - End.size()), out);
    for (TDateTime date = first; date <= last; date += 1) {
        // One UID a day, of a kind no other event has.
        const std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> event(
            eventOf({date, "almanac", AlmanacSummary(date), DateDigits(date) + "-almanac@lunarcal", {}}),
            &icalcomponent_free);
        const std::unique_ptr<char, void (*)(void*)> eventText(icalcomponent_as_ical_string_r(event.get()), &std::free);
        AppendRefolded(eventText.get(), out);
    }
    out += End;
    return out;
}
