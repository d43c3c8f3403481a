// Wide paths as GBK texts on POSIX: file names are UTF-8 here, and have no
// short forms.

#include <string>

#include "convert/utf8.h"
#include "platform/platform.h"

namespace quorvel::platform {

Text gbkPathOfWide(const std::u16string& widePath) {
    std::string utf8;
    for (std::size_t i = 0; i < widePath.size(); ++i) {
        char32_t unit = widePath[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < widePath.size() && widePath[i + 1] >= 0xDC00 &&
            widePath[i + 1] <= 0xDFFF) {
            convert::appendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (widePath[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            utf8 += '?';  // an unpaired surrogate
        } else {
            convert::appendUtf8(utf8, unit);
        }
    }
    return utf8ToGbk(utf8);
}

}  // namespace quorvel::platform
