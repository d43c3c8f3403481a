// The check's walk over lines agrees with the INI reader on what each line
// is, and numbers lines as editors do.
#include "check/profile_lines.h"

#include <gtest/gtest.h>

#include "profile/ini_file.h"
#include "test_support.h"

namespace quorvel::test {
namespace {

using check::LineKind;

TEST(ProfileLines, KindsNamesAndValuesPerLine) {
    const std::string text =
        gbk("[程序]\r\n  标题 = 示例 \n\n[坏\r键没有等号\r=值\n[ 甲 ]x\n定位='10'\n");
    const auto lines = check::scanProfileLines(text);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].kind, LineKind::Section);
    EXPECT_EQ(utf8(lines[0].name), "程序");
    EXPECT_EQ(lines[1].kind, LineKind::Key);
    EXPECT_EQ(lines[1].number, 2);
    EXPECT_EQ(utf8(lines[1].name), "标题");
    EXPECT_EQ(utf8(lines[1].rawValue), "示例");
    EXPECT_EQ(lines[2].kind, LineKind::Blank);
    EXPECT_EQ(lines[3].kind, LineKind::Bracket);
    EXPECT_EQ(lines[4].kind, LineKind::Key);
    EXPECT_FALSE(lines[4].hasEquals);
    EXPECT_EQ(lines[5].kind, LineKind::Key);
    EXPECT_EQ(lines[5].name, "");
    EXPECT_EQ(lines[6].kind, LineKind::Section);
    EXPECT_EQ(utf8(lines[6].name), "甲");  // text after "]" is dropped, as the reader does
    EXPECT_EQ(lines[7].number, 8);
    EXPECT_EQ(check::finishedValue(lines[7].rawValue), "10");
}

// A "]" that is the second byte of a character closes nothing; the
// reader's own section list is the reference.
TEST(ProfileLines, SecondBytesAreNoSyntax) {
    const std::string text = "[\x81]]\n\x81]=v\n[\x81]\n";
    const auto lines = check::scanProfileLines(text);
    const profile::IniFile ini = profile::parseIni(text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].kind, LineKind::Section);
    EXPECT_EQ(lines[0].name, ini.sectionNames.at(0));
    EXPECT_EQ(lines[1].name, "\x81]");
    EXPECT_EQ(lines[1].rawValue, "v");
    EXPECT_EQ(lines[2].kind, LineKind::Bracket);
    EXPECT_EQ(ini.sectionNames.size(), 1u);
}

TEST(ProfileLines, ValuesAreCutAsTheReaderCutsThem) {
    const std::string longValue(profile::kValueLimit + 5, 'A');
    EXPECT_EQ(check::finishedValue(longValue).size(), profile::kValueLimit);
    EXPECT_EQ(check::uncutLength(longValue), longValue.size());
    EXPECT_EQ(check::finishedValue(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(check::finishedValue("\"quoted\""), "quoted");
    EXPECT_EQ(check::finishedValue("'x\""), "'x\"");
}

}  // namespace
}  // namespace quorvel::test
