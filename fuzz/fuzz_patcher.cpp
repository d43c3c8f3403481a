// The whole program on the headless backend: a random profile and a random
// target in a scratch folder, then the start-up, loads and a sequence of
// picks through the window's events. What each step may do to the target
// is derived here from the profile text alone, with the profile reader and
// the conversions only:
//  * a load or the start-up never changes the target, and selects in each
//    drop-down the option whose bytes stand at the item's location;
//  * a pick changes the target only inside the chosen option's byte range
//    at its location and inside the checksum's destination range, never
//    shrinks it, and grows it only where those ranges pass its end; and it
//    leaves exactly the bytes and the log line the rules give;
//  * nothing else in the folder is touched.
// Input layout (FuzzedDataProvider): the profile text, the target's bytes,
// then the steps (a step that edits the profile takes its text from the
// front as well).

#include <fuzzer/FuzzedDataProvider.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include "convert/split_text.h"
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convert/digest.h"
#include "convert/hex.h"
#include "convert/numbers.h"
#include "convert/radix.h"
#include "fuzz_support.h"
#include "patching/app_state.h"
#include "patching/patcher.h"
#include "patching/texts.h"
#include "platform/platform.h"
#include "profile/profile.h"
#include "ui/events/events.h"
#include "ui/headless/headless_toolkit.h"
#include "ui/log_panel.h"

namespace {

using quorvel::ByteString;
using quorvel::Text;
namespace convert = quorvel::convert;
namespace platform = quorvel::platform;
namespace profile = quorvel::profile;
namespace ui = quorvel::ui;
using quorvel::fuzz::escaped;
namespace texts = quorvel::patching::texts;

// Writes past this size fail, so a profile naming a far offset can't make
// the fuzzer write gigabytes; such writes must then change nothing.
constexpr std::int64_t kFileSizeLimit = 1 << 20;

struct Folder {
    std::filesystem::path dir, profile, target, missing, sub;
};

const Folder& folder() {
    static const Folder f = [] {
        const std::filesystem::path dir = quorvel::fuzz::scratchDir();
        std::filesystem::create_directory(dir / "sub");
        return Folder{dir, dir / "quorvel.ini", dir / "target.bin", dir / "missing.bin", dir / "sub"};
    }();
    return f;
}

Text pathText(const std::filesystem::path& path) { return platform::utf8ToGbk(path.string()); }

// A byte range [begin, end) of the target that a pick may change.
struct Range {
    std::int64_t begin = 0, end = 0;
    bool contains(std::int64_t at) const { return at >= begin && at < end; }
};

// Writes `bytes` at `at` the way a file does: a gap past the end reads as
// zero bytes.
void writeAt(ByteString& file, std::int64_t at, const ByteString& bytes) {
    const auto end = static_cast<std::size_t>(at) + bytes.size();
    if (file.size() < end) file.resize(end, '\0');
    std::copy(bytes.begin(), bytes.end(), file.begin() + at);
}

// A write the target file takes: inside the 32-bit offsets and the size
// limit. Others change nothing.
bool writable(std::int64_t at, std::size_t size) {
    return size == 0 || (at + static_cast<std::int64_t>(size) <= 0x7FFFFFFF &&
                         at + static_cast<std::int64_t>(size) <= kFileSizeLimit);
}

// One option of an item, as the profile gives it.
struct Option {
    Text label, byteText;
    bool hasByteText = false;
};

class Model {
public:
    explicit Model(Text profilePath) : profilePath_(std::move(profilePath)) {}

    Text value(const Text& section, const Text& key) const {
        return profile::readProfileValue(profilePath_, section, key);
    }

    Option option(const Text& section, int number) const {
        const Text key = texts::kOptionPrefix + convert::intToText(number);
        const std::vector<Text> fields = convert::splitText(value(section, key), "|");
        Option option;
        if (!fields.empty()) option.label = fields[0];
        if (fields.size() >= 2) {
            option.byteText = fields[1];
            option.hasByteText = true;
        }
        return option;
    }

