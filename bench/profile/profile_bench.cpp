// Times the profile reads that the start-up and one target load make on a
// profile of 2,000 items with 20 options each, against one parse of the
// same file. Goal: all those reads together cost at most twice one parse.
//
// Counted as the program makes them: start-up reads the five 程序 values
// and the item list, then per item countOptions (21 reads), each option
// once (20) and the three colour names (3); a load reads per item 定位,
// countOptions (21) and the options until one matches (worst case: all 20).

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "patching/texts.h"
#include "platform/platform.h"
#include "profile/colour.h"
#include "profile/ini_file.h"
#include "profile/profile.h"

namespace {

using quorvel::Text;
namespace fs = std::filesystem;
namespace profile = quorvel::profile;

constexpr int kItems = 2000;
constexpr int kOptions = 20;
constexpr int kRuns = 15;

// GBK texts the benchmark uses: the program's keys, then words it has no
// constant for.
namespace texts = quorvel::patching::texts;
const Text kProgram = texts::kProgramSection;
const Text kOption = texts::kOptionPrefix;
const Text kLocation = texts::kLocationKey;
const Text kItem = "\xCF\xEE\xC4\xBF";                        // 项目
const Text kTextColour = "\xCE\xC4\xB1\xBE\xD1\xD5\xC9\xAB";  // 文本颜色
const Text kTextBack = "\xCE\xC4\xB1\xBE\xB1\xB3\xBE\xB0";    // 文本背景
const Text kOptionBack = "\xD1\xA1\xCF\xEE\xB1\xB3\xBE\xB0";  // 选项背景
const Text kBlue = "\xC0\xB6\xC9\xAB";                        // 蓝色
const Text kYellow = "\xC4\xDB\xBB\xC6";                      // 嫩黄
const Text kGrey = "\xC7\xB3\xBB\xD2";                        // 浅灰
const Text kLabel = "\xB1\xEA\xC7\xA9";                       // 标签
const std::vector<Text> kProgramKeys = {
    texts::kTitleKey, texts::kVersionKey, texts::kFileNameKey, texts::kAdKey,
    texts::kColumnCountKey,
};

std::string buildProfile() {
    std::string text = "[" + kProgram + "]\r\n";
    text += kProgramKeys[0] + "=Benchmark\r\nVer=1.0\r\n" + kProgramKeys[2] +
            "=target.bin|target.bin\r\n";
    text += "ad=notice\r\n" + kProgramKeys[4] + "=4\r\n";
    for (int k = 1; k <= kItems; ++k) {
        text += "\r\n[" + kItem + std::to_string(k) + "]\r\n";
        text += kLocation + "=0x" + std::to_string(1000 + k) + "\r\n";
        for (int j = 1; j <= kOptions; ++j) {
            char bytes[16];
            std::snprintf(bytes, sizeof bytes, "%04X%04X", k & 0xFFFF, j);
            text += kOption + std::to_string(j) + "=" + kLabel + std::to_string(j) + "|" + bytes +
                    "\r\n";
        }
        text += kTextColour + "=" + kBlue + "\r\n" + kTextBack + "=" + kYellow + "\r\n" +
                kOptionBack + "=" + kGrey + "\r\n";
    }
    return text;
}

// Builds the keys 选项1, 选项2, ... in one reused buffer, so that the time
// measured is the reads' own rather than the making of thousands of keys.
class OptionKeys {
public:
    const Text& operator()(int number) {
        char digits[16];
        const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        key_.resize(kOption.size());
        key_.append(digits, static_cast<std::size_t>(end - digits));
        return key_;
    }

private:
    Text key_ = kOption;
};

struct Counted {
    long reads = 0;
    std::size_t sink = 0;  // keeps the results alive
    OptionKeys optionKey;
};

void startUpReads(const Text& path, Counted& counted) {
    for (const Text& key : kProgramKeys)
        counted.sink += profile::readProfileValue(path, kProgram, key).size();
    counted.reads += static_cast<long>(kProgramKeys.size());
    std::vector<Text> items = profile::readItemNames(path);
    ++counted.reads;
    for (const Text& item : items) {
        int n = profile::countOptions(path, item, kOption);
        counted.reads += n + 1;
        for (int j = 1; j <= n; ++j) {
            counted.sink +=
                profile::readProfileValue(path, item, counted.optionKey(j)).size();
        }
        counted.reads += n;
        counted.sink +=
            profile::colourFromName(profile::readProfileValue(path, item, kTextColour), 0);
        counted.sink +=
            profile::colourFromName(profile::readProfileValue(path, item, kTextBack), 0);
        counted.sink +=
            profile::colourFromName(profile::readProfileValue(path, item, kOptionBack), 1);
        counted.reads += 3;
    }
}

void loadReads(const Text& path, const std::vector<Text>& items, Counted& counted) {
    for (const Text& item : items) {
        counted.sink += profile::readProfileValue(path, item, kLocation).size();
        int n = profile::countOptions(path, item, kOption);
        counted.reads += 1 + n + 1;
        for (int j = 1; j <= n; ++j) {
            counted.sink +=
                profile::readProfileValue(path, item, counted.optionKey(j)).size();
        }
        counted.reads += n;
    }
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

    Timing time(const std::function<void()>& work) {
        std::vector<double> times;
        std::vector<double> ratios;
        for (int run = 0; run < kRuns; ++run) {
            std::string copy = bytes_;  // the parse keeps its text; copied untimed
            auto start = std::chrono::steady_clock::now();
            sink_ += profile::parseIni(std::move(copy)).sectionNames.size();
            const double parse = millisecondsSince(start);
            start = std::chrono::steady_clock::now();
            work();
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

    Counted counted;
    const std::vector<Text> items = profile::readItemNames(path);
    auto scoped = [&] {
        {
            profile::ProfileReadScope scope;
            startUpReads(path, counted);
        }
        profile::ProfileReadScope scope;
        loadReads(path, items, counted);
    };
    auto unscoped = [&] {
        startUpReads(path, counted);
        loadReads(path, items, counted);
    };
    // Moving the time back a second makes the next read parse afresh.
    auto touch = [&] {
        fs::last_write_time(file, fs::last_write_time(file) - std::chrono::seconds(1));
    };

    // A profile written just now: each look at it compares its bytes.
    const Timing fresh = timer.time(scoped);
    const long reads = counted.reads / kRuns;

    // The usual case: a profile last changed well before the program starts.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const Timing firstRead = timer.time([&] {
        touch();
        sink += profile::readSectionNames(path).size();
    });
    const Timing warm = timer.time(scoped);
    const Timing cold = timer.time([&] {
        touch();
        scoped();
    });
    const Timing everyRead = timer.time(unscoped);

    std::printf("profile: %d items x %d options, %zu bytes; %ld reads per start-up and load\n",
                kItems, kOptions, bytes.size(), reads);
    std::printf("one parse (parseIni, text in memory)                 %8.2f ms\n", timer.parse());
    std::printf("  the first parse of the process (fresh memory)      %8.2f ms\n", firstParse);
    std::printf("  reading the file and parsing it (a first read)     %8.2f ms  %5.2fx parse\n",
                firstRead.milliseconds, firstRead.perParse);
    std::printf("all reads, one read scope per handler, file parsed   %8.2f ms  %5.2fx parse\n",
                warm.milliseconds, warm.perParse);
    std::printf("  the same, the first read parsing the file          %8.2f ms  %5.2fx parse\n",
                cold.milliseconds, cold.perParse);
    std::printf("  the same, the file modified under 2 s ago          %8.2f ms  %5.2fx parse\n",
                fresh.milliseconds, fresh.perParse);
    std::printf("all reads, no scope (the file examined at each read) %8.2f ms  %5.2fx parse\n",
                everyRead.milliseconds, everyRead.perParse);
    std::printf("(the ratios are medians of each run against the parse timed just before it)\n");
    std::printf("(%zu)\n", sink + counted.sink + timer.sink());
    fs::remove(file);
    return 0;
}
