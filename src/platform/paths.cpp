// Path texts the same on every system: joining with the port's separator,
// the profile's name by the Windows rule, and separators in GBK text.

#include "platform/gbk_separator.h"
#include "platform/platform.h"

namespace quorvel::platform {

Text joinPath(const Text& directory, const Text& name) {
    Text joined;
    joined.reserve(directory.size() + 1 + name.size());
    joined += directory;
    joined += pathSeparator();
    joined += name;
    return joined;
}

Text windowsProfileFileName(const Text& programFileName) {
    // The last three bytes go whatever they are, as the Windows build has it.
    if (programFileName.size() <= 3) return "ini";
    return programFileName.substr(0, programFileName.size() - 3) + "ini";
}

std::size_t lastGbkSeparator(const Text& path, char separator) {
    std::size_t last = Text::npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isGbkLeadByte(static_cast<unsigned char>(path[i]))) {
            ++i;  // the trail byte may be 0x5C and is part of the character
        } else if (path[i] == separator) {
            last = i;
        }
    }
    return last;
}

}  // namespace quorvel::platform
