#include "AlmanacOutput.h"

#include <nlohmann/json.hpp>

#include <ostream>

#include "Almanac.h"
#include "Arguments.h"
#include "DateCn.h"

using Json = nlohmann::ordered_json;
using namespace almanac;

namespace {

std::string U8(std::u16string_view s) { return ToUtf8(s); }
std::string Letter(char16_t c) { return ToUtf8(std::u16string_view(&c, 1)); }
std::string DateText(TDateTime date) { return U8(FormatDatePattern(u"yyyy-mm-dd", TFormatSettings{}, date)); }

std::string Joined(const std::vector<std::u16string>& names, std::string_view between = " ")
{
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : std::string(between)) + U8(n);
    return out;
}

// JSON text written directly: the almanac's own texts, well-formed UTF-16.
class JsonWriter {
public:
    std::string Text;

    void String(std::u16string_view s)
    {
        Text += '"';
        for (const char16_t c : s) {
            if (c == u'"' || c == u'\\') {
                Text += '\\';
                Text += static_cast<char>(c);
            } else if (c < 0x20) {
                static constexpr char Hex[] = "0123456789abcdef";
                Text += "\\u00";
                Text += Hex[c >> 4];
                Text += Hex[c & 15];
            } else {
                AppendUtf8(c);
            }
        }
        Text += '"';
    }
    void Key(std::string_view key)
    {
        Text += Text.back() == '{' ? "\"" : ",\"";
        Text += key;
        Text += "\":";
    }
    void Field(std::string_view key, std::u16string_view value)
    {
        Key(key);
        String(value);
    }
    void List(std::string_view key, const std::vector<std::u16string>& values)
    {
        Key(key);
        Text += '[';
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i) Text += ',';
            String(values[i]);
        }
        Text += ']';
    }

private:
    void AppendUtf8(char16_t c)  // the almanac's texts hold no surrogates
    {
        if (c < 0x80) {
            Text += static_cast<char>(c);
        } else if (c < 0x800) {
            Text += static_cast<char>(0xC0 | c >> 6);
            Text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            Text += static_cast<char>(0xE0 | c >> 12);
            Text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            Text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
};

}  // namespace

std::optional<TDateTime> AlmanacDateArgument(std::string_view text, std::string& error)
{
    const std::optional<TDateTime> date = ParseDateArgument(text, error);
    if (!date) return std::nullopt;
    if (!InAlmanacRange(*date)) {
        error = Quoted(text) + " lies outside the almanac's years, 1901 to 2100";
        return std::nullopt;
    }
    return date;
}

std::optional<AlmanacDays> ParseAlmanacDays(std::string_view text, std::string& error)
{
    const std::size_t dots = text.find("..");
    if (dots == std::string_view::npos) {
        const auto day = AlmanacDateArgument(text, error);
        if (!day) return std::nullopt;
        return AlmanacDays{*day, *day};
    }
    const auto from = AlmanacDateArgument(text.substr(0, dots), error);
    if (!from) return std::nullopt;
    const auto to = AlmanacDateArgument(text.substr(dots + 2), error);
    if (!to) return std::nullopt;
    if (*to < *from) {
        error = "the range " + Quoted(text) + " ends before it begins";
        return std::nullopt;
    }
    return AlmanacDays{*from, *to};
}

std::optional<std::size_t> ParseActivityArgument(std::string_view text, std::string& error)
{
    if (IsUtf8(text))
        if (const auto index = ActivityIndex(FromUtf8(text))) {
            if (ActivityEverSuitable(*index)) return index;
            error = Quoted(text) + " is never suitable: the almanac only forbids it on some days";
            return std::nullopt;
        }
    error = "unknown activity " + Quoted(text) + "; the almanac's activities: " + Joined(ActivityNames());
    return std::nullopt;
}

std::optional<unsigned> ParseAnimalsArgument(std::string_view text, std::string& error)
{
    unsigned bits = 0;
    for (const std::string_view name : SplitAt(text, ',')) {
        const std::optional<int> branch = IsUtf8(name) ? AnimalBranch(FromUtf8(name)) : std::nullopt;
        if (!branch) {
            error = "--not-clashing: " + Quoted(name) + " is not one of the twelve animals (鼠 牛 虎 兔 龍 蛇 馬 羊 猴 雞 狗 豬)";
            return std::nullopt;
        }
        bits |= 1u << *branch;
    }
    if (bits == 0xFFF) {
        error = "--not-clashing: every day clashes with one of the twelve animals; name fewer";
        return std::nullopt;
    }
    return bits;
}

