// lunarcal and Taiwan's office calendar: every day of the shipped years through
// its output, a year without data, the grid's marks and the import of a year.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DayText.h"
#include "Lunarcal.h"
#include "../../engine/tests/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// The imported years of every test here, and of every lunarcal the tests run,
// lie in a folder of this program's own, never the user's.
// Set for this program and every lunarcal it starts.
const TestFolder ownData("lunarcal-test");
const fs::path ownDataHome = ownData.PointAt("XDG_DATA_HOME");
const fs::path Imported = ownData / "lunar-calendar/official-days";

struct Outcome {
    int status;
    std::string out, err;
};

Outcome Lunarcal(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = RunLunarcal(args, out, err, LunarcalEnvironment{});
    return {status, out.str(), err.str()};
}

std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const fs::path Shipped = fs::path(LUNARCAL_SOURCE_DIR) / "../officialdays/data";

// One row of a shipped year as the file has it, read here by plain splitting.
struct CsvRow {
    std::string date;  // YYYY-MM-DD
    bool dayOff;
    std::string name;
    bool weekend;
};

std::vector<CsvRow> ShippedRows(int year)
{
    std::vector<CsvRow> rows;
    std::istringstream in(Slurp(Shipped / (std::to_string(year) + ".csv")));
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t a = line.find(','), b = line.find(',', a + 1), c = line.find(',', b + 1);
        const std::string weekday = line.substr(a + 1, b - a - 1);
        rows.push_back({line.substr(0, 4) + "-" + line.substr(4, 2) + "-" + line.substr(6, 2), line.substr(b + 1, 1) == "2",
                        line.substr(c + 1), weekday == "六" || weekday == "日"});
    }
    return rows;
}

// The words --day ends with for a row, as a Taiwanese wall calendar says it
// (a 補假 goes on with the holiday it makes up for, in brackets).
std::string ExpectedWords(const CsvRow& r)
{
    if (r.dayOff && r.name == "補假") return " 放假：補假（";
    if (r.dayOff) return r.name == "放假" ? " 放假" : !r.name.empty() ? " 放假：" + r.name : r.weekend ? "" : " 放假";
    if (r.weekend) return " 補行上班";  // 補行上班 and 調整上班 alike
    return r.name.empty() ? "" : " " + r.name;
}

TDateTime D(int y, int m, int d)
{
    return MakeDate(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m), static_cast<std::uint16_t>(d));
}

}  // namespace

// Every day of 2017-2027 through the year view's JSON (each cell's day_off and
// official) and through --day (the words), against the files' own rows.
TEST(LunarcalOfficialDays, EveryShippedDayThroughJsonAndDay)
{
    SetCurrentDateOverride(D(2000, 1, 1));  // no today among the years
    for (int year = 2017; year <= 2027; ++year) {
        SCOPED_TRACE(year);
        const Outcome json = Lunarcal({"-y", std::to_string(year), "--json"});
        ASSERT_EQ(json.status, 0) << json.err;
        std::map<std::string, nlohmann::json> cells;
        for (const nlohmann::json& page : nlohmann::json::parse(json.out))
            for (const nlohmann::json& cell : page["cells"])
                if (!cell["date"].is_null()) cells[cell["date"].get<std::string>()] = cell;
        const std::vector<CsvRow> rows = ShippedRows(year);
        ASSERT_EQ(cells.size(), rows.size());
        int marked = 0;
        for (const CsvRow& r : rows) {
            const nlohmann::json& cell = cells.at(r.date);
            EXPECT_EQ(cell["day_off"], r.dayOff) << r.date;
            EXPECT_EQ(cell["official"], r.name) << r.date;
            const Outcome day = Lunarcal({"--day", r.date});
            const int y = std::stoi(r.date.substr(0, 4)), m = std::stoi(r.date.substr(5, 2)), d = std::stoi(r.date.substr(8));
            // The day line as it stands (its date, weekday and lunar date), then the
            // words; a festival that is the day off is not named twice.
            const std::string description = ToUtf8(DayDescriptionOf(PageVariant::Dialog, D(y, m, d), LunarExtent::Computed));
            const std::size_t lineEnd =
                std::min(description.find(' ', description.find(' ', description.find(' ') + 1) + 1), description.size());
            EXPECT_EQ(day.out.substr(0, lineEnd), description.substr(0, lineEnd)) << r.date;
            const std::string words = ExpectedWords(r);
            if (r.name == "補假" && r.dayOff) {
                EXPECT_NE(day.out.find(words), std::string::npos) << day.out;
                EXPECT_TRUE(day.out.ends_with("）\n")) << day.out;
            } else {
                EXPECT_TRUE(day.out.ends_with(words + "\n")) << day.out;
                if (!r.name.empty() && r.dayOff) {
                    EXPECT_EQ(day.out.find(r.name), day.out.rfind(r.name)) << "named once: " << day.out;
                }
            }
            marked += (r.dayOff != r.weekend);
        }
        // The text grid marks each weekday off 休 and each worked weekend day 班.
        const Outcome text = Lunarcal({"-y", std::to_string(year), "--color", "never"});
        std::size_t marks = 0;
        for (const char* mark : {"休", "班"})
            for (std::size_t at = text.out.find(mark); at != std::string::npos; at = text.out.find(mark, at + 1)) ++marks;
        EXPECT_EQ(marks, static_cast<std::size_t>(marked));
    }
    SetCurrentDateOverride(std::nullopt);
}

