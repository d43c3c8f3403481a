// File stamps and the clock they are compared against.

#include <sys/stat.h>
#include <time.h>

#include "platform/file_stamp_posix.h"
#include "platform/platform.h"

namespace quorvel::platform {

FileStamp posix::stampOfStat(const struct stat& info) {
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modifiedNanoseconds =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    // The device number names the file system, the inode number the file.
    stamp.identity.volume = static_cast<std::uint64_t>(info.st_dev);
    stamp.identity.file = static_cast<std::uint64_t>(info.st_ino);
    return stamp;
}

std::optional<FileStamp> fileStamp(const Text& path) {
    if (path.empty()) return std::nullopt;
    struct stat info {};
    if (stat(gbkToUtf8(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return posix::stampOfStat(info);
}

std::int64_t nowNanoseconds() {
    // File times are taken from the realtime clock (at its coarse tick).
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace quorvel::platform
