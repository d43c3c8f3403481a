#include "patching/backup.h"

#include <cstdint>
#include <cstdio>

#include "platform/platform.h"

namespace quorvel::patching {
namespace {

constexpr char kBackupSuffix[] = ".bak";
constexpr char kJournalSuffix[] = ".journal";
constexpr char kTemporarySuffix[] = ".tmp";

bool isSeparator(char byte) { return byte == '/' || byte == platform::pathSeparator(); }

// Where the last part of `path` starts: after its last separator, a "\"
// that is a GBK character's second byte not counting.
std::size_t lastPartStart(const Text& path) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isGbkLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
            ++i;
        } else if (isSeparator(path[i])) {
            start = i + 1;
        }
    }
    return start;
}

// The 64-bit FNV-1a hash of `bytes`, folded to 32 bits.
std::uint32_t shortHash(const Text& bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ULL;
    }
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

bool exists(const Text& path) { return platform::fileStamp(path).has_value(); }

}  // namespace

BackupPlace placeBeside(const Text& targetPath) {
    return {targetPath + kBackupSuffix, targetPath + kJournalSuffix};
}

std::optional<BackupPlace> placeInUserFolder(const Text& targetPath) {
    const Text folder = platform::userBackupFolder();
    if (folder.empty() || targetPath.empty()) return std::nullopt;
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(shortHash(targetPath)));
    const Text base = platform::joinPath(folder, targetPath.substr(lastPartStart(targetPath)) + "-" + digits);
    return BackupPlace{base + kBackupSuffix, base + kJournalSuffix};
}

std::optional<BackupPlace> existingPlace(const Text& targetPath) {
    if (targetPath.empty()) return std::nullopt;
    const BackupPlace beside = placeBeside(targetPath);
    const std::optional<BackupPlace> user = placeInUserFolder(targetPath);
    if (exists(beside.journalPath)) return beside;
    if (user && exists(user->journalPath)) return user;
    if (exists(beside.backupPath)) return beside;
    if (user && exists(user->backupPath)) return user;
    return std::nullopt;
}

Text folderOf(const Text& path) {
    const std::size_t start = lastPartStart(path);
    if (start == 0) return ".";
    // A root keeps its separator: "/" rather than nothing.
    return start == 1 ? path.substr(0, 1) : path.substr(0, start - 1);
}

platform::FileFault ensureBackup(const Text& targetPath, const BackupPlace& place, Progress* progress) {
    if (exists(place.backupPath)) return platform::FileFault::None;
    const Text folder = folderOf(place.backupPath);
    if (folder != folderOf(targetPath)) {
        const platform::FileFault made = platform::createFolders(folder);
        if (made != platform::FileFault::None) return made;
    }
    // A temporary copy left by a crash is ours and incomplete.
    const Text temporary = place.backupPath + kTemporarySuffix;
    platform::removeFile(temporary);
    PercentReporter percent(progress);
    const platform::FileFault copied = platform::copyFileFlushed(
        targetPath, temporary, [&](std::int64_t done, std::int64_t total) { percent.bytesDone(done, total); });
    if (copied != platform::FileFault::None) return copied;
    const platform::FileFault renamed = platform::renameNoReplace(temporary, place.backupPath);
    if (renamed == platform::FileFault::None) return renamed;
    platform::removeFile(temporary);
    // Taken meanwhile: another copy of the original got there first.
    return renamed == platform::FileFault::Exists ? platform::FileFault::None : renamed;
}

}  // namespace quorvel::patching
