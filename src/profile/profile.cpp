// The profile reads of the program: one value, the section list, the item
// list and an item's option count.

#include "profile/profile.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "profile/ini_cache.h"
#include "profile/ini_file.h"

namespace quorvel::profile {

namespace {

constexpr std::string_view kProgramSection = "\xB3\xCC\xD0\xF2";  // 程序

// Drops the bytes 0x01..0x20 from the front; bytes of 0x80 and above stay.
std::string_view dropLeadingControls(std::string_view text) {
    while (!text.empty() && text.front() >= 0x01 && text.front() <= 0x20) text.remove_prefix(1);
    return text;
}

}  // namespace

Text readProfileValue(const Text& profilePath, const Text& section, const Text& key) {
    std::string_view path = dropLeadingControls(profilePath);
    std::string_view sectionName = dropLeadingControls(section);
    std::string_view keyName = dropLeadingControls(key);
    if (path.empty() || sectionName.empty() || keyName.empty()) return Text();
    CachedSection found = cachedIniSection(path, sectionName);
    if (found.section == nullptr) return Text();
    return Text(findIniKey(found.ini, *found.section, keyName, found.nextEntry)
                    .value_or(std::string_view()));
}

std::vector<Text> readSectionNames(const Text& profilePath) {
    return cachedIniFile(profilePath).sectionNames;
}

std::vector<Text> readItemNames(const Text& profilePath, int* foundIndex) {
    std::vector<Text> names = readSectionNames(profilePath);
    auto found = std::find(names.begin(), names.end(), kProgramSection);
    if (foundIndex != nullptr) *foundIndex = static_cast<int>(found - names.begin()) + 1;
    if (found != names.end()) names.erase(found);
    return names;
}

int countOptions(const Text& profilePath, const Text& section, const Text& prefix) {
    std::string_view path = dropLeadingControls(profilePath);
    std::string_view sectionName = dropLeadingControls(section);
    if (path.empty() || sectionName.empty()) return 0;
    // The file is looked at once: all the keys come from one version of it.
    CachedSection found = cachedIniSection(path, sectionName);
    if (found.section == nullptr) return 0;
    // One buffer for all the keys: the prefix, then room for 1 .. 1000.
    Text buffer(prefix);
    buffer.resize(prefix.size() + 4);
    char* const digits = buffer.data() + prefix.size();
    for (int i = 1; i <= kOptionLimit; ++i) {
        const char* end = std::to_chars(digits, buffer.data() + buffer.size(), i).ptr;
        // The digits are no control bytes, so the key never drops to empty.
        std::string_view key = dropLeadingControls(std::string_view(buffer.data(), end));
        std::optional<std::string_view> value =
            findIniKey(found.ini, *found.section, key, found.nextEntry);
        if (!value || value->empty()) return i - 1;
    }
    return kOptionLimit;
}

}  // namespace quorvel::profile
