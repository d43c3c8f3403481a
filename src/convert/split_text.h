#pragma once
// Splitting a text into the fields between its separators, double-byte
// characters whole.

#include <string_view>
#include <vector>

#include "convert/text.h"

namespace quorvel::convert {

// Calls `onField(std::string_view)` with every field of `text` between the
// occurrences of `separator`, in order: n separators give n + 1 fields,
// empty ones included. A byte for which `isLead` holds is taken with the
// byte after it, so a separator never matches inside a character; a lead
// byte with nothing after it ends the walk. An empty separator matches
// nowhere: the text is its one field.
template <typename OnField>
void forEachField(std::string_view text, std::string_view separator,
                  bool (*isLead)(unsigned char), OnField&& onField) {
    const std::size_t size = text.size();
    const std::size_t width = separator.size();
    std::size_t fieldStart = 0;
    if (width == 1) {
        // A separator found by a search stands at a character's start when
        // the lead bytes right before it, back to a place known to start
        // one, pair up: a lead byte always takes the byte after it.
        for (std::size_t from = 0;;) {
            const std::size_t at = text.find(separator.front(), from);
            if (at == std::string_view::npos) break;
            std::size_t leads = 0;
            while (at - leads > fieldStart &&
                   isLead(static_cast<unsigned char>(text[at - leads - 1]))) {
                ++leads;
            }
            from = at + 1;
            if (leads % 2 != 0) continue;  // the second byte of a character
            onField(text.substr(fieldStart, at - fieldStart));
            fieldStart = from;
        }
        onField(text.substr(fieldStart));
        return;
    }
    std::size_t walk = 0;
    while (width != 0 && size - walk >= width) {
        if (text.compare(walk, width, separator) == 0) {
            onField(text.substr(fieldStart, walk - fieldStart));
            walk += width;
            fieldStart = walk;
        } else if (isLead(static_cast<unsigned char>(text[walk]))) {
            if (walk + 1 >= size) break;  // a first byte with nothing after it
            walk += 2;
        } else {
            ++walk;
        }
    }
    onField(text.substr(fieldStart));
}

// Returns the fields of `text` separated by `separator`, taking a byte of
// 0x80 or above with the next as one character; no fields for the empty
// text, and no empty last field after a trailing separator. An empty
// separator splits nothing: the text is its one field.
std::vector<Text> splitText(std::string_view text, std::string_view separator);

// Returns every field of `text` between single-byte `separator`s, empty
// ones included ("a||" gives "a", "", ""), taking GBK double-byte
// characters (lead 0x81..0xFE) whole. The empty text is one empty field.
std::vector<Text> splitAllFields(std::string_view text, char separator);

}  // namespace quorvel::convert
