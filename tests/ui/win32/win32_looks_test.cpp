// The Win32 backend's own looks and habits, beside the suite every backend
// passes: window styles, fonts, the drop-down's list and wheel, the group
// boxes' clipping, and file names the system hands over.

#include <windows.h>

#include <gtest/gtest.h>

#include "test_support.h"
#include "toolkit_conformance.h"
#include "ui/win32/fonts.h"
#include "ui/win32/paths.h"
#include "win32_backend.h"

namespace quorvel::ui::conformance {
namespace {

using quorvel::test::gbk;

class Win32Looks : public ::testing::Test {
protected:
    void SetUp() override {
        sink.toolkit = &backend.toolkit();
        backend.load(sink);
    }
    win32::Win32Toolkit& toolkit() { return backend.win32(); }
    const Form& form() { return toolkit().form(); }
    HWND window(Component c) { return toolkit().window(c); }
    LONG style(Component c) { return GetWindowLongW(window(c), GWL_STYLE); }

    Win32Backend backend;
    RecordingSink sink;
};

TEST_F(Win32Looks, TheWindowIsFixedWithAMinimiseBoxAndTheLayersOuterSize) {
    const LONG s = style(form().窗口);
    EXPECT_EQ(s & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_EQ(s & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0) << "the user cannot resize the window";
    ASSERT_EQ(toolkit().dpi(), 96) << "the checks below read the layer's pixels";
    RECT outer{};
    GetWindowRect(window(form().窗口), &outer);
    EXPECT_EQ(outer.right - outer.left, toolkit().width(form().窗口));
    EXPECT_EQ(outer.bottom - outer.top, toolkit().height(form().窗口));
    toolkit().setWidth(form().窗口, 500);
    GetWindowRect(window(form().窗口), &outer);
    EXPECT_EQ(outer.right - outer.left, 500);
}

TEST_F(Win32Looks, AWindowTallerThanTheScreenKeepsTheLayersHeight) {
    // A long item list makes the window taller than the screen; the system
    // must not cut it, or centring leaves it wholly above the screen.
    const int tall = toolkit().screenHeight() * 3;
    toolkit().setHeight(form().窗口, tall);
    RECT outer{};
    GetWindowRect(window(form().窗口), &outer);
    EXPECT_EQ(outer.bottom - outer.top, tall);
}

// Makes a copy of 组合框1 and moves it while the window is still hidden.
struct CopyWhileHidden : RecordingSink {
    Component copy = 0;
    void onCreated() override {
        RecordingSink::onCreated();
        copy = toolkit->copyComponent(toolkit->form().组合框1);
        toolkit->setLeft(copy, 140);
        toolkit->setTop(copy, 57);
        toolkit->setVisible(copy, true);
    }
};

TEST(Win32Placing, ACopyMadeBeforeTheShowStandsWhereTheLayoutLastPutIt) {
    // Copies made while the window is hidden are placed once, at the show.
    Win32Backend backend;
    CopyWhileHidden sink;
    sink.toolkit = &backend.toolkit();
    backend.load(sink);
    win32::Win32Toolkit& t = backend.win32();
    RECT shown{};
    GetWindowRect(t.window(sink.copy), &shown);
    MapWindowPoints(nullptr, GetParent(t.window(sink.copy)), reinterpret_cast<POINT*>(&shown), 2);
    EXPECT_EQ(shown.left, 140);
    EXPECT_EQ(shown.top, 57);
    EXPECT_EQ(shown.right - shown.left, t.width(t.form().组合框1));
}

TEST_F(Win32Looks, ControlsStandAtTheLayersPixelsInsideTheirGroup) {
    const Component pathBox = form().编辑框1;
    toolkit().setLeft(pathBox, 31);
    RECT shown{};
    GetWindowRect(window(pathBox), &shown);
    MapWindowPoints(nullptr, window(form().分组框1), reinterpret_cast<POINT*>(&shown), 2);
    EXPECT_EQ(shown.left, 31);
    EXPECT_EQ(shown.top, toolkit().top(pathBox));
    EXPECT_EQ(shown.right - shown.left, toolkit().width(pathBox));
    // Children of a group box are its container's children: clipped to it.
    EXPECT_EQ(GetParent(window(pathBox)), window(form().分组框1));
    EXPECT_NE(style(form().分组框1) & WS_CLIPCHILDREN, 0);
    EXPECT_EQ(GetWindowLongW(toolkit().groupFrame(form().分组框1), GWL_STYLE) & BS_TYPEMASK, BS_GROUPBOX);
}

TEST_F(Win32Looks, AGroupsFrameLiesBeneathControlsCopiedIntoItAndLetsItsInsideBePainted) {
    const Component label = toolkit().copyComponent(form().标签1);
    const Component dropDown = toolkit().copyComponent(form().组合框1);
    HWND frame = toolkit().groupFrame(form().分组框2);
    // Controls clip their siblings above them: a frame above would hide them.
    EXPECT_EQ(GetWindow(frame, GW_HWNDLAST), frame);
    EXPECT_NE(GetWindow(window(label), GW_HWNDLAST), window(label));
    EXPECT_NE(GetWindow(window(dropDown), GW_HWNDLAST), window(dropDown));
    // The container clips its children; only a transparent frame leaves the
    // group's inside to its painting.
    EXPECT_NE(GetWindowLongW(frame, GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
}

TEST_F(Win32Looks, LabelsAreOneCentredLineThatKeepsThePrefixRule) {
    const LONG s = style(form().标签1);
    EXPECT_EQ(s & SS_TYPEMASK, SS_CENTER);
    EXPECT_NE(s & SS_CENTERIMAGE, 0);
    EXPECT_EQ(s & SS_NOPREFIX, 0) << "\"&x\" underlines x and \"&&\" shows \"&\"";
}

TEST_F(Win32Looks, TheDropDownListsWithoutTypingAndEntriesTwoPixelsTaller) {
    HWND box = window(form().组合框1);
    EXPECT_EQ(style(form().组合框1) & 3, CBS_DROPDOWNLIST);
    EXPECT_EQ(style(form().组合框1) & CBS_OWNERDRAWFIXED, CBS_OWNERDRAWFIXED) << "entries drawn on the background";
    HDC dc = GetDC(box);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(box, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    EXPECT_EQ(SendMessageW(box, CB_GETITEMHEIGHT, 0, 0), metrics.tmHeight + 2);
}

TEST_F(Win32Looks, TheWheelOverAClosedListChoosesNothing) {
    const Component list = toolkit().copyComponent(form().组合框1);
    toolkit().setVisible(list, true);
    for (const char* entry : {"a", "b", "c"}) toolkit().addEntry(list, entry);
    toolkit().setSelection(list, 1);
    for (int turn : {-WHEEL_DELTA, WHEEL_DELTA, -WHEEL_DELTA}) {
        SendMessageW(window(list), WM_MOUSEWHEEL, MAKEWPARAM(0, turn), MAKELPARAM(10, 10));
    }
    backend.processEvents();
    EXPECT_EQ(toolkit().selection(list), 1);
    EXPECT_TRUE(sink.choices.empty());
}

TEST_F(Win32Looks, ChineseDrawsInEveryControlsFont) {
    const std::wstring chinese = L"\u53C2\u6570\u8BBE\u7F6E";
    for (Component c : {form().标签1, form().按钮1, form().组合框1, form().编辑框1}) {
        const auto font = reinterpret_cast<HFONT>(SendMessageW(window(c), WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr) << c;
        EXPECT_TRUE(win32::hasGlyphs(font, chinese)) << c;
    }
    HWND frame = toolkit().groupFrame(form().分组框2);
    EXPECT_TRUE(win32::hasGlyphs(reinterpret_cast<HFONT>(SendMessageW(frame, WM_GETFONT, 0, 0)), chinese));
}

TEST_F(Win32Looks, ThePathBoxHasItsOwnFourteenPixelGb2312Font) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window(form().编辑框1), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -14);
    EXPECT_EQ(font.lfCharSet, GB2312_CHARSET);
}

TEST_F(Win32Looks, TheProgramsOwnTextIsNotTakenForTyping) {
    const Component pathBox = form().编辑框1;
    backend.userTypeText(pathBox, "/typed.bin");
    toolkit().setText(pathBox, gbk("/设置/x.bin"));
    EXPECT_EQ(toolkit().text(pathBox), gbk("/设置/x.bin"));
    // The user types on at the end: that is theirs again.
    const int end = GetWindowTextLengthW(window(pathBox));
    SendMessageW(window(pathBox), EM_SETSEL, end, end);
    SendMessageW(window(pathBox), WM_CHAR, L'z', 1);
    EXPECT_EQ(toolkit().text(pathBox), gbk("/设置/x.binz"));
}

TEST(Win32Paths, AFileNameGbkCannotHoldNeverTurnsIntoAnother) {
    EXPECT_EQ(win32::pathText(L"C:\\\u5B58\u6863\\a.bin"), gbk("C:\\存档\\a.bin"));
    // Thai and an accented letter GBK has no form of: no look-alike "A".
    const Text thai = win32::pathText(L"C:\\\u0E01.bin");
    EXPECT_EQ(thai, "C:\\?.bin");
    const Text accented = win32::pathText(L"\u0100.bin");
    EXPECT_NE(accented, "A.bin");
    EXPECT_NE(accented.find('?'), Text::npos);
}

}  // namespace
}  // namespace quorvel::ui::conformance