    // The entry a load selects for `section` in `file`; -1 for none.
    int probedEntry(const Text& section, const ByteString& file) const {
        const Option first = option(section, 1);
        if (!first.hasByteText || first.byteText.empty()) return -1;
        const convert::Location location =
            convert::parseLocation(value(section, texts::kLocationKey));
        Text present;
        if (location.offset >= 0 && static_cast<std::size_t>(location.offset) < file.size()) {
            const std::size_t width = first.byteText.size() / 2;
            present = convert::bytesToHex(file.substr(static_cast<std::size_t>(location.offset), width));
        }
        const int count = profile::countOptions(profilePath_, section, texts::kOptionPrefix);
        for (int j = 1; j <= count; ++j) {
            const Option candidate = option(section, j);
            if (candidate.hasByteText && candidate.byteText == present) return j - 1;
        }
        return -1;
    }

    // The checksum rule of 程序, parsed once for both the range a pick may
    // change and the bytes the fix-up writes.
    struct ChecksumRule {
        bool md5 = false;
        std::int64_t destination = 0, start = 0;
        std::optional<std::int64_t> end;  // none: to the end of the file

        // The digest's destination range, as the invariant allows it.
        Range range() const { return Range{destination, destination + (md5 ? 16 : 4)}; }

        // What the fix-up writes at `destination`, for the target as it
        // stands after the option's write.
        ByteString digest(const ByteString& file) const {
            const std::int64_t size = static_cast<std::int64_t>(file.size());
            const std::int64_t last = end.value_or(size);
            ByteString covered;
            if (last > start && start < size) {
                covered = file.substr(static_cast<std::size_t>(start),
                                      static_cast<std::size_t>(std::min(last, size) - start));
            }
            const Text hex = md5 ? convert::md5Text(covered) : convert::crc32Text(covered);
            return convert::hexToBytes(hex);
        }
    };

    // Nothing when the rule writes nothing.
    std::optional<ChecksumRule> checksumRule() const {
        const std::vector<Text> fields =
            convert::splitText(value(texts::kProgramSection, texts::kChecksumKey), "|");
        if (fields.size() < 4) return std::nullopt;
        Text destinationText = fields[1];
        Text startText = fields[2];
        ChecksumRule rule;
        rule.md5 = fields[0] == "md5";
        rule.destination = convert::floorToInt(convert::hexValue(destinationText));
        rule.start = convert::floorToInt(convert::hexValue(startText));
        if (rule.destination < 0 || rule.start < 0) return std::nullopt;
        if (fields[3] != texts::kEndOfFile) {
            Text endText = fields[3];
            rule.end = convert::floorToInt(convert::hexValue(endText));
        }
        return rule;
    }

private:
    Text profilePath_;
};

// The default target's name from the profile, checked to stay inside the
// scratch folder: one plain name, never the profile itself. Nothing when
// the input must be skipped.
std::optional<Text> safeDefaultName(const Model& model, bool& hasName) {
    const std::vector<Text> fields =
        convert::splitText(model.value(texts::kProgramSection, texts::kFileNameKey), "|");
    hasName = !fields.empty();
    if (!hasName) return Text();
    const Text name = platform::nativeRelativePath(fields[0]);
    const std::string native = platform::gbkToUtf8(name);
    if (name.find('\0') != Text::npos || native.find('/') != std::string::npos ||
        native.find('\0') != std::string::npos || native == "." || native == ".." ||
        native == "quorvel.ini") {
        return std::nullopt;
    }
    return name;
}

class Run {
public:
    Run(const Text& profileText, const ByteString& targetBytes) {
        writeProfile(profileText);
        quorvel::fuzz::writeFile(folder().target, targetBytes);
        file_ = targetBytes;
    }

    // The user edits the profile while the program runs: `added` goes in
    // front, so its sections and keys win over the old ones of their names.
    // The grid and the lists stay as the start-up made them; every later
    // read sees the new text.
    void editProfile(const Text& added) { writeProfile(added + profileText_); }

