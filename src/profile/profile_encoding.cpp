// Byte-order marks: the profile functions decode such files and hand out
// every name and value in the ANSI code page.

#include "profile/profile_encoding.h"

#include <string_view>
#include <utility>

#include "platform/platform.h"

namespace quorvel::profile {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

}  // namespace

bool isPlainGbk(const ByteString& fileBytes) {
    std::string_view bytes = fileBytes;
    return !bytes.starts_with(kUtf8Mark) && !bytes.starts_with(kUtf16LeMark) &&
           !bytes.starts_with(kUtf16BeMark);
}

Text decodeProfileBytes(ByteString fileBytes) {
    std::string_view bytes = fileBytes;
    if (bytes.starts_with(kUtf8Mark)) {
        return platform::utf8ToGbk(std::string(bytes.substr(kUtf8Mark.size())));
    }
    if (bytes.starts_with(kUtf16LeMark)) {
        return platform::utf16ToGbk(std::string(bytes.substr(kUtf16LeMark.size())), false);
    }
    if (bytes.starts_with(kUtf16BeMark)) {
        return platform::utf16ToGbk(std::string(bytes.substr(kUtf16BeMark.size())), true);
    }
    return fileBytes;
}

}  // namespace quorvel::profile
