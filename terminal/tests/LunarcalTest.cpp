#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <fcntl.h>
#include <map>
#include <set>
#include <memory>
#include <regex>
#include <sstream>
#include <variant>

#include "DayText.h"
#include "IcsExport.h"
#include "Lunarcal.h"
#include "../../engine/tests/TestSupport.h"

namespace {

// ---- a small JSON reader, enough to check the output's shape ----------------

struct Json;
using JsonObject = std::vector<std::pair<std::string, Json>>;  // keys in order
using JsonArray = std::vector<Json>;
struct Json {
    std::variant<std::nullptr_t, bool, long long, std::string, std::shared_ptr<JsonArray>, std::shared_ptr<JsonObject>> v;

    bool IsNull() const { return std::holds_alternative<std::nullptr_t>(v); }
    long long Int() const { return std::get<long long>(v); }
    bool Bool() const { return std::get<bool>(v); }
    const std::string& Str() const { return std::get<std::string>(v); }
    const JsonArray& Arr() const { return *std::get<std::shared_ptr<JsonArray>>(v); }
    const JsonObject& Obj() const { return *std::get<std::shared_ptr<JsonObject>>(v); }
    const Json& operator[](const std::string& key) const
    {
        for (const auto& [k, value] : Obj())
            if (k == key) return value;
        throw std::out_of_range("no key " + key);
    }
    std::vector<std::string> Keys() const
    {
        std::vector<std::string> keys;
        for (const auto& kv : Obj()) keys.push_back(kv.first);
        return keys;
    }
};

class JsonReader {
public:
    explicit JsonReader(const std::string& text) : s_(text) {}
    Json ReadDocument()
    {
        Json j = Value();
        Space();
        if (i_ != s_.size()) throw std::runtime_error("text after the JSON value");
        return j;
    }

private:
    void Space()
    {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
    }
    void Expect(char c)
    {
        Space();
        if (i_ >= s_.size() || s_[i_] != c) throw std::runtime_error(std::string("expected ") + c);
        ++i_;
    }
    bool Literal(const char* word)
    {
        const std::string w(word);
        if (s_.compare(i_, w.size(), w) != 0) return false;
        i_ += w.size();
        return true;
    }
    std::string String()
    {
        Expect('"');
        std::string out;
        while (i_ < s_.size() && s_[i_] != '"') {
            if (s_[i_] == '\\') {
                const char e = s_.at(++i_);
                if (e == 'n') out += '\n';
                else if (e == 't') out += '\t';
                else if (e == 'u') {
                    out += static_cast<char>(std::stoi(s_.substr(i_ + 1, 4), nullptr, 16));
                    i_ += 4;
                } else out += e;
                ++i_;
            } else {
                if (static_cast<unsigned char>(s_[i_]) < 0x20) throw std::runtime_error("raw control character");
                out += s_[i_++];
            }
        }
        Expect('"');
        return out;
    }
    Json Value()
    {
        Space();
        if (i_ >= s_.size()) throw std::runtime_error("unexpected end");
        const char c = s_[i_];
        if (c == '{') {
            ++i_;
            auto obj = std::make_shared<JsonObject>();
            Space();
            if (s_[i_] == '}') return ++i_, Json{obj};
            while (true) {
                std::string key = String();
                Expect(':');
                obj->emplace_back(key, Value());
                Space();
                if (s_[i_] == ',') { ++i_; continue; }
                Expect('}');
                return Json{obj};
            }
        }
        if (c == '[') {
            ++i_;
            auto arr = std::make_shared<JsonArray>();
            Space();
            if (s_[i_] == ']') return ++i_, Json{arr};
            while (true) {
                arr->push_back(Value());
                Space();
                if (s_[i_] == ',') { ++i_; continue; }
                Expect(']');
                return Json{arr};
            }
        }
        if (c == '"') return Json{String()};
        if (Literal("null")) return Json{nullptr};
        if (Literal("true")) return Json{true};
        if (Literal("false")) return Json{false};
        std::size_t used = 0;
        const long long n = std::stoll(s_.substr(i_), &used);
        i_ += used;
        return Json{n};
    }

