#pragma once
// GBK and UTF-16 on Windows, through code page 936 named explicitly (never
// the system's ANSI page): what every *_windows.cpp file converts with.

#include <string>
#include <string_view>

#include "convert/text.h"

namespace quorvel::platform::windows {

// Returns `gbk` as UTF-16; 0x80 is the euro sign, a byte sequence that is
// no GBK character becomes U+FFFD (one for an unmapped pair, one per other
// bad byte).
std::wstring gbkToWide(std::string_view gbk);

// Returns UTF-16 as GBK; each character GBK lacks (a surrogate pair counts
// as one) and each unpaired surrogate becomes "?". `lossless`, when given,
// tells whether nothing was replaced.
Text wideToGbk(std::wstring_view wide, bool* lossless = nullptr);

}  // namespace quorvel::platform::windows
