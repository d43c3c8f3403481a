#pragma once
// Texts for a console: what a command-line program prints goes out in the
// encoding the console shows. Its own header, beside platform.h, so that
// the window program's port is left as it is.

#include <string>
#include <string_view>

#include "convert/text.h"

namespace quorvel::platform {

// Returns `gbk` as UTF-8, what a command-line program's output is made of:
// code page 936 named explicitly for the GBK side; a byte sequence that is
// no GBK character becomes U+FFFD.
std::string consoleText(const Text& gbk);

enum class StandardStream { Output, Error };

// Writes `utf8` to the standard stream: to a Windows console through the
// wide console API (any code page shows it, where the font has the
// characters); elsewhere (a file, a pipe, a POSIX terminal) as UTF-8 bytes.
// Returns false when the stream took less than all of it.
bool writeStandardStream(StandardStream stream, std::string_view utf8);

// Returns true when the standard error stream goes to a terminal (a
// console window on Windows), where a progress line may be redrawn.
bool standardErrorIsTerminal();

}  // namespace quorvel::platform
