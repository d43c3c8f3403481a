#include "patching/target_repair.h"

#include <algorithm>
#include <optional>

#include "patching/texts.h"
#include "platform/safe_files.h"

namespace quorvel::patching {
namespace {

constexpr std::int32_t kRestorePiece = 1 << 20;

}  // namespace

JournalFile readJournalFile(const Text& path) {
    JournalFile file;
    const std::optional<ByteString> bytes = platform::readWholeFile(path);
    if (!bytes) return file;
    file.fileLength = static_cast<std::int64_t>(bytes->size());
    file.history = journal::readHistory(journal::decode(*bytes));
    return file;
}

bool rollBack(platform::TargetFile& target, const journal::Record& before) {
    bool done = true;
    // Last range first: where ranges overlap, the first one's bytes are the oldest.
    for (auto range = before.ranges.rbegin(); range != before.ranges.rend(); ++range) {
        target.seekFromStart(static_cast<std::int32_t>(range->offset));
        done = target.writeBytes(range->bytes) && done;
    }
    if (target.length() != before.length) {
        done = target.setLength(static_cast<std::int32_t>(before.length)) && done;
    }
    return target.flush() && done;
}

bool putBackupBack(platform::TargetFile& target, const Text& backupPath, Progress* progress) {
    const std::optional<platform::FileStamp> stamp = platform::fileStamp(backupPath);
    if (!stamp || stamp->size > static_cast<std::uint64_t>(INT32_MAX)) return false;
    const auto size = static_cast<std::int64_t>(stamp->size);
    PercentReporter percent(progress);
    for (std::int64_t at = 0; at < size; at += kRestorePiece) {
        const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(kRestorePiece, size - at));
        const std::optional<ByteString> original = platform::readFilePart(backupPath, at, count);
        if (!original || static_cast<std::int32_t>(original->size()) != count) return false;
        target.seekFromStart(static_cast<std::int32_t>(at));
        if (target.readBytes(count) != *original) {
            target.seekFromStart(static_cast<std::int32_t>(at));
            if (!target.writeBytes(*original)) return false;
        }
        percent.bytesDone(at + count, size);
    }
    if (target.length() != size && !target.setLength(static_cast<std::int32_t>(size))) return false;
    percent.bytesDone(size, size);
    return target.flush();
}

bool finishInterrupted(platform::TargetFile& target, const BackupPlace& place, Progress* progress,
                       Outcome& outcome) {
    const JournalFile file = readJournalFile(place.journalPath);
    const journal::History& history = file.history;
    std::int64_t keep = history.usedLength;
    switch (history.unfinished) {
        case journal::Unfinished::Nothing:
            break;
        case journal::Unfinished::Pick:
            if (!rollBack(target, history.interruptedPick)) {
                outcome.logLines.push_back(texts::kRepairFailed);
                return false;
            }
            outcome.logLines.push_back(texts::kInterruptedUndone);
            keep = history.unfinishedAt;
            break;
        case journal::Unfinished::Undo:
            if (!rollBack(target, history.picks.back().before)) {
                outcome.logLines.push_back(texts::kUndoFailed);
                return false;
            }
            outcome.logLines.push_back(texts::kUndoResumed);
            keep = history.unfinishedAt;
            break;
        case journal::Unfinished::Restore:
            if (!putBackupBack(target, place.backupPath, progress)) {
                outcome.logLines.push_back(texts::kRestoreFailed);
                return false;
            }
            outcome.logLines.push_back(texts::kRestoreResumed);
            keep = 0;
            break;
    }
    // The target is whole again: the journal's records of it may go. Should
    // this cut fail, the next load finds the same records and repeats the
    // same writes, which give the same bytes again.
    if (keep < file.fileLength) platform::setFileLength(place.journalPath, keep);
    return true;
}

}  // namespace quorvel::patching