    const std::string& s_;
    std::size_t i_ = 0;
};

std::string TrimmedCopy(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

struct RunResult {
    int status;
    std::string out, err;
};

// A terminal of a colour-capable kind unless said otherwise.
LunarcalEnvironment Terminal(std::optional<std::size_t> columns = std::nullopt)
{
    return {true, false, false, columns, std::nullopt};
}

RunResult RunIn(const LunarcalEnvironment& env, std::vector<std::string> args)
{
    std::ostringstream out, err;
    const int status = RunLunarcal(args, out, err, env);
    return {status, out.str(), err.str()};
}

RunResult RunInProcess(std::vector<std::string> args, bool terminal = false, bool noColour = false)
{
    LunarcalEnvironment env = terminal ? Terminal() : LunarcalEnvironment{};
    env.NoColour = noColour;
    return RunIn(env, std::move(args));
}

Json JsonOf(std::vector<std::string> args)
{
    args.push_back("--json");
    const RunResult r = RunInProcess(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    return JsonReader(r.out).ReadDocument();
}

TEST(LunarcalJson, ContractShape)
{
    const Json page = JsonOf({"2017-07-23"});
    EXPECT_EQ(page.Keys(), (std::vector<std::string>{"variant", "month_text", "year_text", "back_year_text",
                                                      "back_month_text", "chinese_date_line", "festival_line",
                                                      "star_sign_line", "box", "cells"}));
    EXPECT_EQ(page["box"].Keys(), (std::vector<std::string>{"cell", "anchor", "offset_x", "offset_y"}));
    ASSERT_EQ(page["cells"].Arr().size(), 37u);
    for (std::size_t i = 0; i < 37; ++i) {
        const Json& c = page["cells"].Arr()[i];
        EXPECT_EQ(c.Keys(), (std::vector<std::string>{"index", "date", "visible", "day_text", "day_tag", "day_colour",
                                                       "day_size", "lunar_text", "lunar_tag", "lunar_colour",
                                                       "lunar_size", "background", "term_date", "term_time",
                                                       "doubtful", "day_off", "official", "official_data", "iso_week"}));
        EXPECT_EQ(c["index"].Int(), static_cast<long long>(i + 1));
    }
}

TEST(LunarcalJson, DialogPageValues)
{
    const Json page = JsonOf({"2017-07-23"});
    EXPECT_EQ(page["variant"].Str(), "dialog");
    EXPECT_EQ(page["month_text"].Str(), "7");
    EXPECT_EQ(page["year_text"].Str(), "2017");
    EXPECT_EQ(page["back_year_text"].Str(), "2017");
    EXPECT_EQ(page["back_month_text"].Str(), "7");
    EXPECT_EQ(page["chinese_date_line"].Str(), "丁酉/酉雞 農:閏初一");
    EXPECT_EQ(page["festival_line"].Str(), "");
    EXPECT_EQ(page["star_sign_line"].Str(), "獅子座");
    EXPECT_EQ(page["box"]["cell"].Int(), 29);
    EXPECT_EQ(page["box"]["anchor"].Str(), "day");
    EXPECT_EQ(page["box"]["offset_x"].Int(), -2);
    EXPECT_EQ(page["box"]["offset_y"].Int(), -3);

    const Json& hidden = page["cells"].Arr()[1];  // cell 2, never placed: a new label after the reset
    EXPECT_FALSE(hidden["visible"].Bool());
    EXPECT_EQ(hidden["day_text"].Str(), "");
    EXPECT_EQ(hidden["day_tag"].Int(), 0);
    EXPECT_EQ(hidden["day_colour"].Int(), 0);
    EXPECT_EQ(hidden["day_size"].Int(), 11);
    EXPECT_EQ(hidden["lunar_colour"].Int(), 16384);
    EXPECT_TRUE(hidden["lunar_size"].IsNull());
    EXPECT_EQ(hidden["background"].Int(), 16777215);

    const Json& chosen = page["cells"].Arr()[28];  // cell 29, Sunday 23 July
    EXPECT_TRUE(chosen["visible"].Bool());
    EXPECT_EQ(chosen["day_text"].Str(), "23");
    EXPECT_EQ(chosen["day_tag"].Int(), 23);
    EXPECT_EQ(chosen["lunar_tag"].Int(), 23);
    EXPECT_EQ(chosen["day_colour"].Int(), 255);
    EXPECT_EQ(chosen["lunar_text"].Str(), "閏");
    EXPECT_EQ(chosen["lunar_colour"].Int(), 255);
}

// Every shown cell has its date; a term's day the moment of its term (UTC+8);
// the computed days beside a new moon at midnight are doubtful.
TEST(LunarcalJson, CellDatesTermMomentsAndDoubtfulDays)
{
    const Json july = JsonOf({"2017-07-23"});
    const JsonArray& cells = july["cells"].Arr();
    EXPECT_TRUE(cells[1]["date"].IsNull());  // cell 2: no day
    EXPECT_EQ(cells[6]["date"].Str(), "2017-07-01");
    EXPECT_EQ(cells[36]["date"].Str(), "2017-07-31");
    EXPECT_EQ(cells[12]["term_date"].Str(), "2017-07-07");  // 小暑
    EXPECT_EQ(cells[12]["term_time"].Str(), "05:51");
    EXPECT_EQ(cells[27]["term_time"].Str(), "23:15");       // 大暑
    EXPECT_TRUE(cells[13]["term_time"].IsNull());
    for (const Json& c : cells) EXPECT_FALSE(c["doubtful"].Bool());

    const Json november = JsonOf({"1912-11-22"});  // the table has 小雪 on the 23rd, its moment on the 22nd
    const Json& xiaoxue = november["cells"].Arr()[WeekdayNumber(D(1912, 11, 1)) + 21];
    EXPECT_EQ(xiaoxue["date"].Str(), "1912-11-23");
    EXPECT_EQ(xiaoxue["lunar_text"].Str(), "小雪");
    EXPECT_EQ(xiaoxue["term_date"].Str(), "1912-11-22");
    EXPECT_EQ(xiaoxue["term_time"].Str(), "23:48");

    const Json september = JsonOf({"2057-09"});
    std::vector<std::string> doubtful;
    for (const Json& c : september["cells"].Arr())
        if (c["doubtful"].Bool()) doubtful.push_back(c["date"].Str());
    EXPECT_EQ(doubtful, (std::vector<std::string>{"2057-09-28", "2057-09-29"}));
    EXPECT_EQ(september["cells"].Arr()[33]["lunar_text"].Str(), "九月");
}

TEST(LunarcalJson, FramePageValues)
{
    const Json page = JsonOf({"--variant", "frame", "2015-04"});
    EXPECT_EQ(page["variant"].Str(), "frame");
    EXPECT_EQ(page["box"]["cell"].Int(), 4);  // 1 April 2015, a Wednesday
    EXPECT_EQ(page["box"]["offset_x"].Int(), 0);
    EXPECT_EQ(page["box"]["offset_y"].Int(), 0);
    EXPECT_EQ(page["festival_line"].Str(), "愚人節");
    const Json& weekday = page["cells"].Arr()[4];  // cell 5, Thursday 2 April
    EXPECT_EQ(weekday["day_tag"].Int(), 5);
    EXPECT_EQ(weekday["day_size"].Int(), 16);
    EXPECT_EQ(weekday["day_colour"].Int(), 0xFF000000);
    EXPECT_EQ(weekday["lunar_colour"].Int(), 0xFFFA8072);
    EXPECT_EQ(weekday["lunar_size"].Int(), 12);
    EXPECT_TRUE(weekday["background"].IsNull());
    const Json& qingming = page["cells"].Arr()[7];  // cell 8, Sunday 5 April: 清明 wins over 清明節
    EXPECT_EQ(qingming["lunar_text"].Str(), "清明");
    EXPECT_EQ(qingming["lunar_colour"].Int(), 0xFF1E90FF);
    EXPECT_EQ(qingming["day_colour"].Int(), 0xFFFF0000);
}

TEST(LunarcalJson, OutsideTheTableComposesWithEmptyLunarTexts)
{
    const Json page = JsonOf({"--variant=frame", "1-6-1"});  // June: no holiday captions either
    EXPECT_EQ(page["year_text"].Str(), "1");
    EXPECT_EQ(page["chinese_date_line"].Str(), "辛酉/酉雞 農:");
    for (const Json& c : page["cells"].Arr()) EXPECT_EQ(c["lunar_text"].Str(), "");
    EXPECT_EQ(JsonOf({"9999-12-31"})["box"]["cell"].Int(), 34);  // December 9999 begins on a Wednesday
}

TEST(LunarcalArguments, TodayByDefault)
{
    SetCurrentDateOverride(D(2023, 1, 22));
    const Json page = JsonOf({});
    SetCurrentDateOverride(std::nullopt);
    EXPECT_EQ(page["year_text"].Str(), "2023");
    EXPECT_EQ(page["festival_line"].Str(), "春節");
}

TEST(LunarcalArguments, BadInputExitsTwoWithOneLine)
{
    const std::vector<std::vector<std::string>> bad{
        {"2017-02-30"}, {"2017-13"},    {"0-01-01"},       {"10000-01-01"}, {"abc"},          {"2017-1-1-1"},
        {"2017-001-01"}, {"2017-02-"},   {"-5"},            {"--bogus"},     {"--variant"},    {"--variant", "big"},
        {"--color=sometimes"}, {"--json=yes"}, {"2017-01", "2017-02"}, {""}, {"2017-0\x1b-01"}, {"+2017-01"},
    };
    for (const auto& args : bad) {
        const RunResult r = RunInProcess(args);
        std::string shown;
        for (const auto& a : args) shown += "[" + a + "]";
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_EQ(r.err.rfind("lunarcal: ", 0), 0u) << shown << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << ": " << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << shown;
    }
    EXPECT_EQ(RunInProcess({"2017-02-30"}).err, "lunarcal: '2017-02-30' is not a date: that month has days 1 to 28\n");
}

TEST(LunarcalArguments, HelpAndVersion)
{
    const RunResult help = RunInProcess({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: lunarcal", 0), 0u);
    EXPECT_EQ(RunInProcess({"--version"}).out, "lunarcal " LUNAR_CALENDAR_VERSION "\n");
    // The export names the same version, to the minor number.
    const std::string version = LUNAR_CALENDAR_VERSION;
    EXPECT_NE(IcsCalendarText(2017, 2017, PageVariant::Dialog, {}, 0)
                  .find("PRODID:-//lunarcal//農曆月曆 " + version.substr(0, version.rfind('.')) + "//ZH-TW\r\n"),
              std::string::npos);
}

// The grid for people: every cell's day and caption centred in a 10-column
// slot, CJK characters counting two columns, the chosen day in brackets.
TEST(LunarcalText, ColumnsStayAlignedWithCjkText)
{
    const RunResult r = RunInProcess({"--color=never", "2017-02-28"});
    ASSERT_EQ(r.status, 0);
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 2u + 10u + 4u);
    EXPECT_NE(lines[0].find("2017 年 2 月"), std::string::npos);

    MonthPage page = NewMonthPage(PageVariant::Dialog);
    ComposePage(page, PageVariant::Dialog, D(2017, 2, 28));
    // February 2017 fills cells 4 to 31: five rows of days and captions.
    for (int row = 0; row < 5; ++row) {
        const std::string& days = lines[2 + 2 * row];
        const std::string& captions = lines[3 + 2 * row];
        EXPECT_LE(DisplayWidth(days), 70u);
        // Cut each line into 10-column slots by display width.
        const auto slots = [](const std::string& line) {
            std::vector<std::string> out(7);
            std::size_t col = 0, i = 0;
            while (i < line.size()) {
                std::size_t n = 1;
                const auto b = static_cast<unsigned char>(line[i]);
                if (b >= 0xF0) n = 4;
                else if (b >= 0xE0) n = 3;
                else if (b >= 0xC0) n = 2;
                const std::string ch = line.substr(i, n);
                if (col / 10 < 7 && ch != " ") out[col / 10] += ch;
                col += DisplayWidth(ch);
                i += n;
            }
            return out;
        };
        const auto daySlots = slots(days), captionSlots = slots(captions);
        for (int c = 0; c < 7; ++c) {
            const int i = row * 7 + c + 1;
            const DayCell& cell = page.Cell(i);
            std::string expectedDay = cell.Visible ? ToUtf8(cell.DayText) : "";
            if (page.Box.Cell == i) expectedDay = "[" + expectedDay + "]";
            // The office calendar of February 2017: 1 補假, 18 調整上班 (a Saturday), 27 調整放假, 28 和平紀念日.
            if (expectedDay == "1" || expectedDay == "27" || expectedDay == "[28]") expectedDay += "休";
            if (expectedDay == "18") expectedDay += "班";
            EXPECT_EQ(daySlots[static_cast<std::size_t>(c)], expectedDay) << "cell " << i;
            EXPECT_EQ(captionSlots[static_cast<std::size_t>(c)], cell.Visible ? ToUtf8(cell.LunarText) : "")
                << "cell " << i;
        }
    }
    EXPECT_NE(r.out.find("\n雙鱼座\n丁酉/酉雞 農:"), std::string::npos);
    EXPECT_NE(r.out.find("\n228紀念日\n"), std::string::npos);
}

TEST(LunarcalText, ColourOnlyWhenAskedOrOnATerminal)
{
    const auto coloured = [](const RunResult& r) { return r.out.find("\x1b[") != std::string::npos; };
    EXPECT_TRUE(coloured(RunInProcess({"--color", "always", "2017-07-23"})));
    EXPECT_FALSE(coloured(RunInProcess({"--color", "never", "2017-07-23"}, true)));
    EXPECT_FALSE(coloured(RunInProcess({"2017-07-23"}, false)));
    EXPECT_TRUE(coloured(RunInProcess({"2017-07-23"}, true)));
    EXPECT_FALSE(coloured(RunInProcess({"2017-07-23"}, true, true)));
    // A terminal that cannot show colour (TERM unset, empty or "dumb") gets none unless asked.
    LunarcalEnvironment dumb = Terminal();
    dumb.DumbTerminal = true;
    EXPECT_FALSE(coloured(RunIn(dumb, {"2017-07-23"})));
    EXPECT_FALSE(coloured(RunIn(dumb, {"--color=auto", "2017-07-23"})));
    EXPECT_TRUE(coloured(RunIn(dumb, {"--color=always", "2017-07-23"})));
    // --color (or --colour) given twice: the last counts, either way round.
    EXPECT_TRUE(coloured(RunInProcess({"--color", "never", "--colour=always", "2017-07-23"})));
    EXPECT_FALSE(coloured(RunInProcess({"--colour=always", "--color", "never", "2017-07-23"}, true)));
    // Page colours by their hue in the terminal's own palette: the terms' blues
    // (dialog 16733011, (83, 83, 255); frame 0xFF1E90FF) are SGR 34.
    EXPECT_NE(RunInProcess({"--color=always", "2017-07-23"}).out.find("\x1b[34m   大暑"), std::string::npos);
    EXPECT_NE(RunInProcess({"--color=always", "--variant=frame", "2017-07-23"}).out.find("\x1b[34m   大暑"),
              std::string::npos);
}

// Every colour follows the terminal's theme, so that the page reads on a dark
// and a light background alike: SGR 31-37 or 90-97, the terminal's own text
// colour (39), bold and reverse video; never a fixed 24-bit or 256-colour one.
TEST(LunarcalText, ColoursAreTheTerminalsOwn)
{
    const std::regex sgr("\x1b\\[([0-9;]*)m");
    for (const char* variant : {"dialog", "frame"}) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"2017-10-04"}, {"-y", "2017"}, {"2024-02-10"}}) {
            std::vector<std::string> all{"--color=always", "--variant", variant};
            all.insert(all.end(), args.begin(), args.end());
            const std::string out = RunInProcess(all).out;
            int seen = 0;
            for (auto m = std::sregex_iterator(out.begin(), out.end(), sgr); m != std::sregex_iterator(); ++m, ++seen) {
                const std::string code = (*m)[1];
                const int n = code.empty() || code.find(';') != std::string::npos ? -1 : std::stoi(code);
                EXPECT_TRUE(n == 0 || n == 1 || n == 7 || n == 39 || (n >= 31 && n <= 37) || (n >= 90 && n <= 97))
                    << variant << " " << args[0] << ": SGR " << code;
            }
            EXPECT_GT(seen, 50) << variant << " " << args[0];
        }
    }
    // Black, greys and the ordinary captions take the terminal's text colour.
    const std::string page = RunInProcess({"--color=always", "--variant=frame", "2017-07-23"}).out;
    EXPECT_NE(page.find("\x1b[39m   初二"), std::string::npos);  // 0xFFFA8072, the frame's caption colour
    // Orange (the dialog's 33023, #FF8000) takes magenta: yellow fades on a light background.
    EXPECT_NE(RunInProcess({"--color=always", "2017-10-04"}).out.find("\x1b[35m  重陽節"), std::string::npos);
}

