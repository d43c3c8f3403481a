#pragma once
// The texts use-profile writes, in UTF-8 as the system reads them: the
// launcher placed beside a profile (a shell script that starts the window
// program as if it bore the launcher's name) and the user's desktop entry
// that runs it.

#include <string>
#include <string_view>

#include "convert/text.h"

namespace quorvel::cli {

// Returns the launcher's text: it starts the window program at
// `windowProgram` (a full path, UTF-8) with QUORVEL_LAUNCHER naming the
// launcher itself, so the program reads NAME.ini beside a launcher named
// NAME, wherever the pack's folder is moved; its arguments are passed on.
std::string launcherScript(const std::string& windowProgram);

// True when `bytes` begin as launcherScript's texts begin (its marker line
// follows the first): a file use-profile may replace.
bool isOwnLauncher(std::string_view bytes);

// Returns `argument` as one argument of a desktop entry's Exec key, quoted
// and escaped as freedesktop.org's desktop entry rules ask (a "%" doubled).
std::string desktopExecArgument(const std::string& argument);

// Returns a desktop entry, shown as `name`, that runs `launcher` (a full
// path, UTF-8) on the file it is opened with; control characters in either
// are escaped, never a line of their own.
std::string desktopEntry(const std::string& name, const std::string& launcher);

// Returns the file name of the desktop entry for the launcher at
// `launcherPath`: the same for one path every time, another for another
// path ("quorvel-" and eight hex digits).
Text desktopEntryFileName(const Text& launcherPath);

}  // namespace quorvel::cli
