// Texts for the console on Windows: in the console's output code page,
// whatever the system's ANSI page.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/console_text.h"
#include "test_support.h"

namespace quorvel::test {
namespace {

TEST(ConsoleTextWindows, FollowsTheConsolesCodePage) {
    const UINT previous = GetConsoleOutputCP();
    if (previous == 0 || !SetConsoleOutputCP(CP_UTF8)) GTEST_SKIP() << "no console to set";
    EXPECT_EQ(platform::consoleText(gbk("→ 定位")), "→ 定位");
    ASSERT_TRUE(SetConsoleOutputCP(936));
    EXPECT_EQ(platform::consoleText(gbk("→ 定位")), gbk("→ 定位"));
    SetConsoleOutputCP(previous);
}

}  // namespace
}  // namespace quorvel::test
