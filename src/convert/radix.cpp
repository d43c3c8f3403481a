#include "convert/radix.h"

#include "convert/big_number.h"

namespace quorvel::convert {
namespace {

// 参数错误-进制只能在2-36之间
constexpr const char* kBadBaseText =
    "\xB2\xCE\xCA\xFD\xB4\xED\xCE\xF3-\xBD\xF8\xD6\xC6\xD6\xBB\xC4\xDC\xD4\xDA"
    "2-36\xD6\xAE\xBC\xE4";
// 参数错误-
constexpr const char* kBadDigitPrefix = "\xB2\xCE\xCA\xFD\xB4\xED\xCE\xF3-";
// 不是一个有效的
constexpr const char* kBadDigitMiddle = "\xB2\xBB\xCA\xC7\xD2\xBB\xB8\xF6\xD3\xD0\xD0\xA7\xB5\xC4";
// 进制数！
constexpr const char* kBadDigitSuffix = "\xBD\xF8\xD6\xC6\xCA\xFD\xA3\xA1";

bool isBase(int base) { return base >= 2 && base <= 36; }

// Returns whether `c` is one of the first `base` characters of 0-9A-Z.
bool isDigitOf(char c, int base) {
    int value = 36;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'A' && c <= 'Z') {
        value = c - 'A' + 10;
    }
    return value < base;
}

}  // namespace

Text convertRadix(Text& text, int fromBase, int toBase) {
    if (!isBase(fromBase) || !isBase(toBase)) return kBadBaseText;
    text = toUpperCase(toHalfWidth(text));
    for (char c : text) {
        if (!isDigitOf(c, fromBase)) {
            return kBadDigitPrefix + text + kBadDigitMiddle + baseInWords(fromBase) +
                   kBadDigitSuffix;
        }
    }
    if (fromBase == toBase) return text;
    return formatDigits(parseDigits(text, fromBase), toBase);
}

}  // namespace quorvel::convert
