// Texts for the console: ASCII passes unchanged on every system.
#include "platform/console_text.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace quorvel::test {
namespace {

TEST(ConsoleText, AsciiPassesUnchanged) {
    EXPECT_EQ(platform::consoleText("Q307 0x1C: 1C1D1E1F\n"), "Q307 0x1C: 1C1D1E1F\n");
    EXPECT_EQ(platform::consoleText(""), "");
}

}  // namespace
}  // namespace quorvel::test
