#pragma once
// A number item: an item whose value the user may type, as its 数值 key
// describes it, 数值=TYPE[|MIN|MAX][|be]: TYPE one of u8 u16 u32 u64 i8
// i16 i32 i64 (any letter case), MIN and MAX decimal bounds within the
// type (both or neither), "be" for a number stored most significant byte
// first.

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

#include "convert/text.h"

namespace quorvel::profile {

// A whole number from -2^63 to 2^64 - 1: what any of the types holds.
struct WholeNumber {
    bool negative = false;     // never true for zero
    std::uint64_t magnitude = 0;

    friend bool operator==(const WholeNumber&, const WholeNumber&) = default;
    friend std::strong_ordering operator<=>(const WholeNumber& a, const WholeNumber& b);
};

struct NumberFormat {
    int bytes = 4;  // 1, 2, 4 or 8
    bool isSigned = false;
    bool bigEndian = false;
    WholeNumber min;
    WholeNumber max;
};

// Why a 数值 value gives no number item.
enum class NumberFormatProblem {
    None,
    UnknownType,       // the first field is no type the program knows
    BadBound,          // a bound is not a whole number, or only one is given
    BoundOutsideType,  // a bound the type cannot hold
    MinAboveMax,
    UnknownOption,     // a field after the bounds other than "be"
};

struct NumberFormatReading {
    std::optional<NumberFormat> format;  // nothing for an empty value or a problem
    NumberFormatProblem problem = NumberFormatProblem::None;
};

// Returns the format `value` (a 数值 key's value) describes; an empty value
// gives no format and no problem, a value with a problem no format (the
// item is then a plain one, as without the key).
NumberFormatReading readNumberFormat(std::string_view value);

// Returns the number `text` names in the one form accepted: ASCII decimal
// digits, a "-" before them for a negative number; nothing for anything
// else (empty, spaces, "+", an exponent, full-width digits, a value past
// 2^64 - 1 or below -2^63).
std::optional<WholeNumber> parseWholeNumber(std::string_view text);

// Returns the bytes that store `number` in `format`; nothing when it lies
// outside the format's bounds.
std::optional<ByteString> numberBytes(const NumberFormat& format, WholeNumber number);

// Returns the number that `bytes` (format.bytes of them) store in
// `format`; nothing for another count of bytes.
std::optional<WholeNumber> numberOfBytes(const NumberFormat& format, std::string_view bytes);

// Returns `number` in decimal, "-" first for a negative one.
Text wholeNumberText(WholeNumber number);

}  // namespace quorvel::profile
