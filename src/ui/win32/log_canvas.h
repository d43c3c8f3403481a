#pragma once
// The canvas 画板 with its backing bitmap: every drawing step goes into a
// DIB of the whole client area, and WM_PAINT copies from it, so lines drawn
// while the window is hidden, covered or minimised are there when it shows
// again. Sizes and places here are the screen's pixels.

#include <windows.h>

#include <cstdint>
#include <string>

namespace quorvel::ui::win32 {

class LogCanvas {
public:
    // Registers the canvas's window class once per process; returns its name.
    static const wchar_t* windowClass();

    // Takes over `window` (made with windowClass()) and draws in `font`.
    LogCanvas(HWND window, HFONT font);
    ~LogCanvas();
    LogCanvas(const LogCanvas&) = delete;
    LogCanvas& operator=(const LogCanvas&) = delete;

    HWND window() const { return window_; }
    // Returns the height of one line in the canvas's font, measured with
    // GetTextExtentPoint32W (the same for every text).
    int lineHeight(const std::wstring& text) const;
    // Moves the whole bitmap up by `pixels`; the strip it uncovers keeps its
    // old pixels until filled. Nothing happens for 0 or fewer pixels.
    void scrollUp(int pixels);
    // Fills the rows from `top` for `height` pixels with the background.
    void fillStrip(int top, int height);
    // Draws one line transparently in black with its top-left at (x, y).
    void drawLine(int x, int y, const std::wstring& text);

    // The bitmap's size and one pixel (0x00BBGGRR); black outside it.
    int bitmapWidth() const { return width_; }
    int bitmapHeight() const { return height_; }
    COLORREF pixel(int x, int y) const;
    // The colour the bitmap is cleared to.
    static COLORREF background() { return GetSysColor(COLOR_BTNFACE); }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Keeps the bitmap the window's client size: new area is background,
    // old pixels stay where they were.
    void syncSize();
    void paint();

    HWND window_;
    HFONT font_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    std::uint32_t* bits_ = nullptr;  // top-down rows of 32-bit pixels
    int width_ = 0;
    int height_ = 0;
};

}  // namespace quorvel::ui::win32
