#pragma once
// A profile parsed the way GetPrivateProfileStringA and
// GetPrivateProfileSectionNamesA read an INI file: GBK characters, lines
// ending at CR LF, LF or CR, no comments, the first section of a name and
// the first key of a name winning, ASCII-only case folding. Pure: no I/O.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "convert/text.h"

namespace quorvel::profile {

// At most this many bytes of a value are handed out (a 10,240-byte buffer).
inline constexpr std::size_t kValueLimit = 10'239;

// The section list, each name with one zero byte after it, fills at most
// this many bytes (a 204,800-byte buffer less its two closing zero bytes).
inline constexpr std::size_t kSectionListLimit = 204'798;

// One key of a section: its folded name and its value, finished (quotes
// stripped, cut at a zero byte and at kValueLimit).
struct IniEntry {
    Text key;
    Text value;
};

// The keys of one section, the first of each folded name, in file order,
// with an open-addressing index over them: look-ups come by the thousand.
struct IniSection {
    std::vector<IniEntry> entries;
    // Power-of-two many slots, each 0 (free) or the key's 32-bit hash in the
    // high half and its entry number + 1 in the low half.
    std::vector<std::uint64_t> slots;
};

struct IniFile {
    // The names of the headers in file order, duplicates included, empty
    // names left out, cut at kSectionListLimit.
    std::vector<Text> sectionNames;
    // The first section of each folded name; "" is the nameless section of
    // the lines before the first header.
    std::unordered_map<Text, IniSection> sections;
};

// Returns the profile held in `gbkText` (already decoded to GBK). Every
// byte sequence parses; nothing is rejected.
IniFile parseIni(std::string_view gbkText);

// Returns the value of `key` in the first section named `section`, both
// compared trimmed and ASCII-case-folded and cut at a zero byte; nullptr
// when the section or the key is missing.
const Text* findIniValue(const IniFile& ini, std::string_view section, std::string_view key);

// Returns the first section named `section` (compared as above); nullptr
// when there is none.
const IniSection* findIniSection(const IniFile& ini, std::string_view section);

// Returns the first value of `key` in `section` (compared as above);
// nullptr when there is none.
const Text* findIniKey(const IniSection& section, std::string_view key);

// Returns `name` with the ASCII letters A-Z lowered; the second byte of a
// double-byte character (a byte 0x81..0xFE and the one after it) is kept.
Text foldAsciiCase(std::string_view name);

// Returns `text` without white space (space, tab, LF, VT, FF, CR) at either
// end; a white-space byte that is the second byte of a double-byte
// character stays.
std::string_view trimWhiteSpace(std::string_view text);

}  // namespace quorvel::profile
