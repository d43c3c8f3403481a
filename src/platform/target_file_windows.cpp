// The target file over a Windows file handle: an existing file opened for
// reading and writing, shared for reading and writing with other programs
// (never for deleting or renaming), with 32-bit signed offsets.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/code_page_windows.h"
#include "platform/platform.h"
#include "platform/target_file_io.h"

namespace quorvel::platform {

namespace {

using io::kLargestOffset;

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

}  // namespace

std::int64_t io::readAt(std::intptr_t handle, char* buffer, std::int64_t wanted, std::int64_t start) {
    const HANDLE file = fileHandle(handle);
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

bool io::writeAt(std::intptr_t handle, const char* data, std::int64_t size, std::int64_t start) {
    const HANDLE file = fileHandle(handle);
    if (!seekTo(file, start)) return false;
    std::int64_t written = 0;
    while (written < size) {
        DWORD put = 0;
        if (!WriteFile(file, data + written, static_cast<DWORD>(size - written), &put, nullptr) || put == 0) {
            return false;
        }
        written += put;
    }
    return true;
}

std::int64_t io::sizeOf(std::intptr_t handle) { return fileSize(fileHandle(handle)); }

bool io::flush(std::intptr_t handle) { return FlushFileBuffers(fileHandle(handle)) != 0; }

bool io::setSize(std::intptr_t handle, std::int64_t size) {
    FILE_END_OF_FILE_INFO end;
    end.EndOfFile.QuadPart = size;
    return SetFileInformationByHandle(fileHandle(handle), FileEndOfFileInfo, &end, sizeof end) != 0;
}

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

}  // namespace quorvel::platform
