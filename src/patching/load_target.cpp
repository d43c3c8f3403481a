#include "patching/patcher.h"
#include "patching/target_on_disk.h"
#include "patching/texts.h"
#include "patching/undo.h"

namespace quorvel::patching {

Outcome loadTarget(Session& session, const Text& path) {
    Outcome outcome;
    const std::shared_ptr<const profile::Profile> profile = session.profiles.read(session.profilePath);

    // Replacing the target closes the one held before.
    const bool opened = openTarget(session, path, outcome);
    // A change the last run left half done is taken back before the probe.
    takeUpTarget(session, outcome);
    // A failed open clears every drop-down: they describe no file now.
    showWhatTheTargetHolds(session, *profile, outcome);
    if (!opened) return outcome;
    outcome.logLines.push_back(texts::kTargetLoaded);
    return outcome;
}

}  // namespace quorvel::patching
