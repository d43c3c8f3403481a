// Console texts on POSIX: terminals and pipes here take UTF-8.

#include <unistd.h>

#include <cstdio>

#include "platform/console_text.h"
#include "platform/platform.h"

namespace quorvel::platform {

std::string consoleText(const Text& gbk) { return gbkToUtf8(gbk); }

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

bool writeStandardStream(StandardStream stream, std::string_view utf8) {
    std::FILE* file = stream == StandardStream::Output ? stdout : stderr;
    const bool written = std::fwrite(utf8.data(), 1, utf8.size(), file) == utf8.size();
    return std::fflush(file) == 0 && written;
}

}  // namespace quorvel::platform
