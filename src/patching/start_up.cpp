#include "convert/hex.h"
#include "convert/split_text.h"
#include "convert/numbers.h"
#include "patching/options.h"
#include "patching/patcher.h"
#include "patching/texts.h"
#include "platform/platform.h"
#include "profile/profile.h"
#include "ui/grid.h"

namespace quorvel::patching {
namespace {

Text readProgramValue(const AppState& state, const char* key) {
    return profile::readProfileValue(state.profilePath, texts::kProgramSection, key);
}

void readProgramSettings(AppState& state) {
    ProgramSettings& settings = state.settings;
    settings.title = readProgramValue(state, texts::kTitleKey);
    if (!settings.title.empty()) state.toolkit.setCaption(state.toolkit.form().窗口, settings.title);
    settings.version = readProgramValue(state, texts::kVersionKey);
    settings.fileName = readProgramValue(state, texts::kFileNameKey);
    state.toolkit.setDialogFilter(settings.fileName);
    settings.adText = readProgramValue(state, texts::kAdKey);
    state.buildDate = texts::kBuildDate;
    settings.columnCount =
        convert::floorToInt(convert::textToNumber(readProgramValue(state, texts::kColumnCountKey)));
}

// Lists every item's option labels in its drop-down, in option order, so
// that entry j - 1 stands for option j.
void fillOptionLists(AppState& state) {
    for (int k = 1; k <= state.itemCount; ++k) {
        const Text& section = state.itemNames[k - 1];
        const int optionCount =
            profile::countOptions(state.profilePath, section, texts::kOptionPrefix);
        for (int j = 1; j <= optionCount; ++j) {
            state.toolkit.addEntry(state.grid.itemDropDowns[k - 1],
                                   readOption(state.profilePath, section, j).label());
        }
    }
}

void writeBanner(AppState& state) {
    Text banner = convert::bytesToText(convert::hexToBytes(texts::kBannerHeadHex));
    banner += state.buildDate;
    banner += convert::bytesToText(convert::hexToBytes(texts::kBannerTailHex));
    banner += state.settings.version;
    state.log.writeLine(banner);
    if (!state.settings.adText.empty()) state.log.writeLine(texts::kArrow + state.settings.adText);
}

// Loads the profile's default target when it lies beside the program.
void loadDefaultTarget(AppState& state) {
    const std::vector<Text> fileNameFields =
        convert::splitText(state.settings.fileName, texts::kFieldSeparator);
    if (!fileNameFields.empty()) {
        const Text candidate = platform::joinPath(state.program.directory,
                                                  platform::nativeRelativePath(fileNameFields[0]));
        if (platform::fileExists(candidate)) {
            const ui::Component pathBox = state.toolkit.form().编辑框1;
            state.toolkit.setText(pathBox, candidate);
            loadTarget(state, state.toolkit.text(pathBox));
            return;
        }
    }
    state.log.writeLine(texts::kOpenFirst);
}

}  // namespace

void startUp(AppState& state) {
    // One handler sees one version of the profile, looked at once.
    const profile::ProfileReadScope readScope;
    ui::Toolkit& toolkit = state.toolkit;
    if (!toolkit.registerDropTarget()) {
        toolkit.messageBox(texts::kInitFailed, texts::kInitFailedTitle);
        return;
    }

    state.profilePath = platform::joinPath(platform::currentDirectory(),
                                           platform::profileFileName(state.program.fileName));
    if (!platform::fileExists(state.profilePath)) {
        state.log.writeLine(texts::kProfileMissing + state.contactNumber);
        return;
    }

    readProgramSettings(state);
    state.itemNames = profile::readItemNames(state.profilePath);
    state.itemCount = static_cast<int>(state.itemNames.size());

    ui::buildItemGrid(toolkit, state.profilePath, state.settings.columnCount, state.itemNames,
                      state.grid);
    fillOptionLists(state);
    writeBanner(state);
    loadDefaultTarget(state);
    ui::centreWindow(toolkit);
}

}  // namespace quorvel::patching
