// The profile reads of the program: one value, the section list, the item
// list and an item's option count.

#include "profile/profile.h"

#include <algorithm>
#include <string_view>

#include "convert/numbers.h"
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

// A path ends at its first zero byte, as the system reads it.
std::string_view systemPath(std::string_view path) { return path.substr(0, path.find('\0')); }

}  // namespace

Text readProfileValue(const Text& profilePath, const Text& section, const Text& key) {
    std::string_view path = dropLeadingControls(profilePath);
    std::string_view sectionName = dropLeadingControls(section);
    std::string_view keyName = dropLeadingControls(key);
    if (path.empty() || sectionName.empty() || keyName.empty()) return Text();
    CachedSection found = cachedIniSection(systemPath(path), sectionName);
    if (found.section == nullptr) return Text();
    return Text(findIniKey(found.ini, *found.section, keyName, found.nextEntry)
                    .value_or(std::string_view()));
}

std::vector<Text> readSectionNames(const Text& profilePath) {
    return cachedIniFile(systemPath(profilePath)).sectionNames;
}

std::vector<Text> readItemNames(const Text& profilePath, int* foundIndex) {
    std::vector<Text> names = readSectionNames(profilePath);
    auto found = std::find(names.begin(), names.end(), kProgramSection);
    if (foundIndex != nullptr) *foundIndex = static_cast<int>(found - names.begin()) + 1;
    if (found != names.end()) names.erase(found);
    return names;
}

int countOptions(const Text& profilePath, const Text& section, const Text& prefix) {
    int count = 0;
    Text key;  // one buffer for the thousand keys at most
    for (int i = 1; i <= kOptionLimit; ++i) {
        key.assign(prefix).append(convert::intToText(i));
        if (readProfileValue(profilePath, section, key).empty()) break;
        ++count;
    }
    return count;
}

}  // namespace quorvel::profile
