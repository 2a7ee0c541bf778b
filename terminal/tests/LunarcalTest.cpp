#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <variant>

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

struct RunResult {
    int status;
    std::string out, err;
};

RunResult RunInProcess(std::vector<std::string> args, bool terminal = false, bool noColour = false)
{
    std::ostringstream out, err;
    const int status = RunLunarcal(args, out, err, terminal, noColour);
    return {status, out.str(), err.str()};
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
        EXPECT_EQ(c.Keys(), (std::vector<std::string>{"index", "visible", "day_text", "day_tag", "day_colour",
                                                       "day_size", "lunar_text", "lunar_tag", "lunar_colour",
                                                       "lunar_size", "background"}));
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
    EXPECT_EQ(RunInProcess({"--version"}).out, "lunarcal 1.0.0\n");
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
    // Page colours in the variant's encoding: the dialog's term colour 16733011 is (83, 83, 255).
    EXPECT_NE(RunInProcess({"--color=always", "2017-07-23"}).out.find("\x1b[38;2;83;83;255m"), std::string::npos);
    EXPECT_NE(RunInProcess({"--color=always", "--variant=frame", "2017-07-23"}).out.find("\x1b[38;2;30;144;255m"),
              std::string::npos);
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
}

}  // namespace
