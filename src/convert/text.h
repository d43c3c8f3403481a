#pragma once
// The two value types every layer passes around.

#include <string>

namespace quorvel {

// A text: bytes in the GBK code page (code page 936), compared bytewise.
// A missing text and the empty text are the same thing.
using Text = std::string;

// A counted byte string; may be empty and may hold zero bytes.
using ByteString = std::string;

}  // namespace quorvel
