// Path texts the same on every system: the profile's name by the Windows rule.

#include "platform/platform.h"

namespace quorvel::platform {

Text windowsProfileFileName(const Text& programFileName) {
    // The last three bytes go whatever they are, as the Windows build has it.
    if (programFileName.size() <= 3) return "ini";
    return programFileName.substr(0, programFileName.size() - 3) + "ini";
}

}  // namespace quorvel::platform
