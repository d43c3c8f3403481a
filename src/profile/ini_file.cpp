// The INI grammar of the Windows profile functions, as a single forward
// walk over GBK characters.

#include "profile/ini_file.h"

#include <cstring>

namespace quorvel::profile {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool isLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// CR and LF are white space too, but they end a line before trimming sees them.
bool isWhiteSpace(unsigned char byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r';
}

std::string_view cutAtZero(std::string_view text) {
    const void* zero = std::memchr(text.data(), '\0', text.size());
    return zero == nullptr ? text : text.substr(0, static_cast<const char*>(zero) - text.data());
}

// True when the last byte of `text` is a character of its own, not the
// second byte of a double-byte character.
bool endsWithSingleByte(std::string_view text) {
    std::size_t i = 0;
    while (i + 1 < text.size()) i += isLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    return i == text.size() - 1;
}

// A value of at least two bytes wrapped in one pair of " or ' loses them.
std::string_view stripQuotes(std::string_view value) {
    if (value.size() < 2) return value;
    char quote = value.front();
    if ((quote != '"' && quote != '\'') || value.back() != quote || !endsWithSingleByte(value)) return value;
    return value.substr(1, value.size() - 2);
}

Text finishValue(std::string_view raw) {
    std::string_view value = stripQuotes(cutAtZero(raw));
    if (value.size() > kValueLimit) value = value.substr(0, kValueLimit);
    return Text(value);
}

// One line, located by a walk that takes double-byte characters whole.
struct LineScan {
    std::size_t first = kNone;     // first byte that is not white space
    std::size_t end = 0;           // end of the last character that is not white space
    std::size_t equals = kNone;    // the first "="
    std::size_t keyEnd = 0;        // `end` as it stood at the first "="
    std::size_t close = kNone;     // the last "]"
    std::size_t nameEnd = 0;       // `end` as it stood at the last "]"
    std::size_t next = 0;          // start of the following line
};

LineScan scanLine(std::string_view text, std::size_t start) {
    LineScan line;
    line.end = start;
    std::size_t i = start;
    const std::size_t size = text.size();
    while (i < size) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (isLeadByte(byte) && i + 1 < size) {
            if (line.first == kNone) line.first = i;
            i += 2;
            line.end = i;
            continue;
        }
        if (byte == '\n' || byte == '\r') break;
        if (isWhiteSpace(byte)) {
            ++i;
            continue;
        }
        if (line.first == kNone) line.first = i;
        if (byte == '=' && line.equals == kNone) {
            line.equals = i;
            line.keyEnd = line.end;
        } else if (byte == ']') {
            line.close = i;
            line.nameEnd = line.end;
        }
        ++i;
        line.end = i;
    }
    if (i < size && text[i] == '\r' && i + 1 < size && text[i + 1] == '\n') {
        line.next = i + 2;
    } else {
        line.next = i < size ? i + 1 : size;
    }
    return line;
}

// The text from `from` to `to`, less the white space at its front; the
// callers' `to` already excludes trailing white space.
std::string_view trimmedSpan(std::string_view text, std::size_t from, std::size_t to) {
    while (from < to && isWhiteSpace(static_cast<unsigned char>(text[from]))) ++from;
    return from < to ? text.substr(from, to - from) : std::string_view();
}

// Appends a header's name to the section list while the list has room:
// the name that crosses the limit is cut short, later names are dropped.
void listSectionName(IniFile& ini, std::size_t& listBytes, std::string_view name) {
    if (name.empty() || listBytes >= kSectionListLimit) return;
    std::size_t room = kSectionListLimit - listBytes;
    if (name.size() + 1 <= room) {
        ini.sectionNames.emplace_back(name);
        listBytes += name.size() + 1;
    } else {
        ini.sectionNames.emplace_back(name.substr(0, room));
        listBytes = kSectionListLimit;
    }
}

void foldInto(std::string_view name, Text& folded) {
    folded.assign(name);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        auto byte = static_cast<unsigned char>(folded[i]);
        if (isLeadByte(byte)) {
            ++i;  // the second byte of the character stays as it is
        } else if (byte >= 'A' && byte <= 'Z') {
            folded[i] = static_cast<char>(byte - 'A' + 'a');
        }
    }
}

}  // namespace

Text foldAsciiCase(std::string_view name) {
    Text folded;
    foldInto(name, folded);
    return folded;
}

std::string_view trimWhiteSpace(std::string_view text) {
    std::size_t first = kNone;
    std::size_t end = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (isLeadByte(byte) && i + 1 < text.size()) {
            if (first == kNone) first = i;
            i += 2;
            end = i;
        } else if (isWhiteSpace(byte)) {
            ++i;
        } else {
            if (first == kNone) first = i;
            ++i;
            end = i;
        }
    }
    return first == kNone ? std::string_view() : text.substr(first, end - first);
}

IniFile parseIni(std::string_view text) {
    IniFile ini;
    std::size_t listBytes = 0;
    // Keys of a repeated section can't be read, so they are not kept.
    IniSection* current = &ini.sections[Text()];
    std::size_t pos = 0;
    while (pos < text.size()) {
        LineScan line = scanLine(text, pos);
        pos = line.next;
        if (line.first == kNone) continue;  // empty or blank
        if (text[line.first] == '[') {
            if (line.close == kNone) continue;  // no "]": neither header nor key
            std::string_view name = cutAtZero(trimmedSpan(text, line.first + 1, line.nameEnd));
            listSectionName(ini, listBytes, name);
            auto [entry, added] = ini.sections.try_emplace(foldAsciiCase(name));
            current = added ? &entry->second : nullptr;
            continue;
        }
        if (current == nullptr) continue;
        std::string_view key;
        std::string_view value;
        if (line.equals == kNone) {
            key = text.substr(line.first, line.end - line.first);
        } else {
            key = trimmedSpan(text, line.first, line.keyEnd);
            value = trimmedSpan(text, line.equals + 1, line.end);
        }
        auto [entry, added] = current->values.try_emplace(foldAsciiCase(cutAtZero(key)));
        if (added) entry->second = finishValue(value);
    }
    return ini;
}

const Text* findIniValue(const IniFile& ini, std::string_view section, std::string_view key) {
    // Reused buffers: look-ups come by the thousand.
    thread_local Text foldedSection;
    thread_local Text foldedKey;
    foldInto(trimWhiteSpace(cutAtZero(section)), foldedSection);
    auto found = ini.sections.find(foldedSection);
    if (found == ini.sections.end()) return nullptr;
    foldInto(trimWhiteSpace(cutAtZero(key)), foldedKey);
    auto value = found->second.values.find(foldedKey);
    return value == found->second.values.end() ? nullptr : &value->second;
}

}  // namespace quorvel::profile
