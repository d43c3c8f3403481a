#pragma once
// The two value types every layer passes around, and the GBK lead-byte
// test that every walk over a text's characters shares.

#include <string>

namespace quorvel {

// A text: bytes in the GBK code page (code page 936), compared bytewise.
// A missing text and the empty text are the same thing.
using Text = std::string;

// A counted byte string; may be empty and may hold zero bytes.
using ByteString = std::string;

// True for the first byte of a GBK double-byte character (0x81..0xFE).
inline constexpr bool isGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace quorvel
