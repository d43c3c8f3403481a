#include "convert/checksum_names.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/hex.h"
#include "convert/numbers.h"
#include "convert/split_text.h"
#include "convert/text_case.h"

namespace quorvel::convert {
namespace {

struct NamedCrc {
    std::string_view name;
    CrcParameters parameters;
};

constexpr std::uint64_t kOnes64 = ~std::uint64_t{0};

// The catalogue's parameters for the CRCs the program names.
constexpr NamedCrc kNamedCrcs[] = {
    {"crc32", {32, 0x04C11DB7, 0xFFFFFFFF, true, true, 0xFFFFFFFF}},  // ISO-HDLC
    {"crc32-bzip2", {32, 0x04C11DB7, 0xFFFFFFFF, false, false, 0xFFFFFFFF}},
    {"crc32-mpeg2", {32, 0x04C11DB7, 0xFFFFFFFF, false, false, 0}},
    {"crc32c", {32, 0x1EDC6F41, 0xFFFFFFFF, true, true, 0xFFFFFFFF}},  // ISCSI
    {"crc16-ccitt-false", {16, 0x1021, 0xFFFF, false, false, 0}},      // IBM-3740
    {"crc16-xmodem", {16, 0x1021, 0, false, false, 0}},
    {"crc16-arc", {16, 0x8005, 0, true, true, 0}},
    {"crc16-modbus", {16, 0x8005, 0xFFFF, true, true, 0}},
    {"crc16-kermit", {16, 0x1021, 0, true, true, 0}},
    {"crc8", {8, 0x07, 0, false, false, 0}},  // SMBUS
    {"crc64-xz", {64, 0x42F0E1EBA9EA3693, kOnes64, true, true, kOnes64}},
    {"crc64-ecma", {64, 0x42F0E1EBA9EA3693, 0, false, false, 0}},  // ECMA-182
};

struct NamedHash {
    std::string_view name;
    HashAlgorithm algorithm;
};

constexpr NamedHash kHashes[] = {
    {"md5", HashAlgorithm::Md5},
    {"sha1", HashAlgorithm::Sha1},
    {"sha256", HashAlgorithm::Sha256},
};

struct NamedSum {
    std::string_view name;
    int sumBytes;
    int wordBytes;
};

constexpr NamedSum kSums[] = {
    {"sum8", 1, 1}, {"sum16", 2, 1}, {"sum32", 4, 1}, {"wsum16", 2, 2}, {"dwsum32", 4, 4},
};

constexpr std::string_view kHmacPrefix = "hmac-";
constexpr std::string_view kCrcPrefix = "crc:";

constexpr std::string_view kChecksumStems[] = {
    "crc",   "md",     "sha",       "hmac",  "adler", "fletcher", "sum", "wsum", "dwsum",  "xor",
    "blake", "ripemd", "whirlpool", "tiger", "sm3",   "xxhash",   "xxh", "fnv",  "murmur", "cksum",
};

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Returns the value of hex digits ("0x" first optional), or nothing when
// there are none, another character, or a value past 64 bits.
std::optional<std::uint64_t> parseHexNumber(std::string_view text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (!isHexDigit(c) || value >> 60 != 0) return std::nullopt;
        const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    return value;
}

// Returns 0 or 1 for the texts "0" and "1", nothing for any other.
std::optional<bool> parseFlag(std::string_view text) {
    if (text == "0") return false;
    if (text == "1") return true;
    return std::nullopt;
}

// Returns the parameters of "W:POLY:INIT:REFIN:REFOUT:XOROUT" when every
// field is well formed and the values fit the width.
std::optional<CrcParameters> parseCrcForm(std::string_view text) {
    const std::vector<Text> fields = splitAllFields(text, ':');
    if (fields.size() != 6) return std::nullopt;
    const Text& width = fields[0];
    if (width != "8" && width != "16" && width != "32" && width != "64") return std::nullopt;
    CrcParameters crc;
    crc.width = std::stoi(width);
    const auto poly = parseHexNumber(fields[1]);
    const auto init = parseHexNumber(fields[2]);
    const auto refIn = parseFlag(fields[3]);
    const auto refOut = parseFlag(fields[4]);
    const auto xorOut = parseHexNumber(fields[5]);
    if (!poly || !init || !refIn || !refOut || !xorOut) return std::nullopt;
    crc.poly = *poly;
    crc.init = *init;
    crc.refIn = *refIn;
    crc.refOut = *refOut;
    crc.xorOut = *xorOut;
    if (!isValidCrc(crc)) return std::nullopt;
    return crc;
}

// Returns the algorithm of "sha1:KEY" or "sha256:KEY" (after "hmac-") and
// the key text, or nothing for another algorithm or no colon.
std::optional<std::pair<HashAlgorithm, std::string_view>> splitHmac(std::string_view rest) {
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view algorithm = rest.substr(0, colon);
    if (algorithm == "sha1") return std::pair{HashAlgorithm::Sha1, rest.substr(colon + 1)};
    if (algorithm == "sha256") return std::pair{HashAlgorithm::Sha256, rest.substr(colon + 1)};
    return std::nullopt;
}

// Returns the rest of `name` after `prefix`, or nothing when it starts
// otherwise.
std::optional<std::string_view> afterPrefix(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
    return name.substr(prefix.size());
}

}  // namespace

std::optional<ChecksumKind> parseChecksumKind(const Text& name) {
    const Text lower = toLowerCase(name);
    ChecksumKind kind;
    for (const auto& hash : kHashes) {
        if (lower != hash.name) continue;
        kind.family = ChecksumFamily::Hash;
        kind.hash = hash.algorithm;
        return kind;
    }
    for (const auto& named : kNamedCrcs) {
        if (lower != named.name) continue;
        kind.family = ChecksumFamily::Crc;
        kind.crc = named.parameters;
        return kind;
    }
    for (const auto& sum : kSums) {
        if (lower != sum.name) continue;
        kind.family = ChecksumFamily::Sum;
        kind.sumBytes = sum.sumBytes;
        kind.wordBytes = sum.wordBytes;
        return kind;
    }
    if (lower == "adler32") {
        kind.family = ChecksumFamily::Adler32;
        return kind;
    }
    if (lower == "xor8") {
        kind.family = ChecksumFamily::Xor;
        return kind;
    }
    if (const auto form = afterPrefix(lower, kCrcPrefix)) {
        const auto crc = parseCrcForm(*form);
        if (!crc) return std::nullopt;
        kind.family = ChecksumFamily::Crc;
        kind.crc = *crc;
        return kind;
    }
    if (const auto rest = afterPrefix(lower, kHmacPrefix)) {
        const auto hmac = splitHmac(*rest);
        if (!hmac) return std::nullopt;
        // The key is read from the name as written: only its letters' case
        // was changed, which hex digits do not mind.
        auto key = strictHexToBytes(Text(hmac->second));
        if (!key) return std::nullopt;
        kind.family = ChecksumFamily::Hmac;
        kind.hash = hmac->first;
        kind.hmacKey = std::move(*key);
        return kind;
    }
    return std::nullopt;
}

bool looksLikeChecksumName(const Text& name) {
    const Text lower = toLowerCase(name);
    for (const std::string_view stem : kChecksumStems) {
        const auto rest = afterPrefix(lower, stem);
        if (!rest) continue;
        if (rest->empty()) return true;
        const char next = rest->front();
        if ((next >= '0' && next <= '9') ||
            std::string_view("-_:/.").find(next) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

bool hasBadHmacKey(const Text& name) {
    const Text lower = toLowerCase(name);
    const auto rest = afterPrefix(lower, kHmacPrefix);
    if (!rest) return false;
    const auto hmac = splitHmac(*rest);
    return hmac && !strictHexToBytes(Text(hmac->second));
}

Text checksumKindName(const ChecksumKind& kind) {
    switch (kind.family) {
        case ChecksumFamily::Hash:
        case ChecksumFamily::Hmac: {
            Text name;
            for (const auto& hash : kHashes) {
                if (hash.algorithm == kind.hash) name = hash.name;
            }
            if (kind.family == ChecksumFamily::Hash) return name;
            return Text(kHmacPrefix) + name + ":" + bytesToHex(kind.hmacKey);
        }
        case ChecksumFamily::Crc: {
            for (const auto& named : kNamedCrcs) {
                if (named.parameters == kind.crc) return Text(named.name);
            }
            const CrcParameters& crc = kind.crc;
            return Text(kCrcPrefix) + std::to_string(crc.width) + ":" + numberToHex(crc.poly) + ":" +
                   numberToHex(crc.init) + ":" + (crc.refIn ? "1" : "0") + ":" +
                   (crc.refOut ? "1" : "0") + ":" + numberToHex(crc.xorOut);
        }
        case ChecksumFamily::Adler32:
            return "adler32";
        case ChecksumFamily::Sum:
            for (const auto& sum : kSums) {
                if (sum.sumBytes == kind.sumBytes && sum.wordBytes == kind.wordBytes) {
                    return Text(sum.name);
                }
            }
            return "";
        case ChecksumFamily::Xor:
            return "xor8";
    }
    return "";
}

std::vector<Text> plainChecksumKindNames() {
    std::vector<Text> names;
    for (const auto& hash : kHashes) names.emplace_back(hash.name);
    for (const auto& named : kNamedCrcs) names.emplace_back(named.name);
    names.emplace_back("adler32");
    for (const auto& sum : kSums) names.emplace_back(sum.name);
    names.emplace_back("xor8");
    return names;
}

}  // namespace quorvel::convert
