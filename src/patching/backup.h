#pragma once
// Where a target's backup and journal live, and the backup's making:
// beside the target as "<file name>.bak" and "<file name>.journal", or,
// when the target's folder takes no files, in the user's backup folder
// under the file name and a short hash of its whole path.

#include <optional>

#include "convert/text.h"
#include "patching/progress.h"
#include "platform/safe_files.h"

namespace quorvel::patching {

struct BackupPlace {
    Text backupPath;
    Text journalPath;
    bool operator==(const BackupPlace&) const = default;
};

// Returns "<target>.bak" and "<target>.journal".
BackupPlace placeBeside(const Text& targetPath);

// Returns "<folder>/<file name>-<8 hex digits>.bak" and ".journal" in the
// user's backup folder, the digits a hash of the whole path, so that two
// targets of one name in different folders keep apart; nothing when the
// system names no such folder or the path is empty.
std::optional<BackupPlace> placeInUserFolder(const Text& targetPath);

// Returns the place that holds this target's journal, beside it first;
// else the place that holds a backup of it; nothing when neither exists.
std::optional<BackupPlace> existingPlace(const Text& targetPath);

// Returns the folder part of `path` (up to its last separator; "." when it
// has none).
Text folderOf(const Text& path);

// Makes sure `place` holds a backup of the target: keeps one that exists
// (the first original wins); else copies the target under a temporary
// name, flushes it and renames it into place, so that a crash never
// leaves half a backup under the backup's name. Makes the user's backup
// folder when the place is there. Returns None when a backup is there
// afterwards; the cause otherwise.
platform::FileFault ensureBackup(const Text& targetPath, const BackupPlace& place, Progress* progress);

}  // namespace quorvel::patching
