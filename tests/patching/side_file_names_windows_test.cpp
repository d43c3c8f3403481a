// A target whose own name GBK lacks, opened as the system hands it over
// (by its short name): its backup and journal carry its own name on disk,
// and pick, undo and restore work through them, in this load and the next.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "patching/backup.h"
#include "safety_fixture.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

struct NameCase {
    const char* test;
    const char* name;  // UTF-8
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.test; }

class TargetNames : public SafetyOnDiskTest, public ::testing::WithParamInterface<NameCase> {};

bool existsOnDisk(const fs::path& path) {
    return GetFileAttributesW(path.wstring().c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST_P(TargetNames, SideFilesCarryTheTargetsOwnName) {
    const std::string name = GetParam().name;
    const std::string original = safetyOriginal();
    const std::wstring wide = dir.write(name, original).wstring();
    path = platform::gbkPathOfWide(std::u16string(wide.begin(), wide.end()));
    ASSERT_EQ(path.find('?'), Text::npos) << "no short name on this volume";
    // What a build that named side files after the short name left: never
    // read, never replaced.
    const std::string carried = platform::gbkToUtf8(patching::fileNameOf(path));
    if (carried != name) dir.write(carried + ".bak", "not this file's");
    startAndLoad();
    ASSERT_EQ(lastLine(), kLoaded);

    pick(1, 2);
    pick(2, 2);
    EXPECT_EQ(target(name), afterBGrown(afterA(original, 2)));
    EXPECT_TRUE(existsOnDisk(dir.path() / pathFromUtf8(name + ".bak")));
    EXPECT_TRUE(existsOnDisk(dir.path() / pathFromUtf8(name + ".journal")));
    EXPECT_EQ(dir.read(name + ".bak"), original);
    std::vector<std::string> expected{name, name + ".bak", name + ".journal"};
    if (carried != name) {
        EXPECT_EQ(dir.read(carried + ".bak"), "not this file's");
        expected.push_back(carried + ".bak");
    }
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> sideFiles;
    for (const std::string& n : namesStartingWith("")) {
        if (n != profileFileName() && n != "user-data") sideFiles.push_back(n);
    }
    EXPECT_EQ(sideFiles, expected);

    undo();
    EXPECT_EQ(target(name), afterA(original, 2));
    // Loaded again, the journal is still this file's own.
    load(path);
    EXPECT_EQ(lastLine(), kLoaded);
    EXPECT_EQ(linesOf(undo()).back().rfind(kUndone, 0), 0u);
    EXPECT_EQ(target(name), original);
    pick(2, 2);
    load(path);
    EXPECT_EQ(linesOf(restore()), std::vector<std::string>{kRestored});
    EXPECT_EQ(target(name), original);
    for (const std::string& line : log) {
        EXPECT_NE(line.rfind(kForeignMoved, 0), 0u) << line;
        EXPECT_NE(line.rfind(kForeignLeft, 0), 0u) << line;
        EXPECT_NE(line.rfind(kBackupUnproven, 0), 0u) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Names, TargetNames,
                         ::testing::Values(NameCase{"KoreanAndEmoji", "설정😀.bin"},
                                           NameCase{"ChineseAndEmoji", "设置😀.bin"},
                                           NameCase{"Gbk", "设置.bin"},
                                           NameCase{"LikeAShortName", "ABCDEF~1.BIN"}),
                         [](const auto& info) { return std::string(info.param.test); });

}  // namespace
}  // namespace quorvel::test
