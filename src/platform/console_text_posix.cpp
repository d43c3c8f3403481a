// Console texts on POSIX: terminals and pipes here take UTF-8.

#include <unistd.h>

#include "platform/console_text.h"
#include "platform/platform.h"

namespace quorvel::platform {

std::string consoleText(const Text& gbk) { return gbkToUtf8(gbk); }

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace quorvel::platform
