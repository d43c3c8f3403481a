#pragma once
// Finding path separators in GBK text: a byte that is the second byte of a
// two-byte character (誠 is D5 5C) is never a separator.

#include <cstddef>

#include "convert/text.h"

namespace quorvel::platform {

// Returns the index of the last single-byte `separator` in `path`, or
// Text::npos when there is none.
std::size_t lastGbkSeparator(const Text& path, char separator);

}  // namespace quorvel::platform
