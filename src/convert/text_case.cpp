// The text normalisation of numbers (see text_case.h).

#include "convert/text_case.h"

namespace quorvel::convert {
namespace {

// Maps each single-byte character through `change`, leaving double-byte
// characters whole.
Text changeLetters(const Text& text, unsigned char (*change)(unsigned char)) {
    Text out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto byte = static_cast<unsigned char>(out[i]);
        if (isHighByte(byte)) {
            ++i;  // the trail byte stays as it is, even when it looks like a letter
        } else {
            out[i] = static_cast<char>(change(byte));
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
        if (!isHighByte(lead)) {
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

Text toUpperCase(const Text& text) { return changeLetters(text, asciiUpper); }

Text toLowerCase(const Text& text) { return changeLetters(text, asciiLower); }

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
