#pragma once
// What keeping the user's files safe asks of the system: a whole copy put
// in place by a rename that never replaces, appends and lengths made
// durable before they return, folders made on demand, and the user's own
// folder for backups. Paths are GBK texts, as everywhere in this layer.

#include <cstdint>
#include <functional>
#include <optional>

#include "convert/text.h"

namespace quorvel::platform {

// Why a file operation failed, as far as the user can act on it.
enum class FileFault {
    None,      // it succeeded
    DiskFull,  // no space left, a quota, or the process's file size limit
    Denied,    // no permission, a read-only file system or file
    Exists,    // the name to create is taken
    Other,     // anything else: a missing folder, a bad name, an I/O error
};

// Told how many of `total` bytes a long operation has done so far.
using ByteProgress = std::function<void(std::int64_t done, std::int64_t total)>;

// Returns the folder this user's backups go to when no other place takes
// them: $XDG_DATA_HOME/quorvel/backups (or ~/.local/share/...) on POSIX,
// %LOCALAPPDATA%\Quorvel\backups on Windows; empty when the system names no
// such folder. The folder is not created here.
Text userBackupFolder();

// Makes the folder `path` and any missing folders above it. Returns None
// when it exists afterwards (made or already there); the cause otherwise.
FileFault createFolders(const Text& path);

// Copies the regular file `from` to the new file `to` with the system's
// fast copy (copy_file_range, a reflink where the file system has one;
// CopyFileExW), then flushes `to` to the disk. Fails with Exists, changing
// nothing, when `to` exists; removes a partial `to` on any other failure.
// `progress`, when set, is told of the bytes copied as the copy goes, and
// of the whole size at its end.
FileFault copyFileFlushed(const Text& from, const Text& to, const ByteProgress& progress = {});

// Renames the file `from` to `to` unless `to` exists (then Exists and
// nothing changes), and makes the new name durable. Other failures leave
// `from` as it was.
FileFault renameNoReplace(const Text& from, const Text& to);

// Removes the file at `path`; true when it is gone afterwards (also when
// it was never there).
bool removeFile(const Text& path);

// Appends `bytes` to the file at `path`, creating it when missing, and
// flushes it to the disk before returning None. On failure the file may
// hold part of the bytes at its end.
FileFault appendFlushed(const Text& path, const ByteString& bytes);

// Cuts or extends the existing file at `path` to `length` bytes (a
// negative length is refused as Other) and flushes it to the disk.
FileFault setFileLength(const Text& path, std::int64_t length);

// Returns up to `count` bytes of the regular file at `path` from `offset`
// (fewer at its end, none past it); nothing when the file cannot be opened
// or read, or `offset` or `count` is negative.
std::optional<ByteString> readFilePart(const Text& path, std::int64_t offset, std::int32_t count);

}  // namespace quorvel::platform
