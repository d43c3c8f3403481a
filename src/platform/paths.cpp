// Path texts the same on every system: joining with the port's separator,
// splitting a path into folder and name, the profile's name by the Windows
// rule, and separators in GBK text.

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

ProgramLocation locationOfPath(const Text& path) {
    const std::size_t cut = lastGbkSeparator(path, pathSeparator());
    if (cut == Text::npos) return {};
    const bool atDriveRoot = cut == 2 && path[1] == ':';
    ProgramLocation location;
    location.directory = path.substr(0, cut == 0 || atDriveRoot ? cut + 1 : cut);
    location.fileName = path.substr(cut + 1);
    return location;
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
