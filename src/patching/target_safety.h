#pragma once
// What the session keeps about the open target's backup and journal.

#include <functional>

#include "convert/text.h"

namespace quorvel::patching {

// The steps of a pick, in order: each is done when the hook hears of it.
enum class PickStep {
    RecordWritten,    // the journal record is written and flushed
    OptionWritten,    // the option's bytes are written
    DigestWritten,    // the digest is written
    TargetFlushed,    // the target is flushed
    RecordCompleted,  // the record is marked complete
};

struct TargetSafety {
    // The target whose backup the log has named.
    Text announcedTarget;
    // Tests only: told of each step a pick has done; empty in the program.
    std::function<void(PickStep)> afterPickStep;
};

}  // namespace quorvel::patching
