// The target file over a Windows file handle: an existing file opened for
// reading and writing, shared for reading and writing with other programs
// (never for deleting or renaming), with 32-bit signed offsets.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/code_page_windows.h"
#include "platform/platform.h"

namespace quorvel::platform {

namespace {

constexpr std::int64_t kLargestOffset = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kReadChunk = 1 << 20;

HANDLE fileHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Returns the file's size, or -1 when the system cannot tell.
std::int64_t fileSize(HANDLE file) {
    LARGE_INTEGER size;
    return GetFileSizeEx(file, &size) ? size.QuadPart : -1;
}

bool seekTo(HANDLE file, std::int64_t offset) {
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    return SetFilePointerEx(file, distance, nullptr, FILE_BEGIN) != 0;
}

// How many of `count` bytes from `start` may be read: never to a position
// past what an int32 can hold.
std::int64_t readableCount(std::int64_t start, std::int32_t count) {
    return std::min<std::int64_t>(count, kLargestOffset - start);
}

// Reads `wanted` bytes at `start` into `buffer`, going on after short
// reads; returns the count read (fewer at the end), or -1 on failure.
std::int64_t readAt(HANDLE file, char* buffer, std::int64_t wanted, std::int64_t start) {
    if (!seekTo(file, start)) return -1;
    std::int64_t filled = 0;
    while (filled < wanted) {
        DWORD got = 0;
        if (!ReadFile(file, buffer + filled, static_cast<DWORD>(wanted - filled), &got, nullptr)) return -1;
        if (got == 0) break;
        filled += got;
    }
    return filled;
}

}  // namespace

std::unique_ptr<TargetFile> TargetFile::open(const Text& path) {
    if (path.empty()) return nullptr;
    // "*" and "?" name no Windows file, and "?" is what a character without
    // a GBK form becomes.
    if (path.find_first_of("*?") != Text::npos) return nullptr;
    const HANDLE file = CreateFileW(windows::gbkToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    const std::int64_t size = GetFileType(file) == FILE_TYPE_DISK ? fileSize(file) : -1;
    if (size < 0 || size > kLargestOffset) {
        CloseHandle(file);
        return nullptr;
    }
    return std::unique_ptr<TargetFile>(new TargetFile(reinterpret_cast<std::intptr_t>(file)));
}

TargetFile::TargetFile(std::intptr_t handle) : handle_(handle) {}

TargetFile::~TargetFile() { CloseHandle(fileHandle(handle_)); }

void TargetFile::seekFromStart(std::int32_t offset) {
    if (offset < 0) return;
    position_ = offset;
}

std::int32_t TargetFile::position() const { return position_; }

std::int32_t TargetFile::length() const {
    // Another program may have grown the file past what a position can hold.
    const std::int64_t size = fileSize(fileHandle(handle_));
    return size < 0 || size > kLargestOffset ? -1 : static_cast<std::int32_t>(size);
}

ByteString TargetFile::readBytes(std::int32_t count) {
    if (count <= 0) return {};
    const HANDLE file = fileHandle(handle_);
    const std::int64_t start = position_;
    const std::int64_t wanted = readableCount(start, count);
    ByteString bytes;
    std::int64_t filled = 0;
    while (filled < wanted) {
        // Grow in chunks: a large count near the end must not allocate it all.
        const std::int64_t chunk = std::min(wanted - filled, kReadChunk);
        bytes.resize(static_cast<std::size_t>(filled + chunk));
        const std::int64_t got = readAt(file, bytes.data() + filled, chunk, start + filled);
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
    const std::int64_t got = readAt(fileHandle(handle_), buffer, readableCount(start, capacity), start);
    if (got < 0) return 0;
    position_ = static_cast<std::int32_t>(start + got);
    return static_cast<std::int32_t>(got);
}

bool TargetFile::writeBytes(const ByteString& bytes) {
    if (bytes.empty()) return true;
    const std::int64_t start = position_;
    const auto size = static_cast<std::int64_t>(bytes.size());
    if (size > kLargestOffset - start) return false;  // refused whole, nothing written
    const HANDLE file = fileHandle(handle_);
    if (!seekTo(file, start)) return false;
    std::int64_t written = 0;
    while (written < size) {
        DWORD put = 0;
        if (!WriteFile(file, bytes.data() + written, static_cast<DWORD>(size - written), &put, nullptr) || put == 0) {
            return false;
        }
        written += put;
    }
    position_ = static_cast<std::int32_t>(start + size);
    return true;
}

}  // namespace quorvel::platform
