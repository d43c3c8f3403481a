#pragma once
// Reading an item's options from the profile.

#include <vector>

#include "convert/text.h"

namespace quorvel::patching {

// One option value split at "|": field 1 the label, field 2 the byte text.
struct OptionFields {
    std::vector<Text> fields;
    // Returns field 1, the label; empty when the value is empty.
    const Text& label() const;
    // True when the value has a field 2 (its byte text, possibly empty).
    bool hasByteText() const { return fields.size() >= 2; }
    // Returns field 2, the byte text; empty when there is none.
    const Text& byteText() const;
};

// Returns the key of option `number`: "选项" + the number in decimal.
Text optionKey(int number);

// Returns option `number` of item `section`, read afresh from the profile;
// no fields for a number below 1.
OptionFields readOption(const Text& profilePath, const Text& section, int number);

}  // namespace quorvel::patching
