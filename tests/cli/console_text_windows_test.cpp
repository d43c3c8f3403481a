// Texts for the console on Windows: UTF-8 whatever the system's ANSI page
// and the console's code page (a console is written wide).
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

TEST(ConsoleTextWindows, IsUtf8WhateverTheConsolesCodePage) {
    EXPECT_EQ(platform::consoleText(gbk("→ 定位")), "→ 定位");
}

}  // namespace
}  // namespace quorvel::test
