#pragma once
// The colour value that the profile names and the window paints.

#include <cstdint>

namespace quorvel {

// A colour as 0x00BBGGRR, or kDefaultColour for "no colour given": a
// background in it is painted in the system's face colour, a text colour in
// it is the control's default text colour.
using Colour = std::uint32_t;
inline constexpr Colour kDefaultColour = 0xFF000000u;

}  // namespace quorvel