// The program itself: exit status and streams as a shell sees them.
TEST(LunarcalProcess, ExitStatusAndStreams)
{
    const std::string bin = LUNARCAL_PATH;
    const auto run = [&](const std::string& args) {
        const std::string out = testing::TempDir() + "lunarcal.out", err = testing::TempDir() + "lunarcal.err";
        const int raw = std::system((bin + " " + args + " >" + out + " 2>" + err).c_str());
        const auto slurp = [](const std::string& path) {
            std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
            std::string text;
            char buf[4096];
            while (f && !std::feof(f.get())) text.append(buf, std::fread(buf, 1, sizeof buf, f.get()));
            return text;
        };
        return RunResult{WEXITSTATUS(raw), slurp(out), slurp(err)};
    };
    const RunResult bad = run("2017-02-30");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "lunarcal: '2017-02-30' is not a date: that month has days 1 to 28\n");
    const RunResult good = run("--json 2017-07-23");
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(JsonReader(good.out).ReadDocument()["star_sign_line"].Str(), "獅子座");
    const RunResult plain = run("2017-07");  // not a terminal: no colour
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out.find('\x1b'), std::string::npos);
    // Beyond the tables the program computes the sky with the maths library it
    // loads when first needed: to the byte what the library computes here.
    for (const char* args : {"--json 2088-06", "--json --day 2057-09-28", "--lunar 2099-L2-15"}) {
        SCOPED_TRACE(args);
        std::vector<std::string> words;
        std::istringstream in(args);
        for (std::string w; in >> w;) words.push_back(w);
        const RunResult program = run(args), library = RunInProcess(words);
        EXPECT_EQ(program.status, 0);
        EXPECT_EQ(program.err, "");
        EXPECT_EQ(program.out, library.out);
    }
}


// --ics loads the export's plug-in from libexec/lunar-calendar beside the
// program's bin folder; without it, or with a file that is no plug-in, --ics
// fails with one line and status 1, and every other output still works.
TEST(LunarcalProcess, IcsPluginBesideTheProgram)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(testing::TempDir()) / ("lunarcal-plugin-test-" + std::to_string(getpid()));
    const fs::path bin = root / "bin" / "lunarcal", plugins = root / "libexec" / "lunar-calendar";
    const auto run = [&](const std::string& args) {
        const fs::path out = root / "out", err = root / "err";
        const int raw = std::system((bin.string() + " " + args + " >" + out.string() + " 2>" + err.string()).c_str());
        const auto slurp = [](const fs::path& path) {
            std::ifstream f(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(f), {});
        };
        return RunResult{WEXITSTATUS(raw), slurp(out), slurp(err)};
    };
    fs::remove_all(root);
    fs::create_directories(bin.parent_path());
    fs::copy_file(LUNARCAL_PATH, bin);

    struct Case {
        const char* name;
        std::function<void()> plugin;  // puts into libexec/lunar-calendar what the case needs
        int status;
        std::string errStart;
    };
    const Case cases[]{
        {"missing", [] {}, 1,
         "lunarcal: --ics needs the plug-in lunarcal-ics.so, which is not in " + plugins.string() +
             " (the package installs it; in a build folder, make builds it)\n"},
        {"not a library",
         [&] {
             fs::create_directories(plugins);
             std::ofstream(plugins / "lunarcal-ics.so") << "not a plug-in\n";
         },
         1, "lunarcal: --ics cannot load its plug-in: " + (plugins / "lunarcal-ics.so").string() + ": "},
        {"installed",
         [&] {
             fs::remove(plugins / "lunarcal-ics.so");
             fs::copy_file(ICS_PLUGIN_PATH, plugins / "lunarcal-ics.so");
         },
         0, ""},
    };
    for (const Case& c : cases) {
        c.plugin();
        const RunResult ics = run("--ics 2017");
        EXPECT_EQ(ics.status, c.status) << c.name;
        if (c.status == 0) {
            EXPECT_EQ(ics.out.rfind("BEGIN:VCALENDAR\r\n", 0), 0u) << c.name;
            EXPECT_EQ(ics.err, "") << c.name;
        } else {
            EXPECT_EQ(ics.out, "") << c.name;
            EXPECT_EQ(ics.err.rfind(c.errStart, 0), 0u) << c.name << ": " << ics.err;
            EXPECT_EQ(ics.err.find('\n'), ics.err.size() - 1) << c.name << ": " << ics.err;
        }
        const RunResult page = run("2017-07");
        EXPECT_EQ(page.status, 0) << c.name;
        EXPECT_NE(page.out.find("2017 年 7 月"), std::string::npos) << c.name;
    }
    fs::remove_all(root);
}


