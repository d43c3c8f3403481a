#include "convert/hex.h"
#include "convert/numbers.h"
#include "convert/split_text.h"
#include "patching/patcher.h"
#include "patching/texts.h"
#include "platform/platform.h"
#include "profile/profile_keys.h"

namespace quorvel::patching {
namespace {

void readProgramSettings(Session& session, const profile::ProgramValues& program) {
    ProgramSettings& settings = session.settings;
    settings.title = program.title;
    settings.version = program.version;
    settings.fileName = program.fileName;
    settings.adText = program.ad;
    settings.columnCount = convert::floorToInt(convert::textToNumber(Text(program.columnCount)));
    session.buildDate = texts::kBuildDate;
}

Text banner(const Session& session) {
    Text line = convert::bytesToText(convert::hexToBytes(texts::kBannerHeadHex));
    line += session.buildDate;
    line += convert::bytesToText(convert::hexToBytes(texts::kBannerTailHex));
    line += session.settings.version;
    return line;
}

// The profile's default target when it lies beside the program.
std::optional<Text> findDefaultTarget(const Session& session) {
    const std::vector<Text> fields =
        convert::splitText(session.settings.fileName, profile::keys::kFieldSeparator);
    if (fields.empty()) return std::nullopt;
    const Text candidate = platform::joinPath(session.program.directory,
                                              platform::nativeRelativePath(fields[0]));
    if (!platform::fileExists(candidate)) return std::nullopt;
    return candidate;
}

}  // namespace

Outcome dropTargetRefused() {
    Outcome outcome;
    outcome.messageBox = MessageBoxRequest{texts::kInitFailed, texts::kInitFailedTitle};
    return outcome;
}

StartUp startUp(Session& session) {
    StartUp start;
    session.profilePath = platform::joinPath(platform::currentDirectory(),
                                             platform::profileFileName(session.program.fileName));
    if (!platform::fileExists(session.profilePath)) {
        start.outcome.logLines.push_back(texts::kProfileMissing + session.contactNumber);
        start.outcome.logLines.push_back(texts::kProfileLookedFor + session.profilePath);
        return start;
    }
    start.profile = session.profiles.read(session.profilePath);
    readProgramSettings(session, start.profile->program);
    session.itemNames = start.profile->itemNames;

    start.outcome.logLines.push_back(banner(session));
    if (!session.settings.adText.empty()) {
        start.outcome.logLines.push_back(texts::kArrow + session.settings.adText);
    }
    start.defaultTarget = findDefaultTarget(session);
    if (!start.defaultTarget) start.outcome.logLines.push_back(texts::kOpenFirst);
    return start;
}

}  // namespace quorvel::patching
