#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/platform.h"
#include "test_support.h"

namespace quorvel::platform {
namespace {

using namespace std::string_literals;
using test::gbk;

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

TEST(GbkToUtf8, ByteEightyIsTheEuroSign) {
    EXPECT_EQ(gbkToUtf8("\x80"), "€");
    EXPECT_EQ(utf8ToGbk("€"), "\x80");
}

TEST(GbkToUtf8, ChineseRoundTrip) {
    const std::string text = "程序 打开 → 已读取到修改文件,请点选相应的[选项]即可修改!";
    const Text bytes = gbk(text);
    EXPECT_EQ(gbkToUtf8(bytes), text);
    bool lossless = false;
    EXPECT_EQ(utf8ToGbk(text, &lossless), bytes);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(utf8ToGbk("程序"), "\xB3\xCC\xD0\xF2");
}

TEST(GbkToUtf8, ZeroAndControlBytesPassThrough) {
    EXPECT_EQ(gbkToUtf8("a\0b\r\n\x7F"s), "a\0b\r\n\x7F"s);
    EXPECT_EQ(utf8ToGbk("a\0b\r\n\x7F"s), "a\0b\r\n\x7F"s);
}

struct BadGbkCase {
    const char* name;
    std::string gbk;
    std::string utf8;
};

void PrintTo(const BadGbkCase& testCase, std::ostream* out) { *out << testCase.name; }

class GbkToUtf8Invalid : public ::testing::TestWithParam<BadGbkCase> {};

TEST_P(GbkToUtf8Invalid, BecomesTheReplacementCharacter) {
    EXPECT_EQ(gbkToUtf8(GetParam().gbk), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, GbkToUtf8Invalid,
    ::testing::Values(BadGbkCase{"LoneFF", "a\xFF" "b", "a" + kReplacement + "b"},
                      BadGbkCase{"LeadAtEnd", "a\x81", "a" + kReplacement},
                      BadGbkCase{"LeadBeforeAscii", "\x81" "0", kReplacement + "0"},
                      // A2 E3 is a well-formed pair that code page 936 leaves unmapped.
                      BadGbkCase{"UnmappedPair", "\xA2\xE3" "x", kReplacement + "x"},
                      // Pairs GBK leaves unassigned, which Windows's code page 936
                      // answers with private-use characters (U+E766, U+E000, U+E234,
                      // U+E4C5, U+E4C6): unmapped on every system.
                      BadGbkCase{"UnassignedPairInRowTwo", "a\xA2\xAB", "a" + kReplacement},
                      BadGbkCase{"UserDefinedAreaOne", "\xAA\xA1" "b", kReplacement + "b"},
                      BadGbkCase{"UserDefinedAreaTwo", "\xF8\xA1\xFE\xFE", kReplacement + kReplacement},
                      BadGbkCase{"UserDefinedAreaThree", "\xA1\x40" "\xB3\xCC", kReplacement + "程"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8ToGbk, CharactersGbkLacksBecomeQuestionMarks) {
    bool lossless = true;
    EXPECT_EQ(utf8ToGbk("a😀b程", &lossless), "a?b" + gbk("程"));
    EXPECT_FALSE(lossless);
}

// GBK has no private-use characters, although Windows's code page 936
// maps some to the pairs it leaves unassigned (U+E76C to A2 E3, U+E000 to
// AA A1, U+F8F5 to the single byte FF).
TEST(Utf8ToGbk, PrivateUseCharactersBecomeQuestionMarks) {
    bool lossless = true;
    EXPECT_EQ(utf8ToGbk("a\uE76Cb", &lossless), "a?b");
    EXPECT_FALSE(lossless);
    EXPECT_EQ(utf8ToGbk("\uE000\uE4C6\uF8F5" "程"), "???" + gbk("程"));
}

TEST(Utf8ToGbk, MalformedSequencesBecomeQuestionMarks) {
    bool lossless = true;
    EXPECT_EQ(utf8ToGbk("a\xFF" "b", &lossless), "a?b");
    EXPECT_FALSE(lossless);
    EXPECT_EQ(utf8ToGbk("x\xE7\xA8"), "x??");  // cut short at the end
    EXPECT_EQ(utf8ToGbk("\xED\xA0\xBD" "x"), "???x");  // an encoded surrogate
}

TEST(Utf8ToGbk, LongTextsConvertWhole) {
    // Longer than one conversion buffer, with a loss near the far end.
    std::string utf8;
    Text expected;
    for (int i = 0; i < 5000; ++i) {
        utf8 += "修改";
        expected += gbk("修改");
    }
    utf8 += "😀!";
    expected += "?!";
    bool lossless = true;
    EXPECT_EQ(utf8ToGbk(utf8, &lossless), expected);
    EXPECT_FALSE(lossless);
    EXPECT_EQ(gbkToUtf8(expected.substr(0, expected.size() - 2)), utf8.substr(0, utf8.size() - 5));
}

// UTF-16 code units in the given order, as bytes.
std::string utf16(const std::vector<unsigned>& units, bool bigEndian) {
    std::string bytes;
    for (unsigned unit : units) {
        char high = static_cast<char>(unit >> 8);
        char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

struct Utf16Case {
    const char* name;
    std::vector<unsigned> units;
    std::string expectedUtf8;  // "?" stands for itself
};

void PrintTo(const Utf16Case& testCase, std::ostream* out) { *out << testCase.name; }

class Utf16ToGbk : public ::testing::TestWithParam<std::tuple<Utf16Case, bool>> {};

TEST_P(Utf16ToGbk, DecodesEitherByteOrder) {
    const auto& [testCase, bigEndian] = GetParam();
    EXPECT_EQ(utf16ToGbk(utf16(testCase.units, bigEndian), bigEndian), gbk(testCase.expectedUtf8));
}

INSTANTIATE_TEST_SUITE_P(
    Units, Utf16ToGbk,
    ::testing::Combine(
        ::testing::Values(Utf16Case{"Ascii", {'k', '=', '1'}, "k=1"},
                          Utf16Case{"Chinese", {0x7A0B, 0x5E8F}, "程序"},
                          Utf16Case{"Euro", {0x20AC}, "€"},
                          // A private-use character is one GBK lacks.
                          Utf16Case{"PrivateUse", {'a', 0xE76C, 0xE000, 'b'}, "a??b"},
                          // One character outside the basic plane: one "?".
                          Utf16Case{"SurrogatePair", {'a', 0xD83D, 0xDE00, 'b'}, "a?b"},
                          Utf16Case{"LoneHighSurrogate", {'a', 0xD83D, 'b'}, "a?b"},
                          Utf16Case{"LoneLowSurrogate", {'a', 0xDE00, 0x7A0B}, "a?程"},
                          Utf16Case{"HighSurrogateAtEnd", {'a', 0xD83D}, "a?"},
                          Utf16Case{"Empty", {}, ""}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "BigEndian" : "LittleEndian");
    });

TEST(Utf16ToGbkBytes, AnOddLastByteIsAQuestionMark) {
    EXPECT_EQ(utf16ToGbk("a\0b"s, false), "a?");
}

}  // namespace
}  // namespace quorvel::platform
