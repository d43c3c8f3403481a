// Console texts on POSIX: terminals and pipes here take UTF-8.

#include "platform/console_text.h"
#include "platform/platform.h"

namespace quorvel::platform {

std::string consoleText(const Text& gbk) { return gbkToUtf8(gbk); }

}  // namespace quorvel::platform
