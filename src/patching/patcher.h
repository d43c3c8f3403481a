#pragma once
// The patcher's procedures: start-up, loading a target, applying an option
// and fixing the checksum. Each reports what the user must know as lines in
// the log panel and never throws.

#include <cstdint>

#include "convert/text.h"
#include "patching/app_state.h"

namespace quorvel::patching {

// Runs once when the window has been created: registers the drop target,
// reads the profile beside the program, builds the grid, fills the
// drop-downs, writes the banner, loads the default target if it exists and
// centres the window. Stops with a message box when the drop target is
// refused, and with one log line when the profile is missing.
void startUp(AppState& state);

// Makes the file at `path` the target (the path box shows the path first)
// and selects in every drop-down the option whose bytes are present.
// Writes the open-failure line when the file cannot be opened.
void loadTarget(AppState& state, const Text& path);

// Writes option `optionNumber` (1-based) of item `itemIndex` (1-based) at
// the item's location, logs the result and fixes the checksum. Writes
// nothing, and says why in the log, when a check fails.
void applyOption(AppState& state, int itemIndex, int optionNumber);

// Recomputes the profile's "效验文件" digest over its range of the target
// and writes it at its destination; writes nothing when the rule is empty,
// has fewer than four fields or names a negative offset.
void fixChecksum(AppState& state);

}  // namespace quorvel::patching
