#pragma once
// GBK texts to and from the system's UTF-16. The program's texts are GBK
// bytes (code page 936, named explicitly, so the user's locale never
// matters); the system draws and hands out UTF-16, so the window code
// converts here and nowhere else.

#include <string>

#include "convert/text.h"

namespace quorvel::ui::win32 {

// Returns the GBK text as UTF-16; bytes that are no GBK character become
// U+FFFD (or the system's default character for code page 936).
std::wstring toWide(const Text& gbk);

// Returns the UTF-16 text as GBK; a character GBK lacks becomes "?" (never a
// look-alike), and `lossless`, when given, tells whether none did.
Text toGbk(const std::wstring& wide, bool* lossless = nullptr);

}  // namespace quorvel::ui::win32
