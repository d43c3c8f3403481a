// splitText: empty fields count, a trailing separator adds none, and
// double-byte characters are walked whole. splitAllFields: every field.

#include <gtest/gtest.h>

#include <vector>

#include "convert/split_text.h"
#include "test_support.h"

namespace quorvel::convert {
namespace {

using test::gbk;
using test::showBytes;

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
        {gbk("确定|A1B2"), "|", {gbk("确定"), "A1B2"}},
        // 81 7C: "|" as the second byte of a double-byte character.
        {"a\x81|b|c", "|", {"a\x81|b", "c"}},
        // Any byte of 0x80 or above starts a double-byte character here.
        {"\x80|\xFF||x", "|", {"\x80|\xFF|", "x"}},
        // A first byte with nothing after it ends the walk.
        {"a|\x81", "|", {"a", "\x81"}},
        // Longer separators, and one longer than what is left.
        {"a::b::", "::", {"a", "b"}},
        {"a:", "::", {"a:"}},
        {gbk("甲和乙和丙"), gbk("和"), {gbk("甲"), gbk("乙"), gbk("丙")}},
        // An empty separator splits nothing.
        {"a|b", "", {"a|b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + showBytes(c.text) + "] by [" + c.separator + "]");
        EXPECT_EQ(splitText(c.text, c.separator), c.fields);
    }
}

TEST(SplitAllFields, KeepsEveryFieldAndWalksGbkCharacters) {
    struct Case {
        Text text;
        std::vector<Text> fields;
    };
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a||", {"a", "", ""}},
        {"|a|", {"", "a", ""}},
        {gbk("存档|*.sav"), {gbk("存档"), "*.sav"}},
        // 81 7C is one character; 0x80 and 0xFF are single bytes here.
        {"\x81|x|y", {"\x81|x", "y"}},
        {"\x80|\xFF|", {"\x80", "\xFF", ""}},
        {"x|\x81", {"x", "\x81"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(showBytes(c.text));
        EXPECT_EQ(splitAllFields(c.text, '|'), c.fields);
    }
}

}  // namespace
}  // namespace quorvel::convert
