#pragma once
// Exact non-negative integers of any size as 32-bit limbs, least
// significant first, with just what base conversion needs (digits of a
// power-of-two base map straight to bits; other bases go in chunks of the
// largest power of the base that fits in a limb). Our own small
// routine: the core must build on Windows without a big-number library.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::convert {

// Limbs of a number, least significant first; no zero limb on top, so the
// number zero has no limbs at all.
using Limbs = std::vector<std::uint32_t>;

// Division by one fixed 32-bit divisor through a precomputed reciprocal
// (Möller and Granlund's invariant division): a hardware divide per limb
// would make long conversions several times slower.
class LimbDivisor {
public:
    // `divisor` must not be 0.
    explicit LimbDivisor(std::uint32_t divisor);

    // Replaces `number` by its quotient, drops a zero limb left on top and
    // returns the remainder.
    std::uint32_t divideInPlace(Limbs& number) const;

    // Divides `number` by the divisor kPasses times over in one sweep (the
    // passes overlap in the processor, which one pass at a time cannot),
    // drops zero limbs left on top and returns the remainders, first
    // pass first.
    static constexpr int kPasses = 4;
    std::array<std::uint32_t, kPasses> divideRepeatedly(Limbs& number) const;

private:
    std::uint32_t normalised_;  // the divisor shifted up to its top bit
    std::uint32_t reciprocal_;
    int shift_;
};

// Sets `number` to number * factor + addend.
void multiplyAdd(Limbs& number, std::uint32_t factor, std::uint32_t addend);

// Returns the number that `digits` writes in `base` (2..36); every byte must
// be an upper-case digit of that base (callers check first). The empty text
// is zero.
Limbs parseDigits(std::string_view digits, int base);

// Returns `number` written in `base` (2..36) with upper-case letters and no
// leading zeros; zero gives "0".
std::string formatDigits(Limbs number, int base);

}  // namespace quorvel::convert
