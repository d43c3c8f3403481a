// Splitting a value into its fields, GBK double-byte characters whole.

#include <cstring>

#include "profile/profile.h"

namespace quorvel::profile {

std::vector<Text> splitText(const Text& text, const Text& separator) {
    std::vector<Text> fields;
    if (text.empty()) return fields;
    // An empty separator would match everywhere without moving the walk.
    if (separator.empty()) {
        fields.push_back(text);
        return fields;
    }
    const std::size_t size = text.size();
    const std::size_t width = separator.size();
    std::size_t fieldStart = 0;
    std::size_t walk = 0;
    while (size - walk >= width) {
        if (std::memcmp(text.data() + walk, separator.data(), width) == 0) {
            fields.push_back(text.substr(fieldStart, walk - fieldStart));
            walk += width;
            fieldStart = walk;
        } else if (static_cast<unsigned char>(text[walk]) >= 0x80) {
            if (walk + 1 >= size) break;  // a first byte with nothing after it
            walk += 2;
        } else {
            ++walk;
        }
    }
    if (fieldStart < size) fields.push_back(text.substr(fieldStart));
    return fields;
}

}  // namespace quorvel::profile
