// Times the profile work of the start-up and one target load on a profile
// of 2,000 items with 20 options each, against one parse of the same file.
// Goal: at most 1.2 times one parse.
//
// The work as the program does it: the start-up reads the file into one
// value (read, decode, parse, sort out each item) and reads from it the
// 程序 values, the item list, every option's label and the three colours
// of each item; a load asks for the profile again (unchanged: the value is
// reused) and reads per item 定位 and the options' byte texts until one
// matches (worst case: all 20).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "profile/ini_file.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "profile/profile_source.h"

namespace {

using quorvel::Text;
namespace fs = std::filesystem;
namespace profile = quorvel::profile;
namespace keys = quorvel::profile::keys;

constexpr int kItems = 2000;
constexpr int kOptions = 20;
constexpr int kRuns = 15;

// GBK words the benchmark's profile uses beside the program's keys.
const Text kItem = "\xCF\xEE\xC4\xBF";    // 项目
const Text kBlue = "\xC0\xB6\xC9\xAB";    // 蓝色
const Text kYellow = "\xC4\xDB\xBB\xC6";  // 嫩黄
const Text kGrey = "\xC7\xB3\xBB\xD2";    // 浅灰
const Text kLabel = "\xB1\xEA\xC7\xA9";   // 标签

std::string buildProfile() {
    const Text program = keys::kProgramSection;
    std::string text = "[" + program + "]\r\n";
    text += Text(keys::kTitle) + "=Benchmark\r\nVer=1.0\r\n" + keys::kFileName +
            "=target.bin|target.bin\r\n";
    text += "ad=notice\r\n" + Text(keys::kColumnCount) + "=4\r\n";
    for (int k = 1; k <= kItems; ++k) {
        text += "\r\n[" + kItem + std::to_string(k) + "]\r\n";
        text += Text(keys::kLocation) + "=0x" + std::to_string(1000 + k) + "\r\n";
        for (int j = 1; j <= kOptions; ++j) {
            char bytes[16];
            std::snprintf(bytes, sizeof bytes, "%04X%04X", k & 0xFFFF, j);
            text += keys::kOptionPrefix + std::to_string(j) + "=" + kLabel + std::to_string(j) + "|" +
                    bytes + "\r\n";
        }
        text += Text(keys::kTextColour) + "=" + kBlue + "\r\n" + keys::kTextBackground + "=" +
                kYellow + "\r\n" + keys::kOptionBackground + "=" + kGrey + "\r\n";
    }
    return text;
}

// What the start-up reads of the value.
std::size_t startUpReads(const profile::Profile& value) {
    std::size_t sink = value.program.title.size() + value.program.version.size() +
                       value.program.fileName.size() + value.program.ad.size() +
                       value.program.columnCount.size();
    for (const profile::ItemValues* item : value.items) {
        for (const profile::OptionValue& option : item->options) sink += option.fields().label.size();
        sink += item->textColour + item->textBackground + item->optionBackground;
    }
    return sink;
}

// What a load reads of the value for the items listed at start-up, none of
// whose options match (the worst case).
std::size_t loadReads(const profile::Profile& value, const std::vector<Text>& names) {
    std::size_t sink = 0;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const profile::ItemValues& item = profile::itemOf(value, names, k);
        sink += item.location.size() + item.option(1).fields().byteText.size();
        for (int j = 1; j <= item.optionCount(); ++j) sink += item.option(j).fields().byteText == "-" ? 1 : 0;
    }
    return sink;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median time of some work, and the median of its ratios to a parse
// of the profile timed just before it: on a shared machine the speed
// drifts, and a ratio of neighbours drifts far less than one of medians.
struct Timing {
    double milliseconds = 0;
    double perParse = 0;
};

class ParseTimer {
public:
    explicit ParseTimer(const std::string& bytes) : bytes_(bytes) {}

