#include "patching/checksum_rule.h"

#include <vector>

#include "convert/numbers.h"
#include "convert/split_text.h"
#include "convert/text_case.h"
#include "profile/profile_keys.h"

namespace quorvel::patching {
namespace {

// An offset of the rule, read as a pick reads 定位: "0x" and "h" allowed,
// full-width forms taken as their ASCII ones.
std::int32_t readOffset(const Text& field) {
    return convert::floorToInt(convert::parseLocation(convert::toHalfWidth(field)).value);
}

}  // namespace

std::optional<ChecksumRule> readChecksumRule(const profile::Profile& profile) {
    const Text rule(profile.program.checksumRule);
    if (rule.empty()) return std::nullopt;
    const std::vector<Text> fields = convert::splitText(rule, profile::keys::kFieldSeparator);
    // A rule without its four fields, or with a negative offset, would put
    // the digest on the wrong bytes.
    if (fields.size() < 4) return std::nullopt;
    ChecksumRule parts;
    parts.destination = readOffset(fields[1]);
    parts.start = readOffset(fields[2]);
    if (parts.destination < 0 || parts.start < 0) return std::nullopt;
    parts.kind = convert::toLowerCase(fields[0]) == profile::keys::kMd5Kind ? convert::DigestKind::Md5
                                                                             : convert::DigestKind::Crc32;
    parts.toEndOfFile = fields[3] == profile::keys::kEndOfFile;
    if (!parts.toEndOfFile) parts.end = readOffset(fields[3]);
    return parts;
}

}  // namespace quorvel::patching
