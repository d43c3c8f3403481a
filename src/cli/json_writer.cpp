#include "cli/json_writer.h"

namespace quorvel::cli {

std::string jsonString(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0x0F];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

void JsonWriter::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!firstInLevel_.empty()) {
        if (!firstInLevel_.back()) out_ += ',';
        firstInLevel_.back() = false;
    }
}

void JsonWriter::open(char bracket) {
    beforeValue();
    out_ += bracket;
    firstInLevel_.push_back(true);
}

void JsonWriter::close(char bracket) {
    out_ += bracket;
    if (!firstInLevel_.empty()) firstInLevel_.pop_back();
}

void JsonWriter::key(std::string_view utf8) {
    beforeValue();
    out_ += jsonString(utf8);
    out_ += ':';
    afterKey_ = true;
}

void JsonWriter::string(std::string_view utf8) {
    beforeValue();
    out_ += jsonString(utf8);
}

void JsonWriter::number(std::int64_t value) {
    beforeValue();
    out_ += std::to_string(value);
}

void JsonWriter::boolean(bool value) {
    beforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::null() {
    beforeValue();
    out_ += "null";
}

}  // namespace quorvel::cli
