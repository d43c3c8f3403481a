#include "convert/hex.h"

namespace quorvel::convert {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Returns the value of a hex digit of either case, or -1.
int nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Appends the bytes of the leading whole pairs of hex digits; returns
// whether the whole text was such pairs.
bool appendPairs(const Text& text, ByteString& bytes) {
    bytes.reserve(text.size() / 2);
    std::size_t pos = 0;
    for (; pos + 1 < text.size(); pos += 2) {
        const int high = nibble(text[pos]);
        const int low = nibble(text[pos + 1]);
        if (high < 0 || low < 0) return false;
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return pos == text.size();
}

}  // namespace

Text bytesToHex(const ByteString& bytes) {
    Text text;
    text.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.push_back(kHexDigits[byte >> 4]);
        text.push_back(kHexDigits[byte & 0x0F]);
    }
    return text;
}

ByteString hexToBytes(const Text& text) {
    ByteString bytes;
    appendPairs(text, bytes);
    return bytes;
}

std::optional<ByteString> strictHexToBytes(const Text& text) {
    ByteString bytes;
    if (text.empty() || !appendPairs(text, bytes)) return std::nullopt;
    return bytes;
}

Text bytesToText(const ByteString& bytes) { return bytes.substr(0, bytes.find('\0')); }

}  // namespace quorvel::convert
