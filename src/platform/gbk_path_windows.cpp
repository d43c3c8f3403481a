// Wide paths from the system (dialogs, drops, the program's own path) as
// the GBK texts the program carries.

#include <windows.h>

#include <string>

#include "platform/code_page_windows.h"
#include "platform/platform.h"

namespace quorvel::platform {

namespace {

// Returns the 8.3 short form of an existing path; empty when the volume
// keeps no short names or the path names nothing.
std::wstring shortPath(const std::wstring& longPath) {
    std::wstring out(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = GetShortPathNameW(longPath.c_str(), out.data(), static_cast<DWORD>(out.size()));
        if (got == 0) return {};
        if (got < out.size()) {
            out.resize(got);
            return out;
        }
        out.resize(got);  // too small: `got` is the size needed
    }
}

}  // namespace

Text gbkPathOfWide(const std::u16string& widePath) {
    const std::wstring wide(widePath.begin(), widePath.end());
    bool lossless = false;
    Text gbk = windows::wideToGbk(wide, &lossless);
    if (lossless) return gbk;
    const std::wstring shortForm = shortPath(wide);
    if (!shortForm.empty()) {
        Text shortGbk = windows::wideToGbk(shortForm, &lossless);
        if (lossless) return shortGbk;
    }
    return gbk;  // holds "?", which names no file the program may open
}

}  // namespace quorvel::platform
