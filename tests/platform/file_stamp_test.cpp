// File stamps and whole-file reads on every port; what the POSIX stamp is
// made of, and FIFOs, are in file_stamp_posix_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "test_support.h"

namespace quorvel::platform {
namespace {

using namespace std::string_literals;
using test::gbk;

Text gbkPath(const std::filesystem::path& path) { return gbk(path.string()); }

TEST(FileStamp, DescribesARegularFile) {
    test::ScratchDir scratch;
    const auto path = scratch.write("存档.dat", "12345");
    const auto stamp = fileStamp(gbkPath(path));
    ASSERT_TRUE(stamp.has_value());
    EXPECT_EQ(stamp->size, 5u);
    // Both times come from the same clock, so a file never dates after now.
    EXPECT_LE(stamp->modifiedNanoseconds, nowNanoseconds());
}

TEST(FileStamp, ChangesWithTheContentsAndTheFile) {
    test::ScratchDir scratch;
    const auto path = scratch.write("a.ini", "k=1");
    const auto first = fileStamp(gbkPath(path));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(fileStamp(gbkPath(path)), first);

    // A file put in its place is another file, even with the same size and time.
    const auto other = scratch.write("b.ini", "k=2");
    std::filesystem::last_write_time(other, std::filesystem::last_write_time(path));
    std::filesystem::rename(other, path);
    const auto replaced = fileStamp(gbkPath(path));
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(replaced->size, first->size);
    EXPECT_EQ(replaced->modifiedNanoseconds, first->modifiedNanoseconds);
    EXPECT_NE(replaced->identity, first->identity);
    EXPECT_NE(replaced, first);

    test::writeFile(path, "k=22");
    EXPECT_EQ(fileStamp(gbkPath(path))->size, 4u);
}

TEST(FileStamp, NothingForMissingFolderOrEmpty) {
    test::ScratchDir scratch;
    EXPECT_FALSE(fileStamp(gbkPath(scratch.path() / "missing.ini")).has_value());
    EXPECT_FALSE(fileStamp(gbkPath(scratch.path())).has_value());
    EXPECT_FALSE(fileStamp("").has_value());
}

TEST(ReadWholeFile, GivesEveryByte) {
    test::ScratchDir scratch;
    const std::string bytes = "\xFF\xFE" "a\0b\r\n\x1A"s + std::string(100000, 'z');
    EXPECT_EQ(readWholeFile(gbkPath(scratch.write("设置.ini", bytes))), bytes);
    EXPECT_EQ(readWholeFile(gbkPath(scratch.write("empty.ini", ""))), ""s);
}

TEST(ReadWholeFile, NothingForWhatIsNoReadableFile) {
    test::ScratchDir scratch;
    EXPECT_FALSE(readWholeFile(gbkPath(scratch.path() / "missing.ini")).has_value());
    EXPECT_FALSE(readWholeFile(gbkPath(scratch.path())).has_value());
    EXPECT_FALSE(readWholeFile("").has_value());
}

}  // namespace
}  // namespace quorvel::platform
