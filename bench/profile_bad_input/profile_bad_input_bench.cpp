// Times the start-up on a profile of 50 MB of random bytes (headless
// toolkit) and prints it: once right after the profile was written, when
// the reader cannot trust the file's time stamp yet, and once on a profile
// written earlier. Goal: under 2 s each.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/program.h"
#include "ui/headless/headless_toolkit.h"

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

constexpr std::size_t kProfileBytes = 50u << 20;

void writeRandomProfile(const fs::path& path) {
    std::mt19937_64 random(6);
    std::string bytes(kProfileBytes, '\0');
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        const std::uint64_t word = random();
        for (std::size_t k = 0; k < 8 && i + k < bytes.size(); ++k) bytes[i + k] = static_cast<char>(word >> (8 * k));
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs one start-up in `dir` and prints its time and what it built.
void timeStartUp(const fs::path& dir, const char* what) {
    ui::HeadlessToolkit toolkit;
    platform::setCurrentDirectory(dir.string());
    const auto start = std::chrono::steady_clock::now();
    const auto program = app::startProgram(toolkit, platform::ProgramLocation{dir.string(), "quorvel"}, "0");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("start-up, 50 MB random profile, %-22s %7.3f s  (%zu items, %zu log lines; goal < 2 s)\n", what,
                seconds, program->state.session.itemNames.size(), toolkit.drawCalls(toolkit.form().画板1).size());
}

}  // namespace

int main() {
    char pattern[] = "/tmp/quorvel-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const fs::path dir = pattern;
    const fs::path profile = dir / "quorvel.ini";

    writeRandomProfile(profile);
    timeStartUp(dir, "just written:");
    // As a profile that has sat beside the program for a while.
    fs::last_write_time(profile, fs::last_write_time(profile) - std::chrono::minutes(1));
    timeStartUp(dir, "written earlier:");

    fs::remove_all(dir);
    return 0;
}
