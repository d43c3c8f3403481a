#include "authoring/learn_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/profile_addition.h"
#include "made_samples.h"
#include "test_support.h"

namespace quorvel::authoring {
namespace {

using test::gbk;

// A 4 KiB file whose little-endian 16-bit value at 0x40 is `value`, and
// whose CRC-32 over the rest sits in its last four bytes.
std::string saveWith(unsigned value, unsigned seed = 9) {
    std::string bytes = test::randomBytes(0x1000, seed);
    bytes[0x40] = static_cast<char>(value & 0xFF);
    bytes[0x41] = static_cast<char>(value >> 8);
    return test::withChecksums(bytes, {gbk("crc32|FFC|0|文件尾-4")});
}

TEST(LearnItem, TheBytesThatDifferBecomeTheItemAndTheChecksumIsLeftOut) {
    const std::vector<Snapshot> snapshots = {
        {gbk("30帧"), saveWith(0x001E)},
        {gbk("60帧"), saveWith(0x003C)},
        {gbk("不限"), saveWith(0x00FF)},
        {gbk("30帧"), saveWith(0x001E)},  // a label given twice with the same bytes
    };
    const LearnedItem learned = learnItem(snapshots, {});
    ASSERT_EQ(learned.result, LearnResult::Learned);
    EXPECT_EQ(test::utf8(itemSection(gbk("帧率"), learned, "\n")),
              "[帧率]\n定位=0x40\n选项1=30帧|1E\n选项2=60帧|3C\n选项3=不限|FF\n");
    EXPECT_EQ(learnedRuleLines(learned), (std::vector<std::string>{gbk("效验文件=crc32|FFC|0|文件尾-4")}));
}

TEST(LearnItem, AValueWhoseMiddleBytesAgreeStaysWhole) {
    const LearnedItem learned = learnItem({{"a", saveWith(0x0102)}, {"b", saveWith(0x0201)}}, {});
    ASSERT_EQ(learned.result, LearnResult::Learned);
    EXPECT_EQ(learned.options, (std::vector<std::pair<Text, Text>>{{"a", "0201"}, {"b", "0102"}}));
}

TEST(LearnItem, SnapshotsThatLeaveTheItemUnclearAreRefusedWithTheirReason) {
    std::string elsewhere = saveWith(0x3C);
    elsewhere[0x800] ^= 0x55;  // a second change the checksum does not explain
    elsewhere = test::withChecksums(elsewhere, {gbk("crc32|FFC|0|文件尾-4")});

    const LearnedItem twoPlaces = learnItem({{"a", saveWith(0x1E)}, {"b", elsewhere}}, {});
    EXPECT_EQ(twoPlaces.result, LearnResult::SeveralPlaces);
    EXPECT_EQ(twoPlaces.places, (std::vector<ByteSpan>{{0x40, 0x41}, {0x800, 0x801}}));

    const LearnedItem sameLabel = learnItem({{"a", saveWith(0x1E)}, {"b", saveWith(0x3C)}, {"a", saveWith(0xFF)}}, {});
    EXPECT_EQ(sameLabel.result, LearnResult::SameLabelDiffers);
    EXPECT_EQ(sameLabel.subject, "a");

    const LearnedItem sameBytes = learnItem({{"a", saveWith(0x1E)}, {"b", saveWith(0x3C)}, {"c", saveWith(0x1E)}}, {});
    EXPECT_EQ(sameBytes.result, LearnResult::SameBytes);
    EXPECT_EQ(sameBytes.subject, "a, c");

    const LearnedItem lengths = learnItem({{"a", saveWith(0x1E)}, {"b", saveWith(0x3C) + "x"}}, {});
    EXPECT_EQ(lengths.result, LearnResult::LengthsDiffer);
}

TEST(ProfileAddition, TheItemGoesAtTheEndInTheProfilesOwnLineEndsWithItsRule) {
    const LearnedItem learned = learnItem({{"a", saveWith(0x1E)}, {"b", saveWith(0x3C)}}, {});
    ASSERT_EQ(learned.result, LearnResult::Learned);
    const struct {
        const char* name;
        std::string profile;   // UTF-8
        std::string expected;  // UTF-8
    } rows[] = {
        {"LF, no rule yet", "[程序]\n标题=t\n\n[x]\n定位=1\n\n\n",
         "[程序]\n标题=t\n效验文件=crc32|FFC|0|文件尾-4\n\n[x]\n定位=1\n\n[新]\n定位=0x40\n选项1=a|1E\n选项2=b|3C\n"},
        {"CRLF, no last line end", "[程序]\r\n标题=t\r\n[x]\r\n定位=1",
         "[程序]\r\n标题=t\r\n效验文件=crc32|FFC|0|文件尾-4\r\n[x]\r\n定位=1\r\n\r\n[新]\r\n定位=0x40\r\n选项1=a|1E\r\n"
         "选项2=b|3C\r\n"},
        {"a rule already there", "[程序]\n效验文件=md5|0|10|文件尾\n",
         "[程序]\n效验文件=md5|0|10|文件尾\n\n[新]\n定位=0x40\n选项1=a|1E\n选项2=b|3C\n"},
        {"empty", "", "[新]\n定位=0x40\n选项1=a|1E\n选项2=b|3C\n"},
    };
    for (const auto& row : rows) {
        const auto addition = profileWithItem(gbk(row.profile), gbk("新"), learned);
        ASSERT_TRUE(addition.has_value()) << row.name;
        EXPECT_EQ(test::utf8(addition->bytes), row.expected) << row.name;
        // The header's line number, counted as the check counts lines.
        std::size_t at = 0;
        for (int line = 1; line < addition->sectionLine; ++line) at = addition->bytes.find('\n', at) + 1;
        EXPECT_EQ(addition->bytes.compare(at, gbk("[新]").size(), gbk("[新]")), 0) << row.name;
    }
    EXPECT_FALSE(profileWithItem("\xEF\xBB\xBF[x]\n", "y", learned).has_value());
    EXPECT_FALSE(profileWithItem(std::string("\xFF\xFE[\0", 4), "y", learned).has_value());
}

}  // namespace
}  // namespace quorvel::authoring
