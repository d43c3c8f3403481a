// Texts for the console on Windows: in the console's output code page,
// whatever the system's ANSI page; UTF-8 when there is no console.
#include "platform/console_text_windows.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/console_text.h"
#include "test_support.h"

namespace quorvel::test {
namespace {

TEST(ConsoleTextWindows, InEachCodePage) {
    const std::string text = gbk("→ 定位 0x10");
    EXPECT_EQ(platform::windows::gbkInCodePage(text, CP_UTF8), "→ 定位 0x10");
    EXPECT_EQ(platform::windows::gbkInCodePage(text, 936), text);
    EXPECT_EQ(platform::windows::gbkInCodePage(gbk("定位 ok"), 1252), "?? ok");
}

TEST(ConsoleTextWindows, FollowsTheConsole) {
    const UINT page = GetConsoleOutputCP();
    const std::string text = gbk("→ 定位");
    EXPECT_EQ(platform::consoleText(text),
              platform::windows::gbkInCodePage(text, page == 0 ? CP_UTF8 : page));
}

}  // namespace
}  // namespace quorvel::test
