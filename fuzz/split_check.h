#pragma once
// The splitText round trip that both the conversion and the profile target
// check. Header-only: fuzz_support.cpp is also built for the replay tests
// without the profile library, so this cannot live there.

#include <cstddef>
#include <vector>

#include "convert/text.h"
#include "fuzz_support.h"
#include "convert/split_text.h"

namespace quorvel::fuzz {

// The fields joined again give the text back, less a trailing separator;
// the empty text gives no fields.
inline void checkSplit(const Text& text, const Text& separator) {
    const std::vector<Text> fields = convert::splitText(text, separator);
    if (text.empty()) {
        QUORVEL_FUZZ_CHECK(fields.empty(), "fields from the empty text");
        return;
    }
    Text joined;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) joined += separator;
        joined += fields[i];
    }
    QUORVEL_FUZZ_CHECK(joined == text || (!separator.empty() && joined + separator == text),
                       "split of " + escaped(text) + " at " + escaped(separator) + " loses bytes");
}

}  // namespace quorvel::fuzz
