#pragma once
// The journal read from its file, and the writes that take a target back:
// a pick's old bytes and length, or the whole backup. Shared by the pick,
// undo, restore and the repair on load.

#include <cstdint>

#include "convert/text.h"
#include "patching/backup.h"
#include "patching/journal.h"
#include "patching/outcome.h"
#include "patching/progress.h"
#include "platform/platform.h"

namespace quorvel::patching {

struct JournalFile {
    journal::History history;
    std::int64_t fileLength = 0;  // 0 when the file is missing or unreadable
};

// Returns the journal at `path` read as a history; an empty history when
// the file is missing or unreadable.
JournalFile readJournalFile(const Text& path);

// Writes a pick's old bytes back at their offsets, sets the old length and
// flushes the target; false when any of that is refused.
bool rollBack(platform::TargetFile& target, const journal::Record& before);

// Writes the whole backup at `backupPath` over the target (only the pieces
// that differ), sets its length and flushes; false when the backup cannot
// be read whole or the target refuses a write.
bool putBackupBack(platform::TargetFile& target, const Text& backupPath, Progress* progress);

// Finishes what the journal at `place` left unfinished (rolls back an
// interrupted pick, completes an interrupted undo or restore), cuts what
// the journal holds past its whole records, and logs what it did. Returns
// false, logging why, when the target refused; true otherwise.
bool finishInterrupted(platform::TargetFile& target, const BackupPlace& place, Progress* progress,
                       Outcome& outcome);

}  // namespace quorvel::patching
