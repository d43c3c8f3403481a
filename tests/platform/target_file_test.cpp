// The target file's contract, the same on every port; what only one
// system has is in target_file_posix_test.cpp and target_file_windows_test.cpp.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "platform/platform.h"
#include "target_file_open.h"
#include "test_support.h"

namespace quorvel::platform {
namespace {

using namespace std::string_literals;
using test::gbk;
using test::openDescriptorCount;
namespace fs = std::filesystem;

TEST_P(TargetFileOpen, OpensOnlyExistingRegularFilesBelowTwoGiBAndNamesTheCause) {
    test::ScratchDir scratch;
    const fs::path path = GetParam().make(scratch);
    std::error_code error;  // a name too long is no error to the test itself
    const bool existed = fs::exists(fs::symlink_status(path, error));
    const auto sizeBefore = existed && fs::is_regular_file(path) ? fs::file_size(path) : 0;
    OpenFailure why = OpenFailure::Other;
    const auto file = openPath(path, &why);
    EXPECT_EQ(why, GetParam().why);
    EXPECT_EQ(file != nullptr, GetParam().why == OpenFailure::None);
    EXPECT_EQ(openPath(path) != nullptr, file != nullptr) << "the same without asking why";
    // Never created, never truncated.
    EXPECT_EQ(fs::exists(fs::symlink_status(path, error)), existed);
    if (existed && fs::is_regular_file(path)) {
        EXPECT_EQ(fs::file_size(path), sizeBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TargetFileOpen,
    ::testing::Values(
        OpenCase{"RegularFile", [](const auto& s) { return s.write("save.dat", "abc"); }, OpenFailure::None},
        OpenCase{"EmptyFile", [](const auto& s) { return s.write("empty.dat", ""); }, OpenFailure::None},
        OpenCase{"ChineseName", [](const auto& s) { return s.write("存档.dat", "abc"); }, OpenFailure::None},
        OpenCase{"Missing", [](const auto& s) { return s.path() / "missing.dat"; }, OpenFailure::NotFound},
        OpenCase{"MissingFolderOnTheWay", [](const auto& s) { return s.path() / "nowhere" / "save.dat"; },
                 OpenFailure::NotFound},
        OpenCase{"Folder",
                 [](const auto& s) {
                     fs::create_directory(s.path() / "folder");
                     return s.path() / "folder";
                 },
                 OpenFailure::Folder},
        // What a character without a GBK form becomes, and a wildcard:
        // refused even where a file of that very name exists.
        OpenCase{"QuestionMark",
                 [](const auto& s) {
                     return s.path() / test::pathFromUtf8("存档?.dat");
                 },
                 OpenFailure::BadName},
        OpenCase{"Star", [](const auto& s) { return s.path() / "*.dat"; }, OpenFailure::BadName},
        OpenCase{"JustBelowTwoGiB", [](const auto& s) { return sparseFile(s, "big.dat", kTwoGiB - 1); },
                 OpenFailure::None},
        OpenCase{"TwoGiB", [](const auto& s) { return sparseFile(s, "huge.dat", kTwoGiB); },
                 OpenFailure::TooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TargetFileOpenText, EmptyPathGivesNoFile) {
    OpenFailure why = OpenFailure::None;
    EXPECT_EQ(TargetFile::open("", &why), nullptr);
    EXPECT_EQ(why, OpenFailure::BadName);
}

// --- stamps --------------------------------------------------------------

TEST(TargetFileStamp, IsThePathsStampAndFollowsWrites) {
    test::ScratchDir scratch;
    const fs::path path = scratch.write("target.bin", "abcd");
    const fs::path other = scratch.write("other.bin", "abcd");
    const auto file = openPath(path);
    ASSERT_NE(file, nullptr);
    const std::optional<FileStamp> held = file->stamp();
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held, fileStamp(test::gbkPath(path)));
    const std::optional<FileStamp> otherStamp = fileStamp(test::gbkPath(other));
    ASSERT_TRUE(otherStamp.has_value());
    EXPECT_NE(held->identity, otherStamp->identity);

    file->seekFromStart(4);
    ASSERT_TRUE(file->writeBytes("ef"));
    const std::optional<FileStamp> after = file->stamp();
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->size, 6u);
    EXPECT_EQ(after->identity, held->identity);
    EXPECT_EQ(after, fileStamp(test::gbkPath(path)));
}

// --- positions and reading -------------------------------------------

class TargetFileContents : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = scratch_.write("target.bin", "0123456789");
        file_ = openPath(path_);
        ASSERT_NE(file_, nullptr);
    }
    std::string onDisk() const { return test::readFile(path_); }

    test::ScratchDir scratch_;
    fs::path path_;
    std::unique_ptr<TargetFile> file_;
};

TEST_F(TargetFileContents, StartsAtZeroAndKnowsItsLength) {
    EXPECT_EQ(file_->position(), 0);
    EXPECT_EQ(file_->length(), 10);
}

TEST_F(TargetFileContents, NegativeSeekIsRefusedAndThePositionStays) {
    file_->seekFromStart(5);
    file_->seekFromStart(-1);
    EXPECT_EQ(file_->position(), 5);
    file_->seekFromStart(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(file_->position(), 5);
}

TEST_F(TargetFileContents, LengthDoesNotMoveThePosition) {
    file_->seekFromStart(3);
    EXPECT_EQ(file_->length(), 10);
    EXPECT_EQ(file_->position(), 3);
}

struct ReadCase {
    const char* name;
    std::int32_t seek;
    std::int32_t count;
    std::string bytes;
    std::int32_t positionAfter;
};

void PrintTo(const ReadCase& testCase, std::ostream* out) { *out << testCase.name; }

class TargetFileRead : public TargetFileContents, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(TargetFileRead, ReadsWhatLiesAtThePosition) {
    file_->seekFromStart(GetParam().seek);
    EXPECT_EQ(file_->readBytes(GetParam().count), GetParam().bytes);
    EXPECT_EQ(file_->position(), GetParam().positionAfter);
}

INSTANTIATE_TEST_SUITE_P(Reads, TargetFileRead,
                         ::testing::Values(ReadCase{"FromStart", 0, 4, "0123", 4},
                                           ReadCase{"Middle", 3, 2, "34", 5},
                                           ReadCase{"NearTheEnd", 8, 4, "89", 10},
                                           ReadCase{"AtTheEnd", 10, 1, "", 10},
                                           ReadCase{"PastTheEnd", 20, 1, "", 20},
                                           ReadCase{"CountZero", 3, 0, "", 3},
                                           ReadCase{"CountNegative", 3, -1, "", 3},
                                           // A huge count is no huge allocation.
                                           ReadCase{"LargestCount", 2, kLargestOffset, "23456789", 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(TargetFileRead, ReadIntoABufferReadsTheSame) {
    if (GetParam().count > 16) GTEST_SKIP() << "the buffer here holds 16 bytes";
    char buffer[16] = {};
    file_->seekFromStart(GetParam().seek);
    const std::int32_t got = file_->readInto(buffer, GetParam().count);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(got)), GetParam().bytes);
    EXPECT_EQ(file_->position(), GetParam().positionAfter);
}

TEST_F(TargetFileContents, ConsecutiveReadsContinue) {
    EXPECT_EQ(file_->readBytes(3), "012");
    EXPECT_EQ(file_->readBytes(3), "345");
}

// --- writing ------------------------------------------------------------

TEST_F(TargetFileContents, WriteOverwritesInPlaceWithoutTruncating) {
    file_->seekFromStart(2);
    EXPECT_TRUE(file_->writeBytes("AB"));
    EXPECT_EQ(file_->position(), 4);
    EXPECT_EQ(onDisk(), "01AB456789");
}

TEST_F(TargetFileContents, BytesPassUnchanged) {
    const std::string bytes = "\0\r\n\x1A\xFF"s;
    EXPECT_TRUE(file_->writeBytes(bytes));
    file_->seekFromStart(0);
    EXPECT_EQ(file_->readBytes(5), bytes);
    EXPECT_EQ(onDisk(), bytes + "56789");
}

TEST_F(TargetFileContents, WritePastTheEndGrowsTheFile) {
    file_->seekFromStart(12);
    EXPECT_TRUE(file_->writeBytes("AB"));
    EXPECT_EQ(file_->position(), 14);
    EXPECT_EQ(file_->length(), 14);
    EXPECT_EQ(onDisk(), "0123456789\0\0AB"s);
}

TEST_F(TargetFileContents, EmptyWriteSucceedsAndChangesNothing) {
    file_->seekFromStart(20);
    EXPECT_TRUE(file_->writeBytes(""));
    EXPECT_EQ(file_->position(), 20);
    EXPECT_EQ(onDisk(), "0123456789");
}

TEST_F(TargetFileContents, WritesReachTheFileAtOnce) {
    file_->seekFromStart(9);
    ASSERT_TRUE(file_->writeBytes("Z"));
    EXPECT_EQ(onDisk(), "012345678Z");  // read through another descriptor
}

TEST(TargetFileLimits, NoWriteCarriesTheFilePastTheLargestPosition) {
    test::ScratchDir scratch;
    const fs::path path = sparseFile(scratch, "big.dat", kTwoGiB - 1);
    const auto file = openPath(path);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->length(), kLargestOffset);

    file->seekFromStart(kLargestOffset);
    EXPECT_EQ(file->readBytes(16), "");
    EXPECT_FALSE(file->writeBytes("x"));
    EXPECT_EQ(file->position(), kLargestOffset);

    file->seekFromStart(kLargestOffset - 1);
    EXPECT_FALSE(file->writeBytes("xy"));
    EXPECT_EQ(fs::file_size(path), static_cast<std::uintmax_t>(kLargestOffset));
    EXPECT_TRUE(file->writeBytes("x"));  // the last byte a position can reach
    EXPECT_EQ(file->position(), kLargestOffset);
    file->seekFromStart(kLargestOffset - 1);
    EXPECT_EQ(file->readBytes(kLargestOffset), "x");
}

// --- lifetime ------------------------------------------------------------

TEST(TargetFileLifetime, ReplacedFilesAreClosed) {
    test::ScratchDir scratch;
    const fs::path path = scratch.write("target.bin", "abc");
    const Text text = test::gbkPath(path);
    const int before = openDescriptorCount();
    std::unique_ptr<TargetFile> target;
    for (int load = 0; load < 2000; ++load) {
        target = TargetFile::open(text);  // the replaced one goes
        ASSERT_NE(target, nullptr) << "load " << load;
    }
    EXPECT_EQ(openDescriptorCount(), before + 1);
    target.reset();
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST(TargetFileLifetime, RefusedOpensLeaveNoDescriptor) {
    test::ScratchDir scratch;
    fs::create_directory(scratch.path() / "folder");
    sparseFile(scratch, "huge.dat", kTwoGiB);
    const int before = openDescriptorCount();
    for (int load = 0; load < 100; ++load) {
        EXPECT_EQ(openPath(scratch.path() / "folder"), nullptr);
        EXPECT_EQ(openPath(scratch.path() / "huge.dat"), nullptr);
        EXPECT_EQ(openPath(kDevice), nullptr);
    }
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST(TargetFileLifetime, TheSameFileMayBeOpenTwice) {
    test::ScratchDir scratch;
    const fs::path path = scratch.write("target.bin", "abcd");
    const auto first = openPath(path);
    const auto second = openPath(path);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    second->seekFromStart(1);
    ASSERT_TRUE(second->writeBytes("X"));
    EXPECT_EQ(first->readBytes(4), "aXcd");
}

}  // namespace
}  // namespace quorvel::platform
