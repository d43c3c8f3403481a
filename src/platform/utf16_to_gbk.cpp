// UTF-16 profile text to GBK: decoded here, so that unpaired surrogates
// become "?" on their own, then converted by the port's UTF-8 to GBK.

#include <cstddef>
#include <string>

#include "convert/utf8.h"
#include "platform/platform.h"

namespace quorvel::platform {

Text utf16ToGbk(const std::string& utf16Bytes, bool bigEndian) {
    std::string utf8;
    utf8.reserve(utf16Bytes.size() * 3 / 2);
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf16Bytes.data());
    const std::size_t units = utf16Bytes.size() / 2;
    auto unitAt = [&](std::size_t i) -> char32_t {
        unsigned char first = bytes[2 * i];
        unsigned char second = bytes[2 * i + 1];
        return bigEndian ? static_cast<char32_t>((first << 8) | second)
                         : static_cast<char32_t>((second << 8) | first);
    };
    for (std::size_t i = 0; i < units; ++i) {
        char32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            char32_t next = unitAt(i + 1);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                convert::appendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            utf8 += '?';
        } else {
            convert::appendUtf8(utf8, unit);
        }
    }
    if (utf16Bytes.size() % 2 != 0) utf8 += '?';  // half a code unit at the end
    return utf8ToGbk(utf8);
}

}  // namespace quorvel::platform
