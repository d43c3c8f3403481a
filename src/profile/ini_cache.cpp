// Parse once, reuse while the file is unchanged (see ini_cache.h).

#include "profile/ini_cache.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "profile/profile.h"
#include "profile/profile_encoding.h"

namespace quorvel::profile {

namespace {

// The coarsest modification-time tick in use (FAT counts in 2 seconds). A
// file checked at least this long after its modification time can only
// change by getting a new time.
constexpr std::int64_t kCoarseTickNanoseconds = 2'000'000'000;

// A program reads one profile; a few more paths cost little.
constexpr std::size_t kCachedFiles = 4;

struct CachedFile {
    Text path;  // as asked for; the system reads it up to its first zero byte
    bool present = false;
    platform::FileStamp stamp;
    // The bytes of a decoded file, kept only while the stamp alone cannot
    // vouch for them (a plain file's bytes are the parsed text itself).
    bool decoded = false;
    ByteString fileBytes;
    bool stampSuffices = false;
    std::uint64_t scopeChecked = 0;
    IniFile ini;
    // The last section asked for, as asked, and what it found in `ini`.
    bool sectionRemembered = false;
    Text sectionAsked;
    const IniSection* sectionFound = nullptr;
    std::size_t nextEntry = 0;
};

struct ReadState {
    std::vector<std::unique_ptr<CachedFile>> files;  // most recently used first
    int scopeDepth = 0;
    std::uint64_t scopeGeneration = 0;
};

ReadState& readState() {
    thread_local ReadState state;
    return state;
}

CachedFile& entryFor(ReadState& state, std::string_view path) {
    // Reads come by the thousand on the path read last.
    if (!state.files.empty() && state.files.front()->path == path) {
        return *state.files.front();
    }
    auto found = std::find_if(state.files.begin(), state.files.end(),
                              [&](const auto& file) { return file->path == path; });
    if (found == state.files.end()) {
        if (state.files.size() == kCachedFiles) state.files.pop_back();
        auto file = std::make_unique<CachedFile>();
        file->path = Text(path);
        state.files.insert(state.files.begin(), std::move(file));
    } else if (found != state.files.begin()) {
        std::rotate(state.files.begin(), found, found + 1);
    }
    return *state.files.front();
}

void forget(CachedFile& file) {
    file.present = false;
    file.stamp = {};
    file.decoded = false;
    file.fileBytes.clear();
    file.stampSuffices = false;
    file.ini = IniFile();
    file.sectionRemembered = false;
}

void parseInto(CachedFile& file, ByteString bytes) {
    file.decoded = !isPlainGbk(bytes);
    if (file.decoded) {
        file.ini = parseIni(decodeProfileBytes(bytes));
        file.fileBytes = std::move(bytes);
    } else {
        file.ini = parseIni(std::move(bytes));
        file.fileBytes.clear();
    }
    file.sectionRemembered = false;
}

bool sameBytes(const CachedFile& file, const ByteString& bytes) {
    return bytes == (file.decoded ? file.fileBytes : file.ini.text);
}

// `checkedAt` is taken before the stamp: a write after it gets a time of
// its own once checkedAt lies a whole tick past the parsed modification
// time, so from then on the stamp decides alone.
void settle(CachedFile& file, const platform::FileStamp& stamp, std::int64_t checkedAt) {
    file.present = true;
    file.stamp = stamp;
    file.stampSuffices = checkedAt - stamp.modifiedNanoseconds >= kCoarseTickNanoseconds;
    if (file.stampSuffices) ByteString().swap(file.fileBytes);
}

void refresh(CachedFile& file) {
    std::int64_t checkedAt = platform::nowNanoseconds();
    const Text systemPath(cutAtZero(file.path));
    std::optional<platform::FileStamp> stamp = platform::fileStamp(systemPath);
    if (!stamp) {
        forget(file);
        return;
    }
    bool sameStamp = file.present && file.stamp == *stamp;
    if (sameStamp && file.stampSuffices) return;
    std::optional<ByteString> bytes = platform::readWholeFile(systemPath);
    if (!bytes) {
        forget(file);
        return;
    }
    if (!sameStamp || !sameBytes(file, *bytes)) parseInto(file, std::move(*bytes));
    settle(file, *stamp, checkedAt);
}

CachedFile& currentFile(std::string_view path) {
    ReadState& state = readState();
    CachedFile& file = entryFor(state, path);
    bool inScope = state.scopeDepth > 0;
    if (inScope && file.scopeChecked == state.scopeGeneration) return file;
    refresh(file);
    file.scopeChecked = inScope ? state.scopeGeneration : 0;
    return file;
}

}  // namespace

const IniFile& cachedIniFile(std::string_view path) { return currentFile(path).ini; }

CachedSection cachedIniSection(std::string_view path, std::string_view section) {
    CachedFile& file = currentFile(path);
    if (!file.sectionRemembered || file.sectionAsked != section) {
        // Reads tend to go from one section to the next in the file.
        const IniSection* guess = file.sectionRemembered && file.sectionFound != nullptr
                                      ? file.sectionFound->nextInFile
                                      : nullptr;
        file.sectionFound = findIniSection(file.ini, section, guess);
        file.sectionAsked.assign(section);
        file.sectionRemembered = true;
        file.nextEntry = 0;
    }
    return CachedSection{file.ini, file.sectionFound, &file.nextEntry};
}

ProfileReadScope::ProfileReadScope() {
    ReadState& state = readState();
    if (state.scopeDepth++ == 0) ++state.scopeGeneration;
}

ProfileReadScope::~ProfileReadScope() { --readState().scopeDepth; }

}  // namespace quorvel::profile
