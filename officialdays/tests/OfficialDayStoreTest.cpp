#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "OfficialDayStore.h"
#include "../../engine/tests/TestFolder.h"

namespace fs = std::filesystem;

namespace {

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

TDateTime Day(int y, int m, int d)
{
    return MakeDate(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m), static_cast<std::uint16_t>(d));
}

const fs::path Data = OFFICIAL_DAYS_DATA;

// A scratch folder of its own for each test, removed after it.
class OfficialStore : public ::testing::Test {
protected:
    const TestFolder folder{"officialdays"};

    // 2025 as first published: without the reissue's three days off.
    std::string FirstIssueOf2025() const
    {
        std::string text = FileBytes(Data / "2025.csv");
        for (const char* day : {"20250929,一,2,補假", "20251024,五,2,補假", "20251225,四,2,行憲紀念日"}) {
            const std::size_t at = text.find(day);
            EXPECT_NE(at, std::string::npos) << day;
            text.replace(at, std::string(day).size(), std::string(day).substr(0, 13) + "0,");
        }
        return text;
    }

    const fs::path root = folder.Path(), imported = root / "imported";
};

}  // namespace

TEST_F(OfficialStore, ReissuedYearReplacesTheImportedOne)
{
    const fs::path first = root / "first.csv", reissue = root / "reissue.csv";
    Write(first, FirstIssueOf2025());
    Write(reissue, FileBytes(Data / "2025.csv"));

    ImportOutcome outcome = ImportOfficialYear(first, imported);
    ASSERT_EQ(outcome.Result, ImportResult::Done) << outcome.Message;
    EXPECT_EQ(outcome.Year, 2025);
    EXPECT_FALSE(outcome.Replaced);
    OfficialCalendar calendar({imported, Data});
    ASSERT_TRUE(calendar.Find(Day(2025, 9, 29)));
    EXPECT_FALSE(calendar.Find(Day(2025, 9, 29))->DayOff) << "the user's import comes before the shipped year";

    outcome = ImportOfficialYear(reissue, imported);
    ASSERT_EQ(outcome.Result, ImportResult::Done) << outcome.Message;
    EXPECT_TRUE(outcome.Replaced);
    EXPECT_EQ(FileBytes(imported / "2025.csv"), FileBytes(Data / "2025.csv"));
    calendar.Forget();
    EXPECT_TRUE(calendar.Find(Day(2025, 9, 29))->DayOff);
    EXPECT_EQ(calendar.Find(Day(2025, 12, 25))->Name, u"行憲紀念日");
    // Nothing but the year, where it came from and the lock is left in the folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(imported)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".lock", "2025.csv", "2025.source"}));
}

// The government's first 2025 issue imported over the shipped reissue: what it
// changes is said, it is listed and used, and forgetting it brings the
// shipped year back. A package update shipping a reissue issued after an
// import is used over it.
TEST_F(OfficialStore, OlderIssueOverTheShippedYear)
{
    const fs::path first = root / "114年辦公日曆表.csv";
    Write(first, FirstIssueOf2025());
    OfficialCalendar calendar({imported.string(), Data.string()});
    ASSERT_EQ(calendar.DataOf(2025), YearData::Shipped);

    const ImportOutcome outcome = ImportOfficialYear(first, imported, &calendar, Day(2026, 12, 18));
    ASSERT_EQ(outcome.Result, ImportResult::Done) << outcome.Message;
    ASSERT_TRUE(outcome.Before);
    EXPECT_EQ(outcome.Before->Origin, YearOrigin::Shipped);
    EXPECT_EQ(outcome.Before->Date, "2025-10-20");
    ASSERT_EQ(outcome.Changes.size(), 3u);
    EXPECT_EQ(outcome.Changes[0].Date, Day(2025, 9, 29));
    EXPECT_EQ(outcome.Changes[0].Before, u"放假：補假（孔子誕辰紀念日）");
    EXPECT_EQ(outcome.Changes[0].After, u"上班");
    EXPECT_EQ(outcome.Changes[2].Before, u"放假：行憲紀念日");
    ASSERT_TRUE(outcome.After);
    EXPECT_EQ(outcome.After->Origin, YearOrigin::Imported);
    EXPECT_EQ(outcome.After->Date, "2026-12-18");
    EXPECT_EQ(outcome.After->ImportedFrom, first.string());
    EXPECT_FALSE(calendar.Find(Day(2025, 9, 29))->DayOff);
    EXPECT_EQ(calendar.DataOf(2025), YearData::Imported);

    // Listed: the import in use, the shipped issue passed over.
    const std::vector<KnownYear> known = calendar.KnownYears();
    ASSERT_EQ(known.size(), 11u);
    EXPECT_EQ(known.front().Year, 2017);
    const KnownYear& y2025 = known[8];
    ASSERT_EQ(y2025.Year, 2025);
    ASSERT_TRUE(y2025.InUse);
    EXPECT_EQ(y2025.InUse->Origin, YearOrigin::Imported);
    ASSERT_EQ(y2025.PassedOver.size(), 1u);
    EXPECT_EQ(y2025.PassedOver[0].Origin, YearOrigin::Shipped);
    EXPECT_EQ(y2025.PassedOver[0].Date, "2025-10-20");

    // The same file again: nothing changes.
    EXPECT_TRUE(ImportOfficialYear(first, imported, &calendar, Day(2026, 12, 19)).Changes.empty());

    // Forgotten: the shipped year is back; a second time there is nothing to forget.
    const ForgetOutcome forgot = ForgetOfficialYear(2025, imported, &calendar);
    ASSERT_EQ(forgot.Result, ForgetResult::Done) << forgot.Message;
    ASSERT_TRUE(forgot.After);
    EXPECT_EQ(forgot.After->Origin, YearOrigin::Shipped);
    EXPECT_TRUE(calendar.Find(Day(2025, 9, 29))->DayOff);
    EXPECT_FALSE(fs::exists(imported / "2025.source"));
    EXPECT_EQ(ForgetOfficialYear(2025, imported, &calendar).Result, ForgetResult::NotImported);

    // Imported in June 2025, before the reissue shipped: the reissue is used.
    const ImportOutcome june = ImportOfficialYear(first, imported, &calendar, Day(2025, 6, 20));
    ASSERT_EQ(june.Result, ImportResult::Done) << june.Message;
    ASSERT_TRUE(june.After);
    EXPECT_EQ(june.After->Origin, YearOrigin::Shipped);
    EXPECT_TRUE(calendar.Find(Day(2025, 9, 29))->DayOff);
    const KnownYear listed = calendar.KnownYears()[8];
    ASSERT_EQ(listed.PassedOver.size(), 1u);
    EXPECT_EQ(listed.PassedOver[0].Origin, YearOrigin::Imported);
    EXPECT_EQ(listed.PassedOver[0].Date, "2025-06-20");
}