// Before and after the shipped years there is no data: no words, null in JSON.
TEST(LunarcalOfficialDays, AYearWithoutData)
{
    for (const char* date : {"2016-12-31", "2028-01-01", "2031-10-10"}) {
        SCOPED_TRACE(date);
        const nlohmann::json day = nlohmann::json::parse(Lunarcal({"--day", "--json", date}).out);
        EXPECT_TRUE(day["day_off"].is_null());
        EXPECT_EQ(day["official"], "");
        EXPECT_EQ(day["description"].get<std::string>().find("放假"), std::string::npos);
        const nlohmann::json page = nlohmann::json::parse(Lunarcal({"--json", date}).out);
        for (const nlohmann::json& cell : page["cells"]) EXPECT_TRUE(cell["day_off"].is_null());
    }
    EXPECT_EQ(Lunarcal({"2028-02", "--color", "never"}).out.find("休"), std::string::npos);
}

// The marks keep their letters without colour and take the terminal's own red
// (休) and cyan (班) with it; the chosen day keeps its brackets.
TEST(LunarcalOfficialDays, GridMarks)
{
    const std::string plain = Lunarcal({"--color", "never", "2025-02-28"}).out;
    EXPECT_NE(plain.find("    7         8班\n"), std::string::npos) << plain;  // the number where it stands unmarked
    EXPECT_NE(plain.find("   [28]休\n"), std::string::npos) << plain;
    const std::string colour = Lunarcal({"--color", "always", "2025-02-08"}).out;
    EXPECT_NE(colour.find("\x1b[36m班"), std::string::npos);
    EXPECT_NE(colour.find("\x1b[31m休"), std::string::npos);
    EXPECT_NE(colour.find("[8]"), std::string::npos);
}

