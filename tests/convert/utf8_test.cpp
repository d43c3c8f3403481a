#include "convert/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace quorvel::convert {
namespace {

using namespace std::string_literals;

struct DecodeCase {
    const char* name;
    std::string bytes;
    char32_t code;       // expected when length is not 0
    std::size_t length;  // 0: ill-formed at the front
};

void PrintTo(const DecodeCase& testCase, std::ostream* out) { *out << testCase.name; }

class DecodeUtf8 : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8, ReadsOnlyWellFormedSequences) {
    const Utf8Char got = decodeUtf8(GetParam().bytes);
    EXPECT_EQ(got.length, GetParam().length) << test::showBytes(GetParam().bytes);
    if (GetParam().length != 0) {
        EXPECT_EQ(got.code, GetParam().code);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, DecodeUtf8,
    ::testing::Values(
        DecodeCase{"Empty", "", 0, 0},
        DecodeCase{"Zero", "\0x"s, 0, 1},
        DecodeCase{"Ascii", "A", U'A', 1},
        DecodeCase{"OnlyTheFirstCharacter", "ab", U'a', 1},
        DecodeCase{"TwoBytesLowest", "\xC2\x80", 0x80, 2},
        DecodeCase{"TwoBytesHighest", "\xDF\xBF", 0x7FF, 2},
        DecodeCase{"ThreeBytes", "程", 0x7A0B, 3},
        DecodeCase{"ThreeBytesLowest", "\xE0\xA0\x80", 0x800, 3},
        DecodeCase{"LastBeforeSurrogates", "\xED\x9F\xBF", 0xD7FF, 3},
        DecodeCase{"FirstAfterSurrogates", "\xEE\x80\x80", 0xE000, 3},
        DecodeCase{"ReplacementCharacter", "\xEF\xBF\xBD", 0xFFFD, 3},
        DecodeCase{"FourBytes", "😀", 0x1F600, 4},
        DecodeCase{"FourBytesLowest", "\xF0\x90\x80\x80", 0x10000, 4},
        DecodeCase{"HighestCode", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        DecodeCase{"StrayContinuation", "\x80", 0, 0},
        DecodeCase{"OverlongTwoBytes", "\xC0\xAF", 0, 0},
        DecodeCase{"OverlongC1", "\xC1\xBF", 0, 0},
        DecodeCase{"OverlongThreeBytes", "\xE0\x9F\xBF", 0, 0},
        DecodeCase{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", 0, 0},
        DecodeCase{"EncodedSurrogate", "\xED\xA0\xBD", 0, 0},
        DecodeCase{"AboveUnicode", "\xF4\x90\x80\x80", 0, 0},
        DecodeCase{"LeadF5", "\xF5\x80\x80\x80", 0, 0},
        DecodeCase{"LeadFF", "\xFF", 0, 0},
        DecodeCase{"CutByTheEnd", "\xE7\xA8", 0, 0},
        DecodeCase{"CutByAnAsciiByte", "\xE7\xA8x", 0, 0},
        DecodeCase{"CutByANewLead", "\xF0\x9F\xE7\xA8\x8B", 0, 0},
        DecodeCase{"ThirdByteNoContinuation", "\xF0\x9F\x98\xC0", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct EncodeCase {
    const char* name;
    char32_t code;
    std::string bytes;
};

void PrintTo(const EncodeCase& testCase, std::ostream* out) { *out << testCase.name; }

class AppendUtf8 : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(AppendUtf8, WritesTheShortestFormAfterWhatIsThere) {
    std::string out = "x";
    appendUtf8(out, GetParam().code);
    EXPECT_EQ(out, "x" + GetParam().bytes);
    // What is written reads back as the same character.
    const Utf8Char back = decodeUtf8(GetParam().bytes);
    EXPECT_EQ(back.length, GetParam().bytes.size());
    EXPECT_EQ(back.code, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, AppendUtf8,
    ::testing::Values(EncodeCase{"Zero", 0, "\0"s},
                      EncodeCase{"HighestOneByte", 0x7F, "\x7F"},
                      EncodeCase{"LowestTwoBytes", 0x80, "\xC2\x80"},
                      EncodeCase{"HighestTwoBytes", 0x7FF, "\xDF\xBF"},
                      EncodeCase{"LowestThreeBytes", 0x800, "\xE0\xA0\x80"},
                      EncodeCase{"Chinese", 0x7A0B, "程"},
                      EncodeCase{"HighestThreeBytes", 0xFFFF, "\xEF\xBF\xBF"},
                      EncodeCase{"LowestFourBytes", 0x10000, "\xF0\x90\x80\x80"},
                      EncodeCase{"HighestCode", 0x10FFFF, "\xF4\x8F\xBF\xBF"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel::convert
