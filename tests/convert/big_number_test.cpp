#include "convert/big_number.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

namespace quorvel::convert {
namespace {

// Plain long division, the reference for the reciprocal divider.
std::uint32_t referenceDivide(Limbs& number, std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = number.size(); i-- > 0;) {
        const std::uint64_t current = (remainder << 32) | number[i];
        number[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    while (!number.empty() && number.back() == 0) number.pop_back();
    return static_cast<std::uint32_t>(remainder);
}

TEST(LimbDivisor, AgreesWithPlainDivisionForAwkwardDivisors) {
    std::mt19937 random(20240611);
    const std::uint32_t fixed[] = {1u,          2u,          3u,          10u,         16u,
                                   1000000000u, 0x7FFFFFFFu, 0x80000000u, 0x80000001u, 0xFFFFFFFFu,
                                   0xFFFFFFFEu, 1u << 28,    4084101u,    0x10000u};
    std::vector<std::uint32_t> divisors(std::begin(fixed), std::end(fixed));
    for (int i = 0; i < 200; ++i) divisors.push_back(random() | 1u);
    for (int i = 0; i < 50; ++i) divisors.push_back((random() >> (random() % 31)) + 1u);

    for (std::uint32_t divisor : divisors) {
        const LimbDivisor fast(divisor);
        for (std::size_t size : {1u, 2u, 5u, 40u}) {
            Limbs number(size);
            for (auto& limb : number) {
                // Mix in all-ones and all-zero limbs, where estimates go wrong.
                const auto pick = random() % 4;
                limb = pick == 0   ? 0xFFFFFFFFu
                       : pick == 1 ? 0u
                                   : static_cast<std::uint32_t>(random());
            }
            if (number.back() == 0) number.back() = 1;
            Limbs expected = number;
            const std::uint32_t expectedRemainder = referenceDivide(expected, divisor);
            Limbs repeated = number;
            EXPECT_EQ(fast.divideInPlace(number), expectedRemainder) << divisor;
            EXPECT_EQ(number, expected) << divisor;

            Limbs repeatedExpected = repeated;
            std::array<std::uint32_t, LimbDivisor::kPasses> remainders{};
            for (auto& remainder : remainders)
                remainder = referenceDivide(repeatedExpected, divisor);
            EXPECT_EQ(fast.divideRepeatedly(repeated), remainders) << divisor;
            EXPECT_EQ(repeated, repeatedExpected) << divisor;
        }
    }
}

TEST(LimbDivisor, DividingZeroGivesZero) {
    Limbs zero;
    EXPECT_EQ(LimbDivisor(7).divideInPlace(zero), 0u);
    EXPECT_TRUE(zero.empty());
    EXPECT_EQ(LimbDivisor(7).divideRepeatedly(zero),
              (std::array<std::uint32_t, LimbDivisor::kPasses>{}));
    EXPECT_TRUE(zero.empty());
}

TEST(MultiplyAdd, CarriesIntoANewLimb) {
    Limbs number;
    multiplyAdd(number, 10, 0);
    EXPECT_TRUE(number.empty());
    multiplyAdd(number, 10, 7);
    EXPECT_EQ(number, Limbs({7u}));
    number = {0xFFFFFFFFu, 0xFFFFFFFFu};
    multiplyAdd(number, 0xFFFFFFFFu,
                0xFFFFFFFFu);  // (2^64 - 1)(2^32 - 1) + 2^32 - 1 = (2^32 - 1) 2^64
    EXPECT_EQ(number, Limbs({0u, 0u, 0xFFFFFFFFu}));
    multiplyAdd(number, 2, 1);
    EXPECT_EQ(number, Limbs({1u, 0u, 0xFFFFFFFEu, 1u}));
}

TEST(Digits, ParseAndFormatZeroAndLeadingZeros) {
    EXPECT_TRUE(parseDigits("", 10).empty());
    EXPECT_TRUE(parseDigits("0000000000000000000", 10).empty());
    EXPECT_EQ(formatDigits({}, 36), "0");
    EXPECT_EQ(parseDigits("00000000100000000", 16), Limbs({0u, 1u}));
    EXPECT_EQ(formatDigits({0u, 1u}, 10), "4294967296");
    EXPECT_EQ(formatDigits({0u, 0u, 1u}, 2), "1" + std::string(64, '0'));
    EXPECT_EQ(formatDigits({0u, 0u, 1u}, 8), "2" + std::string(21, '0'));  // 2^64 = 2 * 8^21
    EXPECT_EQ(parseDigits("2" + std::string(21, '0'), 8), Limbs({0u, 0u, 1u}));
    EXPECT_EQ(formatDigits({0u, 0u, 1u}, 32), "G" + std::string(12, '0'));  // 2^64 = 16 * 32^12
    EXPECT_EQ(parseDigits("000G" + std::string(12, '0'), 32), Limbs({0u, 0u, 1u}));
}

}  // namespace
}  // namespace quorvel::convert
