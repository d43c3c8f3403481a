#include "ui/toolkit.h"

namespace quorvel::ui {
namespace {

constexpr Colour kOwn = kDefaultColour;  // the toolkit's own colour
constexpr Colour kBlack = 0x000000;
constexpr Colour kWhite = 0xFFFFFF;

}  // namespace

const std::vector<ComponentDesign>& formDesign() {
    static const Form f;
    // The window stands at 0, 0 here: loadForm centres it on the
    // screen, which only the toolkit can measure. The path box and the
    // drop-downs are black on white, the label's text is black; everything
    // else keeps the toolkit's own colours.
    static const std::vector<ComponentDesign> design = {
        {f.窗口, ComponentKind::Window, 0, 0, 0, 562, 232, "Quorvel   Build by kestow", false,
         kOwn, kOwn},
        {f.分组框1, ComponentKind::GroupBox, f.窗口, 8, 8, 540, 56,
         "\xD0\xDE\xB8\xC4\xCE\xC4\xBC\xFE", true, kOwn, kOwn},  // 修改文件
        {f.编辑框1, ComponentKind::EditBox, f.分组框1, 12, 18, 470, 24, "", true, kBlack, kWhite},
        {f.按钮1, ComponentKind::Button, f.分组框1, 490, 18, 40, 24, "\xB4\xF2\xBF\xAA", true,
         kOwn, kOwn},  // 打开
        {f.分组框2, ComponentKind::GroupBox, f.窗口, 8, 66, 540, 60,
         "\xB2\xCE\xCA\xFD\xC9\xE8\xD6\xC3", true, kOwn, kOwn},  // 参数设置
        {f.标签1, ComponentKind::Label, f.分组框2, 23, 21, 72, 18,
         "\xD7\xEE\xD0\xA1\xBB\xAF\xB0\xB4\xC5\xA5"
         "ab",  // 最小化按钮ab, never shown
         false, kBlack, kOwn},
        {f.组合框1, ComponentKind::DropDown, f.分组框2, 101, 20, 60, 20, "", false, kBlack, kWhite},
        {f.分组框3, ComponentKind::GroupBox, f.窗口, 8, 128, 540, 68, "", true, kOwn, kOwn},
        {f.画板1, ComponentKind::Canvas, f.分组框3, 2, 7, 530, 58, "", true, kOwn, kOwn},
        {f.通用对话框1, ComponentKind::FileDialog, 0, 0, 0, 0, 0, "", false, kOwn, kOwn},
        {f.拖放对象1, ComponentKind::DropTarget, 0, 0, 0, 0, 0, "", false, kOwn, kOwn},
    };
    return design;
}

}  // namespace quorvel::ui
