#pragma once
// Finding the checksum rules that samples of one kind of file carry, from
// the samples alone: each rule that reproduces the stored bytes in every
// sample, the way the pick would write them.
//
// What is tried: every kind that takes no parameter (and the HMAC kinds
// with a key given), each number in both byte orders and with "zero";
// destinations where the samples differ; ranges that start at 0 or just
// after the destination and end at the end of the file, up to
// `farthestEnd` bytes before it, or just before the destination. Offsets
// count from the end where the samples' lengths differ.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "convert/text.h"
#include "patching/target_reads.h"

namespace quorvel::authoring {

struct SearchSettings {
    std::optional<ByteString> hmacKey;  // the HMAC kinds are tried with this key
    std::int32_t farthestEnd = 64;      // a range may end this many bytes before the end
    // Told the share of the search done, 0 to 100, rising; may be empty.
    std::function<void(int percent)> progress;
};

struct FoundRule {
    patching::ChecksumRule rule;  // its number is 1; checksum groups number them
    Text text;                    // the 效验文件 value that reads back as `rule`
    // How many of the rules tried alike (the same width) would fit every
    // sample by chance: near 0 for a real find, 0.001 and more a doubt.
    double chance = 0;
};

// One checksum the samples carry: the rule that explains it best, and the
// others that reproduce the same bytes as well.
struct FoundChecksum {
    FoundRule best;
    std::vector<FoundRule> alike;
};

struct SearchReport {
    // The checksums found, in the order a profile must apply them (a
    // rule whose range holds another's destination after that one).
    std::vector<FoundChecksum> checksums;
    // Fits that chance explains as well as a checksum (a one-byte sum over
    // two samples): more samples tell.
    std::vector<FoundChecksum> doubtful;
    std::vector<Text> kindsTried;     // the kinds' names
    std::int64_t destinationsTried = 0;
    std::int64_t rulesTried = 0;      // kind, order, destination and range together
    bool destinationsCut = false;     // too many differing bytes: only those near the ends tried
    // Fits of one or two bytes that chance alone gives as many of, among
    // all tried: not listed; more samples tell.
    std::int64_t chanceFitsLeftOut = 0;
};

// Returns the rules that reproduce the stored checksum in every sample of
// `samples` (at least two, of the same kind, not all the same; others
// give an empty report).
SearchReport searchChecksums(const std::vector<ByteString>& samples, const SearchSettings& settings);

// Returns true when `rule` gives, in every sample, the bytes the sample
// holds at its destination, read as a pick would read the rule.
bool ruleFitsAll(const patching::ChecksumRule& rule, const std::vector<ByteString>& samples);

}  // namespace quorvel::authoring
