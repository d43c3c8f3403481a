// Time from the start of the program to its window on screen, on the Qt
// backend (offscreen platform), for profiles of 20, 200 and 2,000 items.
// Measured in-process from the toolkit's creation to the window being
// exposed: the start-up reads the profile, builds the grid, fills the lists,
// loads the default target, and the first paint draws every control the
// window shows. The offscreen platform's screen is 800 x 600: from 200
// items on, 参数设置 scrolls and the window is as tall as the screen.
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "profile/profile_keys.h"
#include "ui/qt/qt_toolkit.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The Chinese texts the generated profile needs: the program's keys, and
// the words it has no constant for, in GBK.
namespace keys = quorvel::profile::keys;
const std::string kProgram = keys::kProgramSection;
const std::string kTitle = keys::kTitle;
const std::string kFileName = keys::kFileName;
const std::string kColumns = keys::kColumnCount;
const std::string kChecksum = keys::kChecksum;
const std::string kEndOfFile = keys::kEndOfFile;
const std::string kLocation = keys::kLocation;
const std::string kOption = keys::kOptionPrefix;
const std::string kTextColour = keys::kTextColour;
const std::string kItem = "\xCF\xEE\xC4\xBF";  // 项目
const std::string kBlue = "\xC0\xB6\xC9\xAB";  // 蓝色

// A profile of `items` items in 4 columns, three options each, one byte per
// item at offset 0x100 + k, and a CRC-32 rule; the target beside it.
void writeDemo(const fs::path& folder, int items) {
    std::ofstream ini(folder / "quorvel.ini", std::ios::binary);
    ini << "[" << kProgram << "]\r\n"
        << kTitle << "=bench " << items << "\r\n"
        << kFileName << "=target.bin|target.bin\r\n"
        << kColumns << "=4\r\n"
        << kChecksum << "=crc32|0|4|" << kEndOfFile << "\r\n";
    for (int k = 1; k <= items; ++k) {
        char location[16];
        std::snprintf(location, sizeof location, "%X", 0x100 + k);
        ini << "[" << kItem << k << "]\r\n" << kLocation << "=" << location << "\r\n";
        for (int j = 1; j <= 3; ++j) {
            char bytes[8];
            std::snprintf(bytes, sizeof bytes, "%02X", j - 1);
            ini << kOption << j << "=" << kOption << j << "|" << bytes << "\r\n";
        }
        if (k % 3 == 0) ini << kTextColour << "=" << kBlue << "\r\n";
    }
    std::ofstream target(folder / "target.bin", std::ios::binary);
    target << std::string(static_cast<std::size_t>(0x100 + items + 1), '\x01');
}

// Seconds from the toolkit's creation to the window exposed on screen.
double startToShown(const fs::path& folder) {
    const auto start = Clock::now();
    quorvel::ui::qt::QtToolkit toolkit;
    const auto program = quorvel::app::startProgram(toolkit, {folder.string(), "quorvel"}, "10000");
    QWidget* window = toolkit.widget(toolkit.form().窗口);
    if (!QTest::qWaitForWindowExposed(window, 30000)) {
        std::fprintf(stderr, "the window never showed\n");
        std::exit(1);
    }
    QCoreApplication::processEvents();  // the first paint
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto appStart = Clock::now();
    QApplication application(argc, argv);
    std::printf("QApplication created in %.3f s\n",
                std::chrono::duration<double>(Clock::now() - appStart).count());

    const fs::path root = fs::temp_directory_path() / "quorvel-window-bench";
    fs::remove_all(root);
    std::printf("%8s %12s %12s\n", "items", "best (s)", "median (s)");
    for (int items : {20, 200, 2000}) {
        const fs::path folder = root / std::to_string(items);
        fs::create_directories(folder);
        writeDemo(folder, items);
        fs::current_path(folder);
        std::vector<double> runs;
        for (int run = 0; run < 5; ++run) runs.push_back(startToShown(folder));
        std::sort(runs.begin(), runs.end());
        std::printf("%8d %12.3f %12.3f\n", items, runs.front(), runs[runs.size() / 2]);
    }
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(root);
    return 0;
}
