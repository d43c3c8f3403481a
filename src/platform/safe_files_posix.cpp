// Durable copies, renames, appends and lengths over POSIX calls, with
// copy_file_range on Linux and a read/write loop where it is refused.

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "platform/safe_files.h"

namespace quorvel::platform {

namespace {

constexpr std::int64_t kCopyPiece = 8 << 20;

// A write past RLIMIT_FSIZE raises SIGXFSZ, which would end the process;
// ignored, the write fails with EFBIG and is reported as a full disk.
void ignoreFileSizeSignal() {
    static const bool done = [] {
        struct sigaction current {};
        if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            sigaction(SIGXFSZ, &ignore, nullptr);
        }
        return true;
    }();
    (void)done;
}

FileFault faultOf(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileFault::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileFault::Denied;
        case EEXIST:
            return FileFault::Exists;
        default:
            return FileFault::Other;
    }
}

FileFault lastFault() { return faultOf(errno); }

// Closes `fd` keeping errno as the failure before it set it.
void closeKeepingError(int fd) {
    const int saved = errno;
    close(fd);
    errno = saved;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = write(fd, data, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = ENOSPC;
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// The folder part of `path` ("." when it has none).
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Flushes a folder, so that a name made or changed in it survives a crash.
void flushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Copies `size` bytes from `in` to `out` with copy_file_range, falling back
// to reads and writes when the kernel or the file system refuses it.
bool copyContents(int in, int out, std::int64_t size, const ByteProgress& progress) {
    std::int64_t done = 0;
    bool fast = true;
    std::vector<char> buffer;
    while (done < size) {
        const auto want = static_cast<std::size_t>(std::min(size - done, kCopyPiece));
        ssize_t got = -1;
        if (fast) {
            got = copy_file_range(in, nullptr, out, nullptr, want, 0);
            if (got < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                fast = false;
                continue;
            }
        } else {
            if (buffer.empty()) buffer.resize(static_cast<std::size_t>(kCopyPiece));
            got = read(in, buffer.data(), want);
            if (got > 0 && !writeAll(out, buffer.data(), static_cast<std::size_t>(got))) return false;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;  // the source shrank meanwhile: what is there is copied
        done += got;
        if (progress) progress(done, size);
    }
    if (progress && size == 0) progress(0, 0);  // nothing to copy is the whole of it
    return true;
}

}  // namespace

Text userBackupFolder() {
    const char* dataHome = getenv("XDG_DATA_HOME");
    std::string base;
    // The XDG rule: a relative value is to be ignored.
    if (dataHome != nullptr && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = getenv("HOME");
        if (home == nullptr || home[0] != '/') return Text();
        base = std::string(home) + "/.local/share";
    }
    return utf8ToGbk(base + "/quorvel/backups");
}

FileFault createFolders(const Text& path) {
    const std::string native = gbkToUtf8(path);
    if (native.empty()) return FileFault::Other;
    for (std::size_t at = 1; at <= native.size(); ++at) {
        if (at < native.size() && native[at] != '/') continue;
        const std::string part = native.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return lastFault();
    }
    struct stat info {};
    if (stat(native.c_str(), &info) != 0) return lastFault();
    return S_ISDIR(info.st_mode) ? FileFault::None : FileFault::Exists;
}

FileFault copyFileFlushed(const Text& from, const Text& to, const ByteProgress& progress) {
    ignoreFileSizeSignal();
    const int in = ::open(gbkToUtf8(from).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (in < 0) return lastFault();
    struct stat info {};
    if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(in);
        return FileFault::Other;
    }
    const std::string target = gbkToUtf8(to);
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0666);
    if (out < 0) {
        closeKeepingError(in);
        return lastFault();
    }
    const bool copied = copyContents(in, out, static_cast<std::int64_t>(info.st_size), progress) && fsync(out) == 0;
    const FileFault fault = copied ? FileFault::None : lastFault();
    close(in);
    if (close(out) != 0 && copied) return lastFault();
    if (!copied) unlink(target.c_str());
    return fault;
}

FileFault renameNoReplace(const Text& from, const Text& to) {
    const std::string source = gbkToUtf8(from);
    const std::string target = gbkToUtf8(to);
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) return lastFault();
        // A file system without the flag: a hard link fails on a taken name too.
        if (link(source.c_str(), target.c_str()) != 0) return lastFault();
        unlink(source.c_str());
    }
    flushFolder(folderOf(target));
    return FileFault::None;
}

bool removeFile(const Text& path) {
    return unlink(gbkToUtf8(path).c_str()) == 0 || errno == ENOENT;
}

FileFault appendFlushed(const Text& path, const ByteString& bytes) {
    ignoreFileSizeSignal();
    const std::string native = gbkToUtf8(path);
    const int fd = ::open(native.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) return lastFault();
    struct stat before {};
    const bool fresh = fstat(fd, &before) == 0 && before.st_size == 0;
    const bool done = writeAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    const FileFault fault = done ? FileFault::None : lastFault();
    close(fd);
    if (done && fresh) flushFolder(folderOf(native));
    return fault;
}

FileFault setFileLength(const Text& path, std::int64_t length) {
    if (length < 0) return FileFault::Other;
    ignoreFileSizeSignal();
    const int fd = ::open(gbkToUtf8(path).c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return lastFault();
    const bool done = ftruncate(fd, static_cast<off_t>(length)) == 0 && fsync(fd) == 0;
    const FileFault fault = done ? FileFault::None : lastFault();
    close(fd);
    return fault;
}

std::optional<ByteString> readFilePart(const Text& path, std::int64_t offset, std::int32_t count) {
    if (offset < 0 || count < 0) return std::nullopt;
    const int fd = ::open(gbkToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    ByteString bytes(static_cast<std::size_t>(count), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = pread(fd, bytes.data() + filled, bytes.size() - filled,
                                  static_cast<off_t>(offset + static_cast<std::int64_t>(filled)));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    close(fd);
    bytes.resize(filled);
    return bytes;
}

}  // namespace quorvel::platform
