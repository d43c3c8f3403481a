#pragma once
// The context menu's entries drawn by the window (owner-drawn) in the
// controls' font, so that Chinese shows on a system whose menu font lacks
// it. They take the looks of the system's own entries: its menu colours,
// the highlight on the entry under the pointer, grey text when disabled.
// Sizes here are the screen's pixels.

#include <windows.h>

#include <string>

namespace quorvel::ui::win32 {

// Returns the size one entry showing `text` in `font` takes on a screen of
// `dpi` (96: 100 %): the text with room for a check mark before it and a
// margin after; an empty text gives the height of one line.
SIZE menuItemSize(HFONT font, const std::wstring& text, int dpi);

// Draws one entry for WM_DRAWITEM (ODT_MENU) showing `text` in `font`:
// highlighted when ODS_SELECTED, greyed when ODS_GRAYED or ODS_DISABLED.
void drawMenuItem(const DRAWITEMSTRUCT& item, HFONT font, const std::wstring& text, int dpi);

}  // namespace quorvel::ui::win32
