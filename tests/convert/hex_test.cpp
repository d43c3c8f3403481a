#include "convert/hex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace quorvel::convert {
namespace {

using namespace std::string_literals;

TEST(BytesToHex, WritesTwoUpperCaseDigitsPerByte) {
    EXPECT_EQ(bytesToHex("\x0A\xFF\x00"s), "0AFF00");
    EXPECT_EQ(bytesToHex(""), "");
    EXPECT_EQ(bytesToHex("\x12\x34\x9a\xbc\xde\xf0"s), "12349ABCDEF0");
}

TEST(HexToBytes, StopsAtTheFirstPairThatIsNotTwoHexDigits) {
    const std::pair<std::string, std::string> rows[] = {
        {"00FF", "\x00\xFF"s},
        {"ff", "\xFF"},
        {"FF", "\xFF"},
        {"AbCd", "\xAB\xCD"},
        {"ABC", "\xAB"},
        {"1", ""},
        {"AB CD", "\xAB"},
        {"AB|CD", "\xAB"},
        {"0x12", ""},
        {"GG12", ""},
        {"", ""},
        {"12G4", "\x12"},
        {"1g", ""},
        {"12\xA3\xB1", "\x12"},
        {"000000", "\x00\x00\x00"s},
    };
    for (const auto& [text, bytes] : rows) EXPECT_EQ(hexToBytes(text), bytes) << text;
}

TEST(StrictHexToBytes, AcceptsOnlyWholeNonEmptyPairs) {
    const std::pair<std::string, std::optional<std::string>> rows[] = {
        {"00FF", "\x00\xFF"s},  {"abcd", "\xAB\xCD"},    {"", std::nullopt},
        {"ABC", std::nullopt},  {"AB CD", std::nullopt}, {"AB ", std::nullopt},
        {"0x12", std::nullopt}, {"12G4", std::nullopt},
    };
    for (const auto& [text, bytes] : rows) EXPECT_EQ(strictHexToBytes(text), bytes) << text;
}

TEST(HexText, RoundTripsAnyBytes) {
    std::mt19937 random(3);
    for (std::size_t length : {0u, 1u, 2u, 17u, 256u, 4099u}) {
        std::string bytes(length, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        EXPECT_EQ(hexToBytes(bytesToHex(bytes)), bytes);
        EXPECT_EQ(strictHexToBytes(bytesToHex(bytes)).value_or("none"), length ? bytes : "none");
    }
    EXPECT_EQ(bytesToHex(hexToBytes("abcd")), "ABCD");
}

TEST(BytesToText, CutsAtTheFirstZeroByte) {
    const std::pair<std::string, std::string> rows[] = {
        {"\x41\x42\x00\x43"s, "AB"},
        {"AB", "AB"},
        {"\x00\x41"s, ""},
        {"", ""},
        {"\xB3\xCC\xD0\xF2", "\xB3\xCC\xD0\xF2"},
    };
    for (const auto& [bytes, text] : rows) EXPECT_EQ(bytesToText(bytes), text);
}

}  // namespace
}  // namespace quorvel::convert