std::optional<std::size_t> ParseCountArgument(std::string_view text, std::string& error)
{
    if (!AllDigits(text) || text.size() > 4 || Number(text) < 1 || Number(text) > 1000) {
        error = "--count takes a number of days from 1 to 1000, not " + Quoted(text);
        return std::nullopt;
    }
    return static_cast<std::size_t>(Number(text));
}

std::string AlmanacJsonText(TDateTime date)
{
    if (!InAlmanacRange(date)) return "null";
    const AlmanacDay a = Almanac(date);
    JsonWriter w;
    w.Text.reserve(1500);
    w.Text += '{';
    w.Field("day_pillar", a.DayPillar.Text());
    w.Field("month_pillar", a.Month.Month.Text());
    w.Field("officer", std::u16string(1, Officers[a.Officer]));
    w.Field("day_god", DayGods[a.DayGod]);
    w.Field("day_god_kind", a.DayGodKind());
    w.Field("clash", a.ClashAnimal());
    w.Field("clash_pillar", a.ClashPillar.Text());
    w.Field("sha", std::u16string(1, a.Sha));
    w.List("pengzu", {a.PengzuStem, a.PengzuBranch});
    w.Field("mansion", a.MansionText);
    w.Field("fetus_god", a.FetusGod);
    w.Field("school", a.School);
    w.List("suitable", a.Suitable);
    w.List("avoid", a.Avoid);
    w.List("lucky_gods", a.LuckyGods);
    w.List("unlucky_gods", a.UnluckyGods);
    w.Key("hours");
    w.Text += '[';
    for (const AlmanacHour& h : a.Hours) {
        w.Text += h.Branch ? ",{" : "{";
        w.Field("branch", std::u16string(1, Branches[h.Branch]));
        w.Field("pillar", h.HourPillar.Text());
        w.Field("god", DayGods[h.God]);
        w.Field("kind", h.Lucky ? u"黃道" : u"黑道");
        w.Field("span", h.Span);
        w.Text += '}';
    }
    w.Text += "]}";
    return std::move(w.Text);
}

// The one writer's text read back: the keys and their order are written once.
Json AlmanacObject(TDateTime date) { return Json::parse(AlmanacJsonText(date)); }

void PrintAlmanacDays(const AlmanacDays& days, bool json, std::ostream& out)
{
    if (json) out << "[\n";
    for (TDateTime d = days.From; d <= days.To; d += 1) {
        if (json) {
            out << "  {\"date\":\"" << DateText(d) << "\",\"almanac\":" << AlmanacJsonText(d) << (d < days.To ? "},\n" : "}\n");
        } else {
            if (d > days.From) out << "\n";
            out << AlmanacPageText(d);
        }
    }
    if (json) out << "]\n";
}

int PrintGoodDays(const GoodDayQuery& query, bool json, std::ostream& out, std::ostream& err)
{
    const std::vector<TDateTime> days = GoodDays(query);
    if (json) {
        out << "[\n";
        for (std::size_t i = 0; i < days.size(); ++i)
            out << "  {\"date\":\"" << DateText(days[i]) << "\",\"almanac\":" << AlmanacJsonText(days[i])
                << (i + 1 < days.size() ? "},\n" : "}\n");
        out << "]\n";
    }
    static constexpr std::string_view Weekdays[] = {"日", "一", "二", "三", "四", "五", "六"};
    for (const TDateTime d : days) {
        if (json) break;
        const AlmanacDay a = Almanac(d);
        out << DateText(d) << " (" << Weekdays[WeekdayNumber(d) - 1] << ") " << U8(a.DayPillar.Text()) << "日 "
            << Letter(Officers[a.Officer]) << "日 沖" << U8(a.ClashAnimal()) << " 煞" << Letter(a.Sha) << "  宜："
            << Joined(a.Suitable) << "\n";
    }
    if (days.empty()) err << "lunarcal: no day from then to 2100-12-31 suits it\n";
    return 0;
}
