// What the layer shows of texts the fixed layout cuts, on the headless
// backend (6 pixels per byte; the label is 72 pixels wide, the drop-down
// 60): tooltips holding a cut text whole, the drop-down's placeholder, the
// opened list's width, and the open dialog's pairs.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support.h"
#include "ui/toolkit.h"
#include "ui_fixture.h"

namespace quorvel::ui::test {
namespace {

using quorvel::test::gbk;

TEST_F(LoadedForm, ALabelShowsItsWholeCaptionAsATooltipWhenCut) {
    const Component label = toolkit.copyComponent(f.标签1);
    struct Case {
        const char* name;
        Text caption;
        Text tip;
    };
    // At 6 pixels per byte the label holds 12 bytes, and a Chinese character takes two: 4
    // characters are 48 pixels, 8 are 96. Prefixes are resolved before measuring. "&&123456789&0"
    // has 13 bytes but draws 11, 66 pixels, and fits; "&&1234567890&12" draws 13, 78 pixels, and
    // its tooltip is the drawn text, not the raw caption.
    const std::vector<Case> cases = {
        {"fits exactly", "123456789012", ""},
        {"one byte too wide", "1234567890123", "1234567890123"},
        {"Chinese that fits", gbk("简体中文"), ""},
        {"Chinese cut", gbk("简体中文画面模式"), gbk("简体中文画面模式")},
        {"prefixes count as drawn", "&&123456789&0", ""},
        {"prefixes shown as drawn", "&&1234567890&12", "&1234567890" "12"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        // One label serves all cases, so an empty tip after a cut caption also shows that the old
        // tooltip is taken away.
        toolkit.setCaption(label, c.caption);
        EXPECT_EQ(toolkit.toolTip(label), c.tip) << c.name;
    }
}

TEST_F(LoadedForm, TooltipsFollowTheWidthAndAreSetOnlyWhenTheyChange) {
    const Component label = toolkit.copyComponent(f.标签1);
    const Text name = gbk("最大帧率限制");  // 12 bytes: 72 pixels
    toolkit.setCaption(label, name);
    EXPECT_EQ(toolkit.toolTip(label), "");
    toolkit.setWidth(label, 71);
    EXPECT_EQ(toolkit.toolTip(label), name);
    // Neither the new height nor the same caption again changes the tip, so they add nothing to
    // the recorded calls. The first caption, which fitted, added nothing either: the record starts
    // with the name.
    toolkit.setHeight(label, 40);
    toolkit.setCaption(label, name);
    toolkit.setWidth(label, 200);
    EXPECT_EQ(toolkit.toolTip(label), "");
    EXPECT_EQ(toolkit.toolTipsSet(label), (std::vector<Text>{name, ""})) << "the backend is told of changes only";
    // Kinds that show no cut text have none.
    toolkit.setCaption(f.分组框2, Text(200, 'x'));
    EXPECT_EQ(toolkit.toolTip(f.分组框2), "");
}

// A copied drop-down with three entries of 24, 108 and 60 pixels. In the 60-pixel box only the
// second is cut; the third fits exactly.
class ShownDropDown : public LoadedForm {
protected:
    void SetUp() override {
        LoadedForm::SetUp();
        list = toolkit.copyComponent(f.组合框1);
        for (const Text& entry : entries) toolkit.addEntry(list, entry);
    }
    const std::vector<Text> entries = {gbk("窗口"), gbk("全屏无边框窗口模式"), "1234567890"};
    Component list = 0;
};

TEST_F(ShownDropDown, TheClosedBoxShowsItsWholeSelectionAsATooltipWhenCut) {
    // Index 1 comes twice with an uncut entry between, so the tooltip has to come back as well as
    // go. -1 clears the selection and with it the tip.
    const std::vector<std::pair<int, Text>> cases = {
        {0, ""}, {1, gbk("全屏无边框窗口模式")}, {2, ""}, {1, gbk("全屏无边框窗口模式")}, {-1, ""}};
    for (const auto& [index, tip] : cases) {
        toolkit.setSelection(list, index);
        EXPECT_EQ(toolkit.toolTip(list), tip) << index;
    }
    // Chosen by the user, or selected by text, alike.
    toolkit.userPickEntry(list, 1);
    EXPECT_EQ(toolkit.toolTip(list), gbk("全屏无边框窗口模式"));
    toolkit.selectByText(list, gbk("窗口"));
    EXPECT_EQ(toolkit.toolTip(list), "");
}

TEST_F(ShownDropDown, APlaceholderIsNoEntryAndCannotBeChosen) {
    const Text unknown = gbk("未识别 05");
    toolkit.setPlaceholder(list, unknown);
    EXPECT_EQ(toolkit.placeholder(list), unknown);
    EXPECT_EQ(toolkit.selection(list), -1);
    EXPECT_EQ(toolkit.entries(list), entries) << "the placeholder is not an entry";
    // Index 3 is one past the three entries; it would be valid if the placeholder were counted as
    // one. The refused pick raises no event either.
    EXPECT_THROW(toolkit.userPickEntry(list, 3), std::out_of_range);
    EXPECT_TRUE(sink.choices.empty());
    // A selection hides it; clearing the selection shows it again.
    toolkit.setSelection(list, 0);
    // The text is kept while an entry is selected, so it need not be set again when the selection
    // is cleared.
    EXPECT_EQ(toolkit.placeholder(list), unknown);
    toolkit.setSelection(list, -1);
    EXPECT_EQ(toolkit.selection(list), -1);
    // Placeholders have no place on other kinds.
    toolkit.setPlaceholder(f.标签1, "x");
    EXPECT_EQ(toolkit.placeholder(f.标签1), "");
}

TEST_F(ShownDropDown, ACutPlaceholderShowsWholeAsATooltip) {
    // 18 bytes make 108 pixels, too wide for the box. The tip follows what the closed box shows:
    // none for the short entry 0, the placeholder's again at -1.
    const Text longUnknown = gbk("未识别 05 06 07 08");
    toolkit.setPlaceholder(list, longUnknown);
    EXPECT_EQ(toolkit.toolTip(list), longUnknown);
    toolkit.setSelection(list, 0);
    EXPECT_EQ(toolkit.toolTip(list), "");
    toolkit.setSelection(list, -1);
    EXPECT_EQ(toolkit.toolTip(list), longUnknown);
    toolkit.setPlaceholder(list, "");
    EXPECT_EQ(toolkit.toolTip(list), "");
}

TEST_F(ShownDropDown, TheOpenedListIsAsWideAsItsWidestEntry) {
    // Nine characters of two bytes each: 6 * 18 = 108 pixels.
    const int widest = 6 * static_cast<int>(gbk("全屏无边框窗口模式").size());
    EXPECT_EQ(toolkit.listTextWidth(list), widest);
    EXPECT_EQ(toolkit.listWidth(list), widest);
    EXPECT_EQ(toolkit.width(list), 60) << "the closed box keeps its width";
    toolkit.addEntry(list, "a");
    EXPECT_EQ(toolkit.listWidth(list), widest) << "a narrower entry changes nothing";
    toolkit.addEntry(list, Text(40, 'w'));
    EXPECT_EQ(toolkit.listWidth(list), 240);
    const Component fresh = toolkit.copyComponent(f.组合框1);
    EXPECT_EQ(toolkit.listTextWidth(fresh), 0) << "a copy takes no entries, so no width";
}

TEST_F(LoadedForm, TheDialogOffersTheLastPairAfterTheFiltersOwn) {
    const FilterPair all{gbk("所有文件 (*.*)"), "*.*"};
    struct Case {
        const char* name;
        Text filter;
        std::vector<Text> descriptions;
    };
    const std::vector<Case> cases = {
        {"one pair", "config.bin|config.bin", {"config.bin", all.description}},
        {"two pairs", gbk("存档|*.sav|配置|*.ini"), {gbk("存档"), gbk("配置"), all.description}},
        {"no filter", "", {all.description}},
    };
    // Set once, the last pair stays in force while the filter changes, so it is expected behind
    // each filter's own pairs, and alone when the filter is empty.
    toolkit.setDialogLastPair(all);
    for (const Case& c : cases) {
        toolkit.setDialogFilter(c.filter);
        toolkit.queueDialogCancel();
        EXPECT_EQ(toolkit.showOpenDialog(), 0);
        const std::vector<FilterPair>& shown = toolkit.dialogsShown().back().filter;
        std::vector<Text> descriptions;
        for (const FilterPair& pair : shown) descriptions.push_back(pair.description);
        EXPECT_EQ(descriptions, c.descriptions) << c.name;
        EXPECT_EQ(shown.back().pattern, "*.*") << c.name;
    }
    // The loop's last case left the filter empty, so clearing the last pair leaves nothing to
    // offer.
    toolkit.setDialogLastPair({});
    EXPECT_EQ(toolkit.dialogPairs().size(), 0u) << "no filter and no last pair: no pairs";
}

}  // namespace
}  // namespace quorvel::ui::test
