#pragma once
// Exact conversion of digit texts between bases 2..36, and the text
// normalisation it applies to its input.

#include "convert/text.h"
#include "convert/text_case.h"

namespace quorvel::convert {

// Returns the digits of `text`'s number in `toBase`, or an error text:
// "参数错误-进制只能在2-36之间" when a base is outside 2..36 (`text` left
// alone); otherwise `text` is first replaced by toUpperCase(toHalfWidth(text))
// and a byte that is no digit of `fromBase` gives
// "参数错误-" + text + "不是一个有效的" + baseInWords(fromBase) + "进制数！".
// Equal bases return the normalised text itself; the empty text is 0.
Text convertRadix(Text& text, int fromBase, int toBase);

}  // namespace quorvel::convert
