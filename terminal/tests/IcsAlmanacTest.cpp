// The almanac day (農民曆) in the iCalendar export: --ics FROM..TO --almanac
// adds one event a day, and without --almanac the export is what it was.
#include <gtest/gtest.h>

#include <sstream>

#include "AlmanacText.h"
#include "IcsExport.h"
#include "Lunarcal.h"

namespace {

struct Ran {
    int status;
    std::string out, err;
};

// lunarcal in this process (its export the plug-in beside the build's
// lunarcal), with a fixed DTSTAMP and none of the user's anniversaries.
Ran Lunarcal(std::vector<std::string> args)
{
    args.push_back("--no-stored-anniversaries");
    LunarcalEnvironment env;
    env.SourceDateEpoch = "1700000000";
    std::ostringstream out, err;
    const int status = RunLunarcal(args, out, err, env);
    return {status, out.str(), err.str()};
}

// The content lines of an iCalendar text, unfolded.
std::vector<std::string> Unfolded(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = text.find("\r\n", i);
        const std::string part = text.substr(i, end - i);
        if (!part.empty() && part[0] == ' ') lines.back() += part.substr(1);
        else lines.push_back(part);
        i = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

// The VEVENT whose UID is `uid`, its lines unfolded; empty when none.
std::vector<std::string> EventOf(const std::string& text, const std::string& uid)
{
    const std::vector<std::string> lines = Unfolded(text);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "UID:" + uid) {
            std::size_t end = i;
            while (end < lines.size() && lines[end] != "END:VEVENT") ++end;
            return {lines.begin() + static_cast<std::ptrdiff_t>(i), lines.begin() + static_cast<std::ptrdiff_t>(end)};
        }
    return {};
}

// RFC 5545's TEXT unescaped: \n, \N, \\, \, and \; .
std::string Unescaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' || next == 'N' ? '\n' : next;
    }
    return out;
}

// The text without its almanac events and their mention in X-WR-CALDESC,
// lines unfolded.
std::vector<std::string> WithoutAlmanac(const std::string& text)
{
    std::vector<std::string> kept;
    const std::vector<std::string> lines = Unfolded(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "BEGIN:VEVENT" && i + 1 < lines.size() && lines[i + 1].ends_with("-almanac@lunarcal")) {
            while (lines[i] != "END:VEVENT") ++i;
            continue;
        }
        std::string line = lines[i];
        if (line.starts_with("X-WR-CALDESC:"))
            for (const std::string_view mention : {"，及每日農民曆", "、農民曆"})  // the latter in --only's list
                if (const std::size_t at = line.find(mention); at != std::string::npos) line.erase(at, mention.size());
        kept.push_back(line);
    }
    return kept;
}

}  // namespace

// The heading's lunar month in words, a leap month too; the title of the
// export's event: three of 宜 and of 忌, "…" where more follow.
TEST(AlmanacText, HeadingAndSummary)
{
    const struct {
        TDateTime day;
        const char* heading;
        const char* summary;
    } rows[] = {
        {MakeDate(2026, 12, 18), "2026-12-18  農曆十一月初十  丙寅日 庚子月\n", "宜 會親友 出行 進人口… 忌 祭祀 赴任 訂盟…"},
        {MakeDate(2027, 1, 20), "2027-01-20  農曆十二月十三  己亥日 辛丑月\n", "宜 祭祀 入學 沐浴 忌 祈福 求嗣 會親友…"},
        {MakeDate(2027, 2, 10), "2027-02-10  農曆正月初五  庚申日 壬寅月\n", "諸事不宜 忌 祭祀 祈福 求嗣…"},  // 四廢 with 月破
        {MakeDate(2017, 8, 28), "2017-08-28  農曆七月初七  ", nullptr},
        // A leap month; a day that suits nothing.
        {MakeDate(2017, 7, 25), "2017-07-25  農曆閏六月初三  癸丑日 丁未月\n", "諸事不宜 忌 祭祀 祈福 求嗣…"},
        {MakeDate(2027, 1, 2), nullptr, "宜 祭祀 捕捉 畋獵 忌 祈福 求嗣 會親友…"},
    };
    for (const auto& r : rows) {
        if (r.heading != nullptr) {
            EXPECT_TRUE(AlmanacPageText(r.day).starts_with(r.heading)) << AlmanacPageText(r.day);
        }
        if (r.summary != nullptr) {
            EXPECT_EQ(AlmanacSummary(r.day), r.summary);
        }
    }
    // The description: the page less its date.
    const std::string page = AlmanacPageText(MakeDate(2017, 7, 25));
    EXPECT_EQ(AlmanacDescription(MakeDate(2017, 7, 25)), page.substr(12, page.size() - 13));
    EXPECT_EQ(AlmanacSummary(MakeDate(1900, 12, 31)), "");
    EXPECT_EQ(AlmanacDescription(MakeDate(2101, 1, 1)), "");
}

