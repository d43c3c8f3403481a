// Path texts on POSIX: "/" joins, ".ini" is added, "\\" becomes "/".
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "test_support.h"

namespace quorvel::platform {
namespace {

using test::gbk;

TEST(JoinPath, AlwaysAddsTheSeparator) {
    EXPECT_EQ(joinPath("/opt/tools", "tool.ini"), "/opt/tools/tool.ini");
    EXPECT_EQ(joinPath("/", "tool.ini"), "//tool.ini");
    EXPECT_EQ(joinPath(gbk("/数据"), gbk("存档.dat")), gbk("/数据/存档.dat"));
}

TEST(LocationOfPath, SplitsAtTheLastSlashAndARootKeepsIt) {
    const struct {
        std::string path, directory, fileName;
    } cases[] = {
        {"/opt/packs/game", "/opt/packs", "game"},
        {gbk("/数据/存档包/存档"), gbk("/数据/存档包"), gbk("存档")},
        {"/game", "/", "game"},
        {"/opt/packs/", "/opt/packs", ""},
        {"game", "", ""},
    };
    for (const auto& c : cases) {
        const ProgramLocation location = locationOfPath(c.path);
        EXPECT_EQ(location.directory, c.directory) << c.path;
        EXPECT_EQ(location.fileName, c.fileName) << c.path;
    }
}

TEST(ProfileFileName, AddsIniToTheProgramNameOnThisSystem) {
    EXPECT_EQ(profileFileName("quorvel"), "quorvel.ini");
    EXPECT_EQ(profileFileName("tool.exe"), "tool.exe.ini");
}

struct RelativeCase {
    const char* name;
    std::string profile;
    std::string native;
};

void PrintTo(const RelativeCase& testCase, std::ostream* out) { *out << testCase.name; }

class NativeRelativePath : public ::testing::TestWithParam<RelativeCase> {};

TEST_P(NativeRelativePath, TurnsSingleByteBackslashesIntoSlashes) {
    EXPECT_EQ(nativeRelativePath(GetParam().profile), GetParam().native);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, NativeRelativePath,
    ::testing::Values(RelativeCase{"PlainName", "save.dat", "save.dat"},
                      RelativeCase{"OneFolder", "data\\save.dat", "data/save.dat"},
                      RelativeCase{"EveryBackslash", "a\\\\b\\", "a//b/"},
                      RelativeCase{"Empty", "", ""},
                      // 誠 is D5 5C: its second byte is no separator.
                      RelativeCase{"TrailByteBeforeSeparator", gbk("誠\\存档.dat"), gbk("誠/存档.dat")},
                      RelativeCase{"TrailByteAtEnd", gbk("存档\\誠"), gbk("存档/誠")},
                      RelativeCase{"TrailByteAlone", "\xD5\\", "\xD5\\"},
                      RelativeCase{"TrailByteThenSeparator", "\xD5\\\\x", "\xD5\\/x"},
                      // A lead byte at the very end has nothing to pair with.
                      RelativeCase{"LeadByteAtEnd", "a\\\x81", "a/\x81"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel::platform
