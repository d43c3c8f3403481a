#include "convert/split_text.h"

namespace quorvel::convert {

std::vector<Text> splitText(std::string_view text, std::string_view separator) {
    std::vector<Text> fields;
    if (text.empty()) return fields;
    forEachField(text, separator, isHighByte,
                 [&](std::string_view field) { fields.emplace_back(field); });
    // A separator at the very end adds no field.
    if (fields.back().empty()) fields.pop_back();
    return fields;
}

std::vector<Text> splitAllFields(std::string_view text, char separator) {
    std::vector<Text> fields;
    forEachField(text, std::string_view(&separator, 1), isGbkLeadByte,
                 [&](std::string_view field) { fields.emplace_back(field); });
    return fields;
}

}  // namespace quorvel::convert
