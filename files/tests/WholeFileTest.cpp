#include "WholeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "../../engine/tests/TestFolder.h"

namespace fs = std::filesystem;

namespace {

class WholeFileTest : public testing::Test {
protected:
    TestFolder own_{"userfiles"};
    const fs::path folder_ = own_.Path();
};

TEST_F(WholeFileTest, ReadsWholeWithinItsBoundAndTellsMissingApart)
{
    const fs::path file = folder_ / "year.csv";
    std::ofstream(file) << "12345";
    struct Case {
        const char* what;
        fs::path path;
        std::uintmax_t largest;
        WholeRead result;
        std::string text;
        FileStep step;
    } cases[] = {
        {"whole", file, 5, WholeRead::Done, "12345", FileStep::None},
        {"one byte over the bound", file, 4, WholeRead::TooLarge, "", FileStep::None},
        {"missing", folder_ / "none.csv", 5, WholeRead::Missing, "", FileStep::None},
        {"a folder", folder_, 5, WholeRead::Failed, "", FileStep::NotRegularFile},
    };
    for (const Case& c : cases) {
        std::string text = "old";
        FileProblem problem;
        EXPECT_EQ(ReadWholeFile(c.path, text, problem, c.largest), c.result) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
        EXPECT_EQ(problem.Step, c.step) << c.what;
    }
    std::string text, reason;
    EXPECT_TRUE(ReadWhole(folder_ / "none.csv", text, reason)) << "a missing file is empty text";
    EXPECT_FALSE(ReadWhole(folder_, text, reason));
    EXPECT_EQ(reason, "cannot read " + folder_.string() + ": not a regular file");
}

TEST_F(WholeFileTest, ReplacesInFoldersItMakesKeepingTheModeOfAReplacedFile)
{
    const fs::path folder = folder_ / "a" / "b";
    std::string reason;
    ASSERT_TRUE(MakeFolder(folder, reason)) << reason;
    struct stat s {};
    ASSERT_EQ(stat(folder.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0700u) << "the last level is private";

    const fs::path secret = folder / "list", shared = folder / "export.ics";
    ASSERT_TRUE(ReplaceFile(secret, "one", reason)) << reason;
    const mode_t mask = umask(022);
    ASSERT_TRUE(ReplaceFile(shared, "BEGIN:VCALENDAR", reason, NewFileMode::Shared)) << reason;
    umask(mask);
    ASSERT_EQ(stat(secret.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(shared.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0644u);

    ASSERT_EQ(chmod(secret.c_str(), 0640), 0);
    ASSERT_TRUE(ReplaceFile(secret, "two", reason)) << reason;
    ASSERT_EQ(stat(secret.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0640u);
    std::string text;
    ASSERT_TRUE(ReadWhole(secret, text, reason));
    EXPECT_EQ(text, "two");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2) << "no temporary file left";

    FileProblem problem;
    EXPECT_FALSE(ReplaceFile(folder_ / "none" / "x", "x", problem));
    EXPECT_EQ(problem.Step, FileStep::CreateTemporary);
    EXPECT_EQ(problem.Errno, ENOENT);
}

TEST(XdgBaseDirectoryTest, TakesAnAbsoluteValueElseTheFallbackInTheHome)
{
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_DATA_HOME", "relative/share", 1);
    EXPECT_EQ(XdgBaseDirectory("XDG_DATA_HOME", ".local/share"), fs::path("/home/someone/.local/share"));
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(XdgBaseDirectory("XDG_DATA_HOME", ".local/share"), fs::path("/data"));
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