    // Starts the program; false when the profile names a default target
    // outside the scratch folder (the input is skipped).
    bool start() {
        const Folder& f = folder();
        Model model(pathText(f.profile));
        bool hasName = false;
        const std::optional<Text> name = safeDefaultName(model, hasName);
        if (!name) return false;

        state_ = std::make_unique<quorvel::patching::AppState>(
            toolkit_, platform::ProgramLocation{pathText(f.dir), "quorvel"}, "10000");
        events_ = std::make_unique<ui::ProgramEvents>(*state_);
        toolkit_.loadForm(*events_);

        items_ = profile::readItemNames(pathText(f.profile));
        QUORVEL_FUZZ_CHECK(state_->itemCount == static_cast<int>(items_.size()), "item count");
        QUORVEL_FUZZ_CHECK(state_->grid.itemDropDowns.size() == items_.size(), "one drop-down per item");
        selections_.assign(items_.size(), -1);
        for (std::size_t k = 0; k < items_.size(); ++k) {
            const int options =
                profile::countOptions(pathText(f.profile), items_[k], texts::kOptionPrefix);
            QUORVEL_FUZZ_CHECK(toolkit_.entryCount(dropDown(k)) == options,
                               "drop-down of " + escaped(items_[k]) + " lists another number of options");
        }
        const Text candidate = platform::joinPath(pathText(f.dir), *name);
        if (hasName && platform::fileExists(candidate)) {
            expectLoad(candidate, model);
        } else {
            QUORVEL_FUZZ_CHECK(lastLine() == texts::kOpenFirst,
                               "start-up without a default target");
            expectUnchanged("start-up");
        }
        return true;
    }

    void load(const Text& path, int how) {
        const std::size_t linesBefore = drawn();
        Model model(pathText(folder().profile));
        switch (how) {
            case 0:
                toolkit_.userDropFiles({path});
                break;
            case 1:
                toolkit_.queueDialogChoice(path);
                toolkit_.userClickOpen();
                break;
            default:
                quorvel::patching::loadTarget(*state_, path);
                break;
        }
        QUORVEL_FUZZ_CHECK(drawn() > linesBefore, "a load wrote no line");
        expectLoad(path, model);
    }

    void clearPathBox() { toolkit_.setText(toolkit_.form().编辑框1, Text()); }

