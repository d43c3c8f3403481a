#include "patching/safe_pick.h"

#include <algorithm>

#include "patching/checksum_rule.h"
#include "patching/target_repair.h"
#include "patching/texts.h"
#include "platform/safe_files.h"

namespace quorvel::patching {
namespace {

const char* noBackupLine(platform::FileFault fault) {
    switch (fault) {
        case platform::FileFault::DiskFull:
            return texts::kNoBackupDiskFull;
        case platform::FileFault::Denied:
            return texts::kNoBackupDenied;
        default:
            return texts::kNoBackupFailed;
    }
}

// Returns the length and the bytes of each span as the target holds them.
journal::Record snapshot(platform::TargetFile& target, journal::RecordKind kind, const std::vector<PickSpan>& spans) {
    journal::Record record;
    record.kind = kind;
    record.length = target.length();
    for (const PickSpan& span : spans) {
        target.seekFromStart(span.offset);
        record.ranges.push_back({span.offset, target.readBytes(span.width)});
    }
    return record;
}

// Appends `record` to the journal at `path` after cutting what follows its
// whole records; returns where the record starts, or the failure's cause.
platform::FileFault appendRecord(const Text& path, const journal::Record& record, std::int64_t& at) {
    const JournalFile file = readJournalFile(path);
    at = file.history.usedLength;
    if (file.fileLength > at) {
        const platform::FileFault cut = platform::setFileLength(path, at);
        if (cut != platform::FileFault::None) return cut;
    }
    const platform::FileFault appended = platform::appendFlushed(path, journal::encode(record));
    // Part of a record may have gone in: take it out again.
    if (appended != platform::FileFault::None) platform::setFileLength(path, at);
    return appended;
}

}  // namespace

std::optional<PickSpan> checksumSpan(const profile::Profile& profile, std::int32_t lengthBeforePick) {
    const std::optional<ChecksumRule> rule = readChecksumRule(profile);
    // Past the end the digest is refused (see fixChecksum).
    if (!rule || rule->destination > lengthBeforePick) return std::nullopt;
    return PickSpan{rule->destination, rule->width()};
}

SafePick::SafePick(Session& session, std::vector<PickSpan> spans, Text description, Outcome& outcome)
    : session_(session) {
    std::erase_if(spans, [](const PickSpan& span) { return span.width <= 0 || span.offset < 0; });
    spans_ = std::move(spans);
    if (spans_.empty() || !session.targetFile) return;
    platform::TargetFile& target = *session.targetFile;
    const Text& path = session.targetPath;
    if (path.empty()) {
        // A target held without its path has no known place for a backup.
        outcome.logLines.push_back(texts::kNoBackupFailed);
        mayWrite_ = false;
        return;
    }

    // A journal in use keeps its place, so that undo finds every record.
    std::vector<BackupPlace> places;
    const std::optional<BackupPlace> existing = existingPlace(path);
    if (existing && platform::fileStamp(existing->journalPath)) {
        places.push_back(*existing);
        finishInterrupted(target, *existing, session.progress, outcome);
    } else {
        places.push_back(placeBeside(path));
        if (const auto user = placeInUserFolder(path)) places.push_back(*user);
    }

    journal::Record before = snapshot(target, journal::RecordKind::PickBegun, spans_);
    before.description = std::move(description);
    platform::FileFault fault = platform::FileFault::Other;
    for (const BackupPlace& place : places) {
        fault = ensureBackup(path, place, session.progress);
        if (fault == platform::FileFault::None) fault = appendRecord(place.journalPath, before, recordAt_);
        if (fault == platform::FileFault::None) {
            place_ = place;
            break;
        }
    }
    if (!place_) {
        outcome.logLines.push_back(noBackupLine(fault));
        mayWrite_ = false;
        return;
    }
    if (session.safety.announcedTarget != path) {
        outcome.logLines.push_back(texts::kBackupAt + place_->backupPath);
        session.safety.announcedTarget = path;
    }
}

void SafePick::reached(PickStep step) const {
    if (session_.safety.afterPickStep) session_.safety.afterPickStep(step);
}

void SafePick::finish(Outcome& outcome) {
    if (!session_.targetFile) return;
    platform::TargetFile& target = *session_.targetFile;
    target.flush();
    reached(PickStep::TargetFlushed);
    if (!place_) {
        reached(PickStep::RecordCompleted);
        return;
    }
    const journal::Record after = snapshot(target, journal::RecordKind::PickDone, spans_);
    const platform::FileFault fault = platform::appendFlushed(place_->journalPath, journal::encode(after));
    if (fault != platform::FileFault::None) {
        // Without its mark the record would undo this pick at the next
        // load: take it out, and the pick stays as it is, for good.
        platform::setFileLength(place_->journalPath, recordAt_);
        outcome.logLines.push_back(texts::kPickNotRecorded);
    }
    reached(PickStep::RecordCompleted);
}

}  // namespace quorvel::patching
