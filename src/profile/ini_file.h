#pragma once
// A profile parsed the way GetPrivateProfileStringA and
// GetPrivateProfileSectionNamesA read an INI file: GBK characters, lines
// ending at CR LF, LF or CR, no comments, the first section of a name and
// the first key of a name winning, ASCII-only case folding. Pure: no I/O.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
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

// A run of bytes of IniFile::text.
struct IniSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// One key line: the key as written (trimmed, cut at a zero byte) and its
// value, finished (quotes stripped, cut at a zero byte and at kValueLimit).
// Both are runs of the parsed text, so a parse makes no string per key.
struct IniEntry {
    IniSpan key;
    IniSpan value;
};

// A readable section: the first key line of each folded name, in file
// order, and an open-addressing index over them.
struct IniSection {
    IniSpan name;  // as its header writes it (trimmed, cut at a zero byte)
    // The readable section after this one in the file; reads tend to walk
    // the sections in file order.
    const IniSection* nextInFile = nullptr;
    std::vector<IniEntry> entries;
    // Power-of-two many slots (none for a section without keys), each 0
    // (free) or the key's 32-bit hash in the high half and its place in
    // `entries` + 1 in the low half.
    std::vector<std::uint64_t> slots;
};

// The parsed profile. Look-ups come by the thousand and in runs over one
// section; each section's two arrays are made at their final size, one
// section after the other, so that a run of reads stays in little memory
// and a parse leaves the allocator nothing it cannot reuse for the next.
struct IniFile {
    IniFile() = default;
    IniFile(IniFile&&) = default;
    IniFile& operator=(IniFile&&) = default;
    // Sections link to each other, so a copy would link into the original.
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // The text parsed; every IniSpan refers to it.
    Text text;
    // The names of the headers in file order, duplicates included, empty
    // names left out, cut at kSectionListLimit.
    std::vector<Text> sectionNames;
    // The first section of each folded name; "" is the nameless section of
    // the lines before the first header.
    std::unordered_map<Text, IniSection> sections;
};

// Returns `text` up to its first zero byte, where the system's reading of
// a name or value stops.
inline std::string_view cutAtZero(std::string_view text) {
    // Names and keys are short, and a plain loop beats a library call on them.
    if (text.size() <= 32) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\0') return text.substr(0, i);
        }
        return text;
    }
    const void* zero = std::memchr(text.data(), '\0', text.size());
    return zero == nullptr ? text : text.substr(0, static_cast<const char*>(zero) - text.data());
}

// Returns the profile held in `gbkText` (already decoded to GBK), which it
// keeps. Every byte sequence parses; nothing is rejected.
IniFile parseIni(Text gbkText);

// Returns the bytes of `span` in the parsed text.
inline std::string_view iniText(const IniFile& ini, IniSpan span) {
    // Spans are made by the parse, inside the text; reads need no check.
    return std::string_view(ini.text.data() + span.offset, span.length);
}

// Returns the first section named `section`, compared trimmed, cut at a
// zero byte and with ASCII letters folded; nullptr when there is none.
// `guess`, when given, is a section of `ini` to try first.
const IniSection* findIniSection(const IniFile& ini, std::string_view section,
                                 const IniSection* guess = nullptr);

// Returns the first value of `key` in `section` of `ini` (compared as
// above); nothing when there is none. `guess`, when given, is the entry to
// try first and receives the one after the entry found: reads tend to walk
// a section's keys in file order.
std::optional<std::string_view> findIniKey(const IniFile& ini, const IniSection& section,
                                           std::string_view key, std::size_t* guess = nullptr);

// Returns the value of `key` in the first section named `section`;
// nothing when the section or the key is missing.
std::optional<std::string_view> findIniValue(const IniFile& ini, std::string_view section,
                                             std::string_view key);

// Returns `name` with the ASCII letters A-Z lowered; the second byte of a
// double-byte character (a byte 0x81..0xFE and the one after it) is kept.
Text foldAsciiCase(std::string_view name);

// Returns `text` without white space (space, tab, LF, VT, FF, CR) at either
// end; a white-space byte that is the second byte of a double-byte
// character stays.
std::string_view trimWhiteSpace(std::string_view text);

}  // namespace quorvel::profile
