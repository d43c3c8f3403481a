// quorvel-cli use-profile on Windows: a pack made for Windows runs there as
// it is, so the command only says so.

#include "cli/cli.h"
#include "cli/cli_texts.h"

namespace quorvel::cli {

int runUseProfile(const Arguments&, Console& console) {
    console.errorLine(texts::kUseProfileLinuxOnly);
    return kExitBadInput;
}

}  // namespace quorvel::cli