// A year without data, and a year whose only file cannot be read: each says
// which, and the problem is noted once however often the year is read.
TEST_F(OfficialStore, YearsWithoutUsableData)
{
    Write(imported / "2029.csv", "20290101,一,2,開國紀念日\n");
    OfficialCalendar calendar({imported.string(), Data.string()});
    EXPECT_EQ(calendar.DataOf(2028), YearData::None);
    EXPECT_EQ(calendar.DataOf(2029), YearData::Unreadable);
    EXPECT_STREQ(YearDataName(calendar.DataOf(2029)), "unreadable");
    EXPECT_EQ(*calendar.LastDayKnownFrom(2025), Day(2027, 12, 31));
    EXPECT_FALSE(calendar.LastDayKnownFrom(2028));
    calendar.Forget();
    EXPECT_EQ(calendar.DataOf(2029), YearData::Unreadable);
    ASSERT_EQ(calendar.Problems().size(), 1u);
    EXPECT_EQ(calendar.Problems()[0], (imported / "2029.csv").string() + ":1: 2029-01-02 is missing: every day of the year must stand once");
}

TEST_F(OfficialStore, RefusedAndMissingFilesChangeNothing)
{
    ASSERT_EQ(ImportOfficialYear(Data / "2024.csv", imported).Result, ImportResult::Done);
    const std::string stored = FileBytes(imported / "2024.csv");
    struct Row {
        const char* what;
        std::string bytes;  // nothing written: the file is missing
        ImportResult result;
        std::string message;
    } rows[] = {
        {"a bad flag", [&] {
             std::string t = FileBytes(Data / "2024.csv");
             t.replace(t.find("20240105,五,0,"), 15, "20240105,五,7,");
             return t;
         }(),
         ImportResult::Refused, "bad.csv:6: 是否放假 must be 0"},
        {"empty", "", ImportResult::Refused, "bad.csv:1: the file is empty"},
        {"far too large", std::string(2 << 20, ','), ImportResult::Refused, "bad.csv:1: the file has more bytes than a year"},
        {"missing", "-", ImportResult::IoError, "cannot read " + (root / "bad.csv").string() + ": No such file"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        fs::remove(root / "bad.csv");
        if (r.bytes != "-") Write(root / "bad.csv", r.bytes);
        const ImportOutcome outcome = ImportOfficialYear(root / "bad.csv", imported);
        EXPECT_EQ(outcome.Result, r.result);
        EXPECT_NE(outcome.Message.find(r.message), std::string::npos) << outcome.Message;
        EXPECT_EQ(outcome.Message.find('\n'), std::string::npos);
        EXPECT_EQ(FileBytes(imported / "2024.csv"), stored);
        EXPECT_NE(FileBytes(imported / "2024.source").find("from " + (Data / "2024.csv").string()), std::string::npos);
    }
}

TEST_F(OfficialStore, TwoImportsAtOnceLeaveOneWholeFile)
{
    const fs::path first = root / "first.csv", reissue = root / "reissue.csv";
    const std::string a = FirstIssueOf2025(), b = FileBytes(Data / "2025.csv");
    Write(first, a);
    Write(reissue, b);
    for (int round = 0; round < 20; ++round) {
        std::thread one([&] { EXPECT_EQ(ImportOfficialYear(first, imported).Result, ImportResult::Done); });
        std::thread two([&] { EXPECT_EQ(ImportOfficialYear(reissue, imported).Result, ImportResult::Done); });
        one.join();
        two.join();
        const std::string stored = FileBytes(imported / "2025.csv");
        ASSERT_TRUE(stored == a || stored == b) << "round " << round;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(imported), fs::directory_iterator()), 3) << "no temporary file left";
}