// ---- the program as a process, with its standard output broken ---------------

enum class BrokenOutput { DevFull, Closed, ClosedPipe, ClosedPipeDefaultSignal };

// Runs lunarcal with its standard output broken as asked; gives the status and
// what it wrote on standard error.
RunResult RunWithBrokenOutput(const std::vector<std::string>& args, BrokenOutput kind)
{
    int errPipe[2], outPipe[2];
    if (pipe(errPipe) != 0 || pipe(outPipe) != 0) throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child == 0) {
        dup2(errPipe[1], 2);
        close(errPipe[0]);
        close(errPipe[1]);
        close(outPipe[0]);  // the reader is gone before anything is written
        if (kind == BrokenOutput::ClosedPipe || kind == BrokenOutput::ClosedPipeDefaultSignal) {
            std::signal(SIGPIPE, kind == BrokenOutput::ClosedPipe ? SIG_IGN : SIG_DFL);
            dup2(outPipe[1], 1);
        } else if (kind == BrokenOutput::DevFull) {
            const int full = open("/dev/full", O_WRONLY);
            dup2(full, 1);
            close(full);
        } else {
            close(1);
        }
        close(outPipe[1]);
        std::vector<char*> argv{const_cast<char*>(LUNARCAL_PATH)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(LUNARCAL_PATH, argv.data());
        _exit(127);
    }
    close(errPipe[1]);
    close(outPipe[0]);
    close(outPipe[1]);
    std::string err;
    char buf[4096];
    for (ssize_t n; (n = read(errPipe[0], buf, sizeof buf)) > 0;) err.append(buf, static_cast<std::size_t>(n));
    close(errPipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), "", err};
}

TEST(LunarcalProcess, FailedWritesExitOneWithOneLine)
{
    const std::vector<std::vector<std::string>> outputs{
        {"2024-07"}, {"--json", "2024-07"}, {"--help"}, {"--version"}, {"-y", "2024"}, {"--lunar", "2017-L6-1"},
        {"--ics", "2017"},
    };
    const std::pair<BrokenOutput, std::string> kinds[]{
        {BrokenOutput::DevFull, "No space left on device"},
        {BrokenOutput::Closed, "Bad file descriptor"},
        {BrokenOutput::ClosedPipe, "Broken pipe"},
    };
    for (const auto& [kind, reason] : kinds) {
        for (const auto& args : outputs) {
            const RunResult r = RunWithBrokenOutput(args, kind);
            EXPECT_EQ(r.status, 1) << args.front() << " " << reason;
            EXPECT_EQ(r.err, "lunarcal: cannot write output: " + reason + "\n") << args.front();
        }
    }
    // A pipe whose reader went away, SIGPIPE left as a shell leaves it: a
    // quiet end by the signal, as cat's (the manual's EXIT STATUS says so).
    for (const auto& args : outputs) {
        const RunResult r = RunWithBrokenOutput(args, BrokenOutput::ClosedPipeDefaultSignal);
        EXPECT_EQ(r.status, 128 + SIGPIPE) << args.front();
        EXPECT_EQ(r.err, "") << args.front();
    }
}

// In a terminal of 40 columns the page takes the compact layout; the width
// comes from the terminal itself (script(1) gives lunarcal one).
TEST(LunarcalProcess, NarrowTerminalGetsTheCompactLayout)
{
    const auto runInTerminal = [](int columns, const std::string& args, const std::string& env = "") {
        const std::string out = testing::TempDir() + "lunarcal-tty.out";
        const std::string command = "script -qec 'stty cols " + std::to_string(columns) + " rows 60; " + env +
                                    LUNARCAL_PATH + " " + args + "' /dev/null > " + out + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(out);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    };
    const auto widest = [](const std::vector<std::string>& lines) {
        std::size_t w = 0;
        for (const auto& l : lines) w = std::max(w, DisplayWidth(l));
        return w;
    };
    const auto narrow = runInTerminal(40, "--color=never 2024-07-15");
    ASSERT_GE(narrow.size(), 10u);
    EXPECT_LE(widest(narrow), 40u);
    EXPECT_EQ(TrimmedCopy(narrow[0]), "2024 年 7 月");
    EXPECT_GT(widest(runInTerminal(100, "--color=never 2024-07-15")), 60u);  // the full page
    EXPECT_LE(widest(runInTerminal(60, "--color=never -y 2024")), 60u);      // one month a row
    // A terminal that does not tell its width: COLUMNS does.
    EXPECT_LE(widest(runInTerminal(0, "--color=never 2024-07-15", "COLUMNS=40 ")), 40u);
    EXPECT_GT(widest(runInTerminal(0, "--color=never 2024-07-15", "COLUMNS=80 ")), 60u);
}

TEST(LunarcalText, LayoutFitsTheTerminal)
{
    EXPECT_EQ(ChooseLayout(Terminal(40)), PageLayout::Compact);
    EXPECT_EQ(ChooseLayout(Terminal(69)), PageLayout::Compact);
    EXPECT_EQ(ChooseLayout(Terminal(70)), PageLayout::Full);
    EXPECT_EQ(ChooseLayout(Terminal(std::nullopt)), PageLayout::Full);
    EXPECT_EQ(ChooseLayout(LunarcalEnvironment{false, false, false, 40, std::nullopt}), PageLayout::Full);  // a pipe
    EXPECT_EQ(YearViewColumns(Terminal(110)), 1);
    EXPECT_EQ(YearViewColumns(Terminal(111)), 3);
    EXPECT_EQ(YearViewColumns(LunarcalEnvironment{}), 3);

    // Every month of a year with long captions, both variants: the compact page
    // stays within 40 columns and still shows every day.
    for (PageVariant variant : {PageVariant::Dialog, PageVariant::Frame}) {
        for (int month = 1; month <= 12; ++month) {
            MonthPage page = NewMonthPage(variant);
            ComposePage(page, variant, D(2027, static_cast<unsigned>(month), 8));
            const std::string text = RenderPageText(page, variant, false, PageLayout::Compact);
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);) EXPECT_LE(DisplayWidth(line), 40u) << month << ": " << line;
            std::set<std::string> words;
            std::istringstream wordsIn(text);
            for (std::string w; wordsIn >> w;) words.insert(w[0] == '[' ? w.substr(1, w.size() - 2) : w);
            for (int day = 1; day <= DaysInMonthOf(D(2027, static_cast<unsigned>(month), 1)); ++day)
                EXPECT_TRUE(words.count(std::to_string(day))) << month << "-" << day;
        }
    }
}

