#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "test_support.h"

namespace quorvel::platform {
namespace {

using test::gbk;

TEST(ProgramLocation, IsTheRunningTestProgram) {
    const ProgramLocation location = programLocation();
    EXPECT_EQ(location.directory, gbk(std::filesystem::canonical(QUORVEL_TEST_PROGRAM_DIR).string()));
    EXPECT_EQ(location.fileName, gbk(QUORVEL_TEST_PROGRAM_NAME));
}

// Puts the current directory back however the test ends.
class CurrentDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override { before_ = std::filesystem::current_path(); }
    void TearDown() override { std::filesystem::current_path(before_); }

private:
    std::filesystem::path before_;
};

TEST_F(CurrentDirectoryTest, SetThenReadGivesTheSameFolder) {
    test::ScratchDir scratch;
    const auto folder = std::filesystem::canonical(scratch.path()) / "目录";
    std::filesystem::create_directory(folder);
    ASSERT_TRUE(setCurrentDirectory(gbk(folder.string())));
    EXPECT_EQ(currentDirectory(), gbk(folder.string()));
    EXPECT_EQ(std::filesystem::current_path(), folder);
}

TEST_F(CurrentDirectoryTest, RootKeepsItsSeparator) {
    ASSERT_TRUE(setCurrentDirectory(QUORVEL_TEST_ROOT_DIR));
    EXPECT_EQ(currentDirectory(), QUORVEL_TEST_ROOT_DIR);
}

TEST_F(CurrentDirectoryTest, EnteringTheProgramsFolderMakesItCurrent) {
    test::ScratchDir scratch;
    ASSERT_TRUE(setCurrentDirectory(gbk(scratch.path().string())));
    ASSERT_TRUE(enterProgramDirectory());
    EXPECT_EQ(currentDirectory(), programLocation().directory);
}

TEST_F(CurrentDirectoryTest, RefusedChangeLeavesTheDirectory) {
    test::ScratchDir scratch;
    const Text before = currentDirectory();
    EXPECT_FALSE(setCurrentDirectory(gbk((scratch.path() / "missing").string())));
    EXPECT_FALSE(setCurrentDirectory(gbk(scratch.write("file.dat", "x").string())));
    EXPECT_FALSE(setCurrentDirectory(""));
    EXPECT_EQ(currentDirectory(), before);
}

}  // namespace
}  // namespace quorvel::platform
