#include "cli/launcher_texts.h"

#include <cctype>

#include "convert/digest.h"

namespace quorvel::cli {
namespace {

constexpr std::string_view kLauncherHead = "#!/bin/sh\n# quorvel-launcher\n";

// Returns `text` in single quotes for the shell.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Returns `value` as a desktop entry's string value: a backslash and the
// control characters the specification names escaped.
std::string entryValue(const std::string& value) {
    std::string escaped;
    for (char c : value) {
        switch (c) {
            case '\\': escaped += "\\\\"; break;
            case '\n': escaped += "\\n"; break;
            case '\r': escaped += "\\r"; break;
            case '\t': escaped += "\\t"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace

std::string launcherScript(const std::string& windowProgram) {
    return std::string(kLauncherHead) +
           "# Made by quorvel-cli use-profile: starts the Quorvel window on the\n"
           "# profile named like this file (NAME.ini) in this file's folder.\n"
           "here=$(CDPATH= cd -- \"$(dirname -- \"$0\")\" && pwd) || exit 1\n"
           "QUORVEL_LAUNCHER=\"$here/$(basename -- \"$0\")\"\n"
           "export QUORVEL_LAUNCHER\n"
           "exec " + shellQuoted(windowProgram) + " \"$@\"\n";
}

bool isOwnLauncher(std::string_view bytes) { return bytes.substr(0, kLauncherHead.size()) == kLauncherHead; }

std::string desktopExecArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
        if (c == '%') quoted += '%';
    }
    return quoted + "\"";
}

std::string desktopEntry(const std::string& name, const std::string& launcher) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + entryValue(name) + "\n"
           "Exec=" + entryValue(desktopExecArgument(launcher)) + " %f\n"
           "Icon=quorvel\n"
           "Terminal=false\n"
           "Categories=Utility;\n"
           "MimeType=application/octet-stream;\n";
}

Text desktopEntryFileName(const Text& launcherPath) {
    Text digits = convert::crc32Text(launcherPath);
    for (char& c : digits) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "quorvel-" + digits + ".desktop";
}

}  // namespace quorvel::cli