// Years are read when asked for, from the first folder that holds a usable
// file; a bad file is passed over and noted.
TEST_F(OfficialStore, LooksUpYearsLazilyInOrder)
{
    const fs::path user = root / "user", shipped = root / "shipped";
    Write(user / "2026.csv", "<html><body>not found</body></html>\n");
    Write(shipped / "2026.csv", FileBytes(Data / "2026.csv"));
    Write(shipped / "2027.csv", "broken\n");
    Write(shipped / "2030.csv", FileBytes(Data / "2027.csv"));  // the wrong year under a year's name
    OfficialCalendar calendar({user, shipped});

    ASSERT_TRUE(calendar.Find(Day(2026, 2, 16)));
    EXPECT_EQ(calendar.Find(Day(2026, 2, 16))->Name, u"農曆除夕");
    ASSERT_EQ(calendar.Problems().size(), 1u);
    EXPECT_EQ(calendar.Problems()[0].rfind((user / "2026.csv").string() + ":1: not the office calendar's CSV", 0), 0u)
        << calendar.Problems()[0];
    EXPECT_EQ(calendar.NewProblems(), calendar.Problems());
    EXPECT_TRUE(calendar.NewProblems().empty()) << "each problem is new once";
    EXPECT_FALSE(calendar.Find(Day(2028, 1, 1)));
    EXPECT_EQ(calendar.Problems().size(), 1u) << "2027 is not read before it is asked for";
    EXPECT_FALSE(calendar.Find(Day(2027, 1, 1)));
    EXPECT_FALSE(calendar.Find(Day(2030, 1, 1)));
    ASSERT_EQ(calendar.Problems().size(), 3u);
    EXPECT_NE(calendar.Problems()[2].find("holds the year 2027, not 2030"), std::string::npos);
    EXPECT_EQ(calendar.NewProblems(), std::vector<std::string>(calendar.Problems().begin() + 1, calendar.Problems().end()));
    calendar.Forget();
    EXPECT_FALSE(calendar.Find(Day(2027, 1, 1)));
    EXPECT_TRUE(calendar.NewProblems().empty()) << "a file read again is not said again";
}

TEST(OfficialFolders, UserImportsFirstThenTheShippedOnes)
{
    const char* savedHome = std::getenv("XDG_DATA_HOME");
    const char* savedDirs = std::getenv("XDG_DATA_DIRS");
    const std::string keepHome = savedHome ? savedHome : "", keepDirs = savedDirs ? savedDirs : "";
    setenv("XDG_DATA_HOME", "/home/u/data", 1);
    setenv("XDG_DATA_DIRS", "/opt/a/share:relative/share:/usr/share", 1);
    const std::vector<std::string> folders = OfficialDaysFolders();
    ASSERT_GE(folders.size(), 3u);
    EXPECT_EQ(folders.front(), "/home/u/data/lunar-calendar/official-days");
    EXPECT_EQ(folders[folders.size() - 2], "/opt/a/share/lunar-calendar/official-days");
    EXPECT_EQ(folders.back(), "/usr/share/lunar-calendar/official-days");
    // The tests run one folder below the build folder, where the years are copied.
    OfficialCalendar calendar(folders);
    ASSERT_TRUE(calendar.Find(Day(2025, 4, 4)));
    EXPECT_TRUE(calendar.Find(Day(2025, 4, 4))->DayOff);
    setenv("XDG_DATA_HOME", "relative", 1);
    unsetenv("XDG_DATA_DIRS");
    EXPECT_NE(OfficialDaysFolders().front(), "relative/lunar-calendar/official-days");
    EXPECT_EQ(OfficialDaysFolders().back(), "/usr/share/lunar-calendar/official-days");
    savedHome ? setenv("XDG_DATA_HOME", keepHome.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedDirs ? setenv("XDG_DATA_DIRS", keepDirs.c_str(), 1) : unsetenv("XDG_DATA_DIRS");
}
