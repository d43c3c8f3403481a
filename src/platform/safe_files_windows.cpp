// Durable copies, renames, appends and lengths over the wide Win32 calls:
// CopyFileExW for the copy, MoveFileExW without replacing, and
// FlushFileBuffers for every flush.

#include <windows.h>

#include <string>

#include "platform/code_page_windows.h"
#include "platform/platform.h"
#include "platform/safe_files.h"

namespace quorvel::platform {

namespace {

FileFault faultOf(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        case ERROR_NOT_ENOUGH_QUOTA:
            return FileFault::DiskFull;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return FileFault::Denied;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return FileFault::Exists;
        default:
            return FileFault::Other;
    }
}

FileFault lastFault() { return faultOf(GetLastError()); }

// Closes `file` keeping the last error as the failure before it set it.
void closeKeepingError(HANDLE file) {
    const DWORD saved = GetLastError();
    CloseHandle(file);
    SetLastError(saved);
}

HANDLE openExisting(const Text& path, DWORD access) {
    return CreateFileW(windows::gbkToWide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

DWORD CALLBACK copyProgress(LARGE_INTEGER total, LARGE_INTEGER done, LARGE_INTEGER, LARGE_INTEGER, DWORD,
                            DWORD, HANDLE, HANDLE, LPVOID data) {
    const auto* progress = static_cast<const ByteProgress*>(data);
    if (*progress) (*progress)(done.QuadPart, total.QuadPart);
    return PROGRESS_CONTINUE;
}

}  // namespace

Text userBackupFolder() {
    const DWORD needed = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
    if (needed == 0) return Text();
    std::wstring folder(needed, L'\0');
    const DWORD got = GetEnvironmentVariableW(L"LOCALAPPDATA", folder.data(), needed);
    if (got == 0 || got >= needed) return Text();
    folder.resize(got);
    bool lossless = false;
    const Text gbk = windows::wideToGbk(folder + L"\\Quorvel\\backups", &lossless);
    // A folder with no GBK name could not be named again through the program's texts.
    return lossless ? gbk : Text();
}

FileFault createFolders(const Text& path) {
    const std::wstring wide = windows::gbkToWide(path);
    if (wide.empty()) return FileFault::Other;
    // Each folder on the way is made where missing; a drive, a share or a
    // folder there already refuses, and only the last one's state counts.
    DWORD lastError = ERROR_SUCCESS;
    for (std::size_t at = 1; at <= wide.size(); ++at) {
        if (at < wide.size() && wide[at] != L'\\' && wide[at] != L'/') continue;
        if (!CreateDirectoryW(wide.substr(0, at).c_str(), nullptr)) lastError = GetLastError();
    }
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return faultOf(lastError);
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileFault::None : FileFault::Exists;
}

FileFault copyFileFlushed(const Text& from, const Text& to, const ByteProgress& progress) {
    const std::wstring target = windows::gbkToWide(to);
    BOOL cancel = FALSE;
    if (!CopyFileExW(windows::gbkToWide(from).c_str(), target.c_str(), copyProgress,
                     const_cast<ByteProgress*>(&progress), &cancel, COPY_FILE_FAIL_IF_EXISTS)) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) DeleteFileW(target.c_str());
        return faultOf(error);
    }
    // A copy of a read-only file is read-only too: writable, so it can be flushed and later removed.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    }
    const HANDLE file = openExisting(to, GENERIC_WRITE);
    const bool flushed = file != INVALID_HANDLE_VALUE && FlushFileBuffers(file);
    // The copy routine need not report its end (Wine reports nothing): the end is told here.
    LARGE_INTEGER size;
    if (flushed && progress && GetFileSizeEx(file, &size)) progress(size.QuadPart, size.QuadPart);
    const FileFault fault = flushed ? FileFault::None : lastFault();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!flushed) DeleteFileW(target.c_str());
    return fault;
}

FileFault renameNoReplace(const Text& from, const Text& to) {
    // Without MOVEFILE_REPLACE_EXISTING a taken name fails the move.
    if (!MoveFileExW(windows::gbkToWide(from).c_str(), windows::gbkToWide(to).c_str(), MOVEFILE_WRITE_THROUGH)) {
        return lastFault();
    }
    return FileFault::None;
}

bool removeFile(const Text& path) {
    if (DeleteFileW(windows::gbkToWide(path).c_str())) return true;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

FileFault appendFlushed(const Text& path, const ByteString& bytes) {
    const HANDLE file = CreateFileW(windows::gbkToWide(path).c_str(), FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lastFault();
    std::size_t written = 0;
    bool done = true;
    while (done && written < bytes.size()) {
        DWORD put = 0;
        done = WriteFile(file, bytes.data() + written, static_cast<DWORD>(bytes.size() - written), &put,
                         nullptr) != 0 &&
               put > 0;
        written += put;
    }
    done = done && FlushFileBuffers(file);
    const FileFault fault = done ? FileFault::None : lastFault();
    CloseHandle(file);
    return fault;
}

FileFault setFileLength(const Text& path, std::int64_t length) {
    if (length < 0) return FileFault::Other;
    const HANDLE file = openExisting(path, GENERIC_WRITE);
    if (file == INVALID_HANDLE_VALUE) return lastFault();
    FILE_END_OF_FILE_INFO end;
    end.EndOfFile.QuadPart = length;
    const bool done = SetFileInformationByHandle(file, FileEndOfFileInfo, &end, sizeof end) &&
                      FlushFileBuffers(file);
    if (!done) {
        const FileFault fault = lastFault();
        closeKeepingError(file);
        return fault;
    }
    CloseHandle(file);
    return FileFault::None;
}

std::optional<ByteString> readFilePart(const Text& path, std::int64_t offset, std::int32_t count) {
    if (offset < 0 || count < 0) return std::nullopt;
    const HANDLE file = openExisting(path, GENERIC_READ);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return std::nullopt;
    }
    ByteString bytes(static_cast<std::size_t>(count), '\0');
    std::size_t filled = 0;
    bool failed = false;
    while (filled < bytes.size()) {
        OVERLAPPED at {};
        const auto start = static_cast<std::uint64_t>(offset) + filled;
        at.Offset = static_cast<DWORD>(start);
        at.OffsetHigh = static_cast<DWORD>(start >> 32);
        DWORD got = 0;
        if (!ReadFile(file, bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled), &got, &at)) {
            failed = GetLastError() != ERROR_HANDLE_EOF;
            break;
        }
        if (got == 0) break;
        filled += got;
    }
    CloseHandle(file);
    if (failed) return std::nullopt;
    bytes.resize(filled);
    return bytes;
}

}  // namespace quorvel::platform
