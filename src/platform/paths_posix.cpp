// Path texts on POSIX: "/" joins, and the profile's name and relative names
// from the profile take this system's form.

#include "platform/platform.h"

namespace quorvel::platform {

char pathSeparator() { return '/'; }

Text profileFileName(const Text& programFileName) {
    // Programs here carry no extension to replace.
    return programFileName + ".ini";
}

Text nativeRelativePath(const Text& profileRelativePath) {
    Text path = profileRelativePath;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isGbkLeadByte(static_cast<unsigned char>(path[i]))) {
            ++i;  // the trail byte may be 0x5C and is part of the character
        } else if (path[i] == '\\') {
            path[i] = '/';
        }
    }
    return path;
}

}  // namespace quorvel::platform
