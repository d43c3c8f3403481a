#pragma once
// Every read of the profile: one value, the section list, the item list,
// an item's option count, and splitting a value into "|" fields.
// Reads go to the file at the moment of the call; the parsed file is
// reused only while it is certainly unchanged (see ini_cache.h).

#include <vector>

#include "convert/text.h"

namespace quorvel::profile {

// Returns the value of `key` in `section` (at most 10,239 bytes, up to its
// first zero byte); empty when the file, section or key is missing, or when
// any of path, section and key is empty after dropping its leading bytes
// 0x01..0x20.
Text readProfileValue(const Text& profilePath, const Text& section, const Text& key);

// Returns the profile's section names in file order, duplicates included;
// empty when the file is missing or has no sections.
std::vector<Text> readSectionNames(const Text& profilePath);

// Returns the section names less the first one equal to "程序" (exact
// bytes). `foundIndex`, when given, receives the 1-based place of that
// name, or the count of names + 1 when there is none.
std::vector<Text> readItemNames(const Text& profilePath, int* foundIndex = nullptr);

inline constexpr int kOptionLimit = 1000;

// Returns how many of the keys prefix1, prefix2, ... up to prefix1000 have
// a non-empty value before the first that does not (n + 1 keys read for n,
// all from one look at the file); 0 when the file or section is missing.
int countOptions(const Text& profilePath, const Text& section, const Text& prefix);

// While one lives on this thread, each profile file is examined for
// changes only at its first read instead of at every read, so one
// handler's thousands of reads see one version of the file for the cost of
// one look at it. Open one around a burst of reads (the start-up, a target
// load); an edit made during the burst shows from the next burst on.
class ProfileReadScope {
public:
    ProfileReadScope();
    ~ProfileReadScope();
    ProfileReadScope(const ProfileReadScope&) = delete;
    ProfileReadScope& operator=(const ProfileReadScope&) = delete;
};

}  // namespace quorvel::profile
