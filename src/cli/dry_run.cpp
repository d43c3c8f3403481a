#include "cli/dry_run.h"

#include <algorithm>
#include <optional>

#include "check/target_reads.h"
#include "convert/hex.h"
#include "convert/numbers.h"
#include "convert/text_case.h"
#include "patching/texts.h"

namespace quorvel::cli {

PickPlan planPick(const patching::Session& session, const profile::Profile& profile, int itemIndex,
                  int optionNumber) {
    PickPlan plan;
    const auto k = static_cast<std::size_t>(itemIndex - 1);
    const profile::ItemValues& item = profile::itemOf(profile, session.itemNames, k);
    const convert::Location location =
        convert::parseLocation(convert::toHalfWidth(Text(item.location)));
    const std::int32_t length = session.targetFile ? session.targetFile->length() : -1;
    if (location.value >= length) {
        plan.refusals.push_back(patching::texts::kOutOfRange);
        return plan;
    }
    platform::TargetFile& target = *session.targetFile;

    std::optional<check::Overlay> overlay;
    if (location.offset == 0) {
        plan.refusals.push_back(patching::texts::kPositionFailed);
    } else {
        const profile::OptionFields option = item.option(optionNumber).fields();
        const std::optional<ByteString> bytes = convert::strictHexToBytes(Text(option.byteText));
        if (bytes) {
            const auto size = static_cast<std::int32_t>(bytes->size());
            plan.writes.push_back({location.offset,
                                   check::bytesAt(target, location.offset, size, length),
                                   convert::bytesToHex(*bytes), false});
            overlay = check::Overlay{location.offset, *bytes};
            plan.optionWritten = true;
        }
    }

    const std::optional<check::ChecksumRule> rule =
        check::readChecksumRule(profile.program.checksumRule);
    if (!rule) return plan;
    const std::int64_t lengthAfter =
        overlay
            ? std::max<std::int64_t>(length, std::int64_t{overlay->offset} +
                                                 static_cast<std::int64_t>(overlay->bytes.size()))
            : length;
    if (rule->endFor(lengthAfter) < rule->start) {
        plan.refusals.push_back(patching::texts::kChecksumRangeReversed);
        return plan;
    }
    if (rule->destination > length) {
        plan.refusals.push_back(patching::texts::kChecksumPastEnd);
        return plan;
    }
    const check::Overlay* laid = overlay ? &*overlay : nullptr;
    plan.writes.push_back({rule->destination,
                           check::bytesAt(target, rule->destination, rule->digestBytes(), length),
                           check::rangeDigest(target, *rule, lengthAfter, laid), true});
    return plan;
}

}  // namespace quorvel::cli
