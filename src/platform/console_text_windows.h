#pragma once
// The conversion behind consoleText on Windows, for any code page.

#include <string>

#include "convert/text.h"

namespace quorvel::platform::windows {

// Returns `gbk` (read through code page 936) in code page `page`; a
// character the page lacks becomes its stand-in ("?"); the empty text when
// the system knows no such page.
std::string gbkInCodePage(const Text& gbk, unsigned page);

}  // namespace quorvel::platform::windows