    // Accepts `entry` in the item's list; -1 accepts in an empty list (the
    // event then names option 0, which no item has).
    void pick(std::size_t item, int entry) {
        const Folder& f = folder();
        Model model(pathText(f.profile));
        const ui::Component list = dropDown(item);
        const ByteString before = file_;
        const std::size_t linesBefore = drawn();
        const bool pathBoxEmpty = toolkit_.text(toolkit_.form().编辑框1).empty();

        // What the rules give, from the profile text.
        const Text& section = items_[item];
        const int optionNumber = entry + 1;
        const convert::Location location =
            convert::parseLocation(convert::toHalfWidth(model.value(section, texts::kLocationKey)));
        const Option option = optionNumber >= 1 ? model.option(section, optionNumber) : Option{};
        const std::optional<ByteString> bytes =
            option.hasByteText ? convert::strictHexToBytes(option.byteText) : std::nullopt;
        std::vector<Range> allowed;
        if (bytes && location.offset >= 0) {
            allowed.push_back({location.offset, location.offset + static_cast<std::int64_t>(bytes->size())});
        }
        const std::optional<Model::ChecksumRule> checksum = model.checksumRule();
        if (checksum) allowed.push_back(checksum->range());

        if (entry < 0) {
            toolkit_.userAcceptEmptyList(list);
        } else {
            toolkit_.userChooseEntry(list, entry);
            selections_[item] = entry;
        }
        file_ = quorvel::fuzz::readFile(f.target);
        const std::string where = "pick of entry " + std::to_string(entry) + " in [" + escaped(section) + "]";

        // The invariant: changes only inside the allowed ranges, no shrinking,
        // growth only where a range passes the end.
        QUORVEL_FUZZ_CHECK(file_.size() >= before.size(), where + ": the target shrank");
        std::int64_t furthest = static_cast<std::int64_t>(before.size());
        for (const Range& r : allowed) furthest = std::max(furthest, r.end);
        QUORVEL_FUZZ_CHECK(static_cast<std::int64_t>(file_.size()) <= furthest, where + ": grew past every range");
        for (std::size_t i = 0; i < file_.size(); ++i) {
            const bool changed = i >= before.size() ? file_[i] != '\0' : file_[i] != before[i];
            if (!changed) continue;
            const bool inRange = std::any_of(allowed.begin(), allowed.end(),
                                             [&](const Range& r) { return r.contains(static_cast<std::int64_t>(i)); });
            QUORVEL_FUZZ_CHECK(inRange, where + ": byte " + std::to_string(i) + " changed outside the ranges");
        }

        // The exact outcome.
        ByteString expected = before;
        std::vector<Text> lines;
        if (pathBoxEmpty) {
            lines.push_back(texts::kOpenFirst);
        } else if (!loaded_ || location.value >= static_cast<double>(before.size())) {
            lines.push_back(texts::kOutOfRange);
        } else {
            if (location.offset == 0) {
                lines.push_back(texts::kPositionFailed);
            } else {
                const bool ok = bytes && writable(location.offset, bytes->size());
                if (ok) writeAt(expected, location.offset, *bytes);
                lines.push_back("0x" + convert::positionToHex(location.offset) + " --> " + option.byteText + "  " +
                                section + "  [" + option.label + (ok ? "]  --OK--" : "]  --Fail--"));
            }
            if (checksum) {
                const ByteString digest = checksum->digest(expected);
                if (writable(checksum->destination, digest.size())) {
                    writeAt(expected, checksum->destination, digest);
                }
            }
        }
        QUORVEL_FUZZ_CHECK(file_ == expected, where + ": the target holds other bytes than the rules give");
        QUORVEL_FUZZ_CHECK(newLines(linesBefore) == pieces(lines),
                           where + ": log lines [" + joined(newLines(linesBefore)) + "] instead of [" +
                               joined(pieces(lines)) + "]");
        checkSelections("after a " + where);
    }

    // Nothing but the target may change in the folder, and the profile never.
    void checkFolder() const {
        const Folder& f = folder();
        QUORVEL_FUZZ_CHECK(quorvel::fuzz::readFile(f.profile) == profileText_, "the profile changed");
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(f.dir)) entries.push_back(entry.path().filename().string());
        std::sort(entries.begin(), entries.end());
        QUORVEL_FUZZ_CHECK((entries == std::vector<std::string>{"quorvel.ini", "sub", "target.bin"}),
                           "files came or went in the folder");
        QUORVEL_FUZZ_CHECK(std::filesystem::is_empty(f.sub), "something was put in the sub-folder");
    }

    std::size_t itemCount() const { return items_.size(); }
    int entryCount(std::size_t item) const { return toolkit_.entryCount(dropDown(item)); }

private:
    ui::Component dropDown(std::size_t item) const { return state_->grid.itemDropDowns[item]; }

    std::size_t drawn() const { return toolkit_.drawCalls(toolkit_.form().画板1).size(); }

    Text lastLine() const {
        const auto& calls = toolkit_.drawCalls(toolkit_.form().画板1);
        return calls.empty() ? Text() : calls.back().text;
    }

    std::vector<Text> newLines(std::size_t from) const {
        std::vector<Text> lines;
        const auto& calls = toolkit_.drawCalls(toolkit_.form().画板1);
        for (std::size_t i = from; i < calls.size(); ++i) lines.push_back(calls[i].text);
        return lines;
    }

    static std::string joined(const std::vector<Text>& lines) {
        std::string out;
        for (const Text& line : lines) out += (out.empty() ? "" : " / ") + escaped(line);
        return out;
    }

    // The texts a panel draws for these lines (empty pieces draw nothing).
    static std::vector<Text> pieces(const std::vector<Text>& lines) {
        std::vector<Text> out;
        for (const Text& line : lines) {
            for (const Text& piece : ui::splitLogLines(line)) {
                if (!piece.empty()) out.push_back(piece);
            }
        }
        return out;
    }

