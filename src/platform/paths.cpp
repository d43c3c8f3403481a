// Path texts: joining, the profile's name, relative names from the profile.

#include "platform/platform.h"

namespace quorvel::platform {

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

}  // namespace

Text joinPath(const Text& directory, const Text& name) {
    Text joined;
    joined.reserve(directory.size() + 1 + name.size());
    joined += directory;
    joined += kSeparator;
    joined += name;
    return joined;
}

Text windowsProfileFileName(const Text& programFileName) {
    // The last three bytes go whatever they are, as the Windows build has it.
    if (programFileName.size() <= 3) return "ini";
    return programFileName.substr(0, programFileName.size() - 3) + "ini";
}

Text profileFileName(const Text& programFileName) {
#ifdef _WIN32
    return windowsProfileFileName(programFileName);
#else
    // Programs here carry no extension to replace.
    return programFileName + ".ini";
#endif
}

Text nativeRelativePath(const Text& profileRelativePath) {
#ifdef _WIN32
    return profileRelativePath;
#else
    Text path = profileRelativePath;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isGbkLeadByte(static_cast<unsigned char>(path[i]))) {
            ++i;  // the trail byte may be 0x5C and is part of the character
        } else if (path[i] == '\\') {
            path[i] = '/';
        }
    }
    return path;
#endif
}

}  // namespace quorvel::platform
