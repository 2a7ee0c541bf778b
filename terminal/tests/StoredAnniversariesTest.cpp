// lunarcal and the stored anniversary list, as a user meets them: real
// processes on a file in a configuration folder of the test's own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "AnniversaryStore.h"
#include "IcsExport.h"
#include "Lunarcal.h"
#include "../../engine/tests/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// Every test of this program, and every lunarcal it starts, reads a
// configuration folder of its own, never the user's; it goes when the program ends.
// Set for this program and every lunarcal it starts.
const TestFolder ownConfiguration("lunarcal-test");
const std::filesystem::path ownConfigurationHome = ownConfiguration.PointAt("XDG_CONFIG_HOME");

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t i = text.find(part); i != std::string::npos; i = text.find(part, i + 1)) ++n;
    return n;
}

struct Outcome {
    int status;
    std::string out, err;
};

// A configuration folder for one test: XDG_CONFIG_HOME and HOME of the
// processes it starts.
class StoredList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(ownConfigurationHome.empty());
        folder_ = std::make_unique<TestFolder>("lunarcal-stored");
        dir_ = folder_->Path();
        env_ = {{"XDG_CONFIG_HOME", (dir_ / "config").string()}, {"HOME", (dir_ / "home").string()}};
        file_ = dir_ / "config" / "lunar-calendar" / "anniversaries";
    }
    void TearDown() override { folder_.reset(); }

    // Starts lunarcal without waiting; its output goes to files named by `tag`.
    pid_t Start(const std::vector<std::string>& args, const std::string& tag)
    {
        const std::string out = (dir_ / (tag + ".out")).string(), err = (dir_ / (tag + ".err")).string();
        const pid_t child = fork();
        if (child == 0) {
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(o, 1);
            dup2(e, 2);
            for (const auto& [name, value] : env_) {
                if (value.empty()) unsetenv(name.c_str());
                else setenv(name.c_str(), value.c_str(), 1);
            }
            std::vector<char*> argv{const_cast<char*>(LUNARCAL_PATH)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(LUNARCAL_PATH, argv.data());
            _exit(127);
        }
        return child;
    }
    Outcome Wait(pid_t child, const std::string& tag)
    {
        int status = 0;
        waitpid(child, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                ReadText(dir_ / (tag + ".out")), ReadText(dir_ / (tag + ".err"))};
    }
    Outcome Run(const std::vector<std::string>& args) { return Wait(Start(args, "run"), "run"); }

    std::unique_ptr<TestFolder> folder_;
    fs::path dir_, file_;
    std::map<std::string, std::string> env_;
};

