#include "cli/use_profile.h"

#include <string_view>

#include "cli/cli.h"
#include "cli/cli_texts.h"
#include "cli/launcher_texts.h"
#include "platform/platform.h"
#include "platform/safe_files.h"
#include "profile/profile_source.h"

namespace quorvel::cli {
namespace {

constexpr std::string_view kProfileExtension = ".ini";

// Writes `bytes` as the whole file at `path`: a new file when nothing is
// there, else the regular file there emptied first; never through a link.
bool writeWhole(const Text& path, std::string_view bytes) {
    using platform::SideFile;
    std::unique_ptr<SideFile> file = SideFile::open(path, SideFile::Mode::CreateNew);
    if (!file) file = SideFile::open(path, SideFile::Mode::ReadWrite);
    return file && file->setSize(0) == platform::FileFault::None &&
           file->writeAt(0, bytes) == platform::FileFault::None &&
           file->flush() == platform::FileFault::None;
}

// True when nothing is at `launcher` or a launcher of use-profile's own is.
bool launcherNameFree(const Text& launcher) {
    switch (platform::entryKind(launcher)) {
        case platform::EntryKind::Missing:
            return true;
        case platform::EntryKind::File: {
            const std::optional<ByteString> bytes = platform::readWholeFile(launcher);
            return bytes && isOwnLauncher(*bytes);
        }
        default:
            return false;
    }
}

}  // namespace

int useProfile(const Text& profilePath, const Text& windowProgram, const Text& dataFolder,
               Console& console) {
    const Text fullProfile = platform::fullPath(profilePath);
    const platform::ProgramLocation pack = platform::locationOfPath(fullProfile);
    if (pack.fileName.size() <= kProfileExtension.size() ||
        !pack.fileName.ends_with(kProfileExtension)) {
        console.errorLine(texts::kNotAProfileName + profilePath);
        return kExitBadInput;
    }
    if (!platform::fileStamp(fullProfile)) {
        console.errorLine(texts::kProfileUnreadable + profilePath);
        return kExitBadInput;
    }
    if (!platform::fileStamp(windowProgram)) {
        console.errorLine(texts::kWindowProgramMissing + windowProgram);
        return kExitNotWritten;
    }

    // The program's rule then finds X.ini for a program named X.
    const Text name = pack.fileName.substr(0, pack.fileName.size() - kProfileExtension.size());
    const Text launcher = platform::joinPath(pack.directory, name);
    if (!launcherNameFree(launcher)) {
        console.errorLine(texts::kLauncherTaken + launcher);
        return kExitNotWritten;
    }
    if (!writeWhole(launcher, launcherScript(platform::gbkToUtf8(windowProgram))) ||
        !platform::makeRunnable(launcher)) {
        console.errorLine(texts::kLauncherNotWritten + launcher);
        return kExitNotWritten;
    }
    console.line(texts::kLauncherPlaced + launcher);

    if (dataFolder.empty()) {
        console.errorLine(texts::kNoUserDataFolder);
        return kExitNotWritten;
    }
    profile::ProfileSource source;
    const Text title(source.read(fullProfile)->program.title);
    const Text shownName = title.empty() ? name : title;
    const Text entryFolder = platform::joinPath(dataFolder, "applications");
    const Text entry = platform::joinPath(entryFolder, desktopEntryFileName(launcher));
    const std::string entryText =
        desktopEntry(platform::gbkToUtf8(shownName), platform::gbkToUtf8(launcher));
    if (platform::createFolders(entryFolder) != platform::FileFault::None ||
        !writeWhole(entry, entryText)) {
        console.errorLine(texts::kDesktopEntryNotWritten + entry);
        return kExitNotWritten;
    }
    console.line(texts::kDesktopEntryAdded + shownName + "  " + entry);
    return kExitOk;
}

}  // namespace quorvel::cli
