#include <cstdint>

#include "convert/digest.h"
#include "convert/hex.h"
#include "patching/checksum_rule.h"
#include "patching/patcher.h"
#include "patching/progress.h"
#include "patching/read_ahead.h"
#include "patching/texts.h"

namespace quorvel::patching {
namespace {

Text digestRange(platform::TargetFile& target, std::int32_t start, std::int64_t count,
                 convert::DigestKind kind, Progress* progress) {
    convert::Digest digest(kind);
    target.seekFromStart(start);
    if (count > ReadAhead::kPieceBytes) {
        // Piece by piece, so memory stays bounded whatever the range's size;
        // the next piece is read while this one is digested.
        PercentReporter percent(progress);
        std::int64_t done = 0;
        ReadAhead pieces(target, count);
        for (std::string_view piece = pieces.next(); !piece.empty(); piece = pieces.next()) {
            digest.feed(piece.data(), piece.size());
            done += static_cast<std::int64_t>(piece.size());
            percent.bytesDone(done, count);
        }
        percent.bytesDone(count, count);
    } else if (count > 0) {
        digest.feed(target.readBytes(static_cast<std::int32_t>(count)));
    }
    return digest.finish();
}

}  // namespace

void fixChecksum(Session& session, const profile::Profile& profile, std::int32_t endBeforePick,
                 Outcome& outcome) {
    if (!session.targetFile) return;
    const std::optional<ChecksumRule> rule = readChecksumRule(profile);
    if (!rule) return;

    platform::TargetFile& target = *session.targetFile;
    const std::int64_t end = rule->toEndOfFile ? target.length() : rule->end;
    if (end < rule->start) {
        outcome.logLines.push_back(texts::kChecksumRangeReversed);
        return;
    }
    // A destination past the end would fill the gap with zero bytes: a
    // mistyped rule could grow a small file by gigabytes.
    if (rule->destination > endBeforePick) {
        outcome.logLines.push_back(texts::kChecksumPastEnd);
        return;
    }
    const Text digestText = digestRange(target, rule->start, end - rule->start, rule->kind, session.progress);

    target.seekFromStart(rule->destination);
    const ByteString digest = convert::hexToBytes(digestText);
    const bool written = target.writeBytes(digest);
    outcome.writes.push_back({rule->destination, digest, written});
    if (!written) outcome.logLines.push_back(texts::kChecksumWriteFailed);
}

}  // namespace quorvel::patching
