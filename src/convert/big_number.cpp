#include "convert/big_number.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace quorvel::convert {
namespace {

constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::uint32_t digitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
    return static_cast<std::uint32_t>(c - 'A') + 10;
}

// How many digits of a base one limb holds, and that power of the base.
struct Chunk {
    int digits;
    std::uint32_t power;
};

Chunk chunkFor(int base) {
    Chunk chunk{0, 1};
    std::uint64_t power = 1;
    while (power * static_cast<std::uint64_t>(base) <= std::numeric_limits<std::uint32_t>::max()) {
        power *= static_cast<std::uint64_t>(base);
        ++chunk.digits;
    }
    chunk.power = static_cast<std::uint32_t>(power);
    return chunk;
}

// Bits per digit when `base` is a power of two, else 0.
int bitsPerDigit(int base) {
    const auto value = static_cast<unsigned>(base);
    return std::has_single_bit(value) ? std::countr_zero(value) : 0;
}

// Divides the two-limb number high:low (high < divisor) by a normalised
// divisor; `reciprocal` is floor((2^64 - 1) / divisor) - 2^32.
inline std::uint32_t divideTwoByOne(std::uint32_t high, std::uint32_t low, std::uint32_t divisor,
                                    std::uint32_t reciprocal, std::uint32_t& remainder) {
    const std::uint64_t estimate = static_cast<std::uint64_t>(reciprocal) * high +
                                   ((static_cast<std::uint64_t>(high) << 32) | low);
    auto quotient = static_cast<std::uint32_t>(estimate >> 32) + 1u;
    const auto estimateLow = static_cast<std::uint32_t>(estimate);
    std::uint32_t rest = low - quotient * divisor;
    // True about half the time at random: a mask, not a branch.
    const std::uint32_t over = 0u - static_cast<std::uint32_t>(rest > estimateLow);
    quotient += over;
    rest += over & divisor;
    if (rest >= divisor) {  // rare
        ++quotient;
        rest -= divisor;
    }
    remainder = rest;
    return quotient;
}

void dropZeroLimbs(Limbs& number) {
    while (!number.empty() && number.back() == 0) number.pop_back();
}

// Power-of-two bases need no arithmetic: each digit is a run of bits.
Limbs parseBits(std::string_view digits, int bits) {
    Limbs number;
    number.reserve(digits.size() * static_cast<std::size_t>(bits) / 32 + 1);
    std::uint64_t pending = 0;
    int pendingBits = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
        pending |= static_cast<std::uint64_t>(digitValue(digits[i])) << pendingBits;
        pendingBits += bits;
        if (pendingBits >= 32) {
            number.push_back(static_cast<std::uint32_t>(pending));
            pending >>= 32;
            pendingBits -= 32;
        }
    }
    if (pendingBits > 0) number.push_back(static_cast<std::uint32_t>(pending));
    dropZeroLimbs(number);
    return number;
}

Limbs parseChunks(std::string_view digits, int base) {
    const Chunk chunk = chunkFor(base);
    const auto chunkDigits = static_cast<std::size_t>(chunk.digits);
    const auto radix = static_cast<std::uint32_t>(base);
    Limbs number;
    number.reserve(digits.size() / chunkDigits + 1);

    // The first chunk takes the odd digits so that every later one is whole.
    std::size_t length = digits.size() % chunkDigits;
    if (length == 0) length = chunkDigits;
    for (std::size_t pos = 0; pos < digits.size(); pos += length, length = chunkDigits) {
        std::uint32_t value = 0;
        std::uint32_t scale = 1;
        for (std::size_t i = pos; i < pos + length; ++i) {
            value = value * radix + digitValue(digits[i]);
            scale *= radix;
        }
        multiplyAdd(number, scale, value);
    }
    return number;
}

// The digits of `number`, least significant first, a run of bits each.
std::string reversedBits(const Limbs& number, int bits) {
    const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
    std::string reversed;
    reversed.reserve(number.size() * 32 / static_cast<std::size_t>(bits) + 1);
    std::uint64_t pending = 0;
    int pendingBits = 0;
    std::size_t next = 0;
    while (next < number.size() || pendingBits > 0) {
        if (pendingBits < bits && next < number.size()) {
            pending |= static_cast<std::uint64_t>(number[next++]) << pendingBits;
            pendingBits += 32;
        }
        reversed.push_back(kDigits[pending & mask]);
        pending >>= bits;
        pendingBits -= bits;
    }
    return reversed;
}

// The digits of `number`, least significant first, in whole chunks.
std::string reversedChunks(Limbs number, int base) {
    const Chunk chunk = chunkFor(base);
    const LimbDivisor divisor(chunk.power);
    const auto radix = static_cast<std::uint32_t>(base);
    std::string reversed;
    reversed.reserve(number.size() * 32 +
                     static_cast<std::size_t>(chunk.digits) * LimbDivisor::kPasses);
    while (!number.empty()) {
        for (std::uint32_t value : divisor.divideRepeatedly(number)) {
            for (int i = 0; i < chunk.digits; ++i) {
                reversed.push_back(kDigits[value % radix]);
                value /= radix;
            }
        }
    }
    return reversed;
}

}  // namespace

LimbDivisor::LimbDivisor(std::uint32_t divisor)
    : normalised_(divisor << std::countl_zero(divisor)),
      reciprocal_(static_cast<std::uint32_t>(
          std::numeric_limits<std::uint64_t>::max() / normalised_ - (std::uint64_t{1} << 32))),
      shift_(std::countl_zero(divisor)) {}

// The remainder is kept shifted up like the divisor: dividing
// number * 2^shift by divisor * 2^shift gives the same quotient, and each
// shifted limb spills its top bits into the (shifted) remainder.
std::uint32_t LimbDivisor::divideInPlace(Limbs& number) const {
    std::uint32_t remainder = 0;
    const int back = 31 - shift_;  // u >> (32 - shift) as (u >> 1) >> back, also for shift 0
    for (std::size_t i = number.size(); i-- > 0;) {
        const std::uint32_t limb = number[i];
        number[i] = divideTwoByOne(remainder | ((limb >> 1) >> back), limb << shift_, normalised_,
                                   reciprocal_, remainder);
    }
    dropZeroLimbs(number);
    return remainder >> shift_;
}

std::array<std::uint32_t, LimbDivisor::kPasses> LimbDivisor::divideRepeatedly(Limbs& number) const {
    std::array<std::uint32_t, kPasses> remainders{};
    const int back = 31 - shift_;
    for (std::size_t i = number.size(); i-- > 0;) {
        std::uint32_t limb = number[i];
        for (auto& remainder : remainders) {
            limb = divideTwoByOne(remainder | ((limb >> 1) >> back), limb << shift_, normalised_,
                                  reciprocal_, remainder);
        }
        number[i] = limb;
    }
    dropZeroLimbs(number);
    for (auto& remainder : remainders) remainder >>= shift_;
    return remainders;
}

void multiplyAdd(Limbs& number, std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (auto& limb : number) {
        const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) number.push_back(static_cast<std::uint32_t>(carry));
}

Limbs parseDigits(std::string_view digits, int base) {
    const int bits = bitsPerDigit(base);
    return bits != 0 ? parseBits(digits, bits) : parseChunks(digits, base);
}

std::string formatDigits(Limbs number, int base) {
    const int bits = bitsPerDigit(base);
    std::string digits =
        bits != 0 ? reversedBits(number, bits) : reversedChunks(std::move(number), base);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    if (digits.empty()) digits.push_back('0');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

}  // namespace quorvel::convert