TEST(LunarcalArguments, DoubleDashEndsTheOptions)
{
    const RunResult r = RunInProcess({"--color=never", "--", "2024-01"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("2024 年 1 月"), std::string::npos);
    const RunResult dash = RunInProcess({"--", "--json"});
    EXPECT_EQ(dash.status, 2);
    EXPECT_EQ(dash.err, "lunarcal: '--json' is not a date (YYYY-MM-DD or YYYY-MM)\n");
}

TEST(LunarcalArguments, ArgumentsInMessagesAreEscapedAndCut)
{
    EXPECT_EQ(RunInProcess({"20\xff\xfe-1"}).err, "lunarcal: '20\\xff\\xfe-1' is not a date (YYYY-MM-DD or YYYY-MM)\n");
    EXPECT_EQ(ShownArgument("\xe6\x9c\x88\x1b[1m\xc0\xaf\xed\xa0\x80"), "月\\x1b[1m\\xc0\\xaf\\xed\\xa0\\x80");
    const RunResult huge = RunInProcess({"--variant", std::string(100000, 'x')});
    EXPECT_EQ(huge.err, "lunarcal: --variant must be dialog or frame, not '" + std::string(40, 'x') + "…'\n");
    EXPECT_EQ(ShownArgument(std::string(20, 'x') + std::string(30, '\xff')).size(), 20u + 20u * 4u + 3u);
}

TEST(LunarcalArguments, ClockOutsideTheYearsGivesANoteAndTheNearestDay)
{
    SetClockOverride(253402300800 + 86400 * 60);  // 2 March 10000
    const RunResult page = RunInProcess({"--json"});
    const RunResult year = RunInProcess({"--color=never", "-y"});
    const RunResult dated = RunInProcess({"--json", "2024-07"});
    SetClockOverride(std::nullopt);
    const std::string note = "lunarcal: the clock's date lies after year 9999; taking 9999-12-31 as today\n";
    EXPECT_EQ(page.status, 0);
    EXPECT_EQ(page.err, note);
    EXPECT_EQ(JsonReader(page.out).ReadDocument()["year_text"].Str(), "9999");
    EXPECT_EQ(year.err, note);
    EXPECT_NE(year.out.find("9999 年"), std::string::npos);
    EXPECT_EQ(dated.err, "");  // a date given: today is not needed
}

// ---- year view ----------------------------------------------------------------

TEST(LunarcalYear, TwelveMonthsThreeOrOneARowTodayMarked)
{
    SetCurrentDateOverride(D(2017, 7, 23));
    const RunResult wide = RunIn(Terminal(120), {"--color=never", "-y"});
    const RunResult narrow = RunIn(Terminal(50), {"--color=never", "--year", "2017"});
    const RunResult other = RunInProcess({"--color=never", "--year=2018"});
    SetCurrentDateOverride(std::nullopt);
    ASSERT_EQ(wide.status, 0) << wide.err;
    std::vector<std::string> lines;
    std::istringstream in(wide.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(TrimmedCopy(lines[0]), "2017 年");
    EXPECT_EQ(TrimmedCopy(lines[2]).substr(0, 5), "1 月");
    EXPECT_NE(lines[2].find("3 月"), std::string::npos);
    std::size_t widest = 0;
    for (const auto& l : lines) widest = std::max(widest, DisplayWidth(l));
    EXPECT_GT(widest, 100u);  // three months a row
    EXPECT_LE(widest, 111u);
    EXPECT_NE(wide.out.find("[23]"), std::string::npos);
    EXPECT_EQ(std::count(wide.out.begin(), wide.out.end(), '['), 1);
    EXPECT_EQ(other.out.find('['), std::string::npos);  // not this year: nothing marked
    for (int m = 1; m <= 12; ++m) EXPECT_NE(narrow.out.find(" " + std::to_string(m) + " 月\n"), std::string::npos) << m;
    std::istringstream narrowIn(narrow.out);
    for (std::string line; std::getline(narrowIn, line);) EXPECT_LE(DisplayWidth(line), 50u);
}

TEST(LunarcalYear, JsonIsTheTwelvePages)
{
    const RunResult r = RunInProcess({"--json", "-y", "2017", "--variant", "frame"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json pages = JsonReader(r.out).ReadDocument();
    ASSERT_EQ(pages.Arr().size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(pages.Arr()[i]["month_text"].Str(), std::to_string(i + 1));
        EXPECT_EQ(pages.Arr()[i]["year_text"].Str(), "2017");
        EXPECT_EQ(pages.Arr()[i]["variant"].Str(), "frame");
        EXPECT_EQ(pages.Arr()[i]["cells"].Arr().size(), 37u);
    }
}

// ---- lunar dates ----------------------------------------------------------------

TEST(LunarcalLunar, LunarDateToGregorian)
{
    struct Row {
        std::vector<std::string> args;
        std::string out;
    };
    const Row rows[]{
        {{"--lunar", "2017-L6-1"}, "2017-07-23 星期日 農曆丁酉年閏六月初一\n"},
        {{"--lunar", "2017-閏6-1"}, "2017-07-23 星期日 農曆丁酉年閏六月初一\n"},
        {{"--lunar=2017-l06-01"}, "2017-07-23 星期日 農曆丁酉年閏六月初一\n"},
        {{"--lunar", "2017-6-1"}, "2017-06-24 星期六 農曆丁酉年六月初一\n"},
        {{"--lunar", "2017-8-15"}, "2017-10-04 星期三 農曆丁酉年八月十五 放假：中秋節\n"},  // the festival named once
        {{"--lunar", "1900-11-11"}, "1901-01-01 星期二 農曆庚子年十一月十一 元旦\n"},
        {{"--lunar", "2050-11-18"}, "2050-12-31 星期六 農曆庚午年十一月十八\n"},
        // The computed years after the tables, to 31 December 2100.
        {{"--lunar", "2050-11-19"}, "2051-01-01 星期日 農曆庚午年十一月十九 元旦\n"},
        // A doubtful day says so.
        {{"--lunar", "2057-9-1"}, "2057-09-28 星期五 農曆丁丑年九月初一 教師節 日期存疑：朔或節氣時刻距午夜不到五分鐘，其他曆書可能相差一天\n"},
        {{"--lunar", "2100-12-1"}, "2100-12-31 星期五 農曆庚申年十二月初一\n"},
        // A solar term's day gives the term's moment.
        {{"--lunar", "2023-12-25"}, "2024-02-04 星期日 農曆癸卯年十二月廿五 立春 16:27\n"},
    };
    for (const Row& r : rows) {
        const RunResult got = RunInProcess(r.args);
        EXPECT_EQ(got.status, 0) << r.args[0] << got.err;
        EXPECT_EQ(got.out, r.out) << r.args.back();
    }
    const Json j = JsonOf({"--lunar", "2017-L6-1"});
    EXPECT_EQ(j.Keys(), (std::vector<std::string>{"date", "weekday", "lunar_year", "lunar_month", "leap", "lunar_day",
                                                   "day_line", "description", "term_date", "term_time", "doubtful",
                                                   "day_off", "official", "official_data", "folk"}));
    EXPECT_EQ(j["date"].Str(), "2017-07-23");
    EXPECT_EQ(j["weekday"].Int(), 7);
    EXPECT_EQ(j["lunar_year"].Int(), 2017);
    EXPECT_EQ(j["lunar_month"].Int(), 6);
    EXPECT_TRUE(j["leap"].Bool());
    EXPECT_EQ(j["lunar_day"].Int(), 1);
    EXPECT_EQ(j["day_line"].Str(), "2017-07-23 星期日 農曆丁酉年閏六月初一");
    EXPECT_TRUE(j["term_time"].IsNull());
    EXPECT_FALSE(j["doubtful"].Bool());
    const Json term = JsonOf({"--lunar", "2023-12-25"});
    EXPECT_EQ(term["term_date"].Str(), "2024-02-04");
    EXPECT_EQ(term["term_time"].Str(), "16:27");
    const Json doubtful = JsonOf({"--lunar", "2097-7-1"});  // its new moon at 23:59:40
    EXPECT_EQ(doubtful["date"].Str(), "2097-08-07");
    EXPECT_TRUE(doubtful["doubtful"].Bool());
}

TEST(LunarcalLunar, DatesThatDoNotExistExitTwoWithAReason)
{
    struct Row {
        std::string arg, err;
    };
    const Row rows[]{
        {"2017-6-30", "month 6 of lunar year 2017 has 29 days"},
        {"2017-L5-1", "lunar year 2017 has no leap month 5 (its leap month repeats month 6)"},
        {"2016-L5-1", "lunar year 2016 has no leap month 5 (it has no leap month)"},
        {"2017-0-1", "--lunar: '2017-0-1' is not a lunar date: the month must be 1 to 12"},
        {"2017-13-1", "--lunar: '2017-13-1' is not a lunar date: the month must be 1 to 12"},
        {"2017-1-31", "--lunar: '2017-1-31' is not a lunar date: the day must be 1 to 30"},
        {"1899-1-1", "lunar 1899-1-1 lies outside the calendar: lunar years 1900 to 2100 (1900-11-11 to 2100-12-1)"},
        {"2101-1-1", "lunar 2101-1-1 lies outside the calendar: lunar years 1900 to 2100 (1900-11-11 to 2100-12-1)"},
        {"1900-11-10", "lunar 1900-11-10 lies before 1 January 1901 (lunar 1900-11-11), where the calendar begins"},
        {"2100-12-2", "lunar 2100-12-2 lies after 31 December 2100 (lunar 2100-12-1), where the calendar ends"},
        {"2050-L11-1", "lunar year 2050 has no leap month 11 (its leap month repeats month 3)"},
        {"2017-X6-1", "--lunar: '2017-X6-1' is not a lunar date (Y-M-D, with 閏 or L before the month of a leap month)"},
        {"6-1", "--lunar: '6-1' is not a lunar date (Y-M-D, with 閏 or L before the month of a leap month)"},
    };
    for (const Row& r : rows) {
        const RunResult got = RunInProcess({"--lunar", r.arg});
        EXPECT_EQ(got.status, 2) << r.arg;
        EXPECT_EQ(got.out, "") << r.arg;
        EXPECT_EQ(got.err, "lunarcal: " + r.err + "\n") << r.arg;
    }
}

TEST(LunarcalLunar, NextAnniversariesFollowTheRule)
{
    struct Row {
        std::vector<std::string> args;
        std::vector<std::string> dates;
    };
    const Row rows[]{
        {{"--next", "3", "--lunar", "8-15", "--from", "2017-10-04"}, {"2017-10-04", "2018-09-24", "2019-09-13"}},
        {{"--next", "2", "--lunar", "8-15", "--from", "2017-10-05"}, {"2018-09-24", "2019-09-13"}},
        // A leap-month 30th: the leap month where there is one, else the ordinary
        // month, and its 29th where it has 29 days.
        {{"--next", "3", "--lunar", "L6-30", "--from", "2017-01-01"}, {"2017-08-21", "2018-08-10", "2019-07-31"}},
        {{"--next", "2", "--lunar", "閏6-1", "--from", "2017-01-01"}, {"2017-07-23", "2018-07-13"}},
        // The 12th month reaches into the next Gregorian year.
        {{"--next", "2", "--lunar", "12-30", "--from", "2016-06-01"}, {"2017-01-27", "2018-02-15"}},
        // Across the tables' end into the computed years.
        {{"--next", "5", "--lunar", "1-1", "--from", "2049-01-01"},
         {"2049-02-02", "2050-01-23", "2051-02-11", "2052-02-01", "2053-02-19"}},
        // 2050 repeats the 3rd month: its leap 11th-month anniversary is its 11th month's.
        {{"--next", "3", "--lunar", "L11-1", "--from", "2049-01-01"}, {"2049-11-25", "2050-12-14", "2051-12-03"}},
        {{"--next", "5", "--lunar", "1-1", "--from", "2099-01-01"}, {"2099-01-21", "2100-02-09"}},
    };
    for (const Row& r : rows) {
        const RunResult got = RunInProcess(r.args);
        EXPECT_EQ(got.status, 0) << got.err;
        std::vector<std::string> dates;
        std::istringstream in(got.out);
        for (std::string line; std::getline(in, line);) dates.push_back(line.substr(0, 10));
        EXPECT_EQ(dates, r.dates) << r.args[3];
    }
    EXPECT_EQ(RunInProcess({"--next", "5", "--lunar", "1-1", "--from", "2099-01-01"}).err,
              "lunarcal: only 2 of 5 days lie within the calendar, which ends on 31 December 2100\n");
    SetCurrentDateOverride(D(2017, 10, 5));
    const Json next = JsonOf({"--next", "1", "--lunar", "8-15"});
    SetCurrentDateOverride(std::nullopt);
    ASSERT_EQ(next.Arr().size(), 1u);
    EXPECT_EQ(next.Arr()[0]["date"].Str(), "2018-09-24");
}

TEST(LunarcalArguments, BadCombinationsExitTwoWithOneLine)
{
    struct Row {
        std::vector<std::string> args;
        std::string err;
    };
    const Row rows[]{
        {{"-y", "--lunar", "2017-1-1"}, "--year and --lunar Y-M-D cannot be combined"},
        {{"--ics", "2017", "-y"}, "--year and --ics cannot be combined"},
        {{"--next", "3"}, "--next needs --lunar M-D"},
        {{"--next", "3", "--lunar", "2017-8-15"}, "--lunar: '2017-8-15' is not a lunar date (M-D, with 閏 or L before the month of a leap month, or *-D for every month)"},
        {{"--from", "2017-01-01", "--lunar", "2017-1-1"}, "--from goes with --next"},
        {{"--anniversary", "a=1-1"}, "--anniversary goes with --ics"},
        {{"--ics", "2017", "--json"}, "--ics writes iCalendar; --json cannot be combined with it"},
        {{"--lunar", "2017-1-1", "2017-01-01"}, "a DATE cannot be combined with --lunar Y-M-D"},
        {{"-y", "2017", "2017-01"}, "a DATE cannot be combined with --year"},
        {{"--ics", "1900..2017"}, "--ics years must run forwards within 1901..2100, not '1900..2017'"},
        {{"--ics", "2018..2017"}, "--ics years must run forwards within 1901..2100, not '2018..2017'"},
        {{"--ics", "2051..2101"}, "--ics years must run forwards within 1901..2100, not '2051..2101'"},
        {{"--ics", "2017-2018"}, "--ics takes years FROM or FROM..TO, not '2017-2018'"},
        {{"--ics", "2017", "--anniversary", "=1-1"}, "--anniversary takes NAME=M-D, not '=1-1'"},
        {{"--ics", "2017", "--anniversary", "a=13-1"}, "--anniversary: '13-1' is not a lunar date: the month must be 1 to 12"},
        {{"--ics", "2017", "--anniversary", "a=1-1", "--anniversary", "a=1-1"}, "--anniversary 'a=1-1' is given twice"},
        {{"--ics", "2017", "--anniversary", "a\xff=1-1"}, "--anniversary: the name 'a\\xff' is not UTF-8"},
        {{"--ics", "2017", "--anniversary", "a\rb=1-1"}, "--anniversary: the name 'a\\x0db' holds a control character"},
        {{"--next", "0", "--lunar", "1-1"}, "--next must be a number from 1 to 1000, not '0'"},
        {{"--year=0"}, "--year must be a year from 1 to 9999, not '0'"},
        // The optional year of -y: what follows that is no option is the year, or not a year.
        {{"-y", "abc"}, "--year must be a year from 1 to 9999, not 'abc'"},
        {{"--year", "2017-01"}, "--year must be a year from 1 to 9999, not '2017-01'"},
        // Options that take one value refuse a second rather than take the last.
        {{"--ics", "2017", "--ics", "2018"}, "--ics may be given only once"},
        {{"--variant", "frame", "--variant=dialog"}, "--variant may be given only once"},
        {{"--variant", "dialog", "--variant", "dialog"}, "--variant may be given only once"},
        {{"--next", "2", "--next", "3", "--lunar", "8-15"}, "--next may be given only once"},
        {{"--lunar", "2017-1-1", "--lunar", "2017-1-2"}, "--lunar may be given only once"},
        {{"-y", "-y"}, "-y may be given only once"},
        // Every option but --anniversary and --color once, the flags too.
        {{"--json", "--json", "2017-01-01"}, "--json may be given only once"},
        {{"--day", "--day", "2017-01-01"}, "--day may be given only once"},
        {{"--anniversaries", "--anniversaries"}, "--anniversaries may be given only once"},
        {{"--ics", "2017", "--no-stored-anniversaries", "--no-stored-anniversaries"},
         "--no-stored-anniversaries may be given only once"},
        {{"--help", "-h"}, "-h may be given only once"},
        {{"--version", "--version"}, "--version may be given only once"},
        // Anniversary names: not blank, at most MaxAnniversaryNameLength characters.
        {{"--ics", "2017", "--anniversary", " =8-3"}, "--anniversary: the name ' ' is blank"},
        {{"--ics", "2017", "--anniversary", "\t\xe3\x80\x80=8-3"}, "--anniversary: the name '\\x09\u3000' is blank"},
        {{"--ics", "2017", "--anniversary", std::string(MaxAnniversaryNameLength + 1, 'a') + "=8-3"},
         "--anniversary: the name is longer than " + std::to_string(MaxAnniversaryNameLength) + " characters"},
        {{"--remind", "3"}, "--remind goes with --ics or --caldav-sync"},
        {{"--ics", "2017", "--remind", "366"}, "--remind must be a number of days from 0 to 365, not '366'"},
        {{"--ics", "2017", "--remind", "-1"}, "--remind must be a number of days from 0 to 365, not '-1'"},
        {{"--ics", "2017", "--remind", "1", "--remind", "2"}, "--remind may be given only once"},
        {{"--day", "-y"}, "--year and --day cannot be combined"},
        {{"--day=2017-01-01"}, "--day takes no value; the DATE follows it"},
    };
    for (const Row& r : rows) {
        const RunResult got = RunInProcess(r.args);
        EXPECT_EQ(got.status, 2) << r.err;
        EXPECT_EQ(got.out, "");
        EXPECT_EQ(got.err, "lunarcal: " + r.err + "\n");
    }
}

// ---- JSON texts and the calendar export -------------------------------------------

TEST(LunarcalJson, EveryKindOfCharacterIsEscaped)
{
    struct Row {
        std::u16string text;
        std::string json;
    };
    const Row rows[]{
        {u"say \"hi\"", R"("say \"hi\"")"},
        {u"a\\b", R"("a\\b")"},
        {u"\n\t\r\b\f", R"("\n\t\r\b\f")"},
        {std::u16string{u'\0', u'\x01', u'\x1f'}, R"("\u0000\u0001\u001f")"},
        {u"\x7f/", "\"\x7f/\""},  // no escape needed
        {u"農曆", "\"農曆\""},
        {u"\U0001F319\U00020000", "\"\U0001F319\U00020000\""},  // beyond the BMP: a surrogate pair in, UTF-8 out
        {std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)}, "\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(JsonString(r.text), r.json) << r.json;
        EXPECT_EQ(JsonReader(JsonString(r.text)).ReadDocument().Str().size() > 0 || r.text.empty(), true);
    }
}

TEST(LunarcalText, ExplicitColourAutoIntoAPipeHasNoEscapes)
{
    const std::string out = testing::TempDir() + "lunarcal-pipe.out";
    for (const std::string args : {"--color auto 2017-07-23", "--color=auto -y 2017"}) {
        // TERM names a colour terminal; still a pipe gets no colour.
        const std::string command =
            std::string("TERM=xterm-256color ") + LUNARCAL_PATH + " " + args + " | cat > " + out;
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(out);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_GT(text.size(), 100u);
        EXPECT_EQ(text.find('\x1b'), std::string::npos) << args;
    }
}

TEST(LunarcalIcs, FoldsAt75OctetsWithoutSplittingACharacter)
{
    const std::string line = "SUMMARY:" + std::string(10, 'a') + [] {
        std::string s;
        for (int i = 0; i < 60; ++i) s += "名";
        return s;
    }();
    const std::string folded = FoldContentLine(line);
    std::string unfolded;
    std::size_t start = 0;
    while (start < folded.size()) {
        const std::size_t end = folded.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const std::string physical = folded.substr(start, end - start);
        EXPECT_LE(physical.size(), 75u);
        EXPECT_EQ(FromUtf8(physical).find(u'\xFFFD'), std::u16string::npos) << "split character";
        unfolded += start == 0 ? physical : physical.substr(1);
        if (start > 0) {
            EXPECT_EQ(physical[0], ' ');
        }
        start = end + 2;
    }
    EXPECT_EQ(unfolded, line);
    EXPECT_EQ(FoldContentLine("END:VEVENT"), "END:VEVENT\r\n");
}

TEST(LunarcalIcs, EventsOfAYear)
{
    const std::vector<CalendarEvent> events =
        CalendarEvents(2017, 2017, PageVariant::Dialog, {{"媽媽", LunarDate{0, 6, true, 30}}});
    int terms = 0;
    std::vector<std::string> anniversaries;
    for (const CalendarEvent& e : events) {
        terms += e.Kind == "term";
        if (e.Kind == "anniversary") anniversaries.push_back(ToUtf8(DayLineOf(e.Date)));
    }
    EXPECT_EQ(terms, 24);
    EXPECT_EQ(anniversaries, (std::vector<std::string>{"2017-08-21 星期一 農曆丁酉年閏六月三十"}));
    // The same event, the same UID, whichever years are exported.
    const auto again = CalendarEvents(2016, 2018, PageVariant::Dialog, {{"媽媽", LunarDate{0, 6, true, 30}}});
    for (const CalendarEvent& e : events) {
        const auto same = std::find_if(again.begin(), again.end(), [&](const CalendarEvent& o) { return o.Uid == e.Uid; });
        ASSERT_NE(same, again.end()) << e.Summary;
        EXPECT_EQ(same->Summary, e.Summary);
        EXPECT_EQ(same->Date, e.Date);
    }
}

// Across the tables' end: the computed years' terms and festivals, and a leap
// 11th-month anniversary in 2050, whose leap month is the 3rd.
TEST(LunarcalIcs, AcrossTheTablesEnd)
{
    const std::vector<CalendarEvent> events =
        CalendarEvents(2050, 2051, PageVariant::Dialog, {{"X", LunarDate{0, 11, true, 1}}});
    int terms2051 = 0;
    std::vector<TDateTime> x, newYears;
    for (const CalendarEvent& e : events) {
        terms2051 += e.Kind == "term" && DateYear(e.Date) == 2051;
        if (e.Kind == "anniversary") x.push_back(e.Date);
        if (e.Summary == "春節") newYears.push_back(e.Date);
    }
    EXPECT_EQ(terms2051, 24);
    EXPECT_EQ(x, (std::vector<TDateTime>{D(2050, 12, 14), D(2051, 12, 3)}));
    EXPECT_EQ(newYears, (std::vector<TDateTime>{D(2050, 1, 23), D(2051, 2, 11)}));

    // A term's event describes its moment; an anniversary its day.
    const std::string text = IcsCalendarText(2024, 2024, PageVariant::Dialog, {}, 0);
    EXPECT_NE(text.find("SUMMARY:立春\r\nCATEGORIES:節氣\r\nDESCRIPTION:立春 2024-02-04 16:27 (UTC+8)\r\n"),
              std::string::npos);
    const RunResult r = RunInProcess({"--ics", "2050", "--anniversary", "X=L11-1"});
    EXPECT_NE(r.out.find("DTSTART;VALUE=DATE:20501214\r\nDTEND;VALUE=DATE:20501215\r\nSUMMARY:X\r\n"),
              std::string::npos);
}

// --day: the day in words on one line, what Ctrl+C copies in the windows.
TEST(LunarcalDay, OneLineOrOneObject)
{
    struct Row {
        std::vector<std::string> args;
        std::string line;
    };
    const Row rows[]{
        {{"--day", "2017-07-23"}, "2017-07-23 星期日 農曆丁酉年閏六月初一"},
        // The festival that is the day off is named once, as the day off.
        {{"--day", "--variant", "frame", "2017-10-04"}, "2017-10-04 星期三 農曆丁酉年八月十五 放假：中秋節"},
        {{"2017-10", "--day"}, ToUtf8(DayDescriptionOf(PageVariant::Dialog, D(2017, 10, 1)))},
        {{"--day", "1800-01-01"}, "1800-01-01 星期三 元旦"},  // outside the table: no lunar date
    };
    for (const Row& r : rows) {
        const RunResult got = RunInProcess(r.args);
        EXPECT_EQ(got.status, 0);
        EXPECT_EQ(got.out, r.line + "\n") << r.args[0];
        EXPECT_EQ(got.err, "");
    }
    SetCurrentDateOverride(D(2024, 2, 10));
    const RunResult today = RunInProcess({"--day"});
    SetCurrentDateOverride(std::nullopt);
    EXPECT_EQ(today.out, "2024-02-10 星期六 農曆甲辰年正月初一 放假：春節\n");

    const RunResult json = RunInProcess({"--day", "--json", "2017-07-23"});
    EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 1) << json.out;
    Json day = JsonReader(json.out).ReadDocument();
    EXPECT_EQ(day["date"].Str(), "2017-07-23");
    EXPECT_EQ(day["description"].Str(), "2017-07-23 星期日 農曆丁酉年閏六月初一");
    day = JsonReader(RunInProcess({"--day", "--json", "1800-01-01"}).out).ReadDocument();
    EXPECT_EQ(day["date"].Str(), "1800-01-01");
    EXPECT_TRUE(day["lunar_year"].IsNull());
}

// The same event keeps one UID in both variants' exports and a kind its
// clients can tell apart; different events on one day get different UIDs.
TEST(LunarcalIcs, UidsNameTheEventNotItsTextOrVariant)
{
    const auto dialog = CalendarEvents(2017, 2017, PageVariant::Dialog, {});
    const auto frame = CalendarEvents(2017, 2017, PageVariant::Frame, {});
    const auto uidOf = [](const std::vector<CalendarEvent>& events, const std::string& day, const std::string& summary) {
        for (const CalendarEvent& e : events)
            if (ToUtf8(FormatDatePattern(u"yyyy-mm-dd", FormatSettings, e.Date)) == day && e.Summary == summary)
                return e.Uid;
        return std::string("none");
    };
    struct Row {
        std::string day, dialogText, frameText;
        bool same;
    };
    const Row rows[]{
        {"2017-02-14", "情人節", "情人節", true},      {"2017-03-08", "婦女節", "婦女節", true},
        {"2017-04-01", "愚人節", "愚人節", true},      {"2017-03-29", "青年節", "青年節", true},
        {"2017-05-14", "母親節", "母親節", true},      {"2017-08-08", "父親節", "父親節", true},
        {"2017-09-28", "教師節", "教師節", true},      {"2017-12-24", "感恩節", "感恩節", true},
        {"2017-11-12", "國父誕辰", "國父誕辰紀念日", true},  // one holiday, two texts
        {"2017-10-04", "中秋節", "中秋節", true},      {"2017-06-21", "夏至", "夏至", true},
        {"2017-12-25", "聖誕節", "行憲紀念", false},   // two holidays on one day
    };
    for (const Row& r : rows) {
        const std::string a = uidOf(dialog, r.day, r.dialogText), b = uidOf(frame, r.day, r.frameText);
        EXPECT_NE(a, "none") << r.day;
        EXPECT_NE(b, "none") << r.day;
        EXPECT_EQ(a == b, r.same) << r.day << " " << a << " " << b;
        EXPECT_EQ(a.find(r.dialogText), std::string::npos) << a;  // no text in the UID
    }
    EXPECT_EQ(uidOf(dialog, "2017-05-14", "母親節"), "20170514-holiday-mothers-day@lunarcal");
    EXPECT_EQ(uidOf(dialog, "2017-01-27", "除夕"), "20170127-festival-eve@lunarcal");
    EXPECT_EQ(uidOf(dialog, "2017-10-04", "中秋節"), "20171004-festival-0815@lunarcal");
    // Kinds and their categories.
    std::map<std::string, std::string> kinds;
    for (const auto* events : {&dialog, &frame})
        for (const CalendarEvent& e : *events) kinds[e.Summary] = e.Kind;
    EXPECT_EQ(kinds["夏至"], "term");
    EXPECT_EQ(kinds["中秋節"], "festival");
    EXPECT_EQ(kinds["雙十節"], "holiday");
    EXPECT_EQ(kinds["聖誕節"], "observance");
    EXPECT_EQ(kinds["母親節"], "observance");
    const std::pair<const char*, const char*> categories[]{{"term", "節氣"}, {"festival", "農曆節日"}, {"holiday", "國定假日"},
                                                           {"observance", "節日"}, {"anniversary", "紀念日"}};
    for (const auto& [kind, category] : categories) EXPECT_EQ(CategoryOf(kind), category);
}

// The calendar's name stays with the variant, DTSTAMP follows
// SOURCE_DATE_EPOCH, and --remind puts a reminder on each anniversary.
TEST(LunarcalIcs, StableCalendarAndReminders)
{
    LunarcalEnvironment env{};
    env.SourceDateEpoch = "1700000000";
    const RunResult a = RunIn(env, {"--ics", "2017", "--anniversary", "媽媽=8-3", "--remind", "3"});
    const RunResult b = RunIn(env, {"--ics", "2017", "--anniversary", "媽媽=8-3", "--remind", "3"});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out.find("DTSTAMP:20231114T221320Z\r\n"), std::string::npos);
    EXPECT_NE(a.out.find("X-WR-CALNAME:農曆月曆（日期選擇）\r\n"), std::string::npos);
    EXPECT_NE(a.out.find("X-WR-CALDESC:"), std::string::npos);
    EXPECT_NE(RunIn(env, {"--ics", "1901..2050", "--variant", "frame"}).out.find("X-WR-CALNAME:農曆月曆（觸控月曆）\r\n"),
              std::string::npos);
    EXPECT_NE(RunIn(env, {"--ics", "2020..2030"}).out.find("X-WR-CALNAME:農曆月曆（日期選擇）\r\n"), std::string::npos);
    // One alarm, on the anniversary only.
    const std::string alarm = "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:媽媽\r\nTRIGGER:-P3D\r\nEND:VALARM\r\n";
    const std::size_t at = a.out.find(alarm);
    ASSERT_NE(at, std::string::npos) << a.out.substr(a.out.find("媽媽") - 200, 600);
    EXPECT_EQ(a.out.find(alarm, at + 1), std::string::npos);
    EXPECT_EQ(a.out.rfind("SUMMARY:", at), a.out.rfind("SUMMARY:媽媽", at));
    EXPECT_EQ(RunIn(env, {"--ics", "2017", "--anniversary", "媽媽=8-3"}).out.find("VALARM"), std::string::npos);
    EXPECT_NE(RunIn(env, {"--ics", "2017", "--anniversary", "a=8-3", "--remind=0"}).out.find("TRIGGER:PT0S\r\n"),
              std::string::npos);
    EXPECT_NE(RunIn(env, {"--ics", "2017", "--anniversary", "a=8-3", "--remind", "365"}).out.find("TRIGGER:-P365D\r\n"),
              std::string::npos);  // the other end of the range
    // Every event has its category; a festival that is a day off has both.
    std::size_t events = 0;
    for (std::size_t i = a.out.find("BEGIN:VEVENT"); i != std::string::npos; i = a.out.find("BEGIN:VEVENT", i + 1)) {
        ++events;
        const std::string event = a.out.substr(i, a.out.find("END:VEVENT", i) - i);
        EXPECT_NE(event.find("\r\nCATEGORIES:"), std::string::npos) << event;
        if (event.find("CATEGORIES:農曆節日") != std::string::npos && event.find("SUMMARY:中秋節") != std::string::npos) {
            EXPECT_NE(event.find("\r\nCATEGORIES:放假\r\n"), std::string::npos) << event;
        }
    }
    EXPECT_GT(events, 40u);
    // A malformed SOURCE_DATE_EPOCH is refused.
    env.SourceDateEpoch = "yesterday";
    const RunResult bad = RunIn(env, {"--ics", "2017"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "lunarcal: SOURCE_DATE_EPOCH must be seconds since 1970 up to 253402300799, not 'yesterday'\n");
}

// Every option that --help names is in the man page and the bash completion.
TEST(LunarcalArguments, ManPageAndCompletionCoverEveryOption)
{
    const auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string man = slurp(LUNARCAL_SOURCE_DIR "/lunarcal.1");
    const std::string completion = slurp(LUNARCAL_SOURCE_DIR "/lunarcal.bash-completion");
    ASSERT_FALSE(man.empty());
    ASSERT_FALSE(completion.empty());
    std::set<std::string> options;
    std::istringstream help(RunInProcess({"--help"}).out);
    for (std::string word; help >> word;) {
        word = word.substr(0, word.find_first_of("=[|,:;)."));
        if (word.size() >= 2 && word[0] == '-' && word != "-") options.insert(word);
    }
    EXPECT_GE(options.size(), 14u);
    for (const std::string& option : options) {
        std::string roff;  // the man page writes each '-' as "\-"
        for (char c : option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(man.find(roff), std::string::npos) << option;
        EXPECT_NE(completion.find(option), std::string::npos) << option;
    }
}

}  // namespace
