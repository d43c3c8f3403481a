#pragma once
// Colour names of the profile's "文本颜色", "文本背景" and "选项背景".

#include "convert/colour.h"
#include "convert/text.h"

namespace quorvel::profile {

// What a colour name paints; an empty name means white on a drop-down.
enum class ColourOf { Label, DropDown };

// Returns the 0x00BBGGRR value of one of the 31 colour names (exact bytes);
// for the empty text white on a drop-down and kDefaultColour on a label;
// kDefaultColour for any other text.
Colour colourFromName(std::string_view name, ColourOf use);

}  // namespace quorvel::profile
