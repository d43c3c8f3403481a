// Console texts on Windows: GBK to UTF-16 through code page 936, then to
// the console's output code page, whatever the system's ANSI page is.

#include "platform/console_text_windows.h"

#include <windows.h>

#include "platform/code_page_windows.h"
#include "platform/console_text.h"

namespace quorvel::platform {

namespace windows {

std::string gbkInCodePage(const Text& gbk, unsigned page) {
    const std::wstring wide = gbkToWide(gbk);
    if (wide.empty()) return std::string();
    const int wideLength = static_cast<int>(wide.size());
    const int size =
        WideCharToMultiByte(page, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(page, 0, wide.data(), wideLength, out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace windows

std::string consoleText(const Text& gbk) {
    // Without a console (output to a file or a pipe from a program started
    // without one) the answer is 0: UTF-8 then, as tools reading it expect.
    const UINT page = GetConsoleOutputCP();
    return windows::gbkInCodePage(gbk, page == 0 ? CP_UTF8 : page);
}

bool standardErrorIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace quorvel::platform