// --almanac joins --ics; it takes no DATE there, and 農民曆 is a category of
// --only only with it, which keeps it whatever else --only names.
TEST(IcsAlmanac, Options)
{
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--ics", "2027", "--almanac"},
                                                 {"--almanac", "--ics", "2027"},
                                                 {"--ics=2027..2028", "--only", "農民曆", "--almanac"}}) {
        const ParsedArguments p = ParseLunarcalArguments(args);
        ASSERT_TRUE(p.Options) << p.Error;
        EXPECT_EQ(p.Options->Mode, LunarcalMode::Ics);
        EXPECT_TRUE(p.Options->Almanac);
        EXPECT_FALSE(p.Options->AlmanacRange);
    }
    const ParsedArguments some = ParseLunarcalArguments({"--ics", "2027", "--almanac", "--only", "節氣,放假"});
    ASSERT_TRUE(some.Options) << some.Error;
    EXPECT_EQ(*some.Options->OnlyCategories, (std::vector<std::string>{"節氣", "放假", "農民曆"}));
    const ParsedArguments page = ParseLunarcalArguments({"--almanac", "2026-12-18"});
    ASSERT_TRUE(page.Options) << page.Error;
    EXPECT_EQ(page.Options->Mode, LunarcalMode::Almanac);
    EXPECT_EQ(page.Options->AlmanacRange->From, MakeDate(2026, 12, 18));

    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"--ics", "2027", "--almanac", "2027-01-01"},
         "--almanac takes no DATE with --ics ('2027-01-01'): the export gives every day of its years"},
        {{"--ics", "2027", "--only", "農民曆"}, "--only 農民曆 needs --ics with --almanac"},
        {{"--caldav-sync", "--only", "紀念日,農民曆"}, "--only 農民曆 needs --ics with --almanac"},
        {{"--caldav-sync", "--almanac"}, "--caldav-sync and --almanac cannot be combined"},
        {{"--ics", "2027", "--almanac", "--json"}, "--ics writes iCalendar; --json cannot be combined with it"},
        {{"--ics", "2027", "--almanac", "--almanac"}, "--almanac may be given only once"},
        {{"--ics", "2101", "--almanac"}, "--ics years must run forwards within 1901..2100, not '2101'"},
        {{"--almanac", "2026-13-01"}, "--almanac: '2026-13-01' is not a date"},
    };
    for (const auto& [args, error] : refused) {
        const ParsedArguments p = ParseLunarcalArguments(args);
        EXPECT_FALSE(p.Options) << args.back();
        EXPECT_EQ(p.Error.substr(0, error.size()), error);
    }
}

