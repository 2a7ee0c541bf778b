#include "Lunarcal.h"

#include <cstdint>
#include <ostream>
#include <sstream>

namespace {

constexpr const char* Usage =
    "usage: lunarcal [--variant dialog|frame] [--json] [--color auto|always|never] [DATE]\n"
    "       lunarcal --help | --version\n"
    "\n"
    "Shows one month of the Traditional-Chinese lunar calendar.\n"
    "\n"
    "  DATE               YYYY-MM-DD (that day chosen) or YYYY-MM (the 1st chosen);\n"
    "                     today when absent. Years 1 to 9999; lunar texts for 1901-2050.\n"
    "  --variant V        dialog (as the date dialog shows it, the default) or frame\n"
    "                     (as the touch calendar shows it)\n"
    "  --json             the composed page as one JSON object\n"
    "  --color WHEN       auto (the default: when writing to a terminal and NO_COLOR\n"
    "                     is unset), always or never\n"
    "  --help, --version\n";

constexpr const char* Version = "lunarcal 1.0.0\n";

// An argument as it may be shown in a message: control characters escaped.
std::string Shown(std::string_view text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool AllDigits(std::string_view s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

int Number(std::string_view digits)
{
    int n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

// ---- text rendering ---------------------------------------------------------

constexpr std::size_t ColumnWidth = 10;

char32_t NextCodePoint(std::string_view s, std::size_t& i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < n && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    return c;
}

bool Wide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

std::string Centred(const std::string& text, std::size_t width)
{
    const std::size_t w = DisplayWidth(text);
    if (w >= width) return text;
    const std::size_t left = (width - w) / 2;
    return std::string(left, ' ') + text + std::string(width - w - left, ' ');
}

struct Rgb {
    unsigned r, g, b;
};

Rgb RgbOf(CellColour c, PageVariant variant)
{
    if (variant == PageVariant::Dialog) return {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF};  // 0x00BBGGRR
    return {(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF};                                       // 0xAARRGGBB
}

std::string Foreground(Rgb c)
{
    // Black text would vanish on a dark terminal: it takes the terminal's own colour.
    if (c.r == 0 && c.g == 0 && c.b == 0) return "\x1b[39m";
    return "\x1b[38;2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b) + "m";
}

constexpr const char* Reset = "\x1b[0m";
constexpr const char* BoxBackground = "\x1b[48;2;126;226;129m\x1b[30m";  // the selection box's green

void WriteJsonString(std::ostream& out, const std::u16string& text)
{
    out << '"';
    for (char c : ToUtf8(text)) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"') out << "\\\"";
        else if (c == '\\') out << "\\\\";
        else if (c == '\n') out << "\\n";
        else if (c == '\t') out << "\\t";
        else if (u < 0x20) {
            static constexpr char hex[] = "0123456789abcdef";
            out << "\\u00" << hex[u >> 4] << hex[u & 0xF];
        } else {
            out << c;
        }
    }
    out << '"';
}

}  // namespace

std::optional<TDateTime> ParseDateArgument(std::string_view text, std::string& error)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dash = text.find('-', start);
        parts.push_back(text.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    const bool shape = (parts.size() == 2 || parts.size() == 3) && AllDigits(parts[0]) && parts[0].size() <= 4 &&
                       AllDigits(parts[1]) && parts[1].size() <= 2 &&
                       (parts.size() == 2 || (AllDigits(parts[2]) && parts[2].size() <= 2));
    if (!shape) {
        error = "'" + Shown(text) + "' is not a date (YYYY-MM-DD or YYYY-MM)";
        return std::nullopt;
    }
    const int year = Number(parts[0]), month = Number(parts[1]);
    const int day = parts.size() == 3 ? Number(parts[2]) : 1;
    if (year < 1) {
        error = "'" + Shown(text) + "' is not a date: the year must be 1 to 9999";
        return std::nullopt;
    }
    if (month < 1 || month > 12) {
        error = "'" + Shown(text) + "' is not a date: the month must be 1 to 12";
        return std::nullopt;
    }
    const int length = MonthDayCount(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month));
    if (day < 1 || day > length) {
        error = "'" + Shown(text) + "' is not a date: that month has days 1 to " + std::to_string(length);
        return std::nullopt;
    }
    return MakeDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                    static_cast<std::uint16_t>(day));
}

ParsedArguments ParseLunarcalArguments(const std::vector<std::string>& args)
{
    LunarcalOptions options;
    bool haveDate = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.empty() || arg[0] != '-') {
            if (haveDate) return {std::nullopt, "only one DATE may be given ('" + Shown(arg) + "' is a second)"};
            std::string error;
            options.Date = ParseDateArgument(arg, error);
            if (!options.Date) return {std::nullopt, error};
            haveDate = true;
            continue;
        }
        // --name value or --name=value
        std::string name = arg, value;
        bool inlineValue = false;
        if (const std::size_t eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        const auto takeValue = [&]() -> std::optional<std::string> {
            if (inlineValue) return value;
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (name == "--help" || name == "-h") {
            if (inlineValue) return {std::nullopt, "--help takes no value"};
            options.Help = true;
        } else if (name == "--version") {
            if (inlineValue) return {std::nullopt, "--version takes no value"};
            options.Version = true;
        } else if (name == "--json") {
            if (inlineValue) return {std::nullopt, "--json takes no value"};
            options.Json = true;
        } else if (name == "--variant") {
            const auto v = takeValue();
            if (!v) return {std::nullopt, "--variant needs a value: dialog or frame"};
            if (*v == "dialog") options.Variant = PageVariant::Dialog;
            else if (*v == "frame") options.Variant = PageVariant::Frame;
            else return {std::nullopt, "--variant must be dialog or frame, not '" + Shown(*v) + "'"};
        } else if (name == "--color" || name == "--colour") {
            const auto v = takeValue();
            if (!v) return {std::nullopt, "--color needs a value: auto, always or never"};
            if (*v == "auto") options.Colour = ColourMode::Auto;
            else if (*v == "always") options.Colour = ColourMode::Always;
            else if (*v == "never") options.Colour = ColourMode::Never;
            else return {std::nullopt, "--color must be auto, always or never, not '" + Shown(*v) + "'"};
        } else {
            return {std::nullopt, "unknown option '" + Shown(arg) + "' (see lunarcal --help)"};
        }
    }
    return {options, {}};
}

std::size_t DisplayWidth(std::string_view utf8)
{
    std::size_t width = 0, i = 0;
    while (i < utf8.size()) width += Wide(NextCodePoint(utf8, i)) ? 2 : 1;
    return width;
}

std::string RenderPageText(const MonthPage& page, PageVariant variant, bool colour)
{
    // No trailing blanks on a line.
    const auto trim = [](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    std::ostringstream out;
    const std::size_t total = ColumnWidth * 7;
    const std::string title = ToUtf8(page.YearText) + " 年 " + ToUtf8(page.MonthText) + " 月";
    out << (colour ? "\x1b[1m" : "") << trim(Centred(title, total)) << (colour ? Reset : "") << "\n";

    static constexpr const char* Weekdays[7]{"日", "一", "二", "三", "四", "五", "六"};
    const Rgb red = RgbOf(variant == PageVariant::Dialog ? 255 : 0xFFFF0000, variant);
    std::string weekdays;
    for (int c = 0; c < 7; ++c) {
        const bool weekend = c == 0 || c == 6;
        if (colour && weekend) weekdays += Foreground(red);
        weekdays += Centred(Weekdays[c], ColumnWidth);
        if (colour && weekend) weekdays += Reset;
    }
    out << trim(weekdays) << "\n";

    for (int row = 0; row * 7 < CellCount; ++row) {
        bool any = false;
        for (int i = row * 7 + 1; i <= std::min(row * 7 + 7, CellCount); ++i) any = any || page.Cell(i).Visible;
        if (!any) continue;
        std::string days, captions;
        for (int i = row * 7 + 1; i <= row * 7 + 7; ++i) {
            if (i > CellCount || !page.Cell(i).Visible) {
                days += std::string(ColumnWidth, ' ');
                captions += std::string(ColumnWidth, ' ');
                continue;
            }
            const DayCell& cell = page.Cell(i);
            const bool chosen = page.Box.Cell == i;
            std::string day = ToUtf8(cell.DayText);
            if (chosen) day = "[" + day + "]";
            const std::string dayText = Centred(day, ColumnWidth);
            const std::string captionText = Centred(ToUtf8(cell.LunarText), ColumnWidth);
            if (colour) {
                const std::string bg = chosen ? BoxBackground : "";
                days += bg + (chosen ? "" : Foreground(RgbOf(cell.DayColour, variant))) + dayText + Reset;
                captions += bg + (chosen ? "" : Foreground(RgbOf(cell.LunarColour, variant))) + captionText + Reset;
            } else {
                days += dayText;
                captions += captionText;
            }
        }
        out << trim(days) << "\n" << trim(captions) << "\n";
    }
    out << "\n" << ToUtf8(page.StarSignLine) << "\n" << ToUtf8(page.ChineseDateLine) << "\n"
        << ToUtf8(page.FestivalLine) << "\n";
    return out.str();
}

std::string RenderPageJson(const MonthPage& page, PageVariant variant)
{
    std::ostringstream out;
    const auto field = [&](const char* key, const std::u16string& text) {
        out << "  \"" << key << "\": ";
        WriteJsonString(out, text);
        out << ",\n";
    };
    out << "{\n  \"variant\": \"" << (variant == PageVariant::Dialog ? "dialog" : "frame") << "\",\n";
    field("month_text", page.MonthText);
    field("year_text", page.YearText);
    field("back_year_text", page.BackYearText);
    field("back_month_text", page.BackMonthText);
    field("chinese_date_line", page.ChineseDateLine);
    field("festival_line", page.FestivalLine);
    field("star_sign_line", page.StarSignLine);
    out << "  \"box\": {\"cell\": " << page.Box.Cell << ", \"anchor\": \""
        << (page.Box.Anchor == CellAnchor::DayLabel ? "day" : "lunar") << "\", \"offset_x\": " << page.Box.OffsetX
        << ", \"offset_y\": " << page.Box.OffsetY << "},\n";
    out << "  \"cells\": [\n";
    for (int i = 1; i <= CellCount; ++i) {
        const DayCell& c = page.Cell(i);
        out << "    {\"index\": " << i << ", \"visible\": " << (c.Visible ? "true" : "false") << ", \"day_text\": ";
        WriteJsonString(out, c.DayText);
        out << ", \"day_tag\": " << c.DayTag << ", \"day_colour\": " << c.DayColour << ", \"day_size\": " << c.DaySize
            << ", \"lunar_text\": ";
        WriteJsonString(out, c.LunarText);
        out << ", \"lunar_tag\": " << c.LunarTag << ", \"lunar_colour\": " << c.LunarColour << ", \"lunar_size\": ";
        if (c.LunarSize) out << *c.LunarSize;
        else out << "null";
        out << ", \"background\": ";
        if (c.Background) out << *c.Background;
        else out << "null";
        out << "}" << (i < CellCount ? "," : "") << "\n";
    }
    out << "  ]\n}\n";
    return out.str();
}

int RunLunarcal(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool outIsTerminal,
                bool noColour)
{
    const ParsedArguments parsed = ParseLunarcalArguments(args);
    if (!parsed.Options) {
        err << "lunarcal: " << parsed.Error << "\n";
        return 2;
    }
    const LunarcalOptions& o = *parsed.Options;
    if (o.Help) {
        out << Usage;
        return 0;
    }
    if (o.Version) {
        out << Version;
        return 0;
    }
    MonthPage page = NewMonthPage(o.Variant);
    ComposePage(page, o.Variant, o.Date ? *o.Date : CurrentDate());
    if (o.Json) {
        out << RenderPageJson(page, o.Variant);
    } else {
        const bool colour = o.Colour == ColourMode::Always || (o.Colour == ColourMode::Auto && outIsTerminal && !noColour);
        out << RenderPageText(page, o.Variant, colour);
    }
    return 0;
}
