#include <cstdint>

#include "convert/digest.h"
#include "convert/hex.h"
#include "convert/numbers.h"
#include "convert/split_text.h"
#include "patching/patcher.h"
#include "convert/text_case.h"
#include "patching/read_ahead.h"
#include "patching/texts.h"
#include "profile/profile_keys.h"

namespace quorvel::patching {
namespace {

// An offset of the rule, read as a pick reads 定位: "0x" and "h" allowed,
// full-width forms taken as their ASCII ones.
std::int32_t readOffset(const Text& field) {
    return convert::floorToInt(convert::parseLocation(convert::toHalfWidth(field)).value);
}

Text digestRange(platform::TargetFile& target, std::int32_t start, std::int64_t count,
                 convert::DigestKind kind) {
    convert::Digest digest(kind);
    target.seekFromStart(start);
    if (count > ReadAhead::kPieceBytes) {
        // Piece by piece, so memory stays bounded whatever the range's size;
        // the next piece is read while this one is digested.
        ReadAhead pieces(target, count);
        for (std::string_view piece = pieces.next(); !piece.empty(); piece = pieces.next()) {
            digest.feed(piece.data(), piece.size());
        }
    } else if (count > 0) {
        digest.feed(target.readBytes(static_cast<std::int32_t>(count)));
    }
    return digest.finish();
}

}  // namespace

void fixChecksum(Session& session, const profile::Profile& profile, std::int32_t endBeforePick,
                 Outcome& outcome) {
    if (!session.targetFile) return;
    const Text rule(profile.program.checksumRule);
    if (rule.empty()) return;
    const std::vector<Text> fields = convert::splitText(rule, profile::keys::kFieldSeparator);
    // A rule without its four fields, or with a negative offset, would put
    // the digest on the wrong bytes: write nothing.
    if (fields.size() < 4) return;
    const std::int32_t destination = readOffset(fields[1]);
    const std::int32_t start = readOffset(fields[2]);
    if (destination < 0 || start < 0) return;

    platform::TargetFile& target = *session.targetFile;
    const std::int64_t end =
        fields[3] == profile::keys::kEndOfFile ? target.length() : readOffset(fields[3]);
    if (end < start) {
        outcome.logLines.push_back(texts::kChecksumRangeReversed);
        return;
    }
    // A destination past the end would fill the gap with zero bytes: a
    // mistyped rule could grow a small file by gigabytes.
    if (destination > endBeforePick) {
        outcome.logLines.push_back(texts::kChecksumPastEnd);
        return;
    }
    const auto kind = convert::toLowerCase(fields[0]) == profile::keys::kMd5Kind
                          ? convert::DigestKind::Md5
                          : convert::DigestKind::Crc32;
    const Text digestText = digestRange(target, start, end - start, kind);

    target.seekFromStart(destination);
    const ByteString digest = convert::hexToBytes(digestText);
    const bool written = target.writeBytes(digest);
    outcome.writes.push_back({destination, digest, written});
    if (!written) outcome.logLines.push_back(texts::kChecksumWriteFailed);
}

}  // namespace quorvel::patching
