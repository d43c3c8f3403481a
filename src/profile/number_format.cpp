#include "profile/number_format.h"

#include <string>
#include <vector>

#include "convert/split_text.h"
#include "convert/text_case.h"

namespace quorvel::profile {
namespace {

struct NamedType {
    std::string_view name;
    int bytes;
    bool isSigned;
};

constexpr NamedType kTypes[] = {
    {"u8", 1, false}, {"u16", 2, false}, {"u32", 4, false}, {"u64", 8, false},
    {"i8", 1, true},  {"i16", 2, true},  {"i32", 4, true},  {"i64", 8, true},
};

WholeNumber smallest(int bytes, bool isSigned) {
    if (!isSigned) return {};
    return {true, std::uint64_t{1} << (8 * bytes - 1)};
}

WholeNumber largest(int bytes, bool isSigned) {
    const int bits = 8 * bytes - (isSigned ? 1 : 0);
    return {false, bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1};
}

std::uint64_t lowBytesMask(int bytes) { return bytes == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1; }

}  // namespace

std::strong_ordering operator<=>(const WholeNumber& a, const WholeNumber& b) {
    if (a.negative != b.negative) return a.negative ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.negative ? b.magnitude <=> a.magnitude : a.magnitude <=> b.magnitude;
}

std::optional<WholeNumber> parseWholeNumber(std::string_view text) {
    WholeNumber number;
    if (!text.empty() && text.front() == '-') {
        number.negative = true;
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (number.magnitude > (~std::uint64_t{0} - digit) / 10) return std::nullopt;
        number.magnitude = number.magnitude * 10 + digit;
    }
    if (number.magnitude == 0) number.negative = false;
    if (number.negative && number.magnitude > (std::uint64_t{1} << 63)) return std::nullopt;
    return number;
}

NumberFormatReading readNumberFormat(std::string_view value) {
    NumberFormatReading reading;
    if (value.empty()) return reading;
    const std::vector<Text> fields = convert::splitText(Text(value), "|");
    const Text type = convert::toLowerCase(fields.front());
    const NamedType* named = nullptr;
    for (const NamedType& candidate : kTypes) {
        if (type == candidate.name) named = &candidate;
    }
    if (named == nullptr) {
        reading.problem = NumberFormatProblem::UnknownType;
        return reading;
    }
    NumberFormat format;
    format.bytes = named->bytes;
    format.isSigned = named->isSigned;
    format.min = smallest(format.bytes, format.isSigned);
    format.max = largest(format.bytes, format.isSigned);
    std::size_t next = 1;
    // Bounds: the two fields after the type, when the first reads as a
    // number or is empty; any other word there is an option.
    if (fields.size() > 1 && (fields[1].empty() || parseWholeNumber(fields[1]))) {
        const auto min = fields.size() > 2 ? parseWholeNumber(fields[1]) : std::nullopt;
        const auto max = fields.size() > 2 ? parseWholeNumber(fields[2]) : std::nullopt;
        if (!min || !max) {
            reading.problem = NumberFormatProblem::BadBound;
            return reading;
        }
        if (*min < format.min || *max > format.max || *min > format.max || *max < format.min) {
            reading.problem = NumberFormatProblem::BoundOutsideType;
            return reading;
        }
        if (*min > *max) {
            reading.problem = NumberFormatProblem::MinAboveMax;
            return reading;
        }
        format.min = *min;
        format.max = *max;
        next = 3;
    }
    for (; next < fields.size(); ++next) {
        if (convert::toLowerCase(fields[next]) != "be") {
            reading.problem = NumberFormatProblem::UnknownOption;
            return reading;
        }
        format.bigEndian = true;
    }
    reading.format = format;
    return reading;
}

std::optional<ByteString> numberBytes(const NumberFormat& format, WholeNumber number) {
    if (number < format.min || number > format.max) return std::nullopt;
    const std::uint64_t value = (number.negative ? ~number.magnitude + 1 : number.magnitude) & lowBytesMask(format.bytes);
    ByteString bytes(static_cast<std::size_t>(format.bytes), '\0');
    for (int i = 0; i < format.bytes; ++i) {
        const int at = format.bigEndian ? format.bytes - 1 - i : i;
        bytes[static_cast<std::size_t>(at)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

std::optional<WholeNumber> numberOfBytes(const NumberFormat& format, std::string_view bytes) {
    if (bytes.size() != static_cast<std::size_t>(format.bytes)) return std::nullopt;
    std::uint64_t value = 0;
    for (int i = 0; i < format.bytes; ++i) {
        const int at = format.bigEndian ? i : format.bytes - 1 - i;
        value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(at)]);
    }
    const std::uint64_t signBit = std::uint64_t{1} << (8 * format.bytes - 1);
    if (!format.isSigned || (value & signBit) == 0) return WholeNumber{false, value};
    // Two's complement: the magnitude is the value's distance below 2^bits.
    return WholeNumber{true, (~value + 1) & lowBytesMask(format.bytes)};
}

Text wholeNumberText(WholeNumber number) {
    return (number.negative ? "-" : "") + std::to_string(number.magnitude);
}

}  // namespace quorvel::profile
