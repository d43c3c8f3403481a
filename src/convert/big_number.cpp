#include "convert/big_number.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace quorvel::convert {
namespace {

constexpr std::uint64_t kLimbBase = std::uint64_t{1} << 32;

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

std::uint32_t digitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
    return static_cast<std::uint32_t>(c - 'A') + 10;
}

constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Divides the two-limb number high:low (high < divisor) by a normalised
// divisor; `reciprocal` is floor((2^64 - 1) / divisor) - 2^32.
inline std::uint32_t divideTwoByOne(std::uint32_t high, std::uint32_t low, std::uint32_t divisor,
                                    std::uint32_t reciprocal, std::uint32_t& remainder) {
    const std::uint64_t estimate = static_cast<std::uint64_t>(reciprocal) * high +
                                   ((static_cast<std::uint64_t>(high) << 32) | low);
    auto quotient = static_cast<std::uint32_t>(estimate >> 32) + 1u;
    const auto estimateLow = static_cast<std::uint32_t>(estimate);
    std::uint32_t rest = low - quotient * divisor;
    if (rest > estimateLow) {
        --quotient;
        rest += divisor;
    }
    if (rest >= divisor) {
        ++quotient;
        rest -= divisor;
    }
    remainder = rest;
    return quotient;
}

}  // namespace

LimbDivisor::LimbDivisor(std::uint32_t divisor)
    : normalised_(divisor << std::countl_zero(divisor)),
      reciprocal_(static_cast<std::uint32_t>(std::numeric_limits<std::uint64_t>::max() /
                                                 (divisor << std::countl_zero(divisor)) -
                                             kLimbBase)),
      shift_(std::countl_zero(divisor)) {}

std::uint32_t LimbDivisor::divideInPlace(Limbs& number) const {
    const std::size_t count = number.size();
    if (count == 0) return 0;
    std::uint32_t remainder = 0;
    if (shift_ == 0) {
        for (std::size_t i = count; i-- > 0;) {
            number[i] = divideTwoByOne(remainder, number[i], normalised_, reciprocal_, remainder);
        }
    } else {
        // Divide number * 2^shift by divisor * 2^shift: same quotient, and
        // the remainder comes out shifted by as much.
        const int back = 32 - shift_;
        remainder = number[count - 1] >> back;
        for (std::size_t i = count; i-- > 0;) {
            std::uint32_t low = number[i] << shift_;
            if (i > 0) low |= number[i - 1] >> back;
            number[i] = divideTwoByOne(remainder, low, normalised_, reciprocal_, remainder);
        }
        remainder >>= shift_;
    }
    if (number.back() == 0) number.pop_back();
    return remainder;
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
    const Chunk chunk = chunkFor(base);
    const auto chunkDigits = static_cast<std::size_t>(chunk.digits);
    Limbs number;
    number.reserve(digits.size() / chunkDigits + 1);

    // The first chunk takes the odd digits so that every later one is whole.
    std::size_t length = digits.size() % chunkDigits;
    if (length == 0) length = chunkDigits;
    for (std::size_t pos = 0; pos < digits.size(); pos += length, length = chunkDigits) {
        std::uint32_t value = 0;
        std::uint32_t scale = 1;
        for (std::size_t i = pos; i < pos + length; ++i) {
            value = value * static_cast<std::uint32_t>(base) + digitValue(digits[i]);
            scale *= static_cast<std::uint32_t>(base);
        }
        multiplyAdd(number, scale, value);
    }
    return number;
}

std::string formatDigits(Limbs number, int base) {
    if (number.empty()) return "0";
    const Chunk chunk = chunkFor(base);
    const LimbDivisor divisor(chunk.power);
    const auto radix = static_cast<std::uint32_t>(base);

    // Digits come least significant first; reversed at the end.
    std::string reversed;
    reversed.reserve(number.size() * 32 + 1);
    while (!number.empty()) {
        std::uint32_t value = divisor.divideInPlace(number);
        if (number.empty()) {
            while (value != 0) {
                reversed.push_back(kDigits[value % radix]);
                value /= radix;
            }
        } else {
            for (int i = 0; i < chunk.digits; ++i) {
                reversed.push_back(kDigits[value % radix]);
                value /= radix;
            }
        }
    }
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

}  // namespace quorvel::convert
