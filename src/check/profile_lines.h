#pragma once
// The profile's lines as the INI reader walks them, each with its number,
// so that a check can say where a problem is. The reader itself
// (profile/ini_file.h) keeps no line numbers: it has no need of them.

#include <string_view>
#include <vector>

namespace quorvel::check {

enum class LineKind {
    Blank,    // empty or white space only
    Section,  // "[" ... "]": a header
    Key,      // any other line: "key=value", or a key without "="
    Bracket,  // "[" without "]": neither header nor key, skipped
};

struct ProfileLine {
    int number = 0;  // 1-based; CR LF, LF and CR each end a line
    LineKind kind = LineKind::Blank;
    // A header's name or a key as the reader takes it: trimmed, cut at a
    // zero byte.
    std::string_view name;
    // A key's value as written: trimmed, quotes and length not yet applied.
    std::string_view rawValue;
    bool hasEquals = false;  // a key line holds "="
};

// Returns the lines of `text`, a profile as the reader parsed it
// (profile::IniFile::text), walking double-byte characters whole as the
// reader does. When the reader read `fileText` by readAsGbk's rule into
// `text`, a line break it took into a "?" (a lead byte before LF or a lone
// CR) joins two lines; numbers then still count the file's lines. Every
// text gives lines; nothing is rejected.
std::vector<ProfileLine> scanProfileLines(std::string_view text, std::string_view fileText = {});

// Returns a raw value as the reader hands it out: cut at a zero byte, one
// pair of enclosing quotes removed, at most profile::kValueLimit bytes.
std::string_view finishedValue(std::string_view rawValue);

// Returns the length of a raw value before the reader's cut at
// profile::kValueLimit bytes.
std::size_t uncutLength(std::string_view rawValue);

}  // namespace quorvel::check
