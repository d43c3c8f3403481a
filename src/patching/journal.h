#pragma once
// The journal kept beside a target's backup: what each pick overwrote, so
// that it can be undone, and whether the pick got to its end, so that an
// interrupted one can be rolled back.
//
// The file is a run of records, each:
//   "QVJ1"                 4 bytes, the mark of a record's start
//   kind                   1 byte (RecordKind)
//   payload size           4 bytes, least significant first
//   payload                length (8 bytes, signed), description (4-byte
//                          size + GBK bytes), range count (4 bytes), and per
//                          range its offset (8 bytes) and bytes (4-byte
//                          size + the bytes)
//   CRC-32                 4 bytes, the zip CRC-32 of kind, size and payload
// A record cut short or damaged (a crash while it was appended) fails its
// mark, its sizes or its CRC, and ends what is read.

#include <cstdint>
#include <string_view>
#include <vector>

#include "convert/text.h"

namespace quorvel::patching::journal {

enum class RecordKind : std::uint8_t {
    PickBegun = 1,     // before a pick: the length and the bytes it will overwrite
    PickDone = 2,      // after it: the length and those ranges' bytes now
    UndoBegun = 3,     // before the last pick is undone
    RestoreBegun = 4,  // before the backup is put back whole
};

// Some bytes of the target and where they lie.
struct Range {
    std::int64_t offset = 0;
    ByteString bytes;
    bool operator==(const Range&) const = default;
};

struct Record {
    RecordKind kind = RecordKind::PickBegun;
    std::int64_t length = 0;    // the target's length (before or after)
    Text description;           // a pick's item and label, for the log
    std::vector<Range> ranges;  // the bytes before or after
    bool operator==(const Record&) const = default;
};

// Returns the record's bytes as they go into the file.
ByteString encode(const Record& record);

// A whole record read back and where it starts in the file.
struct Entry {
    Record record;
    std::int64_t at = 0;
};

struct Contents {
    std::vector<Entry> entries;
    // How many bytes the whole records take; what follows is cut short or
    // damaged.
    std::int64_t wholeLength = 0;
};

// Returns the whole records at the start of `bytes`, stopping at the first
// one cut short or damaged.
Contents decode(std::string_view bytes);

// A pick that reached its end: its records before and after.
struct CompletedPick {
    Record before;
    Record after;
    std::int64_t at = 0;  // where its first record starts
};

// What was under way when the journal's writer stopped.
enum class Unfinished { Nothing, Pick, Undo, Restore };

struct History {
    // The picks that may be undone, oldest first.
    std::vector<CompletedPick> picks;
    Unfinished unfinished = Unfinished::Nothing;
    // For an unfinished pick: its first record, and where it starts.
    Record interruptedPick;
    std::int64_t unfinishedAt = 0;
    // How many bytes of the file the above was read from; anything after is
    // cut short, damaged or out of order, and is to be cut off.
    std::int64_t usedLength = 0;
};

// Reads the records as picks, then at most one unfinished operation: an
// unfinished undo concerns the last pick, which stays in `picks`. A record
// out of that order ends what is read, as a damaged one does.
History readHistory(const Contents& contents);

}  // namespace quorvel::patching::journal
