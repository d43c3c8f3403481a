// The target file over POSIX descriptors: an existing regular file opened
// read-write, never created or truncated, with 32-bit signed offsets.

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/platform.h"

namespace quorvel::platform {

namespace {

constexpr std::int64_t kLargestOffset = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kReadChunk = 1 << 20;

// A write past RLIMIT_FSIZE raises SIGXFSZ, which would end the process;
// with the signal ignored the write fails with EFBIG and is reported.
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

int descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

// True when writing [offset, end) would pass the process's file size limit;
// checked first so that such a write changes nothing instead of a part.
bool passesFileSizeLimit(std::int64_t end) {
    rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
    return static_cast<std::uint64_t>(end) > static_cast<std::uint64_t>(limit.rlim_cur);
}

// How many of `count` bytes from `start` may be read: never to a position
// past what an int32 can hold.
std::int64_t readableCount(std::int64_t start, std::int32_t count) {
    return std::min<std::int64_t>(count, kLargestOffset - start);
}

// Reads `wanted` bytes at `start` into `buffer`, going on after interrupted
// and short reads; returns the count read (fewer at the end of the file),
// or -1 when a read fails.
std::int64_t readAt(int fd, char* buffer, std::int64_t wanted, std::int64_t start) {
    std::int64_t filled = 0;
    while (filled < wanted) {
        ssize_t got = pread(fd, buffer + filled, static_cast<std::size_t>(wanted - filled), start + filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        filled += got;
    }
    return filled;
}

}  // namespace

std::unique_ptr<TargetFile> TargetFile::open(const Text& path) {
    if (path.empty()) return nullptr;
    // "*" and "?" name no file on Windows, and "?" is what a character
    // without a GBK form becomes: such a path must not open a file that
    // happens to be named with a real "?".
    if (path.find_first_of("*?") != Text::npos) return nullptr;
    ignoreFileSizeSignal();
    // O_NONBLOCK keeps a FIFO from hanging the open; only regular files pass.
    int fd = ::open(gbkToUtf8(path).c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat info {};
    bool usable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kLargestOffset;
    if (usable) {
        int flags = fcntl(fd, F_GETFL);
        usable = flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
    }
    if (!usable) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<TargetFile>(new TargetFile(fd));
}

TargetFile::TargetFile(std::intptr_t handle) : handle_(handle) {}

TargetFile::~TargetFile() { close(descriptor(handle_)); }

void TargetFile::seekFromStart(std::int32_t offset) {
    if (offset < 0) return;
    position_ = offset;
}

std::int32_t TargetFile::position() const { return position_; }

std::int32_t TargetFile::length() const {
    struct stat info {};
    // Another program may have grown the file past what a position can hold.
    if (fstat(descriptor(handle_), &info) != 0 || info.st_size > kLargestOffset) return -1;
    return static_cast<std::int32_t>(info.st_size);
}

ByteString TargetFile::readBytes(std::int32_t count) {
    if (count <= 0) return {};
    const int fd = descriptor(handle_);
    const std::int64_t start = position_;
    const std::int64_t wanted = readableCount(start, count);
    ByteString bytes;
    std::int64_t filled = 0;
    while (filled < wanted) {
        // Grow in chunks: a large count near the end must not allocate it all.
        const std::int64_t chunk = std::min(wanted - filled, kReadChunk);
        bytes.resize(static_cast<std::size_t>(filled + chunk));
        const std::int64_t got = readAt(fd, bytes.data() + filled, chunk, start + filled);
        if (got < 0) return {};
        filled += got;
        if (got < chunk) break;  // the end of the file
    }
    bytes.resize(static_cast<std::size_t>(filled));
    position_ = static_cast<std::int32_t>(start + filled);
    return bytes;
}

std::int32_t TargetFile::readInto(char* buffer, std::int32_t capacity) {
    if (capacity <= 0) return 0;
    const std::int64_t start = position_;
    const std::int64_t got =
        readAt(descriptor(handle_), buffer, readableCount(start, capacity), start);
    if (got < 0) return 0;
    position_ = static_cast<std::int32_t>(start + got);
    return static_cast<std::int32_t>(got);
}

bool TargetFile::writeBytes(const ByteString& bytes) {
    if (bytes.empty()) return true;
    const std::int64_t start = position_;
    const auto size = static_cast<std::int64_t>(bytes.size());
    if (size > kLargestOffset - start) return false;
    if (passesFileSizeLimit(start + size)) return false;
    const int fd = descriptor(handle_);
    std::int64_t written = 0;
    while (written < size) {
        ssize_t put = pwrite(fd, bytes.data() + written, static_cast<std::size_t>(size - written), start + written);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        written += put;
    }
    position_ = static_cast<std::int32_t>(start + size);
    return true;
}

}  // namespace quorvel::platform
