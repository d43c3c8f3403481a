// Byte-order marks, and UTF-8 without one: the profile functions decode
// such files and hand out every name and value in GBK.

#include "profile/profile_encoding.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "convert/utf8.h"
#include "platform/platform.h"
#include "profile/ini_file.h"
#include "profile/profile_keys.h"

namespace quorvel::profile {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

bool hasProgramSection(Text gbkText) {
    return findIniSection(parseIni(std::move(gbkText)), keys::kProgramSection) != nullptr;
}

bool beyondAscii(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

ProfileEncoding profileEncoding(const ByteString& fileBytes) {
    const std::string_view bytes = fileBytes;
    if (bytes.starts_with(kUtf8Mark)) return ProfileEncoding::Utf8WithMark;
    if (bytes.starts_with(kUtf16LeMark)) return ProfileEncoding::Utf16Le;
    if (bytes.starts_with(kUtf16BeMark)) return ProfileEncoding::Utf16Be;
    // The cheap tests first: a GBK file with Chinese text is almost never
    // well-formed UTF-8, so the two readings are rarely parsed.
    if (beyondAscii(bytes) && convert::isWellFormedUtf8(bytes) && !hasProgramSection(fileBytes) &&
        hasProgramSection(platform::utf8ToGbk(fileBytes))) {
        return ProfileEncoding::Utf8WithoutMark;
    }
    return ProfileEncoding::Gbk;
}

bool isPlainGbk(const ByteString& fileBytes) { return profileEncoding(fileBytes) == ProfileEncoding::Gbk; }

Text decodeProfileBytes(ByteString fileBytes) {
    const std::string_view bytes = fileBytes;
    switch (profileEncoding(fileBytes)) {
        case ProfileEncoding::Utf8WithMark:
            return platform::utf8ToGbk(std::string(bytes.substr(kUtf8Mark.size())));
        case ProfileEncoding::Utf16Le:
            return platform::utf16ToGbk(std::string(bytes.substr(kUtf16LeMark.size())), false);
        case ProfileEncoding::Utf16Be:
            return platform::utf16ToGbk(std::string(bytes.substr(kUtf16BeMark.size())), true);
        case ProfileEncoding::Utf8WithoutMark:
            return platform::utf8ToGbk(fileBytes);
        case ProfileEncoding::Gbk:
            break;
    }
    return fileBytes;
}

}  // namespace quorvel::profile
