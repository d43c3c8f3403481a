// Path texts the same on every port; each port's own forms are in
// paths_posix_test.cpp and paths_windows_test.cpp.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "test_support.h"

namespace quorvel::platform {
namespace {

using test::gbk;

struct NameCase {
    const char* name;
    const char* program;
    const char* profile;
};

void PrintTo(const NameCase& testCase, std::ostream* out) { *out << testCase.name; }

class WindowsProfileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(WindowsProfileName, CutsTheLastThreeBytesAndAddsIni) {
    EXPECT_EQ(windowsProfileFileName(gbk(GetParam().program)), gbk(GetParam().profile));
}

INSTANTIATE_TEST_SUITE_P(Names, WindowsProfileName,
                         ::testing::Values(NameCase{"Exe", "tool.exe", "tool.ini"},
                                           NameCase{"Renamed", "x.exe", "x.ini"},
                                           NameCase{"Com", "tool.com", "tool.ini"},
                                           NameCase{"TwoByteExtension", "tool.ex", "toolini"},
                                           NameCase{"ThreeBytes", "abc", "ini"},
                                           NameCase{"TwoBytes", "ab", "ini"},
                                           NameCase{"Empty", "", "ini"},
                                           NameCase{"ChineseName", "修改器.exe", "修改器.ini"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NativeRelativePathBytes, TheSecondByteOfTheCharacterIsBackslash) {
    // Guards the table above: the character really ends in 0x5C.
    EXPECT_EQ(gbk("誠"), "\xD5\x5C");
}

}  // namespace
}  // namespace quorvel::platform