// One event a day, by the plug-in as lunarcal runs it: its UID of the date
// alone, its title, and the whole entry as DESCRIPTION, escaped and folded.
TEST(IcsAlmanac, OneEventADay)
{
    const Ran r = Lunarcal({"--ics", "2024", "--almanac"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::size_t events = 0;
    for (std::size_t at = r.out.find("-almanac@lunarcal\r\n"); at != std::string::npos;
         at = r.out.find("-almanac@lunarcal\r\n", at + 1))
        ++events;
    EXPECT_EQ(events, 366u);  // a leap year
    EXPECT_NE(r.out.find("X-WR-CALDESC:"), std::string::npos);

    // 2017-07-25: a leap month's day that suits nothing.
    const Ran leap = Lunarcal({"--ics", "2017", "--almanac"});
    const std::vector<std::string> event = EventOf(leap.out, "20170725-almanac@lunarcal");
    ASSERT_EQ(event.size(), 8u) << leap.out.substr(0, 400);
    EXPECT_EQ(event[2], "DTSTART;VALUE=DATE:20170725");
    EXPECT_EQ(event[3], "DTEND;VALUE=DATE:20170726");
    EXPECT_EQ(event[4], "SUMMARY:諸事不宜 忌 祭祀 祈福 求嗣…");
    EXPECT_EQ(event[5], "CATEGORIES:農民曆");
    ASSERT_TRUE(event[6].starts_with("DESCRIPTION:"));
    EXPECT_EQ(event[6].find('\n'), std::string::npos);
    EXPECT_EQ(Unescaped(event[6].substr(12)), AlmanacDescription(MakeDate(2017, 7, 25)));
    EXPECT_TRUE(event[6].starts_with("DESCRIPTION:農曆閏六月初三  癸丑日 丁未月\\n宜：諸事不宜\\n忌：")) << event[6];
    EXPECT_EQ(event[7], "TRANSP:TRANSPARENT");

    // Every line of at most 75 octets, folded between UTF-8 characters.
    std::size_t i = 0;
    while (i < leap.out.size()) {
        const std::size_t end = leap.out.find("\r\n", i);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - i, 75u) << leap.out.substr(i, end - i);
        if (end < leap.out.size() - 2) {
            const auto next = static_cast<unsigned char>(leap.out[end + 2]);
            if (next == ' ' && end + 3 < leap.out.size()) {
                EXPECT_NE(static_cast<unsigned char>(leap.out[end + 3]) & 0xC0, 0x80) << "a character split";
            }
        }
        i = end + 2;
    }
}

// Without --almanac the export is the same; with it, the same but for the
// almanac's events and a mention in the calendar's description. With --only,
// 農民曆 alone is the almanac alone.
TEST(IcsAlmanac, AddsOnlyItsDays)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--ics", "2025..2026", "--anniversary", "媽媽, \"Mum\"; \\=8-15"},
          {"--ics", "2050..2051", "--variant", "frame"},
          {"--ics", "2026", "--only", "節氣,紀念日", "--anniversary", "a=*-1", "--remind", "2"}}) {
        const Ran plain = Lunarcal(args);
        std::vector<std::string> withAlmanac = args;
        withAlmanac.push_back("--almanac");
        const Ran added = Lunarcal(withAlmanac);
        ASSERT_EQ(plain.status, 0) << plain.err;
        ASSERT_EQ(added.status, 0) << added.err;
        EXPECT_EQ(WithoutAlmanac(added.out), Unfolded(plain.out)) << args[1];
        EXPECT_NE(added.out.find("-almanac@lunarcal"), std::string::npos);
    }
    const Ran alone = Lunarcal({"--ics", "2026", "--almanac", "--only", "農民曆"});
    ASSERT_EQ(alone.status, 0) << alone.err;
    std::size_t events = 0, almanac = 0;
    for (const std::string& line : Unfolded(alone.out)) {
        events += line == "BEGIN:VEVENT";
        almanac += line == "CATEGORIES:農民曆";
    }
    EXPECT_EQ(events, 365u);
    EXPECT_EQ(almanac, 365u);
    EXPECT_EQ(alone.err, "");  // no word of the office calendar's missing years
}

// The export linked in: the same events as the plug-in writes.
TEST(IcsAlmanac, LinkedExportAgrees)
{
    IcsExtras extras;
    extras.Almanac = true;
    const std::string text = IcsCalendarText(2100, 2100, PageVariant::Dialog, {}, 1700000000, std::nullopt, extras);
    const std::vector<std::string> last = EventOf(text, "21001231-almanac@lunarcal");
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last[4], "SUMMARY:" + AlmanacSummary(MakeDate(2100, 12, 31)));
    EXPECT_TRUE(EventOf(text, "21010101-almanac@lunarcal").empty());
    EXPECT_TRUE(text.ends_with("END:VEVENT\r\nEND:VCALENDAR\r\n"));
}
