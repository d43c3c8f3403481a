// Test helpers on Windows: GBK through code page 936, scratch folders
// under the temporary folder, and the process's handle count.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "test_support.h"

namespace quorvel::test {

namespace {

constexpr UINT kGbk = 936;

// Converts between a code page and UTF-16; aborts the test program on any
// byte or character without a form there (test literals have one).
std::wstring toWide(std::string_view bytes, UINT codePage) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int wide = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(wide), L'\0');
    if (wide <= 0 || MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, out.data(), wide) != wide) {
        std::fprintf(stderr, "code page %u: a test text has no UTF-16 form\n", codePage);
        std::abort();
    }
    return out;
}

std::string fromWide(const std::wstring& wide, UINT codePage) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    BOOL lossy = FALSE;
    BOOL* lossyFlag = codePage == CP_UTF8 ? nullptr : &lossy;
    const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    const int bytes = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, lossyFlag);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    if (bytes <= 0 || lossy ||
        WideCharToMultiByte(codePage, flags, wide.data(), size, out.data(), bytes, nullptr, lossyFlag) != bytes) {
        std::fprintf(stderr, "code page %u: a test text has no form there\n", codePage);
        std::abort();
    }
    return out;
}

}  // namespace

std::string gbk(std::string_view utf8Text) { return fromWide(toWide(utf8Text, CP_UTF8), kGbk); }

std::string utf8(std::string_view gbkBytes) { return fromWide(toWide(gbkBytes, kGbk), CP_UTF8); }

ScratchDir::ScratchDir() {
    static std::atomic<unsigned> made{0};
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string name = "quorvel-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(made++) + "-" + std::to_string(GetTickCount64() % 100000);
        std::error_code error;
        if (std::filesystem::create_directory(temp / name, error)) {
            path_ = temp / name;
            return;
        }
    }
    throw std::runtime_error("no scratch folder could be made");
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void redirectUserDataFolder(const std::filesystem::path& folder) {
    SetEnvironmentVariableW(L"LOCALAPPDATA", folder.wstring().c_str());
}

int openDescriptorCount() {
    // Handle values are multiples of four; GetHandleInformation tells
    // which are open (Wine's GetProcessHandleCount always answers 0).
    int count = 0;
    for (std::uintptr_t value = 4; value < (1u << 16); value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
    }
    return count;
}

}  // namespace quorvel::test
