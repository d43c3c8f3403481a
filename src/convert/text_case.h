#pragma once
// The text normalisation of numbers: full-width forms to ASCII, letter
// case, and bases written in Chinese numerals. Every walk takes a byte of
// 0x80 or more together with the next one as one character.

#include "convert/text.h"

namespace quorvel::convert {

// Returns `text` with full-width spaces, digits, letters and punctuation
// (and a few marks) turned into their ASCII bytes; a lone lead byte at the
// end is dropped.
Text toHalfWidth(const Text& text);

// Returns `text` with ASCII a..z upper-cased; GBK characters are untouched.
Text toUpperCase(const Text& text);

// Returns `text` with ASCII A..Z lower-cased; GBK characters are untouched.
Text toLowerCase(const Text& text);

// Returns a base 2..36 in Chinese numerals (10 is 一十, 16 is 一十六).
Text baseInWords(int base);

}  // namespace quorvel::convert
