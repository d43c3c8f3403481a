// colourFromName: the 31 names, exact bytes, and the two uses.

#include "profile/colour.h"

#include <gtest/gtest.h>

#include "profile_fixtures.h"

namespace quorvel::profile {
namespace {

using testing::g;

TEST(ColourFromName, EveryNameGivesItsColourForBothUses) {
    struct Case {
        const char* name;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"黑色", 0x000000}, {"藏青", 0x800000}, {"墨绿", 0x008000}, {"深青", 0x808000},
        {"红褐", 0x000080}, {"紫红", 0x800080}, {"褐绿", 0x008080}, {"浅灰", 0xC0C0C0},
        {"灰色", 0x808080}, {"蓝色", 0xFF0000}, {"绿色", 0x00FF00}, {"艳青", 0xFFFF00},
        {"红色", 0x0000FF}, {"品红", 0xFF00FF}, {"黄色", 0x00FFFF}, {"白色", 0xFFFFFF},
        {"蓝灰", 0xFF8080}, {"藏蓝", 0xE03058}, {"嫩绿", 0x00E080}, {"青绿", 0x80E000},
        {"黄褐", 0x0060C0}, {"粉红", 0xFFA8FF}, {"嫩黄", 0x00D8D8}, {"银白", 0xECECEC},
        {"紫色", 0xFF0090}, {"天蓝", 0xFF8800}, {"灰绿", 0x80A080}, {"青蓝", 0xC06000},
        {"桃红", 0x8050FF}, {"芙红", 0xC080FF}, {"深灰", 0x606060},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(colourFromName(g(c.name), ColourOf::Label), c.value);
        EXPECT_EQ(colourFromName(g(c.name), ColourOf::DropDown), c.value);
    }
}

TEST(ColourFromName, EmptyAndUnknownTexts) {
    struct Case {
        const char* what;
        Text name;
        ColourOf use;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"empty drop-down background", "", ColourOf::DropDown, 0xFFFFFF},
        {"empty label colour", "", ColourOf::Label, kDefaultColour},
        {"English word", "Red", ColourOf::Label, kDefaultColour},
        {"English word, drop-down", "Red", ColourOf::DropDown, kDefaultColour},
        {"trailing blank", g("红色 "), ColourOf::DropDown, kDefaultColour},
        {"leading blank", g(" 红色"), ColourOf::Label, kDefaultColour},
        {"one character short", g("红"), ColourOf::DropDown, kDefaultColour},
        {"UTF-8 bytes of the name", "红色", ColourOf::DropDown, kDefaultColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(colourFromName(c.name, c.use), c.value);
    }
}

}  // namespace
}  // namespace quorvel::profile
