#pragma once
// A pick's writes made safe: before the first byte is written the target
// has a backup and the journal holds, flushed, what the pick will
// overwrite; after the last, the target is flushed and the record is
// marked complete. A crash between leaves a record that the next load
// rolls back (see target_repair.h).

#include <cstdint>
#include <optional>
#include <vector>

#include "convert/text.h"
#include "patching/backup.h"
#include "patching/journal.h"
#include "patching/outcome.h"
#include "patching/session.h"
#include "profile/profile.h"

namespace quorvel::patching {

// A range a pick may write: where, and how many bytes.
struct PickSpan {
    std::int32_t offset = 0;
    std::int32_t width = 0;
};

// Returns the digest's span when the profile's checksum rule may write it
// during a pick on a target of `lengthBeforePick` bytes; nothing otherwise.
std::optional<PickSpan> checksumSpan(const profile::Profile& profile, std::int32_t lengthBeforePick);

class SafePick {
public:
    // Prepares a pick of `spans` on the session's open target, described in
    // the journal by `description`: repairs what an earlier pick left
    // unfinished, makes the backup when none exists (logging once per
    // target where it is), and writes and flushes the journal record. When
    // that cannot be done anywhere, logs why and mayWrite() is false.
    // Spans of no width are dropped; with none left nothing is recorded.
    SafePick(Session& session, std::vector<PickSpan> spans, Text description, Outcome& outcome);

    // False when the pick must write nothing: no backup or record could be made.
    bool mayWrite() const { return mayWrite_; }

    // Tells the session's test hook, if any, that `step` is done.
    void reached(PickStep step) const;

    // Flushes the target and marks the record complete with the bytes now
    // in the spans; logs that the pick cannot be undone when the mark is
    // refused (the record is then taken out).
    void finish(Outcome& outcome);

private:
    Session& session_;
    std::vector<PickSpan> spans_;
    std::optional<BackupPlace> place_;  // set while a record is open
    std::int64_t recordAt_ = 0;
    bool mayWrite_ = true;
};

}  // namespace quorvel::patching
