// An edit made while the program runs shows at the next read, whatever the
// edit leaves of the file's size and time.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "profile/profile.h"
#include "profile_fixtures.h"

namespace quorvel::profile {
namespace {

namespace fs = std::filesystem;

class ProfileEdits : public ::testing::Test {
protected:
    test::ScratchDir dir_;
    fs::path file_ = dir_.path() / "edit.ini";
    Text path_ = file_.string();

    Text value() { return readProfileValue(path_, "s", "k"); }
    void write(std::string_view bytes) { test::writeFile(file_, bytes); }
};

TEST_F(ProfileEdits, SameSizeAndSameTimeRewriteIsSeen) {
    write("[s]\r\nk=old\r\n");
    ASSERT_EQ(value(), "old");
    const auto time = fs::last_write_time(file_);
    write("[s]\r\nk=new\r\n");
    // Two writes within one tick of the file clock leave the same stamp.
    fs::last_write_time(file_, time);
    EXPECT_EQ(value(), "new");
    EXPECT_EQ(value(), "new");
}

TEST_F(ProfileEdits, OldFileWithANewTimeIsSeen) {
    write("[s]\r\nk=old\r\n");
    fs::last_write_time(file_, fs::file_time_type::clock::now() - std::chrono::hours(2));
    ASSERT_EQ(value(), "old");
    write("[s]\r\nk=new\r\n");
    fs::last_write_time(file_, fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(value(), "new");
}

TEST_F(ProfileEdits, ReplacedFileIsSeenByItsIdentity) {
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    write("[s]\r\nk=old\r\n");
    fs::last_write_time(file_, old);
    ASSERT_EQ(value(), "old");
    // Same size, same time, another file moved into its place.
    auto other = dir_.write("other.ini", "[s]\r\nk=new\r\n");
    fs::last_write_time(other, old);
    fs::rename(other, file_);
    EXPECT_EQ(value(), "new");
}

TEST_F(ProfileEdits, RemovedAndRestoredFile) {
    write("[s]\r\nk=old\r\n");
    ASSERT_EQ(value(), "old");
    fs::remove(file_);
    EXPECT_EQ(value(), "");
    EXPECT_TRUE(readSectionNames(path_).empty());
    write("[s]\r\nk=back\r\n");
    EXPECT_EQ(value(), "back");
}

TEST_F(ProfileEdits, InsideAReadScopeTheFirstVersionHolds) {
    write("[s]\r\nk=old\r\n");
    {
        ProfileReadScope scope;
        ASSERT_EQ(value(), "old");
        write("[s]\r\nk=new\r\n");
        EXPECT_EQ(value(), "old");
        {
            ProfileReadScope inner;
            EXPECT_EQ(value(), "old");
        }
        EXPECT_EQ(value(), "old");
    }
    EXPECT_EQ(value(), "new");
    ProfileReadScope next;
    EXPECT_EQ(value(), "new");
}

TEST_F(ProfileEdits, SeveralProfilesAreKeptApart) {
    std::vector<Text> paths;
    for (int i = 0; i < 6; ++i) {
        paths.push_back(
            dir_.write("p" + std::to_string(i) + ".ini", "[s]\r\nk=" + std::to_string(i) + "\r\n")
                .string());
    }
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(readProfileValue(paths[i], "s", "k"), std::to_string(i));
    }
}

}  // namespace
}  // namespace quorvel::profile
