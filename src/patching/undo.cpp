#include "patching/undo.h"

#include <optional>

#include "patching/backup.h"
#include "patching/patcher.h"
#include "patching/target_on_disk.h"
#include "patching/target_repair.h"
#include "patching/texts.h"
#include "platform/safe_files.h"

namespace quorvel::patching {
namespace {

// True when the target still holds the length and the bytes a pick left.
bool holdsWhatPickLeft(platform::TargetFile& target, const journal::Record& after) {
    if (target.length() != after.length) return false;
    for (const journal::Range& range : after.ranges) {
        target.seekFromStart(static_cast<std::int32_t>(range.offset));
        if (target.readBytes(static_cast<std::int32_t>(range.bytes.size())) != range.bytes) return false;
    }
    return true;
}

journal::Record marker(journal::RecordKind kind) {
    journal::Record record;
    record.kind = kind;
    return record;
}

// The start of an undo and of a restore. Returns false with `outcome`
// finished when there is nothing to work on: no target open (the
// open-first line, the path box focused) or a target deleted or replaced
// on disk (dealt with as a pick would). Otherwise returns true with
// `place` set to the open target's backup place, if it has one.
bool startOnTarget(Session& session, const profile::Profile& profile, Outcome& outcome,
                   std::optional<BackupPlace>& place) {
    if (!session.targetFile) {
        outcome.logLines.push_back(texts::kOpenFirst);
        outcome.focusPathBox = true;
        showWhatTheTargetHolds(session, profile, outcome);
        return false;
    }
    if (checkTargetOnDisk(session, outcome) == TargetOnDisk::Stop) return false;
    place = existingPlace(session.targetPath);
    return true;
}

}  // namespace

Outcome undoLastChange(Session& session, const profile::Profile& profile) {
    Outcome outcome;
    std::optional<BackupPlace> place;
    if (!startOnTarget(session, profile, outcome, place)) return outcome;
    platform::TargetFile& target = *session.targetFile;
    // A change left half done is taken back first, and that is this undo.
    const std::size_t linesBefore = outcome.logLines.size();
    if (place && (!finishInterrupted(target, *place, session.progress, outcome) ||
                  outcome.logLines.size() != linesBefore)) {
        showWhatTheTargetHolds(session, profile, outcome);
        return outcome;
    }
    const JournalFile file = place ? readJournalFile(place->journalPath) : JournalFile{};
    const std::vector<journal::CompletedPick>& picks = file.history.picks;

    if (picks.empty() || file.history.unfinished != journal::Unfinished::Nothing) {
        outcome.logLines.push_back(texts::kNothingToUndo);
    } else if (!holdsWhatPickLeft(target, picks.back().after)) {
        outcome.logLines.push_back(texts::kChangedElsewhere);
    } else if (platform::appendFlushed(place->journalPath, journal::encode(marker(journal::RecordKind::UndoBegun))) !=
                   platform::FileFault::None ||
               !rollBack(target, picks.back().before)) {
        // The undo's record stays: the next load completes the undo.
        outcome.logLines.push_back(texts::kUndoFailed);
    } else {
        // Should this cut fail, the next load repeats the undo, which gives the same bytes.
        platform::setFileLength(place->journalPath, picks.back().at);
        outcome.logLines.push_back(texts::kUndone + picks.back().before.description);
    }
    showWhatTheTargetHolds(session, profile, outcome);
    return outcome;
}

Outcome restoreOriginal(Session& session, const profile::Profile& profile) {
    Outcome outcome;
    std::optional<BackupPlace> place;
    if (!startOnTarget(session, profile, outcome, place)) return outcome;
    platform::TargetFile& target = *session.targetFile;
    if (!place || !platform::fileStamp(place->backupPath)) {
        outcome.logLines.push_back(texts::kNoBackupFound);
    } else if (platform::appendFlushed(place->journalPath, journal::encode(marker(journal::RecordKind::RestoreBegun))) !=
                   platform::FileFault::None ||
               !putBackupBack(target, place->backupPath, session.progress)) {
        outcome.logLines.push_back(texts::kRestoreFailed);
    } else {
        // The original has no picks to undo.
        platform::setFileLength(place->journalPath, 0);
        outcome.logLines.push_back(texts::kRestored);
    }
    showWhatTheTargetHolds(session, profile, outcome);
    return outcome;
}

Text backupLocation(const Session& session) {
    if (!session.targetFile) return Text();
    const std::optional<BackupPlace> place = existingPlace(session.targetPath);
    if (!place || !platform::fileStamp(place->backupPath)) return Text();
    return folderOf(place->backupPath);
}

void takeUpTarget(Session& session, Outcome& outcome) {
    if (!session.targetFile) return;
    if (const std::optional<BackupPlace> place = existingPlace(session.targetPath)) {
        finishInterrupted(*session.targetFile, *place, session.progress, outcome);
    }
}

}  // namespace quorvel::patching
