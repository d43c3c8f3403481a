#include "convert/hex.h"
#include "convert/numbers.h"
#include "convert/radix.h"
#include "patching/patcher.h"
#include "patching/safe_pick.h"
#include "patching/target_on_disk.h"
#include "patching/texts.h"

namespace quorvel::patching {
namespace {

Text resultLine(const Text& positionHex, const profile::OptionFields& option, const Text& itemName,
                bool written) {
    Text line = texts::kResultHexPrefix;
    line += positionHex;
    line += texts::kResultArrow;
    line += option.byteText;
    line += texts::kResultBeforeName;
    line += itemName;
    line += texts::kResultBeforeLabel;
    line += option.label;
    line += written ? texts::kResultOk : texts::kResultFail;
    return line;
}

// The item and the option's label, as the journal keeps them for undo's log line.
Text pickDescription(const profile::OptionFields& option, const Text& itemName) {
    Text description = itemName;
    description += texts::kResultBeforeLabel;
    description += option.label;
    description += ']';
    return description;
}

}  // namespace

Outcome applyOption(Session& session, const Text& pathBoxText, int itemIndex, int optionNumber) {
    Outcome outcome;
    const std::shared_ptr<const profile::Profile> profile = session.profiles.read(session.profilePath);
    // A pick that writes nothing leaves each drop-down showing what the
    // target holds, not the label just picked.
    const auto showWhatIsThere = [&] { showWhatTheTargetHolds(session, *profile, outcome); };
    if (pathBoxText.empty()) {
        outcome.logLines.push_back(texts::kOpenFirst);
        outcome.focusPathBox = true;
        showWhatIsThere();
        return outcome;
    }
    if (itemIndex < 1 || itemIndex > static_cast<int>(session.itemNames.size())) return outcome;

    const auto k = static_cast<std::size_t>(itemIndex - 1);
    // The path must still name the file held open before anything is written.
    const TargetOnDisk onDisk = checkTargetOnDisk(session, outcome);
    if (onDisk == TargetOnDisk::Stop) return outcome;
    const Text& itemName = session.itemNames[k];
    const profile::ItemValues& item = profile::itemOf(*profile, session.itemNames, k);
    // Full-width "0x" and "h" are taken off here as well, unlike the probe.
    const convert::Location location =
        convert::parseLocation(convert::toHalfWidth(Text(item.location)));

    const std::int32_t length = session.targetFile ? session.targetFile->length() : -1;
    if (location.value >= length) {
        outcome.logLines.push_back(texts::kOutOfRange);
        showWhatIsThere();
        return outcome;
    }

    const profile::OptionFields option = item.option(optionNumber).fields();
    platform::TargetFile& target = *session.targetFile;
    target.seekFromStart(location.offset);
    const std::int32_t position = target.position();
    // Only a byte text of whole hex pairs is written; anything else would
    // put part of the bytes, or none, in place and still look done.
    const std::optional<ByteString> bytes =
        position == 0 ? std::nullopt : convert::strictHexToBytes(Text(option.byteText));

    // The backup and the journal record come before the first write.
    std::vector<PickSpan> spans;
    if (bytes) spans.push_back({position, static_cast<std::int32_t>(bytes->size())});
    if (const auto digestSpan = checksumSpan(*profile, length)) spans.push_back(*digestSpan);
    SafePick pick(session, std::move(spans), pickDescription(option, itemName), outcome);
    pick.reached(PickStep::RecordWritten);

    bool written = false;
    if (position == 0) {
        outcome.logLines.push_back(texts::kPositionFailed);
    } else {
        const Text positionHex = convert::positionToHex(position);
        target.seekFromStart(position);
        written = pick.mayWrite() && bytes && target.writeBytes(*bytes);
        if (bytes && !bytes->empty()) outcome.writes.push_back({position, *bytes, written});
        outcome.logLines.push_back(resultLine(positionHex, option, itemName, written));
    }
    pick.reached(PickStep::OptionWritten);
    if (pick.mayWrite()) fixChecksum(session, *profile, length, outcome);
    pick.reached(PickStep::DigestWritten);
    pick.finish(outcome);
    if (!written || onDisk == TargetOnDisk::ChangedElsewhere) {
        showWhatIsThere();
    } else {
        noteProbed(session);  // the drop-downs show the pick just written
    }
    return outcome;
}

}  // namespace quorvel::patching
