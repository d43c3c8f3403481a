#pragma once
// Byte strings as hexadecimal text, and byte strings as text.

#include <optional>

#include "convert/text.h"

namespace quorvel::convert {

// Returns two upper-case hex digits per byte, no separators.
Text bytesToHex(const ByteString& bytes);

// Returns the bytes of the leading whole pairs of hex digits (either case),
// stopping at the first pair that is not two hex digits.
ByteString hexToBytes(const Text& text);

// Returns the bytes when `text` is wholly pairs of hex digits and not
// empty; nothing otherwise (odd length, a blank, any other character).
std::optional<ByteString> strictHexToBytes(const Text& text);

// Returns the bytes before the first zero byte.
Text bytesToText(const ByteString& bytes);

}  // namespace quorvel::convert
