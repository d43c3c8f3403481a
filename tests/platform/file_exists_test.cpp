// The existence test on every port; entries only POSIX makes (links,
// names that are no UTF-8) are in file_exists_posix_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "test_support.h"

namespace quorvel::platform {
namespace {

using test::gbk;

struct ExistsCase {
    const char* name;
    const char* relative;  // UTF-8, below the scratch folder
    bool exists;
};

void PrintTo(const ExistsCase& testCase, std::ostream* out) { *out << testCase.name; }

class FileExists : public ::testing::TestWithParam<ExistsCase> {
protected:
    static void SetUpTestSuite() {
        scratch_ = new test::ScratchDir;
        scratch_->write("save.dat", "x");
        scratch_->write("a1.dat", "x");
        scratch_->write("中文.dat", "x");
        std::filesystem::create_directory(scratch_->path() / "folder");
        std::filesystem::create_directory(scratch_->path() / "empty");
    }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }
    static Text pathOf(const std::string& relative) { return gbk(scratch_->path().string() + "/" + relative); }

    static test::ScratchDir* scratch_;
};

test::ScratchDir* FileExists::scratch_ = nullptr;

TEST_P(FileExists, FindsEntriesAsFindFirstFileDoes) {
    EXPECT_EQ(fileExists(pathOf(GetParam().relative)), GetParam().exists) << GetParam().relative;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, FileExists,
    ::testing::Values(ExistsCase{"File", "save.dat", true},
                      ExistsCase{"Folder", "folder", true},
                      ExistsCase{"Missing", "missing.dat", false},
                      ExistsCase{"InMissingFolder", "nowhere/save.dat", false},
                      ExistsCase{"ChineseName", "中文.dat", true},
                      ExistsCase{"StarMatches", "*.dat", true},
                      ExistsCase{"StarMatchesNothing", "*.txt", false},
                      ExistsCase{"StarAlone", "s*", true},
                      ExistsCase{"QuestionMatches", "a?.dat", true},
                      ExistsCase{"QuestionIsExactlyOne", "a??.dat", false},
                      // "?" stands for a whole character, not one byte of it.
                      ExistsCase{"QuestionMatchesChineseCharacter", "中?.dat", true},
                      ExistsCase{"StarMatchesFolder", "fol*", true},
                      ExistsCase{"PatternInMissingFolder", "nowhere/*", false},
                      ExistsCase{"PatternNotInLastPart", "f*/x", false},
                      // As on Windows, "*" also finds the folder's "." entry.
                      ExistsCase{"StarInEmptyFolder", "empty/*", true},
                      ExistsCase{"BracketIsNoPattern", "[s]ave.dat", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileExistsText, EmptyPathIsFalse) { EXPECT_FALSE(fileExists("")); }

TEST(FileExistsText, BracketsAreOrdinaryCharacters) {
    test::ScratchDir scratch;
    scratch.write("[x].dat", "x");
    EXPECT_TRUE(fileExists(gbk(scratch.path().string() + "/[x].dat")));
    EXPECT_TRUE(fileExists(gbk(scratch.path().string() + "/[x]*")));
    EXPECT_FALSE(fileExists(gbk(scratch.path().string() + "/x*")));
}

TEST(FileExistsText, RelativePathsStartAtTheCurrentDirectory) {
    test::ScratchDir scratch;
    scratch.write("save.dat", "x");
    const Text before = currentDirectory();
    ASSERT_TRUE(setCurrentDirectory(gbk(scratch.path().string())));
    EXPECT_TRUE(fileExists("save.dat"));
    EXPECT_TRUE(fileExists("*.dat"));
    EXPECT_FALSE(fileExists("*.txt"));
    ASSERT_TRUE(setCurrentDirectory(before));
}

}  // namespace
}  // namespace quorvel::platform
