// The INI reader's walk over lines, keeping the line numbers.

#include "check/profile_lines.h"

#include "convert/text.h"
#include "profile/ini_file.h"

namespace quorvel::check {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

struct Scan {
    std::size_t first = kNone;   // first byte that is not white space
    std::size_t end = 0;         // end of the last character that is not white space
    std::size_t equals = kNone;  // the first "="
    std::size_t keyEnd = 0;      // `end` at the first "="
    std::size_t close = kNone;   // the last "]"
    std::size_t nameEnd = 0;     // `end` at the last "]"
    std::size_t next = 0;        // start of the next line
};

Scan scanLine(std::string_view text, std::size_t start) {
    Scan line;
    line.end = start;
    std::size_t i = start;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (isGbkLeadByte(byte) && i + 1 < text.size()) {
            if (line.first == kNone) line.first = i;
            i += 2;
            line.end = i;
            continue;
        }
        if (byte == '\n' || byte == '\r') break;
        if (isAsciiWhiteSpace(byte)) {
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
    if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        line.next = i + 2;
    } else {
        line.next = i < text.size() ? i + 1 : text.size();
    }
    return line;
}

std::string_view trimmedFront(std::string_view text, std::size_t from, std::size_t to) {
    while (from < to && isAsciiWhiteSpace(static_cast<unsigned char>(text[from]))) ++from;
    return from < to ? text.substr(from, to - from) : std::string_view();
}

// True when the last byte of `text` is a character of its own.
bool endsWithSingleByte(std::string_view text) {
    std::size_t i = 0;
    while (i + 1 < text.size()) i += isGbkLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    return i == text.size() - 1;
}

std::string_view withoutQuotes(std::string_view value) {
    if (value.size() < 2) return value;
    const char quote = value.front();
    if ((quote != '"' && quote != '\'') || value.back() != quote || !endsWithSingleByte(value)) {
        return value;
    }
    return value.substr(1, value.size() - 2);
}

// Returns the places in readAsGbk(fileText) right after each "?" that
// took in a line break of the file: a lead byte before LF, or before a CR
// that no LF follows (before CR LF the LF still ends the line).
std::vector<std::size_t> joinedBreaks(std::string_view fileText) {
    std::vector<std::size_t> joined;
    std::size_t out = 0;
    for (std::size_t i = 0; i < fileText.size(); ++i, ++out) {
        if (!isGbkLeadByte(static_cast<unsigned char>(fileText[i])) || i + 1 == fileText.size()) continue;
        const auto next = static_cast<unsigned char>(fileText[i + 1]);
        const bool unknown = (next >= 0x01 && next <= 0x3F) || next == 0x7F || next == 0xFF;
        if (!unknown) ++out;  // a character of two bytes
        if (next == '\n' || (next == '\r' && (i + 2 == fileText.size() || fileText[i + 2] != '\n'))) {
            joined.push_back(out + 1);
        }
        ++i;
    }
    return joined;
}

}  // namespace

std::vector<ProfileLine> scanProfileLines(std::string_view text, std::string_view fileText) {
    std::vector<ProfileLine> lines;
    const std::vector<std::size_t> joined =
        fileText.empty() || fileText == text ? std::vector<std::size_t>() : joinedBreaks(fileText);
    std::size_t joinedBefore = 0;  // of `joined`, those before `pos`
    std::size_t pos = 0;
    int number = 0;
    while (pos < text.size()) {
        while (joinedBefore < joined.size() && joined[joinedBefore] <= pos) {
            ++joinedBefore;
            ++number;
        }
        const Scan scan = scanLine(text, pos);
        pos = scan.next;
        ProfileLine line;
        line.number = ++number;
        if (scan.first == kNone) {
            line.kind = LineKind::Blank;
        } else if (text[scan.first] == '[') {
            if (scan.close == kNone) {
                line.kind = LineKind::Bracket;
            } else {
                line.kind = LineKind::Section;
                line.name = profile::cutAtZero(trimmedFront(text, scan.first + 1, scan.nameEnd));
            }
        } else {
            line.kind = LineKind::Key;
            line.hasEquals = scan.equals != kNone;
            if (line.hasEquals) {
                line.name = profile::cutAtZero(trimmedFront(text, scan.first, scan.keyEnd));
                line.rawValue = trimmedFront(text, scan.equals + 1, scan.end);
            } else {
                line.name = profile::cutAtZero(text.substr(scan.first, scan.end - scan.first));
            }
        }
        lines.push_back(line);
    }
    return lines;
}

std::size_t uncutLength(std::string_view rawValue) {
    return withoutQuotes(profile::cutAtZero(rawValue)).size();
}

std::string_view finishedValue(std::string_view rawValue) {
    const std::string_view value = withoutQuotes(profile::cutAtZero(rawValue));
    return value.size() > profile::kValueLimit ? value.substr(0, profile::kValueLimit) : value;
}

}  // namespace quorvel::check
