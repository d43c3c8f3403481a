#pragma once
// UTF-8: reading one character at a time and writing code points.

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::convert {

// One character read from the front of UTF-8 bytes.
struct Utf8Char {
    char32_t code = 0;        // the code point; meaningless when length is 0
    std::size_t length = 0;   // bytes it takes (1..4); 0 when ill-formed
};

// Reads the character at the front of `bytes` under Unicode's rules for
// well-formed UTF-8. Invalid input is never decoded: an overlong form, an
// encoded surrogate, a code above U+10FFFF, a stray continuation byte, a
// lead byte C0, C1 or F5..FF, or a sequence cut short (by a wrong byte or
// the end) gives length 0, and the empty input does too. What to do with
// such bytes is the caller's choice (the program's callers take the front
// byte as one bad character and read on after it).
Utf8Char decodeUtf8(std::string_view bytes);

// Returns true when `bytes` is well-formed UTF-8 throughout (the empty
// text and ASCII are); false at the first sequence decodeUtf8 refuses.
bool isWellFormedUtf8(std::string_view bytes);

// Appends the UTF-8 form of `code` to `out`. Expects a Unicode scalar value
// (not a surrogate, at most U+10FFFF); larger values are cut to 21 bits.
void appendUtf8(std::string& out, char32_t code);

}  // namespace quorvel::convert
