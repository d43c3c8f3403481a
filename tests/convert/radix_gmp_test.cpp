// The converter against GMP on random texts of every base pair.

#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "convert/radix.h"

namespace quorvel::convert {
namespace {

const char kUpper[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char kLower[] = "0123456789abcdefghijklmnopqrstuvwxyz";

std::string gmpConvert(const std::string& digits, int from, int to) {
    if (digits.empty()) return "0";
    mpz_t value;
    EXPECT_EQ(mpz_init_set_str(value, digits.c_str(), from), 0) << digits;
    std::unique_ptr<char, void (*)(void*)> text(mpz_get_str(nullptr, -to, value), std::free);
    mpz_clear(value);
    return text.get();
}

// A random text of `length` digits of `base`, sometimes in lower case and
// sometimes with leading zeros.
std::string randomDigits(std::mt19937& random, int base, std::size_t length) {
    const char* alphabet = random() % 3 == 0 ? kLower : kUpper;
    std::string text(length, '0');
    const std::size_t zeros = random() % 4 == 0 ? random() % (length + 1) : 0;
    for (std::size_t i = zeros; i < length; ++i)
        text[i] = alphabet[random() % static_cast<unsigned>(base)];
    return text;
}

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    }
    return text;
}

class RadixAgainstGmp : public testing::TestWithParam<int> {};

TEST_P(RadixAgainstGmp, EveryTargetBaseAgrees) {
    const int from = GetParam();
    std::mt19937 random(static_cast<unsigned>(from) * 7919u);
    for (int to = 2; to <= 36; ++to) {
        if (to == from) continue;
        const std::size_t lengths[] = {0, 1 + random() % 12, 13 + random() % 300,
                                       300 + random() % 2700};
        for (std::size_t length : lengths) {
            const std::string original = randomDigits(random, from, length);
            std::string text = original;
            const std::string result = convertRadix(text, from, to);
            ASSERT_EQ(result, gmpConvert(original, from, to))
                << "from " << from << " to " << to << ": " << original;
            ASSERT_EQ(text, upper(original));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllSourceBases, RadixAgainstGmp, testing::Range(2, 37));

TEST(RadixAgainstGmpLong, TwentyThousandHexDigitsBothWays) {
    std::mt19937 random(99);
    const std::string hex = randomDigits(random, 16, 20000);
    std::string text = hex;
    std::string decimal = convertRadix(text, 16, 10);
    EXPECT_EQ(decimal, gmpConvert(hex, 16, 10));
    std::string back = decimal;
    EXPECT_EQ(convertRadix(back, 10, 16), gmpConvert(decimal, 10, 16));
}

}  // namespace
}  // namespace quorvel::convert
