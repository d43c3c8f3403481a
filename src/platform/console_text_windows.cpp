// Console texts on Windows: GBK to UTF-16 through code page 936, then to
// UTF-8, whatever the system's ANSI page and the console's code page are;
// a console is written wide, so that it shows the text in any code page.

#include "platform/console_text_windows.h"

#include <windows.h>

#include <algorithm>
#include <string>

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

std::string consoleText(const Text& gbk) { return windows::gbkInCodePage(gbk, CP_UTF8); }

bool writeStandardStream(StandardStream stream, std::string_view utf8) {
    HANDLE handle = GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    if (utf8.empty()) return true;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode) != 0) {
        const int length = static_cast<int>(utf8.size());
        const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
        if (wideLength <= 0) return false;
        std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), wideLength);
        DWORD written = 0;
        return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0 &&
               written == wide.size();
    }
    // A file or a pipe takes the UTF-8 bytes as they are.
    std::size_t done = 0;
    while (done < utf8.size()) {
        DWORD written = 0;
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(utf8.size() - done, 1u << 20));
        if (WriteFile(handle, utf8.data() + done, piece, &written, nullptr) == 0 || written == 0) return false;
        done += written;
    }
    return true;
}

bool standardErrorIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace quorvel::platform