TEST_F(StoredList, TwentyConcurrentAddsAreAllKept)
{
    WriteText(file_, "# the family\n");
    std::vector<pid_t> children;
    for (int i = 0; i < 20; ++i)
        children.push_back(Start({"--add-anniversary", "人" + std::to_string(i) + "=" + std::to_string(i % 12 + 1) + "-" +
                                                           std::to_string(i + 1)},
                                 "add" + std::to_string(i)));
    for (int i = 0; i < 20; ++i) {
        const Outcome r = Wait(children[static_cast<std::size_t>(i)], "add" + std::to_string(i));
        EXPECT_EQ(r.status, 0) << i << ": " << r.err;
    }
    const std::string text = ReadText(file_);
    EXPECT_EQ(text.rfind("# the family\n", 0), 0u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Count(text, "\n人" + std::to_string(i) + "="), 1u) << text;
    const Outcome list = Run({"--anniversaries"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(Count(list.out, "\n"), 20u) << list.out;
    EXPECT_EQ(list.err, "");
}

TEST_F(StoredList, AHandMadeBadLineIsKeptAndReportedWithItsNumber)
{
    const std::string before =
        "# 家人的農曆日子\n"
        "媽媽生日=8-15\n"
        "奶奶忌日 8-3\n"
        "remind-days: 5\n";
    WriteText(file_, before);
    const Outcome list = Run({"--anniversaries", "--from", "2026-09-25"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, "2026-09-25  today        媽媽生日  8-15\n");
    EXPECT_EQ(list.err, "lunarcal: " + file_.string() +
                            ":3: not read, kept as it stands: an anniversary is NAME=M-D, not '奶奶忌日 8-3'\n");

    const Outcome add = Run({"--add-anniversary", "祖父忌日=閏6-3"});
    EXPECT_EQ(add.status, 0);
    EXPECT_NE(add.err.find(":3: not read"), std::string::npos) << add.err;
    EXPECT_EQ(ReadText(file_), before + "祖父忌日=閏6-3\n");  // the leap month as the user wrote it

    const Outcome json = Run({"--anniversaries", "--json", "--from", "2026-09-24"});
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(json.out.find("\"remind_days\": 5"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"next_date\": \"2026-09-25\",\n      \"days_left\": 1"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"line\": 3"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"day\": \"閏6-3\""), std::string::npos) << json.out;
}

TEST_F(StoredList, RefusalsTakeOneLineAndStatusTwo)
{
    WriteText(file_, "媽媽生日=8-15\n");
    struct Row {
        std::vector<std::string> args;
        int status;
        std::string err;  // a part of the one line
    };
    const Row rows[]{
        {{"--add-anniversary", "媽媽生日=9-9"}, 2, "already stored"},
        {{"--remove-anniversary", "爸爸生日"}, 2, "no anniversary named '爸爸生日'"},
        {{"--add-anniversary", "=8-15"}, 2, "blank"},
        {{"--add-anniversary", "a\x1b[31m=8-15"}, 2, "control character"},
        {{"--add-anniversary", std::string(MaxAnniversaryNameLength + 1, 'n') + "=8-15"}, 2, "longer than 64"},
        {{"--add-anniversary", "a=13-1"}, 2, "month must be 1 to 12"},
        {{"--add-anniversary", "a=1-1", "--json"}, 2, "cannot be combined with --json"},
        {{"--anniversaries", "--add-anniversary", "a=1-1"}, 2, "cannot be combined"},
        {{"--no-stored-anniversaries"}, 2, "goes with --ics"},
        {{"--anniversaries", "2024-01-01"}, 2, "cannot be combined"},
        {{"--add-anniversary", "a=1-1", "--add-anniversary", "b=2-2"}, 2, "only once"},
        {{"--remove-anniversary", "a", "--remove-anniversary", "媽媽生日"}, 2, "only once"},
    };
    for (const Row& row : rows) {
        const Outcome r = Run(row.args);
        EXPECT_EQ(r.status, row.status) << row.args[0] << " " << row.args[1];
        EXPECT_EQ(Count(r.err, "\n"), 1u) << r.err;
        EXPECT_NE(r.err.find(row.err), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(ReadText(file_), "媽媽生日=8-15\n");
}

// One rule for a name, whether it is stored (--add-anniversary) or given for
// one export (--anniversary): blank is Unicode White_Space alone, the limit
// counts characters, and both ends of the limit hold alike.
TEST_F(StoredList, OneNameRuleForTheFileAndTheExport)
{
    const auto times = [](const std::string& one, std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += one;
        return s;
    };
    struct Row {
        std::string name;
        bool taken;
        const char* reason;  // a part of the refusal
        bool givenTaken;      // by --anniversary: an event's text may hold a tab or a line break, a line of the file not
    };
    const Row rows[]{
        {"\u3000", false, "blank", false},              // an ideographic space alone
        {"\u00A0", false, "blank", false},              // a no-break space alone
        {"\u2003\u1680\u205F", false, "blank", false},  // an em space, the ogham space mark, a math space
        {"\n\t", false, "blank", false},
        {"\u3000媽媽", true, "", true},
        {"a", true, "", true},
        {times("媽", MaxAnniversaryNameLength), true, "", true},
        {times("媽", MaxAnniversaryNameLength + 1), false, "longer than 64", false},
        {times("\U0001F40D", MaxAnniversaryNameLength), true, "", true},  // 64 characters, 128 UTF-16 units
        {times("\U0001F40D", MaxAnniversaryNameLength + 1), false, "longer than 64", false},
        {"a\x1b" "b", false, "control character", false},
        {"a\x7f" "b", false, "control character", false},
        {"a\tb", false, "control character", true},
        {"a\nb", false, "control character", true},
        {"a\u0085b", false, "control character", true},
        {"a\u2028b", false, "control character", true},
    };
    for (const Row& row : rows) {
        const Outcome stored = Run({"--add-anniversary", row.name + "=8-15"});
        const Outcome given = Run({"--ics", "2017", "--no-stored-anniversaries", "--anniversary", row.name + "=8-15"});
        EXPECT_EQ(stored.status, row.taken ? 0 : 2) << row.name << ": " << stored.err;
        EXPECT_EQ(given.status, row.givenTaken ? 0 : 2) << row.name << ": " << given.err;
        if (!row.taken) {
            EXPECT_NE(stored.err.find(row.reason), std::string::npos) << stored.err;
        }
        if (!row.givenTaken) {
            EXPECT_NE(given.err.find(row.reason), std::string::npos) << given.err;
        }
    }
    // What was stored reads back, and nothing else.
    const AnniversaryFile list = ReadAnniversaryFile(file_);
    EXPECT_TRUE(list.Unreadable.empty());
    EXPECT_EQ(list.Anniversaries.size(), 4u);
}

TEST_F(StoredList, AFileThatCannotBeReadOrWrittenGivesStatusOne)
{
    fs::create_directories(file_);  // a folder where the file belongs
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--anniversaries"}, {"--add-anniversary", "a=1-1"}, {"--remove-anniversary", "a"}, {"--ics", "2027"}}) {
        const Outcome r = Run(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_NE(r.err.find(file_.string()), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << args[0];
    }
    EXPECT_EQ(Run({"--ics", "2027", "--no-stored-anniversaries"}).status, 0);
    // A configuration folder below a plain file cannot be made.
    WriteText(dir_ / "plain", "");
    env_["XDG_CONFIG_HOME"] = (dir_ / "plain").string();
    const Outcome r = Run({"--add-anniversary", "a=1-1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find((dir_ / "plain").string()), std::string::npos) << r.err;
    EXPECT_EQ(Count(r.err, "\n"), 1u) << r.err;
}

TEST_F(StoredList, ARelativeConfigurationFolderIsIgnored)
{
    env_["XDG_CONFIG_HOME"] = "relative-config";
    const Outcome r = Run({"--add-anniversary", "a=1-1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadText(dir_ / "home" / ".config" / "lunar-calendar" / "anniversaries"), "a=1-1\n");
    EXPECT_FALSE(fs::exists("relative-config"));
}

// The stored list reaches as far as lunarcal's other modes: the computed years.
TEST_F(StoredList, TheListReachesTheComputedYears)
{
    WriteText(file_, "媽媽生日=8-15\n");
    const Outcome list = Run({"--anniversaries", "--from", "2050-10-01"});
    EXPECT_EQ(list.status, 0) << list.err;
    // 八月十五 of lunar 2051, as `lunarcal --lunar 2051-8-15` gives it.
    EXPECT_EQ(list.out.substr(0, 10), "2051-09-19") << list.out;
    const Outcome json = Run({"--anniversaries", "--json", "--from", "2100-12-01"});
    EXPECT_NE(json.out.find("\"next_date\": null"), std::string::npos) << json.out;  // past 2100
}

// The list comes nearest first, a tie in file order; a 12th-month
// anniversary in January belongs to the lunar year before; and two
// anniversaries on one lunar day keep UIDs of their own, whatever else the
// export holds.
TEST_F(StoredList, OrderYearsAndUidsOfAnniversaries)
{
    const auto order = [&](const std::string& text) {
        std::vector<std::size_t> at;
        for (const char* name : {"臘八", "祖父忌日", "媽媽生日", "爸爸也是"}) at.push_back(text.find(name));
        return at;
    };
    WriteText(file_, "祖父忌日=閏6-3\n媽媽生日=8-15\n爸爸也是=8-15\n臘八=12-8\n");
    const Outcome list = Run({"--anniversaries", "--from", "2026-01-05"});
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out.substr(0, 10), "2026-01-26") << list.out;  // 臘八 of lunar 2025, in January 2026
    const std::vector<std::size_t> at = order(list.out);
    EXPECT_TRUE(at[0] < at[1] && at[1] < at[2] && at[2] < at[3]) << list.out;
    WriteText(file_, "爸爸也是=8-15\n媽媽生日=8-15\n祖父忌日=閏6-3\n臘八=12-8\n");
    const std::vector<std::size_t> swapped = order(Run({"--anniversaries", "--from", "2026-01-05"}).out);
    EXPECT_TRUE(swapped[0] < swapped[1] && swapped[1] < swapped[3] && swapped[3] < swapped[2]);

    const auto uids = [](const std::vector<NamedAnniversary>& given, int from, int to) {
        std::map<std::string, std::vector<std::string>> byName;  // "name date" -> UIDs
        for (const CalendarEvent& e : CalendarEvents(from, to, PageVariant::Dialog, given))
            if (e.Kind == "anniversary")
                byName[e.Summary + " " + ToUtf8(FormatDatePattern(u"yyyy-mm-dd", FormatSettings, e.Date))].push_back(e.Uid);
        return byName;
    };
    const NamedAnniversary mum{"媽媽生日", {0, 8, false, 15}}, dad{"爸爸也是", {0, 8, false, 15}},
        laba{"臘八", {0, 12, false, 8}};
    const auto both = uids({mum, dad, laba}, 2026, 2026);
    ASSERT_EQ(both.at("媽媽生日 2026-09-25").size(), 1u);
    ASSERT_EQ(both.at("爸爸也是 2026-09-25").size(), 1u);
    EXPECT_NE(both.at("媽媽生日 2026-09-25"), both.at("爸爸也是 2026-09-25"));
    EXPECT_EQ(uids({mum}, 2026, 2026).at("媽媽生日 2026-09-25"), both.at("媽媽生日 2026-09-25"));
    EXPECT_EQ(uids({dad}, 2026, 2026).at("爸爸也是 2026-09-25"), both.at("爸爸也是 2026-09-25"));
    // 臘八 in the year 2026: the one of lunar 2025 (January), not of lunar 2026 (January 2027).
    EXPECT_EQ(both.count("臘八 2026-01-26"), 1u);
    EXPECT_EQ(both.size(), 3u);
    const auto two = uids({laba}, 2026, 2027);
    EXPECT_EQ(two.size(), 2u);
    EXPECT_EQ(two.at("臘八 2026-01-26"), both.at("臘八 2026-01-26"));
    EXPECT_EQ(two.count("臘八 2027-01-15"), 1u);
    EXPECT_EQ(uids({laba}, 2025, 2025).count("臘八 2025-01-07"), 1u);  // lunar 2024's, also in January
}

TEST_F(StoredList, TheCalendarExportAddsTheStoredList)
{
    WriteText(file_, "媽媽生日=8-15\n祖父忌日=閏6-3\n");
    const Outcome ics = Run({"--ics", "2027", "--anniversary", "媽媽生日=8-15", "--anniversary", "結婚=1-10"});
    ASSERT_EQ(ics.status, 0) << ics.err;
    EXPECT_EQ(Count(ics.out, "SUMMARY:媽媽生日\r\n"), 1u);  // given twice, written once
    EXPECT_EQ(Count(ics.out, "SUMMARY:祖父忌日\r\n"), 1u);
    EXPECT_EQ(Count(ics.out, "SUMMARY:結婚\r\n"), 1u);
    EXPECT_NE(ics.out.find("DTSTART;VALUE=DATE:20270706\r\nDTEND;VALUE=DATE:20270707\r\nSUMMARY:祖父忌日"),
              std::string::npos);
    const Outcome without = Run({"--ics", "2027", "--no-stored-anniversaries"});
    ASSERT_EQ(without.status, 0);
    EXPECT_EQ(Count(without.out, "媽媽生日"), 0u);
    EXPECT_EQ(Count(without.out, "祖父忌日"), 0u);
}

}  // namespace
