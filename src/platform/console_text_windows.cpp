// Console texts on Windows: GBK to UTF-16 through code page 936, then to
// the console's output code page, whatever the system's ANSI page is.

#include <windows.h>

#include "platform/code_page_windows.h"
#include "platform/console_text.h"

namespace quorvel::platform {

std::string consoleText(const Text& gbk) {
    const std::wstring wide = windows::gbkToWide(gbk);
    if (wide.empty()) return std::string();
    // No console (output to a file from a program started without one)
    // answers 0: UTF-8 then, as tools reading a file expect.
    UINT page = GetConsoleOutputCP();
    if (page == 0) page = CP_UTF8;
    const int wideLength = static_cast<int>(wide.size());
    const int size = WideCharToMultiByte(page, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(page, 0, wide.data(), wideLength, out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace quorvel::platform
