#include "convert/radix.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace quorvel::convert {
namespace {

using test::gbk;

struct RadixRow {
    std::string text;
    int from;
    int to;
    std::string result;      // UTF-8, turned into GBK for the comparison
    std::string normalised;  // the caller's text afterwards, UTF-8
};

TEST(ConvertRadix, ConvertsAndNormalisesTheCallersText) {
    const std::string forty(40, 'F');
    const RadixRow rows[] = {
        {"1A2B", 16, 10, "6699", "1A2B"},
        {"6699", 10, 16, "1A2B", "6699"},
        {"ff", 16, 10, "255", "FF"},
        {"１Ａ", 16, 10, "26", "1A"},
        {"000A", 16, 10, "10", "000A"},
        {"000A", 16, 16, "000A", "000A"},
        {"00ff", 16, 16, "00FF", "00FF"},
        {"", 16, 10, "0", ""},
        {"", 16, 16, "", ""},
        {"0", 10, 16, "0", "0"},
        {"0000", 2, 36, "0", "0000"},
        {"ZZ", 36, 10, "1295", "ZZ"},
        {"zz", 36, 10, "1295", "ZZ"},
        {"1295", 10, 36, "ZZ", "1295"},
        {"101", 2, 10, "5", "101"},
        {"FFFFFFFF", 16, 10, "4294967295", "FFFFFFFF"},
        {"4294967296", 10, 16, "100000000", "4294967296"},
        {"4294967295", 10, 2, std::string(32, '1'), "4294967295"},
        {forty, 16, 10, "1461501637330902918203684832716283019655932542975", forty},
        {"1461501637330902918203684832716283019655932542975", 10, 16, forty,
         "1461501637330902918203684832716283019655932542975"},
        {"1g", 16, 10, "参数错误-1G不是一个有效的一十六进制数！", "1G"},
        {"0x1A", 16, 10, "参数错误-0X1A不是一个有效的一十六进制数！", "0X1A"},
        {" 1A", 16, 10, "参数错误- 1A不是一个有效的一十六进制数！", " 1A"},
        {"　1A", 16, 10, "参数错误- 1A不是一个有效的一十六进制数！", " 1A"},
        {"1A ", 16, 10, "参数错误-1A 不是一个有效的一十六进制数！", "1A "},
        {"12.5", 10, 16, "参数错误-12.5不是一个有效的一十进制数！", "12.5"},
        {"-5", 10, 16, "参数错误--5不是一个有效的一十进制数！", "-5"},
        {"2", 2, 10, "参数错误-2不是一个有效的二进制数！", "2"},
        {"A", 10, 10, "参数错误-A不是一个有效的一十进制数！", "A"},  // checked even for equal bases
        {"1A2B", 16, 2, "1101000101011", "1A2B"},
        {"12程序", 10, 16, "参数错误-12程序不是一个有效的一十进制数！", "12程序"},
        {"ｚ", 36, 10, "35", "Z"},
    };
    for (const auto& row : rows) {
        std::string text = gbk(row.text);
        EXPECT_EQ(convertRadix(text, row.from, row.to), gbk(row.result))
            << row.text << " " << row.from << "->" << row.to;
        EXPECT_EQ(text, gbk(row.normalised)) << row.text;
    }
}

TEST(ConvertRadix, BadBaseLeavesTheTextAlone) {
    const std::string badBase = gbk("参数错误-进制只能在2-36之间");
    const std::pair<int, int> bases[] = {
        {1, 10}, {37, 10},  {10, 1},          {10, 37},
        {0, 0},  {-16, 10}, {16, 2147483647}, {-2147483647 - 1, 16}};
    const std::string texts[] = {"ff", gbk("１ａ"), "", "zz!"};
    for (const auto& [from, to] : bases) {
        for (const auto& original : texts) {
            std::string text = original;
            EXPECT_EQ(convertRadix(text, from, to), badBase) << from << "->" << to;
            EXPECT_EQ(text, original);
        }
    }
}

TEST(ConvertRadix, DropsALoneLeadByteBeforeChecking) {
    std::string text("1A\xB3", 3);
    EXPECT_EQ(convertRadix(text, 16, 10), "26");
    EXPECT_EQ(text, "1A");
}

TEST(ConvertRadix, RoundTripsTheLargestValuesOfEachLength) {
    // All digits at the top of the base: every chunk boundary carries.
    const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int base = 2; base <= 36; ++base) {
        for (std::size_t length : {1u, 6u, 7u, 8u, 31u, 32u, 33u, 64u, 65u, 200u}) {
            const std::string original(length, alphabet[base - 1]);
            std::string text = original;
            std::string decimal = convertRadix(text, base, 10);
            EXPECT_EQ(convertRadix(decimal, 10, base), original) << base << " " << length;
        }
    }
}

}  // namespace
}  // namespace quorvel::convert
