#include "authoring/learn_item.h"

#include <algorithm>
#include <string>

#include "convert/hex.h"
#include "convert/numbers.h"
#include "profile/profile_keys.h"

namespace quorvel::authoring {
namespace {

constexpr std::int64_t kSamePlaceGap = 4;

// Returns `runs` with the spans in `covered` taken out.
std::vector<ByteSpan> withoutSpans(const std::vector<ByteSpan>& runs, const std::vector<ByteSpan>& covered) {
    std::vector<ByteSpan> left;
    for (const ByteSpan& run : runs) {
        std::vector<ByteSpan> pieces{run};
        for (const ByteSpan& cover : covered) {
            std::vector<ByteSpan> next;
            for (const ByteSpan& piece : pieces) {
                if (cover.end <= piece.start || cover.start >= piece.end) {
                    next.push_back(piece);
                    continue;
                }
                if (piece.start < cover.start) next.push_back({piece.start, cover.start});
                if (cover.end < piece.end) next.push_back({cover.end, piece.end});
            }
            pieces = std::move(next);
        }
        left.insert(left.end(), pieces.begin(), pieces.end());
    }
    return left;
}

std::vector<ByteSpan> checksumSpans(const SearchReport& report, std::int64_t length) {
    std::vector<ByteSpan> spans;
    for (const FoundChecksum& checksum : report.checksums) {
        const std::int64_t start = checksum.best.rule.destination.in(length);
        spans.push_back({start, start + checksum.best.rule.width()});
    }
    return spans;
}

}  // namespace

LearnedItem learnItem(const std::vector<Snapshot>& snapshots, const SearchSettings& settings) {
    LearnedItem learned;
    std::vector<ByteString> samples;
    for (const Snapshot& snapshot : snapshots) samples.push_back(snapshot.bytes);
    for (const ByteString& sample : samples) {
        if (sample.size() != samples.front().size()) {
            learned.result = LearnResult::LengthsDiffer;
            return learned;
        }
    }
    learned.checksums = searchChecksums(samples, settings);
    const auto length = static_cast<std::int64_t>(samples.front().size());
    const std::vector<ByteSpan> places =
        joinNearRuns(withoutSpans(differingRuns(samples), checksumSpans(learned.checksums, length)), kSamePlaceGap);
    if (places.empty()) {
        learned.result = LearnResult::OnlyChecksums;
        return learned;
    }
    if (places.size() > 1) {
        learned.result = LearnResult::SeveralPlaces;
        learned.places = places;
        return learned;
    }
    const ByteSpan place = places.front();
    learned.location = place.start;
    for (const Snapshot& snapshot : snapshots) {
        const Text hex = convert::bytesToHex(snapshot.bytes.substr(static_cast<std::size_t>(place.start),
                                                                   static_cast<std::size_t>(place.end - place.start)));
        const auto sameLabel = std::find_if(learned.options.begin(), learned.options.end(),
                                            [&](const auto& option) { return option.first == snapshot.label; });
        if (sameLabel != learned.options.end()) {
            if (sameLabel->second == hex) continue;
            learned.result = LearnResult::SameLabelDiffers;
            learned.subject = snapshot.label;
            return learned;
        }
        const auto sameBytes = std::find_if(learned.options.begin(), learned.options.end(),
                                            [&](const auto& option) { return option.second == hex; });
        if (sameBytes != learned.options.end()) {
            learned.result = LearnResult::SameBytes;
            learned.subject = sameBytes->first + ", " + snapshot.label;
            return learned;
        }
        learned.options.emplace_back(snapshot.label, hex);
    }
    return learned;
}

Text itemSection(const Text& item, const LearnedItem& learned, const Text& lineEnd) {
    Text section = "[" + item + "]" + lineEnd;
    section += Text(profile::keys::kLocation) + "=0x" +
               convert::numberToHex(static_cast<std::uint64_t>(learned.location)) + lineEnd;
    int number = 1;
    for (const auto& [label, hex] : learned.options) {
        section += Text(profile::keys::kOptionPrefix) + std::to_string(number++) + "=" + label + "|" + hex + lineEnd;
    }
    return section;
}

}  // namespace quorvel::authoring
