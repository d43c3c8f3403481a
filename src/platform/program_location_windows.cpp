// The program's own place and the current directory on Windows, through
// the wide calls. A folder whose name GBK lacks is given by its short 8.3
// name; see platform.h for what happens when it has none.

#include <windows.h>

#include <string>

#include "platform/code_page_windows.h"
#include "platform/gbk_separator.h"
#include "platform/platform.h"

namespace quorvel::platform {

namespace {

std::u16string toU16(const std::wstring& wide) { return std::u16string(wide.begin(), wide.end()); }

// Returns the running program's full path; empty when the system fails.
std::wstring modulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (got == 0) return {};
        if (got < path.size()) {
            path.resize(got);
            return path;
        }
        path.resize(path.size() * 2);  // cut short: try larger
    }
}

// Splits at the last "\" (under GBK's two-byte rule); a root keeps it.
ProgramLocation split(const Text& path) {
    const std::size_t cut = lastGbkSeparator(path, '\\');
    if (cut == Text::npos) return {};
    ProgramLocation location;
    const bool atRoot = cut == 2 && path[1] == ':';
    location.directory = path.substr(0, atRoot ? cut + 1 : cut);
    location.fileName = path.substr(cut + 1);
    return location;
}

}  // namespace

ProgramLocation programLocation() {
    const std::wstring path = modulePath();
    if (path.empty()) return {};
    return split(gbkPathOfWide(toU16(path)));
}

bool enterProgramDirectory() {
    std::wstring path = modulePath();
    const std::size_t cut = path.rfind(L'\\');  // UTF-16: no two-byte rule here
    if (cut == std::wstring::npos) return false;
    path.resize(cut == 2 && path[1] == L':' ? cut + 1 : cut);
    return SetCurrentDirectoryW(path.c_str()) != 0;
}

bool setCurrentDirectory(const Text& directory) {
    if (directory.empty() || directory.find_first_of("*?") != Text::npos) return false;
    return SetCurrentDirectoryW(windows::gbkToWide(directory).c_str()) != 0;
}

Text currentDirectory() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return {};
    std::wstring path(size, L'\0');
    const DWORD got = GetCurrentDirectoryW(size, path.data());
    if (got == 0 || got >= size) return {};
    path.resize(got);
    const Text gbk = gbkPathOfWide(toU16(path));
    // No GBK form, not even a short one: "." still names the folder for
    // every call that starts from the current directory.
    return gbk.find('?') == Text::npos ? gbk : Text(".");
}

}  // namespace quorvel::platform
