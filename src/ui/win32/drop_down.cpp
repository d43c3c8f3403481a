#include "ui/win32/drop_down.h"

#include <commctrl.h>

namespace quorvel::ui::win32 {
namespace {

constexpr UINT_PTR kWheelSubclass = 1;

// Turning the wheel over a closed list must not count as a choice: it would
// write to the target while the user only meant to scroll.
LRESULT CALLBACK tameWheel(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_MOUSEWHEEL && SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) == FALSE) return 0;
    if (message == WM_NCDESTROY) RemoveWindowSubclass(box, &tameWheel, kWheelSubclass);
    return DefSubclassProc(box, message, wParam, lParam);
}

// One line's height in `font`.
int fontHeight(HWND box, HFONT font) {
    HDC dc = GetDC(box);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    return metrics.tmHeight;
}

}  // namespace

HWND makeDropDown(HWND parent, int id, HFONT font) {
    HWND box = CreateWindowExW(0, WC_COMBOBOXW, L"",
                               WS_CHILD | WS_TABSTOP | WS_VSCROLL | WS_CLIPSIBLINGS | CBS_DROPDOWNLIST,
                               0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
    if (box == nullptr) return nullptr;
    SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(box, CB_SETITEMHEIGHT, 0, fontHeight(box, font) + 2);
    SetWindowSubclass(box, &tameWheel, kWheelSubclass, 0);
    return box;
}

HWND dropDownList(HWND dropDown) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    return GetComboBoxInfo(dropDown, &info) ? info.hwndList : nullptr;
}

}  // namespace quorvel::ui::win32
