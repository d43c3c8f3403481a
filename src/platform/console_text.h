#pragma once
// Texts for a console: what a command-line program prints goes out in the
// encoding the console shows. Its own header, beside platform.h, so that
// the window program's port is left as it is.

#include <string>

#include "convert/text.h"

namespace quorvel::platform {

// Returns `gbk` in the encoding the console shows: UTF-8 on POSIX; on
// Windows the console's output code page (GetConsoleOutputCP), through
// UTF-16, code page 936 named explicitly for the GBK side; a character the
// console's page lacks becomes "?", a byte sequence that is no GBK
// character U+FFFD (or its page's stand-in).
std::string consoleText(const Text& gbk);

// Returns true when the standard error stream goes to a terminal (a
// console window on Windows), where a progress line may be redrawn.
bool standardErrorIsTerminal();

}  // namespace quorvel::platform
