// Path texts on Windows: "\" joins, the profile is named by the Windows
// rule, and relative names from the profile are already in native form.

#include "platform/platform.h"

namespace quorvel::platform {

char pathSeparator() { return '\\'; }

Text profileFileName(const Text& programFileName) { return windowsProfileFileName(programFileName); }

Text nativeRelativePath(const Text& profileRelativePath) { return profileRelativePath; }

}  // namespace quorvel::platform
