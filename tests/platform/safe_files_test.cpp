// The durable file operations behind backups and the journal, the same on
// every port; refusals only POSIX can stage are in safe_files_posix_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/safe_files.h"
#include "test_support.h"

namespace quorvel::platform {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

Text pathOf(const fs::path& path) { return test::gbkPath(path); }

// Bytes that differ from one position to the next, across several pieces
// of the copy's loop.
std::string patterned(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
    return bytes;
}

TEST(SafeFiles, CopyMakesAFlushedWholeCopyAndReportsProgress) {
    test::ScratchDir scratch;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{20} << 20}) {
        SCOPED_TRACE(size);
        const std::string bytes = patterned(size);
        const fs::path from = scratch.write("存档.dat", bytes);
        const fs::path to = scratch.path() / test::pathFromUtf8("存档.dat.copy");
        fs::remove(to);
        std::vector<std::int64_t> seen;
        EXPECT_EQ(copyFileFlushed(pathOf(from), pathOf(to),
                                  [&](std::int64_t done, std::int64_t total) {
                                      EXPECT_EQ(total, static_cast<std::int64_t>(size));
                                      seen.push_back(done);
                                  }),
                  FileFault::None);
        EXPECT_EQ(test::readFile(to), bytes);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), static_cast<std::int64_t>(size));
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    }
}

TEST(SafeFiles, CopyNeverReplacesAndLeavesNoPartOnAFailure) {
    test::ScratchDir scratch;
    const fs::path from = scratch.write("a.dat", "new");
    const fs::path taken = scratch.write("a.dat.bak", "first");
    EXPECT_EQ(copyFileFlushed(pathOf(from), pathOf(taken)), FileFault::Exists);
    EXPECT_EQ(test::readFile(taken), "first");

    const fs::path missingSource = scratch.path() / "none.dat";
    const fs::path to = scratch.path() / "none.dat.bak";
    EXPECT_NE(copyFileFlushed(pathOf(missingSource), pathOf(to)), FileFault::None);
    EXPECT_FALSE(fs::exists(to));
    const fs::path noFolder = scratch.path() / "no-folder" / "x.bak";
    EXPECT_NE(copyFileFlushed(pathOf(from), pathOf(noFolder)), FileFault::None);
    EXPECT_FALSE(fs::exists(noFolder));
}

TEST(SafeFiles, RenameNeverReplaces) {
    test::ScratchDir scratch;
    const fs::path temporary = scratch.write("t.bak.tmp", "copy");
    const fs::path taken = scratch.write("t.bak", "first");
    EXPECT_EQ(renameNoReplace(pathOf(temporary), pathOf(taken)), FileFault::Exists);
    EXPECT_EQ(test::readFile(taken), "first");
    EXPECT_EQ(test::readFile(temporary), "copy");

    const fs::path free = scratch.path() / "u.bak";
    EXPECT_EQ(renameNoReplace(pathOf(temporary), pathOf(free)), FileFault::None);
    EXPECT_EQ(test::readFile(free), "copy");
    EXPECT_FALSE(fs::exists(temporary));
}

TEST(SafeFiles, AppendCreatesThenAddsAndLengthCutsOrExtends) {
    test::ScratchDir scratch;
    const fs::path journal = scratch.path() / "t.journal";
    EXPECT_EQ(appendFlushed(pathOf(journal), "abc"), FileFault::None);
    EXPECT_EQ(appendFlushed(pathOf(journal), "\0de"s), FileFault::None);
    EXPECT_EQ(test::readFile(journal), "abc\0de"s);

    EXPECT_EQ(setFileLength(pathOf(journal), 2), FileFault::None);
    EXPECT_EQ(test::readFile(journal), "ab");
    EXPECT_EQ(setFileLength(pathOf(journal), 4), FileFault::None);
    EXPECT_EQ(test::readFile(journal), "ab\0\0"s);
    EXPECT_EQ(setFileLength(pathOf(journal), -1), FileFault::Other);
    EXPECT_NE(setFileLength(pathOf(scratch.path() / "missing"), 0), FileFault::None);
    EXPECT_FALSE(fs::exists(scratch.path() / "missing"));
}

TEST(SafeFiles, ReadFilePartReadsWithinTheFile) {
    test::ScratchDir scratch;
    const Text path = pathOf(scratch.write("p.dat", "0123456789"));
    EXPECT_EQ(readFilePart(path, 0, 4), "0123");
    EXPECT_EQ(readFilePart(path, 8, 4), "89");
    EXPECT_EQ(readFilePart(path, 10, 4), "");
    EXPECT_EQ(readFilePart(path, 20, 4), "");
    EXPECT_EQ(readFilePart(path, -1, 4), std::nullopt);
    EXPECT_EQ(readFilePart(pathOf(scratch.path() / "missing"), 0, 4), std::nullopt);
    EXPECT_EQ(readFilePart(pathOf(scratch.path()), 0, 4), std::nullopt);
}

TEST(SafeFiles, FoldersAreMadeWithTheirParentsAndRemovalIsQuiet) {
    test::ScratchDir scratch;
    const fs::path deep = scratch.path() / test::pathFromUtf8("数据") / "quorvel" / "backups";
    EXPECT_EQ(createFolders(pathOf(deep)), FileFault::None);
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_EQ(createFolders(pathOf(deep)), FileFault::None);  // already there
    const fs::path file = scratch.write("plain", "x");
    EXPECT_NE(createFolders(pathOf(file)), FileFault::None);

    EXPECT_TRUE(removeFile(pathOf(file)));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(removeFile(pathOf(file)));  // gone already
}

TEST(SafeFiles, UserBackupFolderFollowsTheUsersDataFolder) {
    test::ScratchDir scratch;
    test::redirectUserDataFolder(scratch.path());
    const Text expected = joinPath(joinPath(pathOf(scratch.path()), pathSeparator() == '/' ? "quorvel" : "Quorvel"),
                                   "backups");
    EXPECT_EQ(userBackupFolder(), expected);
}

TEST(SafeFiles, TargetFlushesAndTakesALength) {
    test::ScratchDir scratch;
    const fs::path path = scratch.write("t.bin", "abcdef");
    auto file = TargetFile::open(pathOf(path));
    ASSERT_NE(file, nullptr);
    file->seekFromStart(4);
    EXPECT_TRUE(file->setLength(2));
    EXPECT_EQ(file->length(), 2);
    EXPECT_EQ(file->position(), 4);  // the position stays
    EXPECT_TRUE(file->setLength(5));
    EXPECT_FALSE(file->setLength(-1));
    EXPECT_TRUE(file->flush());
    EXPECT_EQ(test::readFile(path), "ab\0\0\0"s);
}

}  // namespace
}  // namespace quorvel::platform