TEST(LunarcalOfficialDays, ImportStoresOrRefusesOneLine)
{
    const fs::path scratch = ownData / "downloads";
    fs::create_directories(scratch);
    // 2025 as first published, without the reissue's 9/29 補假.
    std::string first = Slurp(Shipped / "2025.csv");
    first.replace(first.find("20250929,一,2,補假"), std::string("20250929,一,2,補假").size(), "20250929,一,0,");
    std::ofstream(scratch / "first.csv", std::ios::binary) << first;
    std::string wrongWeekday = first;
    wrongWeekday.replace(wrongWeekday.find("20250930,二"), 12, "20250930,三");
    std::ofstream(scratch / "bad.csv", std::ios::binary) << wrongWeekday;

    struct Row {
        std::vector<std::string> args;
        int status;
        std::string out, err;  // a part of each; "" for none
        std::string day;       // --day 2025-09-29 afterwards
    } rows[] = {
        {{"--import-official-days", (scratch / "first.csv").string()}, 0,
         "stored the office calendar of 2025 in " + (Imported / "2025.csv").string() + "\n", "", "一 農曆乙巳年八月初八\n"},
        {{"--import-official-days", (scratch / "bad.csv").string()}, 2, "",
         "lunarcal: " + (scratch / "bad.csv").string() + ":274: 2025-09-30 is a 星期二, not '三'\n", "一 農曆乙巳年八月初八\n"},
        {{"--import-official-days=" + (scratch / "missing.csv").string()}, 1, "",
         "lunarcal: cannot read " + (scratch / "missing.csv").string() + ": No such file or directory\n",
         "一 農曆乙巳年八月初八\n"},
        {{"--import-official-days", (Shipped / "2025.csv").string()}, 0, " (replacing the earlier import)\n", "",
         "一 農曆乙巳年八月初八 放假：補假（孔子誕辰紀念日）\n"},
        {{"--import-official-days", "a.csv", "--json"}, 2, "", "lunarcal: --import-official-days cannot be combined with --json\n",
         "一 農曆乙巳年八月初八 放假：補假（孔子誕辰紀念日）\n"},
        {{"--import-official-days", "a.csv", "--day"}, 2, "", "lunarcal: --day and --import-official-days cannot be combined\n",
         "一 農曆乙巳年八月初八 放假：補假（孔子誕辰紀念日）\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args[0] + " " + (r.args.size() > 1 ? r.args[1] : ""));
        const Outcome run = Lunarcal(r.args);
        EXPECT_EQ(run.status, r.status);
        if (r.out.empty()) EXPECT_EQ(run.out, "");
        else EXPECT_NE(run.out.find(r.out), std::string::npos) << run.out;
        if (r.err.empty()) EXPECT_EQ(run.err, "");
        else EXPECT_EQ(run.err, r.err);
        const std::string day = Lunarcal({"--day", "2025-09-29"}).out;
        EXPECT_EQ(day.substr(day.size() - r.day.size()), r.day);
    }
}

// The government's first 2025 issue imported over the shipped reissue, as a
// user following last June's advice would: what changes is said, the years
// list it, and forgetting it brings the shipped year back. The portal's
// Google Calendar file is refused by name and changes nothing.
TEST(LunarcalOfficialDays, AnOlderIssueOverTheShippedYear)
{
    const fs::path scratch = ownData / "older";
    fs::create_directories(scratch);
    std::string first = Slurp(Shipped / "2025.csv");
    for (const char* day : {"20250929,一,2,補假", "20251024,五,2,補假", "20251225,四,2,行憲紀念日"})
        first.replace(first.find(day), std::string(day).size(), std::string(day).substr(0, 13) + "0,");
    std::ofstream(scratch / "114年辦公日曆表.csv", std::ios::binary) << first;
    std::ofstream(scratch / "google.csv", std::ios::binary)
        << "Subject,Start Date,Start Time,End Date,End Time,All Day Event,Description,Location\r\n"
           "開國紀念日,2025/1/1,,2025/1/1,,True,,\r\n";
    Lunarcal({"--forget-official-days", "2025"});  // whatever an earlier test left

    const Outcome google = Lunarcal({"--import-official-days", (scratch / "google.csv").string()});
    EXPECT_EQ(google.status, 2);
    EXPECT_EQ(google.err.rfind("lunarcal: " + (scratch / "google.csv").string() + ":1: this is the portal's layout for Google Calendar", 0), 0u)
        << google.err;
    EXPECT_FALSE(fs::exists(Imported / "2025.csv"));

    const Outcome imported = Lunarcal({"--import-official-days", (scratch / "114年辦公日曆表.csv").string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("differs from the 2025 in use before (shipped, issued 2025-10-20) on 3 days:\n"
                                "  2025-09-29 (一) 放假：補假（孔子誕辰紀念日） → 上班\n"
                                "  2025-10-24 (五) 放假：補假（臺灣光復暨金門古寧頭大捷紀念日） → 上班\n"
                                "  2025-12-25 (四) 放假：行憲紀念日 → 上班\n"),
              std::string::npos)
        << imported.out;
    const Outcome again = Lunarcal({"--import-official-days", (scratch / "114年辦公日曆表.csv").string()});
    EXPECT_NE(again.out.find("identical to the 2025 in use before (匯入 "), std::string::npos) << again.out;

    const Outcome listed = Lunarcal({"--official-days"});
    EXPECT_NE(listed.out.find("\n2025  匯入 "), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find(" from 114年辦公日曆表.csv (in use); not used: shipped, issued 2025-10-20\n"), std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find("2024  shipped, issued 2023-05-25 (in use)\n"), std::string::npos) << listed.out;
    EXPECT_EQ(Lunarcal({"--day", "2025-09-29"}).out.find("放假"), std::string::npos);

    const Outcome forgot = Lunarcal({"--forget-official-days", "2025"});
    EXPECT_EQ(forgot.status, 0) << forgot.err;
    EXPECT_EQ(forgot.out, "forgot the import of 2025; in use now: shipped, issued 2025-10-20\n");
    EXPECT_NE(Lunarcal({"--day", "2025-09-29"}).out.find("放假：補假（孔子誕辰紀念日）"), std::string::npos);
    const Outcome nothing = Lunarcal({"--forget-official-days", "2025"});
    EXPECT_EQ(nothing.status, 2);
    EXPECT_EQ(nothing.err, "lunarcal: no import of 2025 to forget (lunarcal --official-days lists the years)\n");
    EXPECT_EQ(Lunarcal({"--forget-official-days", "0"}).status, 2);
}

// A year without data says so in every view, and the export is written all
// the same; a year file that cannot be read is said once, with its line.
TEST(LunarcalOfficialDays, AYearWithoutDataSaysSo)
{
    const std::string note = "2028 年尚無行政機關辦公日曆；政府約每年 6 月公布，可用 lunarcal --import-official-days 匯入\n";
    const Outcome month = Lunarcal({"2028-02", "--color", "never"});
    EXPECT_TRUE(month.out.ends_with(note)) << month.out;
    const Outcome year = Lunarcal({"-y", "2028", "--color", "never"});
    EXPECT_TRUE(year.out.ends_with(note)) << year.out;
    EXPECT_EQ(Lunarcal({"-y", "2027", "--color", "never"}).out.find("尚無"), std::string::npos);
    EXPECT_EQ(Lunarcal({"2016-02", "--color", "never"}).out.find("尚無"), std::string::npos) << "before the data: nothing to await";
    const Outcome day = Lunarcal({"--day", "2028-10-10"});
    EXPECT_EQ(day.err, "lunarcal: " + note);
    EXPECT_EQ(day.out.find('\n'), day.out.size() - 1) << "the day stays one line";
    const nlohmann::json json = nlohmann::json::parse(Lunarcal({"--day", "--json", "2028-10-10"}).out);
    EXPECT_TRUE(json["day_off"].is_null());
    EXPECT_EQ(json["official_data"], "none");
    EXPECT_EQ(nlohmann::json::parse(Lunarcal({"--day", "--json", "2025-10-10"}).out)["official_data"], "shipped");
    const Outcome ics = Lunarcal({"--ics", "2027..2029", "--only", "放假,補行上班"});
    EXPECT_EQ(ics.status, 0);
    EXPECT_NE(ics.out.find("BEGIN:VCALENDAR"), std::string::npos);
    EXPECT_NE(ics.out.find("SUMMARY:補假（開國紀念日）"), std::string::npos) << "2027-12-31";
    EXPECT_NE(ics.err.find("lunarcal: warning: 2028 has no office calendar"), std::string::npos) << ics.err;
    EXPECT_NE(ics.err.find("lunarcal: warning: 2029 has no office calendar"), std::string::npos) << ics.err;
    EXPECT_EQ(ics.err.find("2027 has no"), std::string::npos);
    EXPECT_EQ(Lunarcal({"--ics", "2028", "--only", "節氣"}).err, "") << "no official category asked for";

    fs::create_directories(Imported);
    std::ofstream(Imported / "2030.csv") << "20300101,二,2,開國紀念日\n";
    const Outcome bad = Lunarcal({"-y", "2030", "--json"});
    EXPECT_EQ(bad.err, "lunarcal: " + (Imported / "2030.csv").string() +
                           ":1: 2030-01-02 is missing: every day of the year must stand once\n")
        << "said once, though every month of the year asks";
    EXPECT_NE(bad.out.find("\"unreadable\""), std::string::npos);
    fs::remove(Imported / "2030.csv");
}

TEST(LunarcalOfficialDays, OnlyTakesTheExportsCategories)
{
    struct Row {
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        {{"--ics", "2025", "--only", "放假,蔬菜"}, "'蔬菜'"},
        {{"--ics", "2025", "--only", ""}, "not ''"},
        {{"--ics", "2025", "--only", "放假,放假"}, "--only names '放假' twice"},
        {{"--ics", "2025", "--only", "節氣", "--only", "放假"}, "--only may be given only once"},
        {{"--only", "放假"}, "--only goes with --ics or --caldav-sync"},
        {{"--ics", "2025", "--only"}, "--only needs categories"},
    };
    for (const Row& r : rows) {
        const Outcome run = Lunarcal(r.args);
        EXPECT_EQ(run.status, 2) << r.args.back();
        EXPECT_NE(run.err.find(r.err), std::string::npos) << run.err;
    }
    std::string error;
    const auto all = ParseLunarcalArguments({"--ics", "2025", "--only=節氣,農曆節日,國定假日,節日,紀念日,放假,補行上班"});
    ASSERT_TRUE(all.Options) << all.Error;
    EXPECT_EQ(all.Options->OnlyCategories->size(), 7u);
}
