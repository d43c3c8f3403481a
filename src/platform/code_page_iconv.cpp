// GBK (code page 936) to and from UTF-8 through iconv. glibc's "CP936"
// is the Windows table: 0x80 is the euro sign.

#include <errno.h>
#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/utf8.h"
#include "platform/platform.h"

namespace quorvel::platform {

namespace {

constexpr const char* kGbk = "CP936";
constexpr const char* kUtf8 = "UTF-8";
constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";  // U+FFFD

// One conversion descriptor per direction and thread, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of [in, in + inLeft) as it can, appending to `out`.
    // Returns 0 when all was converted, else the errno that stopped it;
    // `in` and `inLeft` then point at the byte that stopped it.
    int convert(const char*& in, std::size_t& inLeft, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // fresh shift state
        char buffer[4096];
        while (inLeft > 0) {
            char* source = const_cast<char*>(in);
            char* target = buffer;
            std::size_t targetLeft = sizeof buffer;
            std::size_t result = iconv(cd_, &source, &inLeft, &target, &targetLeft);
            int error = result == static_cast<std::size_t>(-1) ? errno : 0;
            in = source;
            out.append(buffer, static_cast<std::size_t>(target - buffer));
            if (error != 0 && error != E2BIG) return error;
        }
        return 0;
    }

private:
    iconv_t cd_;
};

Converter& gbkToUtf8Converter() {
    thread_local Converter converter(kUtf8, kGbk);
    return converter;
}

Converter& utf8ToGbkConverter() {
    thread_local Converter converter(kGbk, kUtf8);
    return converter;
}

bool isGbkTrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

}  // namespace

std::string gbkToUtf8(const Text& gbk) {
    std::string out;
    out.reserve(gbk.size() * 3 / 2 + 1);
    Converter& converter = gbkToUtf8Converter();
    const char* in = gbk.data();
    std::size_t inLeft = gbk.size();
    while (inLeft > 0) {
        if (!converter.valid()) {
            out += kReplacementUtf8;
            break;
        }
        if (converter.convert(in, inLeft, out) == 0) break;
        // An unmapped pair is one bad character; any other bad byte is one.
        const auto* bytes = reinterpret_cast<const unsigned char*>(in);
        std::size_t skip = 1;
        if (inLeft >= 2 && isGbkLeadByte(bytes[0]) && isGbkTrailByte(bytes[1])) skip = 2;
        out += kReplacementUtf8;
        in += skip;
        inLeft -= skip;
    }
    return out;
}

Text utf8ToGbk(const std::string& utf8, bool* lossless) {
    Text out;
    out.reserve(utf8.size());
    bool replaced = false;
    Converter& converter = utf8ToGbkConverter();
    const char* in = utf8.data();
    std::size_t inLeft = utf8.size();
    while (inLeft > 0) {
        if (!converter.valid()) {
            out += '?';
            replaced = true;
            break;
        }
        if (converter.convert(in, inLeft, out) == 0) break;
        // A character GBK lacks, or a malformed sequence: one "?" each.
        std::size_t skip = convert::decodeUtf8(std::string_view(in, inLeft)).length;
        if (skip == 0) skip = 1;
        out += '?';
        replaced = true;
        in += skip;
        inLeft -= skip;
    }
    if (lossless != nullptr) *lossless = !replaced;
    return out;
}

}  // namespace quorvel::platform
