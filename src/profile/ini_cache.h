#pragma once
// The parsed profile kept between reads. Every read asks for the file
// afresh, so that an edit made while the program runs takes effect; the
// parse is reused only while the file is certainly the one parsed: same
// path, size, modification time (ns) and file identity. Timestamps advance
// in coarse ticks, so while the modification time is too recent to rule
// out a second write in the same tick, the bytes are compared as well.

#include <string_view>

#include "profile/ini_file.h"

namespace quorvel::profile {

// Returns the parsed profile at `path`, read up to its first zero byte (no
// sections when the file is missing or unreadable). The reference stays
// valid until the next call on this thread. Inside a ProfileReadScope each
// path is examined only at its first read.
const IniFile& cachedIniFile(std::string_view path);

// A section of the parsed profile at a path.
struct CachedSection {
    const IniFile& ini;
    const IniSection* section;  // nullptr when the file has no such section
    std::size_t* nextEntry;     // the guess for findIniKey, kept with the section
};

// Returns findIniSection(cachedIniFile(path), section), remembering the
// last section asked for in the current parse: reads come in runs on one
// section. Valid until the next call on this thread.
CachedSection cachedIniSection(std::string_view path, std::string_view section);

}  // namespace quorvel::profile
