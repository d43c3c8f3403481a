// Files kept beside a target whose own name GBK lacks: the program carries
// the target by its short name, and "<short name><suffix>" reaches the
// disk as "<own name><suffix>" in every file call; other names are left as
// they are.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform/safe_files.h"
#include "test_support.h"

namespace quorvel::platform {
namespace {

namespace fs = std::filesystem;

struct SideCase {
    const char* name;
    const char* file;    // UTF-8: the file the side file goes beside (made when it has a name)
    const char* given;   // UTF-8: the side file's last part as the program names it ("*" for the file's
                         // GBK name as gbkPathOfWide gives it)
    const char* suffix;
    const char* onDisk;  // UTF-8: the name it must have on disk
};

void PrintTo(const SideCase& c, std::ostream* out) { *out << c.name; }

class SideFileNames : public ::testing::TestWithParam<SideCase> {};

Text gbkOfWide(const fs::path& path) {
    const std::wstring wide = path.wstring();
    return gbkPathOfWide(std::u16string(wide.begin(), wide.end()));
}

bool existsOnDisk(const fs::path& path) {
    return GetFileAttributesW(path.wstring().c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST_P(SideFileNames, EveryFileCallReachesTheNameOnDisk) {
    const SideCase& c = GetParam();
    test::ScratchDir scratch;
    const fs::path file = scratch.write(c.file, "target");
    const Text folder = test::gbkPath(scratch.path());
    const Text side = (std::string(c.given) == "*" ? gbkOfWide(file) : joinPath(folder, test::gbk(c.given))) + c.suffix;
    const fs::path onDisk = scratch.path() / test::pathFromUtf8(c.onDisk);

    FileFault fault = FileFault::None;
    auto made = SideFile::open(side, SideFile::Mode::CreateNew, &fault);
    ASSERT_NE(made, nullptr) << test::showBytes(side);
    EXPECT_EQ(made->writeAt(0, "side"), FileFault::None);
    made.reset();
    EXPECT_TRUE(existsOnDisk(onDisk)) << c.onDisk;
    EXPECT_EQ(test::readFile(onDisk), "side");
    EXPECT_EQ(test::readFile(file), "target");

    EXPECT_EQ(entryKind(side), EntryKind::File);
    EXPECT_TRUE(fileExists(side));
    EXPECT_EQ(readWholeFile(side), std::optional<ByteString>("side"));
    ASSERT_TRUE(fileStamp(side).has_value());
    EXPECT_EQ(fileStamp(side)->size, 4u);
    EXPECT_NE(SideFile::open(side, SideFile::Mode::Read), nullptr);

    const Text moved = side + ".moved";
    EXPECT_EQ(renameNoReplace(side, moved), FileFault::None);
    EXPECT_EQ(test::readFile(fs::path(onDisk) += L".moved"), "side");
    EXPECT_EQ(renameNoReplace(moved, side), FileFault::None);
    EXPECT_TRUE(removeFile(side));
    EXPECT_FALSE(existsOnDisk(onDisk));
    EXPECT_EQ(entryKind(side), EntryKind::Missing);
    EXPECT_EQ(test::readFile(file), "target");
    // Nothing was made anywhere else: the folder holds the file alone.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SideFileNames,
    ::testing::Values(
        SideCase{"KoreanAndEmojiBackup", "설정😀.bin", "*", ".bak", "설정😀.bin.bak"},
        SideCase{"ChineseAndEmojiJournal", "设置😀.bin", "*", ".journal", "设置😀.bin.journal"},
        SideCase{"NumberedBackup", "설정😀.bin", "*", ".2.bak", "설정😀.bin.2.bak"},
        SideCase{"BackupsTemporary", "설정😀.bin", "*", ".bak.tmp", "설정😀.bin.bak.tmp"},
        SideCase{"NoExtension", "설정😀", "*", ".journal", "설정😀.journal"},
        SideCase{"GbkName", "设置.bin", "设置.bin", ".bak", "设置.bin.bak"},
        SideCase{"ANameLikeAShortOne", "ABCDEF~1.BIN", "ABCDEF~1.BIN", ".bak", "ABCDEF~1.BIN.bak"},
        SideCase{"AShortLookingNameOfNoFile", "other.bin", "NOSUCH~1.BIN", ".bak", "NOSUCH~1.BIN.bak"}),
    [](const auto& info) { return std::string(info.param.name); });

// The short name itself, with no suffix, is the file itself: the system
// finds it by that name.
TEST(SideFileNames, TheShortNameAloneIsTheFile) {
    test::ScratchDir scratch;
    const fs::path file = scratch.write("설정😀.bin", "target");
    const Text given = gbkOfWide(file);
    ASSERT_EQ(given.find('?'), Text::npos) << "no short name on this volume";
    EXPECT_EQ(readWholeFile(given), std::optional<ByteString>("target"));
    EXPECT_EQ(entryKind(given), EntryKind::File);
}

}  // namespace
}  // namespace quorvel::platform
