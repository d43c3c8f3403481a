#pragma once
// Undo, restore and the backup's folder: what the window's context menu
// and Ctrl+Z ask of the core, answered as Outcomes. Each works on the
// session's open target and never throws.

#include "convert/text.h"
#include "patching/outcome.h"
#include "patching/session.h"
#include "profile/profile.h"

namespace quorvel::patching {

// Puts back the bytes and the length that the last pick of the open target
// changed (the one before it on the next call, and so on), logs what it
// undid and gives the selections a probe finds. Changes nothing, and says
// why, when no target is open, nothing is left to undo, or the target no
// longer holds what that pick left (another program changed it).
Outcome undoLastChange(Session& session, const profile::Profile& profile);

// Puts the whole original back from the open target's backup (the window
// asks the user first), forgets every pick's record and gives the
// selections a probe finds. Changes nothing, and says why, when no target
// is open or it has no backup; logs a refused write.
Outcome restoreOriginal(Session& session, const profile::Profile& profile);

// Returns the folder holding the open target's backup; empty when no
// target is open or it has no backup yet.
Text backupLocation(const Session& session);

// Finishes what the journal of the target just opened shows was
// interrupted (a pick rolled back, an undo or a restore completed),
// logging it; does nothing when no target is open. Called by loadTarget
// before it probes.
void takeUpTarget(Session& session, Outcome& outcome);

}  // namespace quorvel::patching