    // Times `work`, which is handed the parse just timed.
    Timing time(const std::function<void(profile::IniFile&&)>& work) {
        std::vector<double> times;
        std::vector<double> ratios;
        for (int run = 0; run < kRuns; ++run) {
            std::string copy = bytes_;  // the parse keeps its text; copied untimed
            auto start = std::chrono::steady_clock::now();
            profile::IniFile parsed = profile::parseIni(std::move(copy));
            const double parse = millisecondsSince(start);
            sink_ += parsed.sectionNames.size();
            start = std::chrono::steady_clock::now();
            work(std::move(parsed));
            const double worked = millisecondsSince(start);
            parses_.push_back(parse);
            times.push_back(worked);
            ratios.push_back(worked / parse);
        }
        return Timing{median(times), median(ratios)};
    }

    // The median of every parse timed so far.
    double parse() const { return median(parses_); }
    std::size_t sink() const { return sink_; }

private:
    const std::string& bytes_;
    std::vector<double> parses_;
    std::size_t sink_ = 0;
};

}  // namespace

int main() {
    const fs::path file = fs::temp_directory_path() / "quorvel_profile_bench.ini";
    const std::string bytes = buildProfile();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const Text path = file.string();
    std::size_t sink = 0;

    // The first parse of the process pays for fresh memory, as the
    // program's start-up does.
    std::string firstCopy = bytes;
    auto start = std::chrono::steady_clock::now();
    sink += profile::parseIni(std::move(firstCopy)).sectionNames.size();
    const double firstParse = millisecondsSince(start);
    ParseTimer timer(bytes);

    // One program's start-up and first load, each event asking its source:
    // the file read and parsed once, its value reused by the load.
    const auto startUpAndLoad = [&](profile::IniFile&&) {
        profile::ProfileSource source;
        const std::shared_ptr<const profile::Profile> atStart = source.read(path);
        sink += startUpReads(*atStart);
        const std::vector<Text> names = atStart->itemNames;
        sink += loadReads(*source.read(path), names);
    };
    // The same beyond the parse, which the timer hands over: the value made
    // from it, the start-up's reads, the load's check that the file is
    // unchanged and its reads.
    profile::ProfileSource primed;
    const auto beyondTheParse = [&](profile::IniFile&& parsed) {
        const std::shared_ptr<const profile::Profile> atStart = profile::makeProfile(std::move(parsed));
        sink += startUpReads(*atStart);
        const std::vector<Text> names = atStart->itemNames;
        sink += primed.read(path)->items.size();
        sink += loadReads(*atStart, names);
    };
    // A start-up, an edit of the profile, then a load: read twice, the
    // start-up's items found by name in the second value.
    const auto loadAfterEdit = [&](profile::IniFile&&) {
        profile::ProfileSource source;
        const std::vector<Text> names = source.read(path)->itemNames;
        fs::last_write_time(file, fs::last_write_time(file) - std::chrono::seconds(1));
        sink += loadReads(*source.read(path), names);
    };

    // A profile written just now: each event compares its bytes.
    const Timing fresh = timer.time(startUpAndLoad);
    // The usual case: a profile last changed well before the program starts.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    primed.read(path);
    const Timing usual = timer.time(startUpAndLoad);
    const Timing beyond = timer.time(beyondTheParse);
    const Timing edited = timer.time(loadAfterEdit);

    std::printf("profile: %d items x %d options, %zu bytes\n", kItems, kOptions, bytes.size());
    std::printf("one parse (parseIni, text in memory)                 %8.2f ms\n", timer.parse());
    std::printf("  the first parse of the process (fresh memory)      %8.2f ms\n", firstParse);
    std::printf("start-up + one load, beyond the parse                %8.2f ms  %5.2fx parse"
                "  (goal 1.2x; 1.61-1.76x with reads by key)\n",
                beyond.milliseconds, beyond.perParse);
    std::printf("  the same with reading and parsing the file         %8.2f ms  %5.2fx parse\n",
                usual.milliseconds, usual.perParse);
    std::printf("  the same, the file modified under 2 s ago          %8.2f ms  %5.2fx parse\n",
                fresh.milliseconds, fresh.perParse);
    std::printf("a start-up, an edit, then a load (two reads)         %8.2f ms  %5.2fx parse\n",
                edited.milliseconds, edited.perParse);
    std::printf("(the ratios are medians of each run against the parse timed just before it)\n");
    std::printf("(%zu)\n", sink + timer.sink());
    fs::remove(file);
    return 0;
}
