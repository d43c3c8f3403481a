// The 31 colour names a profile may give its labels and drop-downs.

#include "profile/colour.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <string_view>

namespace quorvel::profile {

namespace {

struct NamedColour {
    std::string_view name;  // GBK
    std::uint32_t value;    // 0x00BBGGRR
};

constexpr std::array<NamedColour, 31> kColours = {{
    {"\xBA\xDA\xC9\xAB", 0x000000u},  // 黑色
    {"\xB2\xD8\xC7\xE0", 0x800000u},  // 藏青
    {"\xC4\xAB\xC2\xCC", 0x008000u},  // 墨绿
    {"\xC9\xEE\xC7\xE0", 0x808000u},  // 深青
    {"\xBA\xEC\xBA\xD6", 0x000080u},  // 红褐
    {"\xD7\xCF\xBA\xEC", 0x800080u},  // 紫红
    {"\xBA\xD6\xC2\xCC", 0x008080u},  // 褐绿
    {"\xC7\xB3\xBB\xD2", 0xC0C0C0u},  // 浅灰
    {"\xBB\xD2\xC9\xAB", 0x808080u},  // 灰色
    {"\xC0\xB6\xC9\xAB", 0xFF0000u},  // 蓝色
    {"\xC2\xCC\xC9\xAB", 0x00FF00u},  // 绿色
    {"\xD1\xDE\xC7\xE0", 0xFFFF00u},  // 艳青
    {"\xBA\xEC\xC9\xAB", 0x0000FFu},  // 红色
    {"\xC6\xB7\xBA\xEC", 0xFF00FFu},  // 品红
    {"\xBB\xC6\xC9\xAB", 0x00FFFFu},  // 黄色
    {"\xB0\xD7\xC9\xAB", 0xFFFFFFu},  // 白色
    {"\xC0\xB6\xBB\xD2", 0xFF8080u},  // 蓝灰
    {"\xB2\xD8\xC0\xB6", 0xE03058u},  // 藏蓝
    {"\xC4\xDB\xC2\xCC", 0x00E080u},  // 嫩绿
    {"\xC7\xE0\xC2\xCC", 0x80E000u},  // 青绿
    {"\xBB\xC6\xBA\xD6", 0x0060C0u},  // 黄褐
    {"\xB7\xDB\xBA\xEC", 0xFFA8FFu},  // 粉红
    {"\xC4\xDB\xBB\xC6", 0x00D8D8u},  // 嫩黄
    {"\xD2\xF8\xB0\xD7", 0xECECECu},  // 银白
    {"\xD7\xCF\xC9\xAB", 0xFF0090u},  // 紫色
    {"\xCC\xEC\xC0\xB6", 0xFF8800u},  // 天蓝
    {"\xBB\xD2\xC2\xCC", 0x80A080u},  // 灰绿
    {"\xC7\xE0\xC0\xB6", 0xC06000u},  // 青蓝
    {"\xCC\xD2\xBA\xEC", 0x8050FFu},  // 桃红
    {"\xDC\xBD\xBA\xEC", 0xC080FFu},  // 芙红
    {"\xC9\xEE\xBB\xD2", 0x606060u},  // 深灰
}};

constexpr std::uint32_t kWhite = 0xFFFFFFu;

// Every name is two GBK characters, so a match is one four-byte compare.
constexpr std::size_t kNameBytes = 4;
static_assert(std::all_of(kColours.begin(), kColours.end(),
                          [](const NamedColour& colour) { return colour.name.size() == kNameBytes; }));

}  // namespace

Colour colourFromName(std::string_view name, ColourOf use) {
    if (name.size() == kNameBytes) {
        for (const NamedColour& colour : kColours) {
            if (std::memcmp(name.data(), colour.name.data(), kNameBytes) == 0) return colour.value;
        }
    }
    return name.empty() && use == ColourOf::DropDown ? kWhite : kDefaultColour;
}

}  // namespace quorvel::profile
