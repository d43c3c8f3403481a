#pragma once
// The value types every layer passes around, and the byte tests that every
// walk over a text's characters shares.

#include <string>

namespace quorvel {

// A text: bytes in the GBK code page (code page 936), compared bytewise.
// A missing text and the empty text are the same thing.
using Text = std::string;

// A counted byte string; may be empty and may hold zero bytes.
using ByteString = std::string;

// Two lead-byte rules, both deliberate:
// True for the first byte of a GBK double-byte character (0x81..0xFE), as
// the system's profile functions and file names read code page 936.
inline constexpr bool isGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
// True for a byte that the number and field walks take with the next one
// (0x80..0xFF): those walks were written to treat any high byte as a lead.
inline constexpr bool isHighByte(unsigned char byte) { return byte >= 0x80; }

// True for the ASCII white space: space, tab, LF, VT, FF and CR.
inline constexpr bool isAsciiWhiteSpace(unsigned char byte) {
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// Returns `byte` with A..Z lowered; every other byte as it is.
inline constexpr unsigned char asciiLower(unsigned char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Returns `byte` with a..z raised; every other byte as it is.
inline constexpr unsigned char asciiUpper(unsigned char byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

}  // namespace quorvel
