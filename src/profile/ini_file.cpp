// The INI grammar of the Windows profile functions, as a single forward
// walk over GBK characters.

#include "profile/ini_file.h"

#include <cstring>

namespace quorvel::profile {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// CR and LF are white space too, but they end a line before trimming sees them.
bool isWhiteSpace(unsigned char byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' ||
           byte == '\r';
}

// True when the last byte of `text` is a character of its own, not the
// second byte of a double-byte character.
bool endsWithSingleByte(std::string_view text) {
    std::size_t i = 0;
    while (i + 1 < text.size()) i += isGbkLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    return i == text.size() - 1;
}

// A value of at least two bytes wrapped in one pair of " or ' loses them.
std::string_view stripQuotes(std::string_view value) {
    if (value.size() < 2) return value;
    char quote = value.front();
    if ((quote != '"' && quote != '\'') || value.back() != quote || !endsWithSingleByte(value))
        return value;
    return value.substr(1, value.size() - 2);
}

std::string_view finishValue(std::string_view raw) {
    std::string_view value = stripQuotes(cutAtZero(raw));
    return value.size() > kValueLimit ? value.substr(0, kValueLimit) : value;
}

// Where `part`, a piece of `text`, lies in it.
IniSpan spanOf(std::string_view text, std::string_view part) {
    if (part.empty()) return IniSpan{};  // an empty view may point nowhere
    return IniSpan{static_cast<std::size_t>(part.data() - text.data()), part.size()};
}

// One line, located by a walk that takes double-byte characters whole.
struct LineScan {
    std::size_t first = kNone;   // first byte that is not white space
    std::size_t end = 0;         // end of the last character that is not white space
    std::size_t equals = kNone;  // the first "="
    std::size_t keyEnd = 0;      // `end` as it stood at the first "="
    std::size_t close = kNone;   // the last "]"
    std::size_t nameEnd = 0;     // `end` as it stood at the last "]"
    std::size_t next = 0;        // start of the following line
};

LineScan scanLine(std::string_view text, std::size_t start) {
    LineScan line;
    line.end = start;
    std::size_t i = start;
    const std::size_t size = text.size();
    while (i < size) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (isGbkLeadByte(byte) && i + 1 < size) {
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

// trimWhiteSpace for a text with white space at an end: walks its
// characters to tell a trailing white-space byte from a second byte.
std::string_view trimByWalking(std::string_view text) {
    std::size_t first = kNone;
    std::size_t end = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (isGbkLeadByte(byte) && i + 1 < text.size()) {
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

void foldInto(std::string_view name, Text& folded) {
    folded.assign(name);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        auto byte = static_cast<unsigned char>(folded[i]);
        if (isGbkLeadByte(byte)) {
            ++i;  // the second byte of the character stays as it is
        } else if (byte >= 'A' && byte <= 'Z') {
            folded[i] = static_cast<char>(byte - 'A' + 'a');
        }
    }
}

// FNV-1a over the folded name, whose low bits are then mixed: keys such as
// 选项1 .. 选项20 differ only in their last bytes, and the index takes the
// low bits. Names are short, and no one gains by choosing colliding keys.
constexpr std::uint32_t kFnvBasis = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;

std::uint32_t mixHash(std::uint32_t hash) {
    hash ^= hash >> 16;
    hash *= 0x85EBCA6Bu;
    hash ^= hash >> 13;
    hash *= 0xC2B2AE35u;
    return hash ^ (hash >> 16);
}

char foldedByte(unsigned char byte) {
    return static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
}

// The hash of foldAsciiCase(name), without making the folded copy.
std::uint32_t hashFolded(std::string_view name) {
    std::uint32_t hash = kFnvBasis;
    for (std::size_t i = 0; i < name.size(); ++i) {
        auto byte = static_cast<unsigned char>(name[i]);
        if (isGbkLeadByte(byte) && i + 1 < name.size()) {
            hash = (hash ^ byte) * kFnvPrime;
            hash = (hash ^ static_cast<unsigned char>(name[++i])) * kFnvPrime;
        } else {
            hash = (hash ^ static_cast<unsigned char>(foldedByte(byte))) * kFnvPrime;
        }
    }
    return mixHash(hash);
}

// foldAsciiCase(a) == foldAsciiCase(b), without making the folded copies.
// Folding never turns a byte into a first byte or back, so where the two
// agree their characters start at the same places.
bool sameFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Reads nearly always spell a key as the profile does: try the bytes
    // as they are before walking characters.
    std::size_t same = 0;
    while (same < a.size() && a[same] == b[same]) ++same;
    if (same == a.size()) return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto byte = static_cast<unsigned char>(a[i]);
        if (isGbkLeadByte(byte) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
        } else if (foldedByte(byte) != foldedByte(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::uint64_t slotFor(std::uint32_t hash, std::size_t entryInSection) {
    return (static_cast<std::uint64_t>(hash) << 32) |
           static_cast<std::uint64_t>(entryInSection + 1);
}

// Returns the place in section.slots of the key named `name` (folded
// alike), or of the free slot where it would go.
std::size_t probe(const IniFile& ini, const IniSection& section, std::string_view name,
                  std::uint32_t hash) {
    const std::size_t mask = section.slots.size() - 1;
    std::size_t at = hash & mask;
    for (;;) {
        std::uint64_t slot = section.slots[at];
        if (slot == 0) return at;
        if (static_cast<std::uint32_t>(slot >> 32) == hash &&
            sameFolded(name,
                       iniText(ini, section.entries[static_cast<std::uint32_t>(slot) - 1].key))) {
            return at;
        }
        at = (at + 1) & mask;
    }
}

// Gives a section the first of its key lines, gathered in `pending`, of
// each folded name, and the index over them; at least half of the slots
// stay free.
void closeSection(const IniFile& ini, IniSection& section, std::vector<IniEntry>& pending) {
    if (pending.empty()) return;
    std::size_t size = 8;
    while (size < pending.size() * 2) size *= 2;
    section.slots.assign(size, 0);
    section.entries.reserve(pending.size());
    for (const IniEntry& entry : pending) {
        std::string_view key = iniText(ini, entry.key);
        std::uint32_t hash = hashFolded(key);
        std::size_t at = probe(ini, section, key, hash);
        if (section.slots[at] != 0) continue;  // the first key of a name wins
        section.slots[at] = slotFor(hash, section.entries.size());
        section.entries.push_back(entry);
    }
    pending.clear();
}

}  // namespace

Text foldAsciiCase(std::string_view name) {
    Text folded;
    foldInto(name, folded);
    return folded;
}

std::string_view trimWhiteSpace(std::string_view text) {
    // Only a white-space byte at the end may be the second byte of a
    // character, so a text without one at either end needs no walk.
    if (text.empty() || (!isWhiteSpace(static_cast<unsigned char>(text.front())) &&
                         !isWhiteSpace(static_cast<unsigned char>(text.back())))) {
        return text;
    }
    return trimByWalking(text);
}

IniFile parseIni(Text gbkText) {
    IniFile ini;
    ini.text = std::move(gbkText);
    const std::string_view text = ini.text;
    std::size_t listBytes = 0;
    // The key lines of the current section; reused from parse to parse.
    thread_local std::vector<IniEntry> pending;
    pending.clear();
    // Keys of a repeated section can't be read, so they are not kept.
    IniSection* current = &ini.sections[Text()];
    IniSection* lastReadable = current;
    std::size_t pos = 0;
    while (pos < text.size()) {
        LineScan line = scanLine(text, pos);
        pos = line.next;
        if (line.first == kNone) continue;  // empty or blank
        if (text[line.first] == '[') {
            if (line.close == kNone) continue;  // no "]": neither header nor key
            std::string_view name = cutAtZero(trimmedSpan(text, line.first + 1, line.nameEnd));
            listSectionName(ini, listBytes, name);
            if (current != nullptr) closeSection(ini, *current, pending);
            auto [entry, added] = ini.sections.try_emplace(foldAsciiCase(name));
            current = added ? &entry->second : nullptr;
            if (current != nullptr) {
                // Map nodes stay where they are, so these links hold.
                current->name = spanOf(text, name);
                lastReadable->nextInFile = current;
                lastReadable = current;
            }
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
        pending.push_back({spanOf(text, cutAtZero(key)), spanOf(text, finishValue(value))});
    }
    if (current != nullptr) closeSection(ini, *current, pending);
    return ini;
}

const IniSection* findIniSection(const IniFile& ini, std::string_view section,
                                 const IniSection* guess) {
    const std::string_view name = trimWhiteSpace(cutAtZero(section));
    // Only the first section of a name is linked, so a match is the answer.
    if (guess != nullptr && sameFolded(name, iniText(ini, guess->name))) return guess;
    thread_local Text folded;  // reused: look-ups come by the thousand
    foldInto(name, folded);
    auto found = ini.sections.find(folded);
    return found == ini.sections.end() ? nullptr : &found->second;
}

std::optional<std::string_view> findIniKey(const IniFile& ini, const IniSection& section,
                                           std::string_view key, std::size_t* guess) {
    if (section.slots.empty()) return std::nullopt;
    std::string_view name = trimWhiteSpace(cutAtZero(key));
    std::size_t found;
    if (guess != nullptr && *guess < section.entries.size() &&
        sameFolded(name, iniText(ini, section.entries[*guess].key))) {
        found = *guess;
    } else {
        std::uint64_t slot = section.slots[probe(ini, section, name, hashFolded(name))];
        if (slot == 0) return std::nullopt;
        found = static_cast<std::uint32_t>(slot) - 1;
    }
    if (guess != nullptr) *guess = found + 1;
    return iniText(ini, section.entries[found].value);
}

std::optional<std::string_view> findIniValue(const IniFile& ini, std::string_view section,
                                             std::string_view key) {
    const IniSection* found = findIniSection(ini, section);
    if (found == nullptr) return std::nullopt;
    return findIniKey(ini, *found, key);
}

}  // namespace quorvel::profile
