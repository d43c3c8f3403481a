#include "convert/hex.h"
#include "convert/numbers.h"
#include "convert/radix.h"
#include "patching/options.h"
#include "patching/patcher.h"
#include "patching/texts.h"
#include "profile/profile.h"

namespace quorvel::patching {
namespace {

Text resultLine(const Text& positionHex, const OptionFields& option, const Text& itemName,
                bool written) {
    Text line = texts::kResultHexPrefix;
    line += positionHex;
    line += texts::kResultArrow;
    line += option.byteText();
    line += texts::kResultBeforeName;
    line += itemName;
    line += texts::kResultBeforeLabel;
    line += option.label();
    line += written ? texts::kResultOk : texts::kResultFail;
    return line;
}

}  // namespace

void applyOption(AppState& state, int itemIndex, int optionNumber) {
    // One handler sees one version of the profile, looked at once.
    const profile::ProfileReadScope readScope;
    ui::Toolkit& toolkit = state.toolkit;
    const ui::Component pathBox = toolkit.form().编辑框1;
    if (toolkit.text(pathBox).empty()) {
        state.log.writeLine(texts::kOpenFirst);
        toolkit.setFocus(pathBox);
        return;
    }
    if (itemIndex < 1 || itemIndex > state.itemCount) return;

    const Text& itemName = state.itemNames[itemIndex - 1];
    // Full-width "0x" and "h" are taken off here as well, unlike the probe.
    const convert::Location location = convert::parseLocation(convert::toHalfWidth(
        profile::readProfileValue(state.profilePath, itemName, texts::kLocationKey)));

    const std::int32_t length = state.targetFile ? state.targetFile->length() : -1;
    if (location.value >= length) {
        state.log.writeLine(texts::kOutOfRange);
        return;
    }

    const OptionFields option = readOption(state.profilePath, itemName, optionNumber);
    platform::TargetFile& target = *state.targetFile;
    target.seekFromStart(location.offset);
    const std::int32_t position = target.position();
    if (position == 0) {
        state.log.writeLine(texts::kPositionFailed);
    } else {
        const Text positionHex = convert::positionToHex(position);
        // Only a byte text of whole hex pairs is written; anything else would
        // put part of the bytes, or none, in place and still look done.
        const std::optional<ByteString> bytes = convert::strictHexToBytes(option.byteText());
        const bool written = bytes && target.writeBytes(*bytes);
        state.log.writeLine(resultLine(positionHex, option, itemName, written));
    }
    fixChecksum(state);
}

}  // namespace quorvel::patching
