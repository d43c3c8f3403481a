// GBK (code page 936) to and from UTF-8 and UTF-16 on Windows. The code
// page is always 936 by number, so that the results are the same whatever
// the system's ANSI page (Chinese, English, Japanese Windows alike). Runs
// are converted whole; only a run with a bad or unmapped character is gone
// through one character at a time, to replace just that one.

#include <windows.h>

#include <string>
#include <string_view>

#include "convert/utf8.h"
#include "platform/code_page_windows.h"
#include "platform/platform.h"

namespace quorvel::platform {

namespace windows {

namespace {

constexpr UINT kGbk = 936;
constexpr wchar_t kReplacement = 0xFFFD;
constexpr wchar_t kEuro = 0x20AC;

bool isGbkTrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

// Appends the UTF-16 form of GBK bytes that are whole characters; false,
// with nothing appended, when the code page maps some of them to nothing.
bool appendStrict(std::string_view gbk, std::wstring& out) {
    if (gbk.empty()) return true;
    const int size = static_cast<int>(gbk.size());
    const int units = MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, gbk.data(), size, nullptr, 0);
    if (units <= 0) return false;
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(units));
    if (MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, gbk.data(), size, out.data() + at, units) != units) {
        out.resize(at);
        return false;
    }
    return true;
}

// Appends the GBK form of whole UTF-16 characters; false, with nothing
// appended, when GBK lacks one of them (no best-fit look-alikes).
bool appendStrict(std::wstring_view wide, Text& out) {
    if (wide.empty()) return true;
    const int size = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int bytes =
        WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &usedDefault);
    if (bytes <= 0 || usedDefault) return false;
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(bytes));
    if (WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, out.data() + at, bytes, nullptr,
                            &usedDefault) != bytes ||
        usedDefault) {
        out.resize(at);
        return false;
    }
    return true;
}

// The length of the GBK character at the front of `gbk`: 1 or 2, with
// `wellFormed` false for a byte that starts no character.
std::size_t characterLength(std::string_view gbk, bool& wellFormed) {
    const auto first = static_cast<unsigned char>(gbk[0]);
    wellFormed = true;
    if (first < 0x80) return 1;
    if (isGbkLeadByte(first) && gbk.size() >= 2 && isGbkTrailByte(static_cast<unsigned char>(gbk[1]))) return 2;
    wellFormed = first == 0x80;  // the euro sign
    return 1;
}

// One GBK character (well-formed) as UTF-16: U+FFFD when unmapped.
void appendCharacter(std::string_view character, std::wstring& out) {
    if (character == "\x80") {
        out += kEuro;  // code page 936's single-byte euro sign
    } else if (!appendStrict(character, out)) {
        out += kReplacement;
    }
}

// The length in UTF-16 units of the character at the front of `wide`.
std::size_t characterLength(std::wstring_view wide) {
    const wchar_t first = wide[0];
    if (first >= 0xD800 && first <= 0xDBFF && wide.size() >= 2 && wide[1] >= 0xDC00 && wide[1] <= 0xDFFF) return 2;
    return 1;
}

}  // namespace

std::wstring gbkToWide(std::string_view gbk) {
    std::wstring out;
    out.reserve(gbk.size());
    std::size_t runStart = 0;  // well-formed characters from here are pending
    std::size_t i = 0;
    auto flush = [&](std::size_t end) {
        const std::string_view run = gbk.substr(runStart, end - runStart);
        if (appendStrict(run, out)) return;
        bool wellFormed = true;
        for (std::size_t at = 0; at < run.size();) {
            const std::size_t length = characterLength(run.substr(at), wellFormed);
            appendCharacter(run.substr(at, length), out);
            at += length;
        }
    };
    while (i < gbk.size()) {
        bool wellFormed = true;
        const std::size_t length = characterLength(gbk.substr(i), wellFormed);
        if (!wellFormed || gbk[i] == '\x80') {
            flush(i);
            if (wellFormed) {
                out += kEuro;
            } else {
                out += kReplacement;
            }
            runStart = i + length;
        }
        i += length;
    }
    flush(gbk.size());
    return out;
}

Text wideToGbk(std::wstring_view wide, bool* lossless) {
    Text out;
    out.reserve(wide.size() * 2);
    bool replaced = false;
    if (!appendStrict(wide, out)) {
        for (std::size_t at = 0; at < wide.size();) {
            const std::size_t length = characterLength(wide.substr(at));
            const std::wstring_view character = wide.substr(at, length);
            const bool unpaired = character[0] >= 0xD800 && character[0] <= 0xDFFF && length == 1;
            if (character[0] == kEuro) {
                out += '\x80';
            } else if (unpaired || !appendStrict(character, out)) {
                out += '?';
                replaced = true;
            }
            at += length;
        }
    }
    if (lossless != nullptr) *lossless = !replaced;
    return out;
}

}  // namespace windows

std::string gbkToUtf8(const Text& gbk) {
    const std::wstring wide = windows::gbkToWide(gbk);
    std::string utf8;
    utf8.reserve(wide.size() * 3);
    for (std::size_t at = 0; at < wide.size(); ++at) {
        char32_t code = wide[at];
        if (code >= 0xD800 && code <= 0xDBFF && at + 1 < wide.size()) {
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char32_t>(wide[at + 1]) - 0xDC00);
            ++at;
        }
        convert::appendUtf8(utf8, code);
    }
    return utf8;
}

Text utf8ToGbk(const std::string& utf8, bool* lossless) {
    // Decoded here so that each malformed byte becomes one "?", as the
    // other ports do; the well-formed runs between go to code page 936.
    Text out;
    out.reserve(utf8.size());
    bool whole = true;
    std::wstring run;
    auto flush = [&] {
        bool runWhole = true;
        out += windows::wideToGbk(run, &runWhole);
        whole = whole && runWhole;
        run.clear();
    };
    const std::string_view bytes(utf8);
    for (std::size_t at = 0; at < bytes.size();) {
        const convert::Utf8Char next = convert::decodeUtf8(bytes.substr(at));
        if (next.length == 0) {
            flush();
            out += '?';
            whole = false;
            ++at;
            continue;
        }
        if (next.code >= 0x10000) {
            run += static_cast<wchar_t>(0xD800 + ((next.code - 0x10000) >> 10));
            run += static_cast<wchar_t>(0xDC00 + ((next.code - 0x10000) & 0x3FF));
        } else {
            run += static_cast<wchar_t>(next.code);
        }
        at += next.length;
    }
    flush();
    if (lossless != nullptr) *lossless = whole;
    return out;
}

}  // namespace quorvel::platform
