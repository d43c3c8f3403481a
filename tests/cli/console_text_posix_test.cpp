// Texts for the console on POSIX: UTF-8, as terminals and pipes take it.
#include <gtest/gtest.h>

#include "platform/console_text.h"
#include "test_support.h"

namespace quorvel::test {
namespace {

TEST(ConsoleTextPosix, GbkBecomesUtf8) {
    EXPECT_EQ(platform::consoleText(gbk("→ 定位超出目标文件范围: 0x40")),
              "→ 定位超出目标文件范围: 0x40");
    EXPECT_EQ(platform::consoleText("\xA2\xE3"), "\xEF\xBF\xBD");  // no GBK character
}

}  // namespace
}  // namespace quorvel::test
