#include "ui/win32/menu_items.h"

#include <algorithm>

namespace quorvel::ui::win32 {
namespace {

// In the layer's pixels: the space above and below the text, and after it.
constexpr int kVerticalPadding = 3;
constexpr int kRightMargin = 16;
constexpr int kCheckGap = 4;

UINT textFormat(UINT state) {
    // An entry with an "&x" underlines x only while the keyboard is used.
    return DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_EXPANDTABS | ((state & ODS_NOACCEL) != 0 ? DT_HIDEPREFIX : 0);
}

// Where the text starts: after the room a check mark takes.
int textLeft(int dpi) { return GetSystemMetrics(SM_CXMENUCHECK) + 2 * MulDiv(kCheckGap, dpi, 96); }

}  // namespace

SIZE menuItemSize(HFONT font, const std::wstring& text, int dpi) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT bounds{0, 0, 0, 0};
    if (!text.empty()) {
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds, DT_CALCRECT | textFormat(0));
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    const int height = std::max<int>(metrics.tmHeight, bounds.bottom) + 2 * MulDiv(kVerticalPadding, dpi, 96);
    return {textLeft(dpi) + bounds.right + MulDiv(kRightMargin, dpi, 96),
            std::max(height, GetSystemMetrics(SM_CYMENU))};
}

void drawMenuItem(const DRAWITEMSTRUCT& item, HFONT font, const std::wstring& text, int dpi) {
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool greyed = (item.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    // Flat menus (the system's default look) highlight in their own colour.
    BOOL flat = FALSE;
    SystemParametersInfoW(SPI_GETFLATMENU, 0, &flat, 0);
    const int highlight = flat ? COLOR_MENUHILIGHT : COLOR_HIGHLIGHT;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? highlight : COLOR_MENU));
    const int textColour = greyed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
    const COLORREF oldColour = SetTextColor(item.hDC, GetSysColor(textColour));
    const int oldMode = SetBkMode(item.hDC, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(item.hDC, font);
    RECT room = item.rcItem;
    room.left += textLeft(dpi);
    room.right -= MulDiv(kRightMargin, dpi, 96) / 2;
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &room, textFormat(item.itemState));
    SelectObject(item.hDC, oldFont);
    SetBkMode(item.hDC, oldMode);
    SetTextColor(item.hDC, oldColour);
}

}  // namespace quorvel::ui::win32
