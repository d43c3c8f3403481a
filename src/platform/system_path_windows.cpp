// Side files named after their file's own name (system_path_windows.h):
// only a last part holding "~" can start with a short name, so every other
// path costs nothing more than its conversion.

#include "platform/system_path_windows.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

#include "platform/code_page_windows.h"

namespace quorvel::platform::windows {

namespace {

// The longest short name: eight characters, a dot and three more.
constexpr std::size_t kLongestShortName = 12;

bool isSeparator(wchar_t unit) { return unit == L'\\' || unit == L'/'; }

bool sameNameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// The own name of the file `folder` + `alias` names when `alias` is its
// short name, that name differs from it and GBK lacks it; empty otherwise
// (no such file, a folder, or a name the program could carry itself).
std::wstring ownNameOfShortName(std::wstring_view folder, std::wstring_view alias) {
    if (alias.find_first_of(L"*?") != std::wstring_view::npos) return {};  // wildcards would match others
    const std::wstring probe = std::wstring(folder) + std::wstring(alias);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(probe.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return {};
    FindClose(search);
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {};
    // Found by its short name only: a file whose own name is the text has
    // no short name of its own, or another one.
    if (!sameNameIgnoringCase(found.cAlternateFileName, alias)) return {};
    const std::wstring_view own(found.cFileName);
    if (sameNameIgnoringCase(own, alias)) return {};
    bool lossless = false;
    wideToGbk(own, &lossless);
    return lossless ? std::wstring() : std::wstring(own);
}

}  // namespace

std::wstring systemPath(const Text& gbkPath) {
    std::wstring wide = gbkToWide(gbkPath);
    std::size_t start = wide.size();
    while (start > 0 && !isSeparator(wide[start - 1]) && wide[start - 1] != L':') --start;
    const std::wstring_view name = std::wstring_view(wide).substr(start);
    if (name.find(L'~') == std::wstring_view::npos) return wide;
    // The longest short name first: "A~1.BIN.bak" is the backup of A~1.BIN
    // before it is anything of A~1.
    const std::size_t longest = std::min(kLongestShortName, name.size() - 1);
    for (std::size_t length = longest; length > 0; --length) {
        const std::wstring_view alias = name.substr(0, length);
        if (name[length] != L'.' || alias.find(L'~') == std::wstring_view::npos) continue;
        const std::wstring own = ownNameOfShortName(std::wstring_view(wide).substr(0, start), alias);
        if (!own.empty()) return wide.substr(0, start) + own + std::wstring(name.substr(length));
    }
    return wide;
}

}  // namespace quorvel::platform::windows
