#include <gtest/gtest.h>

#include <string>

#include "convert/radix.h"
#include "test_support.h"

namespace quorvel::convert {
namespace {

using test::gbk;

struct CaseRow {
    std::string input;
    std::string expected;
};

TEST(ToHalfWidth, MapsFullWidthFormsAndKeepsOtherCharacters) {
    const CaseRow rows[] = {
        {"", ""},
        {"abc 12", "abc 12"},
        {gbk("１Ａｚ"), "1Az"},
        {gbk("　"), " "},              // A1A1 full-width space
        {gbk("～"), "~"},              // A1AB wave dash
        {gbk("☆★"), "**"},             // A1EE, A1EF
        {"\xA3\xA1\xA3\xFE", "!~"},    // both ends of the A3 row
        {gbk("０ｘ１ａｈ"), "0x1ah"},  // letters keep their case
        {gbk("－１．５"), "-1.5"},
        {gbk("程序"), gbk("程序")},        // other characters stay whole
        {"\xA3\xA0", "\xA3\xA0"},          // just below the A3 range
        {"\xA1\xAC", "\xA1\xAC"},          // an A1 neighbour of the wave dash
        {std::string("12\xB3", 3), "12"},  // a lone lead byte at the end is dropped
        {"\x81\x31", "\x81\x31"},          // a lead byte takes the next byte, "1" here
        {std::string("\xA3\xB1\xA3", 3), "1"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(toHalfWidth(row.input), row.expected) << test::utf8(row.input);
    }
}

TEST(LetterCase, ChangesAsciiLettersOnlyAndSkipsTrailBytes) {
    struct Row {
        std::string input;
        std::string upper;
        std::string lower;
    };
    const Row rows[] = {
        {"", "", ""},
        {"aZ09-x", "AZ09-X", "az09-x"},
        {gbk("ａ"), gbk("ａ"), gbk("ａ")},                 // full-width letters are not ASCII
        {"\x81\x61\x62", "\x81\x61\x42", "\x81\x61\x62"},  // trail byte "a" stays
        {"\x81\x41\x62", "\x81\x41\x42", "\x81\x41\x62"},  // trail byte "A" stays
        {std::string("ab\xB3", 3), std::string("AB\xB3", 3),
         std::string("ab\xB3", 3)},  // lone lead kept
    };
    for (const auto& row : rows) {
        EXPECT_EQ(toUpperCase(row.input), row.upper) << row.input;
        EXPECT_EQ(toLowerCase(row.input), row.lower) << row.input;
    }
}

TEST(BaseInWords, WritesEveryBaseInChineseNumerals) {
    const std::pair<int, const char*> rows[] = {
        {2, "二"},    {9, "九"},      {10, "一十"}, {11, "一十一"}, {16, "一十六"},
        {20, "二十"}, {25, "二十五"}, {30, "三十"}, {36, "三十六"},
    };
    for (const auto& [base, words] : rows) EXPECT_EQ(baseInWords(base), gbk(words)) << base;

    const char* digits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    for (int base = 2; base <= 36; ++base) {
        std::string expected = base < 10 ? digits[base]
                                         : std::string(digits[base / 10]) + "十" +
                                               (base % 10 ? digits[base % 10] : "");
        EXPECT_EQ(baseInWords(base), gbk(expected)) << base;
    }
}

}  // namespace
}  // namespace quorvel::convert
