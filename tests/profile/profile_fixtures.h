#pragma once
// Paths of the profile fixtures and short names for GBK literals.

#include <string>

#include "convert/text.h"
#include "test_support.h"

namespace quorvel::profile::testing {

// Returns the path of tests/profile/data/<name> (ASCII, so the same bytes
// in GBK).
inline Text fixture(const std::string& name) {
    return test::sourceDataDir("profile/data/" + name).string();
}

// Returns the GBK bytes of a UTF-8 literal.
inline Text g(std::string_view utf8) { return test::gbk(utf8); }

// Returns `bytes` readable in a trace: printable ASCII as it is, every
// other byte as \xNN (fixtures hold bytes that are no GBK).
inline std::string show(std::string_view bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char byte : bytes) {
        if (byte >= 0x20 && byte < 0x7F) {
            out += static_cast<char>(byte);
        } else {
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 15];
        }
    }
    return out;
}

}  // namespace quorvel::profile::testing
