#pragma once
// A profile with a learned item added: the text an author reviews before
// it is written.

#include <optional>

#include "authoring/learn_item.h"
#include "convert/text.h"

namespace quorvel::authoring {

struct ProfileAddition {
    ByteString bytes;   // the whole profile with the item added
    int sectionLine = 0;  // the 1-based line of the new section's header
};

// Returns the profile `profileBytes` (GBK, without a byte order mark) with
// the section for `learned` under `item` added at its end, after a blank
// line, in the profile's own line ends; when the profile's 程序 section
// has no checksum rule, the rules `learned` found are added to it too.
// Nothing for a profile that starts with a UTF-8 or UTF-16 byte order mark.
std::optional<ProfileAddition> profileWithItem(const ByteString& profileBytes, const Text& item,
                                               const LearnedItem& learned);

// Returns the lines of the rules `learned` found, 效验文件=... first, in
// the order they apply (the doubtful ones left out).
std::vector<Text> learnedRuleLines(const LearnedItem& learned);

}  // namespace quorvel::authoring
