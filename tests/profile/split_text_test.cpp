// splitText: empty fields count, a trailing separator adds none, and
// double-byte characters are walked whole.

#include <gtest/gtest.h>

#include <vector>

#include "profile/profile.h"
#include "profile_fixtures.h"

namespace quorvel::profile {
namespace {

using testing::g;
using testing::show;

TEST(SplitText, Examples) {
    struct Case {
        Text text;
        Text separator;
        std::vector<Text> fields;
    };
    const Case cases[] = {
        {"a|b", "|", {"a", "b"}},
        {"a|", "|", {"a"}},
        {"|b", "|", {"", "b"}},
        {"a||b", "|", {"a", "", "b"}},
        {"|", "|", {""}},
        {"||", "|", {"", ""}},
        {"abc", "|", {"abc"}},
        {"", "|", {}},
        {g("确定|A1B2"), "|", {g("确定"), "A1B2"}},
        // 81 7C: "|" as the second byte of a double-byte character.
        {"a\x81|b|c", "|", {"a\x81|b", "c"}},
        // Any byte of 0x80 or above starts a double-byte character here.
        {"\x80|\xFF||x", "|", {"\x80|\xFF|", "x"}},
        // A first byte with nothing after it ends the walk.
        {"a|\x81", "|", {"a", "\x81"}},
        // Longer separators, and one longer than what is left.
        {"a::b::", "::", {"a", "b"}},
        {"a:", "::", {"a:"}},
        {g("甲和乙和丙"), g("和"), {g("甲"), g("乙"), g("丙")}},
        // An empty separator splits nothing.
        {"a|b", "", {"a|b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + show(c.text) + "] by [" + c.separator + "]");
        EXPECT_EQ(splitText(c.text, c.separator), c.fields);
    }
}

}  // namespace
}  // namespace quorvel::profile
