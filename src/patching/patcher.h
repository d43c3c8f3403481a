#pragma once
// The patcher's procedures: start-up, loading a target, applying an option
// and fixing the checksum. Each reads the profile once, reports what the
// user must know as an Outcome and never throws; none touches a window.

#include <memory>
#include <optional>
#include <vector>

#include "convert/text.h"
#include "patching/outcome.h"
#include "patching/session.h"
#include "profile/profile.h"

namespace quorvel::patching {

// Returns the message box that stops the start-up when the window refuses
// to take dropped files.
Outcome dropTargetRefused();

struct StartUp {
    // The profile read; null when the profile beside the program is missing.
    std::shared_ptr<const profile::Profile> profile;
    // The profile-failure line; or the banner, the "ad" line and, when no
    // default target lies beside the program, the hint to open one.
    Outcome outcome;
    // The default target's path, to load once the window is ready.
    std::optional<Text> defaultTarget;
};

// Finds the profile beside the program (the current directory), reads the
// "程序" settings and the item list into the session, and decides the
// banner and the default target.
StartUp startUp(Session& session);

// Makes the file at `path` (the path box's text) the target and selects in
// every item's drop-down the option whose bytes are present. Gives the
// open-failure line of its cause, and clears every selection, when the file
// cannot be opened.
Outcome loadTarget(Session& session, const Text& path);

// Returns, for item k (0-based), the entry of the option whose byte text
// names the bytes at its location in the open target, letter case aside;
// -1 where none does, and for every item when no target is open.
std::vector<int> probeSelections(const Session& session, const profile::Profile& profile);

// Gives `outcome` the selections probeSelections finds and, for each item
// whose bytes match none of its options, the placeholder "未识别 " and the
// hex of the bytes there (the first eight bytes and "…" when more); notes
// the target's stamp as the one the drop-downs now show. With no target
// open every selection is -1 and every placeholder empty.
void showWhatTheTargetHolds(Session& session, const profile::Profile& profile, Outcome& outcome);

// Writes option `optionNumber` (1-based) of item `itemIndex` (1-based) at
// the item's location, logs the result and fixes the checksum.
// `pathBoxText` is the path box's text: empty, it asks to open a target
// first. Writes nothing, says why in the log, and gives the selections a
// probe finds, when a check fails or the file refuses the bytes. Before
// writing, checks that the target's path still names the open file: gone,
// it writes nothing; replaced, it reopens the path and writes there. Gives
// the selections a probe finds after the pick, too, when another program
// changed the target since the drop-downs last showed it.
Outcome applyOption(Session& session, const Text& pathBoxText, int itemIndex, int optionNumber);

// Recomputes the profile's "效验文件" digest over its range of the target
// and writes it at its destination, recording the write in `outcome`.
// Offsets are read as a pick reads 定位; the kind is MD5 when it reads
// "md5" in any case, CRC-32 otherwise. Writes nothing when the rule is
// empty, has fewer than four fields or names a negative offset; writes
// nothing and logs why when the range ends before it starts or the
// destination lies past `endBeforePick` (the target's length when the pick
// began); logs a digest write the file refused.
void fixChecksum(Session& session, const profile::Profile& profile, std::int32_t endBeforePick,
                 Outcome& outcome);

}  // namespace quorvel::patching
