#include <optional>

#include "convert/hex.h"
#include "convert/numbers.h"
#include "patching/options.h"
#include "patching/patcher.h"
#include "patching/texts.h"
#include "profile/profile.h"

namespace quorvel::patching {
namespace {

// Returns the hex text of the bytes at the item's location, as wide as
// option 1's byte text describes; nothing when option 1 has no byte text.
std::optional<Text> probeItem(AppState& state, const Text& section) {
    const OptionFields first = readOption(state.profilePath, section, 1);
    if (!first.hasByteText() || first.byteText().empty()) return std::nullopt;

    const convert::Location location = convert::parseLocation(
        profile::readProfileValue(state.profilePath, section, texts::kLocationKey));
    // A negative offset lies past the end of any target (they stay below
    // 2^31 bytes): it reads nothing rather than whatever the last item left.
    if (location.offset < 0) return Text();
    platform::TargetFile& target = *state.targetFile;
    target.seekFromStart(location.offset);
    const auto width = static_cast<std::int32_t>(first.byteText().size() / 2);
    return convert::bytesToHex(target.readBytes(width));
}

// Returns the 0-based entry of the first option whose byte text equals
// `present`, or -1 when none does.
int findMatchingEntry(const AppState& state, const Text& section, const Text& present) {
    const int optionCount =
        profile::countOptions(state.profilePath, section, texts::kOptionPrefix);
    for (int j = 1; j <= optionCount; ++j) {
        const OptionFields option = readOption(state.profilePath, section, j);
        if (option.hasByteText() && option.byteText() == present) return j - 1;
    }
    return -1;
}

}  // namespace

void loadTarget(AppState& state, const Text& path) {
    // One handler sees one version of the profile, looked at once.
    const profile::ProfileReadScope readScope;
    ui::Toolkit& toolkit = state.toolkit;
    const ui::Component pathBox = toolkit.form().编辑框1;
    toolkit.setText(pathBox, path);

    // Replacing the target closes the one held before.
    state.targetFile = platform::TargetFile::open(toolkit.text(pathBox));
    if (!state.targetFile) {
        state.log.writeLine(texts::kOpenFailed);
        return;
    }

    for (int k = 1; k <= state.itemCount; ++k) {
        const Text& section = state.itemNames[k - 1];
        const ui::Component dropDown = state.grid.itemDropDowns[k - 1];
        const std::optional<Text> present = probeItem(state, section);
        const int entry = present ? findMatchingEntry(state, section, *present) : -1;
        // Entry j - 1 is option j; an entry missing from the list (options
        // added to the profile after start-up) clears the selection.
        toolkit.setSelection(dropDown, entry < toolkit.entryCount(dropDown) ? entry : -1);
    }
    state.log.writeLine(texts::kTargetLoaded);
}

}  // namespace quorvel::patching
