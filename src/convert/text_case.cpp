// The text normalisation of numbers: full-width forms to ASCII, letter
// case, and bases written in Chinese numerals. Every walk takes a byte of
// 0x80 or more together with the next one as one GBK character.

#include "convert/radix.h"

namespace quorvel::convert {
namespace {

constexpr unsigned char kLeadLimit = 0x80;

// Changes the ASCII letters first..last by `delta`, leaving GBK characters whole.
Text shiftLetters(const Text& text, char first, char last, int delta) {
    Text out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto byte = static_cast<unsigned char>(out[i]);
        if (byte >= kLeadLimit) {
            ++i;  // the trail byte stays as it is, even when it looks like a letter
        } else if (out[i] >= first && out[i] <= last) {
            out[i] = static_cast<char>(out[i] + delta);
        }
    }
    return out;
}

}  // namespace

Text toHalfWidth(const Text& text) {
    Text out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < kLeadLimit) {
            out.push_back(text[i]);
            continue;
        }
        if (i + 1 == text.size()) break;  // a lone lead byte at the end is dropped
        const auto trail = static_cast<unsigned char>(text[i + 1]);
        if (lead == 0xA1 && trail == 0xA1) {
            out.push_back(' ');  // 　 full-width space
        } else if (lead == 0xA1 && trail == 0xAB) {
            out.push_back('~');  // ～ wave dash
        } else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
            out.push_back('*');  // ☆ ★ stars
        } else if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
            out.push_back(static_cast<char>(trail - 0x80));  // ！..～ the full-width ASCII block
        } else {
            out.push_back(text[i]);
            out.push_back(text[i + 1]);
        }
        ++i;
    }
    return out;
}

Text toUpperCase(const Text& text) { return shiftLetters(text, 'a', 'z', -0x20); }

Text toLowerCase(const Text& text) { return shiftLetters(text, 'A', 'Z', 0x20); }

Text baseInWords(int base) {
    // 零一二三四五六七八九, two bytes each
    static constexpr const char* kNumerals[] = {
        "\xC1\xE3", "\xD2\xBB", "\xB6\xFE", "\xC8\xFD", "\xCB\xC4",
        "\xCE\xE5", "\xC1\xF9", "\xC6\xDF", "\xB0\xCB", "\xBE\xC5",
    };
    static constexpr const char* kTen = "\xCA\xAE";  // 十
    if (base < 2 || base > 36) return {};
    if (base < 10) return kNumerals[base];
    Text words = kNumerals[base / 10];
    words += kTen;
    if (base % 10 != 0) words += kNumerals[base % 10];
    return words;
}

}  // namespace quorvel::convert
