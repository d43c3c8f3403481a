#pragma once
// Learning one item from snapshots of a file, each labelled with the
// option it holds: the place where they differ becomes the item's
// location, its bytes in each snapshot the options; the bytes a checksum
// explains are left out.

#include <cstdint>
#include <vector>

#include "authoring/checksum_search.h"
#include "authoring/samples.h"
#include "convert/text.h"

namespace quorvel::authoring {

// One snapshot: the option's label and the file's bytes with it set.
struct Snapshot {
    Text label;
    ByteString bytes;
};

enum class LearnResult {
    Learned,
    LengthsDiffer,      // the snapshots are not all as long
    OnlyChecksums,      // nothing differs but what checksums explain
    SeveralPlaces,      // more than one place differs: which is the item is unclear
    SameLabelDiffers,   // two snapshots of one label hold different bytes there
    SameBytes,          // two labels hold the same bytes there
};

struct LearnedItem {
    LearnResult result = LearnResult::Learned;
    std::int64_t location = 0;  // Learned: where the item's bytes start
    // Learned: each label once, in the order first given, with its bytes'
    // upper-case hex.
    std::vector<std::pair<Text, Text>> options;
    std::vector<ByteSpan> places;  // SeveralPlaces: the places that differ
    Text subject;                  // SameLabelDiffers, SameBytes: the labels concerned
    SearchReport checksums;        // the checksums the snapshots carry
};

// Returns the item that `snapshots` (two or more, compared fit by
// judgeSamples) teach. Runs of differing bytes closer than four bytes are
// one place, so that a number whose middle bytes happen to agree stays
// whole.
LearnedItem learnItem(const std::vector<Snapshot>& snapshots, const SearchSettings& settings);

// Returns the profile section for `learned` under the name `item`, each
// line ended by `lineEnd`: [item], 定位=0x..., 选项1=label|HEX, ...
Text itemSection(const Text& item, const LearnedItem& learned, const Text& lineEnd);

}  // namespace quorvel::authoring
