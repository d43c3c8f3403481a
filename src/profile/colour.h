#pragma once
// Colour names of the profile's "文本颜色", "文本背景" and "选项背景".

#include "convert/colour.h"
#include "convert/text.h"

namespace quorvel::profile {

// Returns the 0x00BBGGRR value of one of the 31 colour names (exact bytes);
// for the empty text white when `kind` is 1 (a drop-down's background) and
// kDefaultColour otherwise; kDefaultColour for any other text.
std::uint32_t colourFromName(const Text& name, int kind);

}  // namespace quorvel::profile
