#include "cli/cli_session.h"

#include "patching/patcher.h"
#include "platform/platform.h"

namespace quorvel::cli {

std::unique_ptr<CliSession> openSession(const Text& profilePath, const Text& targetPath,
                                        bool& targetOpened) {
    // The profile source reads a missing file as a profile without
    // sections; the command line says so instead.
    if (!platform::fileStamp(profilePath)) return nullptr;
    auto opened = std::make_unique<CliSession>();
    patching::Session& session = opened->session;
    session.profilePath = profilePath;
    opened->profile = session.profiles.read(profilePath);
    session.itemNames = opened->profile->itemNames;
    opened->loaded = patching::loadTarget(session, targetPath);
    targetOpened = session.targetFile != nullptr;
    return opened;
}

}  // namespace quorvel::cli
