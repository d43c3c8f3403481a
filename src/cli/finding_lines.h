#pragma once
// The check's findings as lines: PROFILE:LINE: CODE SEVERITY: TEXT: SUBJECT.

#include <vector>

#include "check/check_profile.h"
#include "cli/console.h"
#include "convert/text.h"

namespace quorvel::cli {

// Prints one line per finding of the profile at `profilePath` on `console`.
void printFindingLines(const Text& profilePath, const std::vector<check::Finding>& findings, Console& console);

}  // namespace quorvel::cli
