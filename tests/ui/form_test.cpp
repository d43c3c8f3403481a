// The form as designed, and loading it: every component created, the
// window centred and hidden while the created event runs, then shown.

#include <vector>

#include <gtest/gtest.h>

#include "test_support.h"
#include "ui/toolkit.h"
#include "ui_fixture.h"

namespace quorvel::ui::test {
namespace {

using quorvel::test::gbk;

struct Expected {
    Component id;
    ComponentKind kind;
    Component parent;
    int left, top, width, height;
    Text caption;
    bool visible;
    Colour textColour, backgroundColour;
};

std::vector<Expected> expectedForm() {
    const Form f;
    const Colour own = kDefaultColour, black = 0x000000, white = 0xFFFFFF;
    return {
        {f.窗口, ComponentKind::Window, 0, 0, 0, 562, 232, "Quorvel   Build by kestow", false,
         own, own},
        {f.分组框1, ComponentKind::GroupBox, f.窗口, 8, 8, 540, 56, gbk("修改文件"), true, own, own},
        {f.编辑框1, ComponentKind::EditBox, f.分组框1, 12, 18, 470, 24, "", true, black, white},
        {f.按钮1, ComponentKind::Button, f.分组框1, 490, 18, 40, 24, gbk("打开"), true, own, own},
        {f.分组框2, ComponentKind::GroupBox, f.窗口, 8, 66, 540, 60, gbk("参数设置"), true, own, own},
        {f.标签1, ComponentKind::Label, f.分组框2, 23, 21, 72, 18, gbk("最小化按钮ab"), false,
         black, own},
        {f.组合框1, ComponentKind::DropDown, f.分组框2, 101, 20, 60, 20, "", false, black, white},
        {f.分组框3, ComponentKind::GroupBox, f.窗口, 8, 128, 540, 68, "", true, own, own},
        {f.画板1, ComponentKind::Canvas, f.分组框3, 2, 7, 530, 58, "", true, own, own},
        {f.通用对话框1, ComponentKind::FileDialog, 0, 0, 0, 0, 0, "", false, own, own},
        {f.拖放对象1, ComponentKind::DropTarget, 0, 0, 0, 0, 0, "", false, own, own},
    };
}

TEST(Form, DesignHoldsEveryComponentAsDesigned) {
    const std::vector<ComponentDesign>& design = formDesign();
    const std::vector<Expected> expected = expectedForm();
    ASSERT_EQ(design.size(), expected.size());
    for (std::size_t i = 0; i < design.size(); ++i) {
        const ComponentDesign& d = design[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(d.id, e.id);
        EXPECT_EQ(d.kind, e.kind);
        EXPECT_EQ(d.parent, e.parent);
        EXPECT_EQ(d.left, e.left);
        EXPECT_EQ(d.top, e.top);
        EXPECT_EQ(d.width, e.width);
        EXPECT_EQ(d.height, e.height);
        EXPECT_EQ(d.caption, e.caption);
        EXPECT_EQ(d.visible, e.visible);
        EXPECT_EQ(d.textColour, e.textColour);
        EXPECT_EQ(d.backgroundColour, e.backgroundColour);
    }
}

struct CentreCase {
    int screenWidth, screenHeight;
    int left, top;
};

TEST(Form, WindowIsCreatedCentredOnTheScreen) {
    const std::vector<CentreCase> cases = {
        {1920, 1080, 679, 424},
        {1366, 768, 402, 268},
        {1025, 769, 231, 268},  // whole-number division drops the half
    };
    for (const CentreCase& c : cases) {
        HeadlessToolkit toolkit;
        RecordingSink sink;
        toolkit.setScreenSize(c.screenWidth, c.screenHeight);
        toolkit.loadForm(sink);
        EXPECT_EQ(toolkit.left(toolkit.form().窗口), c.left) << c.screenWidth;
        EXPECT_EQ(toolkit.top(toolkit.form().窗口), c.top) << c.screenHeight;
        EXPECT_EQ(toolkit.width(toolkit.form().窗口), 562);
        EXPECT_EQ(toolkit.height(toolkit.form().窗口), 232);
    }
}

TEST(Form, CreatedEventRunsOnceWithEverythingMadeAndTheWindowHidden) {
    HeadlessToolkit toolkit;
    RecordingSink sink;
    bool shownWhileCreated = true;
    std::size_t componentsWhileCreated = 0;
    sink.whenCreated = [&] {
        shownWhileCreated = toolkit.windowShown() || toolkit.visible(toolkit.form().窗口);
        componentsWhileCreated = toolkit.created().size();
    };
    toolkit.loadForm(sink);
    EXPECT_EQ(sink.created, 1);
    EXPECT_FALSE(shownWhileCreated);
    EXPECT_EQ(componentsWhileCreated, formDesign().size());
    EXPECT_TRUE(toolkit.windowShown());
    EXPECT_TRUE(toolkit.visible(toolkit.form().窗口));
}

TEST_F(LoadedForm, ComponentsStartAsDesigned) {
    EXPECT_EQ(toolkit.caption(f.窗口), "Quorvel   Build by kestow");
    EXPECT_EQ(toolkit.text(f.编辑框1), "");
    EXPECT_FALSE(toolkit.visible(f.标签1));
    EXPECT_FALSE(toolkit.visible(f.组合框1));
    EXPECT_EQ(toolkit.entryCount(f.组合框1), 0);
    EXPECT_EQ(toolkit.selection(f.组合框1), -1);
    EXPECT_EQ(toolkit.parent(f.画板1), f.分组框3);
    EXPECT_EQ(toolkit.focus(), 0);
}

}  // namespace
}  // namespace quorvel::ui::test
