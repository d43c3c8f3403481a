// The program's own place and the current directory.

#include <errno.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace quorvel::platform {

namespace {

// Returns the target of the link at `link`, or the empty text.
std::string readLink(const char* link) {
    std::string target(256, '\0');
    for (;;) {
        ssize_t got = readlink(link, target.data(), target.size());
        if (got < 0) return {};
        if (static_cast<std::size_t>(got) < target.size()) {
            target.resize(static_cast<std::size_t>(got));
            return target;
        }
        target.resize(target.size() * 2);  // may have been cut: try larger
    }
}

}  // namespace

ProgramLocation programLocation() {
    const std::string path = readLink("/proc/self/exe");
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    ProgramLocation location;
    location.directory = utf8ToGbk(slash == 0 ? std::string("/") : path.substr(0, slash));
    location.fileName = utf8ToGbk(path.substr(slash + 1));
    return location;
}

bool enterProgramDirectory() {
    const std::string path = readLink("/proc/self/exe");
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    return chdir(slash == 0 ? "/" : path.substr(0, slash).c_str()) == 0;
}

bool setCurrentDirectory(const Text& directory) {
    if (directory.empty()) return false;
    return chdir(gbkToUtf8(directory).c_str()) == 0;
}

Text currentDirectory() {
    char* path = getcwd(nullptr, 0);  // glibc allocates a buffer that fits
    if (path == nullptr) return {};
    Text directory = utf8ToGbk(path);
    std::free(path);
    return directory;
}

}  // namespace quorvel::platform