    void writeProfile(const Text& text) {
        const Folder& f = folder();
        quorvel::fuzz::writeFile(f.profile, text);
        // An old modification time, new at every write: the reader's cache
        // then trusts the stamp instead of comparing the bytes at every read,
        // as it does for a profile that was not just written.
        static const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        static std::int64_t writes = 0;
        std::filesystem::last_write_time(f.profile, past + std::chrono::microseconds(++writes));
        profileText_ = text;
    }

    void expectUnchanged(const std::string& what) {
        QUORVEL_FUZZ_CHECK(quorvel::fuzz::readFile(folder().target) == file_, what + " changed the target");
    }

    // After a load of `path`: the line, the target untouched, the selections.
    void expectLoad(const Text& path, const Model& model) {
        expectUnchanged("a load");
        const Text box = toolkit_.text(toolkit_.form().编辑框1);
        const bool opens = box == pathText(folder().target);
        QUORVEL_FUZZ_CHECK(box == path.substr(0, path.find_first_of("\r\n")), "path box after a load");
        QUORVEL_FUZZ_CHECK((state_->targetFile != nullptr) == opens,
                           "load of " + escaped(path) + (opens ? " failed" : " succeeded"));
        loaded_ = opens;
        if (!opens) {
            QUORVEL_FUZZ_CHECK(lastLine() == texts::kOpenFailed, "open-failure line");
        } else {
            QUORVEL_FUZZ_CHECK(lastLine() == texts::kTargetLoaded, "loaded line");
            for (std::size_t k = 0; k < items_.size(); ++k) {
                // An option added to the profile after the start-up has no
                // entry: the selection is cleared.
                const int entry = model.probedEntry(items_[k], file_);
                selections_[k] = entry < toolkit_.entryCount(dropDown(k)) ? entry : -1;
            }
        }
        checkSelections("after a load of " + escaped(path));
    }

    void checkSelections(const std::string& when) const {
        for (std::size_t k = 0; k < items_.size(); ++k) {
            QUORVEL_FUZZ_CHECK(toolkit_.selection(dropDown(k)) == selections_[k],
                               when + ": drop-down of [" + escaped(items_[k]) + "] shows entry " +
                                   std::to_string(toolkit_.selection(dropDown(k))) + ", not " +
                                   std::to_string(selections_[k]));
        }
    }

    ui::HeadlessToolkit toolkit_;
    std::unique_ptr<quorvel::patching::AppState> state_;
    std::unique_ptr<ui::ProgramEvents> events_;
    std::vector<Text> items_;
    std::vector<int> selections_;
    Text profileText_;
    ByteString file_;  // the target as it should stand
    bool loaded_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const rlimit limit{kFileSizeLimit, kFileSizeLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
    platform::setCurrentDirectory(pathText(folder().dir));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const Text profileText = input.ConsumeRandomLengthString(16384);
    const ByteString targetBytes = input.ConsumeRandomLengthString(4096);

    Run run(profileText, targetBytes);
    if (!run.start()) return -1;
    const Folder& f = folder();
    for (int step = 0; step < 32 && input.remaining_bytes() > 0; ++step) {
        const int action = input.ConsumeIntegralInRange(0, 9);
        const int how = input.ConsumeIntegralInRange(0, 2);
        switch (action) {
            case 0:
                run.load(pathText(f.target), how);
                break;
            case 1:
                run.load(pathText(input.ConsumeBool() ? f.missing : f.sub), how);
                break;
            case 2:
                if (how == 1) {
                    run.editProfile(input.ConsumeRandomLengthString(4096));
                } else {
                    run.clearPathBox();
                }
                break;
            default: {
                if (run.itemCount() == 0) break;
                const auto item = input.ConsumeIntegralInRange<std::size_t>(0, run.itemCount() - 1);
                const int entries = run.entryCount(item);
                run.pick(item, entries == 0 ? -1 : input.ConsumeIntegralInRange(0, entries - 1));
                break;
            }
        }
    }
    run.checkFolder();
    return 0;
}
