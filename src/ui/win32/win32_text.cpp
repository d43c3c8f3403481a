#include "ui/win32/win32_text.h"

#include <windows.h>

namespace quorvel::ui::win32 {
namespace {

constexpr UINT kGbk = 936;

}  // namespace

std::wstring toWide(const Text& gbk) {
    if (gbk.empty()) return {};
    const int size = static_cast<int>(gbk.size());
    const int needed = MultiByteToWideChar(kGbk, 0, gbk.data(), size, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(kGbk, 0, gbk.data(), size, wide.data(), needed);
    return wide;
}

Text toGbk(const std::wstring& wide, bool* lossless) {
    if (lossless != nullptr) *lossless = true;
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    // No best fit: a character GBK lacks must not become another one that a
    // file name could match.
    const int needed = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0,
                                           "?", nullptr);
    if (needed <= 0) {
        if (lossless != nullptr) *lossless = false;
        return Text(wide.size(), '?');
    }
    Text gbk(static_cast<std::size_t>(needed), '\0');
    BOOL usedDefault = FALSE;
    WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, gbk.data(), needed, "?",
                        &usedDefault);
    if (lossless != nullptr) *lossless = usedDefault == FALSE;
    return gbk;
}

}  // namespace quorvel::ui::win32
